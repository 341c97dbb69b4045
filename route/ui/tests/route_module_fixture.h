// The route module's application object started as the host starts it, in the test program: a stand-in host module
// registered under its name in a fresh folder (its answer to GetProfilePath chosen by the test), the module's
// resource library copied beside it, and a profile folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "route/route_module_app.h"
#include "support/temp_dir.h"
#include "win/types.h"

namespace qor::route::test {

// A host module ("VELMORLT.EXE" or "VELMOR2D.ARX") registered with its file in `folder`; it exports
// GetProfilePath, answering `profile`, when one is given. Unregistered when the object goes.
class StandInHost {
 public:
  StandInHost(const char* name, const std::string& folder, std::optional<std::string> profile);
  ~StandInHost();
  StandInHost(const StandInHost&) = delete;
  StandInHost& operator=(const StandInHost&) = delete;

 private:
  int host_;
  HMODULE module_;
};

class RouteModuleTest : public ::testing::Test {
 protected:
  // Copies the resource library beside the host.
  void CopyResourceLibrary();
  // Registers the LT host in hostFolder answering `profile` (none: no GetProfilePath) and starts the application.
  void Start(std::optional<std::string> profile);
  // Writes a key of "QOR.INI" in the profile's DAT folder.
  void WriteSetting(const char* section, const char* key, const char* value);
  std::string QorIni() const { return profileFolder.path() + "/DAT/QOR.INI"; }
  void TearDown() override;

  qor::test::TempDir hostFolder;
  qor::test::TempDir profileFolder;
  std::unique_ptr<StandInHost> host;
  CRouteModuleApp app;
  bool started = false;
};

}  // namespace qor::route::test

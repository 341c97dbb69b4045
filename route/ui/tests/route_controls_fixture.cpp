/*
 * Points the shared routeApp at the test's own settings file and at resources loaded from the
 * binaries folder, and takes the resources away again after the test. Stored and Store work on the
 * ROUTEV section of that same file.
 */
#include "route_controls_fixture.h"

#include "support/temp_dir.h"
#include "win/module.h"
#include "win/profile.h"

namespace qor::route::test {

void RouteControlsTest::SetUp() {
  ControlDialogTest::SetUp();
  routeApp.SettingsPath = IniPath();
  routeApp.Context.SettingsPath = IniPath();
  // The module's default settings where the module finds them, beside the host.
  routeApp.DefaultsPath = qor::test::BinDir() + "/QOR_ROUTEV.INI";
  resources = LoadLibraryA((qor::test::BinDir() + "/QOR_ROUTEV.vmr").c_str());
  ASSERT_NE(resources, nullptr) << qor::win::LastLoadError();
  routeApp.ResourceModule = resources;
  previousResources_ = AfxGetResourceHandle();
  AfxSetResourceHandle(resources);
}

void RouteControlsTest::TearDown() {
  // The old resource handle returns before FreeLibrary, so the current handle does not name an
  // unloaded module.
  ControlDialogTest::TearDown();
  AfxSetResourceHandle(previousResources_);
  routeApp.ResourceModule = nullptr;
  if (resources != nullptr) FreeLibrary(resources);
}

// A missing key reads as an empty string, just like an empty value.
std::string RouteControlsTest::Stored(const std::string& key) const {
  char value[256] = {};
  GetPrivateProfileStringA("ROUTEV", key.c_str(), "", value, sizeof value, IniPath().c_str());
  return value;
}

// A null value deletes the key.
void RouteControlsTest::Store(const std::string& key, const char* value) const {
  ASSERT_TRUE(WritePrivateProfileStringA("ROUTEV", key.c_str(), value, IniPath().c_str()));
}

}  // namespace qor::route::test

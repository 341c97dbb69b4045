// The route module's controls in dialogs made from records (the dialog controls' fixture), with the route
// module's application object current: its settings file in the test's folder and its resource library loaded as
// the framework's resource source.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "route/route_module_app.h"
#include "support/control_dialog.h"

namespace qor::route::test {

class RouteControlsTest : public qor::test::ControlDialogTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A key of [ROUTEV] in the settings file ("" when missing).
  std::string Stored(const std::string& key) const;
  void Store(const std::string& key, const char* value) const;

  // Constructed after the fixture's own application: it is the current one.
  CRouteModuleApp routeApp;
  HINSTANCE resources = nullptr;

 private:
  HINSTANCE previousResources_ = nullptr;
};

}  // namespace qor::route::test

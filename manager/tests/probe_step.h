// The script step "probe" for the manager's tests: when its turn comes (inside whatever modal window runs), it
// calls the test's function with that window, so a test can look at a dialog while it runs, or send the manager
// what a peer would send meanwhile.
#pragma once

#include <functional>
#include <string>

#include "win/ui_script.h"

namespace qor::test {

inline std::function<void(HWND)>& ProbeAction() {
  static std::function<void(HWND)> action;
  return action;
}

// Registers the step (once) and sets what it does.
inline void SetProbe(std::function<void(HWND)> action) {
  static const bool registered = [] {
    win::RegisterUiStepKind("probe", {0, 0, [](const win::ScriptStep&, HWND target, std::string*) {
                                        if (ProbeAction()) ProbeAction()(target);
                                        return true;
                                      }});
    return true;
  }();
  (void)registered;
  ProbeAction() = std::move(action);
}

}  // namespace qor::test

// A UI driver for the manager's tests that keeps the description of every tracked pop-up menu (where it opens and
// its items with their marks, as the window layer describes them) and cancels it.
#pragma once

#include <string>
#include <vector>

#include "win/ui_driver.h"

namespace qor::test {

class MenuCatcher : public win::UiDriver {
 public:
  win::PromptAnswer Prompt(const win::PromptRequest& request) override {
    if (request.kind == "menu") menus.push_back(request.details);
    return {};
  }
  std::vector<std::vector<std::string>> menus;
};

}  // namespace qor::test

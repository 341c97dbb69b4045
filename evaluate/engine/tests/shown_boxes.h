// The message boxes a test makes the engine show, read from a scripted UI driver installed for the test's scope.
#pragma once

#include <cstddef>
#include <string>

#include "win/ui_script.h"

namespace qor::evaluate::test {

class ShownBoxes {
 public:
  ShownBoxes() : scope_(driver_) {}

  // The boxes shown since the last call, one "caption: text" line each.
  std::string Take() {
    std::string shown;
    const auto& boxes = driver_.MessageBoxes();
    for (; taken_ < boxes.size(); ++taken_) shown += boxes[taken_].caption + ": " + boxes[taken_].text + "\n";
    return shown;
  }

 private:
  qor::win::ScriptedDriver driver_;
  qor::win::ScopedUiDriver scope_;
  std::size_t taken_ = 0;
};

}  // namespace qor::evaluate::test

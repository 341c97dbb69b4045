// The "pickname" step of UI scripts (win/ui_script.h): a named object picked in a window that shows named objects.
#include <cstdlib>
#include <string>

#include "win/input.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/ui_script.h"

namespace {

// The initialiser does the registration while the program loads. The step reads its first two
// arguments unchecked, so it relies on the limits 2 and 3 given here.
[[maybe_unused]] const bool kStepRegistered = [] {
  qor::win::RegisterUiStepKind(
      "pickname", {2, 3, [](const qor::win::ScriptStep& step, HWND target, std::string* error) {
                     HWND control = qor::win::FindScriptControl(target, step.args[0], error);
                     if (!control) return false;
                     char* end = nullptr;
                     const long name = std::strtol(step.args[1].c_str(), &end, 10);
                     // strtol stops at the first character it cannot use: "abc" leaves `end` at
                     // the start and "12x" leaves it on the x, while "0" and "-3" parse in full
                     // and fail the range test.
                     if (end == step.args[1].c_str() || *end != '\0' || name <= 0) {
                       *error = "the name is no positive number: " + step.args[1];
                       return false;
                     }
                     const bool holdsControl = step.args.size() == 3;
                     if (holdsControl && step.args[2] != "ctrl") {
                       *error = "the only key a pick holds is ctrl, not " + step.args[2];
                       return false;
                     }
                     // Ctrl is held both as key state and in the message's flags. SendMessageA
                     // returns only once the window has handled the message, so the key can go up
                     // right after it.
                     if (holdsControl) qor::win::input::KeyDown(VK_CONTROL);
                     const LRESULT picked =
                         SendMessageA(control, qor::win::WM_SCRIPT_PICK_NAME, static_cast<WPARAM>(name),
                                      holdsControl ? qor::win::input::kControl : 0);
                     if (holdsControl) qor::win::input::KeyUp(VK_CONTROL);
                     if (picked != 0) return true;
                     *error = "the window picks no object named " + step.args[1];
                     return false;
                   }});
  return true;
}();

}  // namespace

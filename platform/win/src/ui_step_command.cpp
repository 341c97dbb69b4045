// The script step `command id`: the window the steps act on gets WM_COMMAND (the identifier, lParam 0) as a menu
// item of its menu bar sends it, since the menu bar has no keyboard or mouse interface here.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "win/message_queue.h"
#include "win/messages.h"
#include "win/ui_script.h"

namespace {

// A command identifier: decimal or 0x hexadecimal, 1..0xFFFF.
bool ParseCommandId(const std::string& text, WORD* id) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long value = std::strtoul(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || text[0] == '-' || value == 0 || value > 0xFFFF) return false;
  *id = static_cast<WORD>(value);
  return true;
}

[[maybe_unused]] const bool kStepRegistered = [] {
  qor::win::RegisterUiStepKind(
      "command", {1, 1, [](const qor::win::ScriptStep& step, HWND target, std::string* error) {
                    WORD id = 0;
                    if (!ParseCommandId(step.args[0], &id)) {
                      *error = "not a command identifier";
                      return false;
                    }
                    if (!target) {
                      *error = "no window to send the command to";
                      return false;
                    }
                    SendMessageA(target, WM_COMMAND, MAKEWPARAM(id, 0), 0);
                    return true;
                  }});
  return true;
}();

}  // namespace

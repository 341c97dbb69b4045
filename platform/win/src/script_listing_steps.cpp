// The steps that write what a window offers a script into the transcript, for the person writing the script: the
// "controls" of the window the steps act on, and the "picknames" of a window that shows named objects.
#include <string>
#include <vector>

#include "ui_script_internal.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace {

// One control as a script names it: its identifier, its class, its text and whether a person can use it.
std::string ControlLine(HWND control) {
  char className[128] = {};
  GetClassNameA(control, className, sizeof className);
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  std::string line = "control " + std::to_string(GetDlgCtrlID(control)) + " " + className + " " +
                     qor::win::QuoteArgument(text) + (IsWindowEnabled(control) ? " enabled" : " disabled");
  if (!IsWindowVisible(control)) line += " hidden";
  return line;
}

// Every descendant of the window, each before its own children, in their order (the tab order of a dialog).
void AddControls(HWND window, std::vector<std::string>& lines) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    lines.push_back(ControlLine(child));
    AddControls(child, lines);
  }
}

[[maybe_unused]] const bool kListingStepsRegistered = [] {
  qor::win::RegisterUiStepKind("controls", {0, 0, [](const qor::win::ScriptStep&, HWND target, std::string* error) {
                                              if (target == nullptr || !IsWindow(target)) {
                                                *error = "no window to list";
                                                return false;
                                              }
                                              std::vector<std::string> lines;
                                              AddControls(target, lines);
                                              for (const std::string& line : lines) {
                                                qor::win::CurrentUiDriver().Note(line);
                                              }
                                              return true;
                                            }});
  qor::win::RegisterUiStepKind(
      "picknames", {1, 1, [](const qor::win::ScriptStep& step, HWND target, std::string* error) {
                      HWND control = qor::win::FindScriptControl(target, step.args[0], error);
                      if (control == nullptr) return false;
                      std::vector<std::string> names;
                      if (SendMessageA(control, qor::win::WM_SCRIPT_LIST_NAMES, 0, reinterpret_cast<LPARAM>(&names)) ==
                          0) {
                        *error = "the window shows no named objects";
                        return false;
                      }
                      for (const std::string& name : names) {
                        qor::win::CurrentUiDriver().Note("pickname " + step.args[0] + " " + name);
                      }
                      return true;
                    }});
  return true;
}();

}  // namespace

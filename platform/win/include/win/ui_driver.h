// The UI driver: every modal loop of the system hands control to it, so that nothing ever waits for a person.
//
// Dialog boxes and the framework's modal windows (qor::win::RunModalLoop), message boxes (MessageBoxA), beeps
// (MessageBeep), the thread's main loop when its queue runs dry (GetMessageA), and the modal boxes written later -
// tracked pop-up menus, the file, colour and folder choosers, the host's prompts for points and selections - all
// ask the current driver; help calls are told to it (Note). The default driver answers as a script with no step left: a modal
// window is cancelled, a message box gets its default button, a prompt is cancelled, the main loop ends.
// Tests install a qor::win::ScriptedDriver (win/ui_script.h); the cadhost program installs one reading a script
// file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"

namespace qor::win {

// A window whose modal loop runs.
struct ModalInfo {
  HWND window = nullptr;
  std::string templateName;  // the dialog template's name ("101" for a numbered one); empty when none
  std::string caption;
  std::string className;
};

struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string caption;
  std::string text;
  UINT type = 0;              // the MB_* flags as given
  std::vector<int> buttons;   // IDOK, IDCANCEL, ... in the box's order
  int defaultButton = 1;      // one of the buttons
};

// A modal box other than a dialog or a message box. Each kind is answered by the script step of the same name:
// "menu" (TrackPopupMenu), "file" and "files" (open and save choosers of one or several files), "color",
// "folder", and the host's own kinds.
struct PromptRequest {
  std::string kind;
  HWND owner = nullptr;
  std::string title;
  std::vector<std::string> details;  // what the box offers (menu items, filter, initial name ...), kind-specific
};
struct PromptAnswer {
  bool accepted = false;             // false: cancelled
  std::vector<std::string> values;   // kind-specific (the chosen command, file name, colour ...)
};

class UiDriver {
 public:
  virtual ~UiDriver() = default;

  // A modal loop starts for a window (shown, initialised) / has ended with a result.
  virtual void ModalStarted(const ModalInfo& info) {}
  virtual void ModalEnded(const ModalInfo& info, INT_PTR result) {}
  // The loop of `modal` (null: the thread's main loop in GetMessageA) has nothing queued. Act and answer true, or
  // answer false when there is nothing left to do: the loop then cancels its window (the main loop ends).
  virtual bool Idle(HWND modal) { return false; }
  virtual int MessageBox(const MessageBoxRequest& request) { return request.defaultButton; }
  virtual void Beep(UINT type) {}
  virtual PromptAnswer Prompt(const PromptRequest& request) { return {}; }
  // The box could not use the answer Prompt gave last (a greyed menu item, a folder that does not exist, a file the
  // chooser refused every time, a pick of entities the drawing lacks): the step that gave it did not do what it
  // says. `why` says what happened instead.
  virtual void AnswerRefused(const PromptRequest& request, std::string_view why) {}
  // Told, not asked: a modal window cancelled or forced to end, a main loop ended for want of steps.
  virtual void Note(std::string_view text) {}
};

// The driver modal loops use now.
UiDriver& CurrentUiDriver();
// Installs a driver (borrowed; it must outlive its installation); null restores the default. Answers the driver it
// replaces (null for the default).
UiDriver* SetUiDriver(UiDriver* driver);

class ScopedUiDriver {
 public:
  explicit ScopedUiDriver(UiDriver& driver) : previous_(SetUiDriver(&driver)) {}
  ~ScopedUiDriver() { SetUiDriver(previous_); }
  ScopedUiDriver(const ScopedUiDriver&) = delete;
  ScopedUiDriver& operator=(const ScopedUiDriver&) = delete;

 private:
  UiDriver* previous_;
};

// For the modal boxes written later: asks the current driver, recording nothing else.
PromptAnswer AskDriver(const PromptRequest& request);
// Tells the current driver that the answer to `request` could not be used (UiDriver::AnswerRefused).
void RefuseAnswer(const PromptRequest& request, std::string_view why);

}  // namespace qor::win

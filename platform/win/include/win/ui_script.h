// UI scripts: the steps that drive dialogs, message boxes and prompts without a person, their text form (one step
// a line, described in platform/win/UI_SCRIPT.md), and the driver that carries them out and keeps a transcript.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "win/types.h"
#include "win/ui_driver.h"

namespace qor::win {

struct ScriptStep {
  std::string kind;               // "dialog", "set", "click", ... or a registered kind
  std::vector<std::string> args;  // with quotes and escapes resolved
  int line = 0;                   // line in the script text; 0 for a step made in code

  // The step as a script line (arguments quoted where needed).
  std::string ToString() const;
};

struct UiScript {
  std::vector<ScriptStep> steps;
  std::string error;  // empty when the text parsed
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

// Parses script text. Unknown step kinds and wrong argument counts are errors naming the line.
UiScript ParseUiScript(std::string_view text);
// Reads a script file by a Windows-style path (through the path rule).
UiScript LoadUiScript(std::string_view path);

// Step kinds added by other layers (the host's "point" and "select", for example). A kind with `act` is carried
// out when its turn comes while a loop is idle: `target` is the window the steps act on (the modal window, or the
// one chosen by "window"); it answers false and an error text for a step that cannot be done. A kind without
// `act` answers prompts of the same kind (PromptRequest::kind): its arguments become the answer's values, and the
// single argument "cancel" cancels.
struct UiStepKind {
  int minArgs = 0;
  int maxArgs = -1;  // -1: no limit
  std::function<bool(const ScriptStep& step, HWND target, std::string* error)> act;
};
void RegisterUiStepKind(const std::string& name, UiStepKind kind);

// How the "set" and "select" steps work a control, by its class name (the edit control and the controls written
// later register theirs). Without an entry, "set" and "select" fail: a person has no way to type a text into a
// button or a static, nor to choose an entry of an edit.
struct ControlActions {
  // False, with the reason in *why (left empty: the control refused the text), when the text could not be put in.
  std::function<bool(HWND control, const std::string& text, std::string* why)> setText;
  // `byIndex`: `entry` is a zero-based index in decimal; otherwise the entry's text.
  std::function<bool(HWND control, const std::string& entry, bool byIndex)> select;
};
void RegisterControlActions(const std::string& className, ControlActions actions);

struct MessageBoxRecord {
  std::string caption;
  std::string text;
  UINT type = 0;
  int answer = 0;
  bool scripted = false;  // answered by a step (false: the default button)
};

// The virtual time between two input steps of a script (set, type, key, click, dblclick, check, select, drag,
// wheel): a person's pause, longer than a list's type-ahead, so two steps are two bursts of keys.
constexpr DWORD kInputStepGap = 2500;

// Carries out a script. Steps act on the innermost modal window: a "dialog" step claims the steps after it for
// the dialog it names; a modal window that claimed no steps, or whose steps are used up, is cancelled. See
// UI_SCRIPT.md for every step and for the transcript's lines.
//
// Threads: any thread may call the driver. Message boxes, beeps, prompts and notes of worker threads are answered
// from the one queue of steps and recorded in the one transcript, in the order they arrive; steps for windows are
// carried out on the thread whose loop is idle. Read Transcript, MessageBoxes and Errors once the workers ended
// (TranscriptText may be read at any time).
class ScriptedDriver : public UiDriver {
 public:
  ScriptedDriver() = default;
  explicit ScriptedDriver(std::vector<ScriptStep> steps);
  // Parses and appends; false (and the parse error in *error) when the text does not parse.
  bool AppendScript(std::string_view text, std::string* error = nullptr);
  void Append(ScriptStep step);

  // One line for each modal window shown and ended, step taken, message box, beep, prompt, note and error.
  const std::vector<std::string>& Transcript() const { return transcript_; }
  std::string TranscriptText() const;
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  std::vector<ScriptStep> RemainingSteps() const { return {steps_.begin(), steps_.end()}; }

  void ModalStarted(const ModalInfo& info) override;
  void ModalEnded(const ModalInfo& info, INT_PTR result) override;
  bool Idle(HWND modal) override;
  int MessageBox(const MessageBoxRequest& request) override;
  void Beep(UINT type) override;
  PromptAnswer Prompt(const PromptRequest& request) override;
  void AnswerRefused(const PromptRequest& request, std::string_view why) override;
  void Note(std::string_view text) override;

 private:
  bool Matches(const std::string& key, HWND window) const;
  void Record(std::string line);
  void RecordLocked(std::string line);  // mutex_ held
  void Fail(const ScriptStep& step, const std::string& why);
  bool Carry(const ScriptStep& step, HWND target);

  // Guards the members below; never held while a step is carried out or a window procedure runs.
  mutable std::mutex mutex_;
  std::deque<ScriptStep> steps_;
  std::vector<std::string> transcript_;
  std::vector<MessageBoxRecord> messageBoxes_;
  std::vector<std::string> errors_;
  std::vector<HWND> modals_;  // innermost last
  HWND owner_ = nullptr;      // the modal window that claimed the steps now at the front; null: whichever runs
  HWND target_ = nullptr;     // the window chosen by a "window" step for the main loop
  std::atomic<bool> inputBefore_{false};
  std::vector<std::pair<std::string, ScriptStep>> answered_;  // the step that answered each prompt kind last  // an input step was carried out (the next one comes a gap later)
};

// The "pickname" step (ctl name [ctrl]): a window that shows named objects (a preview whose objects a click picks
// by their selection name) lets a script pick one by its name instead of by a pixel. The control gets this
// message with wParam the name and lParam the modifiers held (input::kControl with "ctrl"; the key is also held
// down while the message is handled); it answers nonzero when it picked the name, else the step fails.
constexpr UINT WM_SCRIPT_PICK_NAME = 0xBF40;
// The "picknames" step (ctl): such a window lists the names a "pickname" step could pick there. The control gets
// this message with lParam a std::vector<std::string>* to which it adds one line per name, the name first and then
// what the object is ("3 section 3: round duct d 150, 300 m3/h"); it answers nonzero when it shows named objects.
constexpr UINT WM_SCRIPT_LIST_NAMES = 0xBF41;

// Helpers shared with the step kinds of other layers.
// A control by the forms a script uses: a number, an ID name (IDOK ...), "focus", or "self" (the target itself);
// "ID#N" the N-th control of the identifier in the order the "controls" step lists them; "A/B" the control B among
// the descendants of A. A bare identifier searches the target's descendants breadth first, the first shown taken.
// Null (with *error) when none.
HWND FindScriptControl(HWND target, const std::string& text, std::string* error);
// A key by the forms a script uses: [ctrl+][shift+][alt+]NAME, NAME being a key name (ENTER, ESC, TAB, F1 ...), a
// letter or digit, or 0xNN. False when unknown.
bool ParseKeySpec(std::string_view text, UINT* virtualKey, unsigned* modifiers);

}  // namespace qor::win

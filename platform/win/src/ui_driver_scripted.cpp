// The scripted UI driver: carries out script steps when loops are idle and keeps a transcript.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <mutex>

#include "dialog_internal.h"
#include "ui_script_internal.h"
#include "user_controls.h"
#include "user_internal.h"
#include "win/codepage.h"
#include "win/control_button.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/input.h"
#include "win/message_box.h"
#include "win/timer.h"
#include "win/ui_script.h"

namespace qor::win {
namespace {

bool IsGate(const std::string& kind) { return kind == "dialog" || kind == "window" || kind == "messagebox"; }

bool IsPromptKind(const std::string& kind) {
  UiStepKind registered;
  return LookUpStepKind(kind, &registered) && !registered.act;
}

std::string KeyOf(const ModalInfo& info) {
  return info.templateName.empty() ? "class:" + info.className : info.templateName;
}

std::string IconName(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return "error";
    case MB_ICONQUESTION: return "question";
    case MB_ICONEXCLAMATION: return "warning";
    case MB_ICONASTERISK: return "information";
    default: return {};
  }
}

std::string BeepName(UINT type) {
  if (type == 0xFFFFFFFF) return "simple";
  if (type == MB_OK) return "ok";
  std::string icon = IconName(type);
  if (!icon.empty()) return icon;
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", type);
  return text;
}

long Number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 0); }

// Steps that stand for the user's hands on the keyboard or the mouse.
bool IsInputStep(const std::string& kind) {
  static const char* const kInput[] = {"set", "type", "key", "click", "dblclick", "check", "select", "drag", "wheel"};
  return std::any_of(std::begin(kInput), std::end(kInput), [&](const char* k) { return kind == k; });
}

// Steps a person can take only on a control that is shown and enabled: on one that is not they would do nothing.
bool NeedsUsableControl(const std::string& kind) {
  static const char* const kKinds[] = {"click", "dblclick", "check", "set",  "select", "type",
                                       "key",   "focus",    "drag",  "wheel", "press"};
  return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return kind == k; });
}

// A window as the reasons name it: its class and identifier ("BUTTON 1168").
std::string WindowName(HWND window) {
  char className[128] = {};
  GetClassNameA(window, className, sizeof className);
  return std::string(className) + " " + std::to_string(GetDlgCtrlID(window));
}

bool IsSelfOrDescendant(HWND window, HWND control) {
  return window != nullptr && (window == control || IsChild(control, window));
}

// Why the mouse at a point of the control's client area would not reach it ("" when it would): the window under
// the point, or the one holding the capture, is another (a control lying over it, a control that lets clicks
// through to its parent, a dropped list).
std::string MouseMisses(HWND control, POINT point) {
  POINT screen = point;
  ClientToScreen(control, &screen);
  HWND capture = GetCapture();
  HWND under = capture != nullptr ? capture : WindowFromPoint(screen);
  if (IsSelfOrDescendant(under, control)) return {};
  if (under == nullptr) return "nothing lies under the mouse there";
  return (capture != nullptr ? "the mouse is captured by " : "the mouse there reaches ") + WindowName(under) +
         ", not the control";
}

// Why the control does not hold the focus once given it ("" when it, or a window inside it, does): keys and the
// wheel would go elsewhere.
std::string FocusMissed(HWND control) {
  HWND focus = GetFocus();
  if (IsSelfOrDescendant(focus, control)) return {};
  return focus == nullptr ? "the control does not take the focus"
                          : "the control does not take the focus: " + WindowName(focus) + " keeps it";
}

bool IsCheckBox(HWND control) {
  char className[64] = {};
  GetClassNameA(control, className, sizeof className);
  if (!EqualNoCase(className, "BUTTON")) return false;
  switch (static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return true;
    default: return false;
  }
}

bool IsReadOnlyEdit(HWND control) {
  char className[64] = {};
  GetClassNameA(control, className, sizeof className);
  return EqualNoCase(className, "EDIT") && (GetWindowLongA(control, GWL_STYLE) & ES_READONLY) != 0;
}

// Why a person could not use the control: hidden (it or a window it lies in), or disabled (it or a window it lies
// in, up to its top-level window); empty when it can be used.
std::string Unusable(HWND control) {
  if (!IsWindowVisible(control)) return "the control is hidden";
  for (HWND window = control; window != nullptr; window = GetParent(window)) {
    if (!IsWindowEnabled(window)) {
      return window == control ? "the control is disabled" : "the control's window is disabled";
    }
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0) break;
  }
  return {};
}

// Steps that make up one gesture of a held button or key: time passes between them only by `wait`.
bool IsGestureStep(const std::string& kind) {
  static const char* const kGesture[] = {"press", "move", "release", "keydown", "keyup"};
  return std::any_of(std::begin(kGesture), std::end(kGesture), [&](const char* k) { return kind == k; });
}

std::once_flag builtinActions;

}  // namespace

ScriptedDriver::ScriptedDriver(std::vector<ScriptStep> steps) : steps_(steps.begin(), steps.end()) {}

bool ScriptedDriver::AppendScript(std::string_view text, std::string* error) {
  UiScript script = ParseUiScript(text);
  if (!script.ok()) {
    if (error) *error = "line " + std::to_string(script.errorLine) + ": " + script.error;
    return false;
  }
  std::lock_guard lock(mutex_);
  for (ScriptStep& step : script.steps) steps_.push_back(std::move(step));
  return true;
}

void ScriptedDriver::Append(ScriptStep step) {
  std::lock_guard lock(mutex_);
  steps_.push_back(std::move(step));
}

std::string ScriptedDriver::TranscriptText() const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (const std::string& line : transcript_) out += line + "\n";
  return out;
}

void ScriptedDriver::Record(std::string line) {
  std::lock_guard lock(mutex_);
  RecordLocked(std::move(line));
}

void ScriptedDriver::RecordLocked(std::string line) { transcript_.push_back(std::move(line)); }

void ScriptedDriver::Fail(const ScriptStep& step, const std::string& why) {
  std::string where = step.line ? "line " + std::to_string(step.line) + ": " : std::string();
  std::lock_guard lock(mutex_);
  errors_.push_back(where + step.ToString() + ": " + why);
  RecordLocked("error " + step.ToString() + ": " + why);
}

bool ScriptedDriver::Matches(const std::string& key, HWND window) const {
  if (!window || !IsWindow(window)) return false;
  if (key.size() > 6 && EqualNoCase(key.substr(0, 6), "class:")) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return EqualNoCase(name, key.substr(6));
  }
  if (key.size() > 8 && EqualNoCase(key.substr(0, 8), "caption:")) {
    user::WindowPtr w = user::Find(window);
    return w && w->text == key.substr(8);
  }
  return EqualNoCase(DialogTemplateName(window), key);
}

void ScriptedDriver::ModalStarted(const ModalInfo& info) {
  std::lock_guard lock(mutex_);
  modals_.push_back(info.window);
  RecordLocked("dialog " + QuoteArgument(KeyOf(info)) + " " + QuoteArgument(info.caption));
  if (!steps_.empty() && steps_.front().kind == "dialog" && Matches(steps_.front().args[0], info.window)) {
    steps_.pop_front();
    owner_ = info.window;
  }
}

void ScriptedDriver::ModalEnded(const ModalInfo& info, INT_PTR result) {
  std::lock_guard lock(mutex_);
  RecordLocked("ended " + QuoteArgument(KeyOf(info)) + " " + std::to_string(result));
  if (auto it = std::find(modals_.rbegin(), modals_.rend(), info.window); it != modals_.rend())
    modals_.erase(std::next(it).base());
  if (owner_ == info.window) owner_ = modals_.empty() ? nullptr : modals_.back();
}

bool ScriptedDriver::Idle(HWND modal) {
  std::unique_lock lock(mutex_);
  if (steps_.empty()) return false;
  const ScriptStep& front = steps_.front();
  if (front.kind == "dialog") {
    if (!modal || !Matches(front.args[0], modal)) return false;
    steps_.pop_front();
    owner_ = modal;
    return true;
  }
  if (front.kind == "window") {
    if (modal) return false;
    ScriptStep step = front;
    steps_.pop_front();
    RecordLocked("step " + step.ToString());
    lock.unlock();
    HWND found = nullptr;
    for (HWND top : user::TopLevelWindows()) {
      if (Matches(step.args[0], top)) {
        found = top;
        break;
      }
    }
    // A bare name also finds a top-level window by its class.
    if (!found) found = FindWindowA(step.args[0].c_str(), nullptr);
    if (!found) Fail(step, "no such window");
    lock.lock();
    target_ = found;
    owner_ = nullptr;
    return true;
  }
  if (IsGate(front.kind) || IsPromptKind(front.kind)) return false;
  if (modal && owner_ && owner_ != modal) return false;
  ScriptStep step = front;
  steps_.pop_front();
  RecordLocked("step " + step.ToString());
  HWND target = modal ? modal : (target_ && IsWindow(target_) ? target_ : GetActiveWindow());
  lock.unlock();
  Carry(step, target);
  return true;
}

bool ScriptedDriver::Carry(const ScriptStep& step, HWND target) {
  std::call_once(builtinActions, user::RegisterBuiltinControlActions);
  const auto& args = step.args;
  const std::string& kind = step.kind;
  std::string error;
  // Two input steps are two moments of a person's work, apart in time; the keys of one step are one burst.
  if (IsInputStep(kind)) {
    if (inputBefore_.exchange(true)) AdvanceVirtualClock(kInputStepGap);
  }
  if (IsGestureStep(kind)) inputBefore_ = true;
  if (kind == "wait") {
    RunFor(args.empty() ? 0 : static_cast<DWORD>(Number(args[0])));
    return true;
  }
  if (kind == "serve") {
    // Real time: the requests of other threads and of peer processes are taken as they come. A step in a modal
    // window serves only as long as that window runs.
    const HWND modal = target != nullptr && target == CurrentModalWindow() ? target : nullptr;
    auto modalEnded = [modal] {
      if (modal == nullptr) return false;
      const user::DialogState* state = user::DialogStateOf(modal);
      return !IsWindow(modal) || (state != nullptr && state->ended);
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Number(args[0]));
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
      WaitForOtherThreads(static_cast<DWORD>(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1));
      PumpMessages();
      if (user::Current().quitPosted || modalEnded()) break;  // the program, or the window, is ending
    }
    return true;
  }
  if (kind == "close") {
    if (!target) {
      Fail(step, "no window to close");
      return false;
    }
    // A greyed close box does nothing when clicked: the step did nothing, like any step on a disabled control.
    if (user::CloseBoxDisabled(target)) {
      Fail(step, "the close box is disabled");
      return false;
    }
    SendMessageA(target, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  if (kind == "keydown" || kind == "keyup") {
    UINT vk = 0;
    unsigned mods = 0;
    ParseKeySpec(args[0], &vk, &mods);
    if (!(kind == "keydown" ? input::KeyDown(vk) : input::KeyUp(vk))) Fail(step, "nothing takes the keys");
    return true;
  }
  if (UiStepKind registered; LookUpStepKind(kind, &registered) && registered.act) {
    if (!registered.act(step, target, &error)) {
      Fail(step, error.empty() ? "failed" : error);
      return false;
    }
    return true;
  }
  HWND control = FindScriptControl(target, args[0], &error);
  if (!control) {
    Fail(step, error);
    return false;
  }
  if (NeedsUsableControl(kind)) {
    if (const std::string why = Unusable(control); !why.empty()) {
      Fail(step, why);
      return false;
    }
  }
  char className[256] = {};
  GetClassNameA(control, className, sizeof className);
  if (kind == "set") {
    ControlActions actions;
    if (!LookUpControlActions(className, &actions) || !actions.setText) {
      Fail(step, std::string("no way to type a text into a ") + className);
      return false;
    }
    std::string why;
    if (!actions.setText(control, args[1], &why)) {
      Fail(step, why.empty() ? "the control refused the text" : why);
      return false;
    }
    return true;
  }
  if (kind == "select") {
    ControlActions actions;
    if (!LookUpControlActions(className, &actions) || !actions.select) {
      Fail(step, std::string("no way to select in a ") + className);
      return false;
    }
    bool byIndex = args[1].size() > 1 && args[1][0] == '#';
    if (!actions.select(control, byIndex ? args[1].substr(1) : args[1], byIndex)) {
      Fail(step, "no such entry");
      return false;
    }
    return true;
  }
  if (kind == "focus") {
    // What the program does as the control takes the focus (moving it on, say) is the program's answer.
    SetFocus(control);
    return true;
  }
  // Keys go to the focus window: a step that gives a control the focus and types fails where the focus did not go,
  // rather than type into another control.
  if (kind == "type" || (kind == "key" && !EqualNoCase(args[0], "focus"))) {
    if (kind == "type" && IsReadOnlyEdit(control)) {
      Fail(step, "the edit is read-only");
      return false;
    }
    if (GetFocus() != control) SetFocus(control);
    if (const std::string why = FocusMissed(control); !why.empty()) {
      Fail(step, why);
      return false;
    }
  }
  if (kind == "type") {
    if (!input::TypeText(args[1])) Fail(step, "nothing takes the keys");
    return true;
  }
  if (kind == "key") {
    UINT vk = 0;
    unsigned mods = 0;
    ParseKeySpec(args[1], &vk, &mods);
    if (!input::PressKey(vk, mods)) Fail(step, "nothing takes the keys");
    return true;
  }
  // The mouse reaches the window under it. A click on a control (no point given) that would land on another window
  // did not act on its control; a click at a point given reaches whatever lies there, as a person's does.
  const bool pointGiven = (kind == "click" || kind == "dblclick") ? args.size() == 3 : args.size() >= 3;
  const POINT point = pointGiven ? POINT{static_cast<LONG>(Number(args[1])), static_cast<LONG>(Number(args[2]))}
                                 : input::CenterOf(control);
  if ((kind == "click" || kind == "dblclick" || kind == "check") && !pointGiven) {
    if (const std::string why = MouseMisses(control, point); !why.empty()) {
      Fail(step, why);
      return false;
    }
  }
  if (kind == "click" || kind == "dblclick") {
    bool ok = kind == "click" ? input::Click(control, point) : input::DoubleClick(control, point);
    if (!ok) Fail(step, "nothing to click there");
    return ok;
  }
  if (kind == "check") {
    if (!IsCheckBox(control)) {
      Fail(step, "the control is no check box or radio button (" + WindowName(control) + ")");
      return false;
    }
    UINT wanted = BST_CHECKED;
    if (args.size() == 2) {
      std::string s = ToLower(args[1]);
      wanted = (s == "off" || s == "0") ? BST_UNCHECKED : (s == "indeterminate" || s == "2") ? BST_INDETERMINATE
                                                                                            : BST_CHECKED;
    }
    for (int i = 0; i < 3 && IsWindow(control); ++i) {
      if (static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) == wanted) return true;
      if (!input::Click(control, input::CenterOf(control))) break;
    }
    if (IsWindow(control) && static_cast<UINT>(SendMessageA(control, BM_GETCHECK, 0, 0)) == wanted) return true;
    Fail(step, "the check box does not take that state");
    return false;
  }
  if (kind == "drag") {
    POINT to{static_cast<LONG>(Number(args[3])), static_cast<LONG>(Number(args[4]))};
    if (!input::Drag(control, point, to)) Fail(step, "nothing to drag there");
    return true;
  }
  if (kind == "press" || kind == "move") {
    bool ok = kind == "press" ? input::MouseDown(control, point) : input::MoveMouse(control, point);
    if (!ok) Fail(step, "nothing under the mouse there");
    return ok;
  }
  if (kind == "release") {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(control, &point);
    if (!input::MouseUp(control, point)) Fail(step, "nothing under the mouse there");
    return true;
  }
  if (kind == "wheel") {
    // The wheel turns in the focus window: on a control without the focus it would scroll another.
    if (HWND focus = GetFocus(); !IsSelfOrDescendant(focus, control)) {
      Fail(step, "the wheel turns in the focus window, " + (focus != nullptr ? WindowName(focus) : "none") +
                     ", not in the control");
      return false;
    }
    if (!input::TurnWheel(control, input::CenterOf(control), static_cast<int>(Number(args[1]))))
      Fail(step, "nothing takes the wheel");
    return true;
  }
  Fail(step, "not a step for a window");
  return false;
}

int ScriptedDriver::MessageBox(const MessageBoxRequest& request) {
  std::string buttons;
  for (int b : request.buttons) buttons += (buttons.empty() ? "" : ",") + ButtonName(b);
  std::string line = "messagebox " + QuoteArgument(request.caption) + " " + QuoteArgument(request.text) + " [" +
                     buttons + "]";
  if (std::string icon = IconName(request.type); !icon.empty()) line += " " + icon;
  line += " default=" + ButtonName(request.defaultButton);

  int answer = request.defaultButton;
  bool scripted = false;
  std::unique_lock lock(mutex_);
  if (!steps_.empty() && steps_.front().kind == "messagebox") {
    ScriptStep step = steps_.front();
    bool textMatches = step.args.size() < 2 || request.text.find(step.args[1]) != std::string::npos;
    if (textMatches) {
      steps_.pop_front();
      long id = 0;
      ButtonIdByName(step.args[0], &id);
      if (id == 0) {
        scripted = true;
      } else if (std::find(request.buttons.begin(), request.buttons.end(), id) != request.buttons.end()) {
        answer = static_cast<int>(id);
        scripted = true;
      } else {
        lock.unlock();
        Fail(step, "the box has no button " + step.args[0]);
        lock.lock();
      }
    }
  }
  RecordLocked(line + " -> " + ButtonName(answer) + (scripted ? "" : " (default)"));
  messageBoxes_.push_back({request.caption, request.text, request.type, answer, scripted});
  return answer;
}

void ScriptedDriver::Beep(UINT type) { Record("beep " + BeepName(type)); }

PromptAnswer ScriptedDriver::Prompt(const PromptRequest& request) {
  PromptAnswer answer;
  std::string line = "prompt " + request.kind + " " + QuoteArgument(request.title) + " -> ";
  std::lock_guard lock(mutex_);
  if (!steps_.empty() && EqualNoCase(steps_.front().kind, request.kind) && IsPromptKind(steps_.front().kind)) {
    ScriptStep step = steps_.front();
    steps_.pop_front();
    bool cancel = step.args.size() == 1 && EqualNoCase(step.args[0], "cancel");
    answer.accepted = !cancel;
    if (!cancel) answer.values = step.args;
    std::string values;
    for (const std::string& v : step.args) values += (values.empty() ? "" : " ") + QuoteArgument(v);
    RecordLocked(line + (cancel ? std::string("cancel") : values));
    auto last = std::find_if(answered_.begin(), answered_.end(), [&](const auto& a) { return a.first == request.kind; });
    if (last == answered_.end()) last = answered_.insert(answered_.end(), {request.kind, {}});
    last->second = std::move(step);
    return answer;
  }
  RecordLocked(line + "cancel (no step)");
  return answer;
}

void ScriptedDriver::AnswerRefused(const PromptRequest& request, std::string_view why) {
  std::unique_lock lock(mutex_);
  auto last = std::find_if(answered_.begin(), answered_.end(), [&](const auto& a) { return a.first == request.kind; });
  if (last == answered_.end()) {
    errors_.push_back(request.kind + ": " + std::string(why));
    RecordLocked("error " + request.kind + ": " + std::string(why));
    return;
  }
  const ScriptStep step = last->second;
  lock.unlock();
  Fail(step, std::string(why));
}

void ScriptedDriver::Note(std::string_view text) { Record(std::string(text)); }

}  // namespace qor::win

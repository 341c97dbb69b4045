// The text form of UI scripts, the registries of step kinds and control actions, and the helpers steps share.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "user_internal.h"
#include "resources/code_page.h"
#include "win/codepage.h"
#include "win/dialog.h"
#include "win/messages.h"
#include "win/path.h"
#include "win/ui_script.h"
#include "ui_script_internal.h"

namespace qor::win {
namespace {

// The least and the greatest number of arguments, both included.
struct Arity {
  int min;
  int max;
};

// ParseUiScript looks here before the registered kinds, so registering one of these names does not
// change its argument count. The names are in lower case because the parser lowers a step's kind
// before the lookup. Validate indexes arguments on the strength of these minimums.
const std::map<std::string, Arity>& BuiltinKinds() {
  static const std::map<std::string, Arity> kinds = {
      {"dialog", {1, 1}},     {"window", {1, 1}}, {"set", {2, 2}},   {"type", {2, 2}},  {"select", {2, 2}},
      {"check", {1, 2}},      {"click", {1, 3}},  {"dblclick", {1, 3}}, {"key", {2, 2}}, {"focus", {1, 1}},
      {"wait", {0, 1}},       {"serve", {1, 1}},  {"close", {0, 0}},  {"drag", {5, 5}},  {"wheel", {2, 2}}, {"messagebox", {1, 2}},
      {"press", {3, 3}},      {"move", {3, 3}},   {"release", {1, 1}}, {"keydown", {1, 1}}, {"keyup", {1, 1}},
  };
  return kinds;
}

// The mutex guards both maps. Step kinds are keyed in lower case, control classes in upper case; a
// lookup with the other case finds nothing.
struct Registries {
  std::mutex mutex;
  std::map<std::string, UiStepKind> kinds;
  std::map<std::string, ControlActions> actions;
};

// Built on first use, so a registration made during static initialization finds the maps ready.
Registries& TheRegistries() {
  static Registries registries;
  return registries;
}

// Accepts a whole number only and writes `*value` only on success. Base 0 lets the text choose:
// "0x10" is 16 and "010" is 8.
bool ParseInt(const std::string& text, long* value) {
  // strtol would read an empty text as 0 with nothing left over, which the test below takes for
  // success.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an old error would look like a failure
  // here.
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 0);
  if (errno || !end || *end) return false;
  *value = v;
  return true;
}

bool NeedsQuotes(const std::string& arg) {
  // Unquoted, an empty argument would vanish when the line is split again.
  if (arg.empty()) return true;
  // Unsigned, so that code-page letters from 0x80 up do not count as negative and fall under the
  // blank test.
  for (unsigned char c : arg) {
    if (c <= ' ' || c == '"' || c == 0x7F) return true;
  }
  return false;
}

// Splits a line into tokens; quotes group characters (blanks included) into one token.
bool Tokenize(std::string_view line, std::vector<std::string>* tokens, std::string* error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string token;
    // Quotes may open in the middle of a token: a"b c"d is the one token ab cd.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      if (line[i] != '"') {
        token += line[i++];
        continue;
      }
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Inside quotes a backslash escapes only a quotation mark; everywhere else it is itself, so that
        // Windows paths need no doubling.
        if (c == '\\' && i < line.size() && line[i] == '"') {
          token += line[i++];
          continue;
        }
        token += c;
      }
      // A quoted text ending in a backslash comes here: in "C:\dir\" the last mark is escaped and
      // none is left to close it. QuoteArgument avoids writing that form.
      if (!closed) {
        *error = "unterminated quotation";
        return false;
      }
    }
    // Pushed even when empty, so "" passes an empty argument.
    tokens->push_back(std::move(token));
  }
  return true;
}

// Returns why the step is refused, or an empty string. It must run after the argument count was
// checked, since it indexes `args` without looking at the size, except where a kind has optional
// arguments.
std::string Validate(const ScriptStep& step) {
  const auto& args = step.args;
  long number = 0;
  if (step.kind == "wait" && !args.empty() && (!ParseInt(args[0], &number) || number < 0))
    return "wait takes milliseconds";
  if (step.kind == "serve" && (!ParseInt(args[0], &number) || number < 0)) return "serve takes milliseconds";
  if (step.kind == "key") {
    UINT vk = 0;
    unsigned mods = 0;
    if (!ParseKeySpec(args[1], &vk, &mods)) return "unknown key " + args[1];
  }
  // The count table admits 1 to 3 arguments, so two, a control with half a point, must be caught
  // here.
  if ((step.kind == "click" || step.kind == "dblclick") && args.size() == 2) return "a point needs x and y";
  if ((step.kind == "click" || step.kind == "dblclick") && args.size() == 3) {
    long x = 0, y = 0;
    if (!ParseInt(args[1], &x) || !ParseInt(args[2], &y)) return "x and y must be numbers";
  }
  if (step.kind == "keydown" || step.kind == "keyup") {
    UINT vk = 0;
    unsigned mods = 0;
    if (!ParseKeySpec(args[0], &vk, &mods)) return "unknown key " + args[0];
    // "ctrl+a" is refused, but "ctrl" alone passes: ParseKeySpec takes it as a key, with no
    // modifiers.
    if (mods != 0) return step.kind + " takes one key without modifiers";
  }
  if (step.kind == "press" || step.kind == "move") {
    long x = 0, y = 0;
    if (!ParseInt(args[1], &x) || !ParseInt(args[2], &y)) return "x and y must be numbers";
  }
  if (step.kind == "drag") {
    // Argument 0 names the control; the four coordinates follow it.
    for (size_t i = 1; i < 5; ++i) {
      if (!ParseInt(args[i], &number)) return "drag takes x1 y1 x2 y2";
    }
  }
  if (step.kind == "wheel" && !ParseInt(args[1], &number)) return "wheel takes a number";
  if (step.kind == "check" && args.size() == 2) {
    std::string s = ToLower(args[1]);
    if (s != "on" && s != "off" && s != "indeterminate" && s != "0" && s != "1" && s != "2")
      return "check takes on, off or indeterminate";
  }
  if (step.kind == "messagebox" && !ButtonIdByName(args[0], &number)) return "unknown button " + args[0];
  return {};
}

// A script file's text in the system's code page. A file that is valid UTF-8 and holds more than ASCII (what
// editors on Linux write; a byte-order mark at its start is dropped) is read as UTF-8: each letter becomes its
// code-page byte, and a letter the code page lacks is an error naming its line, since no text of a drawing (held
// in the code page) could match it. Any other file is taken as the code page's own bytes.
bool ScriptTextInCodePage(std::string& text, UiScript* refused) {
  // ASCII bytes need no conversion, so such a text stays as it is.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return true;
  std::string_view utf8 = text;
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  std::u16string wide;
  if (!qor::res::Utf8ToUtf16(utf8, wide)) return true;
  std::string out;
  out.reserve(wide.size());
  // Lines are counted by '\n' from 1, as ParseUiScript counts them, so both report the same
  // numbers.
  int line = 1;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char16_t unit = wide[i];
    if (unit == u'\n') ++line;
    if (const std::optional<char> byte = qor::res::ByteOf(unit)) {
      out.push_back(*byte);
      continue;
    }
    // A letter beyond U+FFFF takes two units and must be joined to be named: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < wide.size();
    const unsigned long letter = pair ? 0x10000UL + ((unit - 0xD800UL) << 10) + (wide[i + 1] - 0xDC00UL) : unit;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04lX", letter);
    refused->errorLine = line;
    refused->error = std::string("the letter ") + code +
                     " is not in the system's code page (Windows-1250): no text of a drawing can match it";
    return false;
  }
  text = std::move(out);
  return true;
}

}  // namespace

std::string QuoteArgument(const std::string& arg) {
  if (!NeedsQuotes(arg)) return arg;
  // A backslash before the closing quotation mark would escape it: trailing backslashes follow the quotes.
  std::size_t quoted = arg.size();
  while (quoted > 0 && arg[quoted - 1] == '\\') --quoted;
  std::string out = "\"";
  for (std::size_t i = 0; i < quoted; ++i) {
    if (arg[i] == '"') out += '\\';
    out += arg[i];
  }
  return out + "\"" + arg.substr(quoted);
}

// Takes a name in either case, with or without the ID prefix, or else a number. FindScriptControl
// uses it for control identifiers too, which is why plain numbers must work. `*id` stays unchanged
// on failure.
bool ButtonIdByName(const std::string& name, long* id) {
  static const std::map<std::string, int> names = {
      {"OK", IDOK},       {"CANCEL", IDCANCEL},   {"ABORT", IDABORT},       {"RETRY", IDRETRY},
      {"IGNORE", IDIGNORE}, {"YES", IDYES},       {"NO", IDNO},             {"CLOSE", IDCLOSE},
      {"HELP", IDHELP},   {"TRYAGAIN", IDTRYAGAIN}, {"CONTINUE", IDCONTINUE}, {"DEFAULT", 0},
  };
  std::string upper = ToUpper(name);
  if (auto it = names.find(upper); it != names.end()) {
    *id = it->second;
    return true;
  }
  if (upper.size() > 2 && upper.compare(0, 2, "ID") == 0) {
    // DEFAULT has the value 0 and no ID form: the test of `it->second` makes "IDDEFAULT" fall
    // through to ParseInt, which refuses it.
    if (auto it = names.find(upper.substr(2)); it != names.end() && it->second) {
      *id = it->second;
      return true;
    }
  }
  return ParseInt(name, id);
}

// An identifier without a name is written in decimal, which ButtonIdByName reads back.
std::string ButtonName(int id) {
  switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "CANCEL";
    case IDABORT: return "ABORT";
    case IDRETRY: return "RETRY";
    case IDIGNORE: return "IGNORE";
    case IDYES: return "YES";
    case IDNO: return "NO";
    case IDCLOSE: return "CLOSE";
    case IDHELP: return "HELP";
    case IDTRYAGAIN: return "TRYAGAIN";
    case IDCONTINUE: return "CONTINUE";
    default: return std::to_string(id);
  }
}

// `name` must already be in lower case, since it is not converted here. `kind` may be null to ask
// only whether the name exists.
bool LookUpStepKind(const std::string& name, UiStepKind* kind) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  auto it = r.kinds.find(name);
  if (it == r.kinds.end()) return false;
  // Copied under the lock, so the caller can run the step's function after the mutex is released.
  if (kind) *kind = it->second;
  return true;
}

// The class name may be in either case. `actions` must not be null and is written only when the
// class is found.
bool LookUpControlActions(const std::string& className, ControlActions* actions) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  auto it = r.actions.find(ToUpper(className));
  if (it == r.actions.end()) return false;
  *actions = it->second;
  return true;
}

std::string ScriptStep::ToString() const {
  std::string out = kind;
  for (const std::string& a : args) out += " " + QuoteArgument(a);
  return out;
}

// Stops at the first bad line, with its reason and number in the result; the steps read before it
// stay in `steps`. Each line passes through splitting, the argument count and then Validate, in
// that order.
UiScript ParseUiScript(std::string_view text) {
  UiScript script;
  int lineNumber = 0;
  size_t pos = 0;
  // The equality lets an empty text, or the empty line after a final '\n', run once more; the
  // tests of `end` against the size then leave the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    // Files with CR LF line ends would otherwise carry the '\r' into the last argument.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = line.find_first_not_of(" \t");
    // A '#' starts a comment only as the first character after blanks. Elsewhere it is plain text,
    // as an entry "#3" or a control "1168#2" needs.
    if (first == std::string_view::npos || line[first] == '#') {
      if (end == text.size()) break;
      continue;
    }
    std::vector<std::string> tokens;
    std::string error;
    if (!Tokenize(line, &tokens, &error)) {
      script.error = error;
      script.errorLine = lineNumber;
      return script;
    }
    ScriptStep step;
    // The line holds a character that is not blank, so there is at least one token.
    step.kind = ToLower(tokens.front());
    step.args.assign(tokens.begin() + 1, tokens.end());
    step.line = lineNumber;
    int minArgs = 0;
    int maxArgs = -1;
    if (auto it = BuiltinKinds().find(step.kind); it != BuiltinKinds().end()) {
      minArgs = it->second.min;
      maxArgs = it->second.max;
    } else if (UiStepKind kind; LookUpStepKind(step.kind, &kind)) {
      minArgs = kind.minArgs;
      maxArgs = kind.maxArgs;
    } else {
      script.error = "unknown step " + tokens.front();
      script.errorLine = lineNumber;
      return script;
    }
    auto count = static_cast<int>(step.args.size());
    // A registered kind with a negative maxArgs has no upper limit.
    if (count < minArgs || (maxArgs >= 0 && count > maxArgs)) {
      // The wording follows the bounds: "takes 2 arguments", "takes 1 to 3 arguments" or, without
      // a limit, "takes 1 or more arguments".
      script.error = step.kind + " takes " + std::to_string(minArgs) +
                     (maxArgs == minArgs ? "" : maxArgs < 0 ? " or more" : " to " + std::to_string(maxArgs)) +
                     " arguments";
      script.errorLine = lineNumber;
      return script;
    }
    if (std::string why = Validate(step); !why.empty()) {
      script.error = why;
      script.errorLine = lineNumber;
      return script;
    }
    script.steps.push_back(std::move(step));
    if (end == text.size()) break;
  }
  return script;
}

UiScript LoadUiScript(std::string_view path) {
  std::ifstream in(HostPath(path), std::ios::binary);
  if (!in) {
    UiScript script;
    script.error = "cannot read " + std::string(path);
    return script;
  }
  std::ostringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  UiScript refused;
  // The conversion comes before parsing, so that arguments hold code-page bytes, as window texts
  // do. A refused text yields an error and no steps.
  if (!ScriptTextInCodePage(text, &refused)) return refused;
  return ParseUiScript(text);
}

// Finds the entry a step selects: by position from 0, or by what `byText` returns. With a count of
// 3, "2" gives 2, while "3", "-1", "2x" and an empty entry give -1.
int ScriptEntryIndex(const std::string& entry, bool byIndex, int count, const std::function<int()>& byText) {
  if (!byIndex) return byText();
  char* end = nullptr;
  errno = 0;
  // Base 10, unlike ParseInt: "010" is entry 10 here, not 8.
  const long index = std::strtol(entry.c_str(), &end, 10);
  const bool whole = !entry.empty() && errno == 0 && end != nullptr && *end == '\0';
  return whole && index >= 0 && index < count ? static_cast<int>(index) : -1;
}

// A second registration under the same name replaces the first. A kind whose `act` is empty is
// treated by the scripted driver as the answer to a prompt, not as a step to carry out.
void RegisterUiStepKind(const std::string& name, UiStepKind kind) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  r.kinds[ToLower(name)] = std::move(kind);
}

void RegisterControlActions(const std::string& className, ControlActions actions) {
  Registries& r = TheRegistries();
  std::lock_guard lock(r.mutex);
  // The key is in upper case to match LookUpControlActions.
  r.actions[ToUpper(className)] = std::move(actions);
}

// Depth first: each child is followed by its own descendants before its next sibling. The N of
// "ID#N" counts in this order, so changing it would make existing scripts pick other controls.
std::vector<HWND> ControlsInListingOrder(HWND window) {
  std::vector<HWND> controls;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    controls.push_back(child);
    std::vector<HWND> inner = ControlsInListingOrder(child);
    controls.insert(controls.end(), inner.begin(), inner.end());
  }
  return controls;
}

// Tries the forms in a fixed order: "focus", "self", "A/B", "ID#N", then a bare identifier or
// button name. Returns null when nothing fits, with the reason in `error` unless that is null.
HWND FindScriptControl(HWND target, const std::string& text, std::string* error) {
  std::string lower = ToLower(text);
  if (lower == "focus") {
    // Answered before the target is checked, because the focus can be asked for without a target
    // window.
    HWND focus = GetFocus();
    if (!focus && error) *error = "nothing has the focus";
    return focus;
  }
  if (!target || !IsWindow(target)) {
    if (error) *error = "no window to act on";
    return nullptr;
  }
  if (lower == "self") return target;
  // "A/B": the control B among the descendants of the control A.
  if (const std::size_t slash = text.find('/'); slash != std::string::npos) {
    // Splits at the first slash, and the recursion handles the rest: "A/B/C" finds A, then "B/C"
    // inside it. As slashes are treated before '#', "100#2/5" means control 5 inside the second
    // control 100.
    HWND outer = FindScriptControl(target, text.substr(0, slash), error);
    return outer != nullptr ? FindScriptControl(outer, text.substr(slash + 1), error) : nullptr;
  }
  // "ID#N": the N-th of the controls with the identifier, in the order the "controls" step lists them.
  if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
    long id = 0;
    long n = 0;
    const std::string idText = text.substr(0, hash);
    // "default" must be refused by name, since ButtonIdByName turns it into 0, which here would
    // match controls with the identifier 0.
    if (!ButtonIdByName(idText, &id) || ToLower(idText) == "default" || !ParseInt(text.substr(hash + 1), &n) ||
        n < 1) {
      if (error) *error = "not a control: " + text;
      return nullptr;
    }
    long found = 0;
    for (HWND control : ControlsInListingOrder(target)) {
      // `found` grows only on a match, so N counts from 1, and hidden controls count as well.
      // After the loop it holds the number of matches for the error text.
      if (GetDlgCtrlID(control) == id && ++found == n) return control;
    }
    if (error) *error = "no control " + text + " (" + std::to_string(found) + " with the identifier " + idText + ")";
    return nullptr;
  }
  long id = 0;
  if (!ButtonIdByName(text, &id) || ToLower(text) == "default") {
    if (error) *error = "not a control: " + text;
    return nullptr;
  }
  // Of several controls with the identifier (the pages of a tab control lying one over another), the first one
  // shown, as a person finds it; else the first one.
  HWND first = nullptr;
  std::vector<HWND> queue = user::ChildrenOf(target);
  // Breadth first, so direct children come before deeper ones. The queue grows inside the loop,
  // which is why it is walked by index: inserting may move its storage.
  for (size_t i = 0; i < queue.size(); ++i) {
    HWND candidate = queue[i];
    // Windows that are not children are passed over as matches, yet their own children still join
    // the queue.
    if (user::WindowPtr w = user::Find(candidate); w && w->IsChild() && static_cast<int>(w->id) == id) {
      if (IsWindowVisible(candidate)) return candidate;
      if (!first) first = candidate;
    }
    std::vector<HWND> more = user::ChildrenOf(candidate);
    queue.insert(queue.end(), more.begin(), more.end());
  }
  if (!first && error) *error = "no control " + text;
  return first;
}

// Reads "Ctrl+Shift+F5" as modifiers 2 + 1 = 3 and the key VK_F1 + 4. The modifier bits are 1 for
// Shift, 2 for Ctrl and 4 for Alt. Letter case does not matter, and the outputs are written only
// on success.
bool ParseKeySpec(std::string_view text, UINT* virtualKey, unsigned* modifiers) {
  static const std::map<std::string, UINT> names = {
      {"ENTER", VK_RETURN},  {"RETURN", VK_RETURN}, {"ESC", VK_ESCAPE},    {"ESCAPE", VK_ESCAPE},
      {"TAB", VK_TAB},       {"SPACE", VK_SPACE},   {"BACK", VK_BACK},     {"BACKSPACE", VK_BACK},
      {"DELETE", VK_DELETE}, {"DEL", VK_DELETE},    {"INSERT", VK_INSERT}, {"INS", VK_INSERT},
      {"HOME", VK_HOME},     {"END", VK_END},       {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},
      {"UP", VK_UP},         {"DOWN", VK_DOWN},     {"PGUP", VK_PRIOR},    {"PAGEUP", VK_PRIOR},
      {"PRIOR", VK_PRIOR},   {"PGDN", VK_NEXT},     {"PAGEDOWN", VK_NEXT}, {"NEXT", VK_NEXT},
      {"SHIFT", VK_SHIFT},   {"CTRL", VK_CONTROL},  {"CONTROL", VK_CONTROL}, {"ALT", VK_MENU},
      {"MENU", VK_MENU},     {"APPS", VK_APPS},
  };
  unsigned mods = 0;
  std::string rest = ToUpper(text);
  for (;;) {
    size_t plus = rest.find('+');
    // A plus sign at the very end separates nothing: "CTRL+" stays whole, matches no key name and
    // is refused.
    if (plus == std::string::npos || plus + 1 >= rest.size()) break;
    std::string mod = rest.substr(0, plus);
    if (mod == "CTRL" || mod == "CONTROL") {
      mods |= 2;
    } else if (mod == "SHIFT") {
      mods |= 1;
    } else if (mod == "ALT") {
      mods |= 4;
    } else {
      return false;
    }
    rest = rest.substr(plus + 1);
  }
  UINT vk = 0;
  // Modifier names are keys too when they stand last, which lets keydown and keyup hold "shift"
  // alone.
  if (auto it = names.find(rest); it != names.end()) {
    vk = it->second;
  } else if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    // The virtual-key codes of digits and letters equal their ASCII codes in upper case, hence the
    // ToUpper above.
    vk = static_cast<unsigned char>(rest[0]);
  } else if (rest.size() >= 2 && rest[0] == 'F' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
    // The letter F alone was taken by the branch before; this one needs a digit after it.
    long n = 0;
    if (!ParseInt(rest.substr(1), &n) || n < 1 || n > 24) return false;
    vk = VK_F1 + static_cast<UINT>(n - 1);
  } else if (rest.size() > 2 && rest.compare(0, 2, "0X") == 0) {
    // Any other key can be given by its code in hexadecimal, from 0x01 to 0xFE. The prefix is
    // compared as "0X" because the text is in upper case by now.
    long n = 0;
    if (!ParseInt(rest, &n) || n <= 0 || n > 0xFE) return false;
    vk = static_cast<UINT>(n);
  } else {
    return false;
  }
  *virtualKey = vk;
  *modifiers = mods;
  return true;
}

}  // namespace qor::win

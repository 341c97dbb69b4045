// The steps that write what a window offers a script into the transcript, for the person writing the script: the
// "controls" of the window the steps act on, the "rows" of a list and the "picknames" of a window that shows named
// objects.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui_script_internal.h"
#include "win/codepage.h"
#include "win/commctrl_common.h"
#include "win/control_combobox.h"
#include "win/control_header.h"
#include "win/control_listbox.h"
#include "win/control_listview.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace {

// A control's class and its text (quoted as a script quotes it).
std::string ClassAndText(HWND control) {
  char className[128] = {};
  GetClassNameA(control, className, sizeof className);
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
  return std::string(className) + " " + qor::win::QuoteArgument(text);
}

// One control as a script names it: its identifier, its class, its text and whether a person can use it.
std::string ControlLine(HWND control) {
  std::string line = "control " + std::to_string(GetDlgCtrlID(control)) + " " + ClassAndText(control) +
                     (IsWindowEnabled(control) ? " enabled" : " disabled");
  if (!IsWindowVisible(control)) line += " hidden";
  return line;
}

// A control a person sees as one of the window's own: shown, numbered (a static's -1 and a page's 0 aside), and
// lying in the window or in a dialog page (the edit and the list of a combo box are its parts, not controls).
bool SeenAsControl(HWND window, HWND control) {
  const int id = GetDlgCtrlID(control);
  if (id == 0 || id == -1 || id == 0xFFFF || !IsWindowVisible(control)) return false;
  HWND parent = GetParent(control);
  char parentClass[128] = {};
  GetClassNameA(parent, parentClass, sizeof parentClass);
  return parent == window || qor::win::EqualNoCase(parentClass, "#32770");
}

// Every control of the window (qor::win::ControlsInListingOrder), one line each; then, for each identifier that
// several controls in sight share (a page's own and the dialog's), one line naming each of those as a script does,
// "ID#N" counting every control of the identifier in the listing's order: "shared 14067: 14067#1 BUTTON "Merge
// directly entered items apart", 14067#2 BUTTON Preview".
void AddControls(HWND window, std::vector<std::string>& lines) {
  const std::vector<HWND> controls = qor::win::ControlsInListingOrder(window);
  std::map<int, int> counted;                                   // the controls of each identifier so far
  std::map<int, std::vector<std::string>> seen;                 // "ID#N CLASS TEXT" of those in sight
  std::vector<int> order;                                       // the identifiers in sight, first met first
  for (HWND control : controls) {
    lines.push_back(ControlLine(control));
    const int id = GetDlgCtrlID(control);
    const int n = ++counted[id];
    if (!SeenAsControl(window, control)) continue;
    if (seen[id].empty()) order.push_back(id);
    seen[id].push_back(std::to_string(id) + "#" + std::to_string(n) + " " + ClassAndText(control));
  }
  for (int id : order) {
    if (seen[id].size() < 2) continue;
    std::string line = "shared " + std::to_string(id) + ":";
    for (std::size_t i = 0; i < seen[id].size(); ++i) line += (i == 0 ? " " : ", ") + seen[id][i];
    lines.push_back(line);
  }
}

// The rows of a list view (its columns joined by " | "), or the entries of a list box or a combo box (also an
// image combo box), one text each; none (with *error) for a control that is no list or holds no texts.
std::optional<std::vector<std::string>> ListRows(HWND control, std::string* error) {
  char className[128] = {};
  GetClassNameA(control, className, sizeof className);
  const auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  std::vector<std::string> rows;
  if (qor::win::EqualNoCase(className, WC_LISTVIEWA)) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(control, LVM_GETHEADER, 0, 0));
    const int columns = header != nullptr ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    const int count = static_cast<int>(SendMessageA(control, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
      std::string line;
      for (int column = 0; column < std::max(columns, 1); ++column) {
        char text[512] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(control, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        line += (column > 0 ? " | " : "") + std::string(text);
      }
      rows.push_back(line);
    }
    return rows;
  }
  UINT getCount = 0, getLength = 0, getText = 0;
  bool texts = true;
  if (qor::win::EqualNoCase(className, "LISTBOX")) {
    getCount = LB_GETCOUNT, getLength = LB_GETTEXTLEN, getText = LB_GETTEXT;
    // A combo box's own list holds the combo box's entries, texts as the combo box says.
    char parentClass[128] = {};
    GetClassNameA(GetParent(control), parentClass, sizeof parentClass);
    const auto owner = qor::win::EqualNoCase(parentClass, "COMBOBOX")
                           ? static_cast<DWORD>(GetWindowLongA(GetParent(control), GWL_STYLE))
                           : 0;
    texts = owner != 0 ? (owner & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0 || (owner & CBS_HASSTRINGS)
                       : (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 || (style & LBS_HASSTRINGS);
  } else if (qor::win::EqualNoCase(className, "COMBOBOX") ||
             qor::win::EqualNoCase(className, WC_COMBOBOXEXA)) {
    getCount = CB_GETCOUNT, getLength = CB_GETLBTEXTLEN, getText = CB_GETLBTEXT;
    texts = qor::win::EqualNoCase(className, WC_COMBOBOXEXA) ||
            (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0 || (style & CBS_HASSTRINGS);
  } else {
    *error = std::string("the control is no list (") + className + "): rows lists a list box, a list view or a combo box";
    return std::nullopt;
  }
  if (!texts) {
    *error = "the list is drawn by its owner and holds no texts";
    return std::nullopt;
  }
  const int count = static_cast<int>(SendMessageA(control, getCount, 0, 0));
  for (int row = 0; row < count; ++row) {
    const LRESULT length = SendMessageA(control, getLength, static_cast<WPARAM>(row), 0);
    std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    SendMessageA(control, getText, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    rows.push_back(text.c_str());
  }
  return rows;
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
  qor::win::RegisterUiStepKind("rows", {1, 1, [](const qor::win::ScriptStep& step, HWND target, std::string* error) {
                                          HWND control = qor::win::FindScriptControl(target, step.args[0], error);
                                          if (control == nullptr) return false;
                                          const auto rows = ListRows(control, error);
                                          if (!rows) return false;
                                          for (const std::string& row : *rows) {
                                            qor::win::CurrentUiDriver().Note("row " + step.args[0] + ": " + row);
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

// The table of system window classes: the dialog class and the standard controls.
#include "user_controls.h"
#include "win/dialog.h"

namespace qor::win::user {

// Holds the table that ties each built-in window class name to its window procedure, class style
// and extra window bytes, and starts the registration of control actions. The table is built on
// the first call and lives until the program ends, so the returned reference stays valid. Only the
// dialog class asks for extra bytes, DLGWINDOWEXTRA. Class names must stay exactly as they are,
// since programs create controls by them.
const std::vector<SystemClass>& SystemClasses() {
  static const std::vector<SystemClass> classes = {
      {"#32770", 0x8002, DefDlgProcA, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA},
      {"BUTTON", 0x0080, ButtonWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0},
      {"EDIT", 0x0081, EditWndProc, CS_DBLCLKS | CS_PARENTDC, 0},
      {"STATIC", 0x0082, StaticWndProc, CS_DBLCLKS | CS_PARENTDC, 0},
      {"LISTBOX", 0x0083, ListBoxWndProc, CS_DBLCLKS | CS_PARENTDC, 0},
      {"SCROLLBAR", 0x0084, ScrollBarWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0},
      {"COMBOBOX", 0x0085, ComboBoxWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0},
      {"tooltips_class32", 0, ToolTipWndProc, CS_DBLCLKS | CS_SAVEBITS, 0},
      {"SysTabControl32", 0, TabWndProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0},
      {"msctls_progress32", 0, ProgressWndProc, CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0},
      {"msctls_updown32", 0, UpDownWndProc, CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0},
      {"SysHeader32", 0, HeaderWndProc, CS_DBLCLKS, 0},
      {"SysListView32", 0, ListViewWndProc, CS_DBLCLKS, 0},
      {"SysTreeView32", 0, TreeViewWndProc, CS_DBLCLKS, 0},
      {"ComboBoxEx32", 0, ComboBoxExWndProc, CS_DBLCLKS, 0},
      {"SysDateTimePick32", 0, DateTimeWndProc, 0, 0},
      {"ToolbarWindow32", 0, ToolbarWndProc, CS_DBLCLKS, 0},
      {"msctls_statusbar32", 0, StatusBarWndProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW, 0},
      {"ReBarWindow32", 0, RebarWndProc, CS_DBLCLKS, 0},
  };
  return classes;
}

// Calls the register function of each control that has one here; a control with new actions needs
// its own call added.
void RegisterBuiltinControlActions() {
  RegisterEditActions();
  RegisterListBoxActions();
  RegisterComboBoxActions();
  RegisterListViewActions();
  RegisterTreeViewActions();
  RegisterComboBoxExActions();
  RegisterDateTimeActions();
  RegisterTabActions();
}

}  // namespace qor::win::user

// Dialog boxes: creation from a dialog template record, the dialog manager's default procedure, keyboard
// navigation, modal loops and the dialog-item helpers.
//
// Dialog units become pixels through base units taken from the template's font with fixed proportions, the same
// for every face: a font of p points on a screen of d dots per inch has an em of e = MulDiv(p, d, 72) pixels,
// base units of MulDiv(e, 6, 11) by MulDiv(e, 13, 11) (6 x 13 for 8 points at 96 dpi); a template with no font
// uses the system font's 8 x 16 (scaled with the resolution), which GetDialogBaseUnits answers. x pixels =
// MulDiv(x, base width, 4), y pixels = MulDiv(y, base height, 8). The template's size is the client area's.
//
// Not done: mnemonics (Alt+letter and plain letters jumping to a control), DM_REPOSITION, dialog templates in the
// binary DLGTEMPLATE layout, controls of classes not registered when the dialog is made (the dialog fails unless
// DS_NOFAILCREATE).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "resources/dialog_template.h"
#include "win/messages.h"
#include "win/types.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog box command identifiers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;
constexpr int IDC_STATIC = -1;

// The dialog class and its window bytes.
inline LPCSTR const WC_DIALOG = reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(0x8002));
constexpr int DLGWINDOWEXTRA = 30;
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;

// Dialog manager messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr UINT DM_REPOSITION = WM_USER + 2;
constexpr WORD DC_HASDEFID = 0x534B;

// WM_GETDLGCODE answers.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Creation. The dialog window is made without WS_VISIBLE, its DLGPROC stored (so it never sees WM_CREATE), its
// font set (WM_SETFONT) when the template names one (a font of that face and point size, which the dialog deletes
// when it goes), its controls created in template order with WS_CHILD added (each gets WM_SETFONT; a static
// SS_ICON control loads the icon its text names from `instance`), then WM_INITDIALOG is sent with the first tab
// stop in wParam: a TRUE answer gives that control the focus (selecting an edit's text). A template with WS_VISIBLE
// is then shown. DS_MODALFRAME adds WS_EX_DLGMODALFRAME; DS_CONTROL adds WS_EX_CONTROLPARENT; DS_CENTER centres
// the dialog on its owner (on the work area without one); otherwise a popup's x and y are in its owner's client
// area (screen coordinates with DS_ABSALIGN or without an owner). A child window given as the owner of a popup
// stands for its top-level ancestor. A control that cannot be created fails the dialog (null) unless
// DS_NOFAILCREATE.
HWND CreateDialogIndirectParamA(HINSTANCE instance, const qor::res::DialogTemplate* dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param);
// Disables the owner, runs the modal loop (qor::win::RunModalLoop) until EndDialog, enables the owner, destroys
// the dialog and answers EndDialog's result (-1 when the dialog cannot be created).
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const qor::res::DialogTemplate* dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param);
// By template name or number, looked up in the module's resource library (qor::win::FindDialogTemplate; its
// error when there is none, with null and -1). The UI driver knows the dialog by "101" for MAKEINTRESOURCE(101)
// or "#101", else by the name as given.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
inline HWND CreateDialogA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
  return CreateDialogParamA(instance, templateName, parent, proc, 0);
}
inline INT_PTR DialogBoxA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc) {
  return DialogBoxParamA(instance, templateName, parent, proc, 0);
}

// Stores the result, enables the owner a modal loop disabled, hides the dialog, activates its owner and wakes the
// loop. The dialog is destroyed by the loop, not here.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The DLGPROC runs first (DWLP_MSGRESULT is cleared before it); a TRUE answer ends the handling with
// DWLP_MSGRESULT as the result (the answer itself for WM_INITDIALOG, WM_CTLCOLOR*, WM_COMPAREITEM,
// WM_VKEYTOITEM, WM_CHARTOITEM and WM_QUERYDRAGICON). Otherwise the dialog manager's own handling: WM_CLOSE posts
// WM_COMMAND IDCANCEL, WM_NEXTDLGCTL moves the focus, DM_GETDEFID / DM_SETDEFID, WM_GETFONT, WM_ACTIVATE and
// WM_SETFOCUS keep and restore the focused control, then DefWindowProcA.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// For messages to the dialog or its descendants: Tab / Shift+Tab move along the tab stops (WM_NEXTDLGCTL), the
// arrow keys move within a group (an auto radio button reached this way is clicked), Enter sends the default
// button's WM_COMMAND (the focused push button's, else DM_GETDEFID's, else IDOK), Escape sends WM_COMMAND
// IDCANCEL; each only when the control does not ask for the key through WM_GETDLGCODE. Every other message of the
// dialog is translated and dispatched here. Answers whether the message was the dialog's.
BOOL IsDialogMessageA(HWND dialog, MSG* msg);

HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Leading blanks are skipped; anything but one optional sign and digits, or a value out of range, fails (0 and
// *translated FALSE).
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// Walks the controls in tab order (z-order), looking into children with WS_EX_CONTROLPARENT; hidden and disabled
// controls are skipped. A null control starts from the first (or, backwards, the last) tab stop.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Walks the group of `control` (from a WS_GROUP control to the one before the next WS_GROUP control), wrapping.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();

namespace qor::win {

// Base units (width in cx, height in cy) of a template's font, as described at the top.
SIZE DialogBaseUnitsOf(const res::DialogTemplate& dialogTemplate);

// As CreateDialogIndirectParamA / DialogBoxIndirectParamA, also recording the template's name ("101" for a
// template numbered 101) by which the UI driver knows the dialog.
HWND CreateDialogFromTemplate(HINSTANCE instance, const res::DialogTemplate& dialogTemplate,
                              std::string_view templateName, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBoxFromTemplate(HINSTANCE instance, const res::DialogTemplate& dialogTemplate,
                              std::string_view templateName, HWND parent, DLGPROC proc, LPARAM param);
// The template name recorded for a dialog; empty when it has none.
std::string DialogTemplateName(HWND dialog);
// Whether the window was made by the dialog manager (or has the dialog class).
bool IsDialogWindow(HWND hwnd);

// The modal loop of dialog boxes, also for the framework's modal windows. The window is shown if it is not
// visible, the UI driver is told (ModalStarted), and posted messages are pumped (PumpOne); whenever the queue is
// empty the driver is asked to act (Idle). When the driver has nothing left, the window is cancelled: WM_COMMAND
// IDCANCEL is sent; a window still running when the driver again has nothing is ended with EndDialog(IDCANCEL).
// Before that, while a worker thread of the process is alive (qor::win::AliveWorkerThreads), the loop waits for
// messages other threads post or send to it, at most the worker wait (a setting, below) for each quiet spell: a
// worker posting progress to a dialog keeps it running, and its last message may end it.
// The loop ends when EndDialog was called for the window, the window is destroyed, `keepRunning` answers false,
// or WM_QUIT arrives (it is posted again). Answers EndDialog's result, or IDCANCEL when there was none.
INT_PTR RunModalLoop(HWND window, std::function<bool()> keepRunning = {});
// How long (milliseconds of real time; 2000 unless set) a modal loop with nothing to do waits for a live worker
// thread's messages before it cancels its window. 0 cancels at once. Answers the previous setting.
DWORD SetModalWorkerWait(DWORD milliseconds);
// The windows whose modal loops run on this thread, innermost last.
HWND CurrentModalWindow();

}  // namespace qor::win

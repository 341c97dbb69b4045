// The layout of a resizable dialog: the controls that follow the dialog's edges, the smallest size (the designed
// one), and the dialog's position, size and show state kept in a settings store.
//
//   BOOL CRouteDlg::OnInitDialog() {
//     CDialog::OnInitDialog();
//     m_layout.CaptureInitialSize(this);
//     m_layout.AddItem(GetDlgItem(IDC_LIST), anchorTop | anchorLeft | anchorBottom | anchorRight, false);
//     m_layout.AddItem(GetDlgItem(IDOK), anchorBottom | anchorRight, false);
//     m_layout.RestoreWindowSize(this, m_store, "windowPosition");
//     ...
//   void CRouteDlg::OnSize(UINT type, int cx, int cy) { CDialog::OnSize(type, cx, cy); m_layout.Resize(this, cx, cy, true, nullptr); }
//   void CRouteDlg::OnGetMinMaxInfo(MINMAXINFO* info) { m_layout.OnGetMinMaxInfo(info); }
//   and on closing: m_layout.SaveWindowSize(this, m_store, "windowPosition");
//
// Anchors, on a size change by dx, dy: the top edge moves by dy unless anchorTop; the bottom edge moves by dy with
// anchorBottom; the left edge moves by dx unless anchorLeft; the right edge moves by dx with anchorRight. Each item
// keeps the rectangle its anchors give, so that a size change and its reverse bring every control back; a
// rectangle the anchors would turn inside out (a top edge below the bottom, a left edge right of the right) is
// shown with no height or width: the edge that moves stops at the one that stays.
//
// The stored value is an integer list: left, top, width, height of the normal (restored) rectangle in screen
// coordinates, the screen's LOGPIXELSY at saving, and the show state (3 maximised, 2 minimised, 8 otherwise). A
// size stored at another resolution is not restored. A template identifier given as the name (a value below
// 0x10000, MAKEINTRESOURCE) stands for "#<id>_WINDOW_SIZE".
//
// Ownership: the items name their controls by window handle; a control destroyed meanwhile is passed over.
#pragma once

#include <vector>

#include "mfc/wnd.h"
#include "settings/settings_store.h"
#include "win/messages.h"
#include "win/types.h"
#include "win/window.h"

enum layoutAnchor : DWORD {
  anchorTop = 1,     // the top edge stays
  anchorLeft = 2,    // the left edge stays
  anchorBottom = 4,  // the bottom edge follows the dialog's bottom
  anchorRight = 8,   // the right edge follows the dialog's right
};

struct layoutItem {
  // The control's window. A handle, not the window object: GetDlgItem gives a temporary object for a control
  // nobody subclassed, which the application deletes when it is idle.
  HWND control = nullptr;
  RECT rect{};  // in the parent's client coordinates, as the anchors give it
  DWORD anchors = 0;

  // Records the control's window rectangle in its parent's client coordinates.
  void Init(CWnd* control, DWORD anchors);
  // Changes the rectangle by the anchors; with `move` the control follows: through `handle` when given
  // (DeferWindowPos, no Z-order change), else moved without repainting, the parent's area of the old and new
  // rectangles invalidated when the control is visible.
  void Move(int dx, int dy, bool move, HDWP handle);
  // The rectangle as the control shows it: never inside out.
  RECT Shown() const;
};

class dialogLayout {
 public:
  // The stored show states.
  static constexpr int kShowMaximised = 3;
  static constexpr int kShowMinimised = 2;
  static constexpr int kShowNormal = 8;

  dialogLayout() = default;

  // The dialog's client size, window size (the smallest it may become) and placement, once, in its
  // initialisation and before RestoreWindowSize.
  void CaptureInitialSize(CWnd* dialog);
  // Ignored for a null control; `replace` drops the entries of the same window first.
  void AddItem(CWnd* control, DWORD anchors, bool replace);
  // From the dialog's WM_SIZE handler: moves every item by the change since the last size. Nothing happens
  // before the capture or while the dialog is minimised.
  void Resize(CWnd* dialog, int width, int height, bool move, HDWP handle);
  // From the dialog's WM_GETMINMAXINFO handler: the captured window size is the minimum tracking size.
  void OnGetMinMaxInfo(MINMAXINFO* info) const;

  // Writes the list of the top of this file; answers the store's write. A normal rectangle that reaches beyond
  // the screen is replaced by the one of the last capture or resize.
  bool SaveWindowSize(CWnd* dialog, settingsStore& store, LPCTSTR name);
  // Reads it back: false, and the dialog left as it is, when the list is shorter than 6 values, was stored at
  // another LOGPIXELSY, or has no positive width and height. The rectangle is brought onto the screen, given at
  // least the captured size (both dimensions when either is smaller), and the stored show state.
  bool RestoreWindowSize(CWnd* dialog, settingsStore& store, LPCTSTR name);

  // Back to the state after construction: no captured sizes (all four -1) and no items. A dialog that has saved its
  // layout calls it before it may be shown again, so the next showing captures afresh.
  void Reset();

  const std::vector<layoutItem>& Items() const { return items_; }

 private:
  int lastWidth_ = -1;
  int lastHeight_ = -1;
  int initialWidth_ = -1;
  int initialHeight_ = -1;
  std::vector<layoutItem> items_;
  WINDOWPLACEMENT placement_{};
};

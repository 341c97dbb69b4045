// dialogLayout: anchored controls, the smallest size, and the stored window size.
#include "controls/dialog_layout.h"

#include <algorithm>
#include <memory>

#include "mfc/string.h"
#include "win/gdi.h"
#include "win/gdi_window.h"
#include "win/metrics.h"
#include "win/rect.h"

namespace {

// SaveWindowSize stores this value, and RestoreWindowSize refuses a size that was stored under a
// different one.
int ScreenPixelsPerInch() {
  HDC dc = GetDC(nullptr);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi;
}

// A name may be a number packed into the pointer, which must not be read as text: 101 becomes
// "#101_WINDOW_SIZE".
CString ValueName(LPCTSTR name) {
  if (!IS_INTRESOURCE(name)) return CString(name);
  CString text;
  text.Format("#%u_WINDOW_SIZE", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
  return text;
}

}  // namespace

// ---- layoutItem ----

void layoutItem::Init(CWnd* wnd, DWORD anchorSet) {
  control = wnd->GetSafeHwnd();
  anchors = anchorSet;
  ::GetWindowRect(control, &rect);
  // The rectangle is kept in the parent's client coordinates, which is what moving a child window
  // takes.
  HWND parent = ::GetParent(control);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rect), 2);
}

// Shrinking the dialog far enough can turn rect inside out. It is left so, because growing the
// dialog again then brings back the exact size; only this copy is straightened. With top 10 and
// bottom 30 anchored to both sides, a height change of -25 gives a bottom of 5, shown as 10 with
// no height.
RECT layoutItem::Shown() const {
  // The edge that moves stops at the one that stays.
  RECT shown = rect;
  // With neither anchor set, Move shifts the top alone. With only the bottom anchor both edges
  // shift together and cannot cross.
  const bool topMoves = (anchors & anchorTop) == 0 && (anchors & anchorBottom) == 0;
  const bool leftMoves = (anchors & anchorLeft) == 0 && (anchors & anchorRight) == 0;
  if (shown.top > shown.bottom) {
    if (topMoves) {
      shown.top = shown.bottom;
    } else {
      shown.bottom = shown.top;
    }
  }
  if (shown.left > shown.right) {
    if (leftMoves) {
      shown.left = shown.right;
    } else {
      shown.right = shown.left;
    }
  }
  return shown;
}

// The offsets go into rect even when nothing is to be moved on screen, so that the next call
// starts from the right place.
void layoutItem::Move(int dx, int dy, bool move, HDWP handle) {
  RECT old = Shown();
  if ((anchors & anchorTop) == 0) rect.top += dy;
  if ((anchors & anchorBottom) != 0) rect.bottom += dy;
  if ((anchors & anchorLeft) == 0) rect.left += dx;
  if ((anchors & anchorRight) != 0) rect.right += dx;
  if (!move || !::IsWindow(control)) return;
  RECT now = Shown();
  const int width = now.right - now.left;
  const int height = now.bottom - now.top;
  if (handle != nullptr) {
    ::DeferWindowPos(handle, control, nullptr, now.left, now.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  ::MoveWindow(control, now.left, now.top, width, height, FALSE);
  // The move above does not repaint, so the parent redraws the old and the new area in one go.
  if (::IsWindowVisible(control)) {
    RECT both{};
    ::UnionRect(&both, &old, &now);
    ::InvalidateRect(::GetParent(control), &both, TRUE);
  }
}

// ---- dialogLayout ----

void dialogLayout::CaptureInitialSize(CWnd* dialog) {
  // Both sizes are needed: Resize compares client sizes, while the smallest tracking size counts
  // the whole window with its frame.
  RECT client{};
  dialog->GetClientRect(&client);
  lastWidth_ = client.right - client.left;
  lastHeight_ = client.bottom - client.top;
  RECT window{};
  dialog->GetWindowRect(&window);
  initialWidth_ = window.right - window.left;
  initialHeight_ = window.bottom - window.top;
  placement_.length = sizeof placement_;
  ::GetWindowPlacement(dialog->GetSafeHwnd(), &placement_);
}

// The control's present place becomes the base for later offsets, so it has to fit the client size
// recorded last. With replace set, earlier entries for the same window go first.
void dialogLayout::AddItem(CWnd* control, DWORD anchors, bool replace) {
  if (control == nullptr || control->GetSafeHwnd() == nullptr) return;
  if (replace) {
    HWND hwnd = control->GetSafeHwnd();
    std::erase_if(items_, [hwnd](const layoutItem& item) { return item.control == hwnd; });
  }
  layoutItem item;
  item.Init(control, anchors);
  items_.push_back(item);
}

void dialogLayout::Resize(CWnd* dialog, int width, int height, bool move, HDWP handle) {
  // A size of -1 means that none has been captured. A minimised dialog is passed over, as its
  // collapsed client area would shift the controls; the last real size stays as the base.
  if (lastWidth_ < 0 || lastHeight_ < 0 || dialog->IsIconic()) return;
  placement_.length = sizeof placement_;
  ::GetWindowPlacement(dialog->GetSafeHwnd(), &placement_);
  // Going from 400 to 450 wide gives 50: a control anchored left and right grows by 50, one
  // anchored right only moves by 50.
  const int dx = width - lastWidth_;
  const int dy = height - lastHeight_;
  for (layoutItem& item : items_) item.Move(dx, dy, move, handle);
  lastWidth_ = width;
  lastHeight_ = height;
}

void dialogLayout::OnGetMinMaxInfo(MINMAXINFO* info) const {
  if (info == nullptr || initialWidth_ < 0 || initialHeight_ < 0) return;
  info->ptMinTrackSize.x = initialWidth_;
  info->ptMinTrackSize.y = initialHeight_;
}

bool dialogLayout::SaveWindowSize(CWnd* dialog, settingsStore& store, LPCTSTR name) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ::GetWindowPlacement(dialog->GetSafeHwnd(), &placement);
  // This is the restored rectangle even while the dialog is maximised or minimised.
  RECT normal = placement.rcNormalPosition;
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (normal.left > screenWidth || normal.right > screenWidth || normal.top > screenHeight ||
      normal.bottom > screenHeight) {
    normal = placement_.rcNormalPosition;
  }
  int show = kShowNormal;
  if (dialog->IsZoomed()) {
    show = kShowMaximised;
  } else if (dialog->IsIconic()) {
    show = kShowMinimised;
  }
  // The order is left, top, width, height, pixels per inch, show state. RestoreWindowSize reads
  // the values by these positions.
  const int values[6] = {static_cast<int>(normal.left),  static_cast<int>(normal.top),
                         static_cast<int>(normal.right - normal.left), static_cast<int>(normal.bottom - normal.top),
                         ScreenPixelsPerInch(), show};
  return store.WriteIntList(ValueName(name), values, 6);
}

bool dialogLayout::RestoreWindowSize(CWnd* dialog, settingsStore& store, LPCTSTR name) {
  std::unique_ptr<int[]> values;
  int count = 0;
  // Every check that can fail comes before the dialog is touched, so false leaves it as it was.
  if (!store.ReadIntList(ValueName(name), values, count) || count < 6) return false;
  if (values[4] != ScreenPixelsPerInch()) return false;
  int width = values[2];
  int height = values[3];
  if (width <= 0 || height <= 0) return false;
  // One side that is too small resets both: 300 by 900 against an initial 400 by 300 becomes 400
  // by 300.
  if (width < initialWidth_ || height < initialHeight_) {
    width = initialWidth_;
    height = initialHeight_;
  }
  // Onto the screen with the size it gets: the right and bottom edges first, then the left and top ones (64-bit:
  // stored values may be anything).
  long long left = values[0];
  long long top = values[1];
  const long long screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const long long screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // On a screen 1920 wide, a left of 1800 with a width of 400 becomes 1520. A window wider than
  // the screen gets a negative left here, which the next step raises to 0.
  if (left + width > screenWidth) left = screenWidth - width;
  if (top + height > screenHeight) top = screenHeight - height;
  left = std::max(left, 0LL);
  top = std::max(top, 0LL);
  int show = values[5];
  if (show != kShowMaximised && show != kShowMinimised) show = kShowNormal;
  // The size is set before the show state, so that a maximised or minimised dialog has it to go
  // back to.
  dialog->MoveWindow(static_cast<int>(left), static_cast<int>(top), width, height, TRUE);
  if (show == kShowMaximised) {
    dialog->ShowWindow(SW_SHOWMAXIMIZED);
  } else if (show == kShowMinimised) {
    dialog->ShowWindow(SW_SHOWMINIMIZED);
  } else {
    dialog->ShowWindow(SW_SHOWNA);
  }
  return true;
}

// The sizes of -1 switch off Resize and OnGetMinMaxInfo until CaptureInitialSize runs again.
void dialogLayout::Reset() {
  lastWidth_ = -1;
  lastHeight_ = -1;
  initialWidth_ = -1;
  initialHeight_ = -1;
  items_.clear();
}

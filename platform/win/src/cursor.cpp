// The cursor's shape, display count and clipping rectangle, and the cursor the default window procedure sets.
#include <mutex>
#include <optional>

#include "user_controls.h"
#include "win/cursor.h"
#include "win/message_box.h"
#include "win/resource.h"
#include "win/screen.h"

namespace qor::win::user {
namespace {

// One state for the whole process, guarded by its mutex. The shape is meaningful once started is
// set; an empty clip means that no rectangle confines the cursor.
struct CursorState {
  std::mutex mutex;
  bool started = false;
  HCURSOR shape = nullptr;
  int displayCount = 0;
  std::optional<RECT> clip;
};

CursorState& State() {
  static CursorState state;
  return state;
}

// The first cursor is the arrow.
void Start(CursorState& state) {
  // Callers hold the mutex. A separate flag is needed because null is a shape SetCursor accepts,
  // and testing the shape would bring the arrow back after it.
  if (state.started) return;
  state.started = true;
  state.shape = LoadCursorA(nullptr, IDC_ARROW);
}

// Opposite edges and opposite corners share a sizing cursor; other hits, such as the caption, get
// the arrow.
LPCSTR CursorForHit(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
  }
}

}  // namespace

// Returns true when it set a cursor. In the client area a window without a class cursor gives
// false and leaves the current shape alone.
bool SetDefaultCursor(HWND underMouse, LRESULT hit, UINT mouseMessage) {
  if (hit == HTCLIENT) {
    WindowPtr w = Find(underMouse);
    if (!w || !w->cls->cursor) return false;
    SetCursor(w->cls->cursor);
    return true;
  }
  if (hit == HTERROR) {
    // A press on a window that cannot take it beeps; mere movement over it stays silent.
    if (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_RBUTTONDOWN || mouseMessage == WM_MBUTTONDOWN ||
        mouseMessage == WM_NCLBUTTONDOWN || mouseMessage == WM_NCRBUTTONDOWN)
      MessageBeep(MB_OK);
    return false;
  }
  if (hit == HTNOWHERE || hit == HTTRANSPARENT) return false;
  SetCursor(LoadCursorA(nullptr, CursorForHit(hit)));
  return true;
}

}  // namespace qor::win::user

using qor::win::user::State;

// The very first call returns the arrow, because Start runs before the previous shape is read.
HCURSOR SetCursor(HCURSOR cursor) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  Start(state);
  HCURSOR previous = state.shape;
  state.shape = cursor;
  return previous;
}

HCURSOR GetCursor() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  Start(state);
  return state.shape;
}

// Calls add up: two hides take the count from 0 to -2, and two shows are needed to get back to 0.
int ShowCursor(BOOL show) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.displayCount += show ? 1 : -1;
  return state.displayCount;
}

// The rectangle is copied, so the caller's RECT need not outlive the call; null removes the clip.
BOOL ClipCursor(const RECT* rect) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (rect) {
    state.clip = *rect;
  } else {
    state.clip.reset();
  }
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (state.clip) {
    *rect = *state.clip;
  } else {
    // Without a clip the answer is the whole screen from the origin, for example 0, 0, 1920, 1080.
    qor::win::ScreenSettings screen = qor::win::GetScreenSettings();
    *rect = {0, 0, screen.width, screen.height};
  }
  return TRUE;
}

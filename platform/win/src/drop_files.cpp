// Files dropped on a window (see win/drop_files.h).
#include "win/drop_files.h"

#include <cstring>
#include <optional>

#include "win/message_queue.h"
#include "win/messages.h"
#include "win/rect.h"
#include "win/ui_script.h"
#include "win/window.h"
#include "win/window_styles.h"
#include "live_handles.h"

namespace {

// One drop, kept under its HDROP from DropFiles until DragFinish.
struct Drop {
  std::vector<std::string> paths;
  POINT point{};       // in the client area of the window that got the drop
  bool inClient = false;
};

// Every drop not yet finished.
qor::win::user::LiveHandles<HDROP, Drop>& Drops() {
  static qor::win::user::LiveHandles<HDROP, Drop> drops;
  return drops;
}

bool AcceptsFiles(HWND window) {
  return (static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES) != 0;
}

// The window itself or its nearest ancestor that takes drops; null when none does.
HWND DropTarget(HWND window) {
  for (HWND at = window; at && IsWindow(at);) {
    if (AcceptsFiles(at)) return at;
    // For a window that is not a child, GetParent gives the owner, so the walk stops here and a
    // drop never passes from a popup to its owner.
    if (!(static_cast<DWORD>(GetWindowLongA(at, GWL_STYLE)) & WS_CHILD)) break;
    at = GetParent(at);
  }
  return nullptr;
}

// The constant exists for its initializer, which registers the "drop" step during static
// initialization.
[[maybe_unused]] const bool kStepRegistered = [] {
  qor::win::RegisterUiStepKind(
      "drop", {2, -1, [](const qor::win::ScriptStep& step, HWND target, std::string* error) {
                 // The first argument names the control and the rest are the paths. The drop lands
                 // in the middle of the control's client area.
                 HWND control = qor::win::FindScriptControl(target, step.args[0], error);
                 if (!control) return false;
                 RECT client{};
                 GetClientRect(control, &client);
                 POINT centre{client.right / 2, client.bottom / 2};
                 std::vector<std::string> paths(step.args.begin() + 1, step.args.end());
                 if (qor::win::input::DropFiles(control, centre, paths)) return true;
                 *error = "the window takes no dropped files";
                 return false;
               }});
  return true;
}();

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
  DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
  style = accept ? (style | WS_EX_ACCEPTFILES) : (style & ~WS_EX_ACCEPTFILES);
  SetWindowLongA(window, GWL_EXSTYLE, static_cast<LONG>(style));
}

// Index 0xFFFFFFFF asks for the number of paths, and a null buffer asks for a path's length
// without its terminator.
UINT DragQueryFileA(HDROP handle, UINT index, LPSTR file, UINT size) {
  std::optional<Drop> drop = Drops().Get(handle);
  if (!drop) return 0;
  if (index == 0xFFFFFFFF) return static_cast<UINT>(drop->paths.size());
  if (index >= drop->paths.size()) return 0;
  const std::string& path = drop->paths[index];
  if (!file) return static_cast<UINT>(path.size());
  if (size == 0) return 0;
  // `size` counts the terminator. A path of 10 characters with size 4 gives 3 characters and a
  // zero, and returns 3. Size 0 has returned earlier, so size - 1 cannot wrap.
  std::size_t copied = path.size() < size - 1 ? path.size() : size - 1;
  std::memcpy(file, path.data(), copied);
  file[copied] = '\0';
  return static_cast<UINT>(copied);
}

BOOL DragQueryPoint(HDROP handle, POINT* point) {
  std::optional<Drop> drop = Drops().Get(handle);
  if (!point || !drop) return FALSE;
  *point = drop->point;
  // The point is filled in even when it lies outside the client area; FALSE with a valid handle
  // and pointer means just that.
  return drop->inClient ? TRUE : FALSE;
}

// The drop stays in the table until this call, so the receiver has to make it once it has read the
// paths.
void DragFinish(HDROP handle) { Drops().Remove(handle); }

namespace qor::win::input {

// Gives the paths to the window or to an ancestor that accepts files, and returns false without
// posting anything when there is none.
bool DropFiles(HWND window, POINT point, const std::vector<std::string>& paths) {
  HWND target = DropTarget(window);
  if (!target) return false;
  Drop drop;
  drop.paths = paths;
  drop.point = point;
  if (target != window) {  // the point in the receiver's client area
    ClientToScreen(window, &drop.point);
    ScreenToClient(target, &drop.point);
  }
  RECT client{};
  GetClientRect(target, &client);
  // The test comes after the conversion, because both the point and the rectangle must be in the
  // receiver's client coordinates.
  drop.inClient = PtInRect(&client, drop.point) != FALSE;
  // The drop has to be in the table before the message goes out, as WM_DROPFILES carries only its
  // handle. Pumping then lets the receiver handle it before this returns.
  HDROP handle = Drops().Add(std::move(drop));
  PostMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(handle), 0);
  PumpMessages();
  return true;
}

}  // namespace qor::win::input

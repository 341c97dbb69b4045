// The image-list drag: the one image that follows the mouse while the program drags, recorded on the window it is
// locked to.
#include <mutex>
#include <string>

#include "gdi_dc.h"
#include "gdi_record.h"
#include "gdi_table.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/gdi_window.h"
#include "win/imagelist.h"
#include "win/imagelist_drag.h"

namespace {

// The process's drag (the platform's own state: there is one drag image at a time, as on the original).
struct Drag {
  // Guards `state`. The drag calls let go of it before they call RecordOn, so that the window
  // lookup and the graphics lock are not taken inside it.
  std::mutex mutex;
  qor::win::DragImageState state;
};

// Built on first use and shared by all the drag calls below.
Drag& TheDrag() {
  static Drag drag;
  return drag;
}

// A copy of one image of a list, with its mask, in a list of its own; null when it cannot be made.
HIMAGELIST CopyImage(HIMAGELIST from, int index) {
  int width = 0;
  int height = 0;
  // Turns away a list whose size can't be read and an index outside 0 to count - 1 before anything
  // is created, so this exit has nothing to free.
  if (!ImageList_GetIconSize(from, &width, &height) || index < 0 || index >= ImageList_GetImageCount(from)) {
    return nullptr;
  }
  HIMAGELIST copy = ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 1, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP color = CreateBitmap(width, height, 1, 32, nullptr);
  HBITMAP mask = CreateBitmap(width, height, 1, 32, nullptr);
  // The four objects are tested together, so that one failed creation skips the drawing and still
  // reaches the clean-up below.
  bool made = copy && dc && color && mask;
  if (made) {
    HGDIOBJ old = SelectObject(dc, color);
    // The image is drawn twice from the same spot, once for its colours and once for its mask,
    // since ImageList_Add wants the two as separate bitmaps.
    ImageList_Draw(from, index, dc, 0, 0, ILD_NORMAL);
    SelectObject(dc, mask);
    ImageList_Draw(from, index, dc, 0, 0, ILD_MASK);
    // Puts the first bitmap back, because DeleteObject refuses a bitmap that is still selected.
    SelectObject(dc, old);
    // The new list is empty, so a successful add returns index 0; anything else counts as failure
    // and the list is destroyed below.
    made = ImageList_Add(copy, color, mask) == 0;
  }
  if (mask) DeleteObject(mask);
  if (color) DeleteObject(color);
  if (dc) DeleteDC(dc);
  if (!made && copy) {
    ImageList_Destroy(copy);
    copy = nullptr;
  }
  return copy;
}

// Records a line on the device context of the window the drag is locked to.
void RecordOn(HWND window, const std::string& line) {
  // A drag with no lock window still moves and changes its state; there is just nowhere to record
  // the line.
  if (!window) return;
  HDC handle = GetDC(window);
  if (!handle) return;
  qor::win::gdi::Lock lock(qor::win::gdi::Mutex());
  if (qor::win::gdi::Dc* dc = qor::win::gdi::FindDc(handle)) dc->Record(line);
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotspotX, int hotspotY) {
  Drag& drag = TheDrag();
  {
    // An early test that spares the copy when a drag is already running.
    std::lock_guard lock(drag.mutex);
    if (drag.state.dragging) return FALSE;
  }
  HIMAGELIST copy = CopyImage(list, index);
  if (!copy) return FALSE;
  std::lock_guard lock(drag.mutex);
  // The mutex was free while the copy was made, so another thread may have begun a drag meanwhile.
  // That drag wins and this copy is destroyed.
  if (drag.state.dragging) {
    ImageList_Destroy(copy);
    return FALSE;
  }
  drag.state = qor::win::DragImageState{};
  drag.state.dragging = true;
  // From here the drag owns the copy, until ImageList_EndDrag destroys it.
  drag.state.image = copy;
  drag.state.hotspot = {hotspotX, hotspotY};
  return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
  Drag& drag = TheDrag();
  HWND window = nullptr;
  {
    std::lock_guard guard(drag.mutex);
    if (!drag.state.dragging) return FALSE;
    // Replaces any earlier lock window; the moves that follow are recorded on this one.
    drag.state.lock = lock;
    drag.state.position = {x, y};
    drag.state.shown = true;
    window = lock;
  }
  RecordOn(window, "ImageList_DragEnter " + qor::win::gdi::PointText(x, y));
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  Drag& drag = TheDrag();
  HWND window = nullptr;
  {
    std::lock_guard guard(drag.mutex);
    if (!drag.state.dragging) return FALSE;
    drag.state.position = {x, y};
    window = drag.state.lock;
  }
  RecordOn(window, "ImageList_DragMove " + qor::win::gdi::PointText(x, y));
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
  Drag& drag = TheDrag();
  HWND window = nullptr;
  {
    std::lock_guard guard(drag.mutex);
    if (!drag.state.dragging) return FALSE;
    drag.state.shown = show != FALSE;
    window = drag.state.lock;
  }
  RecordOn(window, std::string("ImageList_DragShowNolock ") + (show ? "show" : "hide"));
  return TRUE;
}

BOOL ImageList_DragLeave(HWND lock) {
  Drag& drag = TheDrag();
  HWND window = nullptr;
  {
    std::lock_guard guard(drag.mutex);
    if (!drag.state.dragging) return FALSE;
    // The window given to ImageList_DragEnter comes first; the argument counts only when none is
    // stored.
    window = drag.state.lock ? drag.state.lock : lock;
    // Only the lock and the visibility go. The image and `dragging` stay, so a later
    // ImageList_DragEnter can show the same drag on another window.
    drag.state.lock = nullptr;
    drag.state.shown = false;
  }
  RecordOn(window, "ImageList_DragLeave");
  return TRUE;
}

void ImageList_EndDrag() {
  Drag& drag = TheDrag();
  HIMAGELIST image = nullptr;
  {
    std::lock_guard guard(drag.mutex);
    if (!drag.state.dragging) return;
    // Takes the handle out before the reset wipes it, so that the list can be destroyed after the
    // mutex is released.
    image = drag.state.image;
    drag.state = qor::win::DragImageState{};
  }
  if (image) ImageList_Destroy(image);
}

HIMAGELIST ImageList_GetDragImage(POINT* position, POINT* hotspot) {
  Drag& drag = TheDrag();
  std::lock_guard guard(drag.mutex);
  if (!drag.state.dragging) return nullptr;
  if (position) *position = drag.state.position;
  if (hotspot) *hotspot = drag.state.hotspot;
  // The drag's own handle, not a copy: the caller must not destroy it, and it is dead after
  // ImageList_EndDrag.
  return drag.state.image;
}

BOOL ImageList_SetDragCursorImage(HIMAGELIST, int, int, int) { return FALSE; }

namespace qor::win {

// Returns a snapshot taken under the mutex. Its image handle still belongs to the drag.
DragImageState CurrentDragImage() {
  Drag& drag = TheDrag();
  std::lock_guard guard(drag.mutex);
  return drag.state;
}

}  // namespace qor::win

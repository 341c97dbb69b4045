// The image-list drag: one image that follows the mouse over a window while the program drags something. One drag
// at a time per process.
//
// ImageList_BeginDrag copies the image (and its mask) into an image list of the drag's own, which
// ImageList_GetDragImage answers and ImageList_EndDrag destroys; the caller's list may go at once.
// ImageList_DragEnter locks the drag to a window and shows the image with its hot spot at a point relative to the
// window's top-left corner; ImageList_DragMove moves it; ImageList_DragShowNolock hides and shows it;
// ImageList_DragLeave hides it and unlocks the window. Nothing is drawn: while a window is locked, each call is
// recorded on that window's device context (win/dc_record.h) as a line
//   ImageList_DragEnter x,y    ImageList_DragMove x,y    ImageList_DragShowNolock show|hide    ImageList_DragLeave
// with the point as given, and qor::win::CurrentDragImage tells the state.
//
// Calls out of order fail (FALSE): DragEnter, DragMove, DragShowNolock and DragLeave without a drag begun;
// BeginDrag while one runs. EndDrag without a drag does nothing.
//
// Not done: ImageList_SetDragCursorImage (answers FALSE), drawing the image, the window's contents saved under it.
#pragma once

#include "win/types.h"

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotspotX, int hotspotY);
BOOL ImageList_DragEnter(HWND lock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragShowNolock(BOOL show);
BOOL ImageList_DragLeave(HWND lock);
void ImageList_EndDrag();
// The drag's image list (null without a drag); `position` gets the last point given, `hotspot` the hot spot.
HIMAGELIST ImageList_GetDragImage(POINT* position, POINT* hotspot);
BOOL ImageList_SetDragCursorImage(HIMAGELIST list, int index, int hotspotX, int hotspotY);

namespace qor::win {

struct DragImageState {
  bool dragging = false;       // between BeginDrag and EndDrag
  HIMAGELIST image = nullptr;  // the drag's own copy
  POINT hotspot{};
  HWND lock = nullptr;         // the window entered, null when none
  POINT position{};            // the last point given to DragEnter or DragMove
  bool shown = false;
};
DragImageState CurrentDragImage();

}  // namespace qor::win

// Files dropped on a window: the drop's handle that WM_DROPFILES carries, what it holds, and a helper (with its
// script step) that drops files as a person does from a file manager.
//
// A window takes drops when it has WS_EX_ACCEPTFILES (DragAcceptFiles). A drop on a window goes to the window
// itself or, when it does not take drops, to its nearest ancestor that does; with none, nothing is posted. The
// window gets WM_DROPFILES with the drop's handle as wParam; the handle is the receiver's to release
// (DragFinish), as on Windows.
//
// The step `drop ctl path...` (registered with the window layer's steps) drops the files on the control at the
// centre of its client area. A drop that no window takes is an error of the step.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

struct HDROP__;
using HDROP = HDROP__*;

// Sets or clears WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: answers the number of files. Otherwise copies the file's path (up to size - 1 characters and a
// null) and answers the characters copied, or with a null buffer answers the path's length. 0 for an unknown
// drop or index.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size);
// The point of the drop in the client area of the window that got it; TRUE when it lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Releases the drop's handle.
void DragFinish(HDROP drop);

namespace qor::win::input {

// Drops the paths (Windows-style, as the program reads them) on `window` at `point` of its client area, as
// described above, and pumps the messages. False, and nothing posted, when no window takes the drop.
bool DropFiles(HWND window, POINT point, const std::vector<std::string>& paths);

}  // namespace qor::win::input

// The device contexts of windows: the seam between the window table and the graphics device interface.
//
// Each window has one device context of its own for its whole life (as windows of the CS_OWNDC class style do):
// GetDC answers it every time, so what is selected into it stays selected, and an OpenGL pixel format set on it is
// the window's. It records its calls (win/dc_record.h) and draws into the window's pixels, which OpenGL's
// SwapBuffers publishes as well; the pixels start black and are cleared again when the size changes. The window
// layer calls CreateWindowDC when a window is created, ResizeWindowDC when its client size changes and
// DestroyWindowDC when it is destroyed; nothing else needs to.
//
// Not done here: the non-client area. GetWindowDC answers the same device context as GetDC (origin at the client
// area's top-left corner); nothing draws frames or captions.
#pragma once

#include "win/types.h"

namespace qor::win {

// Makes the window's device context (client size in pixels, 0 allowed). A second call for the same window answers
// the existing device context, resized. Fails (null, ERROR_INVALID_PARAMETER) for a null window or a negative size.
HDC CreateWindowDC(HWND window, int width, int height);
// A window's client size changed; its OpenGL surface follows at the next SwapBuffers or wglMakeCurrent. Pixels are
// cleared only when the size really changes.
bool ResizeWindowDC(HWND window, int width, int height);
// Frees the window's device context. An OpenGL context current with it on this thread is made not current first.
void DestroyWindowDC(HWND window);
// The screen's device context (GetDC(nullptr)): records, has no pixels, never freed.
HDC ScreenDC();

}  // namespace qor::win

// The window's own device context, or the screen's for a null window or the desktop; null with
// ERROR_INVALID_WINDOW_HANDLE for a window that has none (not a window of this process).
HDC GetDC(HWND window);
// The same device context as GetDC (see above).
HDC GetWindowDC(HWND window);
// Answers 1 for a window's own device context or the screen's (nothing is freed), else 0.
int ReleaseDC(HWND window, HDC dc);
// The window a device context belongs to; null for the screen and for memory, recording and surface contexts.
HWND WindowFromDC(HDC dc);

// Defined by the window layer, which owns the update region. BeginPaint saves the state of the window's device
// context (SaveDC), clips it to the update rectangle, sends WM_ERASEBKGND when an erase is pending (fErase tells
// whether the answer was 0, so that the background is still to be drawn), fills rcPaint with the update rectangle
// and validates the window; it answers the device context (null for a window that is not one). EndPaint restores
// the device context as BeginPaint found it.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// OpenGL on device contexts: pixel formats, rendering contexts and buffer swaps, rendered offscreen by Mesa's
// software renderer (llvmpipe) through EGL, with no display.
//
// A window's device context (win/gdi_window.h) or an offscreen surface's (qor::win::CreateSurfaceDC) can take a
// pixel format and rendering contexts; memory and recording device contexts cannot. Drawing goes to an EGL pbuffer
// of the surface's size; SwapBuffers copies it into the surface's pixels, where BitBlt, GetPixel and
// qor::win::CaptureDC (win/dc_image.h) read it. A resize makes a pbuffer of the new size (its contents are lost, as
// a window's back buffer is): at once when the surface's context is current on the resizing thread, else at that
// context's next SwapBuffers or wglMakeCurrent.
//
// Two pixel formats are offered, both RGBA with 8 bits per channel (32 colour bits, alpha 8), 24 depth bits,
// 8 stencil bits, no accumulation or auxiliary buffers, double-buffered, drawing to a window with OpenGL:
//   1: the "accelerated" format (no PFD_GENERIC_FORMAT);
//   2: the generic format (PFD_GENERIC_FORMAT).
// Both render alike. No format needs a palette.
//
// Ownership: a rendering context belongs to its creator until wglDeleteContext. Each thread has at most one
// current context; a context is current on at most one thread.
//
// Not done here: layer planes, wglUseFontBitmaps, wglUseFontOutlines, colour-index formats, single-buffered or
// bitmap formats, wglCopyContext, swap intervals.
#pragma once

#include <functional>

#include "win/types.h"

struct PIXELFORMATDESCRIPTOR {
  WORD nSize;
  WORD nVersion;
  DWORD dwFlags;
  BYTE iPixelType;
  BYTE cColorBits;
  BYTE cRedBits;
  BYTE cRedShift;
  BYTE cGreenBits;
  BYTE cGreenShift;
  BYTE cBlueBits;
  BYTE cBlueShift;
  BYTE cAlphaBits;
  BYTE cAlphaShift;
  BYTE cAccumBits;
  BYTE cAccumRedBits;
  BYTE cAccumGreenBits;
  BYTE cAccumBlueBits;
  BYTE cAccumAlphaBits;
  BYTE cDepthBits;
  BYTE cStencilBits;
  BYTE cAuxBuffers;
  BYTE iLayerType;
  BYTE bReserved;
  DWORD dwLayerMask;
  DWORD dwVisibleMask;
  DWORD dwDamageMask;
};
using LPPIXELFORMATDESCRIPTOR = PIXELFORMATDESCRIPTOR*;

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_STEREO = 0x00000002;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
constexpr DWORD PFD_NEED_PALETTE = 0x00000080;
constexpr DWORD PFD_NEED_SYSTEM_PALETTE = 0x00000100;
constexpr DWORD PFD_SWAP_EXCHANGE = 0x00000200;
constexpr DWORD PFD_SWAP_COPY = 0x00000400;
constexpr DWORD PFD_SWAP_LAYER_BUFFERS = 0x00000800;
constexpr DWORD PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr DWORD PFD_SUPPORT_DIRECTDRAW = 0x00002000;
constexpr DWORD PFD_DEPTH_DONTCARE = 0x20000000;
constexpr DWORD PFD_DOUBLEBUFFER_DONTCARE = 0x40000000;
constexpr DWORD PFD_STEREO_DONTCARE = 0x80000000;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_TYPE_COLORINDEX = 1;
constexpr BYTE PFD_MAIN_PLANE = 0;

using PROC = void (*)();

// The format that best matches: the pixel type and every requested capability flag (draw to window or bitmap,
// GDI, OpenGL) must match, and double buffering and stereo unless marked don't-care; among those, the generic
// format when PFD_GENERIC_FORMAT is asked for and the accelerated one otherwise. 0 when none matches.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Answers the number of formats (2); fills the descriptor when one is given (at most `size` bytes). An index
// outside 1..2 answers 0 with ERROR_INVALID_PARAMETER.
int DescribePixelFormat(HDC dc, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor);
int GetPixelFormat(HDC dc);
// Once per device context: setting another format later fails with ERROR_INVALID_PIXEL_FORMAT (setting the same
// one again succeeds). The descriptor is not used.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
// Publishes what was drawn: copies the drawing buffer into the surface's pixels. The device context's surface must
// be current on this thread (else FALSE with ERROR_INVALID_HANDLE). Recorded as "SwapBuffers".
BOOL SwapBuffers(HDC dc);

// Fails with ERROR_INVALID_PIXEL_FORMAT before SetPixelFormat, and with ERROR_NOT_SUPPORTED when no offscreen
// OpenGL is available.
HGLRC wglCreateContext(HDC dc);
// A context current on this thread is made not current first; one current on another thread is refused
// (ERROR_BUSY).
BOOL wglDeleteContext(HGLRC context);
// A null context makes this thread's context not current. The device context's pixel format must be the one the
// context was made for (else ERROR_INVALID_PIXEL_FORMAT); a context current on another thread is refused
// (ERROR_BUSY).
BOOL wglMakeCurrent(HDC dc, HGLRC context);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
// Lets the second context share the first one's display lists and textures. The second must never have been
// current (else FALSE with ERROR_BUSY: it might hold lists of its own).
BOOL wglShareLists(HGLRC first, HGLRC second);
PROC wglGetProcAddress(LPCSTR name);

namespace qor::win {

// An offscreen surface with no window: a device context that takes a pixel format and rendering contexts, records
// its calls and holds pixels (black at first). DeleteDC frees it (a context current with it on this thread is made
// not current first). Fails (null, ERROR_INVALID_PARAMETER) for a negative size.
HDC CreateSurfaceDC(int width, int height);
// Resizes an offscreen surface; false for other device contexts or a negative size.
bool ResizeSurfaceDC(HDC dc, int width, int height);

// Frames made when looked at. No screen shows the windows here: a surface's pixels count only when they are read
// (BitBlt or StretchBlt from the device context, GetPixel, CaptureDC, ...) or drawn over by GDI. A window whose
// OpenGL frame is costly may therefore paint by handing the making of its frame to its surface: DeferFrame keeps
// `make` in place of a frame deferred before, and the surface calls it once, on the thread that deferred it, before
// its pixels are next read or drawn into on that thread (reads on other threads see the pixels last published). So
// many paints between two looks make one frame, showing what stands at the look. `make` draws and publishes
// (SwapBuffers) in whatever context it makes current; a null `make` drops the deferred frame. False, with
// ERROR_INVALID_HANDLE, for a device context without a surface.
bool DeferFrame(HDC dc, std::function<void()> make);
// Makes the frame deferred on this thread now; true when there was one.
bool MakeDeferredFrame(HDC dc);

// Opening the OpenGL display (loading Mesa's driver) and making the first rendering context take tens of
// milliseconds. A command that is about to show an OpenGL window may have both made on a thread of their own while
// it does other work: the next wglCreateContext takes the context made ahead (waiting for it while it is being made)
// instead of making one. The context is like any wglCreateContext makes. Destroying the object waits for the thread
// and destroys a context made ahead that no wglCreateContext took. At most one warm-up runs at a time; a second one
// made meanwhile does nothing.
class OpenGLWarmUp {
 public:
  OpenGLWarmUp();
  ~OpenGLWarmUp();
  OpenGLWarmUp(const OpenGLWarmUp&) = delete;
  OpenGLWarmUp& operator=(const OpenGLWarmUp&) = delete;

 private:
  bool started_ = false;
};

}  // namespace qor::win

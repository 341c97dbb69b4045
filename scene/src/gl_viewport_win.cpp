/*
 * Ties an OpenGL rendering context to a window. Create takes the window's device context, chooses
 * a pixel format, sets up a palette if the format needs one, and then creates the rendering
 * context and makes it current; each step depends on the one before. ReleaseContext undoes the
 * contexts and DeletePalette the palette, and both can be called when there is nothing to release.
 */
#include "scene/gl_viewport_win.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "palette_entries.h"
#include "scene/gl_object_init.h"
#include "scene/use_hardware.h"
#include "win/gdi.h"
#include "win/gdi_objects.h"
#include "win/gdi_window.h"
#include "win/message_box.h"
#include "win/wgl.h"
#include "win/window.h"

namespace {

// Windows, OpenGL and double buffering must be supported together, with RGBA pixels, at least 24
// colour bits and 16 depth bits.
bool Qualifies(const PIXELFORMATDESCRIPTOR& f) {
  constexpr DWORD kNeeded = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  return f.iPixelType == PFD_TYPE_RGBA && (f.dwFlags & kNeeded) == kNeeded && f.cColorBits >= 24 &&
         f.cDepthBits >= 16;
}

// The descriptor asked for when the device context offers no qualifying format of a kind.
PIXELFORMATDESCRIPTOR FullDescriptor() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = 40;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cRedBits = 8;
  pfd.cGreenBits = 8;
  pfd.cBlueBits = 8;
  pfd.cAlphaBits = 8;
  pfd.cAccumBits = 64;
  pfd.cDepthBits = 32;
  pfd.cStencilBits = 8;
  pfd.cAuxBuffers = 8;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

bool SetFormat(HDC dc, int format) {
  // ChoosePixelFormat returns 0 on failure, and format numbers start at 1.
  if (format <= 0) return false;
  PIXELFORMATDESCRIPTOR pfd{};
  if (DescribePixelFormat(dc, format, sizeof pfd, &pfd) == 0) return false;
  return SetPixelFormat(dc, format, &pfd) != FALSE;
}

}  // namespace

GLViewportWin::GLViewportWin(HWND window) { window_ = window; }

GLViewportWin::~GLViewportWin() {
  // The palette goes first, because selecting the previous one back needs the device context.
  DeletePalette();
  ReleaseContext();
}

GLClass* GLViewportWin::GetClass() const { return ClassRecord(); }

GLClass* GLViewportWin::ClassRecord() { return GLObjectInit::Record(GLClassId::kGLViewportWin); }

void GLViewportWin::ReleaseContext() {
  if (renderingContext_ != nullptr) {
    // The context is taken off this thread before it is deleted, and the device context it draws
    // to is released last.
    if (wglGetCurrentContext() == renderingContext_) wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(renderingContext_);
    renderingContext_ = nullptr;
  }
  if (deviceContext_ != nullptr) {
    ReleaseDC(window_, deviceContext_);
    deviceContext_ = nullptr;
  }
}

bool GLViewportWin::Create() {
  ReleaseContext();
  if (window_ == nullptr) return false;
  deviceContext_ = GetDC(window_);
  if (deviceContext_ == nullptr) return false;
  // The pixel format has to be set before wglCreateContext, which takes it from the device
  // context.
  if (!SetupPixelFormat()) {
    ReleaseContext();
    return false;
  }
  SetupPalette();
  renderingContext_ = wglCreateContext(deviceContext_);
  if (renderingContext_ == nullptr || !wglMakeCurrent(deviceContext_, renderingContext_)) {
    ReleaseContext();
    return false;
  }
  // This needs the context to be current, and comes before glClear so that the first clear uses
  // the chosen colour.
  ApplyClearColor();
  // Equal depth passes, so something drawn later at the same depth still shows.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  UpdateViewport();
  return true;
}

bool GLViewportWin::IsValid() const {
  return window_ != nullptr && deviceContext_ != nullptr && renderingContext_ != nullptr;
}

// True means that the context was switched by this call. False covers a context that was already
// current as well as a missing one or a failed switch.
bool GLViewportWin::MakeCurrent() {
  if (renderingContext_ == nullptr || wglGetCurrentContext() == renderingContext_) return false;
  return wglMakeCurrent(deviceContext_, renderingContext_) != FALSE;
}

// Gives the rectangle set by SetRect, or else the window's current client area; without a usable
// window it is all zeros.
void GLViewportWin::GetRect(LONG& left, LONG& right, LONG& top, LONG& bottom) const {
  if (!wholeWindow_) {
    left = left_;
    right = right_;
    top = top_;
    bottom = bottom_;
    return;
  }
  RECT client{0, 0, 0, 0};
  if (window_ == nullptr || !GetClientRect(window_, &client)) client = RECT{0, 0, 0, 0};
  left = client.left;
  right = client.right;
  top = client.top;
  bottom = client.bottom;
}

// Looks for the first qualifying format of each kind: those flagged PFD_GENERIC_FORMAT come from
// GDI's software renderer, the others from a driver. If formats 3 and 5 qualify as driver formats
// and 7 as generic, accelerated becomes 3 and software 7, and the search stops there.
bool GLViewportWin::SetupPixelFormat() {
  const bool useHardware = ReadUseHardware();
  int software = 0;
  int accelerated = 0;
  PIXELFORMATDESCRIPTOR pfd{};
  // Besides describing format 1, the call returns the highest format number, which bounds the
  // loop; on failure it returns 0 and the loop is skipped.
  const int count = DescribePixelFormat(deviceContext_, 1, sizeof pfd, &pfd);
  for (int format = 1; format <= count && (software == 0 || accelerated == 0); ++format) {
    if (DescribePixelFormat(deviceContext_, format, sizeof pfd, &pfd) == 0 || !Qualifies(pfd)) continue;
    if ((pfd.dwFlags & PFD_GENERIC_FORMAT) != 0) {
      if (software == 0) software = format;
    } else if (accelerated == 0) {
      accelerated = format;
    }
  }
  if (software == 0 || accelerated == 0) {
    PIXELFORMATDESCRIPTOR wanted = FullDescriptor();
    if (software == 0) software = ChoosePixelFormat(deviceContext_, &wanted);
    wanted.dwFlags |= PFD_GENERIC_FORMAT;
    if (accelerated == 0) accelerated = ChoosePixelFormat(deviceContext_, &wanted);
  }
  // The software format is also the fallback when the accelerated one is refused.
  if (useHardware && SetFormat(deviceContext_, accelerated)) return true;
  if (SetFormat(deviceContext_, software)) return true;
  const std::string text = "SetPixelFormat failed, Error:" + std::to_string(GetLastError());
  MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK);
  return false;
}

void GLViewportWin::SetupPalette() {
  PIXELFORMATDESCRIPTOR pfd{};
  const int format = GetPixelFormat(deviceContext_);
  if (format == 0 || DescribePixelFormat(deviceContext_, format, sizeof pfd, &pfd) == 0) return;
  // True-colour formats do not ask for a palette, so setup usually ends here.
  if ((pfd.dwFlags & PFD_NEED_PALETTE) == 0) return;
  const std::vector<PALETTEENTRY> entries = PaletteEntriesFor(pfd);
  if (entries.empty()) return;

  // LOGPALETTE ends in a one-entry array that the real entry count extends.
  std::vector<std::byte> block(offsetof(LOGPALETTE, palPalEntry) + entries.size() * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(entries.size());
  std::memcpy(block.data() + offsetof(LOGPALETTE, palPalEntry), entries.data(),
              entries.size() * sizeof(PALETTEENTRY));

  // A palette from an earlier call is freed before its handle is overwritten.
  DeletePalette();
  palette_ = CreatePalette(logical);
  if (palette_ == nullptr) return;
  // The palette replaced here is remembered, so that DeletePalette can select it back.
  previousPalette_ = SelectPalette(deviceContext_, palette_, FALSE);
  RealizePalette(deviceContext_);
}

void GLViewportWin::DeletePalette() {
  if (palette_ == nullptr) return;
  // A palette should not be deleted while it is selected into a device context.
  if (deviceContext_ != nullptr && previousPalette_ != nullptr) SelectPalette(deviceContext_, previousPalette_, FALSE);
  DeleteObject(palette_);
  palette_ = nullptr;
  previousPalette_ = nullptr;
}

// The two pixel formats and choosing, describing and setting them.
#include <algorithm>
#include <cstring>

#include "gdi_dc.h"
#include "win/wgl.h"

using namespace qor::win;

namespace {

// Offers two pixel formats, numbered 1 and 2, that differ only in the PFD_GENERIC_FORMAT flag.
// Describe builds the descriptor for both choosing and describing, so what is matched and what is
// reported agree. SetPixelFormat keeps the number on the device context and GetPixelFormat reads
// it back, 0 meaning that none is set. The four entry points take the GDI lock before looking the
// handle up.
constexpr int kFormatCount = 2;
constexpr int kGeneric = 2;

PIXELFORMATDESCRIPTOR Describe(int format) {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER | PFD_SWAP_COPY;
  if (format == kGeneric) pfd.dwFlags |= PFD_GENERIC_FORMAT;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  pfd.cRedBits = 8;
  pfd.cRedShift = 16;
  pfd.cGreenBits = 8;
  pfd.cGreenShift = 8;
  pfd.cBlueBits = 8;
  pfd.cBlueShift = 0;
  pfd.cAlphaBits = 8;
  pfd.cAlphaShift = 24;
  pfd.cDepthBits = 24;
  pfd.cStencilBits = 8;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

}  // namespace

int ChoosePixelFormat(HDC handle, const PIXELFORMATDESCRIPTOR* wanted) {
  gdi::Lock lock(gdi::Mutex());
  if (gdi::FindDc(handle) == nullptr) return 0;
  if (wanted == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  constexpr DWORD kCapabilities = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
  int best = 0;
  int bestScore = -1;
  for (int format = 1; format <= kFormatCount; ++format) {
    PIXELFORMATDESCRIPTOR pfd = Describe(format);
    if (pfd.iPixelType != wanted->iPixelType) continue;
    // A capability asked for but lacking rules the format out: neither has PFD_SUPPORT_GDI, so
    // asking for it ends with 0.
    if ((wanted->dwFlags & kCapabilities & ~pfd.dwFlags) != 0) continue;
    if ((wanted->dwFlags & PFD_DOUBLEBUFFER_DONTCARE) == 0 &&
        (wanted->dwFlags & PFD_DOUBLEBUFFER) != (pfd.dwFlags & PFD_DOUBLEBUFFER)) {
      continue;
    }
    if ((wanted->dwFlags & PFD_STEREO_DONTCARE) == 0 && (wanted->dwFlags & PFD_STEREO) != 0) continue;
    bool wantsGeneric = (wanted->dwFlags & PFD_GENERIC_FORMAT) != 0;
    bool isGeneric = (pfd.dwFlags & PFD_GENERIC_FORMAT) != 0;
    // Depth is a preference, not a condition. A non-generic request for 32 depth bits scores 2 for
    // format 1 and 0 for format 2, so format 1 still wins; with 24 bits the scores are 3 and 1.
    int score = (wantsGeneric == isGeneric ? 2 : 0) + (pfd.cDepthBits >= wanted->cDepthBits ? 1 : 0);
    if (score > bestScore) {
      best = format;
      bestScore = score;
    }
  }
  if (best == 0) SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  return best;
}

int DescribePixelFormat(HDC handle, int format, UINT size, LPPIXELFORMATDESCRIPTOR descriptor) {
  gdi::Lock lock(gdi::Mutex());
  if (gdi::FindDc(handle) == nullptr) return 0;
  if (descriptor == nullptr) return kFormatCount;
  if (format < 1 || format > kFormatCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  PIXELFORMATDESCRIPTOR pfd = Describe(format);
  // A smaller size gets only the descriptor's leading bytes.
  std::memcpy(descriptor, &pfd, std::min<size_t>(size, sizeof pfd));
  return kFormatCount;
}

int GetPixelFormat(HDC handle) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  return dc != nullptr ? dc->pixelFormat : 0;
}

BOOL SetPixelFormat(HDC handle, int format, const PIXELFORMATDESCRIPTOR*) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  if (dc == nullptr) return FALSE;
  // Once set, the format is fixed: the same number succeeds again, the other one fails.
  if (format < 1 || format > kFormatCount || !dc->HasSurface() ||
      (dc->pixelFormat != 0 && dc->pixelFormat != format)) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  dc->pixelFormat = format;
  return TRUE;
}

// An OpenGL drawable: the pixels it publishes and the EGL pbuffer it is drawn into.
#pragma once

#include <memory>

#include "bitmap_pixels.h"

namespace qor::win::wgl {

class Pbuffer;

struct Surface {
  Surface(LONG width, LONG height) : pixels(width, height, 32, false, 4) {}

  // Sizes change the pixels at once (cleared) and the pbuffer when next bound (wgl_context.cpp).
  void Resize(LONG width, LONG height) {
    pixels = gdi::PixelBuffer(width, height, 32, false, 4);
    ++generation;
  }

  gdi::PixelBuffer pixels;  // 32 bits per pixel, top row first: what SwapBuffers published and GDI drew
  unsigned generation = 0;  // counts resizes
  std::shared_ptr<Pbuffer> pbuffer;
  unsigned pbufferGeneration = 0;
};

}  // namespace qor::win::wgl

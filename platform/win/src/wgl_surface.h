// An OpenGL drawable: the pixels it publishes and the EGL pbuffer it is drawn into.
#pragma once

#include <functional>
#include <memory>
#include <thread>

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
  // A frame to make before the pixels are next touched on the thread that deferred it (qor::win::DeferFrame).
  std::function<void()> deferredFrame;
  std::thread::id deferredOn;

  // Makes the deferred frame when there is one and this is its thread; true when one was made. The frame is taken
  // out first, so what it draws touches the pixels without making it again.
  bool MakeDeferredFrame() {
    if (!deferredFrame || deferredOn != std::this_thread::get_id()) return false;
    std::function<void()> make = std::move(deferredFrame);
    deferredFrame = nullptr;
    make();
    return true;
  }
};

}  // namespace qor::win::wgl

// Frames made when a surface's pixels are next looked at (see DeferFrame in win/wgl.h).
#include <memory>
#include <thread>
#include <utility>

#include "gdi_dc.h"
#include "win/wgl.h"

namespace qor::win {

bool DeferFrame(HDC handle, std::function<void()> make) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  if (dc == nullptr || !dc->HasSurface()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  dc->surface->deferredFrame = std::move(make);
  dc->surface->deferredOn = std::this_thread::get_id();
  return true;
}

bool MakeDeferredFrame(HDC handle) {
  gdi::Lock lock(gdi::Mutex());
  gdi::Dc* dc = gdi::FindDc(handle);
  if (dc == nullptr || !dc->HasSurface()) return false;
  const std::shared_ptr<wgl::Surface> surface = dc->surface;  // held while the frame is made
  return surface->MakeDeferredFrame();
}

}  // namespace qor::win

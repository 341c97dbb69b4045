// What the device contexts tell the OpenGL contexts about the surfaces they draw into.
#pragma once

#include "win/types.h"

namespace qor::win::wgl {

// The device context's surface goes away: a context current with it on this thread is made not current; one
// current on another thread keeps the old pbuffer alive until it is made current again.
void SurfaceGoing(HDC dc);
// The surface's size changed: a context current with it on this thread is bound at once to a pbuffer of the new
// size.
void SurfaceResized(HDC dc);

}  // namespace qor::win::wgl

// Sends a colour index through a material library (none when the library is null).
#pragma once

#include <cstdint>

#include "scene/gl_mat_lib.h"

inline void ApplyEntityColor(GLMatLib* matLib, std::int32_t color) {
  if (matLib == nullptr) return;
  matLib->SetCurrent(color);
  matLib->ApplyColor();
}

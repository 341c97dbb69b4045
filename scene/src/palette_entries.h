// The logical palette of an OpenGL pixel format that needs one: a colour ramp per channel, with the system's fixed
// colours in their places for the 8-bit 3-3-2 layout.
#pragma once

#include <vector>

#include "win/gdi_objects.h"
#include "win/wgl.h"

// 2^(colour bits) entries: entry i has red = ramp(red bits)[(i >> red shift) & (2^red bits - 1)], likewise green
// and blue, flags 0. The ramps are 0, 255 (1 bit); 0, 85, 170, 255 (2 bits); 0, 36, 73, 109, 146, 182, 219, 255
// (3 bits); any other bit count gives 0. Nothing for a format of more than 8 colour bits (it needs no palette).
std::vector<PALETTEENTRY> PaletteEntriesFor(const PIXELFORMATDESCRIPTOR& format);

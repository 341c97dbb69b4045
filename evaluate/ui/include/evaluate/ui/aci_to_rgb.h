// The CAD colour indexes as screen colours, for the preview.
#pragma once

#include "win/types.h"

// Indexes 1 to 255 give the CAD's colours; 0 (by block), 256 (by layer) and -1 (no colour) give white; any other
// value gives black.
COLORREF AciToRgb(int colour);

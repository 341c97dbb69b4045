// Characters of the system code page read from a text.
#pragma once

#include "win/types.h"

// The character at `text`: a lead byte of a double-byte character together with the byte after it gives
// lead * 256 + trail; any other byte its own value. (The system code page, Windows-1250, has no lead bytes.)
WORD GetMbChar(const char* text);

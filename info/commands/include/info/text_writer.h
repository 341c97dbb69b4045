// TEXT entities of the info module's labels, one per line of the text, sized for the running command's drawing.
#pragma once

#include "info/entity_chain.h"

// Writes the text at the point. Height and gap are paper metres (x units x scale of the running command). Each
// line after the first is moved perpendicular to the angle: by (gap + height) with a gap, else by 1.47 x height.
// Blank lines write nothing. Colour (-1 none) only in the binary form; alignment > 0 adds group 72 and the same
// point as group 11. Returns the number of TEXT entities written.
int WriteText(const char* layer, const char* text, InfoPoint point, double angle, double height, double widthFactor,
              int alignment, double gap, const char* style, int colour, bool binary);
// WriteText along the direction from `first` to `second`, with no gap: alignment 2 places the text at the
// midpoint (z of the first point), any other at the first point.
int WriteTextAlong(const char* layer, const char* text, const InfoPoint& first, const InfoPoint& second,
                   double height, double widthFactor, int alignment, const char* style, int colour, bool binary);
// The TEXT chain of one line, height already in drawing units.
resbuf_16* MakeTextChain(const char* layer, const char* text, const InfoPoint& point, double angle, double height,
                         double widthFactor, int alignment, const char* style, int colour);

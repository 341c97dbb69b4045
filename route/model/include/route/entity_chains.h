// The drawing entities the route module writes, as result-buffer chains for Export2D::EntMake: texts (labels and
// dimension texts), block references (placed parts), lines and two-point polylines (route axes).
//
// Each builder returns a new chain that the caller owns (free it after EntMake); an empty result when memory runs
// out. Points are three doubles (x, y, z). The order of the records is what readers of the drawing rely on:
//   TEXT        0 "TEXT", 100 "AcDbEntity", [8 layer], [62 colour unless -1], 100 "AcDbText", 10 (x, y, 0), 40
//               height, 41 width factor, 50 rotation, 7 style, 1 text, then with a negative horizontal alignment
//               100 "AcDbText"; otherwise 72 horizontal alignment, 11 the same point, 100 "AcDbText", 73 vertical
//               alignment
//   INSERT      0 "INSERT", 100 "AcDbEntity", 62 colour, [8 layer], 100 "AcDbBlockReference", [2 block name], 10
//               insertion point, 41, 42, 43 scale factors, 50 rotation
//   LINE        0 "LINE", 100 "AcDbEntity", [8 layer], [6 linetype, 48 linetype scale], 100 "AcDbLine", 10 start,
//               11 end
//   LWPOLYLINE  0 "LWPOLYLINE", 100 "AcDbEntity", [8 layer], [6 linetype, 48 linetype scale], 100 "AcDbPolyline",
//               90 2, 10 start, 10 end
// ([ ] only when given: a layer or block name that is not empty, a linetype that is not null.)
#pragma once

#include "route/resbuf_chain.h"

ResbufChain BuildTextEntity(const char* text, double height, double widthFactor, double rotation, double x, double y,
                            const char* layer, const char* style, int horizontalAlignment, int verticalAlignment,
                            int colour);
ResbufChain BuildInsertEntity(const char* blockName, const double* insertionPoint, double scaleX, double scaleY,
                              double scaleZ, double rotation, int colour, const char* layer);
ResbufChain BuildLineEntity(const double* start, const double* end, const char* layer, const char* linetype,
                            double linetypeScale);
ResbufChain BuildPolylineEntity(const double* start, const double* end, const char* layer, const char* linetype,
                                double linetypeScale);

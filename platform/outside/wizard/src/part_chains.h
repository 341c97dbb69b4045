// The two chains the part wizard hands out for a part: its drawing and its item data.
#pragma once

#include <string>

#include "host_api/resbuf.h"
#include "part_geometry.h"
#include "part_request.h"

namespace qor::wizard {

// LINE and ARC entities on layer "0", then one connection line per connector (LINE on "DEFPOINTS", colour 7, from
// the connection point kConnectionLineLength outward). Null when memory runs out.
resbuf_16* MakeEntityChain(const PartDrawing& drawing);

// "QOR_DATA" with the item ID, "_TYPE", the part's values (its loss coefficient "VO" last, "0" when the part has
// none) and "_PTS". Null when memory runs out.
resbuf_16* MakeItemData(const PartRequest& request);

// The "_PTS" text: the count line, then four lines for each connection: its size text with the values in place of
// the names ("#A/#B" -> "400/200"), its two codes and its name; lines joined by LF.
std::string PointsText(const PartRequest& request);

}  // namespace qor::wizard

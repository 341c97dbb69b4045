// Counting the picked item entities of the running command.
#pragma once

#include "host_api/resbuf.h"

// Walks the host's current pick (alt_entnext) and counts item INSERTs, item polylines and, with askPolyline,
// polylines without item data. An item polyline counts as foreign unless *countOrFlag is 1; a polyline without item
// data always does. The first counted entity's chain (host-owned) goes to *first when that is given. Without
// foreign entities the result is the count; else -2, with the count stored in *countOrFlag unless that is null or
// holds 1.
int PickItems(const resbuf_16** first, int* countOrFlag, bool askPolyline);

// The polyline command of the module: joining the two picked polylines into one (QOR_PLEAT).
#pragma once

#include "win/types.h"

// Joins the first two picked polylines at their nearest ends. The picked entities are read inside the host's binary
// batch, so each leaves the drawing as it is read; every one but the two joined is written back, and the joined
// polyline (with the first one's handle and data) takes the place of both. 1 joined; -1 refused (fewer than two
// polylines, a bulge, another entity kind: message 52), with the drawing as it was.
int JoinPickedPolylines(HWND owner);

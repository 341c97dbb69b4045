// Item IDs of the item database that the route model tells apart.
#pragma once

#include <string_view>

// True for the round duct items "VPH0000-0006" and "VPH0000-0036" (compared without regard to case): these are
// sized by their diameter parameter "d".
bool IsRoundDuctId(std::string_view itemId);

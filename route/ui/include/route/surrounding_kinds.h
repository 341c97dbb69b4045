// The kinds of the picked source entities a route's preview shows as its surroundings, in the route dialog and in
// the route editor alike: lines, arcs, circles and lightweight polylines. The other curves picked with them are
// named to the user (string 152) and left out.
#pragma once

#include <string_view>

bool IsShownSurroundingKind(std::string_view type);

// Resource string of the message naming the picked curves the surroundings leave out (one "%s": their names).
inline constexpr unsigned kSurroundingsLeftOutMessage = 152;

// The colour change of one drawing definition of an item, in one pass over its byte form as the item database
// library hands it out and takes it (GetDefinitionBytes, SetDefinition; platform/itemdb/README.md): "QDF1", a
// 32-bit group count, then per group its 16-bit code and its value by the code's kind (DxfValueType): a text with
// its 32-bit length and a binary chunk with its 16-bit length before their bytes, the other kinds of a fixed size.
//
// An entity runs from its group 0 (its type) to the next one. Every entity whose type matches the mask ("*": every
// type; else that type, without regard to case) takes the new colour the map gives the colour it had before the
// change (its first group 62; none: 256, by layer). Each entity is looked at once, so pairs may swap or chain
// colours and no colour is needed in between. Its group 62 is rewritten, or, for an entity without one that is to
// have another colour than by layer, a group 62 is put after its layer (its first group 8), else after its type. A
// colour the map does not hold stays, and so does every other byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour_lists.h"

namespace qor::manager {

// The definition with the map applied; the same bytes when no entity changes; nullopt when the bytes are no
// definition (another beginning, a code of no kind, a value cut short, bytes after the last group).
std::optional<std::string> RecolourDefinition(std::string_view bytes, const std::vector<ColourMapEntry>& map,
                                              std::string_view mask);

}  // namespace qor::manager

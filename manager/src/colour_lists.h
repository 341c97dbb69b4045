// The colour change's lists, kept apart from the dialog so that they can be reasoned about (and tested) alone.
// Colours are CAD colour index numbers: 1..7 the standard colours, 0 by block, 256 by layer; -100 stands for the
// entry that asks for another number.
//
// - The colour map pairs each old colour found with the new colour chosen for it (new = old until chosen).
// - The old colours are the map's, in ascending order with 256 moved to the front (behind a 0 when there is one).
// - The new candidates are 0..7, 256 and every new colour of the map that lies in 8..255 (repeats included), in the
//   same order, with the "other" entry last.
// - A definition gives its entities' colours (no colour code: 256) and entity types; with no definition (a group)
//   every colour 0..256 and the entity types a definition may hold are offered.
#pragma once

#include <string>
#include <vector>

#include "host_api/resbuf.h"

namespace qor::manager {

constexpr int kColourByBlock = 0;
constexpr int kColourByLayer = 256;
constexpr int kColourOther = -100;

struct ColourMapEntry {
  int oldColour = 0;
  int newColour = 0;
  bool operator==(const ColourMapEntry&) const = default;
};

// Adds an entry (new = old) unless one with that old colour is there; the entry's index.
int AddOldColour(std::vector<ColourMapEntry>& map, int colour);
// Appends the text unless an equal one (byte for byte) is there.
void AddMask(std::vector<std::string>& masks, const std::string& text);
// The new colour of the first entry with that old colour; -1 when there is none or old is negative.
int MappedColour(const std::vector<ColourMapEntry>& map, int oldColour);

// Ascending, then the first 256 moved to place 1 when a 0 comes before it, else to place 0.
std::vector<int> OrderColours(std::vector<int> colours);
// The old colours as the old-colour box lists them.
std::vector<int> OldColourList(const std::vector<ColourMapEntry>& map);
// The new colours the new-colour box offers, "other" last.
std::vector<int> NewColourList(const std::vector<ColourMapEntry>& map);

// One entity of a definition: its type (group 0) and colour (group 62, else 256).
struct EntityColour {
  std::string type;
  int colour = kColourByLayer;
  bool operator==(const EntityColour&) const = default;
};
// The entities of a chain in order; a colour node before the first entity is ignored.
std::vector<EntityColour> EntityColours(const resbuf_16* chain);
// Fills the map and the mask list from a definition's chain (null: none, as for a group).
void CollectColours(const resbuf_16* chain, std::vector<ColourMapEntry>& map, std::vector<std::string>& masks);

}  // namespace qor::manager

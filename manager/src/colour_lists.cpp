// The colour change's lists (see colour_lists.h).
#include "colour_lists.h"

#include <algorithm>
#include <utility>

namespace qor::manager {

namespace {

constexpr int kEntityType = 0;
constexpr int kColourCode = 62;
constexpr const char* kGroupMasks[] = {"LINE", "LWPOLYLINE", "ARC",  "CIRCLE", "ELLIPSE",
                                       "SOLID", "HATCH",     "XLINE", "RAY",   "DIMENSION"};

}  // namespace

int AddOldColour(std::vector<ColourMapEntry>& map, int colour) {
  // Keeps one entry per old colour, in the order first met; an entry already there keeps the new
  // colour chosen for it.
  for (size_t i = 0; i < map.size(); ++i) {
    if (map[i].oldColour == colour) return static_cast<int>(i);
  }
  map.push_back({colour, colour});
  return static_cast<int>(map.size() - 1);
}

void AddMask(std::vector<std::string>& masks, const std::string& text) {
  if (std::find(masks.begin(), masks.end(), text) == masks.end()) masks.push_back(text);
}

int MappedColour(const std::vector<ColourMapEntry>& map, int oldColour) {
  if (oldColour < 0) return -1;
  for (const ColourMapEntry& entry : map) {
    if (entry.oldColour == oldColour) return entry.newColour;
  }
  return -1;
}

// Sorting puts a 0 ahead of the 256, so one pass can tell where the 256 belongs: 7, 256, 0, 3
// sorts to 0, 3, 7, 256 and comes out as 0, 256, 3, 7. Without the 0 the result is 256, 3, 7.
std::vector<int> OrderColours(std::vector<int> colours) {
  std::sort(colours.begin(), colours.end());
  bool zeroBefore = false;
  for (size_t i = 0; i < colours.size(); ++i) {
    if (colours[i] == kColourByBlock) zeroBefore = true;
    if (colours[i] != kColourByLayer) continue;
    // The place never lies beyond i, since a 0 met earlier means i is at least 1; the insert
    // position therefore stays valid after the erase.
    const size_t place = zeroBefore ? 1 : 0;
    colours.erase(colours.begin() + static_cast<std::ptrdiff_t>(i));
    colours.insert(colours.begin() + static_cast<std::ptrdiff_t>(place), kColourByLayer);
    break;
  }
  return colours;
}

std::vector<int> OldColourList(const std::vector<ColourMapEntry>& map) {
  std::vector<int> colours;
  colours.reserve(map.size());
  for (const ColourMapEntry& entry : map) colours.push_back(entry.oldColour);
  return OrderColours(std::move(colours));
}

std::vector<int> NewColourList(const std::vector<ColourMapEntry>& map) {
  std::vector<int> colours = {0, 1, 2, 3, 4, 5, 6, 7, kColourByLayer};
  for (const ColourMapEntry& entry : map) {
    // 0 to 7 and 256 are in the list from the start, so only the range between them is taken from
    // the map.
    if (entry.newColour >= 8 && entry.newColour <= 255) colours.push_back(entry.newColour);
  }
  colours = OrderColours(std::move(colours));
  // Added after the ordering, because -100 would sort to the front.
  colours.push_back(kColourOther);
  return colours;
}

std::vector<EntityColour> EntityColours(const resbuf_16* chain) {
  std::vector<EntityColour> entities;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == kEntityType) {
      // By layer holds until a colour node follows: "LINE", 62 with 1, "ARC" gives LINE colour 1
      // and ARC colour 256.
      entities.push_back({node->value.text != nullptr ? node->value.text : "", kColourByLayer});
    } else if (node->code == kColourCode && !entities.empty()) {
      entities.back().colour = node->value.int16;
    }
  }
  return entities;
}

void CollectColours(const resbuf_16* chain, std::vector<ColourMapEntry>& map, std::vector<std::string>& masks) {
  // Only a null chain brings the full offer; a chain without entities adds nothing.
  if (chain == nullptr) {
    // The bound is included, so an empty map gets 257 entries, 0 to 256, each mapped to itself.
    for (int colour = 0; colour <= kColourByLayer; ++colour) AddOldColour(map, colour);
    for (const char* mask : kGroupMasks) AddMask(masks, mask);
    return;
  }
  // Repeats fall away in the two helpers: ten lines of colour 1 leave one map entry and one "LINE"
  // mask.
  for (const EntityColour& entity : EntityColours(chain)) {
    AddOldColour(map, entity.colour);
    AddMask(masks, entity.type);
  }
}

}  // namespace qor::manager

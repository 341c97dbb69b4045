/*
 * Reads and edits the "QOR_DATA" block that an item carries in its resbuf chain, and reads the
 * tables, polyline geometry and connection points stored in the same chains. A block begins at its
 * 1001 node and ends before the next 1001 node; its first 1000 string is the item ID or a table
 * marker, and the pairs of key and value follow. The editing functions relink the caller's chain
 * in place, while the readers copy out what they find. Connection points come from a separate
 * "QOR_INSPT" block and are completed from the "_PTS" value of the item data.
 */
#include "info/item_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host_api/item_data_nodes.h"
#include "host_api/number_text.h"
#include "info/entity_plane.h"
#include "win/codepage.h"

namespace {

constexpr std::string_view kItemDataApp = "QOR_DATA";
// Bounds the list that ReadItemConnectors builds; ReadItemConnector, which reads a single one, has
// no such limit.
constexpr int kMaxConnectors = 130;

// The view borrows the node's own text, so it must not be used after the node is freed or its text
// changed.
std::string_view TextOf(const resbuf_16* node) {
  if (!IsStringResbuf(node) || node->value.text == nullptr) return {};
  return node->value.text;
}

// The "QOR_DATA" 1001 node; null when there is none.
const resbuf_16* ItemDataBlock(const resbuf_16* chain) {
  const resbuf_16* cursor = chain;
  return ResbufFindApp(cursor, kItemDataApp) == 1 ? cursor : nullptr;
}

// The block's first string (the item ID or a table marker); null when the chain has none.
const resbuf_16* FirstString(const resbuf_16* chain) {
  const resbuf_16* block = ItemDataBlock(chain);
  if (block == nullptr) return nullptr;
  // Stopping at the next 1001 node keeps a string of another application from being taken for the
  // item ID.
  for (const resbuf_16* node = block->next; node != nullptr && node->code != 1001; node = node->next) {
    if (node->code == 1000) return node;
  }
  return nullptr;
}

bool IsDisciplineLetter(char c) {
  switch (c) {
    case 'E': case 'T': case 'V': case 'Z': case 'e': case 't': case 'v': case 'z':
      return true;
    default:
      return false;
  }
}

// The text's lines split at line feeds, each cut at 127 characters.
// The text's lines, each cut to 127 characters.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A text with n line feeds has n + 1 lines, so an empty text still gives one empty line. The
  // views point into the caller's text, which must outlive them.
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  while (true) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, std::min<std::size_t>(end == std::string_view::npos ? text.size() : end, 127)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Unlinks the node, which follows the chain's head somewhere, and frees it.
void UnlinkAndFree(resbuf_16* chain, const resbuf_16* node) {
  for (resbuf_16* before = chain; before != nullptr; before = before->next) {
    if (before->next != node) continue;
    resbuf_16* gone = before->next;
    before->next = gone->next;
    // Cut off from its successors first, so that the release gets this one node and not the rest
    // of the chain.
    gone->next = nullptr;
    ReleaseResbufs(gone);
    return;
  }
}

InfoPoint PointOf(const resbuf_16* node) {
  return {node->value.point[0], node->value.point[1], node->value.point[2]};
}

}  // namespace

int ItemDataGetValue(const resbuf_16* chain, const char* key, std::string& value) {
  return XdataGetValue(chain, key != nullptr ? key : "", value);
}

std::string ItemDataFirstString(const resbuf_16* chain) { return std::string(TextOf(FirstString(chain))); }

// Compares with case and looks at every 1000 string of the chain, whatever application it belongs
// to, whereas ItemDataRemoveValue ignores case and keeps to the item data pairs. Gives -1 for a
// null chain, 0 when nothing matches and 1 when found; value is written only in the last case.
int ResbufFindKeyValue(const resbuf_16* chain, const char* key, std::string& value) {
  if (chain == nullptr) return -1;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code != 1000 || key == nullptr || TextOf(node) != key) continue;
    value = std::string(TextOf(node->next));
    return 1;
  }
  return 0;
}

int ItemDataRemoveValue(resbuf_16* chain, const char* key) {
  if (chain == nullptr) return -1;
  const std::string_view wanted = key != nullptr ? key : "";
  // Only the first matching pair is removed; the function returns straight after freeing it.
  for (const auto& [keyNode, valueNode] : ReadItemDataNodes(chain).pairs) {
    if (!qor::win::EqualNoCase(TextOf(keyNode), wanted)) continue;
    // Both lie after the chain's head (a 1001 node comes before them); the value after the key.
    UnlinkAndFree(chain, valueNode);
    UnlinkAndFree(chain, keyNode);
    return 1;
  }
  return 0;
}

// Replaces by removing the old pair and inserting a new one. A null value therefore just deletes
// and gives 2, whether or not the key was there. The result is 1 after an insertion and 0 when no
// block takes the pair or a node can't be made; by then an old pair is already gone.
int ItemDataSetValue(resbuf_16* chain, const char* key, const char* value) {
  ItemDataRemoveValue(chain, key);
  if (value == nullptr) return 2;
  for (resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code != 1001 || !qor::win::EqualNoCase(TextOf(node), kItemDataApp)) continue;
    resbuf_16* first = node->next;
    // A block that doesn't start with a string, or whose first string has '@' as its second
    // character, is passed over and the search goes on to a later block.
    if (first == nullptr || first->code != 1000 || (TextOf(first).size() > 1 && TextOf(first)[1] == '@')) continue;
    resbuf_16* keyNode = ResbufNewString(1000, key);
    resbuf_16* valueNode = ResbufNewString(1000, value);
    if (keyNode == nullptr || valueNode == nullptr) {
      ReleaseResbufs(keyNode);
      ReleaseResbufs(valueNode);
      return 0;
    }
    // The pair goes directly behind the first string, ahead of the older pairs: ID, key, value,
    // then the rest. The new nodes are linked to the rest before the first string is pointed at
    // them, or the rest would be lost.
    valueNode->next = first->next;
    keyNode->next = valueNode;
    first->next = keyNode;
    return 1;
  }
  return 0;
}

// Cuts out the first item data block with all its nodes and frees it; 0 means there was none. The
// search always looks at the node after `before`, so the chain's head is never removed and the
// caller's pointer stays valid.
int ItemDataRemove(resbuf_16* chain) {
  if (chain == nullptr) return -1;
  for (resbuf_16* before = chain; before->next != nullptr; before = before->next) {
    resbuf_16* block = before->next;
    if (block->code != 1001 || !qor::win::EqualNoCase(TextOf(block), kItemDataApp)) continue;
    resbuf_16* last = block;
    while (last->next != nullptr && last->next->code != 1001) last = last->next;
    before->next = last->next;
    last->next = nullptr;
    ReleaseResbufs(block);
    return 1;
  }
  return 0;
}

// Copies the block from its 1001 node up to the next one. The caller owns the result; null means
// that there is no block or that a copy failed, in which case the part already made is freed.
resbuf_16* ItemDataCopy(const resbuf_16* chain) {
  const resbuf_16* block = ItemDataBlock(chain);
  if (block == nullptr) return nullptr;
  const resbuf_16* end = block->next;
  while (end != nullptr && end->code != 1001) end = end->next;
  resbuf_16* copy = nullptr;
  // Points at the link that receives the next copy, first `copy` itself and then each node's
  // `next`, so the first node needs no case of its own.
  resbuf_16** tail = &copy;
  bool first = true;
  for (const resbuf_16* node = block; node != end; node = node->next) {
    *tail = CopyResbufChain(node, false, true, false);
    if (*tail == nullptr) {
      ReleaseResbufs(copy);
      return nullptr;
    }
    if (first && node->code == 1000) {
      first = false;
      char* id = (*tail)->value.text;
      // Marks the ID in the copy only: "XXX0000-0000" becomes "XXX0000i0000". An ID that is
      // shorter or has another character there stays as it is.
      if (id != nullptr && std::strlen(id) >= 8 && id[7] == '-') id[7] = 'i';
    }
    tail = &(*tail)->next;
  }
  return copy;
}

// Joins one column, counted from 0, of a table whose cells follow the marker row by row. With 2
// rows of 3 cells a b c d e f, column 1 gives "b|e". Returns -1 for a null chain, -2 for an
// unreadable marker, 0 for no table, and otherwise the marker's row count, even if the chain ends
// sooner.
int TableColumnText(const resbuf_16* chain, int column, std::string& out, int withNext) {
  if (chain == nullptr) return -1;
  const resbuf_16* marker = FirstString(chain);
  const TableMarker table = ReadTableMarker(TextOf(marker));
  if (table.kind == TableMarker::kUnreadable) return -2;
  if (table.kind == TableMarker::kNone || table.rows == 0 || table.columns == 0) return 0;
  const int rows = static_cast<int>(table.rows);
  const int columns = static_cast<int>(table.columns);
  out.clear();
  const resbuf_16* node = marker->next;
  for (int row = 0; row < rows && node != nullptr; ++row) {
    for (int c = 0; c < columns && node != nullptr; ++c, node = node->next) {
      if (c != column) continue;
      // No bar is written while the text is still empty, so empty cells at the top leave no trace:
      // "", "x" gives "x", but "x", "", "y" gives "x||y".
      if (row > 0 && !out.empty()) out += '|';
      out += TextOf(node);
      // For column 3 the neighbouring cell may be added after a blank; the test on c + 1 keeps it
      // within the same row.
      if (column == 3 && withNext > 1 && c + 1 < columns && node->next != nullptr) {
        out += ' ';
        out += TextOf(node->next);
      }
    }
  }
  return rows;
}

int PluvekValue(const resbuf_16* chain, int index, std::string& out) {
  if (chain == nullptr) return -1;
  const resbuf_16* node = chain;
  if (ResbufFindApp(node, "_PLUVEK") != 1 || node->next == nullptr || index < 0) return 0;
  // The block starts with its number of values, and the values follow. The test against this count
  // is what keeps the index within the block, since the walk below doesn't look for the next 1001
  // node.
  const int count = node->next->value.int16;
  if (index >= count) return 0;
  node = node->next->next;
  for (int i = 0; i < index && node != nullptr; ++i) node = node->next;
  if (node == nullptr) return 0;
  if (IsStringResbuf(node)) {
    out = std::string(TextOf(node));
  } else {
    const unsigned kind = ResbufKindOf(DxfValueType(node->code));
    // Reals are written with six decimals, 2.5 as "2.500000". Whatever is neither text, real nor
    // 32-bit integer is read as a 16-bit one.
    out = kind == kResbufReal ? qor::FormatFixed(node->value.real, 6)
                              : std::to_string(kind == kResbufInt32 ? node->value.int32 : node->value.int16);
  }
  return 1;
}

// Reads handle, layer, ID, geometry and item data in one pass. Gives 0 for an LWPOLYLINE, 1 for
// another entity type (still read to the end), 2 as soon as the ID doesn't begin with the
// discipline letter, and -1 for a null chain. After 2 the outputs hold only what was read so far,
// without elevation and extrusion. The two chains are new nodes owned by the caller's holders;
// handle and layer keep their old text if the chain has none.
int ReadLineItem(const resbuf_16* chain, char discipline, std::string& handle, std::string& layer,
                 std::string& itemId, ResbufChain& geometry, ResbufChain& data) {
  geometry.reset();
  data.reset();
  itemId = "XXX0000-0000";
  if (chain == nullptr) return -1;
  int result = 0;
  bool inGeometry = false;
  bool geometryDone = false;
  bool inItemData = false;
  resbuf_16* geometryTail = nullptr;
  resbuf_16* dataTail = nullptr;
  // Keeps the last node at hand so that appending needs no walk. A null node, from a failed
  // allocation, is skipped.
  auto append = [](ResbufChain& to, resbuf_16*& tail, resbuf_16* node) {
    if (node == nullptr) return;
    if (to == nullptr) {
      to.reset(node);
    } else {
      tail->next = node;
    }
    tail = node;
  };
  // The polyline's own elevation (group 38) and extrusion (210): its vertices lie at that height of its plane.
  const resbuf_16* elevation = nullptr;
  const resbuf_16* extrusion = nullptr;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    const int code = node->code;
    if (code == 0 && !qor::win::EqualNoCase(TextOf(node), "LWPOLYLINE")) result = 1;
    if (code == 5) handle = std::string(TextOf(node));
    if (code == 8) layer = std::string(TextOf(node));
    if (code == 38 && elevation == nullptr) elevation = node;
    if (code == 210 && extrusion == nullptr) extrusion = node;
    if (code == 1001) {
      inGeometry = false;
      // Once an application's data has begun, a later 90 node can't start or resume the geometry.
      geometryDone = geometryDone || geometry != nullptr;
      inItemData = qor::win::EqualNoCase(TextOf(node), kItemDataApp);
      continue;
    }
    // The first 90 node, the vertex count of an LWPOLYLINE, opens the geometry; groups 70, 10 and
    // 40 to 43 are collected only after it.
    if (code == 90 && !inGeometry && !geometryDone && geometry == nullptr) {
      inGeometry = true;
      append(geometry, geometryTail, ResbufNewInt(90, node->value.int32));
      continue;
    }
    if (inGeometry) {
      if (code == 70) append(geometry, geometryTail, ResbufNewInt(70, node->value.int16));
      if (code == 10) {
        append(geometry, geometryTail,
               ResbufNewPoint(10, {node->value.point[0], node->value.point[1], node->value.point[2]}));
      }
      if (code >= 40 && code <= 43) append(geometry, geometryTail, ResbufNewReal(code, node->value.real));
    }
    if (!inItemData || code != 1000) continue;
    if (data == nullptr) {
      // The first string is the ID, cut to the 12 characters of the "XXX0000-0000" pattern. The
      // letter is compared with case, and the cut ID is also what goes into the data chain.
      itemId = std::string(TextOf(node).substr(0, 12));
      if (itemId.empty() || itemId[0] != discipline) return 2;
      append(data, dataTail, ResbufNewString(1001, "QOR_DATA"));
      append(data, dataTail, ResbufNewString(1000, itemId.c_str()));
    } else {
      append(data, dataTail, CopyResbufChain(node, false, true, false));
    }
  }
  if (geometry != nullptr) {
    // Applied after the loop, when all vertices are collected, so the place of groups 38 and 210
    // in the chain doesn't matter. With an elevation of 2.5 the vertex (5, 7, 0) becomes (5, 7,
    // 2.5), still in the polyline's plane.
    if (elevation != nullptr) {
      for (resbuf_16* node = geometry.get(); node != nullptr; node = node->next) {
        if (node->code == 10) node->value.point[2] = elevation->value.real;
      }
    }
    if (extrusion != nullptr) {
      append(geometry, geometryTail,
             ResbufNewPoint(210, {extrusion->value.point[0], extrusion->value.point[1], extrusion->value.point[2]}));
    }
  }
  return result;
}

// Gives 1 for an INSERT and 2 for an LWPOLYLINE whose ID starts with a discipline letter, 3 for a
// polyline without an ID if askPolyline is set, 0 for anything else and -1 for a null chain.
int ItemEntityKind(const resbuf_16* chain, bool askPolyline) {
  if (chain == nullptr) return -1;
  const char* type = ResbufEntityType(chain);
  if (type == nullptr) return 0;
  const bool insert = qor::win::EqualNoCase(type, "INSERT");
  const bool polyline = qor::win::EqualNoCase(type, "LWPOLYLINE");
  if (!insert && !polyline) return 0;
  const std::string_view id = TextOf(FirstString(chain));
  if (id.empty()) return polyline && askPolyline ? 3 : 0;
  if (!IsDisciplineLetter(id[0])) return 0;
  return insert ? 1 : 2;
}

namespace {

// Where an INSERT item's connection points are: its placement (read up to its "QOR_INSPT" application) and the node
// after that application's kind word.
struct ConnectorBlock {
  bool found = false;  // the item has a "QOR_INSPT" block
  // The scales, rotation and extrusion start at values that change nothing, for a reference that
  // leaves those groups out.
  double sx = 1.0;
  double sy = 1.0;
  double sz = 1.0;
  // In radians, as std::cos and std::sin take it.
  double rotation = 0.0;
  InfoPoint origin;                   // in the reference's plane
  InfoPoint extrusion{0.0, 0.0, 1.0};  // the reference's plane
  const resbuf_16* points = nullptr;  // the first node after the block's kind word

  // A point of the block in the drawing: scaled, turned and moved as the reference places it in its plane, then
  // taken from that plane into the world.
  InfoPoint ToDrawing(const InfoPoint& p) const {
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    // With sx = 2, a quarter turn and origin (10, 0, 0), the point (1, 0, 0) is stretched to (2,
    // 0, 0), turned to (0, 2, 0) and moved to (10, 2, 0).
    const InfoPoint placed{sx * c * p.x - sy * s * p.y + origin.x, sx * s * p.x + sy * c * p.y + origin.y,
                           sz * p.z + origin.z};
    return EntityPlane(extrusion).ToWorld(placed);
  }
};

ConnectorBlock FindConnectorBlock(const resbuf_16* chain, int* kindValue) {
  ConnectorBlock block;
  bool insert = false;
  const resbuf_16* node = chain;
  for (; node != nullptr; node = node->next) {
    if (node->code == 0) insert = qor::win::EqualNoCase(TextOf(node), "INSERT");
    // The same group numbers mean other things in other entities, so nothing is read until an
    // INSERT has begun.
    if (!insert) continue;
    if (node->code == 41) block.sx = node->value.real;
    if (node->code == 42) block.sy = node->value.real;
    if (node->code == 43) block.sz = node->value.real;
    if (node->code == 210) block.extrusion = PointOf(node);
    if (node->code == 50) block.rotation = node->value.real;
    if (node->code == 10) block.origin = PointOf(node);
    if (node->code == 1001 && qor::win::EqualNoCase(TextOf(node), "QOR_INSPT")) break;
  }
  if (node == nullptr) return block;
  block.found = true;
  node = node->next;
  // The kind word is optional: without it *kindValue is left alone and the points start right
  // here.
  if (node != nullptr && node->code == 1070) {
    if (kindValue != nullptr) *kindValue = node->value.int16;
    node = node->next;
  }
  block.points = node;
  return block;
}

// Record `index` of group `group` of a "_PTS" text split into its lines (at most 127 characters each).
bool ParseConnectorLines(const std::vector<std::string_view>& lines, int group, int index, ItemConnector& connector) {
  std::size_t line = 0;
  for (int g = 0; line < lines.size(); ++g) {
    const int count = qor::TextToInt(lines[line++]);
    if (g != group) {
      // A negative count skips nothing; cast to size_t as it is, it would wrap to a huge step.
      line += 4 * static_cast<std::size_t>(std::max(count, 0));
      continue;
    }
    if (index < 0 || index >= count) return false;
    line += 4 * static_cast<std::size_t>(index);
    // A record that isn't complete is refused before the connector is touched, so false leaves it
    // unchanged.
    if (line + 3 >= lines.size()) return false;
    // As strncpy of at most 31 characters: the rest of the text zeroed.
    const std::string_view size = lines[line].substr(0, sizeof connector.size - 1);
    std::memset(connector.size, 0, sizeof connector.size);
    size.copy(connector.size, size.size());
    connector.code1 = qor::TextToInt(lines[line + 1]);
    connector.code2 = qor::TextToInt(lines[line + 2]);
    connector.letter = lines[line + 3].empty() ? '\0' : lines[line + 3][0];
    return true;
  }
  return false;
}

// The direction gets the whole placement, origin included, so it is treated as a second point and
// not as a free vector.
void PlaceConnector(const ConnectorBlock& block, ItemConnector& connector) {
  connector.point = block.ToDrawing(connector.point);
  connector.direction = block.ToDrawing(connector.direction);
}

}  // namespace

int ReadItemConnector(const resbuf_16* chain, int* kindValue, int index, ItemConnector& connector) {
  if (chain == nullptr) return -1;
  const ConnectorBlock block = FindConnectorBlock(chain, kindValue);
  if (!block.found) return 0;
  const resbuf_16* first = nullptr;
  const resbuf_16* second = nullptr;
  int i = 0;
  for (const resbuf_16* node = block.points; node != nullptr; node = node->next, ++i) {
    // The points must stand without a gap: any other node before the wanted pair is complete gives
    // 0. Connector 3 needs nodes 6 and 7.
    if (node->code != 1010) return 0;
    if (i == 2 * index) first = node;
    if (i == 2 * index + 1) {
      second = node;
      break;
    }
  }
  if (second == nullptr) return 0;
  connector.point = PointOf(first);
  connector.direction = PointOf(second);
  std::string pts;
  // Only a connector with a "_PTS" record is placed in the drawing. Without one the points are
  // returned as stored, and the result is still 1.
  if (ItemDataGetValue(chain, "_PTS", pts) == 1 && ParseConnectorText(pts.c_str(), 0, index, connector)) {
    PlaceConnector(block, connector);
  }
  return 1;
}

// The connections as ReadItemConnector reads them one by one, with the placement, the points and the "_PTS" text
// read once for all of them.
int ReadItemConnectors(const resbuf_16* chain, std::vector<ItemConnector>& connectors, int* kindValue) {
  // The list is emptied in every case, and a null chain gives 0 here, not the -1 of
  // ReadItemConnector.
  connectors.clear();
  if (chain == nullptr) return 0;
  const ConnectorBlock block = FindConnectorBlock(chain, kindValue);
  if (!block.found) return 0;
  // The pairs of 1010 nodes that stand before any other node.
  std::vector<const resbuf_16*> points;
  for (const resbuf_16* node = block.points; node != nullptr && node->code == 1010; node = node->next) {
    points.push_back(node);
  }
  // A point without a partner is dropped: 5 points make 2 connectors.
  const std::size_t count = std::min<std::size_t>(points.size() / 2, kMaxConnectors);
  if (count == 0) return 0;
  std::string pts;
  const bool hasPts = ItemDataGetValue(chain, "_PTS", pts) == 1;
  // The lines are views into pts, which must stay unchanged until the loop below is done.
  const std::vector<std::string_view> lines = hasPts ? Lines(pts) : std::vector<std::string_view>{};
  connectors.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    ItemConnector connector;
    connector.point = PointOf(points[2 * i]);
    connector.direction = PointOf(points[2 * i + 1]);
    if (hasPts && ParseConnectorLines(lines, 0, static_cast<int>(i), connector)) PlaceConnector(block, connector);
    connectors.push_back(connector);
  }
  return static_cast<int>(connectors.size());
}

// Returns the first match without regard to case. The pointer leads into the vector and is valid
// only until that changes.
const ItemConnector* ConnectorFind(char letter, const std::vector<ItemConnector>& connectors) {
  for (const ItemConnector& connector : connectors) {
    if (std::toupper(static_cast<unsigned char>(connector.letter)) == std::toupper(static_cast<unsigned char>(letter))) {
      return &connector;
    }
  }
  return nullptr;
}

int ConnectorCopyByLetter(const std::vector<ItemConnector>& connectors, ItemConnector& out, char letter) {
  const ItemConnector* found = ConnectorFind(letter, connectors);
  if (found == nullptr) return -1;
  out = *found;
  // The position in the list follows from the pointer's distance to its start; -1 above means not
  // found, with `out` untouched.
  return static_cast<int>(found - connectors.data());
}

bool ParseConnectorText(const char* text, int group, int index, ItemConnector& connector) {
  if (text == nullptr) return false;
  return ParseConnectorLines(Lines(text), group, index, connector);
}

double ParseNumber(const char* text) {
  if (text == nullptr) return 0.0;
  // Of the commas before the first byte outside printable ASCII, the last one is the decimal separator; the number
  // ends at any other comma ("1,2,3" reads as 1).
  std::string copy(text);
  std::size_t separator = std::string::npos;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    const auto c = static_cast<unsigned char>(copy[i]);
    if (c < 32 || c > 127) break;
    if (c == ',') separator = i;
  }
  // "2,5" becomes "2.5". "1,2,3" becomes "1,2.3", and the cut at the remaining comma leaves "1".
  // Without such a comma find gives npos, and the size stays.
  if (separator != std::string::npos) copy[separator] = '.';
  copy.resize(std::min(copy.size(), copy.find(',')));
  // An exponent beyond the range of a double ("1e999") is no number either: nothing computed from it is finite.
  const double value = qor::TextToDouble(copy);
  return std::isfinite(value) ? value : 0.0;
}

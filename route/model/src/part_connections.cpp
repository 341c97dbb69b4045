/*
 * Builds a part's list of connections from two sources: the lines drawn in its definition give the
 * start and end points, and the item's parameter table gives the sizes and names. Nothing but
 * order ties the two together: the first table row of the chosen variant belongs to the first line
 * collected, and so on. ReadPartConnections therefore collects all lines before it reads the
 * table. The array is appended to, not cleared, so a caller reusing one clears it first.
 */
#include "route/part_connections.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host_api/item_recordset.h"
#include "host_api/resbuf.h"
#include "route/item_query_text.h"
#include "route/text_lines.h"
#include "win/codepage.h"

using qor::route::TakeText;

namespace {

constexpr int kColourByLayer = 256;
constexpr int kConnectionColour = 7;

Point3D PointOf(const resbuf_16* node) { return {node->value.point[0], node->value.point[1], node->value.point[2]}; }

// A connection line: on "DEFPOINTS" in colour 7, BYLAYER or no colour. `entity` stands on its type node.
bool IsConnectionLine(const resbuf_16* entity) {
  // The entity's groups are read to its end before judging, so the order of layer and colour does
  // not matter here.
  bool onDefpoints = false;
  int colour = kColourByLayer;
  for (const resbuf_16* node = entity->next; node != nullptr && node->code != 0; node = node->next) {
    if (node->code == 8 && node->value.text != nullptr) onDefpoints = qor::win::EqualNoCase(node->value.text, "DEFPOINTS");
    if (node->code == 62) colour = node->value.int16;
  }
  return onDefpoints && (colour == kConnectionColour || colour == kColourByLayer);
}

// The parameter table's lines, each as the line reader gives it.
std::vector<std::string> TableLines(const std::string& table) {
  std::vector<std::string> lines;
  std::size_t position = 0;
  char line[kMaxTableLine + 1];
  while (position < table.size()) {
    // ReadTextLine moves position on, which is what ends this loop.
    ReadTextLine(table.c_str(), position, line, sizeof line);
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace

const PartConnection* PartConnectionArray::Find(const std::string& name) const {
  for (const PartConnection& connection : connections_) {
    if (connection.name == name) return &connection;
  }
  return nullptr;
}

void CollectConnectionPoint(PartConnectionArray& connections, const resbuf_16* entity) {
  PartConnection connection;
  // The entity's own type node has code 0 as well, so the stop at the next entity has to exempt
  // it.
  for (const resbuf_16* node = entity; node != nullptr && !(node != entity && node->code == 0); node = node->next) {
    if (node->code == 10) connection.start = PointOf(node);
    if (node->code == 11) connection.end = PointOf(node);
  }
  connections.Add(connection);
}

void CollectDefpointsConnections(const resbuf_16* chain, PartConnectionArray& connections) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 0 && IsConnectionLine(node)) CollectConnectionPoint(connections, node);
  }
}

// False means there is no database or no table. A variant the table does not hold still returns
// true, with the collected lines left without size and name.
bool ReadPartConnections(ItemRecordset* database, int variant, const resbuf_16* chain,
                         PartConnectionArray& connections) {
  if (database == nullptr) return false;
  BSTR text = nullptr;
  const bool read = database->GetParameterTable(&text) == kItemDbOk;
  const std::string table = TakeText(text);
  if (!read || table.empty()) return false;

  // Table rows count from here, so connections already in the array keep their sizes and names.
  const std::size_t first = connections.GetCount();
  if (chain != nullptr) {
    CollectDefpointsConnections(chain, connections);
  } else if (database->GetDefinitionA(&text) == kItemDbOk && text != nullptr) {
    CollectDefpointsConnections(reinterpret_cast<const resbuf_16*>(text), connections);
    // The points were copied by value, so the connections do not depend on the chain once it is
    // freed.
    SysFreeString(text);
  }

  const std::vector<std::string> lines = TableLines(table);
  std::size_t line = 0;
  for (int block = 0; line < lines.size(); ++block) {
    const int count = std::max(0, std::atoi(lines[line].c_str()));
    ++line;
    if (block == variant) {
      for (int j = 0; j < count && line < lines.size(); ++j, line += 4) {
        const std::size_t index = first + static_cast<std::size_t>(j);
        // A row without a drawn line is passed over, while the loop still steps its four lines.
        if (index >= connections.GetCount()) continue;
        connections[index].size = lines[line].substr(0, kMaxConnectionText);
        if (line + 3 < lines.size()) connections[index].name = lines[line + 3].substr(0, kMaxConnectionText);
      }
      break;
    }
    line += static_cast<std::size_t>(count) * 4;
  }
  return true;
}

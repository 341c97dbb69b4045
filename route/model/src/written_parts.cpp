/*
 * Reads a part back from the record chain of its INSERT. The points stored under the application
 * name are turned into connection lines in drawing coordinates by the insert's own placement.
 * ChoiceOfWrittenPart joins these lines with the stored values and the matching database record,
 * and gives nothing as soon as one of these steps fails.
 */
#include "route/written_parts.h"

#include <cmath>
#include <string>

#include "host_api/item_data_nodes.h"
#include "host_api/item_recordset.h"
#include "route/item_data.h"
#include "route/item_query_text.h"
#include "route/number_text.h"
#include "route/part_connections.h"
#include "win/codepage.h"

namespace {

// Reads the value as text, so the callers first make sure that the node's code is one that carries
// text.
bool IsText(const resbuf_16* node, const char* text) {
  return node->value.text != nullptr && qor::win::CompareNoCase(node->value.text, text) == 0;
}

// The application name "QOR_INSPT" of an entity's chain, or null.
const resbuf_16* InsertionPointsApplication(const resbuf_16* chain) {
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    if (node->code == 1001 && IsText(node, "QOR_INSPT")) return node;
  }
  return nullptr;
}

// The placement of an INSERT from its own records (extended data left out): insertion point, scales, rotation.
struct InsertPlacement {
  double x = 0.0, y = 0.0, scaleX = 1.0, scaleY = 1.0, rotation = 0.0;
  // Scales first, then rotates, then moves. With scaleX 2, a rotation of 90 degrees and the
  // insertion point (10, 20), the point (5, 0) lands on (10, 30).
  Point3D Place(const Point3D& p) const {
    const double c = std::cos(rotation), s = std::sin(rotation);
    return {x + scaleX * p.x * c - scaleY * p.y * s, y + scaleY * p.y * c + scaleX * p.x * s, 0.0};
  }
};

InsertPlacement ReadInsertPlacement(const resbuf_16* insert) {
  InsertPlacement values;
  for (const resbuf_16* node = insert; node != nullptr && node->code < 1000; node = node->next) {
    // The insert's own first node has code 0 too, so only a later one marks the start of another
    // entity.
    if (node != insert && node->code == 0) break;
    switch (node->code) {
      case 10: values.x = node->value.point[0], values.y = node->value.point[1]; break;
      case 41: values.scaleX = node->value.real; break;
      case 42: values.scaleY = node->value.real; break;
      case 50: values.rotation = node->value.real; break;
      default: break;
    }
  }
  return values;
}

}  // namespace

int ReadInsertionMarker(const resbuf_16* chain) {
  const resbuf_16* application = InsertionPointsApplication(chain);
  if (application == nullptr) return 0;
  const resbuf_16* value = application->next;
  // The marker counts only directly behind the application name; a result of 0 can mean that there
  // is none.
  return value != nullptr && value->code == 1070 ? value->value.int16 : 0;
}

std::vector<std::pair<Point3D, Point3D>> InsertConnectionLines(const resbuf_16* chain) {
  std::vector<std::pair<Point3D, Point3D>> lines;
  if (chain == nullptr || chain->code != 0 || !IsText(chain, "INSERT")) return lines;
  const InsertPlacement placement = ReadInsertPlacement(chain);
  const resbuf_16* node = InsertionPointsApplication(chain->next);
  if (node == nullptr || node->next == nullptr || node->next->code != 1070) return lines;
  // Steps over the name and the marker to the first point. Points are taken in pairs, so of five
  // the last is dropped.
  node = node->next->next;
  while (node != nullptr && node->code == 1010 && node->next != nullptr && node->next->code == 1010) {
    lines.emplace_back(placement.Place(Point3D(node->value.point[0], node->value.point[1], 0.0)),
                       placement.Place(Point3D(node->next->value.point[0], node->next->value.point[1], 0.0)));
    node = node->next->next;
  }
  return lines;
}

std::vector<Point3D> InsertConnectionPoints(const resbuf_16* chain) {
  std::vector<Point3D> points;
  for (const auto& line : InsertConnectionLines(chain)) points.push_back(line.first);
  return points;
}

bool IsWrittenDuctPiece(const resbuf_16* insert) {
  std::string type;
  std::string position;
  // Only the presence of "_POSITION" matters; its text is not looked at.
  return XdataGetValue(insert, "_TYPE", type) == 1 && qor::route::TextToInt(type) == RouteDesign::kStraightDuct &&
         XdataGetValue(insert, "_POSITION", position) == 1;
}

std::optional<PartChoice> ChoiceOfWrittenPart(const resbuf_16* insert, ItemRecordset* database) {
  std::string id;
  std::string type;
  if (database == nullptr || XdataGetValue(insert, "ID", id) != 1 || XdataGetValue(insert, "_TYPE", type) != 1) {
    return std::nullopt;
  }
  // The type goes through TextToInt and back, so the filter gets a plain number whatever the
  // stored text holds.
  const std::string filter =
      "ID LIKE " + qor::route::QuotedPattern(id) + " AND (Type=" + std::to_string(qor::route::TextToInt(type)) + ")";
  int recordId = -1;
  // The order matters: the record found supplies the id that GoToRecord takes, and the first call
  // to fail ends the chain.
  if (database->FindFirst(filter.c_str()) != kItemDbOk || database->GetRecordId(&recordId) != kItemDbOk ||
      database->GoToRecord(recordId) != kItemDbOk) {
    return std::nullopt;
  }
  PartChoice choice;
  choice.RecordId = recordId;
  choice.ItemId = id;
  choice.Definition = ReadInsertionMarker(insert);
  std::string mirrored;
  choice.Mirrored = XdataGetValue(insert, "_MIRROR", mirrored) == 1 && mirrored == "1";
  // A pointer of its own for the search, because InsertConnectionLines below needs insert still at
  // the chain's first node.
  const resbuf_16* data = insert;
  if (ResbufFindApp(data, "QOR_DATA") != 1) return std::nullopt;
  choice.Values = CopyChain(data);

  PartConnectionArray connections;
  if (!ReadPartConnections(database, choice.Definition, nullptr, connections)) return std::nullopt;
  int anchor = 0;
  FindConnectionByName(connections, "A", anchor);
  const std::vector<std::pair<Point3D, Point3D>> lines = InsertConnectionLines(insert);
  // The anchor counts from 1 and the lines from 0: with three lines, 1 to 3 pass and become 0 to
  // 2. An insert without a marker has no lines and so ends here as well.
  if (anchor < 1 || static_cast<std::size_t>(anchor) > lines.size()) return std::nullopt;
  choice.TakeConnections(lines, static_cast<std::size_t>(anchor - 1));
  return choice;
}

/*
 * Measures an item of the cut from its connections and converts between slopes and height drops.
 * Two sets of connections are kept apart: the plan's, which give the item's length, and the
 * definition's, which tell whether the symbol runs straight and how long it is. Nearly all the
 * measuring depends on the entry letter, so that has to be set first; ordering the items even
 * swaps it for a moment to measure an item through another inlet.
 */
#include "cut/cut_item.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "info/entity_chain.h"
#include "info/plane_geometry.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Normalized(double angle) {
  NormalizeAngle(angle);
  return angle;
}

// The smaller angle between two directions, 0 to π.
double AngleBetween(double a, double b) {
  // Directions of 10 and 350 degrees differ by 340 here; the smaller way round, 20, is returned.
  const double d = std::fabs(Normalized(a) - Normalized(b));
  return std::min(d, kTwoPi - d);
}

// The entry connection of the definition: B for an item entered through its A, else the entry letter's own.
char EntryRecordLetter(char entryLetter) { return entryLetter == 'A' || entryLetter == 'a' ? 'B' : entryLetter; }

}  // namespace

// Entered through C, the length runs from C to where its axis meets the line A-B; if they do not
// meet, the A-B distance is used. A missing A or B gives 0.
double CutItem::GetLength(bool skip) const {
  if (skip) return 0.0;
  const ItemConnector* a = ConnectorFind('A', connectors);
  const ItemConnector* b = ConnectorFind('B', connectors);
  if (a == nullptr || b == nullptr) return 0.0;
  if (entryLetter == 'C' || entryLetter == 'c') {
    if (const ItemConnector* c = EntryConnector()) {
      double x = 0.0;
      double y = 0.0;
      if (IntersectLines(a->point.x, a->point.y, b->point.x, b->point.y, c->point.x, c->point.y, c->direction.x,
                         c->direction.y, &x, &y, nullptr) != 0) {
        return Distance2D(c->point.x, c->point.y, x, y);
      }
    }
  }
  const double d = Distance2D(a->point.x, a->point.y, b->point.x, b->point.y);
  // The factor scales the straight distance, so a turning run is not followed here: 2.5 with a
  // factor of 1.2 gives 3.
  if (bounceCode == kBounceTimesLength) return d * bounceLength;
  // A run that turns between its ends: the way through the point where the two connections' axes meet.
  if (AngleBetween(AngleOf(a->point, a->direction), AngleOf(b->direction, b->point)) > 0.01) {
    double x = 0.0;
    double y = 0.0;
    if (IntersectLines(a->point.x, a->point.y, a->direction.x, a->direction.y, b->point.x, b->point.y,
                       b->direction.x, b->direction.y, &x, &y, nullptr) != 0) {
      return Distance2D(a->point.x, a->point.y, x, y) + Distance2D(x, y, b->point.x, b->point.y);
    }
  }
  return d;
}

// The exact letter goes first, so that an item with both C and c yields the one it was entered by.
// The pointer is into the item's own vector and lasts only until that changes.
const ItemConnector* CutItem::EntryConnector() const {
  for (const ItemConnector& connector : connectors) {
    if (connector.letter == entryLetter) return &connector;
  }
  return ConnectorFind(entryLetter, connectors);
}

// The stored bend angle is in degrees, folded to at most 180 (270 becomes 90); the tolerance is in
// radians. An early return leaves the old angle as it was.
bool CutItem::IsStraight(double tolerance, bool storeAngle) {
  if (bounceCode == kBounceReplacement) return false;
  const ItemConnector* a = ConnectorFind('A', definitionConnectors);
  const ItemConnector* entry = ConnectorFind(EntryRecordLetter(entryLetter), definitionConnectors);
  if (a == nullptr || entry == nullptr) return false;
  if (storeAngle) {
    double angle = Normalized(AngleOf(a->direction, a->point) - AngleOf(entry->point, entry->direction));
    angle *= 180.0 / std::numbers::pi;
    bendAngle = angle > 180.0 ? 360.0 - angle : angle;
  }
  return SymbolRunsStraight(tolerance);
}

bool CutItem::SymbolRunsStraight(double tolerance) const {
  const ItemConnector* a = ConnectorFind('A', definitionConnectors);
  const ItemConnector* entry = ConnectorFind(EntryRecordLetter(entryLetter), definitionConnectors);
  if (a == nullptr || entry == nullptr) return false;
  double d = std::fabs(Normalized(AngleOf(a->point, a->direction)) - Normalized(AngleOf(entry->direction, entry->point)));
  // Angles just either side of zero differ by almost a full turn; taking the turn off makes them
  // count as equal.
  if (d >= kTwoPi - tolerance) d -= kTwoPi;
  return d <= tolerance;
}

double CutItem::SymbolLength() const {
  const ItemConnector* a = ConnectorFind('A', definitionConnectors);
  const ItemConnector* entry = ConnectorFind(EntryRecordLetter(entryLetter), definitionConnectors);
  if (a == nullptr || entry == nullptr) return 0.0;
  return Distance2D(a->point.x, a->point.y, entry->point.x, entry->point.y);
}

void CutItem::TakePlainLine(double length) {
  constexpr int kByLayer = 256;
  definition = PackedChain(ResbufChain(MakeLineChain("0", {0, 0, 0}, {length, 0, 0}, kByLayer)).get());
  // The connections as a catalogue's straight piece has them: A at the origin leaving along -X, the entry at the
  // other end leaving along +X.
  ItemConnector a;
  a.point = {0, 0, 0};
  a.direction = {-1, 0, 0};
  a.letter = 'A';
  ItemConnector entry;
  entry.point = {length, 0, 0};
  // A direction is a second point on the axis, not a vector, hence length + 1.
  entry.direction = {length + 1, 0, 0};
  entry.letter = entryLetter;
  definitionConnectors = {a, entry};
}

// A bend's slope holds millimetres, so 250 drops 0.25. Otherwise it is per cent along the sloping
// length: 2 over 10 drops just under 0.2.
double CutItem::HeightDrop() const {
  if (bend != 0) return slope * 0.001;
  return std::sin(std::atan2(slope, 100.0)) * length;
}

// The length is the sloping one: length 5 and drop 3 leave 4 across, so 75 per cent, and a drop of
// -3 gives -75.
double SlopePercent(double length, double h, bool& ok) {
  constexpr double kLimit = 1e8;
  ok = false;
  if (std::fabs(length - h) < 0.00001) return kLimit;
  double v = 100.0 * std::sqrt(h * h / (length * length - h * h));
  // Catches a drop greater than the length (root of a negative) and one of exactly minus the
  // length (division by zero).
  if (!std::isfinite(v)) return kLimit;
  ok = true;
  if (h < 0) v = -v;
  return std::clamp(v, -kLimit, kLimit);
}

// Compares x and y separately and ignores z; a difference equal to the tolerance is not near.
bool PointsNear(const InfoPoint& a, const InfoPoint& b, double tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

int ReadDefinitionConnectors(const resbuf_16* definition, std::vector<ItemConnector>& connectors,
                             const char* parameterText, int definitionIndex) {
  connectors.clear();
  for (const resbuf_16* entity = definition; entity != nullptr; entity = entity->next) {
    if (entity->code != 0 || !IsOnDefpoints(entity) || GetEntityColor(entity) != 7) continue;
    ItemConnector connector;
    ParseConnectorText(parameterText, definitionIndex, static_cast<int>(connectors.size()), connector);
    // Parameter texts end their lines with CR LF: the size text keeps no CR.
    if (char* cr = std::strchr(connector.size, '\r')) *cr = '\0';
    // Only the first group 10 counts, and a group 11 before it is passed over. An entity lacking
    // either is still added, which keeps the later ones in step with their parameter records.
    bool point = false;
    for (const resbuf_16* node = entity->next; node != nullptr && node->code != 0; node = node->next) {
      if (node->code == 10 && !point) {
        connector.point = {node->value.point[0], node->value.point[1], node->value.point[2]};
        point = true;
      } else if (node->code == 11 && point) {
        connector.direction = {node->value.point[0], node->value.point[1], node->value.point[2]};
        break;
      }
    }
    connectors.push_back(connector);
  }
  return static_cast<int>(connectors.size());
}

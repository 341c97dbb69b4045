#include "support/generators/item_set.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <tuple>

#include "support/dxf_drawing.h"

namespace qor::test {
namespace {

constexpr double kPi = std::numbers::pi;

// The keys a generated item may hold and the values each takes: numbers as users write them (with units, with a
// decimal comma) and words.
struct KeyPool {
  const char* key;
  std::vector<std::string> values;
};
const std::array<KeyPool, 4>& Keys() {
  static const std::array<KeyPool, 4> keys = {{
      {"_DN", {"15", "20", "100", "15 mm"}},
      {"_MAT", {"Cu", "Fe", "PVC"}},
      {"_PN", {"6", "10", "1,6"}},
      {"_SLOPE", {"2 %", "1 %", "1,5 %"}},
  }};
  return keys;
}

// The IDs, of every database and in either case.
const std::vector<std::string>& Ids() {
  static const std::vector<std::string> ids = {"V-1", "v-1", "R-4", "VPO-2", "T-1", "t-2",
                                               "Z-1", "z-3", "E-1", "e-2", "M-5"};
  return ids;
}

// The IDs of bubble pairs: the left ones and their partners on the right, written as users write them.
const std::vector<std::string>& BubbleIds() {
  static const std::vector<std::string> ids = {"O1/L", "O1/P", "O2/L", "o2/p", "O2/R", "b3/l", "B3/R", "B4"};
  return ids;
}

using Point3 = std::array<double, 3>;

// A point of the item's own frame (metres) as it lies in the drawing: turned, moved, in the drawing's units.
struct Frame {
  double x, y, turn, perMetre;
  Point3 operator()(double u, double v, double w = 0) const {
    const double a = turn * kPi / 180.0;
    return {(x + u * std::cos(a) - v * std::sin(a)) * perMetre, (y + u * std::sin(a) + v * std::cos(a)) * perMetre,
            w * perMetre};
  }
};

std::string P(int code, const Point3& p) { return Point(code, p[0], p[1], p[2]); }

std::string ItemData(const SetItem& item) {
  std::string data = G(1001, "QOR_DATA") + G(1000, item.id);
  for (const auto& [key, value] : item.keys) data += G(1000, key) + G(1000, value);
  return data;
}

// The bulge of a quarter circle: tan(90 degrees / 4).
const double kQuarterBulge = std::tan(kPi / 8);

}  // namespace

const char* KindName(DrawnKind kind) {
  switch (kind) {
    case DrawnKind::kLine: return "line";
    case DrawnKind::kArc: return "arc";
    case DrawnKind::kBulgedPolyline: return "bulged polyline";
    case DrawnKind::kPolyline3d: return "3-D polyline";
    case DrawnKind::kSpline: return "spline";
    case DrawnKind::kRationalSpline: return "rational spline";
    case DrawnKind::kCircle: return "circle";
    case DrawnKind::kClosedPolyline: return "closed polyline";
    case DrawnKind::kBlock: return "block reference";
  }
  return "?";
}

// The hand figures. A line `size` long in the plan rising `other` (when tilted): Pythagoras. An arc of radius
// `size` sweeping `other` degrees: r * angle. A straight stretch `size` long, then a half circle (bulge 1) over a
// chord `other`, radius other / 2: other * pi / 2; or a quarter circle (bulge tan 22.5 degrees) over it, radius
// other / sqrt 2: pi / 2 * other / sqrt 2. A 3-D polyline of two (three when `variant`) stretches of 3-4-5 triangles
// scaled to `size` each. A spline on a straight line `size` long. The rational spline of a half circle of radius
// `size`: pi * size.
double SetItem::Length() const {
  switch (kind) {
    case DrawnKind::kLine: return variant ? std::sqrt(size * size + other * other) : size;
    case DrawnKind::kArc: return size * other * kPi / 180.0;
    case DrawnKind::kBulgedPolyline:
      return size + (variant ? other * kPi / 2 : kPi / 2 * other / std::sqrt(2.0));
    case DrawnKind::kPolyline3d: return (variant ? 3 : 2) * size;
    case DrawnKind::kSpline: return size;
    case DrawnKind::kRationalSpline: return kPi * size;
    default: return 0.0;
  }
}

// A circle of radius `size`: pi r^2. A rectangle `size` by `other` whose far side is a half circle outwards over it
// (radius other / 2): size * other + pi * (other / 2)^2 / 2.
double SetItem::Area() const {
  switch (kind) {
    case DrawnKind::kCircle: return kPi * size * size;
    case DrawnKind::kClosedPolyline: return size * other + kPi * (other / 2) * (other / 2) / 2;
    default: return 0.0;
  }
}

std::string SetItem::Value(const std::string& key) const {
  for (const auto& [k, value] : keys) {
    if (k == key) return value;
  }
  return std::string();
}

char ItemDatabaseOf(const std::string& id) {
  const char first = id.empty() ? 'V' : static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
  return first == 'T' || first == 'Z' || first == 'E' ? first : 'V';
}

std::vector<std::string> ItemSet::Keys() const {
  std::vector<std::string> keys;
  for (const SetItem& item : items) {
    for (const auto& [key, value] : item.keys) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  }
  return keys;
}

std::string ItemSet::Dxf() const {
  const double u = unit.perMetre;
  std::string header = G(0, "SECTION") + G(2, "HEADER") + G(9, "$INSUNITS") + G(70, std::to_string(unit.insunits)) +
                       G(0, "ENDSEC");
  // QBLK holds a line 1 m long; QNEST a circle and a reference of QBLK turned and scaled.
  std::string blocks = G(0, "SECTION") + G(2, "BLOCKS");
  blocks += G(0, "BLOCK") + G(8, "0") + G(2, "QBLK") + G(70, "0") + Point(10, 0, 0) + G(0, "LINE") + G(8, "0") +
            Point(10, 0, 0) + Point(11, u, 0) + G(0, "ENDBLK") + G(8, "0");
  blocks += G(0, "BLOCK") + G(8, "0") + G(2, "QNEST") + G(70, "0") + Point(10, 0, 0) + G(0, "CIRCLE") + G(8, "0") +
            Point(10, 0, 0) + G(40, 0.5 * u) + G(0, "INSERT") + G(8, "0") + G(2, "QBLK") + Point(10, u, 0) +
            G(41, 2.0) + G(42, 2.0) + G(50, 30.0) + G(0, "ENDBLK") + G(8, "0");
  blocks += G(0, "ENDSEC");

  std::string entities = G(0, "SECTION") + G(2, "ENTITIES");
  for (const SetItem& item : items) {
    const Frame at{item.x, item.y, item.turn, u};
    const std::string data = ItemData(item);
    const auto entity = [&](const char* type) { return G(0, type) + G(8, "0"); };
    switch (item.kind) {
      case DrawnKind::kLine:
        entities += entity("LINE") + P(10, at(0, 0)) + P(11, at(item.size, 0, item.variant ? item.other : 0)) + data;
        break;
      case DrawnKind::kArc: {
        // Through 0 degrees: from half the sweep before 0 to half after.
        const double start = item.variant ? 360.0 - item.other / 2 : item.turn;
        const double end = std::fmod(start + item.other, 360.0);
        entities += entity("ARC") + Point(10, item.x * u, item.y * u) + G(40, item.size * u) + G(50, start) +
                    G(51, end) + data;
        break;
      }
      case DrawnKind::kBulgedPolyline: {
        // The bulge's sign alone says which way the arc turns; both are as long.
        const double bulge = (item.variant ? 1.0 : kQuarterBulge) * (item.turn >= 180 ? -1.0 : 1.0);
        const Point3 a = at(0, 0), b = at(item.size, 0), c = at(item.size + item.other, 0);
        entities += entity("LWPOLYLINE") + G(90, 3.0) + G(70, "0") + G(10, a[0]) + G(20, a[1]) + G(10, b[0]) +
                    G(20, b[1]) + G(42, bulge) + G(10, c[0]) + G(20, c[1]) + data;
        break;
      }
      case DrawnKind::kPolyline3d: {
        const double k = item.size / 5;
        std::vector<Point3> points = {at(0, 0, 0), at(3 * k, 0, 4 * k), at(3 * k, 4 * k, 7 * k)};
        if (item.variant) points.push_back(at(3 * k, 4 * k, 2 * k));  // straight down 5k
        entities += entity("POLYLINE") + G(66, "1") + Point(10, 0, 0) + G(70, "8") + data;
        for (const Point3& p : points) entities += entity("VERTEX") + P(10, p) + G(70, "32");
        entities += entity("SEQEND");
        break;
      }
      case DrawnKind::kSpline: {
        entities += entity("SPLINE") + Point(210, 0, 0, 1) + G(70, "8") + G(71, "3") + G(72, "8") + G(73, "4") +
                    G(74, "0");
        for (double knot : {0, 0, 0, 0, 1, 1, 1, 1}) entities += G(40, knot);
        for (int i = 0; i < 4; ++i) entities += P(10, at(item.size * i / 3, 0));
        entities += data;
        break;
      }
      case DrawnKind::kRationalSpline: {
        const double r = item.size, h = std::sqrt(0.5);
        entities += entity("SPLINE") + Point(210, 0, 0, 1) + G(70, "12") + G(71, "2") + G(72, "8") + G(73, "5") +
                    G(74, "0");
        for (double knot : {0.0, 0.0, 0.0, 0.5, 0.5, 1.0, 1.0, 1.0}) entities += G(40, knot);
        for (double weight : {1.0, h, 1.0, h, 1.0}) entities += G(41, weight);
        for (const auto& [pu, pv] : std::vector<std::pair<double, double>>{{r, 0}, {r, r}, {0, r}, {-r, r}, {-r, 0}}) {
          entities += P(10, at(pu, pv));
        }
        entities += data;
        break;
      }
      case DrawnKind::kCircle:
        entities += entity("CIRCLE") + Point(10, item.x * u, item.y * u) + G(40, item.size * u) + data;
        break;
      case DrawnKind::kClosedPolyline: {
        // Mirrored (variant): x turned over, and the bulge with it, so that the half circle still bulges outwards.
        const double m = item.variant ? -1.0 : 1.0;
        const double w = item.size, h = item.other;
        const Point3 a = at(0, 0), b = at(m * w, 0), c = at(m * w, h), d = at(0, h);
        entities += entity("LWPOLYLINE") + G(90, 4.0) + G(70, "1") + G(10, a[0]) + G(20, a[1]) + G(10, b[0]) +
                    G(20, b[1]) + G(42, m) + G(10, c[0]) + G(20, c[1]) + G(10, d[0]) + G(20, d[1]) + data;
        break;
      }
      case DrawnKind::kBlock:
        // Scaled by size and other, mirrored (a negative x scale) when turned past 180 degrees.
        entities += entity("INSERT") + G(2, item.variant ? "QNEST" : "QBLK") + Point(10, item.x * u, item.y * u) +
                    G(41, item.turn >= 180 ? -item.size : item.size) + G(42, item.other) + G(50, item.turn) + data;
        break;
    }
  }
  entities += G(0, "ENDSEC");
  return header + blocks + entities + G(0, "EOF");
}

void showValue(const ItemSet& set, std::ostream& os) {
  os << "{" << set.unit.name << ", " << set.items.size() << " items:";
  for (const SetItem& item : set.items) {
    os << "\n  " << item.id << " " << KindName(item.kind) << " size " << item.size << " other " << item.other
       << (item.variant ? " variant" : "") << " at (" << item.x << ", " << item.y << ") turned " << item.turn
       << " -> length " << item.Length() << " area " << item.Area();
    for (const auto& [key, value] : item.keys) os << " " << key << "=\"" << value << "\"";
  }
  os << "}";
}

std::string WriteItemSet(const ItemSet& set) {
  std::string text = "unit " + std::to_string(set.unit.insunits) + "\n";
  for (const SetItem& item : set.items) {
    text += item.id + "\t" + KindName(item.kind) + "\t" + Number(item.size) + "\t" + Number(item.other) + "\t" +
            (item.variant ? "1" : "0") + "\t" + Number(item.x) + "\t" + Number(item.y) + "\t" + Number(item.turn);
    for (const auto& [key, value] : item.keys) text += "\t" + key + "\t" + value;
    text += "\n";
  }
  return text;
}

bool ReadItemSet(const std::string& text, ItemSet& set) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line.rfind("unit ", 0) != 0) return false;
  const int insunits = std::atoi(line.c_str() + 5);
  bool known = false;
  for (const DrawingUnit& u : {kMillimetres, kCentimetres, kMetres, kInches, kFeet}) {
    if (u.insunits == insunits) set.unit = u, known = true;
  }
  if (!known) return false;
  set.items.clear();
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    std::vector<std::string> fields;
    for (std::size_t at = 0;;) {
      const std::size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    if (fields.size() < 8 || fields.size() % 2 != 0) return false;
    SetItem item;
    item.id = fields[0];
    bool kindKnown = false;
    for (int k = 0; k <= static_cast<int>(DrawnKind::kBlock); ++k) {
      if (fields[1] == KindName(static_cast<DrawnKind>(k))) item.kind = static_cast<DrawnKind>(k), kindKnown = true;
    }
    if (!kindKnown) return false;
    item.size = std::atof(fields[2].c_str());
    item.other = std::atof(fields[3].c_str());
    item.variant = fields[4] == "1";
    item.x = std::atof(fields[5].c_str());
    item.y = std::atof(fields[6].c_str());
    item.turn = std::atof(fields[7].c_str());
    for (std::size_t k = 8; k + 1 < fields.size(); k += 2) item.keys.emplace_back(fields[k], fields[k + 1]);
    set.items.push_back(std::move(item));
  }
  return !set.items.empty();
}

namespace gen {
namespace {

// The keys of an item: each of the pool missing (most often, and what a key shrinks to), empty, or with a value;
// held in the pool's order or the reverse.
rc::Gen<std::vector<std::pair<std::string, std::string>>> keys() {
  const auto state = rc::gen::weightedOneOf<int>({{3, rc::gen::just(-1)}, {1, rc::gen::just(-2)},
                                                  {3, rc::gen::inRange(0, 4)}});
  return rc::gen::map(rc::gen::pair(rc::gen::container<std::vector<int>>(Keys().size(), state),
                                    rc::gen::arbitrary<bool>()),
                      [](const std::pair<std::vector<int>, bool>& chosen) {
                        std::vector<std::pair<std::string, std::string>> held;
                        for (std::size_t k = 0; k < Keys().size(); ++k) {
                          const int s = chosen.first[k];
                          if (s == -1) continue;
                          const auto& values = Keys()[k].values;
                          held.emplace_back(Keys()[k].key, s == -2 ? std::string() : values[s % values.size()]);
                        }
                        if (chosen.second) std::reverse(held.begin(), held.end());
                        return held;
                      });
}

// Sizes in steps of a quarter metre from 0.25 m to 12 m; sweeps in whole degrees from 10 to 350.
rc::Gen<double> metres() {
  return rc::gen::map(rc::gen::inRange(1, 49), [](int quarters) { return quarters / 4.0; });
}

rc::Gen<SetItem> item(const std::vector<std::string>& ids, bool withKeys, std::vector<DrawnKind> kinds) {
  return rc::gen::apply(
      [](std::string id, std::vector<std::pair<std::string, std::string>> held, DrawnKind kind, double size,
         double other, int sweep, bool variant, int x, int y, int turn) {
        SetItem made;
        made.id = std::move(id);
        made.keys = std::move(held);
        made.kind = kind;
        made.size = size;
        made.other = kind == DrawnKind::kArc ? sweep : other;
        made.variant = variant;
        made.x = x;
        made.y = y;
        made.turn = turn;
        return made;
      },
      rc::gen::elementOf(ids),
      withKeys ? keys() : rc::gen::just(std::vector<std::pair<std::string, std::string>>{}),
      rc::gen::elementOf(kinds), metres(), metres(), rc::gen::inRange(10, 351), rc::gen::arbitrary<bool>(),
      rc::gen::inRange(-500, 500), rc::gen::inRange(-500, 500), rc::gen::inRange(0, 360));
}

rc::Gen<DrawingUnit> unit() { return rc::gen::elementOf(std::vector<DrawingUnit>{kMillimetres, kMetres, kFeet}); }

// A set of `count` items, each taking the ID and keys of one of a few kinds of item (so that items that read alike
// meet and merge) and its own drawing.
rc::Gen<ItemSet> set(rc::Gen<SetItem> one, int most) {
  return rc::gen::mapcat(rc::gen::inRange(1, most + 1), [one](int count) {
    return rc::gen::apply(
        [](DrawingUnit u, std::vector<SetItem> kinds, std::vector<SetItem> items, std::vector<int> kindOf) {
          ItemSet made;
          made.unit = u;
          // 0 to 2 one of the kinds, 3 its own ID and keys.
          for (std::size_t i = 0; i < items.size(); ++i) {
            if (kindOf[i] >= static_cast<int>(kinds.size())) continue;
            const SetItem& kind = kinds[static_cast<std::size_t>(kindOf[i])];
            items[i].id = kind.id;
            items[i].keys = kind.keys;
          }
          made.items = std::move(items);
          return made;
        },
        unit(), rc::gen::container<std::vector<SetItem>>(3, one),
        rc::gen::container<std::vector<SetItem>>(static_cast<std::size_t>(count), one),
        rc::gen::container<std::vector<int>>(static_cast<std::size_t>(count), rc::gen::inRange(0, 4)));
  });
}

}  // namespace

rc::Gen<ItemSet> itemSet(int most) {
  return set(item(Ids(), true,
                  {DrawnKind::kLine, DrawnKind::kArc, DrawnKind::kBulgedPolyline, DrawnKind::kPolyline3d,
                   DrawnKind::kSpline, DrawnKind::kRationalSpline, DrawnKind::kCircle, DrawnKind::kClosedPolyline,
                   DrawnKind::kBlock}),
             most);
}

rc::Gen<ItemSet> bubbleSet(int most) {
  // Each bubble its own ID: with few IDs, pairs of one number on both sides come often.
  return rc::gen::mapcat(rc::gen::inRange(1, most + 1), [](int count) {
    return rc::gen::apply(
        [](DrawingUnit u, std::vector<SetItem> items) {
          ItemSet made;
          made.unit = u;
          made.items = std::move(items);
          return made;
        },
        unit(),
        rc::gen::container<std::vector<SetItem>>(static_cast<std::size_t>(count),
                                                 item(BubbleIds(), false, {DrawnKind::kLine, DrawnKind::kCircle})));
  });
}

}  // namespace gen
}  // namespace qor::test

/*
 * Builds sewer networks out of pipes, manholes, bends, drops, junctions and gullies, works out the
 * profile to expect, and writes them as DXF or as text that can be read back. A plan becomes an
 * item with connections in block millimetres; the builder then places items in metres, fitting
 * each outlet A onto the inlet it feeds. The main line has to be placed first, because branches
 * and crossings look up its connections. The builder also records which connections are meant to
 * meet, so that Build can mark a network with accidental joints as invalid, and the generator
 * discards those.
 */
#include "support/generators/sewer_network.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <stdexcept>

namespace qor::test {
namespace {

constexpr double kPi = std::numbers::pi;
// The bend's connection points, its length and its fall are derived from this one radius, so they
// stay consistent when it changes.
constexpr double kBendRadius = 0.25;  // metres
// Sine and cosine of 45 degrees, about 0.7071.
const double kS = std::sqrt(0.5);

double Radians(double degrees) { return degrees * kPi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / kPi; }

// The fall of a straight run of plan length L at s per cent.
double Fall(double length, double slope) { return length * std::sin(std::atan(slope / 100.0)); }

// The two letters are the inlets on either side; the case tells them apart, so it must be kept.
bool SideEntry(const SewerItemPlan& plan) { return plan.entry == 'C' || plan.entry == 'c'; }

// Gives null when the item lacks the letter. The pointer leads into the item's own list and lasts
// only while that list is unchanged.
const SewerNetworkItem::Connection* ConnectionOf(const SewerNetworkItem& item, char letter) {
  for (const auto& c : item.connections) {
    if (c.letter == letter) return &c;
  }
  return nullptr;
}

// A connection of the item as it lies in the network's frame: its point (metres) and outward heading (degrees).
struct Placed {
  PlanPoint at;
  double heading;
};
// Mirrors in y first, then turns millimetres into metres, rotates and moves. A manhole's B at
// (500, 0), rotated by 90 degrees and inserted at the origin, lands at (0, 0.5) heading 90.
Placed PlaceConnection(const SewerNetworkItem& item, const SewerNetworkItem::Connection& c) {
  const double y = item.mirrored ? -c.y : c.y;
  const double dy = item.mirrored ? -c.dy : c.dy;
  const double r = Radians(item.rotation);
  const double x = c.x / 1000.0;
  const double ym = y / 1000.0;
  // The heading is not brought into 0 to 360. Sines and cosines do not mind, but headings should
  // not be compared as numbers.
  return {{item.insert.x + x * std::cos(r) - ym * std::sin(r), item.insert.y + x * std::sin(r) + ym * std::cos(r), 0},
          item.rotation + Degrees(std::atan2(dy, c.dx))};
}

// Writes the shortest text that reads back as the same double, with a decimal point whatever the
// locale.
std::string Number(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}
// One DXF group: the code padded to three places, then the value on its own line.
std::string G(int code, const std::string& value) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d", code);
  return std::string(number) + "\n" + value + "\n";
}
std::string G(int code, double value) { return G(code, Number(value)); }
// Build takes the letter from the last character and the label from what stands before the first
// blank, so labels must not contain blanks.
std::string Key(const std::string& label, char letter) { return label + " " + letter; }
// Puts the two keys in order, so a meeting is found whichever side is named first.
std::pair<std::string, std::string> Meeting(std::string a, std::string b) {
  if (b < a) std::swap(a, b);
  return {a, b};
}

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

}  // namespace

// Derives everything about an item that does not depend on its place: block id, type, connections,
// data and length. The line, insertion point, rotation and outcome are left to the callers.
SewerNetworkItem SewerItemOf(const SewerItemPlan& plan) {
  SewerNetworkItem item;
  item.plan = plan;
  using C = SewerNetworkItem::Connection;
  // An arc from A at the origin to B. At 45 degrees B is at (176.8, 73.2) mm, heading 45 degrees
  // outward. Flow runs from B to A and so turns right; mirroring makes it a left bend.
  auto bend = [&](int degrees) {
    const double d = Radians(degrees);
    item.id = degrees == 45 ? "ZKA0000-0002" : "ZKA0000-0003";
    item.type = 899;
    item.connections = {C{'A', 0, 0, -1, 0},
                        C{'B', 1000 * kBendRadius * std::sin(d), 1000 * kBendRadius * (1 - std::cos(d)), std::cos(d),
                          std::sin(d)}};
    item.mirrored = plan.left;
  };
  std::vector<std::pair<std::string, std::string>> data = {{"_LABEL", plan.label}};
  auto slope = [&] {
    // Without a slope text the entry is left out entirely, which is how an item says that it keeps
    // the default slope.
    if (!plan.slopeText.empty()) data.emplace_back("_SLOPE", plan.slopeText);
  };
  auto drop = [&] {
    data.emplace_back("_BOUNCE_CODE", "4");
    data.emplace_back("_BOUNCE_LENGTH", "1.5");
    data.emplace_back("_BOUNCE_REPLACE_ID", "ZKA0000-0007");
  };
  switch (plan.kind) {
    case SewerKind::kPipe:
    case SewerKind::kDrop:
      item.id = "ZKA0000-0001";
      item.type = 387;
      // The block is drawn at its true length along +X, so 4.25 m puts B at 4250.
      item.connections = {C{'A', 0, 0, -1, 0}, C{'B', 1000 * plan.length, 0, 1, 0}};
      slope();
      data.emplace_back("L", Number(1000 * plan.length));
      if (plan.kind == SewerKind::kDrop) drop();
      break;
    case SewerKind::kManhole:
      item.id = "ZSA0000-0001";
      item.type = 4483;
      item.connections = {C{'A', -500, 0, -1, 0}, C{'B', 500, 0, 1, 0}};
      // A manhole entered from the side gets both side inlets even if the plan did not ask for
      // them; without them Line would find no entry and throw.
      if (plan.sideInlets || SideEntry(plan)) {
        item.connections.push_back(C{'C', 0, 500, 0, 1});
        item.connections.push_back(C{'c', 0, -500, 0, -1});
      }
      slope();
      break;
    case SewerKind::kBend: bend(plan.degrees); break;
    case SewerKind::kBackdrop:
      // The angle is fixed here, whatever degrees the plan holds.
      bend(87);
      drop();
      break;
    case SewerKind::kJunction:
      item.id = "ZKA0000-0004";
      item.type = 1411;
      // C comes to about (419.2, 299.2), heading 45 degrees away from the run. The length and fall
      // of a side entry rest on the same 80 and 310.
      item.connections = {C{'A', 0, 0, -1, 0}, C{'B', 400, 0, 1, 0}, C{'C', 200 + 310 * kS, 80 + 310 * kS, kS, kS}};
      slope();
      if (!plan.slopeAtC.empty()) data.emplace_back("_SLOPE_C", plan.slopeAtC);
      break;
    case SewerKind::kGully:
      item.id = "ZVP0000-0001";
      item.type = 65825;
      // A gully has an outlet only, so it can stand at the head of a line but nothing can be
      // placed above it.
      item.connections = {C{'A', 0, 0, -1, 0}};
      break;
  }
  item.data = std::move(data);
  item.length = SewerItemLength(plan);
  return item;
}

// The length an item adds to the way along a line, in metres. It depends on the connection the
// line enters by, so the same manhole counts 1 m straight through and 0.5 m from the side.
double SewerItemLength(const SewerItemPlan& plan) {
  switch (plan.kind) {
    case SewerKind::kPipe:
    case SewerKind::kDrop: return plan.length;
    // From a side inlet to the axis of the run, along the inlet's axis.
    case SewerKind::kManhole: return SideEntry(plan) ? 0.5 : 1.0;
    // Both tangents are counted, from the ends to the corner where the axes cross, not the arc.
    // That is 0.207 m at 45 degrees and 0.474 m at 87.
    case SewerKind::kBend: return 2 * kBendRadius * std::tan(Radians(plan.degrees) / 2);
    case SewerKind::kBackdrop: return 2 * kBendRadius * std::tan(Radians(87) / 2);
    // C stands 80 + 310 sin 45 off the run, leaving at 45 degrees: 80 sqrt 2 + 310 mm along its axis to the run.
    case SewerKind::kJunction: return SideEntry(plan) ? (80 * std::sqrt(2.0) + 310) / 1000 : 0.4;
    case SewerKind::kGully: return 0.0;
  }
  return 0.0;
}

// How far the level drops from the item's entry to its outlet, in metres. Build subtracts these
// one after another to get the expected profile.
double SewerItemFall(const SewerItemPlan& plan) {
  switch (plan.kind) {
    // A drop's piece falls nothing; the drop falls by its own slope.
    case SewerKind::kPipe:
    // The sine of the slope's angle is used, not its tangent: 10 m at 2 per cent fall 0.19996 m,
    // not 0.2.
    case SewerKind::kDrop: return Fall(plan.length, plan.slope);
    // Its side inlets stand 500 mm above its invert.
    case SewerKind::kManhole: return SideEntry(plan) ? 0.5 : Fall(1.0, plan.slope);
    // The rise of the arc's B over its A: 0.073 m at 45 degrees, 0.237 m for the backdrop's 87.
    case SewerKind::kBend: return kBendRadius * (1 - std::cos(Radians(plan.degrees)));
    case SewerKind::kBackdrop: return kBendRadius * (1 - std::cos(Radians(87)));
    // Entered through C and turned onto the level run, its A lies (419.203 - 299.203) sin 45 mm lower.
    case SewerKind::kJunction: return SideEntry(plan) ? 0.120 * kS : Fall(0.4, plan.slope);
    case SewerKind::kGully: return 0.0;
  }
  return 0.0;
}

// Gives the first item with the label, or null. The pointer leads into items and is lost when that
// vector changes.
const SewerNetworkItem* SewerNetwork::Find(const std::string& label) const {
  for (const SewerNetworkItem& item : items) {
    if (item.plan.label == label) return &item;
  }
  return nullptr;
}

bool SewerNetwork::Tells(SewerNetworkItem::Outcome outcome) const {
  return std::any_of(items.begin(), items.end(), [&](const SewerNetworkItem& i) { return i.outcome == outcome; });
}

void showValue(const SewerNetwork& network, std::ostream& os) {
  // Both tables are indexed by enumerator value, so their order has to follow the enumerations.
  static const char* const kOutcomes[] = {"in profile", "joining", "not connected", "no inlet", "no line"};
  static const char* const kKinds[] = {"pipe", "manhole", "bend", "drop", "backdrop", "junction", "gully"};
  os << "sewer network of " << network.items.size() << " items:\n";
  for (const SewerNetworkItem& item : network.items) {
    const SewerItemPlan& s = item.plan;
    os << "  " << item.line << " " << s.label << " " << kKinds[static_cast<int>(s.kind)];
    if (s.kind == SewerKind::kPipe || s.kind == SewerKind::kDrop) os << " " << s.length << " m";
    if (s.kind == SewerKind::kBend) os << " " << s.degrees << (s.left ? " left" : " right");
    os << " slope \"" << s.slopeText << "\" entered " << s.entry << (s.sideInlets ? " (with C and c)" : "")
       << ", at (" << item.insert.x << ", " << item.insert.y << ") turned " << item.rotation << ": "
       << kOutcomes[item.outcome];
    // Build sets levels only for items in the profile, so they are shown only there.
    if (item.outcome == SewerNetworkItem::kInProfile) os << " " << item.start << " -> " << item.end;
    os << "\n";
  }
}

// Turns and moves the item so that its A lies at the given point and faces outletHeading, then
// appends it. The reference returned leads into items_ and holds only until the next item is
// added.
SewerNetworkItem& SewerNetworkBuilder::Place(SewerNetworkItem item, PlanPoint at, double outletHeading) {
  const SewerNetworkItem::Connection& a = *ConnectionOf(item, 'A');
  const double ady = item.mirrored ? -a.dy : a.dy;
  // A points along -X in the blocks, at 180 degrees, so an outlet heading of 0 rotates a plain
  // item by -180.
  item.rotation = outletHeading - Degrees(std::atan2(ady, a.dx));
  // With the insertion point at zero, PlaceConnection gives just the rotated offset of A.
  // Subtracting that from the target gives the real insertion point.
  item.insert = {0, 0, 0};
  const Placed aAtOrigin = PlaceConnection(item, a);
  item.insert = {at.x - aAtOrigin.at.x, at.y - aAtOrigin.at.y, 0};
  items_.push_back(std::move(item));
  return items_.back();
}

// Builds from the lower end upwards, because only the outlet of the last item is given. The
// heading is the direction in which that outlet faces.
SewerNetworkBuilder& SewerNetworkBuilder::Line(const std::string& name, PlanPoint end, double heading,
                                               std::vector<SewerItemPlan> plans) {
  std::vector<SewerNetworkItem> placed;
  PlanPoint at = end;
  double outlet = heading;
  const std::size_t first = items_.size();
  // Counts down to 0 without letting the unsigned index wrap; an empty list places nothing.
  for (std::size_t k = plans.size(); k-- > 0;) {
    SewerNetworkItem item = SewerItemOf(plans[k]);
    item.line = name;
    SewerNetworkItem& done = Place(std::move(item), at, outlet);
    // The head has nothing above it, so its entry is neither looked up nor recorded.
    if (k == 0) break;
    const SewerNetworkItem::Connection* entry = ConnectionOf(done, done.plan.entry);
    if (entry == nullptr) throw std::logic_error("a sewer item entered by a connection it lacks: " + done.plan.label);
    const Placed inlet = PlaceConnection(done, *entry);
    // Recorded as intended, since Build would otherwise take this joint for an accidental one.
    meetings_.insert(Meeting(Key(plans[k - 1].label, 'A'), Key(done.plan.label, done.plan.entry)));
    at = inlet.at;
    // The next outlet faces the inlet it feeds. With the end at (0, 0) and heading 0, a 5 m pipe
    // has its B at (-5, 0) facing -180, so the item above gets heading 0 again.
    outlet = inlet.heading + 180.0;
  }
  // Head to end, as drawn.
  std::reverse(items_.begin() + static_cast<std::ptrdiff_t>(first), items_.end());
  return *this;
}

// Adds a line whose last outlet sits on an inlet already placed, and notes which line it enters. A
// label or letter not found makes PointOf throw.
SewerNetworkBuilder& SewerNetworkBuilder::LineInto(const std::string& name, const std::string& into, char letter,
                                                   std::vector<SewerItemPlan> items) {
  for (const SewerNetworkItem& item : items_) {
    if (item.plan.label == into) joins_[name] = item.line;
  }
  // This has to read the last label before the list is moved into Line.
  if (!items.empty()) meetings_.insert(Meeting(Key(items.back().label, 'A'), Key(into, letter)));
  return Line(name, PointOf(into, letter), HeadingOf(into, letter) + 180.0, std::move(items));
}

// Permits two connections to coincide without placing anything. It is needed where lines cross at
// a joint.
SewerNetworkBuilder& SewerNetworkBuilder::Allow(const std::string& label, char letter, const std::string& other,
                                                char otherLetter) {
  meetings_.insert(Meeting(Key(label, letter), Key(other, otherLetter)));
  return *this;
}

// The point in metres of a connection already placed. Only lines added so far are searched, so the
// order of the builder's calls matters.
PlanPoint SewerNetworkBuilder::PointOf(const std::string& label, char letter) const {
  for (const SewerNetworkItem& item : items_) {
    if (item.plan.label != label) continue;
    if (const SewerNetworkItem::Connection* c = ConnectionOf(item, letter)) return PlaceConnection(item, *c).at;
  }
  throw std::logic_error("no connection " + std::string(1, letter) + " of " + label);
}

// The outward heading; a line that is to enter here needs it turned by 180 degrees.
double SewerNetworkBuilder::HeadingOf(const std::string& label, char letter) const {
  for (const SewerNetworkItem& item : items_) {
    if (item.plan.label != label) continue;
    if (const SewerNetworkItem::Connection* c = ConnectionOf(item, letter)) return PlaceConnection(item, *c).heading;
  }
  throw std::logic_error("no connection " + std::string(1, letter) + " of " + label);
}

SewerNetwork SewerNetworkBuilder::Build(const std::string& profileLine) const {
  SewerNetwork network;
  network.items = items_;
  network.profilePoint = {0, -20, 0};
  // These point into network.items, which must not grow or be reordered while they are in use.
  std::vector<SewerNetworkItem*> main;
  for (SewerNetworkItem& item : network.items) {
    if (item.line == profileLine) main.push_back(&item);
  }
  // A gully at the head has no inlet to start a profile from. It is taken out before the count, so
  // a gully and one pipe do not make a line.
  if (!main.empty() && main.front()->plan.kind == SewerKind::kGully) {
    main.front()->outcome = SewerNetworkItem::kNoInlet;
    main.erase(main.begin());
  }
  // The lines that enter the profile's line, directly or through others.
  auto joins = [&](const std::string& line) {
    std::string at = line;
    // Follows the chain of joined lines downstream. The limit ends the search if the lines should
    // join in a ring.
    for (int steps = 0; steps < 100; ++steps) {
      const auto found = joins_.find(at);
      if (found == joins_.end()) return false;
      if (found->second == profileLine) return true;
      at = found->second;
    }
    return false;
  };
  // An outlet meeting an inlet (within a millimetre) where no joint was meant makes another network than the one
  // described; outlets meeting outlets, or inlets inlets, join nothing.
  std::vector<std::pair<std::string, Placed>> all;
  for (const SewerNetworkItem& item : network.items) {
    for (const auto& c : item.connections) all.emplace_back(Key(item.plan.label, c.letter), PlaceConnection(item, c));
  }
  // Compares each pair of connections once. Two connections of the same item do not count, nor do
  // pairs recorded in meetings_.
  for (std::size_t i = 0; i < all.size(); ++i) {
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const double d = std::hypot(all[i].second.at.x - all[j].second.at.x, all[i].second.at.y - all[j].second.at.y);
      const bool outletI = all[i].first.back() == 'A';
      const bool outletJ = all[j].first.back() == 'A';
      if (d < 0.001 && outletI != outletJ && all[i].first.substr(0, all[i].first.find(' ')) != all[j].first.substr(0, all[j].first.find(' ')) &&
          !meetings_.contains(Meeting(all[i].first, all[j].first))) {
        // The network is still completed and returned; it is for the caller to look at this flag.
        network.valid = false;
      }
    }
  }
  const bool line = main.size() >= 2;
  double level = 0.0;
  for (SewerNetworkItem& item : network.items) {
    if (!line) {
      // With fewer than two items there is no profile at all, and this applies to the lines beside
      // it and to a gully at the head as well.
      item.outcome = SewerNetworkItem::kNoLine;
    } else if (item.line == profileLine) {
      if (item.outcome == SewerNetworkItem::kNoInlet) continue;
      item.outcome = SewerNetworkItem::kInProfile;
      // Each item starts at the level where the one above ended. From 0, a 10 m pipe at 2 per cent
      // ends at -0.19996, and a level manhole after it stays there.
      item.start = level;
      level = item.end = level - SewerItemFall(item.plan);
      network.profile.push_back(item.plan.label);
    } else {
      item.outcome = joins(item.line) ? SewerNetworkItem::kJoining : SewerNetworkItem::kNotConnected;
    }
  }
  return network;
}

// Writes one block for each kind of piece, then the profile point and a reference for each item
// with its data attached. drawnBackwards changes only the order and handles of the references, not
// where they lie.
SewerDrawing SewerNetworkDxf(const SewerNetwork& network, const Placement& placement, bool drawnBackwards) {
  SewerDrawing drawing;
  unsigned handle = 0x20;
  std::string blocks;
  std::set<std::string> made;
  for (const SewerNetworkItem& item : network.items) {
    const std::string name = "QOR_" + item.id;
    // Items that share an id share one block, and only the first of them defines it. The pipe's
    // block therefore carries no length; that is in the item's data.
    if (!made.insert(name).second) continue;
    blocks += G(0, "BLOCK") + G(5, Hex(handle++)) + G(100, "AcDbEntity") + G(8, "0") + G(100, "AcDbBlockBegin") +
              G(2, name) + G(70, "0") + G(10, 0.0) + G(20, 0.0) + G(30, 0.0);
    blocks += G(0, "LINE") + G(5, Hex(handle++)) + G(100, "AcDbEntity") + G(8, "0") + G(100, "AcDbLine") +
              G(10, 0.0) + G(20, 0.0) + G(30, 0.0) + G(11, 100.0) + G(21, 0.0) + G(31, 0.0);
    blocks += G(0, "ENDBLK") + G(5, Hex(handle++)) + G(100, "AcDbEntity") + G(8, "0") + G(100, "AcDbBlockEnd");
  }
  // Entity handles start at 0x100 at the earliest, clear of those given to the blocks, since
  // handles must be unique in a drawing.
  handle = std::max(handle, 0x100u);
  std::string entities;
  const PlanPoint point = placement.Apply(network.profilePoint);
  drawing.pointHandle = Hex(handle++);
  entities += G(0, "POINT") + G(5, drawing.pointHandle) + G(100, "AcDbEntity") + G(8, "KAN") + G(100, "AcDbPoint") +
              G(10, point.x) + G(20, point.y) + G(30, 0.0);
  // Block coordinates are millimetres: a reference in another unit is scaled to it.
  const double scale = placement.unit.perMetre / 1000.0;
  std::vector<const SewerNetworkItem*> order;
  for (const SewerNetworkItem& item : network.items) order.push_back(&item);
  if (drawnBackwards) std::reverse(order.begin(), order.end());
  for (const SewerNetworkItem* item : order) {
    // The reference placed: mirroring the plan (x -> -x) turns a reference by 180 - r and mirrors it in its y.
    const PlanPoint at = placement.Apply(item->insert);
    double rotation = item->rotation;
    bool mirrored = item->mirrored;
    if (placement.mirrored) {
      rotation = 180.0 - rotation;
      mirrored = !mirrored;
    }
    // fmod keeps the sign, so a negative result is lifted by a full turn. An item at 30 degrees,
    // mirrored and turned by 270, goes 150, 420, 60.
    rotation = std::fmod(rotation + placement.turnDegrees, 360.0);
    if (rotation < 0) rotation += 360.0;
    const std::string h = Hex(handle++);
    drawing.handles[item->plan.label] = h;
    std::string e = G(0, "INSERT") + G(5, h) + G(100, "AcDbEntity") + G(8, "KAN") + G(100, "AcDbBlockReference") +
                    G(2, "QOR_" + item->id) + G(10, at.x) + G(20, at.y) + G(30, 0.0);
    // The scale groups are left out when they would be 1. A mirrored reference needs them even
    // then, because the mirroring is expressed by the negative y scale.
    if (scale != 1.0 || mirrored) e += G(41, scale) + G(42, mirrored ? -scale : scale) + G(43, scale);
    e += G(50, rotation);
    e += G(1001, "QOR_INSPT") + G(1070, "0");
    std::string pts = std::to_string(item->connections.size());
    for (const auto& c : item->connections) {
      // Each connection is written as two points in block millimetres: itself and one 50 mm
      // further out, which shows its direction. B at (500, 0) facing +X gives (500, 0) and (550,
      // 0).
      e += G(1010, c.x) + G(1020, c.y) + G(1030, 0.0);
      e += G(1010, c.x + 50 * c.dx) + G(1020, c.y + 50 * c.dy) + G(1030, 0.0);
      // The letters are appended in the same order as the points above, so the n-th letter belongs
      // to the n-th pair.
      pts += std::string("\\U+000A150\\U+000A1\\U+000A3\\U+000A") + c.letter;
    }
    e += G(1001, "QOR_DATA") + G(1000, item->id) + G(1000, "_TYPE") + G(1000, std::to_string(item->type)) +
         G(1000, "_PTS") + G(1000, pts) + G(1000, "DN") + G(1000, "150");
    // Keys and values alternate, so each must be written even when a value is empty.
    for (const auto& [key, value] : item->data) e += G(1000, key) + G(1000, value);
    entities += e;
  }
  // The header is composed last because $HANDSEED has to be the next free handle, known only after
  // the entities have been numbered.
  std::string text = G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, "AC1015") + G(9, "$INSUNITS") +
                     G(70, std::to_string(placement.unit.insunits)) + G(9, "$HANDSEED") + G(5, Hex(handle)) +
                     G(0, "ENDSEC");
  text += G(0, "SECTION") + G(2, "BLOCKS") + blocks + G(0, "ENDSEC");
  text += G(0, "SECTION") + G(2, "ENTITIES") + entities + G(0, "ENDSEC") + G(0, "EOF");
  drawing.text = std::move(text);
  return drawing;
}

// Writes the plan and the placing of each item but not its connections or data, which the reader
// derives again. Names and slope texts must contain no blank, as blanks separate the fields.
std::string SewerNetworkText(const SewerNetwork& network) {
  std::string text = "# A sewer network (tests/support/generators/sewer_network.h): one item a line, head to end.\n";
  for (const SewerNetworkItem& item : network.items) {
    const SewerItemPlan& s = item.plan;
    char line[512];
    // Seventeen digits bring back the same double. Each number takes at most 24 characters, which
    // leaves room in the buffer for short names.
    std::snprintf(line, sizeof line,
                  "item line=%s label=%s kind=%d length=%.17g slope=%.17g slopeText=%s slopeAtC=%s degrees=%d left=%d "
                  "entry=%c side=%d x=%.17g y=%.17g rotation=%.17g outcome=%d start=%.17g end=%.17g\n",
                  item.line.c_str(), s.label.c_str(), static_cast<int>(s.kind), s.length, s.slope, s.slopeText.c_str(),
                  s.slopeAtC.c_str(), s.degrees, s.left ? 1 : 0, s.entry, s.sideInlets ? 1 : 0, item.insert.x,
                  item.insert.y, item.rotation, static_cast<int>(item.outcome), item.start, item.end);
    text += line;
  }
  text += "profile";
  for (const std::string& label : network.profile) text += " " + label;
  return text + "\n";
}

// The counterpart of SewerNetworkText. Malformed input gives nullopt, not a partial network.
std::optional<SewerNetwork> ReadSewerNetworkText(const std::string& text) {
  SewerNetwork network;
  network.profilePoint = {0, -20, 0};
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> words;
    // Splits at single blanks and keeps empty words. Two blanks in a row in an item line thus give
    // a word without "=", which rejects the text.
    for (std::size_t at = 0; at <= line.size();) {
      const std::size_t blank = std::min(line.find(' ', at), line.size());
      words.push_back(line.substr(at, blank - at));
      at = blank + 1;
    }
    if (words[0] == "profile") {
      network.profile.assign(words.begin() + 1, words.end());
      continue;
    }
    if (words[0] != "item") return std::nullopt;
    std::map<std::string, std::string> values;
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::size_t equals = words[i].find('=');
      if (equals == std::string::npos) return std::nullopt;
      // Cut at the first "=", so an empty value such as "slopeAtC=" is accepted, and fields may
      // stand in any order.
      values[words[i].substr(0, equals)] = words[i].substr(equals + 1);
    }
    // A missing field makes at() throw, and a text that is no number makes stoi or stod throw;
    // both end in nullopt below.
    try {
      SewerItemPlan plan;
      plan.label = values.at("label");
      plan.kind = static_cast<SewerKind>(std::stoi(values.at("kind")));
      plan.length = std::stod(values.at("length"));
      plan.slope = std::stod(values.at("slope"));
      plan.slopeText = values.at("slopeText");
      plan.slopeAtC = values.at("slopeAtC");
      plan.degrees = std::stoi(values.at("degrees"));
      plan.left = values.at("left") == "1";
      plan.entry = values.at("entry").empty() ? 'B' : values.at("entry")[0];
      plan.sideInlets = values.at("side") == "1";
      // Rebuilds connections, data, length and mirroring from the plan. The placing must be set
      // afterwards, because this starts from a fresh item.
      SewerNetworkItem item = SewerItemOf(plan);
      item.line = values.at("line");
      item.insert = {std::stod(values.at("x")), std::stod(values.at("y")), 0};
      item.rotation = std::stod(values.at("rotation"));
      item.outcome = static_cast<SewerNetworkItem::Outcome>(std::stoi(values.at("outcome")));
      item.start = std::stod(values.at("start"));
      item.end = std::stod(values.at("end"));
      network.items.push_back(std::move(item));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return network;
}

}  // namespace qor::test

namespace qor::test::gen {
namespace {

// A slope's text in one of the forms the module reads: "1.5", "1.500000", "1,5"; none for the default 2 %.
std::string SlopeText(double slope, int form) {
  char text[32];
  switch (form) {
    case 1: std::snprintf(text, sizeof text, "%f", slope); return text;
    case 2: {
      // One decimal is enough for the slopes drawn here; 1.25 would not survive this form, and the
      // text would no longer match the slope.
      std::snprintf(text, sizeof text, "%.1f", slope);
      std::string comma = text;
      comma[comma.find('.')] = ',';
      return comma;
    }
    case 3:
      // Only 2.0 may be left out, since an absent text stands for it. Other slopes fall through to
      // the plain form.
      if (slope == 2.0) return "";
      [[fallthrough]];
    default: std::snprintf(text, sizeof text, "%g", slope); return text;
  }
}

// What an extra line does: joins the main line at an inlet beside it, or crosses it, or lies apart.
enum class Extra { kBranch, kCrossing, kApart };

}  // namespace

// Draws the main line first, then plans extra lines against its lengths, and only then builds the
// geometry. The split is needed because a planned branch may still add side inlets to a manhole of
// the main line.
rc::Gen<SewerNetwork> sewerNetwork() {
  const auto network = rc::gen::exec([] {
    auto slopeOf = [](SewerItemPlan& plan, double slope) {
      plan.slope = slope;
      plan.slopeText = SlopeText(slope, *rc::gen::inRange(0, 4));
      if (plan.slopeText.empty()) plan.slope = 2.0;
    };
    // The main line, head to end.
    const int count = *rc::gen::inRange(1, 10);
    // Three equal entries out of four make a gully at the head the rarer case.
    const bool gully = *rc::gen::element(false, false, false, true);
    std::vector<SewerItemPlan> main;
    if (gully) {
      SewerItemPlan g;
      g.kind = SewerKind::kGully;
      g.label = "G0";
      main.push_back(g);
    }
    for (int i = 0; i < count; ++i) {
      SewerItemPlan plan;
      plan.label = "N" + std::to_string(i + 1);
      // 0 pipe, 1 manhole, 2 bend, 3 drop, 4 backdrop, 5 junction, 6 manhole through C, 7 through c, 8 junction
      // through C; a side entry never heads the line.
      // Pipes, manholes and junctions more often than the rest.
      static constexpr int kKinds[] = {0, 0, 0, 1, 1, 2, 3, 4, 5, 5, 6, 7, 8};
      int kind = kKinds[*rc::gen::inRange(0, static_cast<int>(std::size(kKinds)))];
      // At the head 6, 7 and 8 become 1, 2 and 3: a manhole entered straight, a bend and a drop.
      if (i == 0 && kind >= 6) kind -= 5;
      switch (kind) {
        case 0:
        case 3:
          plan.kind = kind == 0 ? SewerKind::kPipe : SewerKind::kDrop;
          // Lengths run from 1 to 30.5 m. The fractions are exact in binary, so they add no
          // rounding of their own.
          plan.length = *rc::gen::inRange(1, 31) + *rc::gen::element(0.0, 0.25, 0.5, 0.125);
          slopeOf(plan, *rc::gen::element(2.0, 1.0, 1.5, 0.5, 2.5, 3.0, 5.0));
          break;
        case 1:
        case 6:
        case 7:
          plan.kind = SewerKind::kManhole;
          plan.entry = kind == 6 ? 'C' : kind == 7 ? 'c' : 'B';
          plan.sideInlets = *rc::gen::arbitrary<bool>();
          plan.slope = 0.0;
          // The zero is written out in one of three spellings; an empty text would mean the
          // default slope instead.
          plan.slopeText = *rc::gen::element<std::string>("0", "0.000000", "0,0");
          break;
        case 2:
          plan.kind = SewerKind::kBend;
          plan.degrees = *rc::gen::element(45, 87);
          plan.left = *rc::gen::arbitrary<bool>();
          plan.slopeText.clear();
          break;
        case 4:
          plan.kind = SewerKind::kBackdrop;
          plan.degrees = 87;
          plan.left = *rc::gen::arbitrary<bool>();
          plan.slopeText.clear();
          break;
        default:
          plan.kind = SewerKind::kJunction;
          plan.entry = kind == 8 ? 'C' : 'B';
          slopeOf(plan, *rc::gen::element(0.0, 3.0, 1.0));
          if (*rc::gen::element(true, true, true, false)) plan.slopeAtC = SlopeText(*rc::gen::element(4.0, 2.0), 0);
          break;
      }
      main.push_back(plan);
    }
    // The way up the main line to each item, and its whole length.
    std::vector<double> wayUp(main.size(), 0.0);
    // For lengths 5, 1 and 3 the ways are 0, 5 and 6, and the total is 9: an item's own length is
    // not in its way up.
    for (std::size_t k = 1; k < main.size(); ++k) wayUp[k] = wayUp[k - 1] + SewerItemLength(main[k - 1]);
    const double total = wayUp.back() + SewerItemLength(main.back());
    // Matches Build, which leaves the gully out of its count. Extra lines are drawn only where
    // there is a profile.
    const bool line = count >= 2;

    // Extra lines, each shorter than the main line's way up where it joins, by half a metre at least.
    struct Planned {
      Extra what;
      std::size_t at;  // the main item it joins, or whose B it crosses at
      char letter;
      double length;
      int items;
      bool gullyHead;
      double angle;
    };
    std::vector<Planned> extras;
    const int extraCount = line ? *rc::gen::inRange(0, 5) : 0;
    // A side inlet takes one branch at most. B is not entered here, so several branches may share
    // it.
    std::set<std::pair<std::size_t, char>> sideTaken;
    for (int e = 0; e < extraCount; ++e) {
      Planned p{};
      p.what = *rc::gen::element(Extra::kBranch, Extra::kBranch, Extra::kCrossing, Extra::kApart);
      p.items = *rc::gen::inRange(1, 3);
      p.gullyHead = *rc::gen::element(false, false, true);
      const double fraction = *rc::gen::inRange(10, 91) / 100.0;
      if (p.what == Extra::kBranch) {
        p.at = static_cast<std::size_t>(*rc::gen::inRange<int>(1, static_cast<int>(main.size())));
        // A reference, because choosing a side inlet changes the plan of the main line.
        SewerItemPlan& into = main[p.at];
        // Into B beside the main line where it enters there; into a side inlet the main line does not enter.
        std::vector<char> inlets;
        // Into a B beside the main line most often: where the longest way up decides.
        if (into.entry == 'B' && into.kind != SewerKind::kGully) inlets.insert(inlets.end(), {'B', 'B'});
        if (into.kind == SewerKind::kManhole) {
          for (char side : {'C', 'c'}) {
            if (into.entry != side && !sideTaken.contains({p.at, side})) inlets.push_back(side);
          }
        }
        if (into.kind == SewerKind::kJunction && into.entry == 'B' && !sideTaken.contains({p.at, 'C'})) {
          inlets.push_back('C');
        }
        // This happens, for instance, at a junction that the main line enters through C; the extra
        // line is then dropped.
        if (inlets.empty()) continue;
        p.letter = *rc::gen::elementOf(inlets);
        if (p.letter != 'B') {
          sideTaken.insert({p.at, p.letter});
          // Gives the manhole its C and c when the main line is built; without it LineInto would
          // not find the inlet and would throw.
          if (into.kind == SewerKind::kManhole) into.sideInlets = true;
        }
        // A way up of 10.5 m and a fraction of 0.4 give a branch of 4 m. With less than 0.5 m
        // above, the length is negative and the check below drops the branch.
        p.length = (wayUp[p.at] - 0.5) * fraction;
      } else if (p.what == Extra::kCrossing) {
        // At any joint of the main line entered through a B: its axis is the outlet's axis before it.
        std::vector<std::size_t> joints;
        for (std::size_t k = 1; k < main.size(); ++k) {
          if (main[k].entry == 'B' && main[k - 1].kind != SewerKind::kGully) joints.push_back(k);
        }
        if (joints.empty()) continue;
        p.at = *rc::gen::elementOf(joints);
        // Two pipes without a gully put exactly one joint in the crossing line, and that joint is
        // laid on the main line's.
        p.items = 2;
        p.gullyHead = false;
        p.length = (total - 0.5) * fraction;
        p.angle = *rc::gen::inRange(60, 121) * (*rc::gen::arbitrary<bool>() ? 1.0 : -1.0);
      } else {
        p.length = (total - 0.5) * fraction;
      }
      // Keeps each pipe at 0.2 m or more.
      if (p.length < 0.2 * p.items) continue;
      extras.push_back(p);
    }

    SewerNetworkBuilder builder;
    const double heading = *rc::gen::oneOf(rc::gen::just(0.0), rc::gen::element(90.0, 180.0, 270.0),
                                           rc::gen::map(rc::gen::inRange(0, 3600), [](int d) { return d / 10.0; }));
    // Must come before the extra lines, which find their places through its labels.
    builder.Line("main", {0, 0, 0}, heading, main);
    int number = 0;
    for (const Planned& p : extras) {
      ++number;
      // The running number keeps names apart, and the letter added to it makes the labels: "B1g"
      // for a gully, then "B1a" and "B1b".
      const std::string name = (p.what == Extra::kBranch ? "B" : p.what == Extra::kCrossing ? "X" : "A") +
                               std::to_string(number);
      std::vector<SewerItemPlan> items;
      if (p.gullyHead) {
        SewerItemPlan g;
        g.kind = SewerKind::kGully;
        g.label = name + "g";
        items.push_back(g);
      }
      for (int i = 0; i < p.items; ++i) {
        SewerItemPlan pipe;
        pipe.label = name + static_cast<char>('a' + i);
        pipe.length = p.length / p.items;
        pipe.slopeText = "2";
        items.push_back(pipe);
      }
      if (p.what == Extra::kBranch) {
        builder.LineInto(name, main[p.at].label, p.letter, items);
      } else if (p.what == Extra::kCrossing) {
        // The crossing line's joint lies on the main line's joint between main[at - 1] and main[at].
        const std::string& up = main[p.at - 1].label;
        const std::string& down = main[p.at].label;
        const PlanPoint joint = builder.PointOf(down, 'B');
        const double across = builder.HeadingOf(up, 'A') + p.angle;
        const double r = across * kPi / 180.0;
        // The line is laid from its end, so the end goes one pipe length beyond the joint. With
        // the joint at (0, 0), a heading of 90 and a last pipe of 2 m, the end is (0, 2) and the
        // pipe's B falls on the joint.
        const double tail = items.back().length;
        builder.Line(name, {joint.x + tail * std::cos(r), joint.y + tail * std::sin(r), 0}, across, items);
        // Four connections share this point. Each line's own joint is recorded by Line; the two
        // pairs across the lines are allowed here, or Build would mark the network invalid.
        builder.Allow(up, 'A', items.back().label, 'B').Allow(items.front().label, 'A', down, 'B');
      } else {
        // The main line ends at the origin and has at most nine items of up to 30.5 m besides a
        // gully, so it does not reach this far.
        builder.Line(name, {1000.0 + 100.0 * number, 1000.0, 0}, heading, items);
      }
    }
    return builder.Build("main");
  });
  // Networks with an unintended joint are drawn again, so a property receives only those whose
  // expected outcome holds.
  return rc::gen::suchThat(network, [](const SewerNetwork& n) { return n.valid; });
}

}  // namespace qor::test::gen

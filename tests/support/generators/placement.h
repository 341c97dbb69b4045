// Where and how a generated drawing lies: moved (far from 0 too), turned, mirrored, in the units of its $INSUNITS.
// A rule that holds for a drawing holds for it placed otherwise, so a property compares the figures of one drawing
// against those of the same drawing under a generated Placement: whatever the command derives from lengths and
// angles must come out the same (lengths in metres, angles between lines), and whatever it draws must come out
// placed as the drawing is.
#pragma once

#include <rapidcheck.h>

#include <cmath>
#include <ostream>
#include <string>

namespace qor::test {

// A drawing unit of $INSUNITS: its code and how many of it make a metre.
struct DrawingUnit {
  int insunits = 4;
  double perMetre = 1000.0;
  const char* name = "millimetres";
  bool operator==(const DrawingUnit&) const = default;
};

inline constexpr DrawingUnit kMillimetres{4, 1000.0, "millimetres"};
inline constexpr DrawingUnit kCentimetres{5, 100.0, "centimetres"};
inline constexpr DrawingUnit kMetres{6, 1.0, "metres"};
inline constexpr DrawingUnit kInches{1, 1.0 / 0.0254, "inches"};
inline constexpr DrawingUnit kFeet{2, 1.0 / 0.3048, "feet"};

// A point of a generated drawing, in metres of the world before placing, or in drawing units after.
struct PlanPoint {
  double x = 0, y = 0, z = 0;
  bool operator==(const PlanPoint&) const = default;
};

struct Placement {
  DrawingUnit unit = kMillimetres;
  double turnDegrees = 0;  // counter-clockwise about the origin, after mirroring
  bool mirrored = false;   // x -> -x before turning
  PlanPoint offset;        // in metres, added last

  // A point given in metres, as it lies in the drawing in its units.
  PlanPoint Apply(const PlanPoint& metres) const {
    const double pi = std::acos(-1.0);
    const double x = mirrored ? -metres.x : metres.x;
    const double angle = turnDegrees * pi / 180.0;
    const double turnedX = x * std::cos(angle) - metres.y * std::sin(angle);
    const double turnedY = x * std::sin(angle) + metres.y * std::cos(angle);
    return {(turnedX + offset.x) * unit.perMetre, (turnedY + offset.y) * unit.perMetre, (metres.z + offset.z) * unit.perMetre};
  }
  // A length in metres, in drawing units.
  double Length(double metres) const { return metres * unit.perMetre; }
  bool IsIdentity() const { return unit == kMillimetres && turnDegrees == 0 && !mirrored && offset == PlanPoint{}; }
};

inline void showValue(const Placement& p, std::ostream& os) {
  os << "{" << p.unit.name << ", turned " << p.turnDegrees << " deg" << (p.mirrored ? ", mirrored" : "")
     << ", moved by (" << p.offset.x << ", " << p.offset.y << ", " << p.offset.z << ") m}";
}

namespace gen {

// A drawing unit, millimetres most often.
inline rc::Gen<DrawingUnit> drawingUnit() {
  return rc::gen::weightedElement<DrawingUnit>({{4, kMillimetres}, {2, kMetres}, {1, kCentimetres}, {2, kInches}, {1, kFeet}});
}

// A placement: any unit, a turn of whole degrees or any angle, a mirror, and a move of up to 100 km (far from 0, as
// a site plan in national grid coordinates lies), up to 100 m in height. Shrinks towards millimetres, unturned,
// unmirrored, unmoved.
inline rc::Gen<Placement> placement() {
  const auto coordinate = rc::gen::oneOf(rc::gen::just(0.0),
                                         rc::gen::map(rc::gen::inRange(-100000, 100001), [](int m) { return double(m); }),
                                         rc::gen::map(rc::gen::inRange(-100000000, 100000001),
                                                      [](int mm) { return mm / 1000.0; }));
  const auto turn = rc::gen::oneOf(rc::gen::just(0.0), rc::gen::element(90.0, 180.0, 270.0),
                                   rc::gen::map(rc::gen::inRange(0, 36000), [](int centi) { return centi / 100.0; }));
  return rc::gen::build<Placement>(
      rc::gen::set(&Placement::unit, drawingUnit()), rc::gen::set(&Placement::turnDegrees, turn),
      rc::gen::set(&Placement::mirrored, rc::gen::arbitrary<bool>()),
      rc::gen::set(&Placement::offset,
                   rc::gen::build<PlanPoint>(rc::gen::set(&PlanPoint::x, coordinate), rc::gen::set(&PlanPoint::y, coordinate),
                                             rc::gen::set(&PlanPoint::z, rc::gen::map(rc::gen::inRange(-100, 101), [](int m) { return double(m); })))));
}

}  // namespace gen
}  // namespace qor::test

// The area a closed outline encloses (see enclosed_area.h).
//
// The outline is cut where it crosses itself into pieces; the points just left of a piece are wound around w times
// and those just right of it w - 1 times (crossing a piece from its right to its left winds once more). The enclosed
// region's border is made of the pieces that have a wound side and an unwound one, and by Green's theorem its area
// is the sum of the integrals of (x dy - y dx) / 2 along them, taken forwards where the wound side is the left and
// backwards where it is the right. Along the outline w changes only where it crosses another branch, by the side that
// branch comes from; so w is found once by the angles the outline turns through around a point, then carried on.
// An outline that does not cross itself is the sum of all its pieces, as the shoelace formula gives it.
//
// Stretches may also run along one another (a spike out and back, a side run twice, an arc retraced): they are cut
// at each other's ends, so that the pieces that lie on one another lie on one another whole, and such a bundle is
// one piece of border, with the windings of its two sides seen past all of its pieces.
#include "host_api/enclosed_area.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <utility>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;
// How close to a stretch's end a crossing counts as at its end (a fraction of the stretch). A crossing at a vertex
// is handled apart (its change of winding cannot be told), so that a crossing found near one, where two stretches
// touch there and their meeting is ill-conditioned, is safely taken as at it.
constexpr double kAtEnd = 1e-7;
// How near (a fraction of their size) two stretches count as lying on one another: far below a drawing's precision,
// far above the rounding of the coordinates, wherever the outline lies.
constexpr double kOnIt = 1e-9;

struct Vec {
  double x = 0.0;
  double y = 0.0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Norm(Vec a) { return std::hypot(a.x, a.y); }

// One stretch of the outline, straight or an arc, walked by a parameter from 0 at its start to 1 at its end.
struct Stretch {
  Vec from, to;
  bool arc = false;
  Vec centre;
  double radius = 0.0;
  double start = 0.0;  // the angle of `from` seen from the centre
  double sweep = 0.0;  // signed: positive counter-clockwise

  Vec At(double t) const {
    if (!arc) return from + t * (to - from);
    const double angle = start + t * sweep;
    return centre + radius * Vec{std::cos(angle), std::sin(angle)};
  }
  // The direction it runs in at t.
  Vec Direction(double t) const {
    if (!arc) return to - from;
    const double angle = start + t * sweep;
    return (sweep > 0 ? 1.0 : -1.0) * Vec{-std::sin(angle), std::cos(angle)};
  }
  // The integral of (x dy - y dx) / 2 from t0 to t1.
  double Green(double t0, double t1) const {
    if (!arc) return Cross(At(t0), At(t1)) / 2;
    const double a = start + t0 * sweep, b = start + t1 * sweep;
    return (radius * radius * (b - a) + centre.x * radius * (std::sin(b) - std::sin(a)) -
            centre.y * radius * (std::cos(b) - std::cos(a))) /
           2;
  }
  // The angle the piece from t0 to t1 turns through seen from `m`.
  double Turn(Vec m, double t0, double t1) const {
    const Vec a = At(t0) - m, b = At(t1) - m;
    // Which side of the chord `m` lies on (to its left when positive); the same figure decides the chord's angle and
    // whether the arc runs round `m`, so that the two never disagree.
    const double side = Cross(a, b);
    double turn = std::atan2(side, Dot(a, b));
    if (!arc) return turn;
    // Seen from its chord, between its ends, an arc turns through half a turn its own way (atan2 would answer
    // either half turn by the sign of a zero).
    if (side == 0.0 && Dot(a, b) < 0) return sweep > 0 ? kPi : -kPi;
    // An arc turns as its chord does, and once more around the points between the two.
    const Vec chord = b - a;
    const double sideOfArc = Cross(chord, At((t0 + t1) / 2) - At(t0));
    if (Norm(m - centre) < radius && side * sideOfArc > 0) turn += sweep > 0 ? kTurn : -kTurn;
    return turn;
  }
  // The same seen from just beside `m`, a point on the piece, on the side `normal` points to.
  double TurnBeside(Vec m, Vec normal, double t0, double t1) const {
    if (!arc) return Cross(Direction(0), normal) > 0 ? kPi : -kPi;
    const Vec a = At(t0) - m, b = At(t1) - m;
    const double turn = std::atan2(Cross(a, b), Dot(a, b));
    return Dot(normal, centre - m) > 0 ? turn + (sweep > 0 ? kTurn : -kTurn) : turn;
  }
  // Whether `m` lies on the piece from t0 to t1 (of a stretch of the same kind as this one), up to kOnIt.
  bool Holds(Vec m, double t0, double t1) const {
    double t = 0.0;
    if (arc) {
      if (std::fabs(Norm(m - centre) - radius) > kOnIt * radius) return false;
      t = ParameterOf(m);
    } else {
      const Vec d = to - from;
      const double length = Norm(d);
      if (std::fabs(Cross(d, m - from)) > kOnIt * length * length) return false;
      t = Dot(m - from, d) / (length * length);
    }
    return t > t0 && t < t1;
  }
  // The parameter of a point on its circle, near the range 0 .. 1.
  double ParameterOf(Vec point) const {
    const double angle = std::atan2(point.y - centre.y, point.x - centre.x);
    double along = std::fmod(sweep > 0 ? angle - start : start - angle, kTurn);
    if (along < 0) along += kTurn;
    const double t = along / std::fabs(sweep);
    const double before = (along - kTurn) / std::fabs(sweep);  // the same point reached before the start
    return t > 1 && -before < t - 1 ? before : t;
  }
  double Left() const { return arc ? centre.x - radius : std::min(from.x, to.x); }
  double Right() const { return arc ? centre.x + radius : std::max(from.x, to.x); }
  double Bottom() const { return arc ? centre.y - radius : std::min(from.y, to.y); }
  double Top() const { return arc ? centre.y + radius : std::max(from.y, to.y); }
};

Stretch MakeStretch(Vec from, Vec to, double bulge) {
  Stretch stretch;
  stretch.from = from;
  stretch.to = to;
  const double chord = Norm(to - from);
  if (bulge == 0.0 || !(chord > 0.0)) return stretch;
  stretch.arc = true;
  stretch.sweep = 4 * std::atan(bulge);
  // The centre lies on the chord's perpendicular through its middle, chord (1 - bulge^2) / (4 bulge) to its left.
  const Vec along = (1 / chord) * (to - from);
  const Vec left{-along.y, along.x};
  stretch.centre = 0.5 * (from + to) + (chord * (1 - bulge * bulge) / (4 * bulge)) * left;
  stretch.radius = Norm(from - stretch.centre);
  stretch.start = std::atan2(from.y - stretch.centre.y, from.x - stretch.centre.x);
  return stretch;
}

// A point where two stretches meet: the parameters on both.
struct Meeting {
  double t = 0.0;
  double u = 0.0;
};

// The points where the stretches meet (a straight one first when only one is), their parameters in 0 .. 1.
template <class Add>
void Meetings(const Stretch& a, const Stretch& b, Add add) {
  const auto inRange = [](double t) { return t >= -kAtEnd && t <= 1 + kAtEnd; };
  // Stretches on one another meet where either ends on the other.
  const auto endsOnEachOther = [&](auto parameterOnA, auto parameterOnB) {
    for (const auto& [point, u] : {std::pair{b.from, 0.0}, std::pair{b.to, 1.0}}) {
      if (const double t = parameterOnA(point); inRange(t)) add(Meeting{t, u});
    }
    for (const auto& [point, t] : {std::pair{a.from, 0.0}, std::pair{a.to, 1.0}}) {
      if (const double u = parameterOnB(point); inRange(u)) add(Meeting{t, u});
    }
  };
  if (!a.arc && !b.arc) {
    const Vec d = a.to - a.from, e = b.to - b.from;
    const double denominator = Cross(d, e);
    const Vec w = b.from - a.from;
    if (std::fabs(denominator) <= kOnIt * Norm(d) * Norm(e)) {  // parallel
      const double reach = kOnIt * Norm(d) * std::max(Norm(d), Norm(e));
      if (std::fabs(Cross(d, w)) > reach || std::fabs(Cross(d, b.to - a.from)) > reach) return;
      endsOnEachOther([&](Vec p) { return Dot(p - a.from, d) / Dot(d, d); },
                      [&](Vec p) { return Dot(p - b.from, e) / Dot(e, e); });
      return;
    }
    const double t = Cross(w, e) / denominator, u = Cross(w, d) / denominator;
    if (inRange(t) && inRange(u)) add(Meeting{t, u});
    return;
  }
  if (!b.arc || !a.arc) {
    const bool straightFirst = !a.arc;
    const Stretch& line = straightFirst ? a : b;
    const Stretch& arc = straightFirst ? b : a;
    const Vec d = line.to - line.from, f = line.from - arc.centre;
    const double qa = Dot(d, d), qb = 2 * Dot(f, d), qc = Dot(f, f) - arc.radius * arc.radius;
    const double discriminant = qb * qb - 4 * qa * qc;
    if (!(qa > 0.0) || discriminant < 0) return;
    const double root = std::sqrt(discriminant);
    for (const double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
      const double u = arc.ParameterOf(line.At(t));
      if (inRange(t) && inRange(u)) add(straightFirst ? Meeting{t, u} : Meeting{u, t});
      if (root == 0.0) break;
    }
    return;
  }
  const Vec between = b.centre - a.centre;
  const double distance = Norm(between);
  const double size = std::max(a.radius, b.radius);
  if (distance <= kOnIt * size && std::fabs(a.radius - b.radius) <= kOnIt * size) {  // one circle
    endsOnEachOther([&](Vec p) { return a.ParameterOf(p); }, [&](Vec p) { return b.ParameterOf(p); });
    return;
  }
  if (!(distance > 0.0) || distance > a.radius + b.radius || distance < std::fabs(a.radius - b.radius)) return;
  const double along = (a.radius * a.radius - b.radius * b.radius + distance * distance) / (2 * distance);
  const double across = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
  const Vec base = a.centre + (along / distance) * between;
  const Vec normal = (across / distance) * Vec{-between.y, between.x};
  for (const Vec point : {base + normal, base - normal}) {
    const double t = a.ParameterOf(point), u = b.ParameterOf(point);
    if (inRange(t) && inRange(u)) add(Meeting{t, u});
    if (across == 0.0) break;
  }
}

// Where the outline crosses itself on a stretch: the parameter, and how the winding of the points just left of the
// stretch changes there: +1 when the other branch runs from the stretch's left to its right (the stretch then
// passes from the branch's right to its left), -1 the other way, 0 where they only touch.
struct Crossing {
  double t = 0.0;
  int change = 0;
};

int Sign(double value) { return (value > 0) - (value < 0); }

}  // namespace

double EnclosedArea(const std::vector<PlanPoint>& outline) {
  std::vector<Stretch> stretches;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const PlanPoint& p = outline[i];
    const PlanPoint& q = outline[(i + 1) % outline.size()];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.bulge)) return 0.0;
    if (p.x == q.x && p.y == q.y) continue;
    stretches.push_back(MakeStretch({p.x, p.y}, {q.x, q.y}, p.bulge));
  }
  const std::size_t n = stretches.size();
  double whole = 0.0;
  for (const Stretch& s : stretches) whole += s.Green(0, 1);
  if (n < 2) return std::fabs(whole);

  // The crossings, found among the stretches whose boxes overlap (sorted by their left edges).
  std::vector<std::vector<Crossing>> crossings(n);
  bool atAVertex = false;
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return stretches[a].Left() < stretches[b].Left();
  });
  for (std::size_t oi = 0; oi < n; ++oi) {
    const std::size_t i = order[oi];
    const Stretch& a = stretches[i];
    for (std::size_t oj = oi + 1; oj < n && stretches[order[oj]].Left() <= a.Right(); ++oj) {
      const std::size_t j = order[oj];
      const Stretch& b = stretches[j];
      if (b.Bottom() > a.Top() || b.Top() < a.Bottom()) continue;
      const bool aThenB = (i + 1) % n == j, bThenA = (j + 1) % n == i;
      Meetings(a, b, [&](Meeting m) {
        const bool aEnd = m.t < kAtEnd || m.t > 1 - kAtEnd, bEnd = m.u < kAtEnd || m.u > 1 - kAtEnd;
        // Neighbours meet at the vertex they share.
        if ((aThenB && m.t > 1 - kAtEnd && m.u < kAtEnd) || (bThenA && m.u > 1 - kAtEnd && m.t < kAtEnd)) return;
        if (aEnd || bEnd) {
          atAVertex = true;
          if (aEnd && bEnd) return;
        }
        const int change = Sign(Cross(b.Direction(m.u), a.Direction(m.t)));
        if (!aEnd) crossings[i].push_back({m.t, change});
        if (!bEnd) crossings[j].push_back({m.u, -change});
      });
    }
  }
  if (std::all_of(crossings.begin(), crossings.end(), [](const auto& c) { return c.empty(); }) && !atAVertex) {
    return std::fabs(whole);
  }

  // The pieces between the crossings, in the outline's order, and the change of winding where each begins.
  struct Piece {
    std::size_t stretch;
    double t0, t1;
    int change;
  };
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < n; ++i) {
    std::vector<Crossing>& at = crossings[i];
    std::sort(at.begin(), at.end(), [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
    double begin = 0.0;
    int change = 0;
    for (const Crossing& c : at) {
      if (c.t - begin > kAtEnd) {
        pieces.push_back({i, begin, c.t, change});
        begin = c.t;
        change = 0;
      }
      change += c.change;
    }
    pieces.push_back({i, begin, 1.0, change});
  }

  // How often the points just left and just right of a piece are wound around, from the turns of all the pieces seen
  // from beside its middle, and how many pieces lie there on one another (the piece itself among them).
  struct Sides {
    long left = 0;
    long right = 0;
    int bundle = 1;
  };
  const auto sidesOf = [&](std::size_t k) {
    const Piece& piece = pieces[k];
    const Stretch& stretch = stretches[piece.stretch];
    const double t = (piece.t0 + piece.t1) / 2;
    const Vec middle = stretch.At(t);
    const Vec direction = stretch.Direction(t);
    const Vec leftward{-direction.y, direction.x};
    double left = kPi, right = -kPi;  // the piece itself, seen from just left and just right of it
    Sides sides;
    for (std::size_t other = 0; other < pieces.size(); ++other) {
      if (other == k) continue;
      const Piece& o = pieces[other];
      const Stretch& s = stretches[o.stretch];
      if (s.arc == stretch.arc && s.Holds(middle, o.t0, o.t1)) {
        left += s.TurnBeside(middle, leftward, o.t0, o.t1);
        right += s.TurnBeside(middle, -1.0 * leftward, o.t0, o.t1);
        ++sides.bundle;
      } else {
        const double turn = s.Turn(middle, o.t0, o.t1);
        left += turn;
        right += turn;
      }
    }
    sides.left = std::lround(left / kTurn);
    sides.right = std::lround(right / kTurn);
    return sides;
  };
  double area = 0.0;
  long winding = 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const double green = stretches[pieces[k].stretch].Green(pieces[k].t0, pieces[k].t1);
    // Where a crossing lies on a vertex the change cannot be told, and where pieces lie on one another the sides of
    // each are those of their bundle: each piece's sides are found anew, and each of a bundle's pieces counts for its
    // share. Elsewhere the winding is carried on along the outline.
    if (atAVertex || k == 0) {
      const Sides sides = sidesOf(k);
      winding = sides.left;
      area += ((sides.left != 0) - (sides.right != 0)) * green / sides.bundle;
    } else {
      winding += pieces[k].change;
      area += ((winding != 0) - (winding - 1 != 0)) * green;
    }
  }
  return std::fabs(area);
}

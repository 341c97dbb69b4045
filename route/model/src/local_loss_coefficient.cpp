// The local loss coefficient (zeta) of a fitting placed on a segment, from tables of bends, transitions and branches
// of rectangular and round duct systems.
//
// Every threshold of the tables includes its value (<=); rows and columns are tried from the first. The last row or
// column of a table takes everything beyond the thresholds before it.
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "acge/vector3d.h"
#include "route/number_text.h"
#include "route/route_design.h"
#include "win/codepage.h"

namespace {

using qor::win::EqualNoCase;

bool NearlyZero(double value) { return std::fabs(value) < 1e-4; }

// a / b; nothing when b is nearly zero, so that no coefficient is taken from a ratio without a value.
std::optional<double> Ratio(double a, double b) {
  if (NearlyZero(b)) return std::nullopt;
  return a / b;
}

bool IdIsOneOf(std::string_view id, std::initializer_list<std::string_view> ids) {
  for (std::string_view candidate : ids) {
    if (EqualNoCase(id, candidate)) return true;
  }
  return false;
}

// The index of the first threshold not below the value (value <= threshold); the count of thresholds when the value
// is above them all (the table's last row or column).
template <std::size_t N>
std::size_t Band(double value, const std::array<double, N>& thresholds) {
  for (std::size_t i = 0; i < N; ++i) {
    if (value <= thresholds[i]) return i;
  }
  return N;
}

enum class Family { kNone, kRectangular, kRound };

Family FamilyOf(const std::string& typeMatch) {
  if (typeMatch == "VPH*") return Family::kRectangular;
  if (typeMatch == "VPS*" || typeMatch == "VPK*") return Family::kRound;
  return Family::kNone;
}

// The fitting's named dimension parameters, 0 where the fitting has none.
struct FittingSizes {
  double A = 0, A1 = 0, B = 0, B1 = 0, r = 0, L = 0, d = 0, d1 = 0, d2 = 0, U = 0;

  explicit FittingSizes(const resbuf_16* parameters) {
    const auto read = [parameters](std::string_view name) {
      std::string text;
      return RouteDesign::GetPartParameter(parameters, name, text) ? qor::route::TextToDouble(text) : 0.0;
    };
    A = read("A");
    A1 = read("A1");
    B = read("B");
    B1 = read("B1");
    r = read("r");
    L = read("L");
    d = read("d");
    d1 = read("d1");
    d2 = read("d2");
    U = read("U");
  }

  static double Circle(double diameter) { return std::numbers::pi * (diameter / 2) * (diameter / 2); }
  // F and G of a transition: inlet over outlet area, and its inverse.
  std::optional<double> F(Family family) const {
    return family == Family::kRectangular ? Ratio(A * B, A1 * B1) : Ratio(Circle(d), Circle(d1));
  }
  std::optional<double> G(Family family) const {
    return family == Family::kRectangular ? Ratio(A1 * B1, A * B) : Ratio(Circle(d1), Circle(d));
  }
  std::optional<double> f1() const { return Ratio(Circle(d1), Circle(d)); }
  std::optional<double> f2() const { return Ratio(Circle(d2), Circle(d)); }
  std::optional<double> f21() const { return Ratio(Circle(d2), Circle(d1)); }
};

// --- Bends (899) ---------------------------------------------------------------------------------------------

std::optional<double> RectangularBend(std::string_view id, const FittingSizes& s) {
  if (EqualNoCase(id, "VPH0000-0001")) {
    const auto aspect = Ratio(s.B, s.A);
    const auto radius = Ratio(s.r, s.A);
    if (!aspect || !radius) return std::nullopt;
    static constexpr double kTable[3][4] = {
        {0.55, 0.45, 0.30, 0.20},  // B/A <= 0.5
        {0.45, 0.30, 0.20, 0.15},  // B/A <= 0.75
        {0.40, 0.20, 0.15, 0.10},  // B/A > 0.75
    };
    return kTable[Band(*aspect, std::array{0.5, 0.75})][Band(*radius, std::array{0.75, 1.0, 1.5})];
  }
  if (EqualNoCase(id, "VPH0000-0044")) return 0.3;
  if (EqualNoCase(id, "VPH0000-0002")) return 1.2;
  return std::nullopt;
}

std::optional<double> RoundBend(const FittingSizes& s) {
  const auto radius = Ratio(s.r, s.d);
  if (!radius) return std::nullopt;
  static constexpr double kBase[] = {0.5, 0.25, 0.2, 0.18, 0.15, 0.1};
  static constexpr double kAngleFactor[] = {0.25, 0.45, 0.63, 0.77, 0.86, 0.94, 1.0, 1.06, 1.15, 1.24, 1.32, 1.4};
  return kBase[Band(*radius, std::array{0.75, 1.0, 1.25, 1.5, 2.0})] *
         kAngleFactor[Band(s.U, std::array{15.0, 30.0, 45.0, 60.0, 70.0, 80.0, 90.0, 100.0, 120.0, 140.0, 160.0})];
}

// --- Transitions (8579) --------------------------------------------------------------------------------------

std::optional<double> Transition(Family family, std::string_view id, const FittingSizes& s) {
  const bool known = family == Family::kRectangular
                         ? IdIsOneOf(id, {"VPH0000-0005", "VPH0000-0051", "VPH0000-0052", "VPH0000-0046",
                                          "VPH0000-0007", "VPH0000-0008", "VPH0000-0009", "VPH0000-0010"})
                         : IdIsOneOf(id, {"VPS0000-0011", "VPK0000-0005", "VPS0000-0035", "VPK0000-0006"});
  if (!known) return std::nullopt;
  const auto f = s.F(family);
  if (!f) return std::nullopt;
  if (*f <= 1.0) {
    // Contraction.
    static constexpr double kContraction[] = {0.08, 0.08, 0.06, 0.02, 0.0};
    const double zeta = kContraction[Band(*f, std::array{0.2, 0.4, 0.6, 0.8})];
    const bool raised = IdIsOneOf(id, {"VPH0000-0046", "VPH0000-0007", "VPH0000-0008", "VPH0000-0009",
                                       "VPH0000-0010", "VPS0000-0035", "VPK0000-0006"});
    return raised ? zeta * 1.2 : zeta;
  }
  // Expansion: by the taper angle and the area ratio.
  const auto g = s.G(family);
  if (!g || NearlyZero(s.L)) return std::nullopt;
  double taper = 0.0;
  if (family == Family::kRectangular) {
    taper = (s.A - s.A1) / (2 * s.L);
    if (NearlyZero(taper)) taper = (s.B - s.B1) / (2 * s.L);
  } else {
    taper = ((s.d - s.d1) / 2) / s.L;
  }
  const double alpha = std::atan(taper) * 180.0 / std::numbers::pi;
  static constexpr double kExpansion[6][3] = {
      {0.13, 0.11, 0.07},  // alpha <= 5
      {0.20, 0.16, 0.09},  // <= 7.5
      {0.28, 0.22, 0.13},  // <= 10
      {0.46, 0.36, 0.21},  // <= 15
      {0.62, 0.48, 0.27},  // <= 20
      {0.63, 0.50, 0.28},  // > 20
  };
  return kExpansion[Band(alpha, std::array{5.0, 7.5, 10.0, 15.0, 20.0})][Band(*g, std::array{0.25, 0.33})];
}

// --- Branches (1411, 3459, 5507, 132483, 263555) -------------------------------------------------------------

bool IsBranchType(std::int32_t typeCode) {
  return typeCode == 1411 || typeCode == 3459 || typeCode == 5507 || typeCode == 132483 || typeCode == 263555;
}

// What a branch coefficient needs of the node: the flow ratio W (branch over segment) and the branch angle in
// degrees.
struct BranchNode {
  double W = 0;
  double phi = 0;
};

// Branch of a round duct system that leaves from a single start (flow sense 1).
std::optional<double> RoundBranchFromStart(std::string_view id, const FittingSizes& s, const BranchNode& node) {
  const double W = node.W;
  if (IdIsOneOf(id, {"VPS0000-0036", "VPK0000-0008"})) {
    static constexpr double kTable[] = {0.05, 0.45, 0.5, 0.7};
    return kTable[Band(W, std::array{0.7, 0.8, 1.0})];
  }
  if (IdIsOneOf(id, {"VPS0000-0318", "VPS0000-0019", "VPK0000-0012"})) {
    const auto f1 = s.f1();
    if (!f1) return std::nullopt;
    static constexpr double kTable[3][2] = {{-1.0, -0.2}, {0.0, 0.2}, {0.3, 0.5}};
    return kTable[Band(W, std::array{0.7, 1.0})][Band(*f1, std::array{1.0})];
  }
  if (IdIsOneOf(id, {"VPS0000-0003", "VPS0000-0000", "VPS0000-0048", "VPK0000-0007"})) {
    static constexpr double kC[] = {1.0, 0.0, 0.65, 3.4};
    static constexpr double kE[4][4] = {
        {0.3, 0.4, 0.45, 0},    // W <= 0.5
        {0.05, 0.15, 0.25, 0},  // W <= 1.0
        {0.45, 1.45, 0.95, 0},  // W <= 1.5
        {0.95, 0.95, 0.8, 0},   // W > 1.5
    };
    const std::size_t row = Band(W, std::array{0.5, 1.0, 1.5});
    return kC[row] + kE[row][Band(node.phi, std::array{15.0, 30.0, 45.0})];
  }
  return 0.0;
}

// Branch of a round duct system that leads toward a single end (flow sense 0).
std::optional<double> RoundBranchTowardEnd(std::string_view id, const FittingSizes& s, const BranchNode& node) {
  const double W = node.W;
  if (IdIsOneOf(id, {"VPS0000-0036", "VPK0000-0008", "VPS0000-0318", "VPS0000-0019", "VPK0000-0012"})) {
    const auto f2 = s.f2();
    if (!f2) return std::nullopt;
    static constexpr double kT1[5][3] = {
        {-0.6, -0.6, -0.6},  // W <= 0.1
        {0.5, 0.0, -0.1},    // W <= 0.3
        {2.2, 0.4, 0.1},     // W <= 0.5
        {0.0, 1.0, 0.3},     // W <= 0.7
        {0.0, 2.0, 0.45},    // W > 0.7
    };
    static constexpr double kT2[5][2] = {{0.15, 0.15}, {0.1, 0.25}, {-0.1, 0.2}, {-0.3, 0.1}, {-0.6, -0.25}};
    const std::size_t row = Band(W, std::array{0.1, 0.3, 0.5, 0.7});
    return 1.2 * (kT1[row][Band(*f2, std::array{0.25, 0.5})] + kT2[row][Band(*f2, std::array{0.5})]);
  }
  if (IdIsOneOf(id, {"VPS0000-0003", "VPS0000-0000", "VPS0000-0048", "VPK0000-0007"})) {
    const auto f21 = s.f21();
    if (!f21) return std::nullopt;
    // By angle (<= 30, > 30) and f21 (<= 0.2, <= 0.6, > 0.6); columns by W (<= 0.1, <= 0.3, > 0.3).
    static constexpr double kT3[2][3][3] = {
        {{-2.0, 0.65, 0.75}, {-22.1, -0.6, 0.45}, {-51.0, -2.65, 0.13}},
        {{-1.97, 0.71, 0.81}, {-21.9, -0.41, 0.58}, {-50.7, -2.39, 0.29}},
    };
    static constexpr double kT4[2][3][3] = {
        {{-0.09, -0.7, -0.5}, {0.21, 0.2, -0.5}, {0.3, 0.35, 0.1}},
        {{0.12, -0.33, -3.78}, {0.21, 0.28, -0.16}, {0.3, 0.38, 0.29}},
    };
    const std::size_t angle = Band(node.phi, std::array{30.0});
    const std::size_t ratio = Band(*f21, std::array{0.2, 0.6});
    const std::size_t column = Band(W, std::array{0.1, 0.3});
    return kT3[angle][ratio][column] + kT4[angle][ratio][column];
  }
  return 0.0;
}

// --- The branch with its own rules (1073807489) ---------------------------------------------------------------

std::optional<double> OwnRuleBranch(Family family, std::string_view id, const FittingSizes& s,
                                    const RouteSegment& segment, std::int32_t sense) {
  if (family == Family::kRound) return sense == 1 ? std::optional<double>(1.4) : std::nullopt;
  if (IdIsOneOf(id, {"VPH0000-0019", "VPH0000-0021", "VPH0000-0041"})) return 1.4;
  if (!EqualNoCase(id, "VPH0000-0064")) return std::nullopt;
  const RouteSegmentArray& list = sense == 0 ? segment.Previous : segment.Next;
  const RouteSegment* first = list.GetAt(0);
  if (first == nullptr || !first->Air || !segment.Air) return std::nullopt;
  const auto W = Ratio(first->Air->Flow(), segment.Air->Flow());
  const auto S = Ratio(s.A1, s.A);
  if (!W) return std::nullopt;
  if (sense == 1) {
    static constexpr double kTable[] = {6.5, 3.0, 1.3, 1.0};
    const std::size_t row = Band(*W, std::array{0.4, 0.6, 1.0, 1.2});
    if (row == 4) return std::nullopt;
    return kTable[row];
  }
  if (!S) return std::nullopt;
  static constexpr double kTable[4][3] = {
      {11.0, 6.0, 4.0},  // W <= 0.5
      {2.0, 1.6, 2.0},   // W <= 1.0
      {1.4, 1.4, 0.0},   // W <= 1.3
      {0.0, 0.0, 0.0},   // W <= 1.5
  };
  const std::size_t row = Band(*W, std::array{0.5, 1.0, 1.3, 1.5});
  if (row == 4) return std::nullopt;
  return kTable[row][Band(*S, std::array{0.5, 0.7})];
}

}  // namespace

double RouteDesign::LocalLossCoefficient(const RouteSegment* segment, const resbuf_16* parameters,
                                         std::string_view itemId, std::int32_t typeCode, double& zeta) const {
  if (!NearlyZero(zeta) || segment == nullptr) return zeta;
  const Family family = FamilyOf(segment->Dimensions->TypeMatch);
  if (family == Family::kNone) return zeta;
  const FittingSizes sizes(parameters);

  std::optional<double> result;
  if (typeCode == kBend) {
    result = family == Family::kRectangular ? RectangularBend(itemId, sizes) : RoundBend(sizes);
  } else if (typeCode == kTransition) {
    result = Transition(family, itemId, sizes);
  } else if (IsBranchType(typeCode)) {
    // The straight run at the segment's node: the first neighbour on the node's side that continues the segment's
    // direction; the branch is the first other neighbour there.
    const RouteSegmentArray& list = SystemIndex == 0 ? segment->Previous : segment->Next;
    const AcGeVector3d own(segment->Direction().x, segment->Direction().y, segment->Direction().z);
    const RouteSegment* straight = nullptr;
    for (const RouteSegment* neighbour : list) {
      if (neighbour == nullptr) continue;
      const Vector3D direction = neighbour->Direction();
      if (own.isCodirectionalTo(AcGeVector3d(direction.x, direction.y, direction.z), Context().VectorTolerance)) {
        straight = neighbour;
        break;
      }
    }
    if (straight == nullptr) return zeta;
    if (family == Family::kRectangular) {
      result = SystemIndex == 0 ? 2.1 : 1.7;
    } else {
      const RouteSegment* branch = nullptr;
      if (list.GetSize() == 2 || list.GetSize() == 3) {
        for (const RouteSegment* neighbour : list) {
          if (neighbour != straight) {
            branch = neighbour;
            break;
          }
        }
      }
      if (branch == nullptr || !branch->Air || !segment->Air) return zeta;
      const auto W = Ratio(branch->Air->Flow(), segment->Air->Flow());
      if (!W) return zeta;
      const BranchNode node{*W, segment->Direction().AngleTo(branch->Direction()) * 180.0 / std::numbers::pi};
      result = SystemIndex == 1 ? RoundBranchFromStart(itemId, sizes, node) : RoundBranchTowardEnd(itemId, sizes, node);
    }
  } else if (typeCode == kOwnRuleBranch) {
    result = OwnRuleBranch(family, itemId, sizes, *segment, SystemIndex);
  }
  if (result) zeta = *result;
  return zeta;
}

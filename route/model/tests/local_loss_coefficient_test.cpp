// Local loss coefficients of fittings, one table of cases per family of fittings. Each row gives the fitting, the
// segment it sits on, and the coefficient read off the tables by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "route/item_data.h"
#include "route/number_text.h"
#include "route/route_design.h"
#include "route/route_segment.h"
#include "segment_fixtures.h"

namespace {

using qor::route::FormatFixed;
using qor::route::test::AttachPreview;
using qor::route::test::FakeScene;
using Parameters = std::vector<std::pair<std::string, std::string>>;

// The coefficient the fitting's own data gives. Nearly zero, so that one is derived, but not 0, so that a row that
// leaves it unchanged is told apart from a row that gives 0.
constexpr double kIncoming = 0.00005;
// Expected by rows whose fitting meets no rule or lacks an input. Check compares to within 1e-9,
// so 0.00005 cannot pass for a stored 0, such as that of the F 0.9 transition.
constexpr double kUnchanged = kIncoming;

// The type code picks the family of rules: the ID VPH0000-0044 gives 0.3 as a bend and nothing
// under type 387.
constexpr std::int32_t kBend = 899;
constexpr std::int32_t kTransition = 8579;
// One of several codes that lead to the branch rules; rows below reach them with 263555, 132483
// and 5507 too.
constexpr std::int32_t kBranch = 1411;
// Branches under this code follow separate rules by item ID, and some of them need no neighbours
// at the node.
constexpr std::int32_t kOwnRuleBranch = 1073807489;

// A length L for which a taper of (wide - narrow) / 2 over L has the angle alpha (degrees).
std::string LengthForTaper(double halfDifference, double alphaDegrees) {
  // Solves tan(alpha) = halfDifference / L for L: 350 at 12 degrees gives about 1646.6. Nine
  // decimals keep the angle from drifting across a table limit when the length is read back from
  // its text.
  return FormatFixed(halfDifference / std::tan(alphaDegrees * std::numbers::pi / 180), 9);
}

// A diameter whose circle has the given area ratio to a circle of the reference diameter.
std::string DiameterForRatio(double reference, double ratio) { return FormatFixed(reference * std::sqrt(ratio), 9); }

// The segment's node: the neighbours on the side the flow sense looks at (Previous for sense 0, Next otherwise).
struct Node {
  // Also becomes design.SystemIndex, which must agree with the list the neighbours are put in.
  int sense = 0;
  bool straight = true;  // a neighbour that continues the segment's direction
  // Sets W in the rows for ID 0064, which take the flow of the first segment at the node: 140
  // against 100 is W 1.4.
  double straightFlow = 0;
  bool branch = true;  // a neighbour at branchAngle degrees to the segment
  // Sets W for the round branches: 40 against the segment's 100 is W 0.4.
  double branchFlow = 0;
  double branchAngle = 90;
  // With 100 here a neighbour's flow reads as W in per cent. Rows that set 0 expect the
  // coefficient to stay as it came, as there is nothing to divide by.
  double flow = 100;  // the segment's flow
};

// One fitting, its surroundings and the coefficient expected of it. A row can stop after expected
// when the fitting's rule needs no neighbours.
struct Case {
  const char* name;
  // Must match exactly, case and star included: VPH* stands for the rectangular rows, VPS* and
  // VPK* for the round ones. The item ID, in contrast, is also accepted in lower case.
  const char* typeMatch;
  const char* itemId;
  std::int32_t type;
  Parameters parameters;
  double expected;
  // Left out, the segment has no neighbours and design.SystemIndex is not touched. Node{} is
  // different: it puts a straight neighbour and a branch on the Previous side.
  std::optional<Node> node = std::nullopt;
};

// Lays the parameters out as name and value texts behind an application node, in the order of the
// row. A row without parameters still gives a chain with that one node, not a null one.
ResbufChain ParameterChain(const Parameters& parameters) {
  ResbufChain chain(BuildResbufs(nullptr, 1001, "QOR_DATA", -9));
  // The chain has a single node so far, so its head is also its tail. The returned chain keeps
  // ownership; this pointer only marks where to append.
  resbuf_16* tail = chain.get();
  for (const auto& [name, value] : parameters) EXPECT_TRUE(XdataAppendPair(tail, name.c_str(), value.c_str()));
  return chain;
}

// Builds the row's segment and node, runs LocalLossCoefficient once and compares both of its
// outputs. The incoming value stands for what the item's own data gave: at the default the rules
// get their turn, while a value such as 0.3 must come through unchanged.
void Check(const Case& row, double incoming = kIncoming) {
  SCOPED_TRACE(row.name);
  FakeScene scene;
  RouteDesign design(1000);
  RouteSegment segment(&design, 0, nullptr);
  // The segment leaves the origin along X. The neighbours touch it at the origin for either flow
  // sense; only the list they are put in differs.
  AttachPreview(segment, scene, Point3D(0, 0, 0), Point3D(1000, 0, 0));
  segment.Dimensions->TypeMatch = row.typeMatch;

  // Declared outside the block below because the segment's lists hold plain pointers to them,
  // which must stay valid until the coefficient is computed.
  RouteSegment straight(&design, 1, nullptr);
  RouteSegment branch(&design, 2, nullptr);
  if (row.node) {
    const Node& node = *row.node;
    design.SystemIndex = node.sense;
    segment.Air->SetFlow(node.flow);
    // Sense 0 fills Previous and any other value fills Next, the side the design looks at for that
    // SystemIndex. A mismatch would leave the node empty and the coefficient unchanged.
    RouteSegmentArray& list = node.sense == 0 ? segment.Previous : segment.Next;
    if (node.straight) {
      AttachPreview(straight, scene, Point3D(-1000, 0, 0), Point3D(0, 0, 0));
      straight.Air->SetFlow(node.straightFlow);
      // Added before the branch, so it is the first segment at the node. The 0064 rows depend on
      // this order; with straight set to false the branch comes first and its flow gives W.
      list.Add(&straight);
    }
    if (node.branch) {
      const double angle = node.branchAngle * std::numbers::pi / 180;
      // Runs from the origin at branchAngle to the segment's direction: 90 degrees ends at about
      // (0, -1000), 20 degrees at about (939.7, -342.0).
      AttachPreview(branch, scene, Point3D(0, 0, 0), Point3D(1000 * std::cos(angle), -1000 * std::sin(angle), 0));
      branch.Air->SetFlow(node.branchFlow);
      list.Add(&branch);
    }
  }

  const ResbufChain parameters = ParameterChain(row.parameters);
  // Goes in as the item's coefficient and comes back as the result, so it is a copy that each row
  // starts afresh.
  double zeta = incoming;
  const double result = design.LocalLossCoefficient(&segment, parameters.get(), row.itemId, row.type, zeta);
  EXPECT_NEAR(result, row.expected, 1e-9);
  // Compared exactly, unlike the line above, because both must be the same number and not two
  // roundings of it.
  EXPECT_EQ(zeta, result) << "the result is also left in zeta";
}

TEST(LocalLossCoefficient, Bends) {
  const Case rows[] = {
      // Rectangular: by B/A (rows <= 0.5, <= 0.75, > 0.75) and r/A (columns <= 0.75, <= 1.0, <= 1.5, > 1.5).
      {"B/A 0.5 and r/A 0.75 fall into the <= rows", "VPH*", "VPH0000-0001", kBend,
       {{"A", "100"}, {"B", "50"}, {"r", "75"}}, 0.55},
      {"B/A 0.3, r/A 0.9", "VPH*", "VPH0000-0001", kBend, {{"A", "1000"}, {"B", "300"}, {"r", "900"}}, 0.45},
      {"B/A 0.6, r/A 1.2", "VPH*", "VPH0000-0001", kBend, {{"A", "500"}, {"B", "300"}, {"r", "600"}}, 0.20},
      {"B/A 1, r/A 2", "VPH*", "VPH0000-0001", kBend, {{"A", "200"}, {"B", "200"}, {"r", "400"}}, 0.10},
      {"B/A 0.8, r/A 0.5", "VPH*", "vph0000-0001", kBend, {{"A", "500"}, {"B", "400"}, {"r", "250"}}, 0.40},
      {"segmented bend", "VPH*", "VPH0000-0044", kBend, {}, 0.3},
      {"mitre bend", "VPH*", "VPH0000-0002", kBend, {}, 1.2},
      {"another rectangular bend", "VPH*", "VPH0000-0003", kBend, {{"A", "100"}}, kUnchanged},
      {"no side A to divide by", "VPH*", "VPH0000-0001", kBend, {{"B", "50"}, {"r", "75"}}, kUnchanged},
      // Round: base(r/d) x factor(U).
      {"r/d 1, 90 degrees: 0.25 x 1.0", "VPS*", "VPS0000-0100", kBend, {{"d", "200"}, {"r", "200"}, {"U", "90"}},
       0.25},
      {"r/d 1, 45 degrees: 0.25 x 0.63", "VPS*", "VPS0000-0100", kBend, {{"d", "200"}, {"r", "200"}, {"U", "45"}},
       0.1575},
      {"r/d 0.5, 10 degrees: 0.5 x 0.25", "VPK*", "VPK0000-0001", kBend, {{"d", "200"}, {"r", "100"}, {"U", "10"}},
       0.125},
      {"r/d 1.8, 65 degrees: 0.15 x 0.86", "VPS*", "", kBend, {{"d", "100"}, {"r", "180"}, {"U", "65"}}, 0.129},
      {"r/d 3, 180 degrees: 0.1 x 1.4", "VPK*", "VPK0000-0001", kBend, {{"d", "100"}, {"r", "300"}, {"U", "180"}},
       0.14},
      {"no diameter to divide by", "VPS*", "VPS0000-0100", kBend, {{"r", "200"}, {"U", "90"}}, kUnchanged},
      // The duct system must match exactly.
      {"type match without the star", "VPH", "VPH0000-0044", kBend, {}, kUnchanged},
      {"type match in lower case", "vph*", "VPH0000-0044", kBend, {}, kUnchanged},
      {"another duct system", "TPT*", "VPH0000-0044", kBend, {}, kUnchanged},
  };
  for (const Case& row : rows) Check(row);
}

// F decides between two tables. For A 100 to 200 with B 100, F = 10000 / 20000 = 0.5 gives 0.06,
// or 0.072 for a raised ID. For A 1000 to 300 with B 200, F is above 1, the half difference is 350
// and G = 0.3. When A does not change, the taper is taken from B: (1000 - 200) / 2 = 400. ID 0007
// is a raised one, yet its expansion row expects 0.20, as the factor belongs to contractions. An
// expansion without L has no angle and changes nothing.
TEST(LocalLossCoefficient, Transitions) {
  const Case rows[] = {
      // Contraction, F = (A x B) / (A1 x B1) <= 1; the IDs 0046, 0007 to 0010 and the round 0035 and 0006 take 1.2 x.
      {"F 0.5, raised: 0.06 x 1.2", "VPH*", "VPH0000-0046", kTransition,
       {{"A", "100"}, {"B", "100"}, {"A1", "200"}, {"B1", "100"}}, 0.072},
      {"F 0.5", "VPH*", "VPH0000-0005", kTransition, {{"A", "100"}, {"B", "100"}, {"A1", "200"}, {"B1", "100"}},
       0.06},
      {"F 0.1", "VPH*", "VPH0000-0051", kTransition, {{"A", "100"}, {"B", "100"}, {"A1", "1000"}, {"B1", "100"}},
       0.08},
      {"F 0.9", "VPH*", "VPH0000-0052", kTransition, {{"A", "90"}, {"B", "100"}, {"A1", "100"}, {"B1", "100"}}, 0.0},
      {"round F 0.25, raised: 0.08 x 1.2", "VPK*", "VPK0000-0006", kTransition, {{"d", "200"}, {"d1", "400"}},
       0.096},
      // Expansion, F > 1: by the taper angle and G = 1 / F; no factor.
      {"alpha 12 degrees along A, G 0.3", "VPH*", "VPH0000-0005", kTransition,
       {{"A", "1000"}, {"A1", "300"}, {"B", "200"}, {"B1", "200"}, {"L", LengthForTaper(350, 12)}}, 0.36},
      {"alpha 6 degrees along B (A unchanged), G 0.2", "VPH*", "VPH0000-0007", kTransition,
       {{"A", "400"}, {"A1", "400"}, {"B", "1000"}, {"B1", "200"}, {"L", LengthForTaper(400, 6)}}, 0.20},
      {"round, alpha 25 degrees, G 0.2025", "VPS*", "VPS0000-0011", kTransition,
       {{"d", "400"}, {"d1", "180"}, {"L", LengthForTaper(110, 25)}}, 0.63},
      {"round, alpha 3 degrees, G 0.64", "VPS*", "vps0000-0035", kTransition,
       {{"d", "500"}, {"d1", "400"}, {"L", LengthForTaper(50, 3)}}, 0.07},
      {"an expansion without a length", "VPH*", "VPH0000-0005", kTransition,
       {{"A", "1000"}, {"A1", "300"}, {"B", "200"}, {"B1", "200"}}, kUnchanged},
      {"no outlet to divide by", "VPH*", "VPH0000-0005", kTransition, {{"A", "100"}, {"B", "100"}}, kUnchanged},
      {"another rectangular transition", "VPH*", "VPH0000-0099", kTransition,
       {{"A", "100"}, {"B", "100"}, {"A1", "200"}, {"B1", "100"}}, kUnchanged},
      {"a rectangular ID on a round system", "VPS*", "VPH0000-0005", kTransition, {{"d", "200"}, {"d1", "400"}},
       kUnchanged},
  };
  for (const Case& row : rows) Check(row);
}

TEST(LocalLossCoefficient, Branches) {
  // 200 x sqrt(0.1) is about 63.25, and (63.25 / 200)^2 gives the 0.1 back.
  const std::string d2Tenth = DiameterForRatio(200, 0.1);      // f2 = (d2 / d)^2 = 0.1
  const std::string d2SixTenths = DiameterForRatio(100, 0.6);  // f2 = 0.6
  const std::string d1OneAndHalf = DiameterForRatio(100, 1.5);  // f1 = (d1 / d)^2 = 1.5
  const Case rows[] = {
      // Rectangular: a fixed value by flow sense, once a straight run is found.
      {"rectangular toward the end", "VPH*", "VPH0000-0030", kBranch, {}, 2.1, Node{.sense = 0}},
      {"rectangular from the start", "VPH*", "VPH0000-0030", kBranch, {}, 1.7, Node{.sense = 1}},
      {"rectangular, type 263555", "VPH*", "VPH0000-0030", 263555, {}, 2.1, Node{.sense = 0}},
      {"rectangular, type 132483", "VPH*", "VPH0000-0030", 132483, {}, 1.7, Node{.sense = 1}},
      {"rectangular without a straight run", "VPH*", "VPH0000-0030", 3459, {}, kUnchanged,
       Node{.sense = 0, .straight = false}},

      // Round, toward the end (sense 0): 1.2 (t1 + t2) by W and f2.
      {"W 0.4, f2 0.1: 1.2 x (2.2 - 0.1)", "VPS*", "VPS0000-0036", kBranch, {{"d", "200"}, {"d2", d2Tenth}}, 2.52,
       Node{.sense = 0, .branchFlow = 40}},
      {"W 0.8, f2 0.6: 1.2 x (0.45 - 0.25)", "VPS*", "VPS0000-0318", 5507, {{"d", "100"}, {"d2", d2SixTenths}}, 0.24,
       Node{.sense = 0, .branchFlow = 80}},
      {"no d for f2", "VPK*", "VPK0000-0008", kBranch, {{"d2", "100"}}, kUnchanged,
       Node{.sense = 0, .branchFlow = 40}},
      // t3 + t4 by the angle, f21 and W.
      {"90 degrees, f21 0.1, W 0.2: 0.71 - 0.33", "VPS*", "VPS0000-0003", kBranch,
       {{"d1", "100"}, {"d2", DiameterForRatio(100, 0.1)}}, 0.38, Node{.sense = 0, .branchFlow = 20}},
      {"20 degrees, f21 0.5, W 0.05: -22.1 + 0.21", "VPK*", "VPK0000-0007", kBranch,
       {{"d1", "100"}, {"d2", DiameterForRatio(100, 0.5)}}, -21.89,
       Node{.sense = 0, .branchFlow = 5, .branchAngle = 20}},
      {"60 degrees, f21 0.9, W 0.5: 0.29 + 0.29", "VPS*", "VPS0000-0048", kBranch,
       {{"d1", "100"}, {"d2", DiameterForRatio(100, 0.9)}}, 0.58,
       Node{.sense = 0, .branchFlow = 50, .branchAngle = 60}},
      {"another round branch toward the end", "VPS*", "VPS0000-0999", kBranch, {}, 0.0,
       Node{.sense = 0, .branchFlow = 50}},

      // Round, from the start (sense 1).
      {"W 0.75", "VPS*", "VPS0000-0036", kBranch, {}, 0.45, Node{.sense = 1, .branchFlow = 75}},
      {"W 1.2", "VPK*", "VPK0000-0008", kBranch, {}, 0.7, Node{.sense = 1, .branchFlow = 120}},
      {"W 0.5", "VPS*", "VPS0000-0036", kBranch, {}, 0.05, Node{.sense = 1, .branchFlow = 50}},
      {"W 0.9, f1 1.5", "VPS*", "VPS0000-0019", kBranch, {{"d", "100"}, {"d1", d1OneAndHalf}}, 0.2,
       Node{.sense = 1, .branchFlow = 90}},
      {"W 0.6, f1 0.25", "VPK*", "VPK0000-0012", kBranch, {{"d", "200"}, {"d1", "100"}}, -1.0,
       Node{.sense = 1, .branchFlow = 60}},
      {"W 0.4, 40 degrees: 1.0 + 0.45", "VPS*", "VPS0000-0003", kBranch, {}, 1.45,
       Node{.sense = 1, .branchFlow = 40, .branchAngle = 40}},
      {"W 1.2, 20 degrees: 0.65 + 1.45", "VPS*", "VPS0000-0000", kBranch, {}, 2.1,
       Node{.sense = 1, .branchFlow = 120, .branchAngle = 20}},
      {"W 2, 90 degrees: 3.4 + 0", "VPK*", "VPK0000-0007", kBranch, {}, 3.4, Node{.sense = 1, .branchFlow = 200}},
      {"another round branch from the start", "VPS*", "VPS0000-0999", kBranch, {}, 0.0,
       Node{.sense = 1, .branchFlow = 50}},

      // What leaves the coefficient as it came.
      {"a segment without flow", "VPS*", "VPS0000-0036", kBranch, {}, kUnchanged,
       Node{.sense = 1, .branchFlow = 50, .flow = 0}},
      {"no branch at the node", "VPS*", "VPS0000-0036", kBranch, {}, kUnchanged,
       Node{.sense = 1, .branch = false}},
      {"no straight run at the node", "VPS*", "VPS0000-0036", kBranch, {}, kUnchanged,
       Node{.sense = 1, .straight = false, .branchFlow = 50}},
      {"no node at all", "VPS*", "VPS0000-0036", kBranch, {}, kUnchanged},
  };
  for (const Case& row : rows) Check(row);
}

// The three listed rectangular IDs give 1.4 without looking at a node, while the round ones give
// it only from the start. ID 0064 takes W from whichever segment comes first at the node, straight
// or not: 30 / 100 = 0.3 from the branch alone gives 6.5. Toward the end it also needs S, so a
// missing side A changes nothing; from the start it works without parameters. W 1.4 toward the end
// stores a real 0, but W 2 lies beyond the table and leaves the incoming value.
TEST(LocalLossCoefficient, TheBranchWithItsOwnRules) {
  // Only the 0064 rows toward the end use S; the two values fall into different columns of the
  // table.
  const Parameters s08 = {{"A", "100"}, {"A1", "80"}};  // S = A1 / A = 0.8
  const Parameters s06 = {{"A", "100"}, {"A1", "60"}};  // S = 0.6
  const Case rows[] = {
      {"rectangular 0019", "VPH*", "VPH0000-0019", kOwnRuleBranch, {}, 1.4},
      {"rectangular 0021", "VPH*", "VPH0000-0021", kOwnRuleBranch, {}, 1.4},
      {"rectangular 0041", "VPH*", "VPH0000-0041", kOwnRuleBranch, {}, 1.4},
      {"another rectangular one", "VPH*", "VPH0000-0020", kOwnRuleBranch, {}, kUnchanged},
      {"round from the start", "VPK*", "VPK0000-0050", kOwnRuleBranch, {}, 1.4, Node{.sense = 1}},
      {"round toward the end", "VPS*", "VPS0000-0050", kOwnRuleBranch, {}, kUnchanged, Node{.sense = 0}},
      // 0064: W = the flow of the first segment at the node over the segment's flow.
      {"toward the end, W 1.4, S 0.8: stored as 0", "VPH*", "VPH0000-0064", kOwnRuleBranch, s08, 0.0,
       Node{.sense = 0, .straightFlow = 140}},
      {"toward the end, W 2", "VPH*", "VPH0000-0064", kOwnRuleBranch, s08, kUnchanged,
       Node{.sense = 0, .straightFlow = 200}},
      {"toward the end, W 0.4, S 0.6", "VPH*", "VPH0000-0064", kOwnRuleBranch, s06, 6.0,
       Node{.sense = 0, .straightFlow = 40}},
      {"toward the end, W 0.9, S 0.8", "VPH*", "VPH0000-0064", kOwnRuleBranch, s08, 2.0,
       Node{.sense = 0, .straightFlow = 90}},
      {"toward the end without side A", "VPH*", "VPH0000-0064", kOwnRuleBranch, {}, kUnchanged,
       Node{.sense = 0, .straightFlow = 90}},
      {"from the start, W 0.5", "VPH*", "VPH0000-0064", kOwnRuleBranch, {}, 3.0,
       Node{.sense = 1, .straightFlow = 50}},
      {"from the start, W 1.1", "VPH*", "VPH0000-0064", kOwnRuleBranch, {}, 1.0,
       Node{.sense = 1, .straightFlow = 110}},
      {"from the start, W 1.3", "VPH*", "VPH0000-0064", kOwnRuleBranch, {}, kUnchanged,
       Node{.sense = 1, .straightFlow = 130}},
      {"the first at the node is the branch", "VPH*", "VPH0000-0064", kOwnRuleBranch, {}, 6.5,
       Node{.sense = 1, .straight = false, .branchFlow = 30}},
      {"nothing at the node", "VPH*", "VPH0000-0064", kOwnRuleBranch, {}, kUnchanged, Node{.sense = 1,
       .straight = false, .branch = false}},
      {"a segment without flow", "VPH*", "VPH0000-0064", kOwnRuleBranch, {}, kUnchanged,
       Node{.sense = 1, .straightFlow = 50, .flow = 0}},
  };
  for (const Case& row : rows) Check(row);
}

// The rules must not replace a coefficient the item already has. Derived, the transition would
// give 0.072, the rectangular branch 2.1 and the own-rule branch 1.4, so any of these in place of
// 0.3 shows that the incoming value was ignored.
TEST(LocalLossCoefficient, ACoefficientFromTheItemIsKept) {
  const Case rows[] = {
      {"bend", "VPH*", "VPH0000-0044", kBend, {}, 0.3},
      {"transition", "VPH*", "VPH0000-0046", kTransition, {{"A", "100"}, {"B", "100"}, {"A1", "200"}, {"B1", "100"}},
       0.3},
      {"branch", "VPH*", "VPH0000-0030", kBranch, {}, 0.3, Node{}},
      {"own-rule branch", "VPH*", "VPH0000-0019", kOwnRuleBranch, {}, 0.3},
      {"other type", "VPH*", "VPH0000-0044", 387, {}, 0.3},
  };
  for (const Case& row : rows) Check(row, 0.3);
  // Runs with the default incoming value, which does not hold the rules back, so here the type
  // code alone keeps the coefficient as it is.
  Check({"a type without rules leaves a nearly zero coefficient", "VPH*", "VPH0000-0044", 387, {}, kUnchanged});
}

// The lookup reports success apart from the value, so a caller can tell a missing parameter from
// one that is present, and a value set beforehand survives a miss.
TEST(LocalLossCoefficient, PartParametersAreReadByName) {
  const ResbufChain chain = ParameterChain({{"A", "100"}, {"b", "50"}, {"L", ""}});
  std::string value = "before";
  EXPECT_TRUE(RouteDesign::GetPartParameter(chain.get(), "B", value));
  EXPECT_EQ(value, "50") << "names compare without regard to case";
  EXPECT_FALSE(RouteDesign::GetPartParameter(chain.get(), "r", value));
  EXPECT_EQ(value, "50") << "a missing parameter leaves out";
  EXPECT_TRUE(RouteDesign::GetPartParameter(chain.get(), "L", value));
  EXPECT_EQ(value, "");
  EXPECT_FALSE(RouteDesign::GetPartParameter(chain.get(), "", value));

  // A chain of one text, with no application node before it. The name matches, but with no node
  // behind it the lookup must report a miss and not read past the end.
  ResbufChain last(BuildResbufs(nullptr, 1000, "A", -9));
  EXPECT_FALSE(RouteDesign::GetPartParameter(last.get(), "A", value)) << "the last entry has no value after it";
  // A null chain counts as one without parameters.
  EXPECT_FALSE(RouteDesign::GetPartParameter(nullptr, "A", value));
}

}  // namespace

// Sizing and friction of one segment, with cases small enough to work out by hand: the formula's numbers are in
// each test. Units: flow Q in m3/h, velocity w in m/s, sizes in mm, density in kg/m3.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "route/route_design.h"
#include "route/route_segment.h"
#include "segment_fixtures.h"
#include "support/temp_dir.h"

namespace {

using qor::route::test::RecordingDialog;
using qor::route::test::RecordingDisplay;

constexpr double kPi = std::numbers::pi;

class SegmentSizing : public ::testing::Test {
 protected:
  SegmentSizing() {
    design.RoundSizes = {"100", "200", "315", "400", "500", "560", "630"};
    design.RectSizes = {"100", "200", "300", "400", "500", "600"};
    segment = std::make_unique<RouteSegment>(&design, 0, nullptr);
    segment->Air->SetFlow(3600);
  }

  RouteDesign design{1000};
  std::unique_ptr<RouteSegment> segment;
};

TEST_F(SegmentSizing, DiameterFromFlowAndVelocity) {
  // d = 1000 sqrt(4 (Q / 3600) / (pi w)) = 1000 sqrt(4 x 1 / (pi x 5)) = 504.6 mm.
  const double d = 1000 * std::sqrt(4 * (3600.0 / 3600) / (kPi * 5));
  EXPECT_NEAR(d, 504.6, 0.05);
  segment->SizeDiameter(nullptr, "5", 0);
  EXPECT_EQ(segment->GetDiameter(0), "505");
  EXPECT_EQ(segment->GetDiameter(1), "560") << "the first round standard size not below 504.6";
  EXPECT_FALSE(segment->DiameterByUser);
}

TEST_F(SegmentSizing, StandardSizesRoundUpToTheSmallestNotBelow) {
  std::string out;
  design.RoundToStandardSize(2, 1000, out);
  EXPECT_EQ(out, "630") << "above every size: the largest";
  design.RoundToStandardSize(0, 250, out);
  EXPECT_EQ(out, "300");
  design.RoundToStandardSize(1, 300, out);
  EXPECT_EQ(out, "300") << "not below: equal counts";
  out = "kept";
  design.RoundToStandardSize(3, 250, out);
  EXPECT_EQ(out, "kept");
  design.RoundToStandardSize(-1, 250, out);
  EXPECT_EQ(out, "kept");

  design.RoundSizes = {"80"};
  segment->SizeDiameter(nullptr, "5", 0);
  EXPECT_EQ(segment->GetDiameter(1), "80") << "the list 80 gives 80 for every value";
  design.RoundSizes.clear();
  design.RoundToStandardSize(2, 504.6, out);
  EXPECT_EQ(out, "80") << "an empty list";
}

// The lists keep their entries' numbers: the chosen sizes follow every way a list is replaced, as texts read
// with a decimal comma or point, and texts that read as no number count as 0.
TEST_F(SegmentSizing, ChosenSizesFollowEveryChangeOfTheLists) {
  // 504.6 mm round; 400 mm high from a width of 500.
  const auto diameter = [this] {
    segment->SizeDiameter(nullptr, "5", 2);
    return segment->GetDiameter(1);
  };
  const auto height = [this] {
    segment->SizeFromWidth("500", "5", 0);
    return segment->GetHeight(1);
  };
  EXPECT_EQ(diameter(), "560");
  EXPECT_EQ(height(), "400");

  design.RoundSizes = {"600", "504.7", "400", "504,5"};
  EXPECT_EQ(diameter(), "504.7") << "504,5 reads as 504.5, below 504.6; the order written does not count";
  design.RectSizes = std::vector<std::string>{"400,0", "pipe", "399.9"};
  EXPECT_EQ(height(), "400,0") << "a list of texts; \"pipe\" is no size";

  const StandardSizeList kept = design.RoundSizes;
  design.RoundSizes.clear();
  EXPECT_EQ(diameter(), "80") << "an empty list";
  design.RoundSizes = kept;
  EXPECT_EQ(diameter(), "504.7") << "a copy keeps its numbers";

  qor::test::TempDir dir;
  design.LoadStandardSizes(dir.Write("ROUTEV.INI", "[ROUTEV]\r\nKruhove=500,505,\r\nHranate=450,\r\n"));
  EXPECT_EQ(diameter(), "505");
  EXPECT_EQ(height(), "450") << "the last entry when every one is below";
}

// Sizing stores the chosen size with its number, which the hydraulic diameter and the velocity read: list entries
// with a decimal comma, ones that read as no number, and the side the user gave.
TEST_F(SegmentSizing, HydraulicsReadTheSizesAsSizingStoredThem) {
  design.RoundSizes = {"400", "504,7", "600"};
  segment->SetPipeType(38);
  segment->SizeDiameter(nullptr, "5", 0);
  segment->ComputeHydraulicDiameter(nullptr);
  EXPECT_EQ(segment->Dimensions->HydraulicDiameter, 504.7);
  segment->ComputeVelocity(nullptr);
  EXPECT_NEAR(segment->Dimensions->Velocity, 1 / (0.5047 * 0.5047 * kPi * 0.25), 1e-12);

  design.RoundSizes = {"pipe"};
  segment->SizeDiameter(nullptr, "5", 0);
  segment->ComputeHydraulicDiameter(nullptr);
  EXPECT_EQ(segment->Dimensions->HydraulicDiameter, 80) << "\"pipe\" is no size: a list without one gives 80";

  // Side A given as "500,0": b = 400 rounds up to "450,5"; dh = 2ab / (a + b).
  design.RectSizes = {"300", "450,5"};
  segment->SetPipeType(2);
  segment->Dimensions->FixedSide = 0;
  segment->SizeFromWidth("500,0", "5", 0);
  EXPECT_EQ(segment->GetHeight(1), "450,5");
  segment->ComputeHydraulicDiameter(nullptr);
  EXPECT_DOUBLE_EQ(segment->Dimensions->HydraulicDiameter, 2 * 500 * 450.5 / (500 + 450.5));
  // Side B given: the computed width "500" (from a height of "400,0") and the chosen height.
  design.RectSizes = {"500,5"};
  segment->Dimensions->FixedSide = 1;
  segment->SizeFromHeight("400,0", "5", 0);
  EXPECT_EQ(segment->GetWidth(0), "500");
  EXPECT_EQ(segment->GetWidth(1), "500,5");
  segment->ComputeVelocity(nullptr);
  EXPECT_NEAR(segment->Dimensions->Velocity, 1 / (0.5005 * 0.4), 1e-12);
}

TEST_F(SegmentSizing, TypedDiameterIsKeptUntilAnotherVariantClearsIt) {
  segment->SizeDiameter("450", "5", 1);
  EXPECT_EQ(segment->GetDiameter(1), "450");
  EXPECT_TRUE(segment->DiameterByUser);
  segment->SizeDiameter(nullptr, "5", 0);
  EXPECT_EQ(segment->GetDiameter(1), "450") << "sizing leaves a typed size";
  EXPECT_EQ(segment->GetDiameter(0), "");
  segment->SizeDiameter(nullptr, "5", 2);
  EXPECT_FALSE(segment->DiameterByUser);
  EXPECT_EQ(segment->GetDiameter(1), "560");

  segment->SizeDiameter("0.00001", "5", 1);
  EXPECT_EQ(segment->GetDiameter(1), "560") << "a nearly zero text changes nothing";

  design.DimensionsOnly = true;
  segment->SizeDiameter("400", "5", 1);
  EXPECT_EQ(segment->GetDiameter(1), "400");
  EXPECT_FALSE(segment->DiameterByUser) << "dimensions-only mode does not mark the user's sizes";
}

TEST_F(SegmentSizing, NoVelocityLeavesTheSizesAsTheyAre) {
  segment->SizeDiameter(nullptr, "5", 0);
  for (const char* velocity : {"0", "", "fast", "-5"}) {
    segment->SizeDiameter(nullptr, velocity, 0);
    EXPECT_EQ(segment->GetDiameter(0), "505") << velocity;
    EXPECT_EQ(segment->GetDiameter(1), "560") << velocity;
  }
}

TEST_F(SegmentSizing, HeightFromWidth) {
  // b = (Q x 1000 / 3600) / (w x 0.001 x a) = (3600 x 1000 / 3600) / (5 x 0.001 x 500) = 400 mm.
  EXPECT_DOUBLE_EQ((3600.0 * 1000 / 3600) / (5 * 0.001 * 500), 400);
  segment->SizeFromWidth("500", "5", 0);
  EXPECT_EQ(segment->GetWidth(0), "500");
  EXPECT_EQ(segment->GetHeight(0), "400");
  EXPECT_EQ(segment->GetHeight(1), "400");

  // 3600 m3/h at 5 m/s through a width of 450: 444.4 mm, rounded up to 500.
  segment->SizeFromWidth("450", "5", 0);
  EXPECT_EQ(segment->GetHeight(0), "444");
  EXPECT_EQ(segment->GetHeight(1), "500");

  segment->HeightByUser = true;
  segment->SizeFromWidth("500", "5", 0);
  EXPECT_EQ(segment->GetHeight(0), "400") << "the computed height follows";
  EXPECT_EQ(segment->GetHeight(1), "500") << "the typed height stays";
}

TEST_F(SegmentSizing, WidthFromHeightAndTheTypedVariant) {
  segment->SizeFromHeight("400", "5", 0);
  EXPECT_EQ(segment->GetHeight(0), "400");
  EXPECT_EQ(segment->GetWidth(0), "500");
  EXPECT_EQ(segment->GetWidth(1), "500");

  segment->SizeFromHeight("300", "5", 1);
  EXPECT_EQ(segment->GetHeight(1), "300");
  EXPECT_TRUE(segment->HeightByUser);
  EXPECT_EQ(segment->GetWidth(0), "500") << "variant 1 sizes nothing";

  segment->SizeFromHeight("250", "5", 7);
  EXPECT_EQ(segment->GetHeight(0), "250") << "any other variant stores variant 0";
  EXPECT_EQ(segment->GetWidth(0), "500") << "and sizes nothing";
}

TEST_F(SegmentSizing, NoSideOrVelocityLeavesTheOtherSide) {
  segment->SizeFromWidth("500", "5", 0);
  segment->SizeFromWidth(nullptr, "5", 0);
  EXPECT_EQ(segment->GetWidth(0), "") << "a missing side is stored as none";
  EXPECT_EQ(segment->GetHeight(0), "400") << "and sizes nothing";
  segment->SizeFromWidth("600", "0", 0);
  EXPECT_EQ(segment->GetWidth(0), "600");
  EXPECT_EQ(segment->GetHeight(0), "400");
  segment->SizeFromWidth("0", "5", 0);
  EXPECT_EQ(segment->GetWidth(0), "600") << "a nearly zero side changes nothing";
}

TEST_F(SegmentSizing, ApplyDimensionTextSizesFromTheGivenSide) {
  segment->Dimensions->FixedSide = 0;
  segment->Dimensions->SetWidth("500", 1);
  segment->ApplyDimensionText("5", 1);
  EXPECT_EQ(segment->GetWidth(0), "500");
  EXPECT_EQ(segment->GetHeight(0), "400");

  segment->Dimensions->FixedSide = 1;
  segment->Dimensions->SetHeight("500", 0);
  segment->ApplyDimensionText("5", 0);
  EXPECT_EQ(segment->GetWidth(0), "400");

  segment->Dimensions->FixedSide = 2;
  segment->ApplyDimensionText("", 0);
  EXPECT_EQ(segment->GetDiameter(1), "") << "no velocity: nothing";
  segment->ApplyDimensionText("5", 0);
  EXPECT_EQ(segment->GetDiameter(1), "560") << "an empty diameter is sized from the flow";
}

class SegmentHydraulics : public ::testing::Test {
 protected:
  SegmentHydraulics() : segment(&design, 0, nullptr) {}

  // A rectangular segment of width a and height b, side A given.
  void Rectangular(const char* a, const char* b) {
    segment.SetPipeType(2);
    segment.Dimensions->FixedSide = 0;
    segment.Dimensions->SetWidth(a, 0);
    segment.Dimensions->SetHeight(b, 1);
  }

  RouteDesign design{1000};
  RouteSegment segment;
  RecordingDisplay control;
};

TEST_F(SegmentHydraulics, HydraulicDiameter) {
  // dh = 2ab / (a + b) = 2 x 500 x 400 / 900 = 444.44 mm.
  Rectangular("500", "400");
  segment.ComputeHydraulicDiameter(&control);
  EXPECT_NEAR(segment.Dimensions->HydraulicDiameter, 2.0 * 500 * 400 / 900, 1e-9);
  EXPECT_EQ(control.text, "444.44");

  // Side B given: width variant 1 and height variant 0.
  segment.Dimensions->FixedSide = 1;
  segment.Dimensions->SetWidth("300", 1);
  segment.Dimensions->SetHeight("300", 0);
  segment.ComputeHydraulicDiameter(nullptr);
  EXPECT_DOUBLE_EQ(segment.Dimensions->HydraulicDiameter, 300);

  segment.SetPipeType(38);
  segment.Dimensions->SetDiameter("250", 1);
  segment.ComputeHydraulicDiameter(&control);
  EXPECT_EQ(control.text, "250.00");

  // Sides that sum to 0 keep the old value: it stays finite.
  Rectangular("", "");
  segment.ComputeHydraulicDiameter(&control);
  EXPECT_EQ(segment.Dimensions->HydraulicDiameter, 250);
  segment.Dimensions->FixedSide = -1;
  segment.ComputeHydraulicDiameter(nullptr);
  EXPECT_EQ(segment.Dimensions->HydraulicDiameter, 250) << "an unknown fixed side";
}

TEST_F(SegmentHydraulics, Velocity) {
  // q = 3600 / 3600 = 1 m3/s through 0.5 m x 0.4 m: v = 1 / 0.2 = 5 m/s.
  Rectangular("500", "400");
  segment.Air->SetFlow(3600);
  segment.ComputeVelocity(&control);
  EXPECT_DOUBLE_EQ(segment.Dimensions->Velocity, 5);
  EXPECT_EQ(control.text, "5.00");

  // Round, d = 500 mm: v = 1 / (0.5^2 x pi x 0.25) = 5.09 m/s.
  segment.SetPipeType(38);
  segment.Dimensions->SetDiameter("500", 1);
  segment.ComputeVelocity(&control);
  EXPECT_NEAR(segment.Dimensions->Velocity, 1 / (0.25 * kPi * 0.25), 1e-12);
  EXPECT_EQ(control.text, "5.09");

  // No flow: the previous velocity and the control stay.
  segment.Air->SetFlow(0);
  control.text = "before";
  segment.ComputeVelocity(&control);
  EXPECT_NEAR(segment.Dimensions->Velocity, 5.09, 0.01);
  EXPECT_EQ(control.text, "before");

  // A missing size gives 0.
  segment.Air->SetFlow(3600);
  Rectangular("500", "");
  segment.ComputeVelocity(nullptr);
  EXPECT_EQ(segment.Dimensions->Velocity, 0);
}

TEST_F(SegmentHydraulics, Viscosity) {
  // nu = (17.2 + 0.047 t) x 1e-6 / rho = (17.2 + 0.94) x 1e-6 / 1.2 = 1.5117e-5 m2/s.
  segment.ComputeViscosity("20", "1.2", &control);
  EXPECT_NEAR(segment.Dimensions->Viscosity, (17.2 + 0.047 * 20) * 1e-6 / 1.2, 1e-18);
  EXPECT_EQ(control.text, "0.00001512");

  control.text = "before";
  for (const auto& [t, rho] : {std::pair{"", "1.2"}, std::pair{"20", ""}, std::pair{"30", "0"}}) {
    segment.ComputeViscosity(t, rho, &control);
    EXPECT_NEAR(segment.Dimensions->Viscosity, 1.5117e-5, 1e-9) << "'" << t << "' '" << rho << "'";
    EXPECT_EQ(control.text, "before");
  }
}

TEST_F(SegmentHydraulics, Reynolds) {
  // Re = dh x v x 0.001 / nu = 500 x 3 x 0.001 / 1.5e-5 = 100000.
  segment.Dimensions->HydraulicDiameter = 500;
  segment.Dimensions->Velocity = 3;
  segment.Dimensions->Viscosity = 1.5e-5;
  segment.ComputeReynolds(&control);
  EXPECT_NEAR(segment.Dimensions->Reynolds, 100000, 1e-6);
  EXPECT_EQ(control.text, "100000.00");

  // Without a velocity there is no Reynolds' number to give: no viscosity leaves it as it was.
  segment.Dimensions->Viscosity = 0;
  segment.Dimensions->Velocity = 0;
  segment.ComputeReynolds(nullptr);
  EXPECT_NEAR(segment.Dimensions->Reynolds, 100000, 1e-6) << "no viscosity: unchanged";
}

TEST_F(SegmentHydraulics, FrictionOfARoundDuct) {
  // lambda = 1.318 / [ln(5.74 / 100000^0.9 + 0.15 / (3.7 x 500))]^2 = 0.0194; R = lambda / 0.5 x 1.2 x 3^2 / 2.
  const double lambda = 1.318 / std::pow(std::log(5.74 / std::pow(100000.0, 0.9) + 0.15 / 1850), 2);
  EXPECT_NEAR(lambda, 0.0194, 0.00005);
  segment.SetPipeType(38);
  segment.SetRoughness("0.15");
  segment.Dimensions->HydraulicDiameter = 500;
  segment.Dimensions->Reynolds = 100000;
  segment.Dimensions->Velocity = 3;
  RecordingDisplay corrected;
  RecordingDisplay loss;
  segment.ComputeFriction("1.2", &control, &corrected, &loss);
  EXPECT_DOUBLE_EQ(segment.Dimensions->Lambda, lambda);
  EXPECT_DOUBLE_EQ(segment.Dimensions->LambdaCorrected, lambda);
  EXPECT_EQ(control.text, "0.01938854");
  EXPECT_EQ(corrected.text, "0.01938854");
  EXPECT_NEAR(lambda / 0.5 * 1.2 * 9 / 2, 0.2094, 0.0001);
  EXPECT_EQ(segment.GetLossPerMetre(), "0.21") << "R is kept as text to 0.01 Pa/m";
  EXPECT_EQ(loss.text, "0.21");
}

TEST_F(SegmentHydraulics, RectangularCorrectionFollowsTheAspectRatio) {
  struct Row {
    const char* name;
    int fixedSide;
    const char* width;
    const char* height;
    double factor;  // lambda' / lambda = 1.1 - 0.1 B / A
  };
  const Row rows[] = {
      {"square", 0, "400", "400", 1.0},
      {"B/A 0.5, side A given", 0, "800", "400", 1.05},
      {"B/A 0.5, side B given", 1, "800", "400", 1.05},
      {"B/A 2", 0, "200", "400", 0.9},
  };
  for (const Row& row : rows) {
    Rectangular("", "");
    segment.Dimensions->FixedSide = row.fixedSide;
    // The effective sides: width variant 0 and height variant 1 for side A given, width 1 and height 0 for side B.
    segment.Dimensions->SetWidth(row.width, row.fixedSide == 1 ? 1 : 0);
    segment.Dimensions->SetHeight(row.height, row.fixedSide == 1 ? 0 : 1);
    segment.SetRoughness("0.15");
    segment.Dimensions->HydraulicDiameter = 500;
    segment.Dimensions->Reynolds = 100000;
    segment.Dimensions->Velocity = 3;
    segment.ComputeFriction("1.2", nullptr, nullptr, nullptr);
    EXPECT_NEAR(segment.Dimensions->LambdaCorrected, row.factor * segment.Dimensions->Lambda, 1e-15) << row.name;
  }
}

TEST_F(SegmentHydraulics, FrictionRefusesWhatWouldNotBeFinite) {
  segment.SetPipeType(38);
  segment.SetRoughness("0.15");
  segment.Dimensions->HydraulicDiameter = 500;
  segment.Dimensions->Reynolds = 100000;
  segment.Dimensions->Velocity = 3;
  segment.ComputeFriction("", &control, nullptr, nullptr);
  EXPECT_EQ(segment.Dimensions->Lambda, 0) << "no density: nothing at all";
  EXPECT_EQ(control.text, "(untouched)");

  segment.ComputeFriction("1.2", nullptr, nullptr, nullptr);
  const double lambda = segment.Dimensions->Lambda;
  segment.Dimensions->HydraulicDiameter = 0;
  segment.ComputeFriction("1.2", &control, nullptr, nullptr);
  EXPECT_EQ(segment.Dimensions->Lambda, lambda) << "a hydraulic diameter of 0";
  EXPECT_EQ(segment.GetLossPerMetre(), "0.21");
  segment.Dimensions->HydraulicDiameter = 500;
  segment.Dimensions->Reynolds = 0;
  segment.Dimensions->Velocity = 0;
  segment.ComputeFriction("1.2", &control, nullptr, nullptr);
  EXPECT_EQ(segment.Dimensions->Lambda, lambda) << "a Reynolds number of 0 without a velocity";
  segment.Dimensions->Velocity = 3;

  Rectangular("", "400");
  segment.Dimensions->Reynolds = 100000;
  segment.ComputeFriction("1.2", nullptr, nullptr, nullptr);
  EXPECT_EQ(segment.Dimensions->Lambda, lambda) << "a side A of 0";
  EXPECT_TRUE(std::isfinite(segment.Dimensions->LambdaCorrected));
  EXPECT_EQ(control.text, "(untouched)");
}

TEST_F(SegmentHydraulics, SegmentLossesUseTheDialogsAirAndShowOnTheCurrentLossesPage) {
  RecordingDialog window;
  design.Hooks = &window;
  design.LastT = "20";
  design.LastRo = "1.2";
  segment.SetPipeType(38);
  segment.SetRoughness("0.15");
  segment.Dimensions->HydraulicDiameter = 500;
  segment.Dimensions->Velocity = 3;

  window.pageCurrent = false;
  design.ComputeSegmentLosses(&segment);
  EXPECT_NEAR(segment.Dimensions->Viscosity, 1.5117e-5, 1e-9);
  EXPECT_NEAR(segment.Dimensions->Reynolds, 500 * 3 * 0.001 / segment.Dimensions->Viscosity, 1e-6);
  EXPECT_GT(segment.Dimensions->Lambda, 0);
  EXPECT_EQ(window.Shown(RouteLossPage::kViscosity), "(untouched)") << "another tab is current";

  window.pageCurrent = true;
  design.ComputeSegmentLosses(&segment);
  EXPECT_EQ(window.Shown(RouteLossPage::kViscosity), "0.00001512");
  EXPECT_EQ(window.Shown(RouteLossPage::kReynolds), "99228.22") << "500 x 3 x 0.001 / 1.51167e-5";
  EXPECT_EQ(window.Shown(RouteLossPage::kLossPerMetre), segment.GetLossPerMetre());
  EXPECT_NE(window.Shown(RouteLossPage::kLambda), "(untouched)");
  EXPECT_NE(window.Shown(RouteLossPage::kLambdaCorrected), "(untouched)");

  // An empty temperature leaves the viscosity; an empty density leaves the viscosity and everything friction gives.
  const double viscosity = segment.Dimensions->Viscosity;
  const double lambda = segment.Dimensions->Lambda;
  segment.Dimensions->HydraulicDiameter = 400;
  design.LastT = "";
  design.ComputeSegmentLosses(&segment);
  EXPECT_EQ(segment.Dimensions->Viscosity, viscosity) << "no temperature";
  EXPECT_NE(segment.Dimensions->Lambda, lambda) << "friction still computed with the density";
  const std::string loss = segment.GetLossPerMetre();
  design.LastT = "20";
  design.LastRo = "";
  segment.Dimensions->HydraulicDiameter = 500;
  design.ComputeSegmentLosses(&segment);
  EXPECT_EQ(segment.Dimensions->Viscosity, viscosity) << "no density";
  EXPECT_NE(segment.Dimensions->Lambda, lambda) << "no density: the lambda of the last friction stays";
  EXPECT_EQ(segment.GetLossPerMetre(), loss) << "no density";

  design.ComputeSegmentLosses(nullptr);  // nothing for no segment
}

// A round duct of 500 m3/h, d 200 mm, air at 20 C and 1.2 kg/m3: v = (500 / 3600) / (pi 0.1^2) = 4.42 m/s,
// nu = 1.5117e-5 m2/s, Re = 200 x 4.42 x 0.001 / 1.5117e-5 = 58491, R 1.34 Pa/m (cadhost_route_calculation_test's
// table). Then one input changes beyond what the calculation works with, and each figure that would be no number
// (or the friction of the state before) is never kept or shown: the section is uncomputable, its figures 0 and shown
// empty, until sound input comes back.
//  - 1e300 m3/h at d 1250: v = (1e300 / 3600) / (pi 0.625^2) = 2.2635e296 m/s, v^2 beyond a double;
//  - 1e160 m3/h at d 1250: v = 2.2635e156 m/s, v^2 = 5.1e312, beyond a double;
//  - d 1e160 mm at 500 m3/h: v = 0.138889 / (pi 0.25e314) = 1.8e-315 m/s, Re = 1e160 x 1.8e-315 x 0.001 / 1.5117e-5
//    = 1.2e-153: moving air with no Reynolds' number;
//  - 1e12 degrees C: nu = (17.2 + 0.047e12) x 1e-6 / 1.2 = 3.9e4 m2/s, Re = 200 x 4.42 x 0.001 / 3.9e4 = 2.3e-5.
TEST_F(SegmentHydraulics, AFigureThatIsNoNumberIsNeverKeptOrShown) {
  struct Row {
    const char* name;
    double flow;
    const char* diameter;
    double temperature;
  };
  const Row rows[] = {{"a flow of 1e300", 1e300, "1250", 20},
                      {"a flow of 1e160", 1e160, "1250", 20},
                      {"a diameter of 1e160", 500, "1e160", 20},
                      {"a temperature of 1e12", 500, "200", 1e12}};
  const auto compute = [&](double flow, const char* diameter, double temperature, RecordingDisplay* shown) {
    segment.SetPipeType(38);
    segment.SetRoughness("0.15");
    segment.Dimensions->FixedSide = 2;
    segment.Dimensions->SetDiameter(diameter, 1);
    segment.Air->SetFlow(flow);
    segment.ComputeHydraulicDiameter(nullptr);
    segment.ComputeVelocity(&shown[0]);
    segment.ComputeViscosity(temperature, 1.2, nullptr);
    segment.ComputeReynolds(&shown[1]);
    segment.ComputeFriction(1.2, &shown[2], &shown[3], &shown[4]);
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingDisplay shown[5];
    compute(500, "200", 20, shown);
    ASSERT_FALSE(segment.Dimensions->Uncomputable);
    EXPECT_EQ(shown[0].text, "4.42");
    EXPECT_EQ(segment.GetLossPerMetre(), "1.34");
    compute(row.flow, row.diameter, row.temperature, shown);
    EXPECT_TRUE(segment.Dimensions->Uncomputable);
    EXPECT_EQ(segment.Dimensions->Lambda, 0);
    EXPECT_EQ(segment.Dimensions->LambdaCorrected, 0);
    EXPECT_EQ(segment.Dimensions->Reynolds, 0);
    EXPECT_EQ(segment.GetLossPerMetre(), "");
    EXPECT_EQ(segment.Dimensions->LossPerMetreNumber(), 0);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(shown[i].text, "") << "figure " << i;
    // Sound input again: the figures come back.
    compute(500, "200", 20, shown);
    EXPECT_FALSE(segment.Dimensions->Uncomputable);
    EXPECT_EQ(segment.GetLossPerMetre(), "1.34");
  }
}

}  // namespace

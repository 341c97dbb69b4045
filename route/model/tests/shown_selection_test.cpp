// The selection shown in the preview: the route notes every section shown selected as it is, so that the sections
// shown selected are found, and shown as the others again, without looking at every section. Checked against a look
// at every section's axis on generated sequences of colourings, toggles and clears.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "route/route_design.h"
#include "route/route_segment.h"
#include "segment_fixtures.h"

namespace {

using qor::route::test::FakeScene;

// The sections whose axis shows them selected, found by looking at every one.
std::vector<std::int32_t> ShownSelected(const RouteDesign& design) {
  std::vector<std::int32_t> shown;
  for (std::int32_t k = 0; k < design.Sections.GetSize(); ++k) {
    if (design.Sections.GetAt(k)->AxisLine->GetColor() == RouteSegment::kColourSelected) shown.push_back(k);
  }
  return shown;
}

TEST(ShownSelection, TheSectionsShownSelectedAreFoundAndClearedAsALookAtEveryOneFindsThem) {
  std::mt19937 random(20260101);
  for (int round = 0; round < 50; ++round) {
    FakeScene scene;
    RouteDesign design(1000);
    const int count = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < count; ++k) {
      qor::route::test::AddSegment(design, scene, Point3D(1000.0 * k, 0, 0), Point3D(1000.0 * k + 1000.0, 0, 0));
    }
    for (int step = 0; step < 40; ++step) {
      RouteSegment& section = *design.Sections.GetAt(static_cast<std::int32_t>(random() % count));
      switch (random() % 5) {
        case 0: section.SetColor(RouteSegment::kColourSelected); break;
        case 1: section.SetColor(RouteSegment::kColourNormal); break;
        case 2: section.ToggleColor(); break;
        case 3: section.ToggleColor(); section.ToggleColor(); break;
        default: design.ShowNoSectionSelected(); break;
      }
      ASSERT_EQ(design.SectionsShownSelected(), ShownSelected(design)) << "round " << round << " step " << step;
    }
    design.ShowNoSectionSelected();
    EXPECT_TRUE(ShownSelected(design).empty());
  }
}

}  // namespace

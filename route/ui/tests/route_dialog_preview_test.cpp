// The route dialog's preview: the scene it makes of a route (sections, terminals, markers) on a valid, an invalid
// and a heating route, the fitting positions' markers, the size-change marks, the route check that loads a mended
// route, a route read from the drawing and a pick in the drawing applied on the next opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "route/route_dialog.h"
#include "route/route_scene_entity.h"
#include "route/route_segment.h"
#include "route_controls_fixture.h"
#include "scene/gl_arrow.h"
#include "scene/gl_line.h"
#include "scene/gl_name.h"
#include "scene/gl_scene.h"
#include "scene/gl_select_point.h"
#include "scene/gl_context_scope.h"
#include "scene/gl_text.h"
#include "scene/gl_viewport.h"
#include "win/dc_image.h"
#include "win/dc_record.h"
#include "win/gdi.h"

namespace qor::route::test {
namespace {

// The preview looked at: painted when invalid, then its frame made by reading a pixel of it.
void LookAt(RoutePreviewPickWnd& preview) {
  preview.Invalidate();
  preview.UpdateWindow();
  HDC dc = ::GetDC(preview.m_hWnd);
  ::GetPixel(dc, 0, 0);
  ::ReleaseDC(preview.m_hWnd, dc);
}

// The dialog as a command runs it, looked at just before Cancel does its work.
class PreviewedRoute : public CQorRouteV {
 public:
  PreviewedRoute() : CQorRouteV(nullptr, nullptr, 1000, 1.0, "0") {}
  std::function<void(PreviewedRoute&)> whileOpen;
  // Cancel stands in for a page's pick button: the dialog ends with 4, the route kept.
  bool pickInstead = false;
  bool Enabled(int id) { return GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  bool Visible(int id) { return GetDlgItem(id)->IsWindowVisible() != FALSE; }

  // The scene, one line per entity in drawing order: the name it is drawn under, its kind, colour and what else
  // tells it apart (a pick point's kind, size and place; an arrow's length; hidden ones marked).
  std::vector<std::string> Scene() const {
    std::vector<std::string> lines;
    GLScene* scene = Preview.GetScene();
    int name = 0;
    for (std::int32_t k = 0; scene != nullptr && k < scene->GetEntityCount(); ++k) {
      GLEntity* entity = scene->GetEntity(k);
      if (auto* named = dynamic_cast<GLName*>(entity)) {
        name = named->GetName();
        continue;
      }
      std::ostringstream line;
      line << name << " ";
      if (auto* point = dynamic_cast<GLSelectPoint*>(entity)) {
        const Point3D at = point->GetPosition();
        line << "point " << point->GetKind() << " size " << point->GetSize() << " at " << at.x << "," << at.y;
      } else if (auto* arrow = dynamic_cast<GLArrow*>(entity)) {
        line << "arrow " << arrow->GetLength();
      } else if (dynamic_cast<GLLine*>(entity) != nullptr) {
        line << "line";
      } else if (dynamic_cast<GLText*>(entity) != nullptr) {
        line << "text";
      } else {
        line << "other";
      }
      line << " colour " << entity->GetColor() << (entity->IsHidden() ? " hidden" : "");
      lines.push_back(line.str());
      name = 0;
    }
    return lines;
  }

 protected:
  void OnCancel() override {
    if (whileOpen) whileOpen(*this);
    if (!pickInstead) return CQorRouteV::OnCancel();
    PickMode = 1;
    SavePlacement();
    EndDialog(4);
  }
};

// Axes of a route: pairs of points in the plan.
using Axes = std::vector<Point3D>;

class RoutePreviewSceneTest : public RouteControlsTest {
 protected:
  // The route is read before the window exists, as the command reads it, and checked.
  static void Read(PreviewedRoute& dialog, const Axes& axes) {
    dialog.BuildPreviewEntities(axes, false);
    dialog.Route.CheckRouteGeometry(false);
  }
  int Run(PreviewedRoute& dialog, const char* steps = "") {
    std::string error;
    EXPECT_TRUE(driver_.AppendScript(std::string("dialog 1050\n") + steps + "click IDCANCEL\n", &error)) << error;
    return static_cast<int>(dialog.DoModal());
  }
  // The lines of the scene that contain the text.
  static std::vector<std::string> Having(const std::vector<std::string>& scene, const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& line : scene) {
      if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }
};

using Lines = std::vector<std::string>;

TEST_F(RoutePreviewSceneTest, ASingleSectionHasAnOpenTerminalAtItsStartAndAContinuedOneAtItsEnd) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(3000, 0, 0)});
  ASSERT_FALSE(dialog.Route.RouteInvalid);
  ASSERT_EQ(dialog.Route.SystemIndex, 0);
  Lines scene;
  dialog.whileOpen = [&scene](PreviewedRoute& d) { scene = d.Scene(); };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(Having(scene, "point 501"),
            (Lines{"1 point 501 size 15 at 0,0 colour 2", "1 point 501 size 15 at 3000,0 colour 4"}));
  EXPECT_EQ(Having(scene, "point 3 "), Lines{"1 point 3 size 20 at 1000,0 colour 6"})
      << "the section with the open terminal is the current one";
  EXPECT_EQ(Having(scene, "point 503"), Lines{"1 point 503 size 0 at 1100,0 colour 6"});
  EXPECT_EQ(Having(scene, "arrow"), (Lines{"0 arrow 15 colour 4", "0 arrow 15 colour 4"}))
      << "the position arrows, unnamed, keep the colour they were made in";
  EXPECT_EQ(Having(scene, "text").size(), 2u) << "each terminal's flow label";
  EXPECT_EQ(dialog.CurrentSection, -1) << "freed with the window";
}

// A flow label given the text it already shows is left as it is: only a changed text is placed and compiled again,
// when the preview is next drawn.
TEST_F(RoutePreviewSceneTest, AFlowLabelIsBuiltAgainOnlyWhenItsTextChanges) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(3000, 0, 0)});
  std::vector<std::string> lines;
  std::vector<bool> rebuilt;
  dialog.whileOpen = [&](PreviewedRoute& d) {
    auto* label = dynamic_cast<RouteSceneEntity*>(d.Route.Sections.GetAt(0)->Air->FlowLabel);
    ASSERT_NE(label, nullptr);
    auto* text = static_cast<GLText*>(label->Entity());
    label->SetText("300m3/h");
    for (const char* next : {"300m3/h", "450m3/h", "450m3/h"}) {
      LookAt(d.Preview);
      ASSERT_TRUE(text->HasGlyphs()) << "drawn with the frame";
      label->SetText(next);
      rebuilt.push_back(!text->HasGlyphs());
      lines.push_back(text->GetLines().empty() ? "" : text->GetLines().front());
    }
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(lines, (std::vector<std::string>{"300m3/h", "450m3/h", "450m3/h"}));
  EXPECT_EQ(rebuilt, (std::vector<bool>{false, true, false}));
}

// The preview paints as often as it is invalidated, but makes its frame (renders and publishes it: SwapBuffers)
// only when its pixels are looked at, once for any number of paints before; what is then read is what an
// immediate render of the scene shows.
TEST_F(RoutePreviewSceneTest, ThePreviewsFrameIsMadeOnceWhenItsPixelsAreLookedAt) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 2000, 0)});
  std::vector<std::size_t> swaps;
  qor::win::Image looked, rendered;
  dialog.whileOpen = [&](PreviewedRoute& d) {
    const HWND preview = d.Preview.m_hWnd;
    HDC dc = ::GetDC(preview);
    const auto count = [dc] {
      std::size_t n = 0;
      for (const std::string& line : qor::win::TakeTranscript(dc)) n += line == "SwapBuffers" ? 1 : 0;
      return n;
    };
    count();
    for (int paint = 0; paint < 3; ++paint) {
      d.Preview.Invalidate();
      d.Preview.UpdateWindow();
    }
    swaps.push_back(count());
    ASSERT_TRUE(qor::win::CaptureDC(dc, looked));
    swaps.push_back(count());
    ASSERT_TRUE(qor::win::CaptureDC(dc, looked));
    swaps.push_back(count());
    {
      GLContextScope scope(d.Preview.GetScene()->GetCurrentViewport());
      d.Preview.GetScene()->Render();
    }
    ASSERT_TRUE(qor::win::CaptureDC(dc, rendered));
    ::ReleaseDC(preview, dc);
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(swaps, (std::vector<std::size_t>{0, 1, 0})) << "three paints, then two looks";
  ASSERT_GT(looked.width, 0);
  EXPECT_EQ(looked.pixels, rendered.pixels);
  std::size_t drawn = 0;
  for (const COLORREF pixel : looked.pixels) drawn += pixel != looked.pixels.front() ? 1 : 0;
  EXPECT_GT(drawn, 0u) << "the route is in the picture";
}

// The fitting positions made from the dimensions page are drawn under their keys, so a click on one picks it.
TEST_F(RoutePreviewSceneTest, AFittingPositionsMarkerIsNamedByItsKey) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 2000, 0)});
  ASSERT_FALSE(dialog.Route.RouteInvalid);
  std::vector<std::string> expected;
  Lines scene;
  dialog.whileOpen = [&](PreviewedRoute& d) {
    d.Route.CreateFittingPositions();
    for (NodeList* node = d.Route.ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
      const auto* position = dynamic_cast<const RouteObject*>(node);
      if (position == nullptr) continue;
      std::ostringstream line;
      line << position->Key << " point 501 size 15 at " << position->StartPoint.x << "," << position->StartPoint.y
           << " colour 2";
      expected.push_back(line.str());
    }
    scene = d.Scene();
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  ASSERT_EQ(expected.size(), 3u) << "the two open ends and the elbow";
  Lines markers;
  for (const std::string& line : Having(scene, " colour 2")) {
    if (line.find("hidden") == std::string::npos) markers.push_back(line);  // the terminals hide behind them
  }
  EXPECT_EQ(markers, expected);
}

TEST_F(RoutePreviewSceneTest, TheCurrentSectionIsTheFirstWithAnAirInputOfItsOwn) {
  PreviewedRoute dialog;
  // Two inlets join a duct that leads to the route's end.
  Read(dialog, {Point3D(0, 1000, 0), Point3D(0, 0, 0), Point3D(-1000, 0, 0), Point3D(0, 0, 0), Point3D(0, 0, 0),
                Point3D(2000, 0, 0)});
  ASSERT_FALSE(dialog.Route.RouteInvalid);
  std::vector<std::int32_t> selected;
  std::int32_t current = -2;
  std::uint32_t terminals = 0;
  dialog.whileOpen = [&](PreviewedRoute& d) {
    selected = d.SelectedSections;
    current = d.CurrentSection;
    terminals = d.Route.ObjectLists.AirData.GetCount();
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(current, 0);
  EXPECT_EQ(selected, std::vector<std::int32_t>{0});
  EXPECT_EQ(terminals, 4u) << "three inputs at the sections' starts and the route's end";
}

TEST_F(RoutePreviewSceneTest, AHeatingRouteHasNoTerminals) {
  routeApp.KindIsV = false;
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(3000, 0, 0)});
  Lines scene;
  dialog.whileOpen = [&scene](PreviewedRoute& d) { scene = d.Scene(); };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_TRUE(Having(scene, "point 501").empty());
  EXPECT_TRUE(Having(scene, "text").empty());
  EXPECT_EQ(Having(scene, "point 3 ").size(), 1u);
}

TEST_F(RoutePreviewSceneTest, AnInvalidRouteShowsItsAxesAndSelectPointsAndOnlyTheCheckStaysUsable) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(3000, 0, 0)});
  dialog.Route.RouteInvalid = true;
  Lines scene;
  std::vector<bool> enabled;
  std::vector<bool> visible;
  dialog.whileOpen = [&](PreviewedRoute& d) {
    scene = d.Scene();
    for (int id : {CQorRouteV::kApplyToSelection, 1168, IDOK, CQorRouteV::kReverse, CQorRouteV::kCheckRoute,
                   IDCANCEL, IDHELP}) {
      enabled.push_back(d.Enabled(id));
    }
    visible = {d.Visible(CQorRouteV::kReverse), d.Visible(CQorRouteV::kCheckRoute)};
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(scene, (Lines{"1 line colour 4", "1 point 3 size 20 at 1000,0 colour 4"}));
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, true, true, true, true}));
  EXPECT_EQ(visible, (std::vector<bool>{true, true}));
}

TEST_F(RoutePreviewSceneTest, CheckingAMendedRouteLoadsItAndHidesTheProblemIndicators) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(3000, 0, 0)});
  dialog.Route.RouteInvalid = true;
  Lines scene;
  std::vector<bool> seen;
  dialog.whileOpen = [&](PreviewedRoute& d) {
    scene = d.Scene();
    seen = {d.Route.RouteInvalid, d.Enabled(CQorRouteV::kApplyToSelection), d.Visible(CQorRouteV::kCheckRoute)};
  };
  EXPECT_EQ(Run(dialog, "click 1185\n"), 2) << driver_.TranscriptText();
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Having(scene, "point 501").size(), 2u) << "the valid route's terminals";
}

TEST_F(RoutePreviewSceneTest, AfterAPickTheRouteObjectsAndGivenFlowsAreDrawnAndThePickedAreaApplied) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(3000, 0, 0)});
  dialog.whileOpen = [](PreviewedRoute& d) {
    RouteAirData& air = *d.Route.Sections.GetAt(0)->Air.Get();
    air.SetRoomArea("10");
    air.SetRoomHeight("3");
    air.SetAirChanges("2");
    air.ComputeFlow(RouteAirData::kRoom);
    auto object = std::make_unique<RouteObject>(0);
    object->Key = 2;
    object->StartPoint = Point3D(3000, 0, 0);
    d.Route.ObjectLists.Objects.AddTail(std::move(object));
    d.LastRoomA = "25.0";
    d.pickInstead = true;
  };
  EXPECT_EQ(Run(dialog), 4) << driver_.TranscriptText();
  ASSERT_EQ(dialog.Route.Sections.GetSize(), 1);

  Lines scene;
  dialog.pickInstead = false;
  dialog.whileOpen = [&scene](PreviewedRoute& d) { scene = d.Scene(); };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(Having(scene, "point 501"),
            (Lines{"1 point 501 size 15 at 0,0 colour 3 hidden", "1 point 501 size 15 at 3000,0 colour 4 hidden",
                   "2 point 501 size 15 at 3000,0 colour 1"}))
      << "a given flow turns its terminal green; the route object is drawn by its key";
  EXPECT_EQ(Having(scene, "point 3 "), Lines{"1 point 3 size 20 at 1000,0 colour 6"});
}

// Terminals given their flows one after another while the preview is not looked at: the sums along the main line
// wait; the preview's look works them out, and its labels show them. A main line of three pieces (piece k from
// x = k m), a branch coming down to the start of each, 100 m3/h each: piece k carries k x 100 m3/h, and the route's
// end shows 300 m3/h.
TEST_F(RoutePreviewSceneTest, FlowsGivenUnseenShowTheirSumsWhenThePreviewIsLookedAt) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(1000, 0, 0), Point3D(2000, 0, 0), Point3D(2000, 0, 0), Point3D(3000, 0, 0),
                Point3D(3000, 0, 0), Point3D(4000, 0, 0), Point3D(1000, 2000, 0), Point3D(1000, 0, 0),
                Point3D(2000, 2000, 0), Point3D(2000, 0, 0), Point3D(3000, 2000, 0), Point3D(3000, 0, 0)});
  ASSERT_FALSE(dialog.Route.RouteInvalid);
  std::size_t waitingBeforeTheLook = 0, waitingAfter = 0;
  std::vector<std::string> labels;
  dialog.whileOpen = [&](PreviewedRoute& d) {
    for (std::int32_t branch = 3; branch < 6; ++branch) {
      RouteSegment& section = *d.Route.Sections.GetAt(branch);
      section.Air->SetOwnFlow("100");
      section.SetFlowMethod(d.Route.SystemIndex, RouteAirData::kOwnFlow);
    }
    waitingBeforeTheLook = d.Route.WaitingFlowCount();
    GLScene* scene = d.Preview.GetScene();
    for (std::int32_t k = 0; scene != nullptr && k < scene->GetEntityCount(); ++k) {
      if (const auto* text = dynamic_cast<const GLText*>(scene->GetEntity(k))) {
        if (!text->IsHidden() && !text->GetLines().empty()) labels.push_back(text->GetLines().front());
      }
    }
    waitingAfter = d.Route.WaitingFlowCount();
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(waitingBeforeTheLook, 3u) << "the three main pieces";
  EXPECT_EQ(waitingAfter, 0u);
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (Lines{"100m3/h", "100m3/h", "100m3/h", "100m3/h", "200m3/h", "300m3/h", "300m3/h"}))
      << "the branches' own 100 each, the pieces' 100, 200 and 300, the route's end 300";
}

TEST_F(RoutePreviewSceneTest, APendingRoomPickGoesToTheSelectedSections) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 0, 0), Point3D(3000, 2000, 0)});
  for (std::int32_t k = 0; k < 2; ++k) {
    RouteAirData& air = *dialog.Route.Sections.GetAt(k)->Air.Get();
    air.SetRoomHeight("3");
    air.SetAirChanges("2");
    air.FlowMethod = RouteAirData::kRoom;
  }
  // Section 1 continues section 0: its air input is continued and takes no room.
  dialog.SelectedSections = {0, 1};
  dialog.PickMode = 1;
  dialog.LastRoomA = "25.0";
  std::vector<std::string> areas;
  std::vector<double> flows;
  std::int32_t colour = 0;
  dialog.whileOpen = [&](PreviewedRoute& d) {
    for (std::int32_t k = 0; k < 2; ++k) {
      areas.push_back(d.Route.Sections.GetAt(k)->Air->GetRoomArea());
      flows.push_back(d.Route.Sections.GetAt(k)->Air->Flow());
    }
    colour = d.Route.Sections.GetAt(0)->AxisLine->GetColor();
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(dialog.PickMode, 0);
  EXPECT_EQ(areas, (std::vector<std::string>{"25.0", ""}));
  EXPECT_EQ(flows, (std::vector<double>{150.0, 150.0})) << "the flow carried on along the route";
  EXPECT_EQ(colour, RouteSegment::kColourSelected);
}

TEST_F(RoutePreviewSceneTest, TheSizeMarkShowsWhereTheSizeChangesAlongTheRoute) {
  PreviewedRoute dialog;
  Read(dialog, {Point3D(0, 0, 0), Point3D(1000, 0, 0), Point3D(1000, 0, 0), Point3D(2000, 0, 0)});
  ASSERT_FALSE(dialog.Route.RouteInvalid);
  RouteSegment& first = *dialog.Route.Sections.GetAt(0);
  RouteSegment& second = *dialog.Route.Sections.GetAt(1);
  ASSERT_EQ(second.FindPrevious(), &first);
  struct Case {
    const char* firstWidth;
    const char* secondWidth;
    double mark;
  };
  for (const Case& c : {Case{"400", "400.00001", 0.0}, Case{"400", "500", 20.0}}) {
    for (RouteSegment* s : {&first, &second}) {
      s->Dimensions->PipeType = 2;
      s->Dimensions->SetHeight("200", 1);
    }
    first.Dimensions->SetWidth(c.firstWidth, 1);
    second.Dimensions->SetWidth(c.secondWidth, 1);
    second.LabelPoint->SetSize(-1.0);
    dialog.MarkSizeChange(1);
    auto* anchor = dynamic_cast<RouteSceneEntity*>(second.LabelPoint);
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(static_cast<GLSelectPoint*>(anchor->Entity())->GetSize(), c.mark) << c.secondWidth;
  }
  first.LabelPoint->SetSize(-1.0);
  dialog.MarkSizeChange(0);
  EXPECT_EQ(static_cast<GLSelectPoint*>(dynamic_cast<RouteSceneEntity*>(first.LabelPoint)->Entity())->GetSize(), -1.0)
      << "a section without a previous one keeps its mark";
}

}  // namespace
}  // namespace qor::route::test

namespace qor::route::test {
namespace {

TEST_F(RoutePreviewSceneTest, ARouteReadFromTheDrawingTakesItsStoredValuesAgainOnOpening) {
  // The stored values of a section: an own flow of 450 m3/h.
  ResbufChain stored;
  {
    PreviewedRoute writer;
    Read(writer, {Point3D(0, 0, 0), Point3D(3000, 0, 0)});
    RouteSegment& section = *writer.Route.Sections.GetAt(0);
    section.Air->SetOwnFlow("450");
    section.Air->ComputeFlow(RouteAirData::kOwnFlow);
    stored = section.WriteXdata();
  }
  const ResbufChain line(BuildResbufs(nullptr, 0, "LINE", 8, "AXES", -9));
  resbuf_16* head = line.get();
  ResbufTail(&head)->next = CopyResbufs(stored.get());
  PreviewedRoute dialog;
  dialog.EditMode = true;
  dialog.AxisEntities.Add(std::make_unique<EntityData>(line.get(), true));
  dialog.BuildPreviewEntities({Point3D(0, 0, 0), Point3D(3000, 0, 0)}, true);
  dialog.Route.CheckRouteGeometry(false);
  struct Seen {
    std::int32_t method = -9;
    std::string ownFlow;
    double flow = 0.0;
  } seen;
  Lines scene;
  dialog.whileOpen = [&](PreviewedRoute& d) {
    const RouteSegment& section = *d.Route.Sections.GetAt(0);
    seen = {section.Air->FlowMethod, section.Air->GetOwnFlow(), section.Air->Flow()};
    scene = d.Scene();
  };
  EXPECT_EQ(Run(dialog), 2) << driver_.TranscriptText();
  EXPECT_EQ(seen.method, RouteAirData::kOwnFlow);
  EXPECT_EQ(seen.ownFlow, "450");
  EXPECT_EQ(seen.flow, 450.0);
  EXPECT_EQ(Having(scene, "point 501").front(), "1 point 501 size 15 at 0,0 colour 3")
      << "a read route's terminal has its air input";
}

}  // namespace
}  // namespace qor::route::test

// The route dialog reading the user's selection with the CAD host stand-in loaded: what it keeps as axes and route
// entities, what it writes back, which axis each section takes its item data from, and the room picks.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "host/host_control.h"
#include "host_api/resbuf.h"
#include "route/creation_stamp.h"
#include "route/item_data.h"
#include "route/route_dialog.h"
#include "route/resbuf_chain.h"
#include "route_controls_fixture.h"
#include "win/module.h"

namespace qor::route::test {
namespace {

using qor::host::Handle;
using qor::host::PickUse;

// The stamp that ties test entities together: Polyline writes it by default, and a text given the
// same value counts as a label of that route when it is edited.
constexpr const char* kStamp = "365265000000000";

// The answers of the room picks' point prompts, in order: a point (5100) or a bare result.
struct PointAnswer {
  // Handed back as the prompt's own result, so one queue can mix picked points with the results
  // that end or cancel the picking.
  int result;
  double x, y, z;
};
// The queue and the counter are globals because AnswerPoint goes into the host record as a plain
// function pointer and cannot carry a fixture. SetUp empties both, so no answer leaks from one
// test into the next.
std::deque<PointAnswer> gPoints;
int gPointPrompts = 0;
int AnswerPoint(const double*, const char*, double* point) {
  ++gPointPrompts;
  // A prompt beyond the prepared answers is cancelled, so a pick that asks too often ends instead
  // of waiting; the counter has already noted it.
  if (gPoints.empty()) return kHostCancel;
  const PointAnswer answer = gPoints.front();
  gPoints.pop_front();
  point[0] = answer.x, point[1] = answer.y, point[2] = answer.z;
  return answer.result;
}

class RouteReadingTest : public RouteControlsTest {
 protected:
  void SetUp() override {
    RouteControlsTest::SetUp();
    hostModule_ = LoadLibraryA("VELMORLT.EXE");
    ASSERT_NE(hostModule_, nullptr) << qor::win::LastLoadError();
    control_ = reinterpret_cast<QorHostControlFn>(GetProcAddress(hostModule_, "QorHostControl"))();
    record_ = reinterpret_cast<GetExport2DFn>(GetProcAddress(hostModule_, "GetExport2D"))();
    ASSERT_NE(record_, nullptr);
    control_->ResetDrawing(qor::host::Drawing());
    // Replaces the route context but carries over the settings path it already held, so the dialog
    // keeps working on the same settings.
    routeApp.Context = RouteContext::ForRoute(1000, routeApp.Context.SettingsPath);
    gPoints.clear();
    gPointPrompts = 0;
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT in SetUp has failed, hence the null checks. The control
    // pointer comes from the module, so the command is ended and the drawing emptied before
    // FreeLibrary.
    if (control_ != nullptr) {
      control_->EndCommand();
      control_->ResetDrawing(qor::host::Drawing());
    }
    if (hostModule_ != nullptr) FreeLibrary(hostModule_);
    RouteControlsTest::TearDown();
  }

  // Gives BuildResbufs a pointer to a 3D point that outlives the call. The 16 slots are reused in
  // turn, so a pointer holds its values only until the sixteenth later call; the two calls within
  // one Line never share a slot.
  static const double* At(double x, double y) {
    static double points[16][3];
    static int next = 0;
    double* p = points[next++ % 16];
    p[0] = x, p[1] = y, p[2] = 0.0;
    return p;
  }
  Handle Write(const ResbufChain& chain) {
    EXPECT_EQ(record_->EntMake(chain.get(), 0), kHostOk);
    // EntMake is not asked for a handle here; the new entity is taken to be the last one in the
    // drawing.
    return control_->drawing().entities().back().handle();
  }
  Handle Line(double x1, double y1, double x2, double y2) {
    return Write(ResbufChain(BuildResbufs(nullptr, 0, "LINE", 8, "0", 10, At(x1, y1), 11, At(x2, y2), -9)));
  }
  // A polyline through the points; with an ID its item data (the ID and a speed) and the stamp.
  Handle Polyline(std::vector<std::pair<double, double>> points, const char* id = nullptr, const char* speed = "4",
                  const char* stamp = kStamp) {
    // Group 90 carries the vertex count, so the head is built from points.size() before the
    // vertices themselves are appended.
    ResbufChain chain(BuildResbufs(nullptr, 0, "LWPOLYLINE", 8, "0", 90, static_cast<int>(points.size()), 70, 0,
                                   -9));
    resbuf_16* last = chain.get();
    // Walks from the last known node to the tail and links the new piece there. The captured
    // pointer moves along, so later calls do not start again from the head.
    auto append = [&last](resbuf_16* more) {
      while (last->next != nullptr) last = last->next;
      last->next = more;
    };
    for (const auto& [x, y] : points) append(BuildResbufs(nullptr, 10, At(x, y), -9));
    // Without an ID neither the item data nor the stamp is written, whatever was passed for them;
    // that is how a test gets a bare polyline.
    if (id != nullptr) {
      append(BuildResbufs(nullptr, 1001, "QOR_DATA", 1000, id, 1000, "_SPEED", 1000, speed, 1001, kCreationStampApp,
                          1000, stamp, -9));
    }
    return Write(chain);
  }
  Handle Text(const char* stamp) {
    return Write(ResbufChain(BuildResbufs(nullptr, 0, "TEXT", 8, "0", 10, At(0, 500), 40, 100.0, 1, "d200", 1001,
                                          kCreationStampApp, 1000, stamp, -9)));
  }
  Handle Circle() {
    return Write(ResbufChain(BuildResbufs(nullptr, 0, "CIRCLE", 8, "0", 10, At(9000, 9000), 40, 100.0, -9)));
  }
  bool InDrawing(Handle handle) const { return control_->drawing().FindEntity(handle) != nullptr; }
  void Pick(const std::vector<Handle>& handles) { ASSERT_TRUE(control_->SetPick(handles, PickUse::Transfer)); }

  HMODULE hostModule_ = nullptr;
  qor::host::HostControl* control_ = nullptr;
  Export2D* record_ = nullptr;
};

TEST_F(RouteReadingTest, ANewDesignKeepsTheLinesAndPolylinesAndHandsTheRestBackUnchanged) {
  // One straight line and a polyline of two points give one section each, hence two axes and two
  // sections below.
  const Handle line = Line(0, 0, 5000, 0);
  const Handle polyline = Polyline({{5000, 0}, {5000, 4000}});
  const Handle circle = Circle();
  const Handle text = Text(kStamp);
  Pick({line, circle, polyline, text});
  CQorRouteV dialog(nullptr, nullptr, 1000, 1.0, "0");
  EXPECT_EQ(dialog.ReadRouteFromDrawing(0), 1) << driver_.TranscriptText();
  EXPECT_EQ(dialog.AxisEntities.GetSize(), 2);
  EXPECT_EQ(dialog.Route.Sections.GetSize(), 2);
  // The text carries kStamp, yet a new design (argument 0) does not take it as a route entity;
  // only the edit (argument 1) gathers labels.
  EXPECT_EQ(dialog.RouteEntities.GetSize(), 0);
  EXPECT_FALSE(InDrawing(line)) << "the axes are the route's until it is written";
  EXPECT_FALSE(InDrawing(polyline));
  ASSERT_EQ(control_->drawing().entities().size(), 2u);
  EXPECT_EQ(control_->drawing().entities()[0].type(), "CIRCLE");
  EXPECT_EQ(control_->drawing().entities()[1].type(), "TEXT");
  std::string stamp;
  XdataFindValue(control_->drawing().entities()[1].chain(), 1001, kCreationStampApp, stamp);
  EXPECT_EQ(stamp, kStamp) << "handed back with its data";
}

TEST_F(RouteReadingTest, EditingASelectionOfLinesOnlyReadsNothing) {
  const Handle first = Line(0, 0, 5000, 0);
  const Handle second = Line(5000, 0, 5000, 3000);
  Pick({first, second});
  CQorRouteV dialog(nullptr, nullptr, 1000, 1.0, "0");
  EXPECT_EQ(dialog.ReadRouteFromDrawing(1), 0);
  ASSERT_EQ(control_->drawing().entities().size(), 2u) << "the lines are handed back";
  EXPECT_EQ(control_->drawing().entities()[0].type(), "LINE");
  EXPECT_EQ(control_->drawing().entities()[1].type(), "LINE");
}

TEST_F(RouteReadingTest, EditingKeepsTheRoutesAxesAndLabelsAndHandsBackWhatIsNotOfIt) {
  const Handle axis = Polyline({{0, 0}, {5000, 0}}, "VPO0000-0001");
  const Handle bare = Polyline({{0, 3000}, {5000, 3000}});
  // This polyline has the default stamp as well, so only its ID sets it apart from the route's
  // axis.
  const Handle other = Polyline({{0, 6000}, {5000, 6000}}, "VPH0000-0006");
  const Handle label = Text(kStamp);
  const Handle stranger = Text("365266000000000");
  Pick({axis, bare, other, label, stranger});
  CQorRouteV dialog(nullptr, nullptr, 1000, 1.0, "0");
  EXPECT_EQ(dialog.ReadRouteFromDrawing(1), 1) << driver_.TranscriptText();
  EXPECT_EQ(dialog.AxisEntities.GetSize(), 1);
  EXPECT_EQ(dialog.RouteEntities.GetSize(), 1) << "the label of the route's stamp";
  EXPECT_FALSE(InDrawing(axis));
  EXPECT_FALSE(InDrawing(label));
  std::vector<std::string> left;
  for (const auto& entity : control_->drawing().entities()) left.emplace_back(entity.type());
  EXPECT_EQ(left, (std::vector<std::string>{"LWPOLYLINE", "LWPOLYLINE", "TEXT"}))
      << "the polyline without item data, the one of another item and the text of another stamp";
}

TEST_F(RouteReadingTest, EachSectionTakesTheItemDataOfTheAxisItCameFrom) {
  // The first polyline gives two sections; a line-free edit of two axes, the second crossing nothing.
  const Handle bent = Polyline({{0, 0}, {5000, 0}, {5000, 4000}}, "VPO0000-0001", "3");
  const Handle straight = Polyline({{5000, 4000}, {9000, 4000}}, "VPO0000-0001", "6");
  Pick({bent, straight});
  CQorRouteV dialog(nullptr, nullptr, 1000, 1.0, "0");
  ASSERT_EQ(dialog.ReadRouteFromDrawing(1), 1) << driver_.TranscriptText();
  ASSERT_EQ(dialog.Route.Sections.GetSize(), 3);
  // Holds the axis index for each section: the bent polyline's three points make sections 0 and 1
  // on axis 0, and the straight one makes section 2 on axis 1. The speeds 3 and 6 differ so that a
  // mix-up shows.
  EXPECT_EQ(dialog.SectionAxes, (std::vector<std::int32_t>{0, 0, 1}));
  std::string speed;
  ASSERT_NE(dialog.AxisOfSection(2), nullptr);
  XdataGetValue(dialog.AxisOfSection(2)->GetChain(), "_SPEED", speed);
  EXPECT_EQ(speed, "6") << "section 2 is the second polyline's, not axis entity 2";
}

TEST_F(RouteReadingTest, TheSourcePickKeepsLinesArcsCirclesAndPolylines) {
  const Handle line = Line(0, 0, 100, 0);
  const Handle circle = Circle();
  const Handle text = Text(kStamp);
  // PickUse::Reference leaves the picked entities in the drawing, unlike the Transfer that Pick
  // uses for reading a route.
  ASSERT_TRUE(control_->SetPick({line, circle, text}, PickUse::Reference));
  CQorRouteV dialog(nullptr, nullptr, 1000, 1.0, "0");
  EXPECT_EQ(dialog.PickSourceEntities(), 1);
  ASSERT_EQ(dialog.Route.SourceEntities.size(), 2u);
  EXPECT_STREQ(dialog.Route.SourceEntities[0]->value.text, "LINE") << "copied after the host's header node";
  EXPECT_EQ(control_->drawing().entities().size(), 3u) << "a reference pick takes nothing out";
}

// One run of the outline pick: the prompt answers in order, the value PickRoomOutline must return
// (1 area taken, 0 too few points, 3 cancelled) and the room area left afterwards.
struct OutlineCase {
  const char* name;
  std::vector<PointAnswer> answers;
  int result;
  const char* area;  // LastRoomA afterwards
};

TEST_F(RouteReadingTest, TheRoomOutlineGivesItsAreaInSquareMetres) {
  // The result that ends the outline in these cases. After four corners 5000 apart it closes a 5 m
  // by 5 m room, 25.0; after two points there is nothing to measure.
  const int kEnter = kHostError;
  const OutlineCase cases[] = {
      {"FourCornersOfAFiveMetreRoom",
       {{kHostOk, 0, 0, 0}, {kHostOk, 5000, 0, 0}, {kHostOk, 5000, 5000, 0}, {kHostOk, 0, 5000, 0}, {kEnter, 0, 0, 0}},
       1, "25.0"},
      {"TwoPointsAreNoOutline", {{kHostOk, 0, 0, 0}, {kHostOk, 5000, 0, 0}, {kEnter, 0, 0, 0}}, 0, "7"},
      {"CancelledAfterTheThirdPoint",
       {{kHostOk, 0, 0, 0}, {kHostOk, 5000, 0, 0}, {kHostOk, 5000, 5000, 0}, {kHostCancel, 0, 0, 0}}, 3, "7"},
  };
  for (const OutlineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the setting and the dialog's field start at 7, so the cases that fail show that neither
    // is touched.
    Store("LAST_ROOMA", "7");
    CQorRouteV dialog(nullptr, nullptr, 1000, 1.0, "0");
    if (dialog.PointsModule == nullptr) dialog.PointsModule = LoadLibraryA("VM_9_MS.crx");
    ASSERT_NE(dialog.PointsModule, nullptr) << qor::win::LastLoadError();
    Export2D host = *record_;
    host.GetPoint = AnswerPoint;
    dialog.Route.Host = &host;
    dialog.LastRoomA = "7";
    gPoints.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(dialog.PickRoomOutline(), c.result);
    EXPECT_EQ(dialog.LastRoomA, c.area);
    EXPECT_EQ(Stored("LAST_ROOMA"), c.area);
  }
}

// Without the module that measures it, or with a module of its name that lacks the measure, no point is asked for:
// the user is told which, the dialog comes back (3) and the last room area stays.
TEST_F(RouteReadingTest, ARoomOutlineThatCannotBeMeasuredIsTold) {
  const struct {
    const char* name;
    const char* module;  // loaded in place of the measuring module; none: missing
    const char* told;
  } cases[] = {
      {"missing", nullptr, "The room's area cannot be measured: VM_9_ms.CRX, which measures it, cannot be loaded."},
      {"without its export", "Wizard.dll",
       "The room's area cannot be measured: VM_9_ms.CRX has no export getPointsArea."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Message boxes pile up over the loop, so each case is checked against the count before it:
    // exactly one more.
    const std::size_t before = driver_.MessageBoxes().size();
    CQorRouteV dialog(nullptr, nullptr, 1000, 1.0, "0");
    // Releases whatever module the dialog already holds before the case puts its own, or none, in
    // its place.
    if (dialog.PointsModule != nullptr) FreeLibrary(dialog.PointsModule);
    dialog.PointsModule = c.module != nullptr ? LoadLibraryA(c.module) : nullptr;
    Export2D host = *record_;
    host.GetPoint = AnswerPoint;
    dialog.Route.Host = &host;
    dialog.LastRoomA = "7";
    gPoints.clear();
    EXPECT_EQ(dialog.PickRoomOutline(), 3);
    // The return value alone would not prove this: a prompt on the empty queue would be cancelled,
    // and a cancelled outline also returns 3.
    EXPECT_EQ(gPointPrompts, 0) << "no point asked for";
    ASSERT_EQ(driver_.MessageBoxes().size(), before + 1) << driver_.TranscriptText();
    EXPECT_EQ(driver_.MessageBoxes().back().text, c.told);
    EXPECT_EQ(dialog.LastRoomA, "7");
  }
}

TEST_F(RouteReadingTest, TheRoomHeightIsTheDistanceOfTwoPoints) {
  CQorRouteV dialog(nullptr, nullptr, 1000, 1.0, "0");
  Export2D host = *record_;
  host.GetPoint = AnswerPoint;
  dialog.Route.Host = &host;
  // The points differ only in z, by 2800 drawing units, which is stored as 2.8 in metres.
  gPoints = {{kHostOk, 100, 100, 0}, {kHostOk, 100, 100, 2800}};
  EXPECT_EQ(dialog.PickRoomHeight(), 2);
  EXPECT_EQ(dialog.LastRoomH, "2.8");
  EXPECT_EQ(Stored("LAST_ROOMH"), "2.8");
  // Cancelling at the second point returns 3 and keeps the 2.8 of the pick before.
  gPoints = {{kHostOk, 100, 100, 0}, {kHostCancel, 0, 0, 0}};
  EXPECT_EQ(dialog.PickRoomHeight(), 3);
  EXPECT_EQ(dialog.LastRoomH, "2.8");
}

}  // namespace
}  // namespace qor::route::test

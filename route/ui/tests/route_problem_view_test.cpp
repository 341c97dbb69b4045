// The problem view: the route and its faulty places in the preview, the text that names the kind of fault, and
// the layout kept under the route dialog's key.
#include "route/route_problem_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_api/host_interface.h"
#include "route_controls_fixture.h"
#include "scene/gl_scene.h"

namespace qor::route::test {
namespace {

class ProblemViewTest : public RouteControlsTest {
 protected:
  // Runs the view to its end (Close), keeping what it showed.
  void Show(const std::vector<Point3D>* angles, const std::vector<Point3D>* nodes) {
    CRouteVErr view(nullptr, &route_, angles, nodes);
    std::string error;
    ASSERT_TRUE(driver_.AppendScript("dialog 1040\nclick IDCANCEL\n", &error)) << error;
    EXPECT_EQ(view.DoModal(), IDCANCEL) << driver_.TranscriptText();
    text_ = view.Text();
  }

  std::vector<Point3D> route_ = {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 0}, {1000, 800, 0}};
  std::vector<Point3D> angles_ = {{1000, 0, 0}, {1200, 300, 0}};
  std::vector<Point3D> nodes_ = {{1000, 800, 0}};
  std::string text_;
};

TEST_F(ProblemViewTest, TheTextNamesTheFault) {
  struct Case {
    bool angles;
    bool nodes;
    const char* text;
  };
  const Case cases[] = {
      {true, true, "The route has nodes and angles that no fitting can join."},
      {false, true, "The route has nodes where its lines do not meet properly."},
      {true, false, "The route has nodes and angles that no fitting can join."},
      {false, false, ""},
  };
  for (const Case& c : cases) {
    Show(c.angles ? &angles_ : nullptr, c.nodes ? &nodes_ : nullptr);
    EXPECT_EQ(text_, c.text) << c.angles << c.nodes;
  }
}

TEST_F(ProblemViewTest, ThePreviewShowsTheRouteAndTheFaultyPlaces) {
  struct Case {
    bool problems;
    int entities;
  };
  // A node marker; the angle pair and the two route pairs, each a name and a line.
  for (const Case c : {Case{true, 7}, Case{false, 4}}) {
    CRouteVErr view(nullptr, &route_, c.problems ? &angles_ : nullptr, c.problems ? &nodes_ : nullptr);
    ASSERT_TRUE(view.Create(CRouteVErr::kTemplateId, nullptr));
    ASSERT_NE(view.Preview.GetScene(), nullptr);
    EXPECT_EQ(view.Preview.GetScene()->GetEntityCount(), c.entities) << c.problems;
    EXPECT_EQ(view.SendMessage(WM_HOST_KEEPFOCUS), 1);
    view.DestroyWindow();
  }
  EXPECT_FALSE(Stored("windowPosition").empty()) << "the layout is kept under the route dialog's key";
}

}  // namespace
}  // namespace qor::route::test

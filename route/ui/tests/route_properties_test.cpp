// Rules of RouteV, RouteT and the route editor checked on generated routes (tests/support/generators/ route_drawing.h),
// each run through the host program as a user runs it: - the figures of a route (each section's flow, size, velocity,
// R, friction and local losses, the totals of the
//    longest path and of the route) do not depend on where and how the route is
//    drawn: moved far from 0, turned, mirrored, in another unit, at another
//    scale; - an unchanged edit (EditRouteV / EditRouteT, every section picked, OK) gives back the drawing the design
//    wrote,
//    entity for entity, handles and block names aside.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cadhost_route_script.h"
#include "generated_route_runs.h"
#include "support/ezdxf.h"
#include "support/property.h"

namespace {

using qor::test::RouteDrawing;
using qor::test::RouteKind;

// Fails the property with the run's report unless the design ended with the route written.
void RequireDone(const qor::test::DesignedRoute& designed) {
  if (!designed.Done()) RC_FAIL("the design did not write the route:\n" + designed.design.out + designed.design.err);
}

// The calculation table's rows without their own lengths' rounding: each cell as reported.
std::vector<qor::test::TableRow> SectionRows(const std::string& report) {
  return qor::test::TableRows(report, "tab 0 Sections");
}

QOR_PROPERTY(Route, FiguresDoNotDependOnPlacement, 3, ()) {
  const RouteDrawing route = *qor::test::gen::routeDrawing(RouteKind::kAir);
  const RouteDrawing placed =
      qor::test::Placed(route, *qor::test::gen::placement(), *rc::gen::element(1.0, 50.0, 100.0, 200.0));
  qor::test::TempDir temp;
  const qor::test::DesignedRoute first = qor::test::DesignRoute(temp, "first", route);
  RequireDone(first);
  const qor::test::DesignedRoute second = qor::test::DesignRoute(temp, "second", placed);
  RequireDone(second);
  const auto rows = SectionRows(first.design.out);
  RC_ASSERT(!rows.empty());
  RC_ASSERT(rows == SectionRows(second.design.out));
  for (const char* total : {"COLUMN_PL_ALL_1", "COLUMN_PL_ALL_2"}) {
    RC_ASSERT(qor::test::TableTotal(first.design.out, total) == qor::test::TableTotal(second.design.out, total));
  }
}

// The drawing's entities (kRouteEntitiesScript); fails the property where ezdxf cannot read it.
std::string Entities(const std::string& drawing) {
  const qor::test::EzdxfRun read = qor::test::RunEzdxf(qor::test::kRouteEntitiesScript, {drawing});
  RC_ASSERT(read.available);
  if (read.exitCode != 0) RC_FAIL("ezdxf could not read " + drawing + ":\n" + read.output);
  return read.output;
}

// An unchanged edit gives back what the design wrote, entity for entity.
void CheckUnchangedEdit(const RouteDrawing& route) {
  qor::test::TempDir temp;
  const qor::test::DesignedRoute designed = qor::test::DesignRoute(temp, "designed", route);
  RequireDone(designed);
  const std::string before = Entities(designed.written);
  // A route written without parts (no fitting placed: its sections keep their axes only) is none the editor reads.
  if (before.find("\nINSERT ") == std::string::npos && before.rfind("INSERT ", 0) != 0) return;
  const qor::test::ProgramRun edit = qor::test::UnchangedEdit(temp, "edited", route, designed.written);
  if (edit.exitCode != 0 || edit.out.find("ended 1041 1") == std::string::npos) {
    RC_FAIL("the edit did not end with OK:\n" + edit.out + edit.err);
  }
  const std::string after = Entities(temp / "edited.dxf");
  if (before != after) {
    RC_FAIL("the edit changed the route:\n" + qor::test::DifferentLines(before, after) + "\nthe edit's report:\n" +
            edit.out);
  }
}

QOR_PROPERTY(Route, UnchangedEditGivesBackTheAirRoute, 3, ()) {
  CheckUnchangedEdit(*qor::test::gen::routeDrawing(RouteKind::kAir));
}

QOR_PROPERTY(Route, UnchangedEditGivesBackTheHeatingRoute, 2, ()) {
  CheckUnchangedEdit(*qor::test::gen::routeDrawing(RouteKind::kHeating));
}

// The route an edit writes depends on the sections and their parts, not on the way there: every section edited to
// one size and then to another gives what editing it to a third size and then to that other gives. The first sizes
// differ from the route's own, so that on both ways every bend beside an edited section takes the settings' radius
// (the bend radius rule) and the ways differ only in the size passed through.
void CheckEditPaths(const RouteDrawing& route, const std::vector<int>& sizes, const std::vector<int>& widths) {
  qor::test::TempDir temp;
  const qor::test::DesignedRoute designed = qor::test::DesignRoute(temp, "designed", route);
  RequireDone(designed);
  const std::string written = Entities(designed.written);
  if (written.find("\nINSERT ") == std::string::npos && written.rfind("INSERT ", 0) != 0) return;
  const auto edit = [&](const std::string& name, const std::string& from, int diameter, int width) {
    const qor::test::ProgramRun run = qor::test::SizeEdit(temp, name, route, from, diameter, width);
    if (run.exitCode != 0 || run.out.find("ended 1041 1") == std::string::npos) {
      RC_FAIL("the edit " + name + " did not end with OK:\n" + run.out + run.err);
    }
    return temp / (name + ".dxf");
  };
  const std::string first = edit("first", edit("first-via", designed.written, sizes[0], widths[0]), sizes[2], widths[2]);
  const std::string second =
      edit("second", edit("second-via", designed.written, sizes[1], widths[1]), sizes[2], widths[2]);
  const std::string one = Entities(first);
  const std::string other = Entities(second);
  if (one != other) RC_FAIL("the two ways end apart:\n" + qor::test::DifferentLines(one, other));
}

QOR_PROPERTY(Route, AnEditDoesNotDependOnTheWay, 2, ()) {
  const RouteKind kind = *rc::gen::element(RouteKind::kAir, RouteKind::kAir, RouteKind::kHeating);
  const RouteDrawing route = *qor::test::gen::routeDrawing(kind);
  const auto sizes = kind == RouteKind::kAir ? std::vector<int>{160, 200, 250, 315} : std::vector<int>{20, 25, 32, 40};
  std::vector<int> diameters = *rc::gen::unique<std::vector<int>>(3, rc::gen::elementOf(sizes));
  std::vector<int> widths = *rc::gen::unique<std::vector<int>>(3, rc::gen::element(200, 250, 300, 400));
  CheckEditPaths(route, diameters, widths);
}

// The counterexamples the properties found, kept: each an unchanged edit of the route the file describes.
TEST(RouteKeptCases, UnchangedEdit) {
  const std::vector<std::string> files = qor::test::KeptCases("route/ui/tests/data/counterexamples/UnchangedEdit");
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<RouteDrawing> route = qor::test::RouteDrawingFromText(text.str());
    ASSERT_TRUE(route.has_value());
    try {
      CheckUnchangedEdit(*route);
    } catch (const rc::detail::CaseResult& result) {
      ADD_FAILURE() << result.description;
    }
  }
}

}  // namespace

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

QOR_PROPERTY(Route, FiguresDoNotDependOnPlacement, 6, ()) {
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
  const qor::test::ProgramRun edit = qor::test::UnchangedEdit(temp, "edited", route, designed.written);
  if (edit.exitCode != 0 || edit.out.find("ended 1041 1") == std::string::npos) {
    RC_FAIL("the edit did not end with OK:\n" + edit.out + edit.err);
  }
  const std::string before = Entities(designed.written);
  const std::string after = Entities(temp / "edited.dxf");
  if (before != after) {
    RC_FAIL("the edit changed the route:\n" + qor::test::DifferentLines(before, after) + "\nthe edit's report:\n" +
            edit.out);
  }
}

QOR_PROPERTY(Route, UnchangedEditGivesBackTheAirRoute, 6, ()) {
  CheckUnchangedEdit(*qor::test::gen::routeDrawing(RouteKind::kAir));
}

QOR_PROPERTY(Route, UnchangedEditGivesBackTheHeatingRoute, 4, ()) {
  CheckUnchangedEdit(*qor::test::gen::routeDrawing(RouteKind::kHeating));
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

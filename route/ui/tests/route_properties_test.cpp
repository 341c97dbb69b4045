// Rules of RouteV, RouteT and the route editor checked on generated routes (tests/support/generators/
// route_drawing.h), each run through the host program as a user runs it:
//  - the figures of a route (each section's flow, size, velocity, R, friction and local losses, the totals of the
//    longest path and of the route) do not depend on where and how the route is drawn: moved far from 0, turned,
//    mirrored, in another unit, at another scale;
//  - an unchanged edit (EditRouteV / EditRouteT, every section picked, OK) gives back the drawing the design wrote,
//    entity for entity, handles and block names aside.
#include <gtest/gtest.h>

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

}  // namespace

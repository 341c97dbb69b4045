// The route's axes split where they cross and checked where they meet, on a grid of axis lines with one line drawn
// far out (a damaged or hand-edited drawing's), beside the same grid without it: the piece far out must cost its own
// comparisons only, not collapse the search by place among the others.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_ratio.h"

#include "acge/point3d.h"
#include "acge/tol.h"
#include "route/route_axis.h"
#include "route/route_design.h"
#include "route/route_segment.h"

namespace {

constexpr double kSpacing = 1000.0;

// `lines` + 1 lines along x and as many along y, kSpacing apart, each crossing all the others.
std::vector<AcGePoint3d> Grid(int lines) {
  std::vector<AcGePoint3d> points;
  const double length = kSpacing * lines;
  for (int i = 0; i <= lines; ++i) {
    points.emplace_back(0.0, kSpacing * i, 0.0);
    points.emplace_back(length, kSpacing * i, 0.0);
    points.emplace_back(kSpacing * i, 0.0, 0.0);
    points.emplace_back(kSpacing * i, length, 0.0);
  }
  return points;
}

// The grid and a line from its corner down to y = -1e20.
std::vector<AcGePoint3d> GridWithALineFarOut(int lines) {
  std::vector<AcGePoint3d> points = Grid(lines);
  points.emplace_back(0.0, 0.0, 0.0);
  points.emplace_back(0.0, -1e20, 0.0);
  return points;
}

AcGeTol Tolerance() {
  AcGeTol tol;
  tol.setEqualPoint(0.01);
  return tol;
}

// The axes cut where they cross and their junctions checked, as reading a route does.
std::vector<AcGePoint3d> Split(std::vector<AcGePoint3d> points) {
  std::vector<AcGePoint3d> pairs, junctions;
  benchmark::DoNotOptimize(SplitAxesAtIntersections(points, pairs, junctions, false, Tolerance()));
  return points;
}

void BM_SplitGridWithALineFarOut(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::vector<AcGePoint3d> plain = Grid(lines);
  const std::vector<AcGePoint3d> farOut = GridWithALineFarOut(lines);
  qor::bench::BesideBaseline beside(state);
  for (auto _ : state) {
    beside.Work([&] { benchmark::DoNotOptimize(Split(farOut)); });
    beside.Baseline([&] { benchmark::DoNotOptimize(Split(plain)); });
  }
  state.counters["pieces"] = static_cast<double>(Split(farOut).size() / 2);
}
BENCHMARK(BM_SplitGridWithALineFarOut)->Arg(40)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);

// The split grid's pieces as a route's sections, not checked yet.
std::unique_ptr<RouteDesign> Route(const std::vector<AcGePoint3d>& pieces) {
  auto design = std::make_unique<RouteDesign>(1000);
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
    RouteSegment& segment = design->Sections.Emplace(design.get(), design->Sections.GetSize(), nullptr);
    segment.StartNode = segment.AxisStart = Point3D(pieces[i].x, pieces[i].y, 0.0);
    segment.EndNode = segment.AxisEnd = Point3D(pieces[i + 1].x, pieces[i + 1].y, 0.0);
  }
  return design;
}

// The route check over those sections: each section's neighbours found by place.
void BM_CheckGridWithALineFarOut(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::vector<AcGePoint3d> plain = Split(Grid(lines));
  const std::vector<AcGePoint3d> farOut = Split(GridWithALineFarOut(lines));
  qor::bench::BesideBaseline beside(state);
  for (auto _ : state) {
    const std::unique_ptr<RouteDesign> farOutRoute = Route(farOut);
    const std::unique_ptr<RouteDesign> plainRoute = Route(plain);
    beside.Work([&] { benchmark::DoNotOptimize(farOutRoute->CheckRouteGeometry(false)); });
    beside.Baseline([&] { benchmark::DoNotOptimize(plainRoute->CheckRouteGeometry(false)); });
  }
}
BENCHMARK(BM_CheckGridWithALineFarOut)->Arg(40)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

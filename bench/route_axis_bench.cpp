// The route's axes split where they cross and checked where they meet, on a grid of axis lines beside the same grid
// drawn plainly once:
//  - with one line drawn far out (a damaged or hand-edited drawing's), or one across the whole range of doubles (its
//    extent is no double): the piece far out must cost its own comparisons only, not collapse the search by place
//    among the others;
//  - with every line drawn twice (lines copied in place, a common slip), or with diagonals through its crossings:
//    more than four pieces meet at every crossing, each a problem junction found from many pairs, and each must be
//    looked up among those found before by place, not in the whole list.
// At 40 and 80 lines a side the grid has four times the crossings: a linear split keeps its ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// The grid and a line across it from x = -1e308 to 1e308: its extent, 2e308, is no double.
std::vector<AcGePoint3d> GridWithALineAcrossTheDoubles(int lines) {
  std::vector<AcGePoint3d> points = Grid(lines);
  points.emplace_back(-1e308, kSpacing / 2, 0.0);
  points.emplace_back(1e308, kSpacing / 2, 0.0);
  return points;
}

// The grid with each of its lines drawn twice.
std::vector<AcGePoint3d> GridDrawnTwice(int lines) {
  const std::vector<AcGePoint3d> once = Grid(lines);
  std::vector<AcGePoint3d> points;
  for (std::size_t i = 0; i + 1 < once.size(); i += 2) {
    for (int copy = 0; copy < 2; ++copy) points.insert(points.end(), {once[i], once[i + 1]});
  }
  return points;
}

// The grid and the diagonals through its crossings, x - y = k kSpacing for k from -lines to lines.
std::vector<AcGePoint3d> GridWithDiagonals(int lines) {
  std::vector<AcGePoint3d> points = Grid(lines);
  const double length = kSpacing * lines;
  for (int k = -lines + 1; k < lines; ++k) {
    const double x0 = std::max(0.0, kSpacing * k), x1 = std::min(length, length + kSpacing * k);
    points.emplace_back(x0, x0 - kSpacing * k, 0.0);
    points.emplace_back(x1, x1 - kSpacing * k, 0.0);
  }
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

// A grid with more in it split, beside the plain grid split.
template <std::vector<AcGePoint3d> (*Make)(int)>
void BM_SplitGridWith(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::vector<AcGePoint3d> plain = Grid(lines);
  const std::vector<AcGePoint3d> more = Make(lines);
  qor::bench::BesideBaseline beside(state);
  for (auto _ : state) {
    beside.Work([&] { benchmark::DoNotOptimize(Split(more)); });
    beside.Baseline([&] { benchmark::DoNotOptimize(Split(plain)); });
  }
  std::vector<AcGePoint3d> points = more, pairs, junctions;
  SplitAxesAtIntersections(points, pairs, junctions, false, Tolerance());
  state.counters["pieces"] = static_cast<double>(points.size() / 2);
  state.counters["junctions"] = static_cast<double>(junctions.size());
}
void BM_SplitGridWithALineFarOut(benchmark::State& state) { BM_SplitGridWith<GridWithALineFarOut>(state); }
void BM_SplitGridWithALineAcrossTheDoubles(benchmark::State& state) {
  BM_SplitGridWith<GridWithALineAcrossTheDoubles>(state);
}
void BM_SplitGridDrawnTwice(benchmark::State& state) { BM_SplitGridWith<GridDrawnTwice>(state); }
void BM_SplitGridWithDiagonals(benchmark::State& state) { BM_SplitGridWith<GridWithDiagonals>(state); }
BENCHMARK(BM_SplitGridWithALineFarOut)->Arg(40)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitGridWithALineAcrossTheDoubles)->Arg(40)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitGridDrawnTwice)->Arg(40)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitGridWithDiagonals)->Arg(40)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);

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

// The route check over those sections (each section's neighbours found by place) on a grid with more in it,
// beside the plain grid's.
template <std::vector<AcGePoint3d> (*Make)(int)>
void BM_CheckGridWith(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const std::vector<AcGePoint3d> plain = Split(Grid(lines));
  const std::vector<AcGePoint3d> more = Split(Make(lines));
  qor::bench::BesideBaseline beside(state);
  for (auto _ : state) {
    const std::unique_ptr<RouteDesign> moreRoute = Route(more);
    const std::unique_ptr<RouteDesign> plainRoute = Route(plain);
    beside.Work([&] { benchmark::DoNotOptimize(moreRoute->CheckRouteGeometry(false)); });
    beside.Baseline([&] { benchmark::DoNotOptimize(plainRoute->CheckRouteGeometry(false)); });
  }
}
void BM_CheckGridWithALineFarOut(benchmark::State& state) { BM_CheckGridWith<GridWithALineFarOut>(state); }
void BM_CheckGridWithALineAcrossTheDoubles(benchmark::State& state) {
  BM_CheckGridWith<GridWithALineAcrossTheDoubles>(state);
}
BENCHMARK(BM_CheckGridWithALineFarOut)->Arg(40)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckGridWithALineAcrossTheDoubles)->Arg(40)->Arg(80)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

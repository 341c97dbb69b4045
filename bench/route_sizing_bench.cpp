// Sizing and hydraulics of a route of 10,000 segments: a main run of 5,000 segments toward the route's single end,
// with a branch of one segment joining at the start of each. Every branch delivers 100 m3/h; every other main segment
// is rectangular.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench_ratio.h"

#include "route/route_design.h"
#include "route/route_segment.h"

namespace {

constexpr int kMainSegments = 5000;

struct Route {
  explicit Route(int mainSegments = kMainSegments) : dialog(1000) {
    // Moved in rather than assigned from literals, which GCC 12 misreads in release builds (a false -Wrestrict).
    dialog.LastW = std::string("5");
    dialog.LastT = std::string("20");
    dialog.LastRo = std::string("1.2");
    dialog.RoundSizes = {"100", "125", "160", "200", "250", "315", "400", "500", "630", "800", "1000", "1250"};
    dialog.RectSizes = {"100", "150", "200", "250", "300", "400", "500", "600", "800", "1000", "1200", "1600"};
    RouteSegment* previousMain = nullptr;
    for (int i = 0; i < mainSegments; ++i) {
      RouteSegment& main = Add(Point3D(i * 1000.0, 0, 0), Point3D((i + 1) * 1000.0, 0, 0), i % 2 == 0 ? 2 : 38);
      RouteSegment& branch = Add(Point3D(i * 1000.0, 1000, 0), Point3D(i * 1000.0, 0, 0), 38);
      branch.Air->SetOwnFlow("100");
      branch.Air->ComputeFlow(RouteAirData::kOwnFlow);
      branch.Next.Add(&main);
      main.Previous.Add(&branch);
      if (previousMain != nullptr) {
        main.Previous.Add(previousMain);
        previousMain->Next.Add(&main);
      }
      previousMain = &main;
    }
    // The flows as the route carries them: each main segment takes its branch and the main run before it.
    dialog.Sections.GetAt(1)->SetFlowMethod(0, RouteAirData::kOwnFlow);
    for (int i = 0; i < mainSegments; ++i) dialog.Sections.GetAt(2 * i)->RecomputeFlowFromNeighbours(0);
    first = dialog.Sections.GetAt(1);
  }

  RouteSegment& Add(const Point3D& start, const Point3D& end, std::int32_t pipeType) {
    RouteSegment& segment = dialog.Sections.Emplace(&dialog, dialog.Sections.GetSize(), nullptr);
    segment.StartNode = segment.AxisStart = start;
    segment.EndNode = segment.AxisEnd = end;
    segment.SetPipeType(pipeType);
    if (pipeType == 2) segment.Dimensions->FixedSide = 0;
    segment.SetRoughness("0.15");
    segment.Dimensions->LengthSum = (end - start).Length();
    return segment;
  }

  RouteDesign dialog;
  RouteSegment* first = nullptr;
};

// The baseline of sizing: the same arithmetic on plain numbers, sizes and standard sizes as doubles, no texts.
struct PlainSegment {
  double flow = 0;
  double length = 0;
  bool rectangular = false;
  double lossPerMetre = 0;
};

double PlainSizeAndCompute(std::vector<PlainSegment>& segments, const std::vector<double>& roundSizes,
                           const std::vector<double>& rectSizes, double w, double t, double rho, double k,
                           double unitsPerMetre) {
  const auto standard = [](const std::vector<double>& sizes, double value) {
    for (double size : sizes) {
      if (!(size < value)) return size;
    }
    return sizes.back();
  };
  double friction = 0;
  for (PlainSegment& segment : segments) {
    const double q = segment.flow / 3600.0;
    double a = 0, b = 0, dh = 0, v = 0;
    if (segment.rectangular) {
      a = 500.0;
      b = standard(rectSizes, (segment.flow * 1000.0 / 3600.0) / (w * 0.001 * a));
      dh = 2.0 * a * b / (a + b);
      v = q / (a * b * 1e-6);
    } else {
      dh = standard(roundSizes, 1000.0 * std::sqrt(4.0 * q / (std::numbers::pi * w)));
      v = q / ((dh * 0.001) * (dh * 0.001) * std::numbers::pi * 0.25);
    }
    const double viscosity = (17.2 + 0.047 * t) * 1e-6 / rho;
    const double re = dh * v * 0.001 / viscosity;
    const double logarithm = std::log(5.74 / std::pow(re, 0.9) + k / (3.7 * dh));
    double lambda = 1.318 / (logarithm * logarithm);
    if (segment.rectangular) lambda *= 1.1 - 0.1 * b / a;
    segment.lossPerMetre = lambda / (dh * 0.001) * rho * v * v / 2.0;
    friction += segment.lossPerMetre * segment.length / unitsPerMetre;
  }
  return friction;
}

// Every segment sized from its flow at the design velocity, then its hydraulic diameter, velocity, viscosity,
// Reynolds number and friction, then the route's loss sums; beside the same arithmetic on plain numbers.
void BM_SizeAndComputeRoute(benchmark::State& state) {
  Route route;
  std::vector<PlainSegment> plain;
  for (const RouteSegment* segment : route.dialog.Sections) {
    plain.push_back({segment->Air->Flow(), segment->Dimensions->LengthSum, segment->Dimensions->PipeType == 2});
  }
  const auto numbers = [](const std::vector<std::string>& texts) {
    std::vector<double> values;
    for (const std::string& text : texts) values.push_back(std::stod(text));
    return values;
  };
  const std::vector<double> roundSizes = numbers(route.dialog.RoundSizes);
  const std::vector<double> rectSizes = numbers(route.dialog.RectSizes);
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    timing.Work([&] {
      for (RouteSegment* segment : route.dialog.Sections) {
        if (segment->Dimensions->PipeType == 2) {
          segment->SizeFromWidth("500", route.dialog.LastW, 0);
        } else {
          segment->SizeDiameter(nullptr, route.dialog.LastW, 0);
        }
        segment->ComputeHydraulicDiameter(nullptr);
        segment->ComputeVelocity(nullptr);
        route.dialog.ComputeSegmentLosses(segment);
      }
      double friction = 0;
      double local = 0;
      route.dialog.SumSectionLosses(&route.dialog.Sections, friction, local);
      benchmark::DoNotOptimize(friction);
    });
    timing.Baseline([&] {
      benchmark::DoNotOptimize(PlainSizeAndCompute(plain, roundSizes, rectSizes, 5.0, 20.0, 1.2, 0.15, 1000.0));
    });
  }
  state.SetItemsProcessed(state.iterations() * route.dialog.Sections.GetSize());
}
BENCHMARK(BM_SizeAndComputeRoute)->UseManualTime()->Unit(benchmark::kMillisecond);

// A changed flow at the far branch, carried along the whole main run to the route's end.
void BM_PropagateFlowAlongTheRoute(benchmark::State& state) {
  Route route;
  bool high = false;
  for (auto _ : state) {
    high = !high;
    route.first->Air->SetOwnFlow(high ? "150" : "100");
    route.first->SetFlowMethod(0, RouteAirData::kOwnFlow);
  }
  benchmark::DoNotOptimize(route.dialog.Sections.GetAt(2 * (kMainSegments - 1))->Air->Flow());
  state.SetItemsProcessed(state.iterations() * kMainSegments);
}
BENCHMARK(BM_PropagateFlowAlongTheRoute)->Unit(benchmark::kMillisecond);

// Every main segment recomputed from its neighbours in turn, from the route's start. A segment whose sum stays
// carries nothing on, so each recompute stops at the segment after it and the work grows with the route's length;
// the fitted order is reported.
void BM_RecomputeEveryMainSegment(benchmark::State& state) {
  const int mainSegments = static_cast<int>(state.range(0));
  Route route(mainSegments);
  for (auto _ : state) {
    for (int i = 0; i < mainSegments; ++i) route.dialog.Sections.GetAt(2 * i)->RecomputeFlowFromNeighbours(0);
  }
  benchmark::DoNotOptimize(route.dialog.Sections.GetAt(2 * (mainSegments - 1))->Air->Flow());
  state.SetComplexityN(mainSegments);
}
BENCHMARK(BM_RecomputeEveryMainSegment)->RangeMultiplier(2)->Range(1000, 8000)->Complexity()
    ->Unit(benchmark::kMillisecond);

// The baseline of giving flows: the same change carried by hand on plain numbers, each main segment from the branch
// on to the route's end taking the difference.
double PlainGiveFlows(std::vector<double>& mainFlows, std::vector<double>& branchFlows, double flow) {
  for (std::size_t i = 0; i < branchFlows.size(); ++i) {
    const double change = flow - branchFlows[i];
    branchFlows[i] = flow;
    for (std::size_t k = i; k < mainFlows.size(); ++k) mainFlows[k] += change;
  }
  return mainFlows.back();
}

// Every branch of a main run of N segments given a new flow in turn, from the route's start, as the route dialog's
// air page gives them: each flow is carried to the route's end, every main segment after the branch summing again
// and working out its sizes, velocity and friction. Per flow the work is the segments whose sums change, beside the
// same carrying on plain numbers (the ratio stays flat in N; the time per flow grows with the segments it reaches).
void BM_GiveEveryBranchItsFlow(benchmark::State& state) {
  const int mainSegments = static_cast<int>(state.range(0));
  Route route(mainSegments);
  std::vector<double> mainFlows(static_cast<std::size_t>(mainSegments), 0.0);
  std::vector<double> branchFlows(static_cast<std::size_t>(mainSegments), 0.0);
  PlainGiveFlows(mainFlows, branchFlows, 100.0);
  bool high = false;
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    high = !high;
    const char* flow = high ? "150" : "100";
    timing.Work([&] {
      for (int i = 0; i < mainSegments; ++i) {
        RouteSegment& branch = *route.dialog.Sections.GetAt(2 * i + 1);
        branch.Air->SetOwnFlow(flow);
        branch.SetFlowMethod(0, RouteAirData::kOwnFlow);
      }
    });
    timing.Baseline([&] { benchmark::DoNotOptimize(PlainGiveFlows(mainFlows, branchFlows, high ? 150.0 : 100.0)); });
  }
  benchmark::DoNotOptimize(route.dialog.Sections.GetAt(2 * (mainSegments - 1))->Air->Flow());
  state.SetItemsProcessed(state.iterations() * mainSegments);
  state.SetComplexityN(mainSegments);
}
BENCHMARK(BM_GiveEveryBranchItsFlow)->UseManualTime()->RangeMultiplier(2)->Range(250, 2000)->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

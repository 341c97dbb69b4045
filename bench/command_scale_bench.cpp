// Commands at drawing scale, end to end as the CAD host runs them: each row runs a module's command through the host
// session in-process (the run of `cadhost`: the drawing read, the host and the module loaded, the scripted user, the
// command, the changes listed, the drawing saved) on a drawing generated in the shape of the samples, beside the
// baseline of the same drawing read, picked and saved by a command that changes nothing (QOR_INFO_MULTIPLE).
//
// Rows (their goals are in the README's table of benchmarks):
//  - BM_EvaluateTwoKinds: TABS_QOR_V on items of two kinds whose merge keys differ, a row per four items;
//  - BM_RouteFlows: RouteV on a main line with branches, each terminal's flow given, then OK (per flow flat
//    from 100 to 6,000 branches, beside a plain route of 100);
//  - BM_RouteOpen / BM_EditRouteOpen: RouteV / EditRouteV reading the route and opening the dialog;
//  - BM_SewerCut: QOR_CUT on a sewer line of manholes and pipes, confirmed as it stands.
// BM_EvaluationPeakMemory runs TABS_QOR_V in a cadhost process of its own at two sizes four times apart and reports its
// peak memory beside the baseline's.
// And rows each beside a base of their own, at two sizes four times apart (a command linear in its input keeps the
// ratio, or where the base stays as it is, lets it grow at most 5x for 4x the input):
//  - BM_RouteGridDrawnTwice / BM_RouteGridWithDiagonals / BM_RouteGridWithALineAcrossTheDoubles: RouteV on a grid
//    of axis lines drawn twice, with diagonals through its crossings (more than four pieces at every crossing: the
//    problem view shows them) or with one line across the whole range of doubles, beside RouteV on the grid drawn
//    once; 80 and 160 lines a side;
//  - BM_RouteWithALargeSettingsFile: RouteV on the route sample with a profile whose "QOR.INI" holds 1.1 / 4.4 MB
//    of other settings, beside the same run with the sample's "QOR.INI";
//  - BM_RouteFlowsBesideAQuarter: the flows of BM_RouteFlows at N branches beside the same at N / 4.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_ratio.h"
#include "process_peak.h"
#include "cadhost_options.h"
#include "cadhost_run.h"
#include "host/chain.h"
#include "host/drawing.h"
#include "host/dxf.h"
#include "support/route_branches_drawing.h"

namespace {

using namespace qor::host;

const std::int32_t kListMode = 0;  // BuildResbufs lists that end at -9

// The chain with `tail` linked after its last node.
Chain Linked(Chain head, resbuf_16* tail) {
  resbuf_16* last = head.get();
  while (last->next != nullptr) last = last->next;
  last->next = tail;
  return head;
}

// Extended data of an application: its name, then each text as a group 1000.
resbuf_16* TextData(const char* app, const std::vector<std::string>& texts) {
  Chain data(BuildResbufs(&kListMode, 1001, app, -9));
  for (const std::string& text : texts) data = Linked(std::move(data), BuildResbufs(&kListMode, 1000, text.c_str(), -9));
  return data.release();
}

// A generated drawing in a scratch folder, with the handles of what the user picks.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : folder_(std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid()))) {
    // The settings of the samples' profile, as the main job runs the commands.
    // A fresh copy each time: a repetition kept by QOR_BENCH_KEEP leaves the same folder behind.
    std::filesystem::create_directories(folder_);
    std::filesystem::remove_all(folder_ / "profile");
    std::filesystem::copy(QOR_SAMPLE_PROFILE, folder_ / "profile", std::filesystem::copy_options::recursive);
  }
  // QOR_BENCH_KEEP=1 keeps the generated drawings and scripts, to run them with cadhost by hand.
  ~Scratch() {
    if (std::getenv("QOR_BENCH_KEEP") != nullptr) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Path(const std::string& file) const { return (folder_ / file).string(); }
  std::string Profile() const { return (folder_ / "profile").string(); }

  std::string Write(const std::string& file, const std::string& text) const {
    std::ofstream(Path(file)) << text;
    return Path(file);
  }

 private:
  std::filesystem::path folder_;
};

std::string HandleList(const std::vector<Handle>& handles) {
  std::string list;
  for (const Handle handle : handles) list += " " + FormatHandle(handle);
  return list;
}

struct Run {
  std::string drawing, script, module, command;
  std::vector<std::string> args;
  std::string output;
};

// One command through the host session, with the scratch folder's profile or the one named; false, with the reason
// in `state`, when it failed.
bool RunCommand(benchmark::State& state, const Scratch& scratch, const Run& run, const std::string& profile = {}) {
  CadHostOptions options;
  options.profile = profile.empty() ? scratch.Profile() : profile;
  options.script = run.script;
  options.drawing = run.drawing;
  options.output = run.output;
  options.overwrite = true;
  options.lenient = true;
  options.module = run.module;
  options.command = run.command;
  options.args = run.args;
  std::ostringstream out, err;
  const int status = RunCadHost(options, out, err);
  if (status != kCadHostRan) {
    state.SkipWithError((run.command + ": " + err.str()).c_str());
    return false;
  }
  return true;
}

// The baseline: the drawing read, the handles picked, a command that changes nothing, the drawing saved.
Run Baseline(const Scratch& scratch, const std::string& drawing, const std::vector<Handle>& picked) {
  return {drawing, scratch.Write("baseline.txt", "selected handles" + HandleList(picked) + "\n"), "QOR_INFO.crx",
          "QOR_INFO_MULTIPLE", {}, scratch.Path("baseline-out.dxf")};
}

// Runs the work and the baseline in turn; each iteration's time is the work's.
void Measure(benchmark::State& state, const Scratch& scratch, const Run& work, const Run& baseline) {
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    bool ok = true;
    timing.Work([&] { ok = RunCommand(state, scratch, work); });
    if (!ok) break;
    timing.Baseline([&] { ok = RunCommand(state, scratch, baseline); });
    if (!ok) break;
  }
}

// Each size run once a repetition, three repetitions, each timed by the benchmark itself (the command's run).
void OneRunARepetition(benchmark::internal::Benchmark* b) {
  b->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// --- Evaluation ---

// Lines with item data of two kinds: ducts (ID, type 387 and a speed) and fittings (another ID, type 12, a size
// and a note), so that their merge keys differ; every fourth item starts a new row.
std::string EvaluationDrawing(const Scratch& scratch, int items, std::vector<Handle>& handles) {
  Drawing drawing;
  drawing.ReserveEntities(static_cast<std::size_t>(items));
  for (int i = 0; i < items; ++i) {
    const double a[3] = {(i % 1000) * 10.0, (i / 1000) * 10.0, 0}, b[3] = {a[0] + 5.0, a[1], 0};
    const Handle handle = drawing.NewHandle();
    const std::string text = FormatHandle(handle);
    const int row = i / 8;  // items 8k..8k+7: four of each kind, in pairs, so each row gets four items
    const bool duct = i % 2 == 0;
    const std::vector<std::string> data =
        duct ? std::vector<std::string>{"VPH0000-0006", "_TYPE", "387", "_SPEED", std::to_string(row) + ",5"}
             : std::vector<std::string>{"VPK0100-0001", "_TYPE", "12", "_SIZE", std::to_string(100 + row),
                                        "_NOTE", "N" + std::to_string(row % 7)};
    Chain line(BuildResbufs(&kListMode, 0, "LINE", 5, text.c_str(), 8, "VZT", 10, a, 11, b, -9));
    drawing.AddEntity(Entity(Linked(std::move(line), TextData("QOR_DATA", data))));
    handles.push_back(handle);
  }
  const std::string path = scratch.Path("items.dxf");
  if (WriteDxf(drawing, path)) return {};
  return path;
}

// TABS_QOR_V on every item of the drawing, its table written as text.
Run EvaluationRun(const Scratch& scratch, const std::string& drawing) {
  return {drawing,
          scratch.Write("evaluate.txt",
                        "pick window -1000000 -1000000 1000000 1000000\ndialog 14000\nclick IDOK\n"
                        "messagebox OK \"written to\"\n"),
          "QvItemsEvaluateLoader.crx", "TABS_QOR_V", {}, scratch.Path("out.dxf")};
}

void BM_EvaluateTwoKinds(benchmark::State& state) {
  Scratch scratch("evaluate_bench");
  std::vector<Handle> handles;
  const std::string drawing = EvaluationDrawing(scratch, static_cast<int>(state.range(0)), handles);
  if (drawing.empty()) return state.SkipWithError("the drawing cannot be written");
  const Run work = EvaluationRun(scratch, drawing);
  Measure(state, scratch, work, Baseline(scratch, drawing, handles));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluateTwoKinds)
    ->Arg(10000)
    ->Arg(100000)
    ->Apply(OneRunARepetition);

constexpr char kPeakOption[] = "--peak-of-run";

// The peak memory of `run` as cadhost runs it, in a fresh process of this program, in bytes; -1 when it failed.
// (The peak the system keeps for a child counts the pages of the process it was forked from: the child reports its
// own.)
long PeakMemoryOf(const Scratch& scratch, const Run& run) {
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  const std::string command = "'" + std::string(self) + "' " + kPeakOption + " '" + scratch.Profile() + "' '" +
                              run.script + "' '" + run.drawing + "' '" + run.module + "' '" + run.command + "' '" +
                              run.output + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  long peak = -1;
  if (std::fscanf(pipe, "%ld", &peak) != 1) peak = -1;
  return ::pclose(pipe) == 0 ? peak : -1;
}

// The run PeakMemoryOf asks for (the words after kPeakOption); prints the peak memory.
int PeakOfRun(char** words) {
  CadHostOptions options;
  options.profile = words[0];
  options.script = words[1];
  options.drawing = words[2];
  options.module = words[3];
  options.command = words[4];
  options.output = words[5];
  options.overwrite = true;
  options.lenient = true;
  std::ostringstream out, err;
  if (RunCadHost(options, out, err) != kCadHostRan) {
    std::fprintf(stderr, "%s", err.str().c_str());
    return 1;
  }
  std::printf("%ld\n", qor::bench::PeakOfThisProcess());
  return 0;
}

// The peak memory of TABS_QOR_V's run on 40,000 / 160,000 items (BM_EvaluateTwoKinds' drawing and script, in a
// cadhost process), beside the baseline run that reads, picks and saves the same drawing: `MB` and `baseline_MB`
// the two peaks, `bytes_per_item` the evaluation's peak over the items.
void BM_EvaluationPeakMemory(benchmark::State& state) {
  Scratch scratch("evaluate_memory_bench");
  std::vector<Handle> handles;
  const int items = static_cast<int>(state.range(0));
  const std::string drawing = EvaluationDrawing(scratch, items, handles);
  if (drawing.empty()) return state.SkipWithError("the drawing cannot be written");
  const Run work = EvaluationRun(scratch, drawing);
  const Run baseline = Baseline(scratch, drawing, handles);
  long peak = -1, base = -1;
  for (auto _ : state) {
    peak = PeakMemoryOf(scratch, work);
    base = PeakMemoryOf(scratch, baseline);
  }
  if (peak < 0 || base < 0) return state.SkipWithError("a cadhost run failed");
  state.counters["MB"] = static_cast<double>(peak) / 1e6;
  state.counters["baseline_MB"] = static_cast<double>(base) / 1e6;
  state.counters["bytes_per_item"] = static_cast<double>(peak) / items;
}
BENCHMARK(BM_EvaluationPeakMemory)->Arg(40000)->Arg(160000)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- Routes ---

// A main line along x with `branches` branches going up from it, 1 m apart, each 2 m long: as drawn (one line for
// the main run, crossed by the branches) or as the route dialog left it (the main run in sections, each axis with
// the segment item data of a round duct and the route's stamp).
std::string RouteDrawing(const Scratch& scratch, int branches, bool written, std::vector<Handle>& handles) {
  Drawing drawing;
  const std::string stamp = "463700500000000";
  const auto add = [&](double x1, double y1, double x2, double y2, const char* flowBy, const char* flow) {
    const double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
    const Handle handle = drawing.NewHandle();
    const std::string text = FormatHandle(handle);
    // The route dialog writes its axes as polylines, which the edit reads back.
    Chain line(written ? BuildResbufs(&kListMode, 0, "LWPOLYLINE", 5, text.c_str(), 8, "VZT_OSY", 90, 2, 70, 0, 10, a,
                                      10, b, -9)
                       : BuildResbufs(&kListMode, 0, "LINE", 5, text.c_str(), 8, "VZT_OSY", 10, a, 11, b, -9));
    if (written) {
      line = Linked(std::move(line),
                    TextData("QOR_DATA", {"VPO0000-0001", "_SPEED", "5", "_TEMPORARY", "20", "_DENSITY", "1.2",
                                          "_QSEGMENT", flow, "_QBY", flowBy, "_TYPEMATCH", "VPS*", "_ROUGHNESS",
                                          "0.15", "_TYPEPIPE", "38", "_SET_VDIAM", "0", "_DIAM", "200", "Dimenze",
                                          "200", "_POSITION", "1"}));
      line = Linked(std::move(line), TextData("VM_LT_ALTITUDEPARS", {stamp}));
    }
    drawing.AddEntity(Entity(std::move(line)));
    handles.push_back(handle);
  };
  const double step = 1000.0;
  if (written) {
    for (int i = 0; i <= branches; ++i) add(i * step, 0, (i + 1) * step, 0, "-2", "100");
  } else {
    add(0, 0, (branches + 1) * step, 0, "-2", "100");
  }
  for (int i = 1; i <= branches; ++i) add(i * step, 0, i * step, 2 * step, "-2", "100");
  const std::string path = scratch.Path(written ? "route-written.dxf" : "route.dxf");
  if (WriteDxf(drawing, path)) return {};
  return path;
}

void RouteOpen(benchmark::State& state, bool edit) {
  Scratch scratch(edit ? "edit_route_bench" : "route_bench");
  std::vector<Handle> handles;
  const std::string drawing = RouteDrawing(scratch, static_cast<int>(state.range(0)), edit, handles);
  if (drawing.empty()) return state.SkipWithError("the drawing cannot be written");
  // The route is picked, no source entities; the dialog opens and, with no step for it, is cancelled.
  const Run work{drawing, scratch.Write("route.txt", "pick handles" + HandleList(handles) + "\npick none\n"),
                 "QOR_ROUTEV.crx", edit ? "EditRouteV" : "RouteV", {}, scratch.Path("out.dxf")};
  Measure(state, scratch, work, Baseline(scratch, drawing, handles));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RouteOpen(benchmark::State& state) { RouteOpen(state, false); }
void BM_EditRouteOpen(benchmark::State& state) { RouteOpen(state, true); }
BENCHMARK(BM_RouteOpen)
    ->Arg(1000)
    ->Arg(6000)
    ->Apply(OneRunARepetition);
BENCHMARK(BM_EditRouteOpen)
    ->Arg(1000)
    ->Arg(6000)
    ->Apply(OneRunARepetition);

// The route picked and opened, then each branch's terminal given its own flow (the branch picked in the preview, its
// flow kind set to an own flow, the flow typed), then OK; beside the same route only opened (the dialog cancelled).
// The route is the shared generated one (route_branches_drawing.h): the air runs from the branches' terminals along
// the main line, so once every terminal has its flow OK takes the route and writes it. The time beyond opening is
// the flows' and OK's: `beyond_opening_s`, within 5 s at 1,000 branches. Per flow (`per_flow_ms`, that time over
// the branches) it is to stay flat in N: each iteration also gives the flows of a plain route of 100 branches (three
// times over), and `ratio` is the per-flow time at N over the plain route's (`plain_per_flow_ms`).
class RouteFlows {
 public:
  RouteFlows(const Scratch& scratch, int branches) : branches_(branches) {
    const std::string name = std::to_string(branches);
    const std::string drawing =
        scratch.Write("route-branches-" + name + ".dxf", qor::test::RouteBranchesDrawing(branches));
    flows_ = {drawing, scratch.Write("flows-" + name + ".txt", qor::test::RouteBranchesFlows(branches, 100)),
              "QOR_ROUTEV.crx", "RouteV", {}, scratch.Path("out.dxf")};
    opening_ = {drawing, scratch.Write("open-" + name + ".txt", qor::test::RouteBranchesPick(branches)),
                "QOR_ROUTEV.crx", "RouteV", {}, scratch.Path("out.dxf")};
  }
  // The time beyond opening (s), or a negative time when a run failed; the flows' own time into `flows`.
  double BeyondOpening(benchmark::State& state, const Scratch& scratch, double& flows) const {
    const auto start = std::chrono::steady_clock::now();
    if (!RunCommand(state, scratch, flows_)) return -1.0;
    const auto middle = std::chrono::steady_clock::now();
    if (!RunCommand(state, scratch, opening_)) return -1.0;
    const auto end = std::chrono::steady_clock::now();
    flows = std::chrono::duration<double>(middle - start).count();
    return std::chrono::duration<double>((middle - start) - (end - middle)).count();
  }
  int Branches() const { return branches_; }

 private:
  int branches_;
  Run flows_, opening_;
};

void BM_RouteFlows(benchmark::State& state) {
  constexpr int kPlainBranches = 100;
  constexpr int kPlainRuns = 3;
  Scratch scratch("route_flows_bench");
  const RouteFlows route(scratch, static_cast<int>(state.range(0)));
  const RouteFlows plain(scratch, kPlainBranches);
  // The fresh profile's first run writes the settings the dialog keeps: the plain route's flows are given once
  // before anything is measured, so that neither run counts what the first run in a profile does.
  double unmeasured = 0.0;
  if (plain.BeyondOpening(state, scratch, unmeasured) < 0.0) return;
  double beyond = 0.0, plainBeyond = 0.0;
  for (auto _ : state) {
    double flows = 0.0, plainFlows = 0.0;
    const double routeTime = route.BeyondOpening(state, scratch, flows);
    if (routeTime < 0.0) break;
    state.SetIterationTime(flows);
    // The plain route's few flows are given a few times over, so that its figure is not the noise of one short run.
    double plainTime = 0.0;
    for (int run = 0; run < kPlainRuns && plainTime >= 0.0; ++run) {
      const double time = plain.BeyondOpening(state, scratch, plainFlows);
      plainTime = time < 0.0 ? time : plainTime + time;
    }
    if (plainTime < 0.0) break;
    beyond += routeTime;
    plainBeyond += plainTime;
  }
  if (state.iterations() > 0 && plainBeyond > 0.0) {
    const double n = static_cast<double>(state.iterations());
    const double perFlow = 1000.0 * beyond / n / route.Branches();
    const double plainPerFlow = 1000.0 * plainBeyond / n / (kPlainRuns * plain.Branches());
    state.counters["beyond_opening_s"] = beyond / n;
    state.counters["per_flow_ms"] = perFlow;
    state.counters["plain_per_flow_ms"] = plainPerFlow;
    state.counters["ratio"] = perFlow / plainPerFlow;
  }
}
BENCHMARK(BM_RouteFlows)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(6000)
    ->Apply(OneRunARepetition);

// The flows of N branches beside the flows of N / 4: the whole command each time.
void BM_RouteFlowsBesideAQuarter(benchmark::State& state) {
  Scratch scratch("route_flows_quarter_bench");
  const int branches = static_cast<int>(state.range(0));
  const auto flows = [&](int n) {
    const std::string name = std::to_string(n);
    return Run{scratch.Write("route-branches-" + name + ".dxf", qor::test::RouteBranchesDrawing(n)),
               scratch.Write("flows-" + name + ".txt", qor::test::RouteBranchesFlows(n, 100)),
               "QOR_ROUTEV.crx", "RouteV", {}, scratch.Path("out-" + name + ".dxf")};
  };
  Measure(state, scratch, flows(branches), flows(branches / 4));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RouteFlowsBesideAQuarter)
    ->Arg(1600)
    ->Arg(6400)
    ->Apply(OneRunARepetition);

// --- Route axes ---

// A grid of `lines` axis lines along x and as many along y, 1 m apart, drawn once or twice, with the diagonals
// through its crossings or with a line across the whole range of doubles (from x = -1e308 to 1e308), as DXF text.
enum class GridExtra { kNone, kDrawnTwice, kDiagonals, kLineAcrossTheDoubles };

std::string GridDrawing(int lines, GridExtra extra) {
  std::string entities;
  int handle = 0x100;
  const auto line = [&](double x1, double y1, double x2, double y2) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "0\nLINE\n5\n%X\n8\nVZT_POTRUBI\n10\n%.17g\n20\n%.17g\n30\n0\n11\n%.17g\n21\n%.17g\n31\n0\n",
                  handle++, x1, y1, x2, y2);
    entities += text;
  };
  const double step = 1000.0, length = step * (lines - 1);
  for (int i = 0; i < lines; ++i) {
    for (int copy = 0; copy < (extra == GridExtra::kDrawnTwice ? 2 : 1); ++copy) {
      line(0.0, step * i, length, step * i);
      line(step * i, 0.0, step * i, length);
    }
  }
  if (extra == GridExtra::kDiagonals) {
    for (int k = 2 - lines; k < lines - 1; ++k) {
      const double x0 = std::max(0.0, step * k), x1 = std::min(length, length + step * k);
      line(x0, x0 - step * k, x1, x1 - step * k);
    }
  }
  if (extra == GridExtra::kLineAcrossTheDoubles) line(-1e308, step / 2, 1e308, step / 2);
  return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// RouteV on the grid with more in it, beside RouteV on the grid drawn once: every line picked, no source entities,
// the problem view or the dialog cancelled.
void RouteGrid(benchmark::State& state, GridExtra extra, const char* name) {
  Scratch scratch(std::string("route_grid_bench_") + name);
  const int lines = static_cast<int>(state.range(0));
  const std::string pick = scratch.Write("pick.txt", "pick layer VZT_POTRUBI\npick none\n");
  const auto route = [&](GridExtra drawn, const std::string& file) {
    return Run{scratch.Write(file, GridDrawing(lines, drawn)), pick, "QOR_ROUTEV.crx", "RouteV", {},
               scratch.Path("out-" + file)};
  };
  Measure(state, scratch, route(extra, std::string(name) + ".dxf"), route(GridExtra::kNone, "grid.dxf"));
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_RouteGridDrawnTwice(benchmark::State& state) { RouteGrid(state, GridExtra::kDrawnTwice, "twice"); }
void BM_RouteGridWithDiagonals(benchmark::State& state) { RouteGrid(state, GridExtra::kDiagonals, "diagonals"); }
void BM_RouteGridWithALineAcrossTheDoubles(benchmark::State& state) {
  RouteGrid(state, GridExtra::kLineAcrossTheDoubles, "across");
}
BENCHMARK(BM_RouteGridDrawnTwice)
    ->Arg(80)
    ->Arg(160)
    ->Apply(OneRunARepetition);
BENCHMARK(BM_RouteGridWithDiagonals)
    ->Arg(80)
    ->Arg(160)
    ->Apply(OneRunARepetition);
BENCHMARK(BM_RouteGridWithALineAcrossTheDoubles)
    ->Arg(80)
    ->Arg(160)
    ->Apply(OneRunARepetition);

// --- Settings ---

// RouteV on the route sample, as samples/scripts/route-v.txt designs it, with a profile whose "QOR.INI" holds the
// sample's settings and then `bytes` of other sections (ten keys each, as other dialogs leave them), beside the same
// run with the sample's "QOR.INI". Each run starts from a fresh copy of its profile.
void BM_RouteWithALargeSettingsFile(benchmark::State& state) {
  Scratch scratch("route_settings_bench");
  const auto size = static_cast<std::size_t>(state.range(0));
  std::string others = "\r\n";
  for (int section = 0; others.size() < size; ++section) {
    others += "[OTHER" + std::to_string(section) + "]\r\n";
    for (int key = 0; key < 10; ++key) {
      others += "KEY" + std::to_string(key) + "=a remembered value " + std::to_string(key) + " of section " +
                std::to_string(section) + "\r\n";
    }
  }
  const std::string samples = QOR_SAMPLES;
  const auto profile = [&](const std::string& name, const std::string& extra) {
    const std::string folder = scratch.Path(name);
    std::filesystem::remove_all(folder);
    std::filesystem::copy(QOR_SAMPLE_PROFILE, folder, std::filesystem::copy_options::recursive);
    std::ofstream(folder + "/DAT/QOR.INI", std::ios::app | std::ios::binary) << extra;
    return folder;
  };
  const Run route{samples + "/drawings/route-sample.dxf", samples + "/scripts/route-v.txt", "QOR_ROUTEV.crx", "RouteV",
                  {}, scratch.Path("out.dxf")};
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    const std::string large = profile("large", others), sample = profile("sample", "");
    bool ok = true;
    timing.Work([&] { ok = RunCommand(state, scratch, route, large); });
    if (!ok) break;
    timing.Baseline([&] { ok = RunCommand(state, scratch, route, sample); });
    if (!ok) break;
  }
  state.counters["settings_bytes"] = static_cast<double>(others.size());
}
BENCHMARK(BM_RouteWithALargeSettingsFile)
    ->Arg(1100000)
    ->Arg(4400000)
    ->Apply(OneRunARepetition);

// --- Sewer cut ---

// A sewer line as the cut reads it: the profile's POINT, then manholes (ZSA0000-0001, A and B 1 m apart) and pipes
// (ZKA0000-0001, 3 m) in turn, each entered through its A from the item before it (whose B meets it there).
std::string SewerDrawing(const Scratch& scratch, int manholes, std::vector<Handle>& handles) {
  Drawing drawing;
  const auto block = [&](const char* name) {
    const double origin[3] = {0, 0, 0}, end[3] = {100, 0, 0};
    const std::string begin = FormatHandle(drawing.NewHandle()), line = FormatHandle(drawing.NewHandle()),
                      finish = FormatHandle(drawing.NewHandle());
    Block made(Chain(BuildResbufs(&kListMode, 0, "BLOCK", 5, begin.c_str(), 8, "0", 2, name, 70, 0, 10, origin, 3,
                                  name, 1, "", -9)),
               Chain(BuildResbufs(&kListMode, 0, "ENDBLK", 5, finish.c_str(), 8, "0", -9)));
    made.entities.emplace_back(
        Chain(BuildResbufs(&kListMode, 0, "LINE", 5, line.c_str(), 8, "0", 10, origin, 11, end, -9)));
    return drawing.AddBlock(std::move(made));
  };
  if (!block("QOR_ZSA0000-0001") || !block("QOR_ZKA0000-0001")) return {};
  const double pointAt[3] = {0, -5000, 0};
  const Handle point = drawing.NewHandle();
  drawing.AddEntity(Entity(Chain(BuildResbufs(&kListMode, 0, "POINT", 5, FormatHandle(point).c_str(), 8, "KAN", 10,
                                              pointAt, -9))));
  handles.push_back(point);
  // Item k lies with its B where item k-1 has its A: from x = 0 leftwards.
  double a = 0.0;
  for (int i = 0; i < 2 * manholes; ++i) {
    const bool manhole = i % 2 == 0;
    const double length = manhole ? 1000.0 : 3000.0;
    a -= length;
    const double at[3] = {a, 0, 0};
    const Handle handle = drawing.NewHandle();
    const char* name = manhole ? "QOR_ZSA0000-0001" : "QOR_ZKA0000-0001";
    Chain insert(BuildResbufs(&kListMode, 0, "INSERT", 5, FormatHandle(handle).c_str(), 8, "KAN", 2, name, 10, at,
                              -9));
    const double inA[3] = {0, 0, 0}, outA[3] = {-50, 0, 0}, inB[3] = {length, 0, 0}, outB[3] = {length + 50, 0, 0};
    insert = Linked(std::move(insert), BuildResbufs(&kListMode, 1001, "QOR_INSPT", 1070, 0, 1010, inA, 1010, outA,
                                                    1010, inB, 1010, outB, -9));
    const std::string label = (manhole ? "M" : "S") + std::to_string(i / 2 + 1);
    insert = Linked(std::move(insert),
                    TextData("QOR_DATA", {manhole ? "ZSA0000-0001" : "ZKA0000-0001", "_TYPE", manhole ? "4483" : "387",
                                          "_PTS", "2\n150\n1\n3\nA\n150\n1\n3\nB", "DN", "150", "_SLOPE", "2,5",
                                          "_LABEL", label}));
    drawing.AddEntity(Entity(std::move(insert)));
    handles.push_back(handle);
  }
  const std::string path = scratch.Path("sewer.dxf");
  if (WriteDxf(drawing, path)) return {};
  return path;
}

void BM_SewerCut(benchmark::State& state) {
  Scratch scratch("sewer_cut_bench");
  std::vector<Handle> handles;
  const std::string drawing = SewerDrawing(scratch, static_cast<int>(state.range(0)), handles);
  if (drawing.empty()) return state.SkipWithError("the drawing cannot be written");
  const Run work{drawing,
                 scratch.Write("cut.txt", "selected handles" + HandleList(handles) + "\ndialog 5000\nclick IDOK\n"),
                 "QOR_INFO.crx", "QOR_CUT", {"Z", "1000", "50", "KAN"}, scratch.Path("out.dxf")};
  Measure(state, scratch, work, Baseline(scratch, drawing, handles));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SewerCut)
    ->Arg(1000)
    ->Arg(5000)
    ->Apply(OneRunARepetition);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && std::string(argv[1]) == kPeakOption) return PeakOfRun(argv + 2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// A pick of every entity of a drawing of lines, handed over and read inside a change bracket (each entity read
// leaves the drawing), then the bracket discarded (every entity back in its place), beside the baseline of reading
// the drawing from its DXF file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/chain.h"
#include "host/drawing.h"
#include "host/dxf.h"
#include "host/host_control.h"

extern "C" {
resbuf_16* alt_entnext(int first);
int DXF_HEADER();
int DXF_EOF(int code);
}

namespace {

using namespace qor::host;

const std::int32_t kListMode = 0;  // BuildResbufs lists that end at -9

Drawing MakeDrawing(int lines, std::vector<Handle>& handles) {
  Drawing drawing;
  for (int i = 0; i < lines; ++i) {
    const double a[3] = {i * 10.0, 0, 0}, b[3] = {i * 10.0, 100.0, 0};
    const Handle handle = drawing.NewHandle();
    const std::string text = FormatHandle(handle);
    Chain line(BuildResbufs(&kListMode, 0, "LINE", 5, text.c_str(), 8, "PIPES", 10, a, 11, b, 1001, "QOR_DATA",
                            1000, "ELI0000-0001", -9));
    drawing.AddEntity(Entity(std::move(line)));
    handles.push_back(handle);
  }
  return drawing;
}

void BM_PickAndHandOver(benchmark::State& state) {
  std::vector<Handle> handles;
  const Drawing drawing = MakeDrawing(static_cast<int>(state.range(0)), handles);
  const std::string path = "host_pick_bench_" + std::to_string(state.range(0)) + ".dxf";
  if (WriteDxf(drawing, path)) {
    state.SkipWithError("the drawing cannot be written");
    return;
  }
  HostControl* host = QorHostControl();
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    host->ResetDrawing(drawing);
    timing.Work([&] {
      DXF_HEADER();
      host->SetPick(handles, PickUse::Bracketed);
      size_t read = 0;
      for (resbuf_16* chain = alt_entnext(1); chain != nullptr; chain = alt_entnext(0)) ++read;
      DXF_EOF(0);
      host->EndCommand();
      benchmark::DoNotOptimize(read);
    });
    timing.Baseline([&] {
      DxfReadResult read = ReadDxf(path);
      benchmark::DoNotOptimize(read.drawing->entities().size());
    });
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PickAndHandOver)->Arg(20000)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

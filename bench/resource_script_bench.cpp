// A resource script that uses one large macro many times, read beside the same script that uses it once: eleven
// doubling definitions (B10 is 2,048 tokens, 4,094 steps to expand) and N uses of the largest in "#if" lines. The
// expansions of a whole script are bounded by its size, so the reading (which ends at that bound with a script
// error) takes time in proportion to the script: at 4,000 uses the ratio is four times that at 1,000, not more.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

#include "bench_ratio.h"
#include "resources/resource_script.h"

namespace {

std::string ScriptUsingTheMacro(int uses) {
  std::string script = "#define B0 +1\n";
  for (int n = 1; n <= 10; ++n) {
    script += "#define B" + std::to_string(n) + " B" + std::to_string(n - 1) + " B" + std::to_string(n - 1) + "\n";
  }
  for (int use = 0; use < uses; ++use) script += "#if 0 B10\n#endif\n";
  return script + "1 RCDATA { 0 B0 }\n";
}

// Reads the script; true when it loaded, false when it was refused.
bool Read(const std::string& script) {
  try {
    qor::res::ParseResourceScript(script, "bench.rc", [](const std::string&) { return std::nullopt; });
    return true;
  } catch (const qor::res::ScriptError&) {
    return false;
  }
}

void BM_ReadScriptUsingOneMacroManyTimes(benchmark::State& state) {
  const std::string many = ScriptUsingTheMacro(static_cast<int>(state.range(0)));
  const std::string once = ScriptUsingTheMacro(1);
  // The C library's allocator keeps what the reads give back (no trimming of the heap, no mapping of large blocks
  // of their own): the sub-millisecond read of one use would otherwise pay for taking back from the system what the
  // read before it gave back, more or less as the allocator's adaptive thresholds happen to stand.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  Read(many);
  Read(once);
  qor::bench::BesideBaseline beside(state);
  for (auto _ : state) {
    beside.Work([&] { benchmark::DoNotOptimize(Read(many)); });
    beside.Baseline([&] { benchmark::DoNotOptimize(Read(once)); });
  }
  state.counters["loaded"] = Read(many) ? 1 : 0;
  state.counters["bytes"] = static_cast<double>(many.size());
}
BENCHMARK(BM_ReadScriptUsingOneMacroManyTimes)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

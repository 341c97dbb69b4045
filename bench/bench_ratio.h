// A benchmark measured beside its baseline in the same run: each iteration times the work (the benchmark's own
// time, manual timing) and the baseline, and the benchmark reports the baseline's mean time and the ratio of the
// two, so that a goal such as "within 3x of std::sort" is read directly from the output.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

namespace qor::bench {

class BesideBaseline {
 public:
  explicit BesideBaseline(benchmark::State& state) : state_(state) {}
  BesideBaseline(const BesideBaseline&) = delete;
  BesideBaseline& operator=(const BesideBaseline&) = delete;
  ~BesideBaseline() {
    if (baseline_ > 0.0 && state_.iterations() > 0) {
      state_.counters["baseline_ms"] = 1000.0 * baseline_ / static_cast<double>(state_.iterations());
      state_.counters["ratio"] = work_ / baseline_;
    }
  }

  // Runs the measured work; its time is the iteration's time.
  template <class F>
  void Work(F work) {
    const double seconds = Seconds(work);
    work_ += seconds;
    state_.SetIterationTime(seconds);
  }
  // Runs the baseline beside it.
  template <class F>
  void Baseline(F baseline) {
    baseline_ += Seconds(baseline);
  }

 private:
  template <class F>
  static double Seconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  benchmark::State& state_;
  double work_ = 0.0;
  double baseline_ = 0.0;
};

}  // namespace qor::bench

// Merging and sorting a building-services table: the merge of equal items, the item sort with two levels over mixed
// cell types, and both in the order of the pipeline. Each is measured beside a baseline over plain records with the
// same keys (see bench_ratio.h): a hash merge and a std::sort of structs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench_ratio.h"
#include "evaluate/table.h"
#include "evaluation_sample_table.h"

namespace {

using namespace qor::bench;
using T = QvDatTableType;

// The baselines: a hash merge of plain records on the compared fields, and a std::sort by name, then size
// descending (reals before texts).
std::string PlainKey(const Plain& row) {
  return row.name + '\x1f' + (row.sizeIsReal ? std::to_string(row.sizeReal) : row.sizeText) + '\x1f' +
         row.material + '\x1f' + row.note;
}

std::vector<Plain> PlainMerge(const std::vector<Plain>& rows) {
  std::vector<Plain> merged;
  std::unordered_map<std::string, size_t> seen;
  for (const Plain& row : rows) {
    auto [it, added] = seen.emplace(PlainKey(row), merged.size());
    if (added) {
      merged.push_back(row);
    } else {
      merged[it->second].count += row.count;
      merged[it->second].length += row.length;
    }
  }
  return merged;
}

void PlainSort(std::vector<Plain>& rows) {
  std::sort(rows.begin(), rows.end(), [](const Plain& a, const Plain& b) {
    if (int c = a.name.compare(b.name)) return c < 0;
    if (a.sizeIsReal != b.sizeIsReal) return b.sizeIsReal;
    if (a.sizeIsReal) return b.sizeReal < a.sizeReal;
    return b.sizeText < a.sizeText;
  });
}

void BM_Merge(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  const std::vector<Plain> rows = MakeRows(items, static_cast<int>(state.range(1)));
  const CQvDatTable source = MakeTable(rows);
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    auto table = std::make_unique<CQvDatTable>(source);  // the copy and its deletion are not measured
    timing.Work([&] {
      table->MergeItems(false);
      benchmark::DoNotOptimize(table->GetItemCount());
    });
    timing.Baseline([&] { benchmark::DoNotOptimize(PlainMerge(rows).size()); });
  }
  state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(BM_Merge)->Args({100000, 50})->Args({100000, 500})->Args({1000000, 5000})
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
  // Every item distinct: the sort sees 100,000 different keys.
  constexpr int kItems = 100000;
  const std::vector<Plain> rows = MakeRows(kItems, kItems);
  const CQvDatTable source = MakeTable(rows);
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    auto table = std::make_unique<CQvDatTable>(source);
    timing.Work([&] {
      table->SortTableItems(false);
      benchmark::DoNotOptimize(table->GetItem(0));
    });
    std::vector<Plain> plain = rows;
    timing.Baseline([&] {
      PlainSort(plain);
      benchmark::DoNotOptimize(plain.data());
    });
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sort)->UseManualTime()->Unit(benchmark::kMillisecond);

// Merge and sort as the pipeline runs them, beside a std::sort of the plain records (not merged) with the same keys.
void BM_MergeThenSort(benchmark::State& state) {
  constexpr int kItems = 100000;
  const std::vector<Plain> rows = MakeRows(kItems, static_cast<int>(state.range(0)));
  const CQvDatTable source = MakeTable(rows);
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    auto table = std::make_unique<CQvDatTable>(source);
    timing.Work([&] {
      table->MergeItems(false);
      table->SortTableItems(true);
      benchmark::DoNotOptimize(table->GetItem(0));
    });
    std::vector<Plain> plain = rows;
    timing.Baseline([&] {
      PlainSort(plain);
      benchmark::DoNotOptimize(plain.data());
    });
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_MergeThenSort)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Merging and sorting a building-services table of 100,000 items: the pair walk of the merge step, the item sort
// with two levels over mixed cell types, and both in the order of the pipeline.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "evaluate/table.h"

namespace {

using T = QvDatTableType;

enum : unsigned { kName = 1, kSize = 2, kCount = 3, kLength = 4, kMaterial = 5, kNote = 6 };

void AddColumn(CQvDatTable& table, unsigned id, const char* title, T::QvColumnType type, T::QvCellType cellType) {
  auto column = std::make_unique<CQvDatTableColumn>(id, 0);
  column->m_title = title;
  column->m_columnType = type;
  column->m_cellType = cellType;
  table.AddColumn(std::move(column));
}

std::unique_ptr<CQvDatTableCell> Cell(unsigned id) { return std::make_unique<CQvDatTableCell>(id, T::cellNone); }

// `items` rows over `distinct` different (name, size) pairs, shuffled; sizes are texts ("DN15") for most pairs and
// reals for every tenth, so that the sort compares mixed types.
CQvDatTable MakeTable(int items, int distinct) {
  CQvDatTable table("pipes");
  AddColumn(table, kName, "Name", T::colDefault, T::cellText);
  AddColumn(table, kSize, "Size", T::colDefault, T::cellText);
  AddColumn(table, kCount, "Count", T::colCount, T::cellInt);
  AddColumn(table, kLength, "Length", T::colQuantityAdded, T::cellReal);
  AddColumn(table, kMaterial, "Material", T::colDefault, T::cellText);
  AddColumn(table, kNote, "Note", T::colDefault, T::cellText);
  table.m_sort.RemoveAll();
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(kName, CQvDatSortItem::sortAscending));
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(kSize, CQvDatSortItem::sortDescending));
  std::mt19937 random(42);
  std::uniform_int_distribution<int> pick(0, distinct - 1);
  for (int i = 0; i < items; ++i) {
    const int key = pick(random);
    auto item = std::make_unique<CQvDatTableItem>();
    auto name = Cell(kName);
    name->SetCellStr(("Fitting " + std::to_string(key % 37)).c_str());
    auto size = Cell(kSize);
    if (key % 10 == 0) {
      size->SetCellReal(15.0 + key);
    } else {
      size->SetCellStr(("DN" + std::to_string(15 + key)).c_str());
    }
    auto count = Cell(kCount);
    count->SetCellInt(1 + i % 4);
    auto length = Cell(kLength);
    length->SetCellReal(0.5 * (i % 7));
    auto material = Cell(kMaterial);
    material->SetCellStr("steel");
    auto note = Cell(kNote);
    note->SetCellStr("");
    item->AddCell(std::move(name));
    item->AddCell(std::move(size));
    item->AddCell(std::move(count));
    item->AddCell(std::move(length));
    item->AddCell(std::move(material));
    item->AddCell(std::move(note));
    table.AddItem(std::move(item));
  }
  return table;
}

constexpr int kItems = 100000;

void BM_Merge(benchmark::State& state) {
  const CQvDatTable source = MakeTable(kItems, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto table = std::make_unique<CQvDatTable>(source);
    state.ResumeTiming();
    table->MergeItems(false);
    benchmark::DoNotOptimize(table->GetItemCount());
    state.PauseTiming();
    table.reset();  // the copy and its deletion are not measured
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Merge)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
  // Every item distinct: the sort sees 100,000 different keys.
  const CQvDatTable source = MakeTable(kItems, kItems);
  for (auto _ : state) {
    state.PauseTiming();
    auto table = std::make_unique<CQvDatTable>(source);
    state.ResumeTiming();
    table->SortTableItems(false);
    benchmark::DoNotOptimize(table->GetItem(0));
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);

void BM_MergeThenSort(benchmark::State& state) {
  const CQvDatTable source = MakeTable(kItems, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto table = std::make_unique<CQvDatTable>(source);
    state.ResumeTiming();
    table->MergeItems(false);
    table->SortTableItems(true);
    benchmark::DoNotOptimize(table->GetItem(0));
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_MergeThenSort)->Arg(500)->Unit(benchmark::kMillisecond);

// For scale: a deep copy of the table, which the export and the preview make before they merge.
void BM_CopyTable(benchmark::State& state) {
  const CQvDatTable source = MakeTable(kItems, 500);
  for (auto _ : state) {
    CQvDatTable table(source);
    benchmark::DoNotOptimize(table.GetItemCount());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_CopyTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

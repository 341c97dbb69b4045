// The manager's colour change (ApplyColourMap: the walk of a group, the library's one-pass ChangeColours per item,
// 500 items to a transaction) over a group of 50,000 items with four definitions each, beside a plain rewrite of the
// same records in the same transactions: each item's four definitions read as bytes and stored again as they are
// (GetDefinitionBytes, Edit, SetDefinition, Update), as a caller that changes the bytes itself would store them. The
// ratio ("ratio") is the colour change's time over the rewrite's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_ratio.h"
#include "colour_change_dlg.h"
#include "colour_change_walk.h"
#include "duct_definition.h"
#include "itemdb/database_file.h"
#include "itemdb/definition_codec.h"

namespace {

constexpr int kItems = 50000;

SAFEARRAY* ArrayOf(const qor::itemdb::Bytes& bytes) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  void* data = nullptr;
  SafeArrayAccessData(array, &data);
  std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(data));
  SafeArrayUnaccessData(array);
  return array;
}

// A database file made once for the run, removed at exit: one group of kItems items.
struct SampleDatabase {
  SampleDatabase() {
    char folder[] = "/tmp/qor-colour-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) std::abort();
    path = std::string(folder) + "/items.mdb";
    qor::itemdb::NewDatabase values;
    values.name = "bench";
    values.ownerCode = {'V', 'P', 'H', '\0'};
    db = qor::itemdb::MakeDatabaseFile(path, values, nullptr);
    if (db == nullptr) std::abort();
    SAFEARRAY* definition = ArrayOf(qor::itemdb::EncodeGroups(qor::bench::DuctDefinition()));
    bool made = db->BeginTrans() == 0 && db->AddNewItem(0, kItemTableGroup) == 0 && db->SetName("Ducts") == 0 &&
                db->Update(kItemTableGroup) == 0 && db->GetRecordId(&group) == 0;
    for (int i = 1; made && i <= kItems; ++i) {
      made = db->AddNewItem(group, kItemTableItem) == 0 && db->Update(kItemTableItem) == 0 &&
             db->Edit(kItemTableDefinitions) == 0;
      for (int slot = 0; made && slot < 4; ++slot) made = db->SetDefinition(slot, definition) == 0;
      made = made && db->Update(kItemTableDefinitions) == 0;
    }
    made = made && db->CommitTrans() == 0;
    SafeArrayDestroy(definition);
    if (!made) std::abort();
  }
  ~SampleDatabase() {
    db.reset();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
  }
  std::string path;
  qor::itemdb::RecordsetPtr db;
  int group = 0;
};

SampleDatabase& Sample() {
  static SampleDatabase sample;
  return sample;
}

// The baseline: every item of the group's four definitions read and stored again unchanged, 500 to a transaction.
void RewritePlainly(ItemRecordset& db, int group) {
  struct Walk {
    ItemRecordset& db;
    int inTransaction = 0;
  } walk{db};
  const int walked = db.EnumerateItems(
      group,
      [](ItemRecordset* on, void* context) {
        auto& w = *static_cast<Walk*>(context);
        if (w.inTransaction == 0 && on->BeginTrans() != 0) return 1;
        SAFEARRAY* bytes[4] = {};
        for (int slot = 0; slot < 4; ++slot) on->GetDefinitionBytes(slot, &bytes[slot]);
        int result = on->Edit(kItemTableDefinitions);
        for (int slot = 0; slot < 4 && result == 0; ++slot) result = on->SetDefinition(slot, bytes[slot]);
        if (result == 0) result = on->Update(kItemTableDefinitions);
        for (SAFEARRAY* array : bytes) SafeArrayDestroy(array);
        if (++w.inTransaction == kItemsPerColourTransaction) {
          w.inTransaction = 0;
          if (on->CommitTrans() != 0) return 1;
        }
        return result;
      },
      &walk, 0, 1);
  if (walked != 0 || (walk.inTransaction != 0 && db.CommitTrans() != 0)) std::abort();
}

void BM_ColourChangeOf50000Items(benchmark::State& state) {
  SampleDatabase& sample = Sample();
  ItemRecordset& db = *sample.db;
  qor::bench::BesideBaseline measured(state);
  for (auto _ : state) {
    // By layer and white swapped: every item changes, in every definition.
    ColourChangeDlg dialog;
    dialog.m_colourMap = {{256, 7}, {7, 256}};
    dialog.m_chosenMask = "*";
    measured.Work([&] {
      if (db.GoToRecord(sample.group) != 0 || ApplyColourMap(&db, &dialog) != 0) std::abort();
    });
    if (dialog.m_itemsTreated != kItems) std::abort();
    measured.Baseline([&] { RewritePlainly(db, sample.group); });
  }
}
BENCHMARK(BM_ColourChangeOf50000Items)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

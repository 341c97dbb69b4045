// The item database library on a file of 50,000 items with four definitions each (a catalogue of the size users
// keep), made once for the run:
//  - BM_ExportProduct: the items of one product code (250, 2,000, 50,000 of them) exported into a new file
//    (ItemRecordset::ExportProduct, as the manager's command 32832 runs it), beside a plain copy of the same rows
//    into a new file of the same layout: the product's items, their groups, definitions and product records, and
//    the code-list entries they name, copied by SQL in one transaction (ATTACH, INSERT .. SELECT). The ratio should
//    stay flat as the count grows: the export is linear in what it copies.
//  - BM_CheckOnOpen: the check every caller makes of a database it opened (CheckState(0): the structure of the whole
//    file, every page read once), beside reading the file's bytes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "duct_definition.h"
#include "itemdb/database_file.h"
#include "itemdb/definition_codec.h"

namespace {

constexpr int kItems = 50000;
constexpr int kGroup = 2;  // the group of every item; group 1 holds it
// The product codes: the first n items have records of the code "P<n>".
constexpr int kProductSizes[] = {250, 2000, kItems};

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "%s\n%s\n", error != nullptr ? error : "", sql.c_str());
    std::abort();
  }
}

// A new empty database file of the library's layout.
void MakeEmpty(const std::string& path) {
  qor::itemdb::NewDatabase values;
  values.name = "bench";
  values.ownerCode = {'V', 'P', 'H', '\0'};
  if (qor::itemdb::MakeDatabaseFile(path, values, nullptr) == nullptr) std::abort();
}

// The database file made once for the run (by SQL: how it is made is not measured), removed at exit.
struct SampleDatabase {
  SampleDatabase() {
    char made[] = "/tmp/qor-itemdb-bench-XXXXXX";
    if (::mkdtemp(made) == nullptr) std::abort();
    folder = made;
    path = folder + "/items.mdb";
    MakeEmpty(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
    Exec(db, "BEGIN");
    Exec(db,
         "INSERT INTO records (id, parent_id, position, kind, type, name, owner_code, icon) VALUES "
         "(1, NULL, 1, -2147483648, 0, 'Duct types', X'56504800', 7001), "
         "(2, 1, 1, -2147483648, 0, 'Rectangular ducts', X'56504800', 7001)");
    Exec(db, "INSERT INTO code_lists (id, list, number, code, name) VALUES (1, 'MJ', 1, 'm', 'metre')");
    for (int size : kProductSizes) {
      Exec(db, "INSERT INTO code_lists (list, number, code, name) VALUES ('PROD', " + std::to_string(size) +
                   ", 'P" + std::to_string(size) + "', 'Catalogue')");
    }
    const std::string items = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              std::to_string(kItems) + ") ";
    Exec(db, items +
                 "INSERT INTO records (id, parent_id, position, kind, type, item_id, name, comment, owner_code, icon, "
                 "flags, parameters) SELECT 2 + i, 2, i, 0, 387, printf('VPH%04d-%04d', i / 10000, i % 10000), "
                 "printf('Straight duct %d', i), 'Folded seams, flanges 30 mm', X'56504800', 7002, -268435456, "
                 "'1\r\nA\r\n1\r\n1\r\n#A/#B\r\n' FROM n");
    const qor::itemdb::Bytes definition = qor::itemdb::EncodeGroups(qor::bench::DuctDefinition());
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db,
                           ("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(kItems) +
                            "), s(slot) AS (VALUES (0), (1), (2), (3)) "
                            "INSERT INTO definitions (record_id, slot, groups) SELECT 2 + i, slot, ?1 FROM n, s")
                               .c_str(),
                           -1, &insert, nullptr) != SQLITE_OK ||
        sqlite3_bind_blob(insert, 1, definition.data(), static_cast<int>(definition.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK ||
        sqlite3_step(insert) != SQLITE_DONE) {
      std::abort();
    }
    sqlite3_finalize(insert);
    for (int size : kProductSizes) {
      Exec(db, items +
                   "INSERT INTO products (record_id, code_id, unit_id, amount, table_text) SELECT 2 + i, "
                   "(SELECT id FROM code_lists WHERE code = 'P" +
                   std::to_string(size) + "'), 1, 1.0, 'DN 100\rPN 6\r' FROM n WHERE i <= " + std::to_string(size));
    }
    Exec(db, "COMMIT");
    sqlite3_close(db);
    database = qor::itemdb::OpenDatabaseFile(path, qor::itemdb::OpenMode::ReadWrite);
    if (database == nullptr) std::abort();
  }
  ~SampleDatabase() {
    database.reset();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
  std::string path;
  qor::itemdb::RecordsetPtr database;
};

SampleDatabase& Sample() {
  static SampleDatabase sample;
  return sample;
}

// The baseline: the product's rows copied into a new file of the layout by SQL, in one transaction.
void CopyPlainly(const std::string& source, const std::string& target, int size) {
  MakeEmpty(target);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
  Exec(db, "ATTACH DATABASE '" + source + "' AS source");
  Exec(db, "BEGIN");
  const std::string product =
      "(SELECT id FROM source.code_lists WHERE code = 'P" + std::to_string(size) + "')";
  const std::string items = "(SELECT record_id FROM source.products WHERE code_id = " + product + ")";
  Exec(db, "INSERT INTO code_lists SELECT * FROM source.code_lists WHERE id = " + product + " OR list = 'MJ'");
  Exec(db, "INSERT INTO records SELECT * FROM source.records WHERE kind < 0 OR id IN " + items);
  Exec(db, "INSERT INTO definitions SELECT * FROM source.definitions WHERE record_id IN " + items);
  Exec(db, "INSERT INTO products SELECT * FROM source.products WHERE code_id = " + product);
  Exec(db, "COMMIT");
  Exec(db, "DETACH DATABASE source");
  sqlite3_close(db);
}

void BM_ExportProduct(benchmark::State& state) {
  SampleDatabase& sample = Sample();
  const int size = static_cast<int>(state.range(0));
  const std::string code = "P" + std::to_string(size);
  const std::string exported = sample.folder + "/exported.mdb";
  const std::string copied = sample.folder + "/copied.mdb";
  qor::bench::BesideBaseline measured(state);
  for (auto _ : state) {
    std::filesystem::remove(exported);
    std::filesystem::remove(copied);
    measured.Work([&] {
      if (sample.database->ExportProduct(code.c_str(), exported.c_str(), nullptr, nullptr) != 0) std::abort();
    });
    measured.Baseline([&] { CopyPlainly(sample.path, copied, size); });
  }
  state.counters["items"] = size;
}
BENCHMARK(BM_ExportProduct)
    ->Arg(250)
    ->Arg(2000)
    ->Arg(kItems)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_CheckOnOpen(benchmark::State& state) {
  SampleDatabase& sample = Sample();
  qor::bench::BesideBaseline measured(state);
  for (auto _ : state) {
    measured.Work([&] {
      if (sample.database->CheckState(0) != 0) std::abort();
    });
    measured.Baseline([&] {
      std::ifstream file(sample.path, std::ios::binary);
      std::vector<char> chunk(1 << 20);
      while (file.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || file.gcount() > 0) {
        benchmark::DoNotOptimize(chunk.data());
      }
    });
  }
  state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(sample.path)) / 1e6;
}
BENCHMARK(BM_CheckOnOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

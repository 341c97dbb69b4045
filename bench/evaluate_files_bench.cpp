// The evaluation's files at drawing scale: saving and loading an evaluation file ("itab") of 100,000 items, and
// the text export of the same table, each beside writing or reading the same number of bytes with plain stdio;
// and the saving's serialisation alone, into memory, beside a memcpy of as many bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench_ratio.h"
#include "evaluate/items_evaluate.h"
#include "evaluation_sample_table.h"
#include "text_export.h"

namespace {

constexpr int kItems = 100000;

std::filesystem::path BenchFolder() {
  auto folder = std::filesystem::temp_directory_path() / "qor-evaluate-files-bench";
  std::filesystem::create_directories(folder);
  return folder;
}

std::unique_ptr<CQvDatItemsEvaluate> NewEvaluation() {
  const std::string folder = BenchFolder().string() + "/";
  return std::make_unique<CQvDatItemsEvaluate>(QvDatTableType::evalBuildingServices, "V", "Software\\Qor\\Tabs\\",
                                               "Software\\Qor\\List\\", folder.c_str(), folder.c_str(), "Filter");
}

std::unique_ptr<CQvDatItemsEvaluate> SampleEvaluation() {
  auto evaluation = NewEvaluation();
  evaluation->m_tables.push_back(std::make_unique<CQvDatTable>(
      qor::bench::MakeTable(qor::bench::MakeRows(kItems, kItems / 10))));
  return evaluation;
}

void WriteWithStdio(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::string ReadWithStdio(const std::string& path, std::size_t size) {
  std::string bytes(size, '\0');
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {};
  bytes.resize(std::fread(bytes.data(), 1, size, file));
  std::fclose(file);
  return bytes;
}

void BM_SaveEvaluationFile(benchmark::State& state) {
  const auto evaluation = SampleEvaluation();
  const std::string path = (BenchFolder() / "save.itab").string();
  const std::string plain = (BenchFolder() / "save.bin").string();
  if (!evaluation->SaveObj(path.c_str())) return state.SkipWithError("the evaluation file cannot be written");
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
  const std::string bytes(size, 'x');
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    timing.Work([&] { benchmark::DoNotOptimize(evaluation->SaveObj(path.c_str())); });
    timing.Baseline([&] { WriteWithStdio(plain, bytes); });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SaveEvaluationFile)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LoadEvaluationFile(benchmark::State& state) {
  const std::string path = (BenchFolder() / "load.itab").string();
  if (!SampleEvaluation()->SaveObj(path.c_str())) return state.SkipWithError("the evaluation file cannot be written");
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    auto loaded = NewEvaluation();
    timing.Work([&] { benchmark::DoNotOptimize(loaded->LoadObj(path.c_str())); });
    timing.Baseline([&] { benchmark::DoNotOptimize(ReadWithStdio(path, size).size()); });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_LoadEvaluationFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// A stream buffer over a fixed block of memory: what is written lands in the block, and nothing more is kept.
class BlockBuffer : public std::streambuf {
 public:
  explicit BlockBuffer(std::string& block) { setp(block.data(), block.data() + block.size()); }
  std::size_t written() const { return static_cast<std::size_t>(pptr() - pbase()); }
};

// The same record serialised into memory (no file, no flush to the disk), beside copying as many bytes.
void BM_SaveEvaluationIntoMemory(benchmark::State& state) {
  const auto evaluation = SampleEvaluation();
  std::string block(std::size_t{128} << 20, '\0');
  std::size_t size = 0;
  {
    BlockBuffer buffer(block);
    std::ostream out(&buffer);
    if (!evaluation->SaveObj(out)) return state.SkipWithError("the evaluation cannot be written");
    size = buffer.written();
  }
  const std::string bytes(size, 'x');
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    timing.Work([&] {
      BlockBuffer buffer(block);
      std::ostream out(&buffer);
      benchmark::DoNotOptimize(evaluation->SaveObj(out));
    });
    timing.Baseline([&] {
      std::memcpy(block.data(), bytes.data(), size);
      benchmark::ClobberMemory();
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SaveEvaluationIntoMemory)->UseManualTime()->Unit(benchmark::kMillisecond);

// The text export (mode 0, TAB-separated, and mode 1, aligned): its text made and written, beside writing as many
// bytes.
void BM_TextExport(benchmark::State& state) {
  const auto evaluation = SampleEvaluation();
  const int mode = static_cast<int>(state.range(0));
  const std::string path = (BenchFolder() / "Evaluation.txt").string();
  const std::string plain = (BenchFolder() / "text.bin").string();
  const std::size_t size = qor::outside::EvaluationText(*evaluation, mode).size();
  const std::string bytes(size, 'x');
  qor::bench::BesideBaseline timing(state);
  for (auto _ : state) {
    timing.Work([&] { WriteWithStdio(path, qor::outside::EvaluationText(*evaluation, mode)); });
    timing.Baseline([&] { WriteWithStdio(plain, bytes); });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_TextExport)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

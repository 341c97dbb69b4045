// N values read from one INI settings store (section [Settings] of a file of 200 other lines besides), beside a
// plain baseline: the file's bytes read once and each "KEYi=" found in them. The store reads the file once and
// answers every value from that reading; the same values read one call of the profile functions each (each reads
// the file and looks through it) are measured beside the same baseline, for comparison. The file is written before
// the benchmarks and left 2 s, so that its last change lies a clock tick behind (as a settings file's does), then
// again just before each run ("fresh": every value then compares the file's bytes with those it read).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_ratio.h"
#include "settings/settings_store_ini.h"
#include "win/profile.h"

namespace {

std::string Key(int i) { return "KEY" + std::to_string(i); }

// The file, written once per count in a folder of the program's own.
class SettingsFile {
 public:
  explicit SettingsFile(int count) {
    char folder[] = "/tmp/qor-settings-bench-XXXXXX";
    if (::mkdtemp(folder) != nullptr) folder_ = folder;
    path_ = folder_ + "/settings.ini";
    std::ostringstream text;
    for (int s = 0; s < 10; ++s) {
      text << "[Other" << s << "]\r\n";
      for (int k = 0; k < 20; ++k) text << "Name" << k << "=some value " << k << "\r\n";
    }
    text << "[Settings]\r\n";
    for (int i = 0; i < count; ++i) text << Key(i) << "=C:\\Projects\\plan " << i << ".dxf\r\n";
    bytes_ = text.str();
    Write();
  }
  ~SettingsFile() { std::filesystem::remove_all(folder_); }
  void Write() const { std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes_; }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
  std::string bytes_;
};

// The file of `count` values, written once for the program (settled: left 2 s once written).
const SettingsFile& FileOf(int count, bool settled) {
  static std::map<std::pair<int, bool>, std::unique_ptr<SettingsFile>> files;
  std::unique_ptr<SettingsFile>& file = files[{count, settled}];
  if (file == nullptr) {
    file = std::make_unique<SettingsFile>(count);
    if (settled) std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  }
  return *file;
}

// The baseline: the bytes read once, each value found after its "KEYi=".
std::size_t PlainValues(const std::string& path, int count) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  std::size_t total = 0;
  for (int i = 0; i < count; ++i) {
    const std::string key = "\n" + Key(i) + "=";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) continue;
    const std::size_t from = at + key.size();
    total += text.find('\r', from) - from;
  }
  return total;
}

void ReadValues(benchmark::State& state, bool fresh, bool oneReadEach) {
  const int count = static_cast<int>(state.range(0));
  const SettingsFile& file = FileOf(count, !fresh);
  if (fresh) file.Write();
  qor::bench::BesideBaseline beside(state);
  for (auto _ : state) {
    std::size_t total = 0;
    beside.Work([&] {
      if (oneReadEach) {
        for (int i = 0; i < count; ++i) {
          char value[256];
          total += GetPrivateProfileStringA("Settings", Key(i).c_str(), "", value, sizeof value, file.path().c_str());
        }
        return;
      }
      settingsStoreIni store;
      store.Open(file.path().c_str(), "Settings");
      for (int i = 0; i < count; ++i) {
        std::unique_ptr<char[]> text;
        if (store.ReadString(Key(i).c_str(), text)) total += std::char_traits<char>::length(text.get());
      }
    });
    std::size_t plain = 0;
    beside.Baseline([&] { plain = PlainValues(file.path(), count); });
    if (total != plain) state.SkipWithError("the values read differ from the file's");
    benchmark::DoNotOptimize(total);
  }
}

void BM_ReadValuesFromOneStore(benchmark::State& state) { ReadValues(state, false, false); }
void BM_ReadValuesFromOneStoreOfAFreshFile(benchmark::State& state) { ReadValues(state, true, false); }
void BM_ReadValuesOneProfileReadEach(benchmark::State& state) { ReadValues(state, false, true); }

BENCHMARK(BM_ReadValuesFromOneStore)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadValuesFromOneStoreOfAFreshFile)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadValuesOneProfileReadEach)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

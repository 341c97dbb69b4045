// Reading and writing a drawing file of 100,000 lines (about 16.7 MB, the lines as drawing files of other programs
// write them: handle, owner, subclass markers, layer, two points), each beside reading or writing the same bytes
// plainly in the same run. Each benchmark reports its time as a ratio to that baseline ("x_bytes"); the reading
// benchmark also reports the peak memory it took, as a ratio to the file's size ("x_file_memory").
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/dxf.h"

namespace {

constexpr int kLines = 100000;

// A drawing file made once for every benchmark of the run, removed at exit.
struct SampleFile {
  SampleFile() {
    char folder[] = "/tmp/qor-dxf-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) std::abort();
    path = std::string(folder) + "/lines.dxf";
    qor::host::Drawing drawing;
    std::string handle;
    for (int i = 0; i < kLines; ++i) {
      const double a[3] = {i * 1000.0 + 0.25, (i % 977) * 12.5, 0.0};
      const double b[3] = {i * 1000.0 + 731.125, (i % 977) * 12.5 + 400.0, 0.0};
      const std::int32_t mode = 0;
      handle = qor::host::FormatHandle(drawing.NewHandle());
      resbuf_16* nodes = BuildResbufs(&mode, 0, "LINE", 5, handle.c_str(), 100, "AcDbEntity", 8,
                                      i % 3 == 0 ? "VZT_POTRUBI" : "VZT_POPIS", 100, "AcDbLine", 10, a, 11, b, -9);
      if (nodes == nullptr || !drawing.AddEntity(qor::host::Entity(qor::host::Chain(nodes)))) std::abort();
    }
    if (qor::host::WriteDxf(drawing, path)) std::abort();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    size = static_cast<std::size_t>(std::ftell(file));
    std::fclose(file);
  }
  ~SampleFile() {
    std::remove(path.c_str());
    ::rmdir(path.substr(0, path.rfind('/')).c_str());
  }
  std::string path;
  std::size_t size = 0;
};

const SampleFile& Sample() {
  static const SampleFile sample;
  return sample;
}

// The baseline: the file's bytes read into memory.
std::string ReadBytes(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) std::abort();
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

// The bytes written plainly to a file.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
  std::fflush(file);
  ::fsync(::fileno(file));
  std::fclose(file);
}

template <typename Work>
double Seconds(Work work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of a few runs of the baseline.
template <typename Work>
double Baseline(Work work) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) best = std::min(best, Seconds(work));
  return best;
}

constexpr char kPeakOption[] = "--peak-memory-reading";

// The peak memory of a fresh process of this program that reads `path` ("" reads nothing), in bytes.
long PeakMemory(const std::string& path) {
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  std::string command = "'" + std::string(self) + "' " + kPeakOption + " '" + path + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  long peak = -1;
  if (std::fscanf(pipe, "%ld", &peak) != 1) peak = -1;
  ::pclose(pipe);
  return peak;
}

// The peak memory reading the file takes beyond what the program takes without it, as a ratio to its size.
double PeakMemoryOfReading(const SampleFile& sample) {
  return static_cast<double>(PeakMemory(sample.path) - PeakMemory("")) / static_cast<double>(sample.size);
}

void BM_ReadBytes(benchmark::State& state) {
  const SampleFile& sample = Sample();
  for (auto _ : state) benchmark::DoNotOptimize(ReadBytes(sample.path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.size));
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);

void BM_ReadDxf(benchmark::State& state) {
  const SampleFile& sample = Sample();
  double baseline = Baseline([&] { benchmark::DoNotOptimize(ReadBytes(sample.path)); });
  double total = 0;
  for (auto _ : state) {
    total += Seconds([&] {
      qor::host::DxfReadResult read = qor::host::ReadDxf(sample.path);
      if (!read) std::abort();
      benchmark::DoNotOptimize(read);
    });
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.size));
  state.counters["x_bytes"] = total / static_cast<double>(state.iterations()) / baseline;
  state.counters["x_file_memory"] = PeakMemoryOfReading(sample);
}
BENCHMARK(BM_ReadDxf)->Unit(benchmark::kMillisecond);

void BM_WriteBytes(benchmark::State& state) {
  const SampleFile& sample = Sample();
  std::string bytes = ReadBytes(sample.path);
  std::string target = sample.path + ".plain";
  for (auto _ : state) WriteBytes(target, bytes);
  std::remove(target.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.size));
}
BENCHMARK(BM_WriteBytes)->Unit(benchmark::kMillisecond);

void BM_WriteDxf(benchmark::State& state) {
  const SampleFile& sample = Sample();
  qor::host::DxfReadResult read = qor::host::ReadDxf(sample.path);
  if (!read) std::abort();
  std::string bytes = ReadBytes(sample.path);
  std::string target = sample.path + ".written";
  double baseline = Baseline([&] { WriteBytes(target, bytes); });
  double total = 0;
  for (auto _ : state) {
    total += Seconds([&] {
      if (qor::host::WriteDxf(*read.drawing, target)) std::abort();
    });
  }
  std::remove(target.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.size));
  state.counters["x_bytes"] = total / static_cast<double>(state.iterations()) / baseline;
}
BENCHMARK(BM_WriteDxf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == kPeakOption) {
    if (*argv[2] != '\0' && !qor::host::ReadDxf(argv[2])) return 1;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss * 1024L);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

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

#include "bench_ratio.h"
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

// A drawing of many objects and layouts, as other programs write them: 400 paper layouts (a block record, a block
// with a viewport and a text each, a LAYOUT object), 20,000 lines with an extension dictionary each holding an
// XRECORD, and 2,000 dictionary variables; about 13 MB. The host keeps all of it as it was read.
struct ObjectsFile {
  static constexpr int kLayouts = 400;
  static constexpr int kLines = 20000;
  static constexpr int kVariables = 2000;

  ObjectsFile() {
    char folder[] = "/tmp/qor-dxf-bench-XXXXXX";
    if (::mkdtemp(folder) == nullptr) std::abort();
    path = std::string(folder) + "/objects.dxf";
    unsigned long next = 0x100;
    auto handle = [&]() {
      char text[24];
      std::snprintf(text, sizeof text, "%lX", next++);
      return std::string(text);
    };
    std::string t;
    auto g = [&](int code, const std::string& value) {
      char head[8];
      std::snprintf(head, sizeof head, "%3d\r\n", code);
      t += head;
      t += value;
      t += "\r\n";
    };
    const std::string blockTable = handle(), layoutDict = handle(), root = handle(), varDict = handle();
    std::vector<std::string> records, layouts;
    const std::string modelRecord = handle();
    for (int i = 0; i < kLayouts; ++i) {
      records.push_back(handle());
      layouts.push_back(handle());
    }
    g(0, "SECTION"), g(2, "HEADER"), g(9, "$ACADVER"), g(1, "AC1032"), g(9, "$DWGCODEPAGE"), g(3, "ANSI_1252");
    g(9, "$INSUNITS"), g(70, "4"), g(0, "ENDSEC");
    g(0, "SECTION"), g(2, "TABLES"), g(0, "TABLE"), g(2, "BLOCK_RECORD"), g(5, blockTable), g(330, "0");
    g(100, "AcDbSymbolTable"), g(70, std::to_string(kLayouts + 1));
    auto record = [&](const std::string& h, const std::string& name, const std::string& layout) {
      g(0, "BLOCK_RECORD"), g(5, h), g(330, blockTable), g(100, "AcDbSymbolTableRecord");
      g(100, "AcDbBlockTableRecord"), g(2, name), g(340, layout), g(70, "0"), g(280, "1"), g(281, "0");
    };
    record(modelRecord, "*Model_Space", "0");
    for (int i = 0; i < kLayouts; ++i) {
      record(records[i], i == 0 ? "*Paper_Space" : "*Paper_Space" + std::to_string(i - 1), layouts[i]);
    }
    g(0, "ENDTAB"), g(0, "ENDSEC");
    g(0, "SECTION"), g(2, "BLOCKS");
    for (int i = 0; i < kLayouts; ++i) {
      const std::string name = i == 0 ? "*Paper_Space" : "*Paper_Space" + std::to_string(i - 1);
      g(0, "BLOCK"), g(5, handle()), g(330, records[i]), g(100, "AcDbEntity"), g(67, "1"), g(8, "0");
      g(100, "AcDbBlockBegin"), g(2, name), g(70, "0"), g(10, "0.0"), g(20, "0.0"), g(30, "0.0"), g(3, name);
      g(1, "");
      if (i > 0) {
        g(0, "VIEWPORT"), g(5, handle()), g(330, records[i]), g(100, "AcDbEntity"), g(67, "1"), g(8, "0");
        g(100, "AcDbViewport"), g(10, "210.0"), g(20, "148.5"), g(30, "0.0"), g(40, "420.0"), g(41, "297.0");
        g(68, "1"), g(69, std::to_string(i + 1)), g(12, "5000.0"), g(22, "2500.0"), g(13, "0.0"), g(23, "0.0");
        g(14, "10.0"), g(24, "10.0"), g(15, "10.0"), g(25, "10.0"), g(45, "1000.0");
        g(0, "TEXT"), g(5, handle()), g(330, records[i]), g(100, "AcDbEntity"), g(67, "1"), g(8, "0");
        g(100, "AcDbText"), g(10, "20.0"), g(20, "20.0"), g(30, "0.0"), g(40, "5.0");
        g(1, "Sheet " + std::to_string(i)), g(100, "AcDbText");
      }
      g(0, "ENDBLK"), g(5, handle()), g(330, records[i]), g(100, "AcDbEntity"), g(67, "1"), g(8, "0");
      g(100, "AcDbBlockEnd");
    }
    g(0, "ENDSEC");
    std::vector<std::string> dictionaries, xrecords;
    g(0, "SECTION"), g(2, "ENTITIES");
    for (int i = 0; i < kLines; ++i) {
      const std::string h = handle(), dictionary = handle(), xrecord = handle();
      dictionaries.push_back(dictionary);
      xrecords.push_back(h);
      xrecords.push_back(xrecord);
      g(0, "LINE"), g(5, h), g(102, "{ACAD_XDICTIONARY"), g(360, dictionary), g(102, "}"), g(330, modelRecord);
      g(100, "AcDbEntity"), g(8, i % 3 == 0 ? "VZT_POTRUBI" : "VZT_POPIS"), g(100, "AcDbLine");
      g(10, std::to_string(i * 1000) + ".25"), g(20, std::to_string(i % 977) + ".5"), g(30, "0.0");
      g(11, std::to_string(i * 1000 + 731) + ".125"), g(21, std::to_string(i % 977 + 400) + ".5"), g(31, "0.0");
    }
    g(0, "ENDSEC");
    g(0, "SECTION"), g(2, "OBJECTS");
    g(0, "DICTIONARY"), g(5, root), g(330, "0"), g(100, "AcDbDictionary"), g(281, "1");
    g(3, "ACAD_LAYOUT"), g(350, layoutDict), g(3, "AcDbVariableDictionary"), g(350, varDict);
    g(0, "DICTIONARY"), g(5, layoutDict), g(330, root), g(100, "AcDbDictionary"), g(281, "1");
    for (int i = 0; i < kLayouts; ++i) g(3, "Sheet " + std::to_string(i)), g(350, layouts[i]);
    for (int i = 0; i < kLayouts; ++i) {
      g(0, "LAYOUT"), g(5, layouts[i]), g(330, layoutDict), g(100, "AcDbPlotSettings"), g(1, ""), g(2, "none_device");
      g(4, "ISO_A3_(420.00_x_297.00_MM)"), g(6, ""), g(40, "7.5"), g(41, "20.0"), g(42, "7.5"), g(43, "20.0");
      g(44, "420.0"), g(45, "297.0"), g(70, "1024"), g(72, "1"), g(73, "1"), g(74, "5"), g(7, ""), g(75, "16");
      g(100, "AcDbLayout"), g(1, "Sheet " + std::to_string(i)), g(70, "1"), g(71, std::to_string(i + 1));
      g(10, "0.0"), g(20, "0.0"), g(11, "420.0"), g(21, "297.0"), g(330, records[i]);
    }
    for (int i = 0; i < kLines; ++i) {
      g(0, "DICTIONARY"), g(5, dictionaries[i]), g(330, xrecords[2 * i]), g(100, "AcDbDictionary"), g(280, "1");
      g(281, "1"), g(3, "QOR_NOTE"), g(360, xrecords[2 * i + 1]);
      g(0, "XRECORD"), g(5, xrecords[2 * i + 1]), g(330, dictionaries[i]), g(100, "AcDbXrecord"), g(280, "1");
      g(1, "segment " + std::to_string(i)), g(40, std::to_string(i % 50) + ".25"), g(70, std::to_string(i % 7));
    }
    g(0, "DICTIONARY"), g(5, varDict), g(330, root), g(100, "AcDbDictionary"), g(281, "1");
    std::vector<std::string> variables;
    for (int i = 0; i < kVariables; ++i) {
      variables.push_back(handle());
      g(3, "QORVAR" + std::to_string(i)), g(350, variables.back());
    }
    for (int i = 0; i < kVariables; ++i) {
      g(0, "DICTIONARYVAR"), g(5, variables[i]), g(330, varDict), g(100, "DictionaryVariables"), g(280, "0");
      g(1, std::to_string(i));
    }
    g(0, "ENDSEC"), g(0, "EOF");
    WriteBytes(path, t);
    size = t.size();
  }
  ~ObjectsFile() {
    std::remove(path.c_str());
    ::rmdir(path.substr(0, path.rfind('/')).c_str());
  }
  std::string path;
  std::size_t size = 0;
};

const ObjectsFile& Objects() {
  static const ObjectsFile objects;
  return objects;
}

// Reading and saving the drawing of many objects and layouts, beside reading its bytes and writing them.
void BM_ReadAndSaveObjectsAndLayouts(benchmark::State& state) {
  const ObjectsFile& objects = Objects();
  const std::string target = objects.path + ".written";
  double baseline = Baseline([&] { WriteBytes(target, ReadBytes(objects.path)); });
  double total = 0;
  for (auto _ : state) {
    total += Seconds([&] {
      qor::host::DxfReadResult read = qor::host::ReadDxf(objects.path);
      if (!read || qor::host::WriteDxf(*read.drawing, target)) std::abort();
    });
  }
  std::remove(target.c_str());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * objects.size));
  state.counters["x_bytes"] = total / static_cast<double>(state.iterations()) / baseline;
  state.counters["x_file_memory"] =
      static_cast<double>(PeakMemory(objects.path) - PeakMemory("")) / static_cast<double>(objects.size);
}
BENCHMARK(BM_ReadAndSaveObjectsAndLayouts)->Unit(benchmark::kMillisecond);

// A drawing of `count` lines, each on a layer of its own with a linetype of its own, and as many texts, each in a
// text style of its own (`entries`); else the same lines and texts on one layer in one style.
std::string TableEntriesDrawing(int count, bool entries) {
  qor::host::Drawing drawing;
  const std::int32_t mode = 0;
  for (int i = 0; i < count; ++i) {
    const std::string own = entries ? "DUCT_" + std::to_string(i) : "DUCT";
    if (entries) {
      qor::host::Chain linetype(BuildResbufs(&mode, 2, own.c_str(), 70, 0, 3, "", 72, 65, 73, 0, 40, 0.0, -9));
      qor::host::Chain style(BuildResbufs(&mode, 2, own.c_str(), 70, 0, 40, 0.0, 41, 1.0, 3, "txt", -9));
      qor::host::Chain layer(BuildResbufs(&mode, 2, own.c_str(), 70, 0, 62, 7, 6, own.c_str(), -9));
      drawing.PutLinetype(qor::host::TableEntry(own, std::move(linetype)));
      drawing.PutTextStyle(qor::host::TableEntry(own, std::move(style)));
      drawing.PutLayer(qor::host::TableEntry(own, std::move(layer)));
    }
    const double a[3] = {i * 10.0, 0.0, 0.0}, b[3] = {i * 10.0 + 5.0, 0.0, 0.0};
    const std::string line = qor::host::FormatHandle(drawing.NewHandle());
    const std::string text = qor::host::FormatHandle(drawing.NewHandle());
    if (!drawing.AddEntity(qor::host::Entity(qor::host::Chain(
            BuildResbufs(&mode, 0, "LINE", 5, line.c_str(), 100, "AcDbEntity", 8, own.c_str(), 6, own.c_str(), 100,
                         "AcDbLine", 10, a, 11, b, -9)))) ||
        !drawing.AddEntity(qor::host::Entity(qor::host::Chain(
            BuildResbufs(&mode, 0, "TEXT", 5, text.c_str(), 100, "AcDbEntity", 8, own.c_str(), 100, "AcDbText", 10,
                         a, 40, 2.5, 1, "label", 7, own.c_str(), 100, "AcDbText", -9))))) {
      std::abort();
    }
  }
  std::string written;
  if (qor::host::FormatDxf(drawing, written)) std::abort();
  return written;
}

// Reading and saving a drawing of 10,000 / 40,000 / 160,000 layers, linetypes and text styles, each named by a line
// or a text, beside reading and saving the same lines and texts on one layer in one style. The ratio stays flat as
// the count grows where a name is found through an index, and grows with it where each is sought in its table.
void BM_ReadAndSaveManyTableEntries(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string many = TableEntriesDrawing(count, true), one = TableEntriesDrawing(count, false);
  qor::bench::BesideBaseline measure(state);
  auto readAndSave = [](const std::string& text) {
    qor::host::DxfReadResult read = qor::host::ParseDxf(text);
    std::string written;
    if (!read || qor::host::FormatDxf(*read.drawing, written)) std::abort();
    benchmark::DoNotOptimize(written);
  };
  for (auto _ : state) {
    measure.Work([&] { readAndSave(many); });
    measure.Baseline([&] { readAndSave(one); });
  }
}
BENCHMARK(BM_ReadAndSaveManyTableEntries)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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

// Large drawings read and saved by the host, each beside the two C++ drawing-file libraries Debian ships, reading
// (and writing) the same file in the same program:
//  - a release-2000 drawing of 200,000 lines (about 33.5 MB, as the host writes lines: handle, owner, subclass
//    markers, layer, two points);
//  - a release-2000 drawing in code page 1250 of 50,000 texts, each holding Windows-1250 letters and "\U+" escapes
//    of characters that code page has (read as its letters) and lacks (kept as escapes).
// The rows report ratios: `x_dime` the host's time over dime's read and write of the file (dimeModel), `x_dxflib`
// the host's reading over dxflib's parse (DL_Dxf::in with an adapter that counts the entities and keeps nothing).
// The *InFreshProcesses rows make the same comparisons in a fresh process of this program each, by processor time
// (user and system), as a user's cadhost run pays for them. BM_PeakMemoryPerEntity reads, and saves, drawings of 50,000 and 200,000 lines in a fresh process of this program
// and reports the peak memory beyond an empty run: as bytes per entity beyond the file's size, and as a ratio to it.
//
// The drawings are made by the program (nothing of them is kept). Run by hand:
//   big_drawing_bench [benchmark options]
//   big_drawing_bench --write lines|texts COUNT FILE   writes a drawing, for a profiler
//   big_drawing_bench --run host-read|host-save|dime|dxflib FILE   one reading (host-save: read and save beside it)
//     and prints the peak memory of the process in bytes
#include <benchmark/benchmark.h>
#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/Output.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/chain.h"
#include "host/drawing.h"
#include "host/dxf.h"
#include "process_peak.h"

namespace {

using namespace qor::host;

constexpr int kLines = 200000;
constexpr int kTexts = 50000;

// The text of a drawing of `count` lines, written by the host.
std::string LinesDrawing(int count) {
  Drawing drawing;
  drawing.ReserveEntities(static_cast<std::size_t>(count));
  const std::int32_t mode = 0;
  for (int i = 0; i < count; ++i) {
    const double a[3] = {i * 1000.0 + 0.25, (i % 977) * 12.5, 0.0};
    const double b[3] = {i * 1000.0 + 731.125, (i % 977) * 12.5 + 400.0, 0.0};
    const std::string handle = FormatHandle(drawing.NewHandle());
    resbuf_16* nodes = BuildResbufs(&mode, 0, "LINE", 5, handle.c_str(), 100, "AcDbEntity", 8,
                                    i % 3 == 0 ? "VZT_POTRUBI" : "VZT_POPIS", 100, "AcDbLine", 10, a, 11, b, -9);
    if (nodes == nullptr || !drawing.AddEntity(Entity(Chain(nodes)))) std::abort();
  }
  std::string text;
  if (FormatDxf(drawing, text)) std::abort();
  return text;
}

// The text of a drawing of the release and code page, of `count` TEXTs, the text of the i-th `textOf(i)`.
template <typename TextOf>
std::string TextEntitiesDrawing(int count, const char* release, const char* codePage, TextOf textOf) {
  std::string t;
  auto g = [&](int code, const std::string& value) {
    char head[8];
    std::snprintf(head, sizeof head, "%3d\r\n", code);
    t += head;
    t += value;
    t += "\r\n";
  };
  g(0, "SECTION"), g(2, "HEADER"), g(9, "$ACADVER"), g(1, release), g(9, "$DWGCODEPAGE"), g(3, codePage);
  g(9, "$HANDSEED"), g(5, "FFFFFF"), g(0, "ENDSEC");
  g(0, "SECTION"), g(2, "ENTITIES");
  for (int i = 0; i < count; ++i) {
    char handle[16], x[32];
    std::snprintf(handle, sizeof handle, "%X", 0x100 + i);
    std::snprintf(x, sizeof x, "%d.5", i * 10);
    g(0, "TEXT"), g(5, handle), g(100, "AcDbEntity"), g(8, "POPIS"), g(100, "AcDbText");
    g(10, x), g(20, "125.25"), g(30, "0.0"), g(40, "2.5");
    g(1, textOf(i));
    g(100, "AcDbText");
  }
  g(0, "ENDSEC"), g(0, "EOF");
  return t;
}

// The text of a drawing in code page 1250 of `count` texts, each holding letters of the code page ("\x9A" is s with
// a caron, "\xE1" a with an acute), an escape of a letter it has (U+010D, c with a caron: read as "\xE8") and escapes
// of two it lacks (U+0416, a Cyrillic letter, and U+4E2D, a CJK one: kept as they stand).
std::string TextsDrawing(int count) {
  return TextEntitiesDrawing(count, "AC1015", "ANSI_1250", [](int i) {
    return "Potrub\xED \\U+010D." + std::to_string(i) + " \x9A\xE1 \\U+0416\\U+4E2D konec";
  });
}

// The alphabets of BM_AlphabetTextsReadAndSave: Russian words in a UTF-8 drawing (release 2018), Czech words in the
// same, Russian words in a Windows-1251 drawing (release 2000).
enum Alphabet { kCyrillicUtf8, kCzechUtf8, kCyrillic1251 };
constexpr int kAlphabetTexts = 100000;

// The text of a drawing of `count` texts of words of the alphabet.
std::string AlphabetTextsDrawing(int count, Alphabet alphabet) {
  // "Воздуховод приточный" (a supply-air duct) and "Vzduchotechnické potrubí" (a ventilation duct).
  const std::string words = alphabet == kCyrillicUtf8
                                ? "\xD0\x92\xD0\xBE\xD0\xB7\xD0\xB4\xD1\x83\xD1\x85\xD0\xBE\xD0\xB2\xD0\xBE\xD0\xB4 "
                                  "\xD0\xBF\xD1\x80\xD0\xB8\xD1\x82\xD0\xBE\xD1\x87\xD0\xBD\xD1\x8B\xD0\xB9"
                            : alphabet == kCzechUtf8
                                ? "Vzduchotechnick\xC3\xA9 potrub\xC3\xAD \xC5\x99\xC3\xAD\xC4\x8Fka"
                                : "\xC2\xEE\xE7\xE4\xF3\xF5\xEE\xE2\xEE\xE4 \xEF\xF0\xE8\xF2\xEE\xF7\xED\xFB\xE9";
  const bool utf8 = alphabet != kCyrillic1251;
  return TextEntitiesDrawing(count, utf8 ? "AC1032" : "AC1015", utf8 ? "ANSI_1252" : "ANSI_1251",
                             [&](int i) { return words + " " + std::to_string(i); });
}

void WriteFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) std::abort();
  std::fclose(file);
}

// A drawing written once into a scratch folder, removed at exit.
class DrawingFile {
 public:
  DrawingFile(const char* name, const std::string& text, int entities) : entities_(entities), size_(text.size()) {
    char folder[] = "/tmp/qor-big-drawing-XXXXXX";
    if (::mkdtemp(folder) == nullptr) std::abort();
    folder_ = folder;
    path_ = folder_ + "/" + name;
    WriteFile(path_, text);
  }
  ~DrawingFile() {
    std::remove(path_.c_str());
    std::remove(Output().c_str());
    ::rmdir(folder_.c_str());
  }
  DrawingFile(const DrawingFile&) = delete;
  DrawingFile& operator=(const DrawingFile&) = delete;

  const std::string& path() const { return path_; }
  // Where a save goes.
  std::string Output() const { return path_ + ".out.dxf"; }
  int entities() const { return entities_; }
  std::size_t size() const { return size_; }

 private:
  std::string folder_, path_;
  int entities_;
  std::size_t size_;
};

const DrawingFile& Lines() {
  static const DrawingFile file("lines.dxf", LinesDrawing(kLines), kLines);
  return file;
}
const DrawingFile& Texts() {
  static const DrawingFile file("texts.dxf", TextsDrawing(kTexts), kTexts);
  return file;
}

// --- What is measured ---

DxfReadResult HostRead(const std::string& path) {
  DxfReadResult read = ReadDxf(path);
  if (!read) std::abort();
  return read;
}

void HostReadAndSave(const std::string& path, const std::string& output) {
  DxfReadResult read = HostRead(path);
  if (WriteDxf(*read.drawing, output)) std::abort();
}

void DimeRead(const std::string& path, dimeModel& model) {
  dimeInput in;
  if (!in.setFile(path.c_str()) || !model.read(&in)) std::abort();
}

void DimeReadAndWrite(const std::string& path, const std::string& output) {
  dimeModel model;
  DimeRead(path, model);
  dimeOutput out;
  if (!out.setFilename(output.c_str()) || !model.write(&out)) std::abort();
}

// dxflib's parse, keeping nothing but a count of what it met.
class CountingAdapter : public DL_CreationAdapter {
 public:
  void addLine(const DL_LineData&) override { ++entities; }
  void addText(const DL_TextData&) override { ++entities; }
  int entities = 0;
};

int DxflibParse(const std::string& path) {
  DL_Dxf dxf;
  CountingAdapter adapter;
  if (!dxf.in(path, &adapter)) std::abort();
  return adapter.entities;
}

template <typename Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// --- Benchmarks ---

// The host's reading and saving beside dime's reading and writing, and the host's reading beside dxflib's parse, each
// pair timed in turn in every iteration. The iteration's time is the host's reading and saving.
void ReadAndSaveBesideTheLibraries(benchmark::State& state, const DrawingFile& file) {
  double hostSave = 0, hostRead = 0, dime = 0, dimeRead = 0, dxflib = 0;
  for (auto _ : state) {
    const double seconds = Seconds([&] { HostReadAndSave(file.path(), file.Output()); });
    hostSave += seconds;
    state.SetIterationTime(seconds);
    dime += Seconds([&] { DimeReadAndWrite(file.path(), file.Output()); });
    hostRead += Seconds([&] { benchmark::DoNotOptimize(HostRead(file.path())); });
    dxflib += Seconds([&] {
      if (DxflibParse(file.path()) != file.entities()) std::abort();
    });
    dimeRead += Seconds([&] {
      dimeModel model;
      DimeRead(file.path(), model);
    });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_ms"] = 1000.0 * hostRead / n;
  state.counters["dime_ms"] = 1000.0 * dime / n;
  state.counters["dxflib_ms"] = 1000.0 * dxflib / n;
  // The goals: the reading and saving at most half dime's reading and writing; the reading no slower than dxflib's.
  state.counters["x_dime"] = hostSave / dime;
  state.counters["read_x_dime_read"] = hostRead / dimeRead;
  state.counters["read_x_dxflib"] = hostRead / dxflib;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

void BM_LinesReadAndSave(benchmark::State& state) { ReadAndSaveBesideTheLibraries(state, Lines()); }
BENCHMARK(BM_LinesReadAndSave)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TextsReadAndSave(benchmark::State& state) { ReadAndSaveBesideTheLibraries(state, Texts()); }
BENCHMARK(BM_TextsReadAndSave)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr char kRunOption[] = "--run";
constexpr char kWriteOption[] = "--write";

// What a fresh process of this program took running `what` on `path`: its processor time (user and system) and its
// peak memory. A fresh process pays for every page of memory it touches, as cadhost does; a benchmark's later
// iterations reuse the pages of the earlier ones.
struct ProcessCost {
  double seconds = -1;
  long peak = -1;  // bytes
  bool ok() const { return peak >= 0; }
};

ProcessCost RunFresh(const std::string& what, const std::string& path) {
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return {};
  std::string words[] = {self, kRunOption, what, path};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  ::close(out[1]);
  // The child's own peak, which it reports: the peak the system keeps for a process counts the pages of the one it
  // was forked from.
  std::string said;
  char buffer[64];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime) + seconds(usage.ru_stime), std::atol(said.c_str())};
}

long PeakMemory(const std::string& what, const std::string& path) { return RunFresh(what, path).peak; }

// The same comparisons as above, each run in a fresh process of its own, by processor time (user and system), the
// fastest of the iterations: the host's reading and saving against dime's reading and writing, and the host's
// reading against dxflib's parse, less a process that reads nothing from each.
void FreshProcessesBesideTheLibraries(benchmark::State& state, const DrawingFile& file) {
  double none = 1e9, hostSave = 1e9, hostRead = 1e9, dime = 1e9, dxflib = 1e9;
  for (auto _ : state) {
    for (auto [what, best] : {std::pair{"none", &none}, std::pair{"host-save", &hostSave},
                              std::pair{"host-read", &hostRead}, std::pair{"dime", &dime},
                              std::pair{"dxflib", &dxflib}}) {
      const ProcessCost cost = RunFresh(what, file.path());
      if (!cost.ok()) return state.SkipWithError((std::string(what) + ": the run failed").c_str());
      *best = std::min(*best, cost.seconds);
    }
  }
  state.counters["save_cpu_s"] = hostSave - none;
  state.counters["read_cpu_s"] = hostRead - none;
  state.counters["dime_cpu_s"] = dime - none;
  state.counters["dxflib_cpu_s"] = dxflib - none;
  state.counters["x_dime"] = (hostSave - none) / (dime - none);
  state.counters["read_x_dxflib"] = (hostRead - none) / (dxflib - none);
}

void BM_LinesInFreshProcesses(benchmark::State& state) { FreshProcessesBesideTheLibraries(state, Lines()); }
BENCHMARK(BM_LinesInFreshProcesses)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TextsInFreshProcesses(benchmark::State& state) { FreshProcessesBesideTheLibraries(state, Texts()); }
BENCHMARK(BM_TextsInFreshProcesses)->Iterations(3)->Unit(benchmark::kMillisecond);

// The peak memory of reading (and of reading and saving) a drawing of N lines beyond a run that reads nothing:
// `bytes_per_entity` is what it takes beyond the file's size, per line; `x_file` the whole as a ratio to the file.
void BM_PeakMemoryPerEntity(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const DrawingFile file("lines.dxf", LinesDrawing(count), count);
  long empty = 0, read = 0, saved = 0;
  for (auto _ : state) {
    empty = PeakMemory("none", "");
    read = PeakMemory("host-read", file.path());
    saved = PeakMemory("host-save", file.path());
  }
  if (empty < 0 || read < 0 || saved < 0) return state.SkipWithError("a measuring run failed");
  const double size = static_cast<double>(file.size());
  state.counters["file_MB"] = size / 1e6;
  state.counters["read_bytes_per_entity"] = (static_cast<double>(read - empty) - size) / count;
  state.counters["save_bytes_per_entity"] = (static_cast<double>(saved - empty) - size) / count;
  state.counters["read_x_file"] = static_cast<double>(read - empty) / size;
  state.counters["save_x_file"] = static_cast<double>(saved - empty) / size;
}
BENCHMARK(BM_PeakMemoryPerEntity)->Arg(50000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

// 100,000 texts of Russian words in UTF-8 (0), Czech words in UTF-8 (1), Russian words in Windows-1251 (2), read and
// saved beside the libraries, with the peak memory of the host's reading and saving in a fresh process as a ratio to
// the file.
void BM_AlphabetTextsReadAndSave(benchmark::State& state) {
  const auto alphabet = static_cast<Alphabet>(state.range(0));
  const DrawingFile file("alphabet.dxf", AlphabetTextsDrawing(kAlphabetTexts, alphabet), kAlphabetTexts);
  ReadAndSaveBesideTheLibraries(state, file);
  const long empty = PeakMemory("none", "");
  const long saved = PeakMemory("host-save", file.path());
  if (empty >= 0 && saved >= 0) {
    state.counters["save_x_file"] = static_cast<double>(saved - empty) / static_cast<double>(file.size());
  }
}
BENCHMARK(BM_AlphabetTextsReadAndSave)->DenseRange(0, 2)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The peak memory of cadhost as a user runs it (the program beside this one), reading a drawing of `count` lines,
// running a command that changes nothing and saving it: the peak the system keeps for the process (which counts the
// pages of this program at the fork too; they are few here, the drawing written by a fresh process of its own).
long CadHostPeak(const std::string& drawing, const std::string& output, const std::string& profile) {
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  std::string program = self;
  program = program.substr(0, program.rfind('/') + 1) + "cadhost";
  std::string words[] = {program, "--profile", profile, drawing, "-o", output, "--overwrite", "QOR_INFO.crx",
                         "QOR_INFO_MULTIPLE"};
  char* argv[std::size(words) + 1] = {};
  for (std::size_t i = 0; i < std::size(words); ++i) argv[i] = words[i].data();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss * 1024L;
}

// A drawing of `count` lines written by a fresh process of this program, so that this one stays small.
bool WriteLinesFresh(int count, const std::string& path) {
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
  const std::string command = std::string(self) + " --write lines " + std::to_string(count) + " " + path;
  return std::system(command.c_str()) == 0;
}

// cadhost reading and saving 200,000 lines: its peak as a ratio to the file (`peak_x_file`), and beyond its peak on a
// drawing of one line, per line (`bytes_per_line`).
void BM_CadHostPeakMemory(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  char folder[] = "/tmp/qor-cadhost-peak-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return state.SkipWithError("no scratch folder");
  const std::string base = folder;
  const std::string big = base + "/lines.dxf", small = base + "/line.dxf", out = base + "/out.dxf";
  if (!WriteLinesFresh(count, big) || !WriteLinesFresh(1, small)) return state.SkipWithError("no drawing");
  long peak = -1, empty = -1;
  for (auto _ : state) {
    empty = CadHostPeak(small, out, base + "/profile");
    peak = CadHostPeak(big, out, base + "/profile");
  }
  std::FILE* file = std::fopen(big.c_str(), "rb");
  std::fseek(file, 0, SEEK_END);
  const double size = static_cast<double>(std::ftell(file));
  std::fclose(file);
  std::error_code ignored;  // a scratch folder left behind costs nothing
  std::filesystem::remove_all(base, ignored);
  if (peak < 0 || empty < 0) return state.SkipWithError("a cadhost run failed");
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_x_file"] = static_cast<double>(peak) / size;
  state.counters["bytes_per_line"] = (static_cast<double>(peak - empty) - size) / count;
}
BENCHMARK(BM_CadHostPeakMemory)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

// One run for RunFresh: prints the process's peak memory in bytes.
int RunOnce(const std::string& what, const std::string& path) {
  if (what == "host-read") {
    benchmark::DoNotOptimize(HostRead(path));
  } else if (what == "host-save") {
    HostReadAndSave(path, path + ".out.dxf");
    std::remove((path + ".out.dxf").c_str());
  } else if (what == "dime") {
    DimeReadAndWrite(path, path + ".out.dxf");
    std::remove((path + ".out.dxf").c_str());
  } else if (what == "dxflib") {
    benchmark::DoNotOptimize(DxflibParse(path));
  } else if (what != "none") {
    return 2;
  }
  std::printf("%ld\n", qor::bench::PeakOfThisProcess());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == kRunOption) return RunOnce(argv[2], argv[3]);
  if (argc == 5 && std::string(argv[1]) == kWriteOption) {
    const std::string kind = argv[2];
    const int count = std::atoi(argv[3]);
    if ((kind != "lines" && kind != "texts") || count <= 0) return 2;
    WriteFile(argv[4], kind == "lines" ? LinesDrawing(count) : TextsDrawing(count));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

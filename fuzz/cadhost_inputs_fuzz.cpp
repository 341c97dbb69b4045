// What the host program reads from outside: its command line, the first bytes of its input files (how it tells a
// text file from a binary one) and the DDE commands of the CAD's service it offers. The first byte picks the reader.
// - the command line (words separated by zero bytes): a command line it takes, written out again in the order
//   of its help, gives the same options; one it refuses says why;
// - an input file: a drawing or a script is refused exactly when it is empty, a binary DXF file or holds, in its
//   first 4,096 bytes, a control character that text does not hold; the reason is one line of printable text;
//   any file may be read as a file of no particular kind;
// - the DDE service (the bytes a client sends on the service's socket, frames of the wire or not): every answer is
//   "A" or "N"; a conversation is taken on the topic "System" alone; each execute string taken is one line of the
//   report, with the "ItemID" after it; every line of the report is one of its events;
// - the item database's environment value (the text up to the first zero byte, as QOR_ITEMDB_V): a value that
//   names no file leaves the database to the next place, the sample beside the program, which opens.
// reads: platform/host/cadhost/cadhost_options.cpp
// reads: platform/host/cadhost/cadhost_files.cpp
// reads: platform/host/cadhost/cadhost_desktop.cpp
// reads: platform/win/src/dde_client.cpp
// reads: platform/host/src/discipline_database.cpp
// reader functions: ParseCadHost|CheckInputFile|Excerpt|Hex\(|IsTextControl|ServeCadDdeConv|Shown|DdeServer::Serve\(
// reader functions: OpenDisciplineDatabase|IsFile|HostFolder
#include <strings.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cadhost_desktop.h"
#include "cadhost_files.h"
#include "cadhost_options.h"
#include "discipline_database.h"
#include "fuzz_check.h"
#include "fuzz_desktop.h"
#include "fuzz_profile.h"
#include "host_api/item_recordset.h"
#include "win/dde.h"
#include "win/path.h"

namespace {

using qor::host::CadHostOptions;

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  if (text.empty()) return words;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\0', start);
    words.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return words;
}

// The options as a command line, in the order of the help.
std::vector<std::string> CommandLineOf(const CadHostOptions& options) {
  using Action = CadHostOptions::Action;
  std::vector<std::string> words;
  switch (options.action) {
    case Action::kHelp: return {"--help"};
    case Action::kVersion: return {"--version"};
    case Action::kList: return {"--list", options.module};
    case Action::kDdeServe:
    case Action::kRegister:
      if (options.action == Action::kDdeServe) {
        words = {"--dde-serve", options.ddeService};
      } else {
        words = {"--register"};
        if (options.fullHost) words.push_back("--full-host");
      }
      if (!options.profile.empty()) words.insert(words.end(), {"--profile", options.profile});
      return words;
    case Action::kRun:
      break;
  }
  if (!options.profile.empty()) words.insert(words.end(), {"--profile", options.profile});
  if (!options.script.empty()) words.insert(words.end(), {"--script", options.script});
  if (!options.output.empty()) words.insert(words.end(), {"-o", options.output});
  if (options.overwrite) words.push_back("--overwrite");
  if (options.lenient) words.push_back("--lenient");
  if (options.fullHost) words.push_back("--full-host");
  words.insert(words.end(), {options.drawing, options.module, options.command});
  words.insert(words.end(), options.args.begin(), options.args.end());
  for (const CadHostOptions::Call& call : options.then) {
    words.insert(words.end(), {qor::host::kThenWord, call.command});
    words.insert(words.end(), call.args.begin(), call.args.end());
  }
  return words;
}

bool Same(const CadHostOptions& a, const CadHostOptions& b) {
  return a.action == b.action && a.profile == b.profile && a.script == b.script && a.drawing == b.drawing &&
         a.output == b.output && a.overwrite == b.overwrite && a.lenient == b.lenient && a.fullHost == b.fullHost &&
         a.module == b.module && a.command == b.command && a.args == b.args && a.then == b.then &&
         a.ddeService == b.ddeService;
}

void CommandLine(std::string_view text) {
  std::string error;
  const std::optional<CadHostOptions> options = qor::host::ParseCadHostOptions(Words(text), &error);
  if (!options) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  std::string again;
  const std::optional<CadHostOptions> back = qor::host::ParseCadHostOptions(CommandLineOf(*options), &again);
  FUZZ_CHECK(back && Same(*back, *options));
}

std::string scratch;  // a folder of this run's own, with a closing "/"

bool OnePrintableLine(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return !text.empty();
}

void InputFile(std::string_view bytes) {
  const std::string path = scratch + "input.dxf";
  qor::fuzz::PutFile(path, bytes);
  FUZZ_CHECK(!qor::host::CheckInputFile(path, qor::host::InputKind::kAnyFile));
  const std::optional<std::string> refused = qor::host::CheckInputFile(path, qor::host::InputKind::kText);
  const std::string_view head = bytes.substr(0, 4096);
  bool text = !head.empty() && !head.starts_with("AutoCAD Binary DXF");
  std::size_t nuls = 0;
  bool otherControls = false;
  for (unsigned char c : head) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != 0x1A) {
      text = false;
      if (c == 0) {
        ++nuls;
      } else {
        otherControls = true;
      }
    }
  }
  FUZZ_CHECK(refused.has_value() == !text);
  // A drawing may hold a stray NUL (one in 64 bytes at most), which its reader mends and tells with its line.
  const std::optional<std::string> drawing = qor::host::CheckInputFile(path, qor::host::InputKind::kDrawing);
  const bool drawingText = !head.empty() && !head.starts_with("AutoCAD Binary DXF") && !otherControls &&
                           nuls * 64 <= head.size();
  FUZZ_CHECK(drawing.has_value() == !drawingText);
  if (drawing) FUZZ_CHECK(OnePrintableLine(*drawing));
  if (refused) FUZZ_CHECK(OnePrintableLine(*refused));
}

qor::win::DdeServer* server = nullptr;  // the service, offered once for every run
constexpr char kService[] = "Fuzz.CAD.DDE";

void DdeCommands(std::string_view bytes) {
  std::ostringstream report;
  std::thread conversation([&report] { qor::host::ServeCadDdeConversation(*server, report); });
  qor::win::DesktopConnection client = qor::win::ConnectDesktopSocket(qor::win::DdeSocketName(kService));
  FUZZ_CHECK(client.IsOpen());
  qor::fuzz::SendAndClose(client, bytes);
  const std::vector<std::string> answers = qor::fuzz::Answers(client, std::chrono::seconds(20));
  conversation.join();

  int taken = 0;
  for (const std::string& answer : answers) {
    FUZZ_CHECK(answer == "A" || answer == "N");
    taken += answer == "A";
  }
  // The report: the conversation's topic (once, when one was asked), each execute string with the ItemID after it,
  // and the end.
  std::istringstream lines(report.str());
  std::vector<std::string> events;
  for (std::string line; std::getline(lines, line);) events.push_back(line);
  FUZZ_CHECK(!events.empty() && events.back() == "dde: conversation ended");
  std::size_t at = 0;
  bool accepted = false;
  if (at < events.size() && events[at].starts_with("dde: conversation on topic \"")) {
    const std::string& line = events[at++];
    accepted = !line.ends_with("\" refused");
    const std::size_t open = line.find('"');
    const std::string topic = line.substr(open + 1, line.rfind('"') - open - 1);
    FUZZ_CHECK(accepted == (topic.size() == 6 && ::strncasecmp(topic.c_str(), "System", 6) == 0));
  }
  int executed = 0;
  for (; at + 1 < events.size(); at += 2) {
    FUZZ_CHECK(events[at].starts_with("command input: \"") && events[at].ends_with("\""));
    FUZZ_CHECK(events[at + 1].starts_with("ItemID: "));
    ++executed;
  }
  FUZZ_CHECK(at + 1 == events.size());
  FUZZ_CHECK(accepted || executed == 0);
  FUZZ_CHECK(taken == executed + (accepted ? 1 : 0));
}

void ItemDatabaseVariable(std::string_view bytes) {
  const std::string value(bytes.substr(0, bytes.find('\0')));
  ::setenv("QOR_ITEMDB_V", value.c_str(), 1);
  std::string told;
  ItemRecordset* database = qor::host::OpenDisciplineDatabase('V', &told);
  std::error_code error;
  const bool blank = value.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
  const bool namesAFile = !blank && std::filesystem::is_regular_file(qor::win::HostPath(value), error);
  // A variable left empty names nothing: the profile's or the programs' database stands in. One that names no
  // file is told and opens none.
  if (blank) FUZZ_CHECK(database != nullptr && told.empty());
  if (!blank && !namesAFile) FUZZ_CHECK(database == nullptr && !told.empty());
  if (database != nullptr) database->Release();
  ::unsetenv("QOR_ITEMDB_V");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  qor::fuzz::UseScratchRuntimeFolder();
  scratch = qor::fuzz::ScratchFolder("cadhost");
  server = new qor::win::DdeServer;  // lives as long as the process
  std::string error;
  if (!server->Open(kService, &error)) {
    std::fprintf(stderr, "cannot offer the DDE service: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || scratch.empty()) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 4) {
    case 0: CommandLine(rest); break;
    case 1: InputFile(rest); break;
    case 2: DdeCommands(rest); break;
    default: ItemDatabaseVariable(rest); break;
  }
  return 0;
}

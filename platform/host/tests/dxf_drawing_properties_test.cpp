// Reading and saving drawings as rules over generated drawings (support/generators/dxf_drawing_gen.h), each run
// through cadhost's own run (in this process, as the program runs it) with a command that changes nothing or one
// that writes a label per picked entity:
//  - a sound drawing comes back record for record: every table entry, block and entity with every group as it was;
//  - a damaged one is refused naming the line of its damage, or comes back with every record it holds kept as what it
//    is (a NUL read as "?"), the mend told naming that line;
//  - handles never wrap and never repeat: no record of a saved drawing has handle 0 or one another record has, and
//    $HANDSEED lies above every handle unless the last handle is the top one;
//  - a command's count of what it wrote is what the saved drawing holds more.
// The oracle is the generated file itself (what went in comes out), never the host's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cadhost_run.h"
#include "support/generators/dxf_drawing_gen.h"
#include "support/property.h"
#include "support/raw_drawing.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

using test::DrawingDamage;
using test::GeneratedDrawing;
using test::GeneratedFile;

struct HostRun {
  int status = -1;
  std::string out, err;
  std::string saved;  // the saved file's text ("" when none was saved)
};

// The drawing read and saved by cadhost, the command given its words; `script` (where not empty) answers its prompts.
HostRun ReadAndSave(const test::TempDir& temp, const std::string& text, const std::string& command = "ProbeOwner",
                    const std::string& script = "") {
  CadHostOptions options;
  options.profile = temp / "profile";
  options.drawing = temp.Write("drawing.dxf", text);
  options.output = temp / "saved.dxf";
  std::filesystem::remove(options.output);
  if (!script.empty()) options.script = temp.Write("script.txt", script);
  options.module = "HOSTPROBE.crx";
  options.command = command;
  std::ostringstream out, err;
  HostRun run;
  run.status = RunCadHost(options, out, err);
  run.out = out.str();
  run.err = err.str();
  run.saved = temp.Read(options.output);
  return run;
}

// --- Records of a drawing file, group by group ---

bool IsReal(int code) {
  return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
         (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// A value as compared: a real by its number (the writer writes the fewest digits that read back as it), any other
// value as it stands.
std::string Compared(int code, std::string value) {
  if (IsReal(code)) {
    double number = 0;
    const auto read = std::from_chars(value.data(), value.data() + value.size(), number);
    if (read.ec == std::errc() && read.ptr == value.data() + value.size()) {
      char text[32];
      const auto written = std::to_chars(text, text + sizeof text, number);
      return std::string(text, written.ptr);
    }
  }
  return value;
}

struct Record {
  std::string section;
  std::string type;
  std::vector<std::pair<int, std::string>> groups;  // after the group 0
};

// The records of the tables, blocks and entities (TABLE and ENDTAB left out), by a key: the handle where the record
// has one, else its section, type, name and place among those of that name.
std::map<std::string, Record> RecordsByKey(const std::string& text) {
  std::map<std::string, Record> records;
  std::map<std::string, int> unnamed;
  std::string section;
  Record pending;
  bool open = false;
  auto close = [&] {
    if (!open) return;
    open = false;
    std::string key;
    for (const auto& [code, value] : pending.groups) {
      if (code == (pending.type == "DIMSTYLE" ? 105 : 5)) key = "handle " + value;
    }
    if (key.empty()) {
      std::string name;
      for (const auto& [code, value] : pending.groups) {
        if (code == 2 && name.empty()) name = value;
      }
      key = pending.section + " " + pending.type + " " + name;
      key += " #" + std::to_string(unnamed[key]++);
    }
    records[key] = pending;
  };
  const std::vector<test::FileGroup> groups = test::GroupsOf(text);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const test::FileGroup& group = groups[i];
    if (group.code == 0) {
      close();
      if (group.value == "SECTION" && i + 1 < groups.size()) section = groups[i + 1].value;
      if (group.value == "ENDSEC") section.clear();
      const bool kept = (section == "TABLES" || section == "BLOCKS" || section == "ENTITIES") &&
                        group.value != "SECTION" && group.value != "ENDSEC" && group.value != "TABLE" &&
                        group.value != "ENDTAB";
      if (kept) {
        pending = Record{section, group.value, {}};
        open = true;
      }
      continue;
    }
    if (open) pending.groups.emplace_back(group.code, Compared(group.code, group.value));
  }
  close();
  return records;
}

std::string Describe(const std::string& key, const Record& record) {
  std::string text = key + ": " + record.type;
  for (const auto& [code, value] : record.groups) text += " (" + std::to_string(code) + " " + value + ")";
  return text;
}

// The records of `original` that `saved` lacks or holds otherwise, one line each. A NUL in the original stands as
// "?" in what is expected (the reader mends it so, and says so).
std::vector<std::string> RecordsNotKept(const std::string& original, const std::string& saved) {
  std::string expected = original;
  std::replace(expected.begin(), expected.end(), '\0', '?');
  const std::map<std::string, Record> before = RecordsByKey(expected);
  const std::map<std::string, Record> after = RecordsByKey(saved);
  std::vector<std::string> problems;
  for (const auto& [key, record] : before) {
    auto found = after.find(key);
    if (found == after.end()) {
      problems.push_back("missing " + Describe(key, record));
    } else if (found->second.type != record.type || found->second.groups != record.groups) {
      problems.push_back("was " + Describe(key, record) + "\n  now " + Describe(key, found->second));
    }
  }
  return problems;
}

// What is wrong with the handles of a saved drawing: a record without one or with 0 (release 13 on), one used
// twice, a pointer to nothing, and a $HANDSEED at or below a handle in use (but at the top).
std::vector<std::string> HandleFaults(const std::string& saved) {
  const bool release12 = saved.find("$ACADVER\r\n  1\r\nAC1009") != std::string::npos;
  std::vector<std::string> faults = release12 ? std::vector<std::string>{} : test::HandleProblems(saved);
  const std::vector<test::FileGroup> groups = test::GroupsOf(saved);
  std::uint64_t highest = 0;
  std::optional<std::uint64_t> seed;
  std::set<std::uint64_t> seen;
  std::string type;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].code == 0) type = groups[i].value;
    if (groups[i].code == 9 && groups[i].value == "$HANDSEED" && i + 1 < groups.size()) {
      seed = test::RawHandle(groups[i + 1].value);
      continue;
    }
    if (type == "SECTION") continue;  // the header's variables
    if ((groups[i].code == 5 && type != "DIMSTYLE") || groups[i].code == 105) {
      const std::optional<std::uint64_t> handle = test::RawHandle(groups[i].value);
      if (!handle || *handle == 0) faults.push_back("line " + std::to_string(groups[i].line) + ": handle 0");
      if (handle && !seen.insert(*handle).second) {
        faults.push_back("line " + std::to_string(groups[i].line) + ": handle " + groups[i].value + " again");
      }
      if (handle) highest = std::max(highest, *handle);
    }
  }
  if (!seed) {
    faults.push_back("no $HANDSEED");
  } else if (*seed <= highest && *seed != UINT64_MAX) {
    char text[80];
    std::snprintf(text, sizeof text, "$HANDSEED %llX is not above the highest handle, %llX",
                  static_cast<unsigned long long>(*seed), static_cast<unsigned long long>(highest));
    faults.push_back(text);
  }
  return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// --- The round trip ---

// A sound drawing comes back record for record, nothing told; a damaged one (`damageLine` not 0) is refused naming
// the line of its damage, or comes back with every record it holds and the mend told naming that line.
void CheckRoundTrip(const std::string& text, int damageLine) {
  test::TempDir temp;
  const HostRun run = ReadAndSave(temp, text);
  const std::string line = "line " + std::to_string(damageLine) + ": ";
  if (damageLine == 0) {
    RC_ASSERT(run.status == 0);
    RC_ASSERT(run.err == "");
  } else if (run.status != 0) {
    RC_LOG() << run.err;
    RC_ASSERT(run.status == 1);
    RC_ASSERT(run.err.find(line) != std::string::npos);
    RC_ASSERT(run.saved.empty());
    return;
  } else {
    RC_LOG() << run.err;
    RC_ASSERT(run.err.find(": warning: " + line) != std::string::npos);
  }
  RC_LOG() << run.out << run.err;
  const std::vector<std::string> notKept = RecordsNotKept(text, run.saved);
  RC_LOG() << Lines(notKept);
  RC_ASSERT(notKept.empty());
  const std::vector<std::string> faults = HandleFaults(run.saved);
  RC_LOG() << Lines(faults);
  RC_ASSERT(faults.empty());
}

QOR_PROPERTY(DxfDrawing, SoundDrawingComesBackRecordForRecord, 100, ()) {
  CheckRoundTrip(test::DxfText(*test::gen::dxfDrawing()).text, 0);
}

QOR_PROPERTY(DxfDrawing, DamagedDrawingIsRefusedAtItsLineOrKeptWhole, 100, ()) {
  const GeneratedFile file = test::DxfText(*test::gen::damagedDxfDrawing());
  RC_PRE(file.damageLine != 0);  // a drawing without a place for its damage (a NUL needs a text) is a sound one
  CheckRoundTrip(file.text, file.damageLine);
}

// --- A command's writes ---

// The handles of the entities of a drawing file's ENTITIES section.
std::vector<std::string> EntityHandles(const std::string& text) {
  std::vector<std::string> handles;
  for (const auto& [key, record] : RecordsByKey(text)) {
    if (record.section == "ENTITIES" && key.starts_with("handle ")) handles.push_back(key.substr(7));
  }
  return handles;
}

// ProbeMark writes one label per picked entity: the count it answers is the number of records the saved drawing
// holds more, each under a handle of its own (not 0, none of the drawing's), also where the drawing's handles reach
// the top of 64 bits. `picked` of the drawing's entities (at least one) are picked.
void CheckCommandCount(const std::string& text, std::size_t picked) {
  std::vector<std::string> handles;
  for (const auto& [key, record] : RecordsByKey(text)) {
    if (record.section == "ENTITIES" && key.starts_with("handle ") && record.type != "SEQEND" &&
        record.type != "VERTEX" && record.type != "ATTRIB") {
      handles.push_back(key.substr(7));
    }
  }
  picked = std::min(picked, handles.size());
  std::string pick = "pick handles";
  for (std::size_t i = 0; i < picked; ++i) pick += " " + handles[i];
  test::TempDir temp;
  const HostRun run =
      ReadAndSave(temp, text, "ProbeMark", pick + "\nmessagebox YES \"Mark " + std::to_string(picked) + "\"\n");
  RC_LOG() << run.out << run.err;
  RC_ASSERT(run.status == 0);
  RC_ASSERT(run.out.find("result: " + std::to_string(picked) + " (") != std::string::npos);
  RC_ASSERT(EntityHandles(run.saved).size() == EntityHandles(text).size() + picked);
  RC_ASSERT(RecordsNotKept(text, run.saved).empty());
  const std::vector<std::string> faults = HandleFaults(run.saved);
  RC_LOG() << Lines(faults);
  RC_ASSERT(faults.empty());
}

QOR_PROPERTY(DxfDrawing, CommandCountMatchesTheDrawing, 60, ()) {
  const GeneratedDrawing drawing = *test::gen::dxfDrawing();
  RC_PRE(drawing.HasHandles() && !drawing.entities.empty());
  CheckCommandCount(test::DxfText(drawing).text, *rc::gen::inRange<std::size_t>(1, 5));
}

// --- The counterexamples found, kept ---

std::string CounterexamplesOf(const std::string& property) {
  return "platform/host/tests/data/counterexamples/" + property;
}

// The damage line a kept drawing's name gives ("missing-endtab.line-69.dxf"); 0 for a sound one.
int DamageLineOf(const std::string& path) {
  const std::size_t at = path.rfind(".line-");
  return at == std::string::npos ? 0 : std::stoi(path.substr(at + 6));
}

// Each kept drawing checked as its property checks a generated one.
TEST(DxfDrawingKeptCases, AreCheckedAsTheirProperties) {
  test::TempDir temp;
  struct Property {
    const char* name;
    void (*check)(const std::string& text, int damageLine);
  };
  const Property properties[] = {
      {"SoundDrawingComesBackRecordForRecord", &CheckRoundTrip},
      {"DamagedDrawingIsRefusedAtItsLineOrKeptWhole", &CheckRoundTrip},
      {"CommandCountMatchesTheDrawing", [](const std::string& text, int) { CheckCommandCount(text, 1); }}};
  for (const Property& property : properties) {
    const std::vector<std::string> files = test::KeptCases(CounterexamplesOf(property.name));
    EXPECT_FALSE(files.empty()) << property.name;
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      const std::string text = temp.Read(file);
      ASSERT_FALSE(text.empty());
      // The check run once, as the harness runs a property (its assertions and log are the property's).
      test::CheckProperty([&] { property.check(text, DamageLineOf(file)); }, 1);
    }
  }
}

}  // namespace
}  // namespace qor::host

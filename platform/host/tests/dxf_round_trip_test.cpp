// Drawings written by other programs, read and saved again: every group comes back as it stood, in the file's
// release and encoding. The drawings are made by tests/data/make_drawings.py, one case each.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "host/dxf.h"
#include "support/ezdxf.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

std::string DataPath(const std::string& name) { return qor::test::SourceDir() + "/platform/host/tests/data/" + name; }

struct TextGroup {
  int code = 0;
  std::string value;
  int line = 0;  // of the code
};

// The groups of a file's text (LF or CR LF), codes read as numbers.
std::vector<TextGroup> GroupsOf(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  std::vector<TextGroup> groups;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    groups.push_back({std::stoi(lines[i]), lines[i + 1], static_cast<int>(i + 1)});
  }
  return groups;
}

bool SameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  double x = 0, y = 0;
  auto [endA, errorA] = std::from_chars(a.data(), a.data() + a.size(), x);
  auto [endB, errorB] = std::from_chars(b.data(), b.data() + b.size(), y);
  return errorA == std::errc() && errorB == std::errc() && endA == a.data() + a.size() &&
         endB == b.data() + b.size() && x == y;
}

// The first group where the written file differs from the read one ("" when none): codes equal, values equal as
// texts or as numbers. The next free handle ($HANDSEED) is the writer's; `skip` names more variables it may
// change.
std::string FirstDifference(const std::vector<TextGroup>& read, const std::vector<TextGroup>& written,
                            const std::vector<std::string>& skip = {}) {
  std::string variable;
  for (std::size_t i = 0; i < std::max(read.size(), written.size()); ++i) {
    if (i >= read.size() || i >= written.size()) {
      return "the written file has " + std::to_string(written.size()) + " groups, the read one " +
             std::to_string(read.size());
    }
    const TextGroup& a = read[i];
    const TextGroup& b = written[i];
    if (a.code == 9) variable = a.value;
    if (a.code == 0) variable.clear();
    if (a.code == b.code && (SameValue(a.value, b.value) || variable == "$HANDSEED" ||
                             std::find(skip.begin(), skip.end(), variable) != skip.end())) {
      continue;
    }
    return "read line " + std::to_string(a.line) + " (" + std::to_string(a.code) + " \"" + a.value +
           "\"), written line " + std::to_string(b.line) + " (" + std::to_string(b.code) + " \"" + b.value + "\")";
  }
  return "";
}

std::string ValueOfVariable(const std::vector<TextGroup>& groups, const std::string& name) {
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    if (groups[i].code == 9 && groups[i].value == name) return groups[i + 1].value;
  }
  return "";
}

struct RoundTripCase {
  const char* file;
  const char* what;
};

class DxfRoundTripOfOtherPrograms : public testing::TestWithParam<RoundTripCase> {};

// Read and saved without a change, the drawing comes back group for group, and other readers still read it.
TEST_P(DxfRoundTripOfOtherPrograms, EveryGroupComesBackAsItStood) {
  const RoundTripCase& row = GetParam();
  SCOPED_TRACE(row.what);
  qor::test::TempDir dir;
  const std::string input = DataPath(row.file);
  DxfReadResult read = ReadDxf(input);
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_TRUE(read.warnings.empty());
  const std::string output = dir / "written.dxf";
  ASSERT_FALSE(WriteDxf(*read.drawing, output));
  const std::vector<TextGroup> before = GroupsOf(dir.Read(input));
  const std::vector<TextGroup> after = GroupsOf(dir.Read(output));
  EXPECT_EQ(FirstDifference(before, after), "");
  EXPECT_EQ(ValueOfVariable(after, "$ACADVER"), ValueOfVariable(before, "$ACADVER"));

  qor::test::AuditResult audit = qor::test::AuditWithEzdxf(output);
  if (!audit.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the audit was not run";
  EXPECT_EQ(audit.exitCode, 0) << audit.report;
}

INSTANTIATE_TEST_SUITE_P(
    Host, DxfRoundTripOfOtherPrograms,
    testing::Values(
        RoundTripCase{"mtext-columns.dxf", "a multiline text in columns (an embedded object) of release 2018"},
        RoundTripCase{"shape-file-style.dxf", "an unnamed text style entry: a complex linetype's shape file"},
        RoundTripCase{"objects-and-layouts.dxf",
                      "layouts after the first, an image definition, a group, an extension dictionary with its "
                      "record, dictionary variables, dimension styles, the viewport's snap and grid, inches"},
        RoundTripCase{"release-12.dxf", "release 12: no objects, no block records"},
        RoundTripCase{"cyrillic-2018.dxf", "a Cyrillic layer in UTF-8 (release 2018)"},
        RoundTripCase{"cyrillic-1251.dxf", "a Cyrillic layer in Windows-1251 (release 2000)"}),
    [](const testing::TestParamInfo<RoundTripCase>& info) {
      std::string name;
      for (char c : std::string(info.param.file)) {
        if (c == '.') break;
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

}  // namespace
}  // namespace qor::host

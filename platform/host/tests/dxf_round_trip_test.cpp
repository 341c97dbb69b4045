// Drawings written by other programs, read and saved again: every group comes back as it stood, in the file's
// release and encoding, an angle with the very text it was read with. The drawings are made by
// tests/data/make_drawings.py, one case each.
#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "host/dxf.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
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

bool IsAngle(int code) { return code >= 50 && code <= 58; }

// The first group where the written file differs from the read one ("" when none): codes equal, values equal as
// texts or as numbers, angles (groups 50 to 58) as texts. The next free handle ($HANDSEED) is the writer's; `skip`
// names more variables it may change.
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
    if (a.code == b.code && (a.value == b.value || (!IsAngle(a.code) && SameValue(a.value, b.value)) ||
                             variable == "$HANDSEED" ||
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

  qor::test::ExpectCleanAudit(output);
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

// Drawings with an angle group on every entity kind that has one (tests/data/make_drawings.py: an INSERT turned with
// its ATTRIBs, ATTDEF, TEXT, MTEXT, ARC, SHAPE, POINT, HATCH, DIMENSIONs and their blocks, VIEWPORT), saved through
// cadhost by a command that changes nothing: every angle is written with the text it was read with. Their texts are
// 15.0, 30.0, 60.0, 90.00000000000003 and the neighbours that read as the same radians (29.999999999999996 is
// 30.0 / 180 * pi as well, 59.99999999999999 is 60.0's, 14.999999999999998 is 15.0's, 90.00000000000001 is
// 90.00000000000003's), and forms of their own: "30", "60.000", "3.0E+01", " 15.0", "-0.0", "1e-05".
class CadHostAngles : public testing::TestWithParam<const char*> {};

TEST_P(CadHostAngles, AreSavedAsTheyWereRead) {
  qor::test::TempDir dir;
  const std::string input = DataPath(GetParam());
  const std::string output = dir / "saved.dxf";
  qor::test::ProgramRun run =
      qor::test::RunProgram(qor::test::BinDir() + "/cadhost", {input, "-o", output, "HOSTPROBE.crx", "ProbeOwner"}, dir);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<TextGroup> before = GroupsOf(dir.Read(input));
  const std::vector<TextGroup> after = GroupsOf(dir.Read(output));
  EXPECT_EQ(FirstDifference(before, after), "");
  // The angles apart, so that a difference shows them all.
  auto angles = [](const std::vector<TextGroup>& groups) {
    std::vector<std::string> texts;
    for (const TextGroup& group : groups) {
      if (IsAngle(group.code)) texts.push_back(std::to_string(group.code) + " " + group.value);
    }
    return texts;
  };
  EXPECT_EQ(angles(after), angles(before));
  qor::test::ExpectCleanAudit(output);
}

INSTANTIATE_TEST_SUITE_P(Host, CadHostAngles, testing::Values("angles-r12.dxf", "angles-r2000.dxf", "angles-r2018.dxf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (char c : std::string(info.param)) {
                             if (c == '.') break;
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

const std::int32_t kListMode = 0;

Handle AddEntity(Drawing& drawing, resbuf_16* chain) {
  const Handle handle = drawing.NewHandle();
  EXPECT_TRUE(NewResbuf(chain, 5, FormatHandle(handle).c_str()));
  EXPECT_TRUE(drawing.AddEntity(Entity(Chain(chain))));
  return handle;
}

// A release 12 drawing stays one: a lightweight polyline a module writes becomes the polyline with vertices that
// release knows, subclass markers are left out, the file names its handles; an entity the release cannot hold is
// refused with its handle named, and the old file stays.
TEST(DxfRelease12, ModuleEntitiesAreWrittenAsTheReleaseKnowsThem) {
  DxfReadResult read = ReadDxf(DataPath("release-12.dxf"));
  ASSERT_TRUE(read) << read.error.ToString();
  Drawing& drawing = *read.drawing;
  const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0}, c[3] = {100, 50, 0};
  AddEntity(drawing, BuildResbufs(&kListMode, 0, "LWPOLYLINE", 100, "AcDbEntity", 8, "VZT", 100, "AcDbPolyline", 90, 3,
                                  70, 1, 38, 7.5, 43, 2.0, 10, a, 10, b, 42, 0.5, 10, c, 1001, "QOR_DATA", 1000,
                                  "VPH0000-0006", -9));
  qor::test::TempDir dir;
  ASSERT_FALSE(WriteDxf(drawing, dir / "r12.dxf"));
  std::vector<TextGroup> groups = GroupsOf(dir.Read(dir / "r12.dxf"));
  EXPECT_EQ(ValueOfVariable(groups, "$ACADVER"), "AC1009");
  EXPECT_EQ(ValueOfVariable(groups, "$HANDLING"), "1");
  std::string types;
  for (const TextGroup& group : groups) {
    EXPECT_NE(group.code, 100) << "line " << group.line;
    EXPECT_NE(group.code, 330) << "line " << group.line;
    if (group.code == 0) types += group.value + " ";
  }
  EXPECT_EQ(types.find("OBJECTS"), std::string::npos);
  EXPECT_EQ(types.find("BLOCK_RECORD"), std::string::npos);
  EXPECT_NE(types.find("LINE TEXT POLYLINE VERTEX VERTEX VERTEX SEQEND ENDSEC"), std::string::npos) << types;

  qor::test::EzdxfRun check = qor::test::RunEzdxf(R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
p = doc.modelspace().query("POLYLINE")[0]
print(doc.dxfversion, p.dxf.layer, p.is_closed, p.dxf.elevation.z, [tuple(v.dxf.location) for v in p.vertices],
      [v.dxf.bulge for v in p.vertices], p.dxf.default_start_width, [(t.code, t.value) for t in p.get_xdata("QOR_DATA")])
)PY", {dir / "r12.dxf"});
  if (!check.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the file was not read";
  EXPECT_EQ(check.output,
            "AC1009 VZT True 7.5 [(0.0, 0.0, 7.5), (100.0, 0.0, 7.5), (100.0, 50.0, 7.5)] [0, 0.5, 0] 2.0 "
            "[(1000, 'VPH0000-0006')]");
  qor::test::ExpectCleanAudit(dir / "r12.dxf");

  AddEntity(drawing, BuildResbufs(&kListMode, 0, "MTEXT", 8, "POPIS", 10, a, 40, 2.5, 1, "two\\Plines", -9));
  const std::string before = dir.Read(dir / "r12.dxf");
  std::optional<DxfError> error = WriteDxf(drawing, dir / "r12.dxf");
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("a release 12 drawing cannot hold MTEXT"), std::string::npos) << error->message;
  EXPECT_EQ(dir.Read(dir / "r12.dxf"), before);
}

// What a command changes is written in the file's release and encoding: a layer named outside the code page, the
// units; the variables it did not change stay as they were read.
TEST(DxfChangedDrawing, ChangesAreWrittenInTheFilesEncodingAndTheRestStays) {
  struct Row {
    const char* file;
    const char* layerBytes;  // the new layer's name as the file holds it
  };
  // "Слой" (U+0421 U+043B U+043E U+0439): UTF-8 in release 2018, its bytes in Windows-1251.
  const Row rows[] = {{"cyrillic-2018.dxf", "\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB9"},
                      {"cyrillic-1251.dxf", "\xD1\xEB\xEE\xE9"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    DxfReadResult read = ReadDxf(DataPath(row.file));
    ASSERT_TRUE(read) << read.error.ToString();
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    AddEntity(*read.drawing, BuildResbufs(&kListMode, 0, "LINE", 8, "\\U+0421\\U+043B\\U+043E\\U+0439", 10, a, 11, b,
                                          -9));
    ASSERT_TRUE(read.drawing->SetUnitsPerMetre(100));
    qor::test::TempDir dir;
    ASSERT_FALSE(WriteDxf(*read.drawing, dir / "changed.dxf"));
    const std::string written = dir.Read(dir / "changed.dxf");
    std::vector<TextGroup> before = GroupsOf(dir.Read(DataPath(row.file)));
    std::vector<TextGroup> after = GroupsOf(written);
    EXPECT_EQ(ValueOfVariable(after, "$INSUNITS"), "5") << "centimetres";
    EXPECT_EQ(ValueOfVariable(after, "$ACADVER"), ValueOfVariable(before, "$ACADVER"));
    EXPECT_EQ(ValueOfVariable(after, "$DWGCODEPAGE"), ValueOfVariable(before, "$DWGCODEPAGE"));
    EXPECT_NE(written.find("\r\n  2\r\n" + std::string(row.layerBytes) + "\r\n"), std::string::npos)
        << "the new layer's entry";
    EXPECT_NE(written.find("\r\n  8\r\n" + std::string(row.layerBytes) + "\r\n"), std::string::npos)
        << "the line's layer";
    EXPECT_EQ(written.find("\\U+"), std::string::npos) << "no escapes where the encoding has the letters";
    // Read again, the drawing has the same names.
    DxfReadResult back = ReadDxf(dir / "changed.dxf");
    ASSERT_TRUE(back) << back.error.ToString();
    EXPECT_TRUE(back.drawing->HasLayer("\\U+0421\\U+043B\\U+043E\\U+0439"));
    EXPECT_EQ(back.drawing->unitsPerMetre(), 100);
  }
}

}  // namespace
}  // namespace qor::host

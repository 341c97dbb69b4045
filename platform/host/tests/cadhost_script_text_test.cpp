// The letters of a cadhost run: a script saved as UTF-8 or in the system's code page names the drawing's layers
// alike, a letter the code page lacks is refused with its line, and the report is UTF-8 whatever the drawing's
// texts are held in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// A drawing without a header (read as Windows-1250): one line on the layer "Potrubí_š" (í is 0xED, š 0x9A).
constexpr char kCzechLayerDrawing[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n5\n40\n8\nPotrub\xED_\x9A\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

struct ScriptTextRow {
  const char* name;
  std::string script;  // the file's bytes
  int exitCode;
  const char* said;  // in the report (exit 0) or on the standard error (exit 1), UTF-8
};

class CadHostScriptText : public ::testing::TestWithParam<ScriptTextRow> {};

TEST_P(CadHostScriptText, AScriptNamesTheLayerInEitherEncodingAndALetterOutsideTheCodePageIsRefused) {
  const ScriptTextRow& row = GetParam();
  qor::test::TempDir temp;
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", temp / "profile", "--script", temp.Write("script.txt", row.script),
       temp.Write("drawing.dxf", kCzechLayerDrawing), "HOSTPROBE.crx", "ProbeMark", "MARKS"},
      temp);
  ASSERT_EQ(run.exitCode, row.exitCode) << run.err << run.out;
  if (row.exitCode == 0) {
    EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << "the line on the layer is marked\n" << run.out;
    EXPECT_NE(run.out.find(row.said), std::string::npos) << run.out;
  } else {
    EXPECT_NE(run.err.find(row.said), std::string::npos) << run.err;
  }
}

const ScriptTextRow kScriptTexts[] = {
    {"Utf8", "pick layer \"Potrub\xC3\xAD_\xC5\xA1\"\nmessagebox YES\n", 0,
     "-> layer Potrub\xC3\xAD_\xC5\xA1\n"},
    {"Utf8WithAByteOrderMark", "\xEF\xBB\xBFpick layer \"Potrub\xC3\xAD_\xC5\xA1\"\nmessagebox YES\n", 0,
     "-> layer Potrub\xC3\xAD_\xC5\xA1\n"},
    {"Utf8InAnotherCase", "# \xC5\xA1 in a comment\npick layer \"POTRUB\xC3\x8D_\xC5\xA0\"\nmessagebox YES\n", 0,
     "-> layer POTRUB\xC3\x8D_\xC5\xA0\n"},
    {"Windows1250", "pick layer \"Potrub\xED_\x9A\"\nmessagebox YES\n", 0, "-> layer Potrub\xC3\xAD_\xC5\xA1\n"},
    // A Cyrillic letter (U+0414) that Windows-1250 lacks: no layer name of the drawing could match it.
    {"ALetterTheCodePageLacks", "# the layer\n\npick layer \"Potrub\xD0\x94\"\nmessagebox YES\n", 1,
     "script.txt: line 3: the letter U+0414 is not in the system's code page (Windows-1250)"},
};

INSTANTIATE_TEST_SUITE_P(Encodings, CadHostScriptText, ::testing::ValuesIn(kScriptTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// The report holds the drawing's letters in UTF-8: the prompt's answer and the entity lines name the layer as
// "Potrubí_š" (C3 AD, C5 A1), never as its Windows-1250 bytes.
TEST(CadHostReport, IsWrittenInUtf8) {
  qor::test::TempDir temp;
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", temp / "profile", "--script",
       temp.Write("script.txt", "pick layer \"Potrub\xED_\x9A\"\nmessagebox YES\n"),
       temp.Write("drawing.dxf", kCzechLayerDrawing), "HOSTPROBE.crx", "ProbeMark", "MARKS"},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("Potrub\xC3\xAD_\xC5\xA1"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\xED'), std::string::npos) << "no Windows-1250 byte is left: " << run.out;
  EXPECT_EQ(run.out.find('\x9A'), std::string::npos) << "no Windows-1250 byte is left: " << run.out;
}

}  // namespace

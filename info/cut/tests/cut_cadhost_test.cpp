// The cut commands as the host program runs them on the sewer sample: OK rewrites the sewer items and consumes the
// POINT, Cancel consumes only the POINT, a pick without a POINT warns and allows only Cancel, and the interactive
// entry runs passes until a prompt is cancelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/chain.h"
#include "host/dxf.h"
#include "info/item_data.h"
#include "support/entity_pointers.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/programs_without.h"
#include "support/raw_drawing.h"
#include "support/temp_dir.h"

namespace {

class CutCadHostTest : public ::testing::Test {
 protected:
  CutCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  // `programs`: the folder cadhost and the modules are run from.
  qor::test::ProgramRun Run(const std::string& script, const std::vector<std::string>& command,
                            const std::string& drawing = qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf",
                            const std::string& programs = qor::test::BinDir()) {
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", script, "-o", temp_ / "out.dxf",
                                     drawing, "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(programs + "/cadhost", args, temp_);
  }
  std::string Script(const std::string& name) const { return qor::test::SourceDir() + "/samples/scripts/" + name; }

  // The manhole heads the line: its profile block (the first) holds the shaft of its elevation, two closed
  // polylines, and a strict reader loads the file, which it refuses whole when a polyline lacks its classes.
  void ExpectManholeReadsBack() {
    static const char kManhole[] = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
shaft = doc.blocks.get('*UZBJ1').query('LWPOLYLINE')
print(len(shaft), [(len(p), p.closed) for p in shaft], doc.audit().has_errors)
)";
    const qor::test::EzdxfRun run = qor::test::RunEzdxf(kManhole, {temp_ / "out.dxf"});
    if (!run.available) GTEST_SKIP() << "python3-ezdxf is not installed: the manhole is not read back";
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "2 [(4, True), (4, True)] False");
  }

  qor::test::TempDir temp_;
};

const std::vector<std::string> kCut = {"QOR_CUT", "Z", "1000", "50", "KAN"};

TEST_F(CutCadHostTest, OkRewritesEachSewerItemOnceAndConsumesThePoint) {
  const qor::test::ProgramRun run = Run(Script("sewer-cut.txt"), kCut);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  // The profile: a block reference for each of the six items (the manhole, and the drop replaced by its pipe among
  // them), and the foundation strip the host's extension module paints under it.
  EXPECT_NE(run.out.find("drawing: 7 added, 1 removed, 5 changed\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  + LWPOLYLINE "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(" layer KAN QOR_DATA ZKA0000i0007 _TYPE 387 DN 150 L 1.500000 "), std::string::npos)
      << "the drop's replacement carries the item data of the pipe made for it, marked as derived: " << run.out;
  EXPECT_NE(run.out.find("  - POINT 32 layer KAN\n"), std::string::npos) << run.out;
  for (const char* handle : {"4E", "37", "39", "3F", "45"}) {
    const std::string line = std::string("  ~ INSERT ") + handle + " ";
    const std::size_t at = run.out.find(line);
    ASSERT_NE(at, std::string::npos) << handle << run.out;
    EXPECT_EQ(run.out.find(line, at + 1), std::string::npos) << "once";
    const std::string changed = run.out.substr(at, run.out.find('\n', at) - at);
    EXPECT_NE(changed.find("_HEIGHT_START"), std::string::npos) << changed;
    EXPECT_NE(changed.find("_FIXED_HI"), std::string::npos) << changed;
  }
  EXPECT_NE(run.out.find(" _LABEL B1 _HEIGHT_START "), std::string::npos)
      << "the bend, which falls by its shape, is given no slope: " << run.out;
  EXPECT_EQ(run.out.find("INSERT 47"), std::string::npos) << "the pipe that joins nothing stays as it was";
  EXPECT_EQ(run.out.find("TEXT 49"), std::string::npos) << "so does the text";
  // The profile starts at the POINT (0, -5000): the first item's reference stands there.
  const qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  const resbuf_16* first = nullptr;
  for (const qor::host::Entity& entity : read.drawing->entities()) {
    if (entity.type() == "INSERT" && qor::host::TextOf(qor::host::FindInRecord(entity.chain(), 2)) == "*UZBJ1") {
      first = qor::host::FindInRecord(entity.chain(), 10);
    }
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->value.point[0], 0.0);
  EXPECT_EQ(first->value.point[1], -5000.0);
  ExpectManholeReadsBack();
  // The profile's blocks hold the symbols without their construction entities.
  const std::string written = temp_.Read("out.dxf");
  const std::size_t section = written.find("\r\nBLOCKS\r\n");
  const std::size_t sectionEnd = written.find("ENDSEC", section);
  int blocks = 0;
  for (std::size_t at = written.find("\r\n  2\r\n*UZBJ", section); at < sectionEnd;
       at = written.find("\r\n  2\r\n*UZBJ", at + 1)) {
    const std::string block = written.substr(at, written.find("ENDBLK", at) - at);
    ++blocks;
    EXPECT_EQ(block.find("DEFPOINTS"), std::string::npos) << block;
  }
  EXPECT_GE(blocks, 6);
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// The POINT the cut consumes (32) pointed at in every way a drawing points at an entity (a group, its extension
// dictionary, an associative hatch, a leader, extended data, a dictionary entry, the draw order, a viewport's clip):
// once the cut has taken it out nothing in the saved drawing names it, and the sewer items it rewrote under their
// own handles keep what names them.
TEST_F(CutCadHostTest, NothingPointsAtThePointTheCutTakesOut) {
  const qor::test::EzdxfRun pointed = qor::test::PointAtEntities(
      qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf", temp_ / "pointed.dxf", {"32"});
  if (!pointed.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the drawing was not made";
  ASSERT_EQ(pointed.exitCode, 0) << pointed.output;
  const qor::test::ProgramRun run = Run(Script("sewer-cut.txt"), kCut, temp_ / "pointed.dxf");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("  - POINT 32 layer KAN\n"), std::string::npos) << run.out;
  EXPECT_EQ(qor::test::HandleProblems(temp_.Read("out.dxf")), std::vector<std::string>{});
  const qor::test::EzdxfRun left = qor::test::PointersLeft(temp_ / "out.dxf", {"32"});
  EXPECT_EQ(left.exitCode, 0) << left.output;
  EXPECT_EQ(left.output, qor::test::kPointersLeftOnceGone);
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// The POINT and the pipe that joins nothing make no line: the window says so, and its OK, which would report a
// profile drawn, stays greyed (the script's click on it fails, cadhost's status 3); cancelled, nothing leaves the
// drawing but the POINT the cut consumes.
TEST_F(CutCadHostTest, APickThatMakesNoLineSaysSoAndOnlyCancelIsPossible) {
  const std::string script =
      temp_.Write("no-chain.txt", "selected handles 32 47\nmessagebox OK\ndialog 5000\nclick IDOK\nclick IDCANCEL\n");
  const qor::test::ProgramRun run = Run(script, kCut);
  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  EXPECT_NE(run.out.find("messagebox \"Sewer profile\" \"The picked items make no sewer line (two items or more, the "
                         "outlet A of each entering the inlet B or C of the next): there is no profile to draw.\""),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  error click IDOK: the control is disabled\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("result: 2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 0 added, 1 removed, 0 changed\n  - POINT 32 layer KAN\n"), std::string::npos)
      << "the pipe is not written a second time: " << run.out;
}

// Item data that is no number the cut can use is read as if the key were missing, and the cut window says so as it
// opens, naming the item, the key and the text. The first pipe S1's slope "2,5" (3 m) made each of them; its
// default, as for a pipe without the key, is 2 %. By hand: M1 (1 m at the default 2 %) falls sin(atan(0.02)) =
// 0.019996 m; S1, 3 m at 2 %, 3 x 0.019996 = 0.059988 m: from -0.019996 to -0.079984. A level or a length the
// profile cannot draw is read as missing too: S1's start level 1e300 with its start fixed is fixed at the default
// level 0 (S1 ends at -0.059988; M1 before it starts 0.019996 higher); a bounce length of 1e12 that would make S1
// (3 m in plan, bounce code 3) 3 x 10^12 m long leaves it 3 m long at its own 2.5 %: 3 x 0.024992 = 0.074977,
// to -0.094973.
struct UnusableValueCase {
  const char* name;
  const char* replaced;  // the sample's text of S1's data, with the value the case gives
  const char* by;
  const char* told;      // the key and the text as the message names them
  const char* written;   // S1 as it is written back
};

const UnusableValueCase kUnusableValueCases[] = {
    {"EmptySlope", "_SLOPE\n1000\n2,5\n", "_SLOPE\n1000\n\n", "_SLOPE \"\"",
     "_LABEL S1 _BRANCH MAINLINE _SLOPE 2.000000 _HEIGHT_START -0.019996 _HEIGHT_END -0.079984 "},
    {"LettersForASlope", "_SLOPE\n1000\n2,5\n", "_SLOPE\n1000\nnan\n", "_SLOPE \"nan\"",
     "_LABEL S1 _BRANCH MAINLINE _SLOPE 2.000000 _HEIGHT_START -0.019996 _HEIGHT_END -0.079984 "},
    {"ASlopeWithItsUnit", "_SLOPE\n1000\n2,5\n", "_SLOPE\n1000\n2,5 %\n", "_SLOPE \"2,5 %\"",
     "_LABEL S1 _BRANCH MAINLINE _SLOPE 2.000000 _HEIGHT_START -0.019996 _HEIGHT_END -0.079984 "},
    {"ASlopeNoItemDataHolds", "_SLOPE\n1000\n2,5\n", "_SLOPE\n1000\n1e300\n", "_SLOPE \"1e300\"",
     "_LABEL S1 _BRANCH MAINLINE _SLOPE 2.000000 _HEIGHT_START -0.019996 _HEIGHT_END -0.079984 "},
    {"ALevelBeyondAnySheet", "_SLOPE\n1000\n2,5\n",
     "_SLOPE\n1000\n2\n1000\n_HEIGHT_START\n1000\n1e300\n1000\n_FIXED_LO\n1000\n1\n", "_HEIGHT_START \"1e300\"",
     "_LABEL S1 _BRANCH MAINLINE _SLOPE 2.000000 _HEIGHT_START 0.000000 _HEIGHT_END -0.059988 _FIXED_LO 1 "},
    {"ALengthBeyondAnySheet", "_SLOPE\n1000\n2,5\n",
     "_SLOPE\n1000\n2,5\n1000\n_BOUNCE_CODE\n1000\n3\n1000\n_BOUNCE_LENGTH\n1000\n1e12\n",
     "_BOUNCE_LENGTH \"1e12\"",
     "_BOUNCE_CODE 3 _BOUNCE_LENGTH 1e12 _LABEL S1 _BRANCH MAINLINE _SLOPE 2.500000 _HEIGHT_START -0.019996 "
     "_HEIGHT_END -0.094973 "},
    // A bounce length scales the item's plan length: one of 0 or below would draw S1 with no length, or count it
    // backwards, while the profile drew it whole. Told and read as missing, S1 is read as bounce code 0, as the 1e12
    // above: 3 m at 2.5 %, to -0.094973.
    {"ANegativeBounceLength", "_SLOPE\n1000\n2,5\n",
     "_SLOPE\n1000\n2,5\n1000\n_BOUNCE_CODE\n1000\n3\n1000\n_BOUNCE_LENGTH\n1000\n-1.5\n",
     "_BOUNCE_LENGTH \"-1.5\"",
     "_BOUNCE_CODE 3 _BOUNCE_LENGTH -1.5 _LABEL S1 _BRANCH MAINLINE _SLOPE 2.500000 _HEIGHT_START -0.019996 "
     "_HEIGHT_END -0.094973 "},
    {"AZeroBounceLength", "_SLOPE\n1000\n2,5\n",
     "_SLOPE\n1000\n2,5\n1000\n_BOUNCE_CODE\n1000\n3\n1000\n_BOUNCE_LENGTH\n1000\n0\n",
     "_BOUNCE_LENGTH \"0\"",
     "_BOUNCE_CODE 3 _BOUNCE_LENGTH 0 _LABEL S1 _BRANCH MAINLINE _SLOPE 2.500000 _HEIGHT_START -0.019996 "
     "_HEIGHT_END -0.094973 "},
    {"AnEmptyFlag", "_SLOPE\n1000\n2,5\n", "_SLOPE\n1000\n2\n1000\n_FIXED_LO\n1000\n\n", "_FIXED_LO \"\"",
     "_LABEL S1 _BRANCH MAINLINE _SLOPE 2.000000 _HEIGHT_START -0.019996 _HEIGHT_END -0.079984 _FIXED_LO 0 "},
};

void PrintTo(const UnusableValueCase& row, std::ostream* out) { *out << row.name; }

class UnusableValueCases : public CutCadHostTest, public ::testing::WithParamInterface<UnusableValueCase> {};

TEST_P(UnusableValueCases, AreToldAndReadAsMissing) {
  const UnusableValueCase& row = GetParam();
  std::ifstream sample(qor::test::SourceDir() + "/samples/drawings/sewer-sample.dxf", std::ios::binary);
  std::string drawing((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
  const std::size_t at = drawing.find(row.replaced);
  ASSERT_NE(at, std::string::npos);
  drawing.replace(at, std::string(row.replaced).size(), row.by);
  const std::string script = temp_.Write("unusable.txt",
                                         "selected handles 32 37 39 3F 45 47 49 4E\nmessagebox OK \"not connected\"\n"
                                         "messagebox OK \"read as missing\"\ndialog 5000\nclick IDOK\n");
  const qor::test::ProgramRun run = Run(script, kCut, temp_.Write("unusable.dxf", drawing));
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The report quotes the message, its own quotes escaped.
  std::string told = row.told;
  for (std::size_t quote = told.find('"'); quote != std::string::npos; quote = told.find('"', quote + 2)) {
    told.insert(quote, "\\");
  }
  EXPECT_NE(run.out.find("messagebox \"Sewer profile\" \"Item data that is no number a drawing can use is read as "
                         "missing, its default taken: S1 (ZKA0000-0001) " + told + ".\""),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(row.written), std::string::npos) << run.out;
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

INSTANTIATE_TEST_SUITE_P(SewerSample, UnusableValueCases, ::testing::ValuesIn(kUnusableValueCases),
                         [](const ::testing::TestParamInfo<UnusableValueCase>& info) { return info.param.name; });

TEST_F(CutCadHostTest, CancelConsumesOnlyThePoint) {
  const std::string script = temp_.Write("cancel.txt", "selected handles 32 37 39 3F 45 47 49 4E\nmessagebox OK\n"
                                                       "dialog 5000\nclick IDCANCEL\n");
  const qor::test::ProgramRun run = Run(script, kCut);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("result: 2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 0 added, 1 removed, 0 changed\n  - POINT 32 layer KAN\n"), std::string::npos)
      << run.out;
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// Without a start point OK is greyed: the script's click on it does nothing, and the run says so (the step failed,
// with why; cadhost's status 3 for a script not followed, nothing saved); Cancel then ends the dialog.
TEST_F(CutCadHostTest, WithoutAPointOnlyCancelIsPossible) {
  const std::string script = temp_.Write("no-point.txt", "selected handles 37 39 3F 45\nmessagebox OK\n"
                                                         "dialog 5000\nclick IDOK\nclick IDCANCEL\n");
  const qor::test::ProgramRun run = Run(script, kCut);
  EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
  EXPECT_NE(run.out.find("messagebox \"Sewer profile\" \"No start point of the profile was picked"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  step click IDOK\n  error click IDOK: the control is disabled\n  step click IDCANCEL\n"
                         "  ended 5000 2\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("failed steps:\n  line 4: click IDOK: the control is disabled\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("result: 2"), std::string::npos) << "cancelled: " << run.out;
  EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("not saved: the script was not followed\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\nsaved: "), std::string::npos) << run.out;
}

TEST_F(CutCadHostTest, TheInteractiveEntryRunsPassesUntilAPromptIsCancelled) {
  const qor::test::ProgramRun run = Run(Script("sewer-cut-new-entry.txt"), {"QOR_CUT_NEWENTRY"});
  // Each pass opens the sewer database; one left unreleased fails the sanitizer build's run with its leak report.
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("prompt point \"Pick the insertion point of the profile:\" -> 0 -5000\n"
                         "  prompt pick \"Select the items of the sewer line:\" -> handles 37 39 3F 45 49 4E\n"
                         "  dialog 5000 \"Sewer profile\"\n  step click IDOK\n  ended 5000 1\n"
                         "  prompt point \"Pick the insertion point of the profile:\" -> 0 -10000\n"
                         "  prompt pick \"Select the items of the sewer line:\" -> handles 37 39 3F 45 49 4E\n"
                         "  dialog 5000 \"Sewer profile\"\n  step click IDCANCEL\n  ended 5000 2\n"
                         "  prompt point \"Pick the insertion point of the profile:\" -> cancel\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("drawing: 7 added, 0 removed, 5 changed"), std::string::npos)
      << "the cancelled second pass changes nothing: " << run.out;
  EXPECT_EQ(run.out.find("CLAYER"), std::string::npos) << run.out;
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// The line of five manholes and four pipes of 30 m (L 30000) in plan: tests/data/manhole-line.dxf.
class ManholeLineTest : public CutCadHostTest {
 protected:
  // Turns these options of section CUT of the profile's QOR.INI on ("IS_TAB" ...); the sample profile has no such
  // section, so that the others take their defaults.
  void TurnOn(const std::vector<std::string>& keys) {
    std::string ini = temp_.Read("profile/DAT/QOR.INI");
    ASSERT_EQ(ini.find("[CUT]"), std::string::npos);
    ini += "[CUT]\r\n";
    for (const std::string& key : keys) ini += key + "=1\r\n";
    temp_.Write("profile/DAT/QOR.INI", ini);
  }
  // `after`: the steps that answer what the window tells once OK is clicked.
  qor::test::ProgramRun Cut(const std::string& after = "") {
    const std::string script = temp_.Write(
        "line.txt", "selected handles 32 37 3D 3F 41 43 45 47 49 4B\ndialog 5000\nclick IDOK\n" + after);
    return Run(script, kCut, qor::test::SourceDir() + "/info/cut/tests/data/manhole-line.dxf");
  }
  // The texts of the saved drawing, as ezdxf reads them; none when ezdxf is missing.
  std::optional<std::vector<std::string>> Texts() {
    static const char kTexts[] = R"(
import sys, ezdxf
for text in ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT'):
    print(text.dxf.text)
)";
    const qor::test::EzdxfRun run = qor::test::RunEzdxf(kTexts, {temp_ / "out.dxf"});
    if (!run.available) return std::nullopt;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> texts;
    std::size_t from = 0;
    while (from < run.output.size()) {
      const std::size_t end = std::min(run.output.find('\n', from), run.output.size());
      texts.push_back(run.output.substr(from, end - from));
      from = end + 1;
    }
    return texts;
  }
};

// Stations follow the items' own lengths: the pipes of L 30000 stand 30 m long in the profile, so that the line ends
// at 5 x 1 m + 4 x 30 m = 125 m, as the table's total length says (the catalogue's pipe symbol is 3 m long).
TEST_F(ManholeLineTest, StationsFollowTheItemsLengthsNotTheirSymbols) {
  TurnOn({"IS_TAB", "IS_TAB_LENGTH", "IS_STANICENI"});
  const qor::test::ProgramRun run = Cut();
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // Only a missing reader skips: a drawing without any text is the fault this test is here to catch.
  const std::optional<std::vector<std::string>> texts = Texts();
  if (!texts) GTEST_SKIP() << "python3-ezdxf is not installed: the texts are not read back";
  EXPECT_NE(std::find(texts->begin(), texts->end(), "125.0"), texts->end()) << "the stationing at the line's start";
  EXPECT_EQ(std::count(texts->begin(), texts->end(), "125.000"), 2) << "the diameter run and the total length";
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// A module the cut draws with that cannot be had is told, and the cut goes on without it. Without the part wizard
// the pipes, 30 m in plan beside the catalogue's 3 m symbol, cannot be drawn as parts of their own length: they are
// drawn as the symbol and named as the window opens. Without the extension module the profile has no foundation
// strip, which is said as it is drawn. Either way the stations follow the items' lengths: the line ends at 125 m.
TEST_F(ManholeLineTest, AModuleTheCutDrawsWithIsToldWhenMissing) {
  const std::string pick = "selected handles 32 37 3D 3F 41 43 45 47 49 4B\n";
  const struct {
    const char* what;
    const char* module;
    std::string steps;
    std::string said;
  } rows[] = {
      {"no part wizard", "Wizard.so", pick + "messagebox OK\ndialog 5000\nclick IDOK\n",
       "\"The part wizard Wizard.dll cannot be loaded: these items are drawn as their catalogue symbols, not as parts "
       "made to their own lengths: P1 ("},
      {"no extension module", "VM_9_MS.so", pick + "dialog 5000\nclick IDOK\nmessagebox OK\n",
       "\"The extension module VM_9_MS.crx cannot be loaded, or lacks PAINT_STRIP_FOUNDATION: the profile is drawn "
       "without its foundation strip.\""},
  };
  TurnOn({"IS_TAB", "IS_TAB_LENGTH", "IS_STANICENI"});
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const qor::test::ProgramRun run =
        Run(temp_.Write("line.txt", row.steps), kCut, qor::test::SourceDir() + "/info/cut/tests/data/manhole-line.dxf",
            qor::test::ProgramsWithout(temp_, row.module));
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(row.said), std::string::npos) << run.out;
    if (std::string(row.module) == "Wizard.so") {
      for (const char* pipe : {"P2 (", "P3 (", "P4 ("}) EXPECT_NE(run.out.find(pipe), std::string::npos) << pipe;
    }
    const std::optional<std::vector<std::string>> texts = Texts();
    if (!texts) continue;
    EXPECT_EQ(std::count(texts->begin(), texts->end(), "125.000"), 2) << "the diameter run and the total length";
  }
}

// The levels of both ends of the line are fixed (M1's start 100.0, M5's start 99.6, where the line comes in) and
// kept; the eight items between them (4 x 1 m + 4 x 30 m = 124 m) share one slope, so that the manholes 31 m apart
// start at 99.9, 99.8 and 99.7: 100.0 - 0.4 x 31 / 124 = 99.9 and so on. The slope is 100 x 0.4 / sqrt(124^2 -
// 0.4^2) = 0.322582 %; each manhole falls 0.4 / 124 = 0.003226 m. M5, beyond the last fixed level, keeps its own
// 2 %: it ends sin(atan(0.02)) x 1 m = 0.019996 m lower, at 99.580004. Page 2 marks the fixed joint on both of its
// items, P4's end too.
TEST_F(ManholeLineTest, FixedLevelsAreKeptAndTheItemsBetweenShareTheSlope) {
  const qor::test::ProgramRun run = Cut();
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  struct Row {
    const char* label;
    const char* levels;  // _SLOPE, _HEIGHT_START, _HEIGHT_END, _FIXED_LO, _FIXED_HI as written
  } rows[] = {
      {"M1", "_SLOPE 0.322582 _HEIGHT_START 100.000000 _HEIGHT_END 99.996774 _FIXED_LO 1 _FIXED_HI 0"},
      {"P1", "_SLOPE 0.322582 _HEIGHT_START 99.996774 _HEIGHT_END 99.900000 _FIXED_LO 0 _FIXED_HI 0"},
      {"M2", "_SLOPE 0.322582 _HEIGHT_START 99.900000 _HEIGHT_END 99.896774 _FIXED_LO 0 _FIXED_HI 0"},
      {"M3", "_SLOPE 0.322582 _HEIGHT_START 99.800000 _HEIGHT_END 99.796774 _FIXED_LO 0 _FIXED_HI 0"},
      {"M4", "_SLOPE 0.322582 _HEIGHT_START 99.700000 _HEIGHT_END 99.696774 _FIXED_LO 0 _FIXED_HI 0"},
      {"P4", "_SLOPE 0.322582 _HEIGHT_START 99.696774 _HEIGHT_END 99.600000 _FIXED_LO 0 _FIXED_HI 1"},
      {"M5", "_SLOPE 2.000000 _HEIGHT_START 99.600000 _HEIGHT_END 99.580004 _FIXED_LO 1 _FIXED_HI 0"},
  };
  for (const Row& row : rows) {
    // The item rewritten in the plan: a changed entity of the report.
    std::string line;
    for (std::size_t at = run.out.find("\n  ~ INSERT "); at != std::string::npos && line.empty();
         at = run.out.find("\n  ~ INSERT ", at + 1)) {
      const std::string changed = run.out.substr(at + 1, run.out.find('\n', at + 1) - at - 1);
      if (changed.find(std::string(" _LABEL ") + row.label + " ") != std::string::npos) line = changed;
    }
    ASSERT_FALSE(line.empty()) << row.label << run.out;
    EXPECT_NE(line.find(row.levels), std::string::npos) << line;
  }
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// Settings the profile draws with that would draw it beyond any sheet are told as it draws, and their defaults
// taken. By hand, at 1000 units a metre and 1:50, the profile starting at the POINT (0, -20000): the texts are
// [DESC] HEIGHT 2.5 mm high on the sheet, 2.5 x 0.001 x 1000 x 50 = 125 (1e300 mm: 5 x 10^301); the comparison line
// lies [CUT] HEIGHT2 2.5 m under the start, at -20000 - 2500 = -22500 (1e58 m: 10^61 under it); the table's top
// [CUT] TAB_CUT_SPACE 5 mm on the sheet under that, 5 x 0.001 x 1000 x 50 = 250, at -22750 (1e200 mm on the sheet:
// 5 x 10^199 m).
struct DrawnCutSetting {
  const char* name;
  const char* section;
  const char* setting;
  const char* told;  // the setting as the message names it
};

const DrawnCutSetting kDrawnCutSettings[] = {
    {"TextHeight", "DESC", "HEIGHT=1e300", "HEIGHT=1e300 [DESC] QOR.INI"},
    {"ComparisonLevel", "CUT", "HEIGHT2=1e58", "HEIGHT2=1e58 [CUT] QOR.INI"},
    {"TableSpacing", "CUT", "TAB_CUT_SPACE=1e200", "TAB_CUT_SPACE=1e200 [CUT] QOR.INI"},
};

void PrintTo(const DrawnCutSetting& row, std::ostream* out) { *out << row.name; }

class DrawnCutSettings : public ManholeLineTest, public ::testing::WithParamInterface<DrawnCutSetting> {};

TEST_P(DrawnCutSettings, BeyondAnySheetAreToldAndTheirDefaultsTaken) {
  const DrawnCutSetting& row = GetParam();
  TurnOn({"IS_TAB", "IS_TAB_LENGTH", "IS_STANICENI"});
  std::string ini = temp_.Read("profile/DAT/QOR.INI");
  if (std::string(row.section) == "DESC") {
    const std::size_t at = ini.find("HEIGHT=2.5");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, std::string("HEIGHT=2.5").size(), row.setting);
  } else {
    ini += std::string(row.setting) + "\r\n";
  }
  temp_.Write("profile/DAT/QOR.INI", ini);
  const qor::test::ProgramRun run = Cut("messagebox OK\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find(std::string("messagebox \"VELMOR/QOR 2D\" \"The setting ") + row.told +
                         " draws beyond any sheet at this scale: its default is taken.\""),
            std::string::npos)
      << run.out;
  const qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  int texts = 0;
  bool comparison = false;
  bool tableTop = false;
  for (const qor::host::Entity& entity : read.drawing->entities()) {
    if (entity.type() == "TEXT") {
      ++texts;
      EXPECT_DOUBLE_EQ(qor::host::FindInRecord(entity.chain(), 40)->value.real, 125.0);
    } else if (entity.type() == "LINE") {
      const double y1 = qor::host::FindInRecord(entity.chain(), 10)->value.point[1];
      const double y2 = qor::host::FindInRecord(entity.chain(), 11)->value.point[1];
      comparison = comparison || (y1 == -22500.0 && y2 == -22500.0);
      tableTop = tableTop || (y1 == -22750.0 && y2 == -22750.0);
    }
  }
  EXPECT_GT(texts, 0);
  EXPECT_TRUE(comparison) << "the comparison line at -22500";
  EXPECT_TRUE(tableTop) << "the table's top at -22750";
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

INSTANTIATE_TEST_SUITE_P(ManholeLine, DrawnCutSettings, ::testing::ValuesIn(kDrawnCutSettings),
                         [](const ::testing::TestParamInfo<DrawnCutSetting>& info) { return info.param.name; });

// One sewer item as a cut wrote it, read back from the saved drawing: its values in the plan (its rewritten item
// data) and the insertion point of its reference in the profile, relative to the profile's start point (mm).
struct WrittenItem {
  bool rewritten = false;
  double slope = std::nan("");     // "_SLOPE"; NaN where none is written
  double slopeAtC = std::nan("");  // "_SLOPE_C", written for an item entered through its C that does not turn
  double start = 0.0;
  double end = 0.0;
  bool fixedLow = false;
  bool fixedHigh = false;
  bool drawn = false;
  double x = 0.0;
  double y = 0.0;
};

// The items of the saved drawing by their "_LABEL"; `start` is the profile's start point.
std::map<std::string, WrittenItem> ReadWritten(const std::string& path, const InfoPoint& start) {
  std::map<std::string, WrittenItem> items;
  const qor::host::DxfReadResult read = qor::host::ReadDxf(path);
  EXPECT_TRUE(read) << read.error.ToString();
  if (!read) return items;
  auto number = [](const resbuf_16* chain, const char* key) {
    std::string value;
    return ItemDataGetValue(chain, key, value) == 1 ? ParseNumber(value.c_str()) : 0.0;
  };
  for (const qor::host::Entity& entity : read.drawing->entities()) {
    if (entity.type() != "INSERT") continue;
    const resbuf_16* chain = entity.chain();
    std::string label;
    if (ItemDataGetValue(chain, "_LABEL", label) != 1 || label.empty()) continue;
    WrittenItem& item = items[label];
    if (qor::host::TextOf(qor::host::FindInRecord(chain, 2)).starts_with("*UZBJ")) {
      const resbuf_16* at = qor::host::FindInRecord(chain, 10);
      item.drawn = true;
      item.x = at->value.point[0] - start.x;
      item.y = at->value.point[1] - start.y;
    } else if (std::string levels; ItemDataGetValue(chain, "_HEIGHT_START", levels) == 1) {
      item.rewritten = true;
      if (std::string slope; ItemDataGetValue(chain, "_SLOPE", slope) == 1) item.slope = ParseNumber(slope.c_str());
      if (std::string slopeAtC; ItemDataGetValue(chain, "_SLOPE_C", slopeAtC) == 1) {
        item.slopeAtC = ParseNumber(slopeAtC.c_str());
      }
      item.start = number(chain, "_HEIGHT_START");
      item.end = number(chain, "_HEIGHT_END");
      item.fixedLow = number(chain, "_FIXED_LO") != 0;
      item.fixedHigh = number(chain, "_FIXED_HI") != 0;
    }
  }
  return items;
}

// The texts of the saved drawing in the order they were written.
std::vector<std::string> WrittenTexts(const std::string& path) {
  std::vector<std::string> texts;
  const qor::host::DxfReadResult read = qor::host::ReadDxf(path);
  if (!read) return texts;
  for (const qor::host::Entity& entity : read.drawing->entities()) {
    if (entity.type() == "TEXT") texts.emplace_back(qor::host::TextOf(qor::host::FindInRecord(entity.chain(), 1)));
  }
  return texts;
}

// What an item is to come out as, by hand: its slope ("_SLOPE"), start and end level as written into the plan, and
// where its reference stands in the profile (x: minus the stations of the items before it, the profile running along
// -X in the default orientation; y: its start level in millimetres); and its "_SLOPE_C". A NaN slope or slope at C
// is a key the item does not hold after the cut: a bend (an item that turns in the profile, a side entry among them)
// falls by its shape, and keeps the slopes it held before; none of the lines' bends holds one. A NaN x is not
// checked.
constexpr double kNoSlope = std::numeric_limits<double>::quiet_NaN();

struct ExpectedItem {
  const char* label;
  double slope;
  double start;
  double end;
  double x = std::nan("");
  double slopeAtC = std::nan("");
};

void ExpectWritten(const std::map<std::string, WrittenItem>& written, const std::vector<ExpectedItem>& expected) {
  for (const ExpectedItem& want : expected) {
    SCOPED_TRACE(want.label);
    const auto found = written.find(want.label);
    ASSERT_NE(found, written.end());
    const WrittenItem& item = found->second;
    ASSERT_TRUE(item.rewritten) << "rewritten in the plan";
    // The item data holds six decimals.
    if (std::isnan(want.slope)) {
      EXPECT_TRUE(std::isnan(item.slope)) << "no slope written: " << item.slope;
    } else {
      EXPECT_NEAR(item.slope, want.slope, 5e-7);
    }
    EXPECT_NEAR(item.start, want.start, 5e-7);
    EXPECT_NEAR(item.end, want.end, 5e-7);
    ASSERT_TRUE(item.drawn) << "drawn in the profile";
    EXPECT_NEAR(item.y, 1000.0 * want.start, 1e-3);
    if (!std::isnan(want.x)) {
      EXPECT_NEAR(item.x, want.x, 1e-3);
    }
    if (std::isnan(want.slopeAtC)) {
      EXPECT_TRUE(std::isnan(item.slopeAtC)) << "no slope at C written: " << item.slopeAtC;
    } else {
      EXPECT_NEAR(item.slopeAtC, want.slopeAtC, 5e-7);
    }
  }
}

// The README's sample line keeps the figures the cut has always given it. By hand (fall = L sin(atan(s/100))):
//  M1, the manhole at the start, 1 m at the default 2 %: 0.02 / sqrt(1.0004) = 0.019996 m;
//  S1, 3 m at 2.5 % ("2,5"): 3 x 0.024992 = 0.074977 m, so it ends at -0.094973;
//  the drop S2 is replaced by the drop pipe ZKA0000-0007, drawn (as the cut draws a drop's items) along the run it
//      follows: it falls nothing, and S2, 3 m at 1.5 %, falls 3 x 0.014998 = 0.044995 m from -0.094973 to -0.139968;
//  B1, the 45 degree bend of radius 250 mm, falls r (1 - cos 45) = 73.223305 mm, which is no slope: it holds none,
//      as before: -0.213191;
//  J1, the junction entered through its branch C, is drawn from the level run as every item is: its C lies at the
//      branch's tip, 80 + 150 + 80 mm from the run's top at 200 mm along 45 degrees, (200 + 219.203, 80 + 219.203)
//      from its A; turned so that C leaves back along the level run, A lies 0.7071 x (419.203 - 299.203) =
//      0.7071 x 120 = 84.852814 mm lower, which is its fall: -0.298044. It turns: its "_SLOPE" 3 and "_SLOPE_C" 4
//      stay as they were. The line ends in the junction: its end is fixed.
TEST_F(CutCadHostTest, TheSampleLineKeepsItsFigures) {
  const qor::test::ProgramRun run = Run(Script("sewer-cut.txt"), kCut);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The one word the cut has for the sample: the pipe S9 picked with the line joins nothing.
  EXPECT_NE(run.out.find("messagebox \"Sewer profile\" \"Items not connected to the line were left out of the "
                         "profile: S9 (ZKA0000-0001).\" [OK] warning default=OK -> OK\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("messagebox", run.out.find("messagebox") + 1), std::string::npos) << run.out;
  const std::map<std::string, WrittenItem> written = ReadWritten(temp_ / "out.dxf", {0.0, -5000.0, 0.0});
  ExpectWritten(written, {{"M1", 2.0, 0.0, -0.019996},
                          {"S1", 2.5, -0.019996, -0.094973},
                          {"S2", 1.5, -0.094973, -0.139968},
                          {"B1", kNoSlope, -0.139968, -0.213191},
                          {"J1", 3.0, -0.213191, -0.298044, std::nan(""), 4.0}});
  EXPECT_TRUE(written.at("J1").fixedHigh);
  EXPECT_NE(run.out.find(" DN 150 _SLOPE 3 _SLOPE_C 4 _LABEL J1 _HEIGHT_START -0.213191 "), std::string::npos)
      << "the junction's slopes as they stood: " << run.out;
}

// Sewer lines with a 45 degree bend in plan (tests/data/bend-lines.dxf, one line on each layer: its POINT, then its
// items), cut under a profile with the base level 250.000, the table with the pipe inverts (levels as written), the
// stationing (two decimals) and the length row.
class BendLineTest : public CutCadHostTest {
 protected:
  BendLineTest() {
    std::string ini = temp_.Read("profile/DAT/QOR.INI");
    EXPECT_EQ(ini.find("[CUT]"), std::string::npos);
    ini += "[CUT]\r\nHEIGHT1=250.000\r\nIS_TAB=1\r\nIS_DNO_POTRUBI=1\r\nIS_RELATIVE_HEIGHT=1\r\nIS_STANICENI=1\r\n"
           "STANICENI_PRECISION=0.00\r\nIS_TAB_LENGTH=1\r\n";
    temp_.Write("profile/DAT/QOR.INI", ini);
  }
  // Cuts the line on the layer of the drawing (tests/data), confirming the cut window (answering the message boxes
  // expected as it opens with OK first); `start` becomes the profile's start point (the line's POINT).
  qor::test::ProgramRun Cut(const std::string& layer, InfoPoint& start, int messages = 0,
                            const std::string& file = "bend-lines.dxf") {
    return CutPicked(LineHandles(layer, start, file), messages, file);
  }
  // The handles of the line on the layer, in the drawing's order: its POINT (which becomes `start`), then its items.
  static std::vector<std::string> LineHandles(const std::string& layer, InfoPoint& start, const std::string& file) {
    const qor::host::DxfReadResult read = qor::host::ReadDxf(qor::test::SourceDir() + "/info/cut/tests/data/" + file);
    EXPECT_TRUE(read) << read.error.ToString();
    std::vector<std::string> handles;
    if (!read) return handles;
    for (const qor::host::Entity& entity : read.drawing->entities()) {
      if (entity.layer() != layer) continue;
      if (handles.empty()) {
        const resbuf_16* point = qor::host::FindInRecord(entity.chain(), 10);
        start = {point->value.point[0], point->value.point[1], 0.0};
      }
      handles.push_back(qor::host::FormatHandle(entity.handle()));
    }
    return handles;
  }
  // Cuts the drawing's entities picked in this order.
  qor::test::ProgramRun CutPicked(const std::vector<std::string>& picked, int messages, const std::string& file) {
    std::string handles;
    for (const std::string& handle : picked) handles += " " + handle;
    std::string answers;
    for (int i = 0; i < messages; ++i) answers += "\nmessagebox OK";
    const std::string script =
        temp_.Write("line.txt", "selected handles" + handles + answers + "\ndialog 5000\nclick IDOK\n");
    return Run(script, kCut, qor::test::SourceDir() + "/info/cut/tests/data/" + file);
  }
};

// Falls and stations by hand (fall = L sin(atan(s/100)), station = L cos(atan(s/100))):
//  M1, M2: the manholes, 1 m at 0 %: no fall, station 1 m;
//  P1, 12 m at 2 %: sin(atan(0.02)) = 0.02 / sqrt(1.0004) = 0.0199960; fall 0.239952 m, station 11.997601 m;
//  B1, the 45 degree bend of radius 250 mm: in the profile it falls r (1 - cos 45) = 73.223305 mm (no slope: it
//      is given none) and runs r sin 45 = 176.776695 mm; whichever way it turns in plan;
//  P2, 18 m at 5 %: sin(atan(0.05)) = 0.05 / sqrt(1.0025) = 0.0499376; fall 0.898877 m, station 17.977542 m.
constexpr double kP1Fall = 0.239952;
constexpr double kP1Station = 11997.600720;
constexpr double kBendStation = 176.776695;

struct BendLineCase {
  const char* name;
  const char* layer;
  std::vector<ExpectedItem> items;
  const char* message;  // what the cut tells; null: nothing
};

// Without levels given, every pipe keeps its own slope and nothing upstream of the bend becomes vertical: M2 ends
// at -(0.239952 + 0.073223 + 0.898877) = -1.212052.
const std::vector<ExpectedItem> kFreeLine = {
    {"M1", 0.0, 0.0, 0.0, 0.0},
    {"P1", 2.0, 0.0, -kP1Fall, -1000.0},
    {"B1", kNoSlope, -kP1Fall, -0.313175, -1000.0 - kP1Station},
    {"P2", 5.0, -0.313175, -1.212052, -1000.0 - kP1Station - kBendStation},
    {"M2", 0.0, -1.212052, -1.212052, -1000.0 - kP1Station - kBendStation - 17977.542145},
};

const BendLineCase kBendLineCases[] = {
    {"BendTurningRight", "RIGHT", kFreeLine, nullptr},
    {"BendTurningLeft", "LEFT", kFreeLine, nullptr},
    // M1's start fixed at 0.000 and M2's end at -0.500: the items between share one falling slope. The bend falls
    // 0.073223 of the 0.5 m; the rest, 0.426777 m, falls over the straight items' 1 + 12 + 18 + 1 = 32 m:
    // s = 100 x 0.426777 / sqrt(32^2 - 0.426777^2) = 1.333796 %, and each straight item of length L falls
    // L x 0.426777 / 32: M1 and M2 0.013337, P1 0.160041, P2 0.240062.
    {"BothEndsFixed", "FIXED",
     {{"M1", 1.333796, 0.0, -0.013337},
      {"P1", 1.333796, -0.013337, -0.173378},
      {"B1", kNoSlope, -0.173378, -0.246601},
      {"P2", 1.333796, -0.246601, -0.486663},
      {"M2", 1.333796, -0.486663, -0.5}},
     nullptr},
    // M2's end fixed 0.100 above M1's start: the straight items have to rise 0.1 + 0.073223 = 0.173223 m over
    // 32 m, s = -100 x 0.173223 / sqrt(32^2 - 0.173223^2) = -0.541331 %, L x 0.173223 / 32 each: M1 and M2
    // 0.005413, P1 0.064959, P2 0.097438. The fixed levels ask for it: it is written, and the cut says so.
    {"FixedLevelsThatRise", "RISING",
     {{"M1", -0.541331, 0.0, 0.005413},
      {"P1", -0.541331, 0.005413, 0.070372},
      {"B1", kNoSlope, 0.070372, -0.002851},
      {"P2", -0.541331, -0.002851, 0.094587},
      {"M2", -0.541331, 0.094587, 0.1}},
     "\"The fixed levels make the line rise along the flow: items 1-5 of the item list rise to meet them.\""},
    // A drop D upstream of P1: P1 lies between the bend and a bounce item upstream of it, in the drop structure,
    // but it has a length in plan: it keeps its own slope (only the vertical pieces of a drop, at one point of the
    // plan, become bends). D, 3 m at 1.5 %, falls 3 x 0.015 / sqrt(1.000225) = 0.044995 (its replacement, the drop
    // pipe, is drawn along the run before it, falling nothing); P1 falls 0.239952 to -0.284947, the bend 0.073223
    // to -0.358170 and P2 0.898877: M2 ends at -(0.044995 + 0.239952 + 0.073223 + 0.898877) = -1.257047.
    {"BendAfterADrop", "DROP",
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"D", 1.5, 0.0, -0.044995},
      {"P1", 2.0, -0.044995, -0.284947},
      {"B1", kNoSlope, -0.284947, -0.358170},
      {"P2", 5.0, -0.358170, -1.257047},
      {"M2", 0.0, -1.257047, -1.257047}},
     nullptr},
};

class BendLineCases : public BendLineTest, public ::testing::WithParamInterface<BendLineCase> {};

TEST_P(BendLineCases, LevelsAndProfile) {
  const BendLineCase& row = GetParam();
  InfoPoint start;
  const qor::test::ProgramRun run = Cut(row.layer, start, row.message != nullptr ? 1 : 0);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  if (row.message != nullptr) {
    EXPECT_NE(run.out.find(std::string("messagebox \"Sewer profile\" ") + row.message), std::string::npos) << run.out;
  } else {
    EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
  }
  ExpectWritten(ReadWritten(temp_ / "out.dxf", start), row.items);
  // The first column's level text, at the profile's start, is written first: the start level of M1 on the base
  // level 250.000.
  const std::vector<std::string> texts = WrittenTexts(temp_ / "out.dxf");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), "250.000");
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

INSTANTIATE_TEST_SUITE_P(Lines, BendLineCases, ::testing::ValuesIn(kBendLineCases),
                         [](const ::testing::TestParamInfo<BendLineCase>& info) { return info.param.name; });

// Sewer items labelled after the cut (QOR_DESC Z 1000 50 with the sample profile's sewer mask "#2 #O": the item's
// label, a blank, then its "_SLOPE" as "%.2f" and "%"), each with a guide line drawn and picked before it and the
// description dialog confirmed; the label read back with ezdxf. Each shows the slope it holds in per cent; a bend
// falls by its shape, holds no slope, and shows none, as before the cut. By hand:
//  the sample (sewer-cut.txt): S1 keeps its 2.5 % ("2,5"), written 2.500000: "S1 2.50%"; the drop S2, a pipe of
//      3 m at 1.5 %: "S2 1.50%"; B1, the 45 degree bend (it falls 73.223305 mm): "B1 "; J1, entered through its side
//      inlet C, turns (it falls 84.852814 mm) and keeps the "_SLOPE" 3 it held: "J1 3.00%"; the drop's piece, the
//      drop pipe ZKA0000-0007 in the profile, holds the data of the pipe made for it, no label and no slope: its
//      label is a blank, and nothing is written;
//  DROPS of fall-lines.dxf: DB, an 87 degree bend that is a drop itself (it falls 236.916011 mm): "DB "; the drop
//      D4 before it, a pipe of 3 m at 1.5 %: "D4 1.50%".
TEST_F(BendLineTest, ItemsLabelledAfterTheCutShowTheSlopesTheyHold) {
  struct Row {
    const char* item;  // its "_LABEL"; the drop's piece by its ID
    const char* label;  // null: a blank label, nothing written
  };
  struct Line {
    const char* what;
    std::function<qor::test::ProgramRun()> cut;
    std::vector<Row> rows;
  };
  InfoPoint start;
  const Line lines[] = {
      {"the sample", [&] { return Run(Script("sewer-cut.txt"), kCut); },
       {{"S1", "S1 2.50%"}, {"S2", "S2 1.50%"}, {"B1", "B1 "}, {"J1", "J1 3.00%"}, {"ZKA0000i0007", nullptr}}},
      {"drops", [&] { return Cut("DROPS", start, 0, "fall-lines.dxf"); }, {{"DB", "DB "}, {"D4", "D4 1.50%"}}},
  };
  static const char kText[] = R"(
import sys, ezdxf
print(ezdxf.readfile(sys.argv[1]).entitydb[sys.argv[2]].dxf.text, end='')
)";
  for (const Line& line : lines) {
    SCOPED_TRACE(line.what);
    const qor::test::ProgramRun cut = line.cut();
    ASSERT_EQ(cut.exitCode, 0) << cut.out << cut.err;
    std::filesystem::rename(temp_ / "out.dxf", temp_ / "cut.dxf");
    const qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "cut.dxf");
    ASSERT_TRUE(read) << read.error.ToString();
    // The guide line the user draws takes the drawing's next handle.
    const std::string guide = qor::host::FormatHandle(read.drawing->handleSeed());
    for (const Row& row : line.rows) {
      SCOPED_TRACE(row.item);
      std::string handle;
      for (const qor::host::Entity& entity : read.drawing->entities()) {
        std::string id;
        std::string label;
        if (entity.type() != "INSERT" || ItemDataGetValue(entity.chain(), "ID", id) != 1) continue;
        ItemDataGetValue(entity.chain(), "_LABEL", label);
        const bool profile = qor::host::TextOf(qor::host::FindInRecord(entity.chain(), 2)).starts_with("*UZBJ");
        if (handle.empty() && (profile ? id == row.item : label == row.item)) {
          handle = qor::host::FormatHandle(entity.handle());
        }
      }
      ASSERT_FALSE(handle.empty());
      const qor::test::ProgramRun run = qor::test::RunProgram(
          qor::test::BinDir() + "/cadhost",
          {"--profile", temp_ / "profile", "--script",
           temp_.Write("label.txt", "drawn line 0 90000 1000 90000\nselected handles " + guide + " " + handle +
                                        "\ndialog 1004\nclick IDOK\n"),
           "-o", temp_ / "label.dxf", temp_ / "cut.dxf", "QOR_INFO.crx", "QOR_DESC", "Z", "1000", "50"},
          temp_);
      ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
      EXPECT_NE(run.out.find("drawn line 0 90000 1000 90000 -> " + guide + "\n"), std::string::npos) << run.out;
      const std::size_t added = run.out.find("  + TEXT ");
      if (row.label == nullptr) {
        EXPECT_EQ(added, std::string::npos) << "a blank label: " << run.out;
        continue;
      }
      ASSERT_NE(added, std::string::npos) << run.out;
      const std::string text = run.out.substr(added + 9, run.out.find(' ', added + 9) - added - 9);
      const qor::test::EzdxfRun label = qor::test::RunEzdxf(kText, {temp_ / "label.dxf", text});
      if (!label.available) GTEST_SKIP() << "python3-ezdxf is not installed: the labels are not read back";
      EXPECT_EQ(label.exitCode, 0) << label.output;
      EXPECT_EQ(label.output, row.label);
    }
  }
}

// A pipe without "L", 7 m long in plan at 2 % between two manholes: it falls 7 x 0.0199960 = 0.139972 m and is drawn
// as long as it lies, 7 x cos(atan(0.02)) = 7 x 0.9998001 = 6.998600 m in the profile (the catalogue's pipe symbol
// is 3 m long), so that M2 stands at -(1 + 6.998600) m, the stationing at the start reads 1 + 6.998600 + 1 =
// 8.998600 -> "9.00" and the table's length 1 + 7 + 1 = "9.000".
TEST_F(BendLineTest, APipeWithoutItsLengthIsDrawnAsLongAsItLiesInPlan) {
  InfoPoint start;
  const qor::test::ProgramRun run = Cut("SHORT", start);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  ExpectWritten(ReadWritten(temp_ / "out.dxf", start), {{"M1", 0.0, 0.0, 0.0, 0.0},
                                                        {"P", 2.0, 0.0, -0.139972, -1000.0},
                                                        {"M2", 0.0, -0.139972, -0.139972, -7998.600420}});
  const std::vector<std::string> texts = WrittenTexts(temp_ / "out.dxf");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "9.00"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "9.000"), texts.end());
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// Sewer lines whose profile has to give each item one length, its length in plan, in its levels, the table, the
// stationing and the drawing (tests/data/profile-lines.dxf, written by make_profile_lines.py: one line on each
// layer, running at a heading of its own), cut under the profile of BendLineTest with the table's slope row on. The
// saved drawing is read back with ezdxf.
class ProfileLineTest : public BendLineTest {
 protected:
  ProfileLineTest() { temp_.Write("profile/DAT/QOR.INI", temp_.Read("profile/DAT/QOR.INI") + "IS_TAB_SLOPE=1\r\n"); }

  // What the cut wrote: the items of the plan and of the profile by their "_LABEL", the labels of the line's items
  // (on the layer) written back as they were, and the texts of the profile's three rows in the order they were written.
  struct ReadBack {
    bool available = false;
    std::map<std::string, WrittenItem> items;
    std::map<std::string, double> drawnLengths;  // mm along the item in the profile
    std::vector<std::string> kept;
    std::vector<std::string> levels;    // the vertical level texts standing on the comparison line
    std::vector<std::string> stations;  // the stationing under it (the columns', then the profile's ends)
    std::vector<std::string> table;     // the table's texts, row by row
  };
  ReadBack Read(const InfoPoint& start, const std::string& layer) {
    // A profile reference's first connection is its symbol's A, relative to the connection it is entered by, which
    // is the block's base point and stands at the reference's insertion point: the item is drawn as long as the
    // distance between the two.
    static const char kRead[] = R"(
import sys, ezdxf
from ezdxf.math import Vec3
doc = ezdxf.readfile(sys.argv[1])
x0, y0 = float(sys.argv[2]), float(sys.argv[3])
def values(entity, app):
    return [value for code, value in entity.get_xdata(app)] if entity.has_xdata(app) else []
for e in doc.modelspace():
    if e.dxftype() == 'TEXT':
        print('text', e.dxf.insert.y - y0, e.dxf.text, sep='\t')
        continue
    data = values(e, 'QOR_DATA')
    if e.dxftype() != 'INSERT' or '_LABEL' not in data:
        continue
    label = data[data.index('_LABEL') + 1]
    if e.dxf.name.startswith('*UZBJ'):
        base = doc.blocks.get(e.dxf.name).block.dxf.base_point
        a = e.matrix44().transform(base + Vec3(values(e, 'QOR_INSPT')[1]))
        print('drawn', label, e.dxf.insert.x - x0, e.dxf.insert.y - y0, a.distance(e.dxf.insert), sep='\t')
    elif '_HEIGHT_START' in data:
        keys = ('_SLOPE', '_HEIGHT_START', '_HEIGHT_END', '_FIXED_LO', '_FIXED_HI', '_SLOPE_C')
        print('plan', label, *(data[data.index(key) + 1] if key in data else 'nan' for key in keys), sep='\t')
    elif e.dxf.layer == sys.argv[4]:
        print('kept', label, sep='\t')
)";
    ReadBack read;
    const qor::test::EzdxfRun run =
        qor::test::RunEzdxf(kRead, {temp_ / "out.dxf", std::to_string(start.x), std::to_string(start.y), layer});
    if (!run.available) return read;
    read.available = true;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The rows by the height of the texts over the profile's start point (du; u = 1000 du a metre, scale 50): the
    // comparison line at -HEIGHT2 = -2.5 m, -2500; the text height hT = u x s x 0.001 x HEIGHT = 1000 x 50 x 0.001 x
    // 2.5 = 125; the stationing at 1.2 hT under the comparison line, -2650; the table below the band of
    // TAB_CUT_SPACE x 0.001 x u x s = 5 x 0.001 x 1000 x 50 = 250, under -2750.
    constexpr double kComparison = -2500.0;
    constexpr double kStationRow = -2650.0;
    constexpr double kTableTop = -2750.0;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream split(line);
      for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
      if (fields[0] == "text" && fields.size() == 3) {
        const double y = std::stod(fields[1]);
        if (y > kComparison) {
          read.levels.push_back(fields[2]);
        } else if (std::fabs(y - kStationRow) < 1.0) {
          read.stations.push_back(fields[2]);
        } else if (y < kTableTop) {
          read.table.push_back(fields[2]);
        }
      } else if (fields[0] == "drawn" && fields.size() == 5) {
        WrittenItem& item = read.items[fields[1]];
        item.drawn = true;
        item.x = std::stod(fields[2]);
        item.y = std::stod(fields[3]);
        read.drawnLengths[fields[1]] = std::stod(fields[4]);
      } else if (fields[0] == "plan" && fields.size() == 8) {
        WrittenItem& item = read.items[fields[1]];
        item.rewritten = true;
        item.slope = std::stod(fields[2]);
        item.start = std::stod(fields[3]);
        item.end = std::stod(fields[4]);
        item.fixedLow = fields[5] != "0";
        item.fixedHigh = fields[6] != "0";
        item.slopeAtC = std::stod(fields[7]);
      } else if (fields[0] == "kept" && fields.size() == 2) {
        read.kept.push_back(fields[1]);
      } else {
        ADD_FAILURE() << "unread: " << line;
      }
    }
    return read;
  }
};

// Falls and runs by hand, fall = L sin(atan(s/100)) and run = L cos(atan(s/100)) for an item L metres long at s %,
// as the item's plan length L is its length everywhere:
//  manholes M: 1 m at 0 %, no fall, a run of 1 m;
//  the drop pipe ZKA0000-0007 that replaces a drop D: a vertical piece at one point of the plan, 0 m in the table,
//      no fall; it is drawn as its catalogue symbol, 1 m along the level run before it;
//  D, 3 m at 1.5 %: 3 x 0.015 / sqrt(1.000225) = 0.044995, run 2.999663;
//  2 %: sin(atan(0.02)) = 0.02 / sqrt(1.0004) = 0.0199960, 10 m fall 0.199960 and run 9.998001, 12 m 0.239952 and
//      11.997601, 20 m 0.399920 and 19.996001;
//  20 m at 1.5 %: 0.299966, run 19.997750; 10 m at 1 %: 0.099995, run 9.999500; 10 m at 3 %: 0.299865, run
//      9.995503; 18 m at 5 %: 0.898877, run 17.977542;
//  B1, the 45 degree bend of radius 250 mm: falls r (1 - cos 45) = 0.073223 (no slope: it is given none),
//      runs r sin 45 = 0.176777; in the plan it is 2 r tan 22.5 = 0.207107 m long (up to where its axes meet), which
//      the table counts.
// The stationing tells the distance to the profile's end (two decimals), the level texts the pipe inverts at the
// columns (the base level 250.000 + the level, three decimals), the table the runs of one diameter and of one slope
// with their lengths (the length right of the value), then the total length.
struct ProfileLineCase {
  const char* name;
  const char* layer;
  std::vector<std::string> messages;  // the boxes the cut window opens with, in order
  std::vector<ExpectedItem> items;
  std::map<std::string, double> drawnLengths;
  std::vector<std::string> levels;
  std::vector<std::string> stations;
  std::vector<std::string> table;
  std::vector<std::string> kept;  // picked items written back as they were
};

const ProfileLineCase kProfileLineCases[] = {
    // A drop at the top of a long line with a bend far below (heading 250 degrees, the bend turning right): every
    // pipe and manhole between the drop and the bend keeps its own slope. M4 ends at -(0.044995 + 0.399920 +
    // 0.299966 + 0.099995 + 0.073223 + 0.299865) = -1.217964 (exactly -1.2179646, written -1.217965). The items
    // stand at minus the runs before them: M1 0; the drop pipe -1000; D -2000; P1 -4999.663; M2 -24995.664; P2
    // -25995.664; M3 -45993.414; P3 -46993.414; B1 -56992.914; P4 -57169.691; M4 -67165.194; the profile is 68.165194
    // long. Station marks stand where a straight item's slope differs from the straight one before it: M1, P1, M2,
    // P2, M3, P3 and M4 (the drop pipe and the bend, and D and P4 after them, start none); each tells 68.165194 minus
    // its start: 63.17, 43.17, 42.17, 22.17, 21.17, 1.00 (M1's, the first, tells none), then the ends 68.17 and 0.
    // The table: one diameter, 1 + 0 + 3 + 20 + 1 + 20 + 1 + 10 + 0.207 + 10 + 1 = 67.207 m; the slope runs M1 with
    // the drop pipe (a bend joins the run before it) 1.000, D 3.000, P1 20.000, M2 1.000, P2 20.000, M3 1.000, P3
    // with B1 10.207, P4 10.000, M4 1.000.
    {"DropAtTheTopOfALongLine", "LONG", {},
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"D", 1.5, 0.0, -0.044995, -2000.0},
      {"P1", 2.0, -0.044995, -0.444915, -4999.662557},
      {"M2", 0.0, -0.444915, -0.444915, -24995.663757},
      {"P2", 1.5, -0.444915, -0.744881, -25995.663757},
      {"M3", 0.0, -0.744881, -0.744881, -45993.414136},
      {"P3", 1.0, -0.744881, -0.844876, -46993.414136},
      {"B1", kNoSlope, -0.844876, -0.918100, -56992.914174},
      {"P4", 3.0, -0.918100, -1.217965, -57169.690869},
      {"M4", 0.0, -1.217965, -1.217965, -67165.193904}},
     {{"M1", 1000.0}, {"D", 3000.0}, {"P1", 20000.0}, {"M2", 1000.0}, {"P2", 20000.0}, {"M3", 1000.0},
      {"P3", 10000.0}, {"P4", 10000.0}, {"M4", 1000.0}},
     {"250.000", "249.955", "249.555", "249.555", "249.255", "249.255", "248.782", "248.782"},
     {"63.17", "43.17", "42.17", "22.17", "21.17", "1.00", "68.17", "0"},
     {"67.207", "150", "1.000", "0.000%", "3.000", "1.500%", "20.000", "2.000%", "1.000", "0.000%", "20.000",
      "1.500%", "1.000", "0.000%", "10.207", "1.000%", "10.000", "3.000%", "1.000", "0.000%", "67.207"},
     {}},
    // The drop right before the bend, as the sample line has it (heading 95 degrees, the bend turning left): D falls
    // after P1, and the drop pipe before D is drawn along P1's end. Levels: P1 to -0.239952, D to -0.284947, B1 to
    // -0.358170, P2 to -1.257047. Places: M1 0, P1 -1000, the drop pipe -12997.601, D -13997.601, B1 -16997.263,
    // P2 -17174.040, M2 -35151.582; the profile is 36.151582 long: stations at P1 35.15 and at M2 1.00, the ends
    // 36.15 and 0. Table: 1 + 12 + 0 + 3 + 0.207 + 18 + 1 = 35.207; slopes M1 1.000, P1 with the drop pipe 12.000,
    // D with B1 3.207, P2 18.000, M2 1.000.
    {"DropRightBeforeABend", "DROPBEND", {},
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"P1", 2.0, 0.0, -0.239952, -1000.0},
      {"D", 1.5, -0.239952, -0.284947, -13997.600720},
      {"B1", kNoSlope, -0.284947, -0.358170, -16997.263277},
      {"P2", 5.0, -0.358170, -1.257047, -17174.039972},
      {"M2", 0.0, -1.257047, -1.257047, -35151.582118}},
     {{"P1", 12000.0}, {"D", 3000.0}, {"P2", 18000.0}},
     {"250.000", "250.000", "248.743", "248.743"},
     {"35.15", "1.00", "36.15", "0"},
     {"35.207", "150", "1.000", "0.000%", "12.000", "2.000%", "3.207", "1.500%", "18.000", "5.000%", "1.000",
      "0.000%", "35.207"},
     {}}};

// A pipe P 10 m long in plan at 2 % between two manholes (heading 133 degrees), whatever its own L says: it falls
// 0.199960, counts 10.000 in the table and is drawn 10 m long, running 9.998001, so that M2 stands at -10998.001;
// the profile is 11.998001 long: stations at P 10.998001 -> 11.00 and at M2 1.00, the ends 12.00 and 0; levels
// 250.000 at M1 and P, 249.800 at M2 (twice: its column and its own label); table 12.000 of one diameter, slopes
// M1 1.000, P 10.000, M2 1.000.
ProfileLineCase TenMetrePipe(const char* name, const char* layer, std::vector<std::string> messages = {}) {
  return {name,
          layer,
          std::move(messages),
          {{"M1", 0.0, 0.0, 0.0, 0.0},
           {"P", 2.0, 0.0, -0.199960, -1000.0},
           {"M2", 0.0, -0.199960, -0.199960, -10998.000600}},
          {{"M1", 1000.0}, {"P", 10000.0}, {"M2", 1000.0}},
          {"250.000", "250.000", "249.800", "249.800"},
          {"11.00", "1.00", "12.00", "0"},
          {"12.000", "150", "1.000", "0.000%", "10.000", "2.000%", "1.000", "0.000%", "12.000"},
          {}};
}

const ProfileLineCase kLengthCases[] = {
    TenMetrePipe("OwnLengthLongerThanThePlan", "LONGER"),
    TenMetrePipe("OwnLengthShorterThanThePlan", "SHORTER"),
    TenMetrePipe("OwnLengthOfAThousandMillionKilometres", "HUGE"),
    // The pipe's ID is not in the item database: the cut says so and draws it as a plain line as long as its levels
    // say.
    TenMetrePipe("AnItemTheDatabaseLacks", "UNKNOWN",
                 {"Items whose ID the item database lacks are drawn as plain lines as long as their levels: "
                  "P (ZKA0000-9999)."}),
    // M1, P1, M2, then P2 beginning 5 mm downstream of M2 and M3 (heading 305 degrees; P2 and M3 picked first): of
    // the two pieces the longer, M1, P1 and M2, is the profile, whichever was picked first, and the cut names the two
    // items it left out, which are written back as they were. The profile is that of TenMetrePipe: M1 at 0, P1 10 m
    // at 2 % falling 0.199960 and running 9.998001, M2 at -(1000 + 9998.000600); 11.998001 long.
    {"PiecesThatDoNotTouch",
     "GAP",
     {"Items not connected to the line were left out of the profile: P2 (ZKA0000-0001), M3 (ZSA0000-0001)."},
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"P1", 2.0, 0.0, -0.199960, -1000.0},
      {"M2", 0.0, -0.199960, -0.199960, -10998.000600}},
     {{"M1", 1000.0}, {"P1", 10000.0}, {"M2", 1000.0}},
     {"250.000", "250.000", "249.800", "249.800"},
     {"11.00", "1.00", "12.00", "0"},
     {"12.000", "150", "1.000", "0.000%", "10.000", "2.000%", "1.000", "0.000%", "12.000"},
     {"P2", "M3"}},
};

void PrintTo(const ProfileLineCase& row, std::ostream* out) { *out << row.name; }

class ProfileLineCases : public ProfileLineTest, public ::testing::WithParamInterface<ProfileLineCase> {};

TEST_P(ProfileLineCases, OneLengthPerItem) {
  const ProfileLineCase& row = GetParam();
  InfoPoint start;
  const qor::test::ProgramRun run =
      Cut(row.layer, start, static_cast<int>(row.messages.size()), "profile-lines.dxf");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  std::string told;
  for (const std::string& message : row.messages) {
    told += "  messagebox \"Sewer profile\" \"" + message + "\" [OK] warning default=OK -> OK\n";
  }
  const std::size_t boxes = run.out.find("  messagebox ");
  EXPECT_EQ(boxes == std::string::npos ? "" : run.out.substr(boxes, told.size()), told) << run.out;
  EXPECT_EQ(run.out.find("  messagebox ", boxes == std::string::npos ? 0 : boxes + told.size()), std::string::npos)
      << "nothing more to tell: " << run.out;

  const ReadBack read = Read(start, row.layer);
  if (!read.available) GTEST_SKIP() << "python3-ezdxf is not installed: the drawing is not read back";
  ExpectWritten(read.items, row.items);
  for (const auto& [label, length] : row.drawnLengths) {
    ASSERT_TRUE(read.drawnLengths.contains(label)) << label;
    EXPECT_NEAR(read.drawnLengths.at(label), length, 1e-3) << label << " is drawn as long as it is in plan";
  }
  EXPECT_EQ(read.levels, row.levels);
  EXPECT_EQ(read.stations, row.stations);
  EXPECT_EQ(read.table, row.table);
  EXPECT_EQ(read.kept, row.kept);
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// Lines in which every kind of item that turns in the profile follows each other kind (tests/data/fall-lines.dxf,
// written by make_fall_lines.py; a side entry can follow only another side entry, and a drop's piece is followed
// by its drop: those lines cannot be drawn), and a line of items whose references lie in planes of their own. Each
// item is drawn from the level run, so that what it falls is its own, whatever comes before it: by hand (fall and
// run in the profile, then its length in the table)
//  a manhole M, 1 m at 0 %: no fall, run 1 m, 1 m;
//  a pipe L m long at s %: fall L sin(atan(s/100)), run L cos(atan(s/100)), L m: 10 m at 2 % 0.199960 and
//      9.998001; 20 m at 2 % 0.399920 and 19.996001; 10 m at 1 % 0.099995 and 9.999500; 10 m at 3 % 0.299865 and
//      9.995503; 5 m at 1.5 % 0.074992 and 4.999438; a drop D, 3 m at 1.5 %, 0.044995 and 2.999663;
//  a bend of radius 250 mm turning by d in plan, either hand: fall r (1 - cos d), run r sin d, 2 r tan(d/2) in the
//      table; 45 degrees 73.223305 mm (no slope: a bend is given none), 176.776695 mm, 0.207107 m; 87 degrees
//      236.916011 mm, 249.657384 mm, 0.474482 m;
//  a drop's piece, the drop pipe ZKA0000-0007 at one point of the plan: no fall, drawn 1 m along the level run,
//      0 m in the table, wherever it stands;
//  an item entered through its C falls from its C down to its A, never rising: the manhole's C stands 500 mm off its
//      middle at right angles to its run, so it falls 500 mm and runs 500 mm (0.5 m in the table, C to the run's
//      axis); the junction's C stands 80 + 310 sin 45 = 299.203 mm off its run and 200 + 310 cos 45 = 419.203 mm
//      along it, leaving at 45 degrees: turned onto the level run it falls (419.203 - 299.203) sin 45 =
//      120 sin 45 = 84.852814 mm and runs (419.203 + 299.203) sin 45 = 507.989899 mm (its C 299.203 sqrt 2 =
//      0.423137 m from the run's axis). It turns: it is given no "_SLOPE_C", and keeps its "_SLOPE" as
//      read (0);
//  T, 2 m in plan at 2 % with the bounce length 1.5: 3 m long at its own slope: fall 3 x 0.019996 = 0.059988, run
//      3 x 0.999800 = 2.999400, 3 m.
// Each item starts where the one before it ends (the first at 0) and stands at minus the runs before it; the
// stationing at the profile's start tells the sum of the runs (two decimals), the table the sum of the lengths.
struct FallLineCase {
  const char* name;
  const char* layer;
  std::vector<ExpectedItem> items;
  const char* length;     // the stationing at the profile's start
  const char* tableSum;   // the table's total length
};

const FallLineCase kFallLineCases[] = {
    // Bends after a pipe, after a bend of the same hand and after one of the other hand: B2 falls its own
    // 73.223305, B4 its own 236.916011; M2 ends at -(0.199960 + 3 x 0.073223 + 0.099995 + 0.236916 + 0.074992) =
    // -0.831533; the runs 1 + 9.998001 + 3 x 0.176777 + 9.999500 + 0.249657 + 4.999438 + 1 = 27.776926; the table
    // 1 + 10 + 3 x 0.207107 + 10 + 0.474482 + 5 + 1 = 28.095803.
    {"BendsAfterPipesAndBendsOfEitherHand", "BENDS",
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"P1", 2.0, 0.0, -0.199960, -1000.0},
      {"B1", kNoSlope, -0.199960, -0.273183, -10998.000600},
      {"B2", kNoSlope, -0.273183, -0.346407, -11174.777295},
      {"P2", 1.0, -0.346407, -0.446402, -11351.553990},
      {"B3", kNoSlope, -0.446402, -0.519625, -21351.054028},
      {"B4", kNoSlope, -0.519625, -0.756541, -21527.830723},
      {"P3", 1.5, -0.756541, -0.831533, -21777.488107},
      {"M2", 0.0, -0.831533, -0.831533, -26776.925702}},
     "27.78", "28.096"},
    // A drop first: its piece falls nothing in the first place too; D1 starts at 0. M2 ends at -(0.044995 +
    // 0.399920 + 0.099995 + 0.073223 + 0.299865) = -0.917998; runs 1 + 2.999663 + 19.996001 + 1 + 9.999500 +
    // 0.176777 + 9.995503 + 1 = 46.167444; table 3 + 20 + 1 + 10 + 0.207107 + 10 + 1 = 45.207107.
    {"ADropFirst", "FIRSTDROP",
     {{"D1", 1.5, 0.0, -0.044995, -1000.0},
      {"P1", 2.0, -0.044995, -0.444915, -3999.662557},
      {"M1", 0.0, -0.444915, -0.444915, -23995.663757},
      {"P2", 1.0, -0.444915, -0.544910, -24995.663757},
      {"B1", kNoSlope, -0.544910, -0.618133, -34995.163794},
      {"P3", 3.0, -0.618133, -0.917998, -35171.940489},
      {"M2", 0.0, -0.917998, -0.917998, -45167.443525}},
     "46.17", "45.207"},
    // Drops' pieces after a manhole, a pipe, a bend of each hand and a drop, and a bend (itself a drop) after a
    // drop's piece: every piece falls nothing and runs 1 m. M2 ends at -(4 x 0.044995 + 0.199960 + 2 x 0.073223 +
    // 0.236916 + 0.099995) = -0.863297; runs 1 + 5 x 1 + 4 x 2.999663 + 9.998001 + 2 x 0.176777 + 0.249657 +
    // 9.999500 + 1 = 39.599362; table 1 + 4 x 3 + 10 + 2 x 0.207107 + 0.474482 + 10 + 1 = 34.888696.
    {"DropsAfterEveryKind", "DROPS",
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"D1", 1.5, 0.0, -0.044995, -2000.0},
      {"P1", 2.0, -0.044995, -0.244955, -4999.662557},
      {"D2", 1.5, -0.244955, -0.289950, -15997.663157},
      {"B1", kNoSlope, -0.289950, -0.363173, -18997.325714},
      {"D3", 1.5, -0.363173, -0.408168, -20174.102409},
      {"B2", kNoSlope, -0.408168, -0.481391, -23173.764966},
      {"D4", 1.5, -0.481391, -0.526386, -24350.541661},
      {"DB", kNoSlope, -0.526386, -0.763302, -28350.204218},
      {"P2", 1.0, -0.763302, -0.863297, -28599.861602},
      {"M2", 0.0, -0.863297, -0.863297, -38599.361639}},
     "39.60", "34.889"},
    // The manhole MC entered through its side inlet after a pipe falls its 0.5 m: -0.699960; runs 1 + 9.998001 +
    // 0.5 = 11.498001; table 1 + 10 + 0.5 = 11.5.
    {"ASideEntryAfterAPipe", "SIDEPIPE",
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"P1", 2.0, 0.0, -0.199960, -1000.0},
      {"MC", 0.0, -0.199960, -0.699960, -10998.000600}},
     "11.50", "11.500"},
    // The junction J entered through its C after a manhole: -(0.199960 + 0.084853) = -0.284813; runs 1 + 9.998001
    // + 1 + 0.507990 = 12.505990; table 1 + 10 + 1 + 0.423137 = 12.423137.
    {"ASideEntryAfterAManhole", "SIDEMANHOLE",
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"P1", 2.0, 0.0, -0.199960, -1000.0},
      {"M2", 0.0, -0.199960, -0.199960, -10998.000600},
      {"J", 0.0, -0.199960, -0.284813, -11998.000600}},
     "12.51", "12.423"},
    // J entered through its C after a left bend, then MC entered through its C after J: -(0.199960 + 0.073223 +
    // 0.084853 + 0.5) = -0.858036; runs 1 + 9.998001 + 0.176777 + 0.507990 + 0.5 = 12.182767; table 1 + 10 +
    // 0.207107 + 0.423137 + 0.5 = 12.130244.
    {"SideEntriesAfterABendAndAfterEachOther", "SIDEBEND",
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"P1", 2.0, 0.0, -0.199960, -1000.0},
      {"B1", kNoSlope, -0.199960, -0.273183, -10998.000600},
      {"J", 0.0, -0.273183, -0.358036, -11174.777295},
      {"MC", 0.0, -0.358036, -0.858036, -11682.767194}},
     "12.18", "12.130"},
    // An 87 degree bend first and a 45 degree bend after a manhole: M2 ends at -(0.236916 + 0.199960 + 0.073223 +
    // 0.074992) = -0.585091; runs 0.249657 + 9.998001 + 1 + 0.176777 + 4.999438 + 1 = 17.423872; table 0.474482 +
    // 10 + 1 + 0.207107 + 5 + 1 = 17.681589.
    {"ABendFirstAndAfterAManhole", "FIRSTBEND",
     {{"B1", kNoSlope, 0.0, -0.236916, 0.0},
      {"P1", 2.0, -0.236916, -0.436876, -249.657384},
      {"M1", 0.0, -0.436876, -0.436876, -10247.657983},
      {"B2", kNoSlope, -0.436876, -0.510099, -11247.657983},
      {"P2", 1.5, -0.510099, -0.585091, -11424.434679},
      {"M2", 0.0, -0.585091, -0.585091, -16423.872274}},
     "17.42", "17.682"},
    // T keeps its own 2 % over its 3 m, and the bend after it falls its own: M2 ends at -(0.199960 + 0.059988 +
    // 0.073223) = -0.333171; runs 1 + 9.998001 + 2.999400 + 0.176777 + 1 = 15.174177; table 1 + 10 + 3 + 0.207107
    // + 1 = 15.207107.
    {"AnItemOfItsPlanLengthTimesItsBounceLength", "LENGTHS",
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"P1", 2.0, 0.0, -0.199960, -1000.0},
      {"T", 2.0, -0.199960, -0.259948, -10998.000600},
      {"B1", kNoSlope, -0.259948, -0.333171, -13997.400780},
      {"M2", 0.0, -0.333171, -0.333171, -14174.177475}},
     "15.17", "15.207"},
    // Items whose references lie in another plane, each in plan where the plain item would (P1 and B1 with their
    // normal pointing down, P2 tilted about its own axis): the line joins and falls as the plain line does. M2 ends
    // at -(0.199960 + 0.073223 + 0.099995) = -0.373178; runs 1 + 9.998001 + 0.176777 + 9.999500 + 1 = 22.174277;
    // table 1 + 10 + 0.207107 + 10 + 1 = 22.207107.
    {"ItemsInTheirOwnPlanes", "PLANES",
     {{"M1", 0.0, 0.0, 0.0, 0.0},
      {"P1", 2.0, 0.0, -0.199960, -1000.0},
      {"B1", kNoSlope, -0.199960, -0.273183, -10998.000600},
      {"P2", 1.0, -0.273183, -0.373178, -11174.777295},
      {"M2", 0.0, -0.373178, -0.373178, -21174.277332}},
     "22.17", "22.207"},
};

void PrintTo(const FallLineCase& row, std::ostream* out) { *out << row.name; }

class FallLineCases : public ProfileLineTest, public ::testing::WithParamInterface<FallLineCase> {};

TEST_P(FallLineCases, EveryItemFallsByItsOwnData) {
  const FallLineCase& row = GetParam();
  InfoPoint start;
  const qor::test::ProgramRun run = Cut(row.layer, start, 0, "fall-lines.dxf");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("  messagebox "), std::string::npos) << "nothing to tell: " << run.out;
  const ReadBack read = Read(start, row.layer);
  if (!read.available) GTEST_SKIP() << "python3-ezdxf is not installed: the drawing is not read back";
  ExpectWritten(read.items, row.items);
  ASSERT_GE(read.stations.size(), 2u);
  EXPECT_EQ(read.stations[read.stations.size() - 2], row.length) << "the profile's length at its start";
  EXPECT_EQ(read.stations.back(), "0");
  ASSERT_FALSE(read.table.empty());
  EXPECT_EQ(read.table.back(), row.tableSum);
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

INSTANTIATE_TEST_SUITE_P(Lines, FallLineCases, ::testing::ValuesIn(kFallLineCases),
                         [](const ::testing::TestParamInfo<FallLineCase>& info) { return info.param.name; });

// A line that ends in side entries in a row (SIDEROW of fall-lines.dxf): M1, P2 (6 m at 2 %), J3 entered through
// its C, J4 entered through its C by J3's A. Its POINT first, its items picked in each of the 24 orders (one case
// each, named by the order): the profile is the whole line every time, as worked out by hand (the falls and runs
// above): M1 falls nothing, from 0 to 0; P2 6 x 0.0199960 = 0.119976 to -0.119976, running 6 x 0.9998001 =
// 5.998800; J3 and J4 each 84.852814 mm, to -0.204829 and -0.289682, running 507.989899 mm. They stand at 0, -1000,
// -6998.800360 and -7506.790259; the profile is 1 + 5.998800 + 2 x 0.507990 = 8.014780 long ("8.01"), the table
// 1 + 6 + 2 x 0.423137 = 7.846274 ("7.846"). The junctions keep the slope they hold (0) and are given none at C.
constexpr const char* kSideRow[] = {"M1", "P2", "J3", "J4"};  // in the drawing's order, which is the line's

// Every order of the line's four items, as indexes into kSideRow.
std::vector<std::vector<int>> SideRowOrders() {
  std::vector<std::vector<int>> orders;
  std::vector<int> order = {0, 1, 2, 3};
  do orders.push_back(order);
  while (std::next_permutation(order.begin(), order.end()));
  return orders;
}

class SideRowPickOrders : public ProfileLineTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(SideRowPickOrders, ALineEndingInSideEntriesInARowIsCutWhole) {
  const std::vector<ExpectedItem> expected = {{"M1", 0.0, 0.0, 0.0, 0.0},
                                              {"P2", 2.0, 0.0, -0.119976, -1000.0},
                                              {"J3", 0.0, -0.119976, -0.204829, -6998.800360},
                                              {"J4", 0.0, -0.204829, -0.289682, -7506.790259}};
  InfoPoint start;
  const std::vector<std::string> line = LineHandles("SIDEROW", start, "fall-lines.dxf");
  ASSERT_EQ(line.size(), 5u) << "the POINT and four items";
  std::vector<std::string> picked = {line.front()};
  for (int item : GetParam()) picked.push_back(line[static_cast<std::size_t>(item) + 1]);
  const qor::test::ProgramRun run = CutPicked(picked, 0, "fall-lines.dxf");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("result: 1 (1 OK"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("  messagebox "), std::string::npos) << "nothing left out: " << run.out;
  const ReadBack read = Read(start, "SIDEROW");
  if (!read.available) GTEST_SKIP() << "python3-ezdxf is not installed: the drawing is not read back";
  ExpectWritten(read.items, expected);
  ASSERT_GE(read.stations.size(), 2u);
  EXPECT_EQ(read.stations[read.stations.size() - 2], "8.01");
  ASSERT_FALSE(read.table.empty());
  EXPECT_EQ(read.table.back(), "7.846");
}

INSTANTIATE_TEST_SUITE_P(Orders, SideRowPickOrders, ::testing::ValuesIn(SideRowOrders()),
                         [](const ::testing::TestParamInfo<std::vector<int>>& info) {
                           std::string name;
                           for (int item : info.param) name += (name.empty() ? "" : "_") + std::string(kSideRow[item]);
                           return name;
                         });

INSTANTIATE_TEST_SUITE_P(Drops, ProfileLineCases, ::testing::ValuesIn(kProfileLineCases),
                         [](const ::testing::TestParamInfo<ProfileLineCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Lengths, ProfileLineCases, ::testing::ValuesIn(kLengthCases),
                         [](const ::testing::TestParamInfo<ProfileLineCase>& info) { return info.param.name; });

}  // namespace

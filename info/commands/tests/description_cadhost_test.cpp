// The description export and commands as the CAD host runs them on the bundled samples with the sample profile:
// the scripted sessions of samples/scripts, their saved drawings read back and audited by ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <utility>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "host/chain.h"
#include "host/dxf.h"
#include "refused_numbers.h"
#include "sample_with.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "told_report.h"
#include "win/profile.h"

namespace {

class DescriptionCadHostTest : public ::testing::Test {
 protected:
  DescriptionCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  qor::test::ProgramRun Run(std::vector<std::string> command) {
    std::vector<std::string> args = {"--profile", temp_ / "profile",
                                     qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  // A scripted run on a sample drawing, saved to out.dxf.
  qor::test::ProgramRun RunScript(const std::string& script, const std::string& drawing,
                                  std::vector<std::string> command) {
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script",
                                     qor::test::SourceDir() + "/samples/scripts/" + script, "-o", Out(),
                                     qor::test::SourceDir() + "/samples/drawings/" + drawing, "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  std::string Out() const { return temp_ / "out.dxf"; }
  // The saved drawing's entities of the type with a handle from `first` on (those the command wrote).
  std::vector<const qor::host::Entity*> Written(const qor::host::Drawing& drawing, std::string_view type,
                                               qor::host::Handle first) {
    std::vector<const qor::host::Entity*> found;
    for (const qor::host::Entity& entity : drawing.entities()) {
      if (entity.type() == type && entity.handle() >= first) found.push_back(&entity);
    }
    return found;
  }
  static std::string Text(const qor::host::Entity& text) {
    for (const resbuf_16* node = text.chain(); node != nullptr; node = node->next) {
      if (node->code == 1 && node->value.text != nullptr) return node->value.text;
    }
    return "";
  }
  // The info sample with these entities added (info_test::WriteSampleWith), saved as `name` in the scratch folder.
  std::vector<std::string> SampleWith(const std::string& name, const std::vector<ResbufChain>& entities) {
    return info_test::WriteSampleWith("info-sample.dxf", temp_ / name, entities);
  }
  // QOR_DESC V 1000 50 on a drawing of the scratch folder with the script's text, saved to out.dxf.
  qor::test::ProgramRun Describe(const std::string& drawing, const std::string& script) {
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                 {"--profile", temp_ / "profile", "--script", temp_.Write("describe.txt", script), "-o",
                                  Out(), temp_ / drawing, "QOR_INFO.crx", "QOR_DESC", "V", "1000", "50"},
                                 temp_);
  }
  qor::test::TempDir temp_;
};

TEST_F(DescriptionCadHostTest, TheHostListsTheExport) {
  qor::test::ProgramRun run =
      qor::test::RunProgram(qor::test::BinDir() + "/cadhost", {"--list", "QOR_INFO.crx"}, temp_);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* line : {"  FormatItemDesc HANDLE [MASK [WORDS...]]\n", "  QOR_DESC LETTER UNITS SCALE [LAYER]\n",
                           "  QOR_DESC_MULTIPLE [LETTER [MODE]]\n", "  QOR_DESC_EX UNITS SCALE [LAYER]\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
}

TEST_F(DescriptionCadHostTest, ItemsAreDescribedByTheStoredMaskOrTheCallers) {
  const struct {
    const char* what;
    std::vector<std::string> command;
    const char* said;
  } rows[] = {
      // The sample's ducts carry no name: "#2-#1-#3" ends in the bare separator.
      {"a duct by the air-duct mask", {"FormatItemDesc", "3A"},
       "result: 1 (1 for an item (an INSERT or LWPOLYLINE with item data), else 0 with the text and letter "
       "untouched)\nsaid:\n  text: A1-St-\n  letter: V\n"},
      {"\"-\" for the stored mask", {"FormatItemDesc", "3C", "-"}, "said:\n  text: A2-St-\n  letter: V\n"},
      {"a route line with item data", {"FormatItemDesc", "3E"}, "said:\n  text: R1-Zn-\n  letter: V\n"},
      {"the caller's mask, its words and a key by name",
       {"FormatItemDesc", "3A", "#2 #4 #E1 &_TYPE", "first", "second"},
       "said:\n  text: A1 400x250 second 387\n  letter: V\n"},
      {"a route line without item data is no item", {"FormatItemDesc", "3F"},
       "result: 0 (1 for an item (an INSERT or LWPOLYLINE with item data), else 0 with the text and letter "
       "untouched)\nsaid:\n  text: \n  letter: (none)\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    qor::test::ProgramRun run = Run(row.command);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(row.said), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
  }
}

TEST_F(DescriptionCadHostTest, AHandleTheDrawingDoesNotHoldIsRefusedBeforeTheCall) {
  qor::test::ProgramRun run = Run({"FormatItemDesc", "FFFF"});
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_EQ(run.err, "cadhost: FormatItemDesc: the drawing has no entity FFFF\n");
}

TEST_F(DescriptionCadHostTest, ALabelAlongTheUsersGuideLine) {
  qor::test::ProgramRun run = RunScript("describe-item.txt", "info-sample.dxf", {"QOR_DESC", "V", "1000", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("command: _erase\\n_L\\n\\n\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 1 added, 0 removed, 0 changed\n  + TEXT 103 layer 0\n"), std::string::npos)
      << "the guide line 102 is gone: " << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Text(*texts[0]), "A1-St-");
  qor::test::ExpectCleanAudit(Out());
}

// The description dialog's height box refuses, with a message, a height no drawing can hold, and keeps the height it
// had; the number typed then is stored and is the label's height. An older QOR.INI's "inf" shows as 2.5.
TEST_F(DescriptionCadHostTest, TheDialogsHeightBoxRefusesAHeightNoDrawingCanHold) {
  struct Row {
    const char* stored;  // HEIGHT in the profile's QOR.INI
    std::string steps;   // in the dialog
    const char* written;
    double height;  // the label's: HEIGHT mm x 0.001 x 1000 units a metre x 50
  };
  // The box writes "%.1f": 1e300, finite, is refused too.
  std::string refusals;
  for (const info_test::RefusedNumber& refused : info_test::RefusedFixedNumbers()) {
    refusals += "set 3001 " + refused.typed + "\nfocus 3003\nmessagebox OK \"" + refused.said + "\"\n";
  }
  const Row rows[] = {
      {"2.5", refusals + "set 3001 3,5\nfocus 3003\nclick IDOK\n", "3.5", 3.5 * 50.0},
      {"inf", "click IDOK\n", "2.5", 2.5 * 50.0},
      {"1e400", refusals + "click IDOK\n", "2.5", 2.5 * 50.0},
  };
  const std::string ini = temp_.Read("profile/DAT/QOR.INI");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    std::string changed = ini;
    changed.replace(changed.find("HEIGHT=2.5"), 10, std::string("HEIGHT=") + row.stored);
    temp_.Write("profile/DAT/QOR.INI", changed);
    const std::string script = temp_.Write(
        "height.txt", "drawn line 1500 1300 2500 1300\nselected handles 102 3A\ndialog 1004\n" + row.steps);
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp_ / "profile", "--script", script, "-o", Out(),
         qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx", "QOR_DESC", "V", "1000", "50"},
        temp_);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
    char stored[512] = {};
    GetPrivateProfileStringA("DESC", "HEIGHT", "", stored, sizeof stored, (temp_ / "profile/DAT/QOR.INI").c_str());
    EXPECT_STREQ(stored, row.written);
    const qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
    ASSERT_TRUE(read) << read.error.ToString();
    const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(qor::host::FindInRecord(texts[0]->chain(), 40)->value.real, row.height);
  }
}

TEST_F(DescriptionCadHostTest, ARakeAcrossTheCableLines) {
  qor::test::ProgramRun run =
      RunScript("describe-cable-rake.txt", "line-sample.dxf", {"QOR_DESC", "E", "1000", "50", "VZT_POPIS"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  // The leader and one tick a line: the rows of one line cross at one point.
  EXPECT_EQ(Written(*read.drawing, "LINE", 0x102).size(), 3u);
  const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Text(*texts[0]), "Cu 4x2x0.5, 3xCu 3x1.5");
  EXPECT_EQ(texts[0]->layer(), "POP1");
  qor::test::ExpectCleanAudit(Out());
}

TEST_F(DescriptionCadHostTest, LabelsUntilThePickIsCancelled) {
  qor::test::ProgramRun run =
      RunScript("describe-items-repeatedly.txt", "info-sample.dxf", {"QOR_DESC_MULTIPLE", "V"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 0 (0 when the user ended the loop"), std::string::npos) << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Text(*texts[0]), "A1-St-");
  EXPECT_EQ(Text(*texts[1]), "A2-St-");
  EXPECT_TRUE(Written(*read.drawing, "LINE", 0x102).empty()) << "the guide lines were only shown";
  qor::test::ExpectCleanAudit(Out());
}

TEST_F(DescriptionCadHostTest, ALabelOnTheShelfOfTheUsersLeader) {
  qor::test::ProgramRun run = RunScript("describe-item-on-shelf.txt", "info-sample.dxf", {"QOR_DESC_EX", "1000", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_EQ(read.drawing->FindEntity(0x102), nullptr) << "the leader polyline is erased";
  EXPECT_EQ(Written(*read.drawing, "LINE", 0x102).size(), 2u);
  const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", 0x102);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(Text(*texts[0]), "A1-St-");
  qor::test::ExpectCleanAudit(Out());
}

// A label of three lines ("ONE\TWO\THREE" typed in the dialog) on shelves running at 0, 30 and 90 degrees, and at
// 150 degrees (to the left: the text turned by 180 degrees to 330, right-justified at the shelf's start): each
// line runs along the shelf over its start S (1600, 1600), stepped across it. By hand: h = 2.5 mm x 0.001 x 1000 x
// 50 = 125, gap g = h / 3 = 41.667, step h + g = 166.667; THREE stands g = 41.667 above the shelf, TWO g + step =
// 208.333, ONE g + 2 step = 375, along (-sin a, cos a) of the text's angle a: at 0 degrees (0, 1); at 30 (-0.5,
// 0.866025); at 90 (-1, 0); at 330 (0.5, 0.866025).
TEST_F(DescriptionCadHostTest, ALabelOfSeveralLinesStandsAlongItsShelf) {
  const double c = std::sqrt(3.0) / 2.0;  // cos 30
  const struct {
    const char* what;
    double degrees;  // the shelf's direction
    double text;     // the texts' angle
    int justified;   // 0 at the insertion point, 2 right-justified there
    InfoPoint across;
  } rows[] = {
      {"level", 0, 0, 0, {0, 1, 0}},
      {"rising at 30 degrees", 30, 30, 0, {-0.5, c, 0}},
      {"upright", 90, 90, 0, {-1, 0, 0}},
      {"running left at 150 degrees", 150, 330, 2, {0.5, c, 0}},
  };
  static const char kTexts[] = R"(
import sys, ezdxf
for t in ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT'):
    print('%s %.3f %.3f %.3f %d' % (t.dxf.text, t.dxf.insert.x, t.dxf.insert.y, t.dxf.rotation, t.dxf.halign))
)";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const double a = row.degrees * std::numbers::pi / 180.0;
    char leader[160];
    std::snprintf(leader, sizeof leader, "drawn polyline 1200 1000 1600 1600 %.9f %.9f\n", 1600 + 1000 * std::cos(a),
                  1600 + 1000 * std::sin(a));
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp_ / "profile", "--script",
         temp_.Write("shelf.txt", std::string(leader) +
                                      "selected handles 102 3A\ndialog 1004\nset 3003 \"ONE\\TWO\\THREE\"\n"
                                      "click IDOK\n"),
         "-o", Out(), qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx", "QOR_DESC_EX",
         "1000", "50"},
        temp_);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
    const qor::test::EzdxfRun read = qor::test::RunEzdxf(kTexts, {Out()});
    if (!read.available) GTEST_SKIP() << "python3-ezdxf is not installed: the label is not read back";
    ASSERT_EQ(read.exitCode, 0) << read.output;
    std::string expected;
    for (const auto& [text, lift] : {std::pair{"ONE", 375.0}, {"TWO", 625.0 / 3}, {"THREE", 125.0 / 3}}) {
      char line[160];
      std::snprintf(line, sizeof line, "%s%s %.3f %.3f %.3f %d", expected.empty() ? "" : "\n", text,
                    1600 + lift * row.across.x, 1600 + lift * row.across.y, row.text, row.justified);
      expected += line;
    }
    EXPECT_EQ(read.output, expected);
    qor::test::ExpectCleanAudit(Out());
  }
}

// A description that describes nothing says why: nothing picked, or the item without a guide line.
TEST_F(DescriptionCadHostTest, NothingDescribedSaysWhy) {
  for (const char* pick : {"", "selected handles 3A\n"}) {
    SCOPED_TRACE(pick);
    const std::string script = temp_.Write("nothing.txt", std::string(pick) + "messagebox OK\n");
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp_ / "profile", "--script", script, "-o", Out(),
         qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx", "QOR_DESC", "V", "1000", "50"},
        temp_);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("result: -1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"Nothing was described: pick a guide line with the item to label, or with the route "
                           "lines it crosses.\""),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
  }
}

// Route lines of spiral ducts, "_DIM" 200 and 250, and the user's guide line (2000, 8800) - (2000, 12000) drawn
// last; the first line's first segment is a half circle (bulge 1, or -1 the other way round) from (0, 10000) to
// (3000, 10000) about (1500, 10000), radius 1500, the second line runs straight along y 9000.
std::vector<ResbufChain> ArcRake(double bulge) {
  using info_test::MakeChain;
  std::vector<ResbufChain> entities;
  entities.push_back(MakeChain({{0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "VZT_POTRUBI"}, {100, "AcDbPolyline"},
                                {90, 3}, {70, 0},
                                {10, InfoPoint{0, 10000, 0}}, {42, bulge}, {10, InfoPoint{3000, 10000, 0}},
                                {10, InfoPoint{5000, 10000, 0}}, {1001, "QOR_DATA"}, {1000, "VPS0000-0001"},
                                {1000, "_DIM"}, {1000, "200"}}));
  entities.push_back(MakeChain({{0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "VZT_POTRUBI"}, {100, "AcDbPolyline"},
                                {90, 2}, {70, 0},
                                {10, InfoPoint{0, 9000, 0}}, {10, InfoPoint{5000, 9000, 0}}, {1001, "QOR_DATA"},
                                {1000, "VPS0000-0001"}, {1000, "_DIM"}, {1000, "250"}}));
  entities.push_back(MakeChain({{0, "LINE"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
                                {10, InfoPoint{2000, 8800, 0}},
                                {11, InfoPoint{2000, 12000, 0}}}));
  return entities;
}

// A rake crosses a bulged route line where its arc lies, not where its chord does. The guide line x = 2000 meets the
// circle at y = 10000 -/+ sqrt(1500^2 - 500^2) = 10000 -/+ 1414.213562: the dip (bulge 1) at 8585.786438, below the
// guide line's start, so only the straight line is crossed; turned up (bulge -1) at 11414.213562, within it. Each
// crossing gets a tick of half length 2.0 mm x 0.5 x 0.001 x 1000 x 50 = 50 at 135 degrees (the guide line runs at
// 90, the ticks lean 45 further): from the point + (35.355339, -35.355339) to the point - that. Ticks and texts
// follow the crossings from the guide line's end, each text put in front of the ones before.
TEST_F(DescriptionCadHostTest, ARakeCrossesABulgedLineWhereItsArcLies) {
  const double rise = std::sqrt(1500.0 * 1500.0 - 500.0 * 500.0);  // 1414.213562
  const struct {
    const char* what;
    double bulge;
    std::vector<double> ticks;  // the crossings' y, along x = 2000
    const char* text;
  } rows[] = {
      {"the arc dips below the guide line", 1.0, {9000.0}, "250"},
      {"the arc rises across the guide line", -1.0, {10000.0 + rise, 9000.0}, "250, 200"},
  };
  const double k = 50.0 * std::sqrt(0.5);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::vector<std::string> handles = SampleWith("arcs.dxf", ArcRake(row.bulge));
    const qor::test::ProgramRun run =
        Describe("arcs.dxf", "selected handles " + handles[2] + " " + handles[0] + " " + handles[1] + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: 1 (1 written"), std::string::npos) << run.out;
    qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
    ASSERT_TRUE(read) << read.error.ToString();
    const qor::host::Handle guide = *qor::host::ParseHandle(handles[2]);
    EXPECT_EQ(read.drawing->FindEntity(guide), nullptr) << "the user's guide line is erased";
    // The leader, then a tick at each crossing.
    const std::vector<const qor::host::Entity*> lines = Written(*read.drawing, "LINE", guide + 1);
    ASSERT_EQ(lines.size(), row.ticks.size() + 1);
    for (std::size_t i = 0; i < row.ticks.size(); ++i) {
      const resbuf_16* from = qor::host::FindInRecord(lines[i + 1]->chain(), 10);
      const resbuf_16* to = qor::host::FindInRecord(lines[i + 1]->chain(), 11);
      EXPECT_NEAR(from->value.point[0], 2000.0 + k, 1e-6);
      EXPECT_NEAR(from->value.point[1], row.ticks[i] - k, 1e-6);
      EXPECT_NEAR(to->value.point[0], 2000.0 - k, 1e-6);
      EXPECT_NEAR(to->value.point[1], row.ticks[i] + k, 1e-6);
    }
    const std::vector<const qor::host::Entity*> texts = Written(*read.drawing, "TEXT", guide + 1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(Text(*texts[0]), row.text);
    qor::test::ExpectCleanAudit(Out());
  }
}

// A label on a shelf without its item, or without the leader before the item, says which is missing; the user's
// leader (102) is erased, the item stays: the drawing is as it was before the leader was drawn.
TEST_F(DescriptionCadHostTest, AShelfLabelRefusedSaysWhatIsMissing) {
  const struct {
    const char* what;
    const char* pick;
    const char* said;
  } rows[] = {
      {"the leader alone", "102", "\"No item to describe was picked: pick the leader polyline, then the item.\""},
      {"the item before its leader", "3A 102",
       "\"No leader was picked before the item: pick the leader polyline first, then the item.\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp_ / "profile", "--script",
         temp_.Write("shelf.txt", "drawn polyline 1200 1000 1600 1600 2600 1600\nselected handles " +
                                      std::string(row.pick) + "\nmessagebox OK\n"),
         "-o", Out(), qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx", "QOR_DESC_EX",
         "1000", "50"},
        temp_);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: -1"), std::string::npos) << run.out;
    info_test::ExpectToldAndUnchanged(run.out, row.said);
    EXPECT_NE(run.out.find("command: _erase\\n_L\\n\\n\n"), std::string::npos) << "the leader goes: " << run.out;
  }
}

// Where nothing is described the command says why: an item picked with the guide line that has no item ID, or route
// lines crossed that keep no label under the key the settings name (QOR_SET.DAT [INFO] "_DIM", "." as it shipped
// before); the item stays as it was, and so do the lines.
TEST_F(DescriptionCadHostTest, NothingDescribedNamesTheReason) {
  using info_test::MakeChain;
  std::vector<ResbufChain> unnamed;
  unnamed.push_back(MakeChain({{0, "INSERT"}, {100, "AcDbEntity"}, {8, "VZT_POTRUBI"}, {100, "AcDbBlockReference"},
                               {2, "QOR_VPH0000-0005"},
                               {10, InfoPoint{1000, 6000, 0}}, {1001, "QOR_DATA"}, {1000, ""}, {1000, "_TYPE"},
                               {1000, "387"}, {1000, "_LABEL"}, {1000, "A9"}}));
  unnamed.push_back(MakeChain({{0, "LINE"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
                               {10, InfoPoint{1500, 6300, 0}},
                               {11, InfoPoint{2500, 6300, 0}}}));
  const std::vector<std::string> item = SampleWith("unnamed.dxf", unnamed);
  const std::vector<std::string> lines = SampleWith("lines.dxf", ArcRake(1.0));
  const struct {
    const char* what;
    const char* drawing;
    std::string pick;
    const char* settings;  // QOR_SET.DAT [INFO] _DIM
    const char* said;
  } rows[] = {
      {"an item without an ID", "unnamed.dxf", item[1] + " " + item[0], "_DIM",
       "\"The picked item has no item ID: it cannot be described.\""},
      {"lines without a label under the key", "lines.dxf", lines[2] + " " + lines[0] + " " + lines[1], ".",
       "\"Nothing was described: the route lines the guide line crosses have no label under the key \\\".\\\" "
       "(QOR_SET.DAT, section INFO, key _DIM).\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string settings = temp_ / "profile/DAT/QOR_SET.DAT";
    ASSERT_TRUE(WritePrivateProfileStringA("INFO", "_DIM", row.settings, settings.c_str()));
    const qor::test::ProgramRun run = Describe(row.drawing, "selected handles " + row.pick + "\nmessagebox OK\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: -1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(std::string("messagebox \"VELMOR/QOR 2D\" ") + row.said), std::string::npos) << run.out;
    // The user's guide line is erased; nothing else changes.
    EXPECT_NE(run.out.find("drawing: 0 added, 1 removed, 0 changed\n  - LINE "), std::string::npos) << run.out;
  }
}

}  // namespace

// The polyline command as the CAD host runs it on the info sample: the joined drawing read back by ezdxf.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <cstdlib>

#include "chain_fixture.h"
#include "host/chain.h"
#include "host/dxf.h"
#include "info/item_data.h"
#include "info/room_raster.h"
#include "support/dxf_drawing.h"
#include "support/entity_pointers.h"
#include "support/ezdxf.h"
#include "support/profile_folder.h"
#include "support/program_run.h"
#include "support/programs_without.h"
#include "support/raw_drawing.h"
#include "sample_with.h"
#include "support/temp_dir.h"
#include "told_report.h"

namespace {

class MarksCadHostTest : public ::testing::Test {
 protected:
  MarksCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  qor::test::ProgramRun Run(const std::string& script, std::vector<std::string> command) {
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", script, "-o", temp_ / "out.dxf",
                                     qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", "QOR_INFO.crx"};
    args.insert(args.end(), command.begin(), command.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  std::string Script(const std::string& text) { return temp_.Write("script.txt", text); }
  qor::test::TempDir temp_;
};

TEST_F(MarksCadHostTest, TwoRouteLinesBecomeOneAndTheOtherPickStays) {
  qor::test::ProgramRun run = Run(qor::test::SourceDir() + "/samples/scripts/join-route-lines.txt", {"QOR_PLEAT"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 joined, -1 refused)\n"
                         "drawing: 0 added, 1 removed, 1 changed\n"
                         "  - LWPOLYLINE 3F layer VZT_POTRUBI\n"
                         "  ~ LWPOLYLINE 3E layer VZT_POTRUBI QOR_DATA VPK0000-0001"),
            std::string::npos)
      << run.out;

  qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  const qor::host::Entity* joined = read.drawing->FindEntity(0x3E);
  ASSERT_NE(joined, nullptr);
  std::vector<std::pair<double, double>> vertices;
  int count = 0;
  for (const resbuf_16* node = joined->chain(); node != nullptr; node = node->next) {
    if (node->code == 10) vertices.emplace_back(node->value.point[0], node->value.point[1]);
    if (node->code == 90) count = node->value.int32;
  }
  // The lines' nearest ends are 3E's last and 3F's last: 3E, then 3F backwards.
  EXPECT_EQ(vertices, (std::vector<std::pair<double, double>>{
                          {1000, 2000}, {3000, 2000}, {3000, 3500}, {2500, 4000}, {1000, 4000}}));
  EXPECT_EQ(count, 5);
  EXPECT_NE(read.drawing->FindEntity(0x3A), nullptr);
  EXPECT_EQ(read.drawing->FindEntity(0x3F), nullptr);

  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// The line the join takes out (3F) pointed at in every way a drawing points at an entity (a group, its extension
// dictionary, an associative hatch, a leader, extended data, a dictionary entry, the draw order, a viewport's clip):
// once it is gone nothing names it, and the joined line (3E), written again under its handle, keeps what names it.
TEST_F(MarksCadHostTest, NothingPointsAtTheLineTheJoinTakesOut) {
  const qor::test::EzdxfRun pointed = qor::test::PointAtEntities(
      qor::test::SourceDir() + "/samples/drawings/info-sample.dxf", temp_ / "pointed.dxf", {"3F"});
  if (!pointed.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the drawing was not made";
  ASSERT_EQ(pointed.exitCode, 0) << pointed.output;
  qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", temp_ / "profile", "--script", qor::test::SourceDir() + "/samples/scripts/join-route-lines.txt",
       "-o", temp_ / "out.dxf", temp_ / "pointed.dxf", "QOR_INFO.crx", "QOR_PLEAT"},
      temp_);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("  - LWPOLYLINE 3F layer VZT_POTRUBI\n"), std::string::npos) << run.out;
  const std::string saved = temp_.Read("out.dxf");
  EXPECT_EQ(qor::test::HandleProblems(saved), std::vector<std::string>{});
  const qor::test::EzdxfRun left = qor::test::PointersLeft(temp_ / "out.dxf", {"3F"});
  EXPECT_EQ(left.exitCode, 0) << left.output;
  EXPECT_EQ(left.output, qor::test::kPointersLeftOnceGone);
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

TEST_F(MarksCadHostTest, AHeightMarkAlongTheGuideLine) {
  qor::test::ProgramRun run =
      Run(qor::test::SourceDir() + "/samples/scripts/height-mark.txt", {"QOR_ZLEVEL1", "1000", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("before:\n  drawn line 1500 1300 1900 1500 -> 102\n  selected handles 102 3A\n"
                         "result: 0 (always 0)\nhost:\n  command: _erase\\n_L\\n\\n\n"
                         "drawing: 2 added, 0 removed, 0 changed\n  + TEXT 103 layer 0\n  + TEXT 104 layer 0\n"),
            std::string::npos)
      << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_EQ(read.drawing->FindEntity(0x102), nullptr) << "the guide line is erased";
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

TEST_F(MarksCadHostTest, AFlangeMarkNeedsAConnectionWithASize) {
  qor::test::ProgramRun run =
      Run(qor::test::SourceDir() + "/samples/scripts/flange-mark.txt", {"QOR_FLANGE", "1000", "50", "VZT_POPIS"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 0 (0 after a mark"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"The item has no connection with a size.\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 1 added, 0 removed, 0 changed\n  + LINE 102 layer 0\n"), std::string::npos)
      << "a refused command leaves the drawing as it was, the guide line the user drew with it: " << run.out;
  EXPECT_EQ(run.out.find("command: _erase"), std::string::npos) << run.out;
}

// A flange pick without its item is told as what it lacks, and the drawing stays as it was, the guide line the user
// drew (102) too: the guide line alone, or beside a plain polyline (3F), holds no item; a route line (3E: a polyline
// with an item ID) is no item a flange is marked on, beside the duct 3A or alone; two ducts are one too many.
TEST_F(MarksCadHostTest, AFlangePickWithoutItsItemIsToldAsWhatItLacks) {
  const struct {
    const char* picked;
    const char* said;
  } rows[] = {
      {"102", "No item to mark was picked: select one item, then the guide line."},
      {"3F 102", "No item to mark was picked: select one item, then the guide line."},
      {"3E 102", "A route line was picked: a flange is marked on an item drawn as a block; select one item, then "
                 "the guide line."},
      {"3A 3E 102", "A route line was picked: a flange is marked on an item drawn as a block; select one item, then "
                    "the guide line."},
      {"3A 3C 102", "Select one item only."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.picked);
    qor::test::ProgramRun run = Run(Script(std::string("drawn line -50 1000 -200 1300\nselected handles ") +
                                           row.picked + "\nmessagebox OK\n"),
                                    {"QOR_FLANGE", "1000", "50", "VZT_POPIS"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(std::string("messagebox \"VELMOR/QOR 2D\" \"") + row.said + "\""), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("result: -1 ("), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("command: _erase"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("drawing: 1 added, 0 removed, 0 changed\n  + LINE 102 layer 0\n"), std::string::npos)
        << run.out;
  }
}

// The duct alone, without a guide line: the drawing's last entity is the user's route line 3F, which a refused mark
// must not erase.
TEST_F(MarksCadHostTest, AMarkRefusedForAPickWithoutAGuideLineErasesNothing) {
  const std::vector<std::vector<std::string>> commands = {{"QOR_FLANGE", "1000", "50", "VZT_POPIS"},
                                                          {"QOR_ZLEVEL1", "1000", "50"}};
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    qor::test::ProgramRun run = Run(Script("selected handles 3A\nmessagebox OK\n"), command);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("\"Select one item and the guide line only.\""), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("command: _erase"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
    qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
    ASSERT_TRUE(read) << read.error.ToString();
    EXPECT_NE(read.drawing->FindEntity(0x3F), nullptr) << "the route line stays";
  }
}

TEST_F(MarksCadHostTest, TheItemsLevelSetInTheHeightsDialog) {
  qor::test::ProgramRun run = Run(qor::test::SourceDir() + "/samples/scripts/item-level.txt", {"QOR_ZLEVEL2"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("ended 1023 1\ndrawing: 0 added, 0 removed, 1 changed\n"
                         "  ~ INSERT 3A layer VZT_POTRUBI QOR_DATA VPH0000-0005 _ZLEVEL 3.0000 _TYPE 387"),
            std::string::npos)
      << run.out;
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// The heights dialog for a pick without its one item: told as what the pick holds, and the drawing left as it was.
// A route line (3E: a polyline with an item ID) beside the duct 3A was told that the picks hold no item.
TEST_F(MarksCadHostTest, AnItemLevelPickWithoutItsOneItemIsToldAsWhatItHolds) {
  const char* const routeLine =
      "A route line was picked: its level is not set here; select the one item whose level is to be set.";
  const struct {
    const char* picked;
    const char* said;
  } rows[] = {
      {"3F", "Select the item whose level is to be set: the picked entities hold no item."},
      {"3E", routeLine},
      {"3A 3E", routeLine},
      {"3A 3C", "Select one item only."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.picked);
    qor::test::ProgramRun run =
        Run(Script(std::string("selected handles ") + row.picked + "\nmessagebox OK\n"), {"QOR_ZLEVEL2"});
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    info_test::ExpectToldAndUnchanged(run.out, std::string("\"") + row.said + "\"");
    EXPECT_EQ(run.out.find("dialog 1023"), std::string::npos) << run.out;
  }
}

// A duct item at (1000, 6000) without connections whose "_ZLEVEL" holds `level`.
ResbufChain LevelledItem(const char* level) {
  return info_test::MakeChain({{0, "INSERT"}, {100, "AcDbEntity"}, {8, "VZT_POTRUBI"}, {100, "AcDbBlockReference"},
                               {2, "QOR_VPH0000-0005"}, {10, InfoPoint{1000, 6000, 0}}, {1001, "QOR_DATA"},
                               {1000, "VPH0000-0005"}, {1000, "_TYPE"}, {1000, "387"}, {1000, "_ZLEVEL"},
                               {1000, level}});
}

// The level of the heights dialog goes into the item data as the user gives it: a level the user did not touch is
// written back as it was read (the item is 0 high: top, axis and bottom are its level), a typed one as "%.4f"; a
// typed text that is no number, or a level too large to be written as the number it is ("%.4f" of 1e300 has 306
// characters, an item-data value holds 255), is refused with a message and Cancel leaves the item as it was.
TEST_F(MarksCadHostTest, AnItemsLevelIsWrittenAsGivenOrRefused) {
  const struct {
    const char* what;
    const char* stored;
    const char* steps;
    const char* written;  // "_ZLEVEL" after the command; null: the drawing is unchanged
    const char* said;
  } rows[] = {
      {"untouched, too large to be written anew", "1e300", "click IDOK\n", "1e300", nullptr},
      {"untouched, with a decimal comma", "2,5", "click IDOK\n", "2,5", nullptr},
      {"a level typed with a decimal comma", "2,5", "set 2007 3,75\nclick IDOK\n", "3.7500", nullptr},
      {"letters", "2,5", "set 2005 abc\nclick IDOK\nmessagebox OK\nclick IDCANCEL\n", nullptr,
       "\"\\\"abc\\\" is not a number: type a number.\""},
      {"nan", "2,5", "set 2007 nan\nclick IDOK\nmessagebox OK\nclick IDCANCEL\n", nullptr,
       "\"\\\"nan\\\" is not a number: type a number.\""},
      {"beyond a double", "2,5", "set 2007 1e400\nclick IDOK\nmessagebox OK\nclick IDCANCEL\n", nullptr,
       "\"\\\"1e400\\\" is too large to be written as the number it is: type a smaller number.\""},
      {"too large to be written", "2,5", "set 2007 1e300\nclick IDOK\nmessagebox OK\nclick IDCANCEL\n", nullptr,
       "\"\\\"1e300\\\" is too large to be written as the number it is: type a smaller number.\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<ResbufChain> entities;
    entities.push_back(LevelledItem(row.stored));
    const std::vector<std::string> handles =
        info_test::WriteSampleWith("info-sample.dxf", temp_ / "level.dxf", entities);
    qor::test::ProgramRun run = qor::test::RunProgram(
        qor::test::BinDir() + "/cadhost",
        {"--profile", temp_ / "profile", "--script",
         Script("selected handles " + handles[0] + "\ndialog 1023\n" + row.steps), "-o", temp_ / "out.dxf",
         temp_ / "level.dxf", "QOR_INFO.crx", "QOR_ZLEVEL2"},
        temp_);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    if (row.written == nullptr) {
      info_test::ExpectToldAndUnchanged(run.out, row.said);
      continue;
    }
    EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
    qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
    ASSERT_TRUE(read) << read.error.ToString();
    const qor::host::Entity* item = read.drawing->FindEntity(*qor::host::ParseHandle(handles[0]));
    ASSERT_NE(item, nullptr);
    std::string level;
    EXPECT_EQ(ItemDataGetValue(item->chain(), "_ZLEVEL", level), 1);
    EXPECT_EQ(level, row.written);
  }
}

// An item's level "_ZLEVEL" that is no number (empty, letters, one beyond a double, or beyond what a drawing shows)
// is read as missing, as an item without the key: the command says so, naming the item, and takes level 0. The
// height mark of an item without connections (no size: 0 high) has two lines, top and bottom, each the level:
// "0.000 top" and "0.000 bottom"; the sound twin "2,5" reads 2.5 ("2.500 top", "2.500 bottom") without a word. The
// heights dialog opens without a level for such an item and OK writes the level its box then holds, 0.0000.
TEST_F(MarksCadHostTest, ALevelThatIsNoNumberIsToldAndReadAsMissing) {
  const struct {
    const char* stored;
    const char* told;  // the value as the message quotes it; null: nothing told
    const char* top;
    const char* written;  // "_ZLEVEL" after the heights dialog's OK
  } rows[] = {
      {"", "VPH0000-0005 _ZLEVEL \\\"\\\"", "0.000 top", "0.0000"},
      {"abc", "VPH0000-0005 _ZLEVEL \\\"abc\\\"", "0.000 top", "0.0000"},
      {"1e400", "VPH0000-0005 _ZLEVEL \\\"1e400\\\"", "0.000 top", "0.0000"},
      {"2,5", nullptr, "2.500 top", "2,5"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.stored + "\"");
    std::vector<ResbufChain> entities;
    entities.push_back(LevelledItem(row.stored));
    entities.push_back(info_test::MakeChain({{0, "LINE"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
                                             {10, InfoPoint{1500, 6300, 0}}, {11, InfoPoint{1900, 6500, 0}}}));
    const std::vector<std::string> handles =
        info_test::WriteSampleWith("info-sample.dxf", temp_ / "level.dxf", entities);
    const std::string told = row.told != nullptr ? "messagebox OK\n" : "";
    auto run = [&](const std::string& steps, std::vector<std::string> command) {
      std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", Script(steps), "-o",
                                       temp_ / "out.dxf", temp_ / "level.dxf", "QOR_INFO.crx"};
      args.insert(args.end(), command.begin(), command.end());
      return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
    };
    const std::string message = row.told != nullptr
                                    ? std::string("\"Item data that is no number a drawing can use is read as missing, "
                                                  "its default taken: ") + row.told + ".\""
                                    : "";
    qor::test::ProgramRun mark =
        run("selected handles " + handles[1] + " " + handles[0] + "\n" + told, {"QOR_ZLEVEL1", "1000", "50"});
    ASSERT_EQ(mark.exitCode, 0) << mark.err << mark.out;
    EXPECT_EQ(mark.out.find("messagebox") != std::string::npos, row.told != nullptr) << mark.out;
    if (row.told != nullptr) {
      EXPECT_NE(mark.out.find(message), std::string::npos) << mark.out;
    }
    qor::host::DxfReadResult read = qor::host::ReadDxf(temp_ / "out.dxf");
    ASSERT_TRUE(read) << read.error.ToString();
    std::vector<std::string> texts;
    for (const qor::host::Entity& entity : read.drawing->entities()) {
      if (entity.type() == "TEXT") texts.emplace_back(qor::host::TextOf(qor::host::FindInRecord(entity.chain(), 1)));
    }
    ASSERT_EQ(texts.size(), 2u) << mark.out;
    EXPECT_EQ(texts[0], row.top);

    qor::test::ProgramRun dialog =
        run("selected handles " + handles[0] + "\n" + told + "dialog 1023\nclick IDOK\n", {"QOR_ZLEVEL2"});
    ASSERT_EQ(dialog.exitCode, 0) << dialog.err << dialog.out;
    if (row.told != nullptr) {
      EXPECT_NE(dialog.out.find(message), std::string::npos) << dialog.out;
    }
    read = qor::host::ReadDxf(temp_ / "out.dxf");
    ASSERT_TRUE(read) << read.error.ToString();
    const qor::host::Entity* item = read.drawing->FindEntity(*qor::host::ParseHandle(handles[0]));
    ASSERT_NE(item, nullptr);
    std::string level;
    EXPECT_EQ(ItemDataGetValue(item->chain(), "_ZLEVEL", level), 1);
    EXPECT_EQ(level, row.written);
  }
}

// The heights dialog asks for an item block: a plain polyline (3F) is refused with a word on what is missing, and
// nothing changes.
TEST_F(MarksCadHostTest, AnItemsLevelWithoutAnItemSaysSo) {
  qor::test::ProgramRun run = Run(Script("selected handles 3F\nmessagebox OK\n"), {"QOR_ZLEVEL2"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  info_test::ExpectToldAndUnchanged(
      run.out, "\"Select the item whose level is to be set: the picked entities hold no item.\"");
  EXPECT_EQ(run.out.find("guide line"), std::string::npos) << run.out;
}

// The script goes into a private file of a name of its own in the user's runtime folder, made exclusively, and is
// removed when the host has run it; a link planted in the shared temporary folder under the old fixed name "rastr"
// is not followed.
TEST_F(MarksCadHostTest, ARoomOutlineGetsItsRaster) {
  const std::string tmp = temp_ / "tmp";
  const std::string run_ = temp_ / "run";
  std::filesystem::create_directories(tmp);
  const std::string victim = temp_.Write("victim.txt", "someone else's file\n");
  std::filesystem::create_symlink(victim, tmp + "/rastr");
  struct Variable {
    const char* name;
    std::string value;
    std::optional<std::string> saved;
  } variables[] = {{"TMPDIR", tmp, {}}, {"QOR_RUNTIME_DIR", run_, {}}};
  for (Variable& variable : variables) {
    if (const char* saved = std::getenv(variable.name)) variable.saved = saved;
    ::setenv(variable.name, variable.value.c_str(), 1);
  }
  std::vector<std::string> args = {"--profile", temp_ / "profile", "--script",
                                   qor::test::SourceDir() + "/samples/scripts/room-raster.txt", "-o",
                                   temp_ / "out.dxf", qor::test::SourceDir() + "/samples/drawings/entity-kinds.dxf",
                                   "QOR_INFO.crx", "QOR_RASTR", "1000", "50"};
  qor::test::ProgramRun run = qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  for (const Variable& variable : variables) {
    if (variable.saved) {
      ::setenv(variable.name, variable.saved->c_str(), 1);
    } else {
      ::unsetenv(variable.name);
    }
  }
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  const std::string command = "host:\n  command: FILEDIA\\n0\\n_script\\n\"" + run_ + "/ras";
  const std::size_t at = run.out.find(command);
  ASSERT_NE(at, std::string::npos) << run.out;
  const std::size_t name = at + command.size();
  EXPECT_EQ(run.out.substr(run.out.find('"', name) - 4, 4), ".TMP") << run.out.substr(at, 120);
  EXPECT_NE(run.out.find("\"\\nFILEDIA\\n1\\n\ndrawing: 10 added, 0 removed, 0 changed\n  + LINE ", name),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(run_)) << "the script is removed once it has run";
  EXPECT_EQ(temp_.Read("victim.txt"), "someone else's file\n") << "the planted link is not followed";
  qor::test::ExpectCleanAudit(temp_ / "out.dxf");
}

// A raster that cannot be made says why, and the drawing stays as it was: an outline that is not closed (the route
// sample's open polyline 35, picked second), one that encloses nothing (a closed polyline there and back along a
// line), a runtime folder open to other users, one in which no file of a name of its own can be made (its path
// leaves no room for a name) and one whose path would change the host's command (a double quote in it); the raster
// library missing, or a library of its name without its export.
TEST_F(MarksCadHostTest, ARasterThatCannotBeMadeSaysWhy) {
  const std::string open = temp_ / "open";
  std::filesystem::create_directories(open);
  std::filesystem::permissions(open, std::filesystem::perms::all);
  std::string deep = temp_ / "deep";
  while (deep.size() < MAX_PATH) deep += "/folder-of-a-long-name";
  const std::string quoted = temp_ / "a\"quote";
  for (const std::string& folder : {deep, quoted, temp_ / "run"}) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  }
  const std::string samples = qor::test::SourceDir() + "/samples/drawings/";
  qor::test::DxfDrawing flat(qor::test::DxfDrawing::kR2000);
  flat.Line(-10000, -10000, -9000, -10000, "").LwPolyline({{0, 0}, {1000, 0}, {2000, 0}}, 1, "");
  const std::string flatDrawing = temp_.Write("flat.dxf", flat.Text());
  const std::string programs = qor::test::BinDir();
  const struct {
    const char* what;
    std::string drawing;
    const char* pick;
    std::string runtime;
    std::string programs;
    std::string said;
  } rows[] = {
      {"an open outline", samples + "route-sample.dxf", "selected handles 33 35\n", temp_ / "run", programs,
       "\"The room outline is not a closed polyline: it has no raster.\""},
      {"an outline that encloses nothing", flatDrawing, "selected handles 23 24\n", temp_ / "run", programs,
       "\"The raster library QORroom.dll wrote no raster for the outline (one that encloses no area, or a script file "
       "it cannot write): the room has no raster.\""},
      {"a runtime folder open to others", samples + "entity-kinds.dxf", "selected handles 3A 39\n", open, programs,
       "\"The raster's script has no file: the runtime folder " + open +
           " is open to other users (it must be mode 0700).\""},
      {"no room for a name", samples + "entity-kinds.dxf", "selected handles 3A 39\n", deep, programs,
       "\"The raster's script has no file: no file of a name of its own can be made in " + deep + ".\""},
      {"a double quote in the runtime folder's path", samples + "entity-kinds.dxf", "selected handles 3A 39\n", quoted,
       programs, "\"The raster's script " + temp_ / "a\\\"quote" + "/ras"},  // the quote shown as \"

      {"no raster library", samples + "entity-kinds.dxf", "selected handles 3A 39\n", temp_ / "run",
       qor::test::ProgramsWithout(temp_, "QORroom.so"),
       "\"The raster library QORroom.dll cannot be loaded: the room has no raster.\""},
      {"a raster library without its export", samples + "entity-kinds.dxf", "selected handles 3A 39\n",
       temp_ / "run", qor::test::ProgramsWithout(temp_, "QORroom.so", "Wizard.so"),
       "\"The raster library QORroom.dll has no export WriteEntityScript: the room has no raster.\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const qor::test::ScopedVariable runtime("QOR_RUNTIME_DIR", row.runtime.c_str());
    qor::test::ProgramRun run = qor::test::RunProgram(
        row.programs + "/cadhost",
        {"--script", Script(std::string(row.pick) + "messagebox OK\n"), "-o", temp_ / "out.dxf", row.drawing,
         "QOR_INFO.crx", "QOR_RASTR", "1000", "50"},
        temp_);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find("result: 0 ("), std::string::npos) << run.out;
    info_test::ExpectToldAndUnchanged(run.out, row.said);
    EXPECT_EQ(run.out.find("FILEDIA"), std::string::npos) << run.out;
  }
  EXPECT_TRUE(std::filesystem::is_empty(temp_ / "run")) << "no script is left behind";
}

TEST(RoomRasterTest, APathThatWouldChangeTheCommandIsRefused) {
  EXPECT_EQ(RasterScriptCommand("/run/user/7/qor/ras1A.TMP"),
            "FILEDIA\n0\n_script\n\"/run/user/7/qor/ras1A.TMP\"\nFILEDIA\n1\n");
  EXPECT_EQ(RasterScriptCommand("/tmp/a\"b/ras1.TMP"), std::nullopt);
  EXPECT_EQ(RasterScriptCommand("/tmp/a\nERASE\nALL\n/ras1.TMP"), std::nullopt);
}

TEST_F(MarksCadHostTest, ALineAndADuctAreNotJoined) {
  qor::test::ProgramRun run =
      Run(Script("selected handles 3E 3A\nmessagebox OK \"two polylines\"\n"), {"QOR_PLEAT"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: -1 ("), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("drawing: 0 added, 0 removed, 0 changed\n"), std::string::npos) << run.out;
}

}  // namespace

// The export driver: the plug-in chosen by the export target, loaded from a folder for the one export; the
// failures a user sees (a missing plug-in, one that breaks the interface) and the text plug-in's file.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "evaluate/items_evaluate.h"
#include "library_resources.h"
#include "shown_boxes.h"
#include "support/temp_dir.h"
#include "win/atomic_file.h"

namespace qor::evaluate::test {
namespace {

class ExportDriverTest : public ::testing::Test {
 protected:
  ExportDriverTest()
      : evaluation_(T::evalBuildingServices, "V", "Software\\Test\\", "", "C:\\templates\\", "", "") {
    auto items = std::make_unique<CQvDatTable>("QOR");
    items->m_title = "Items of the drawing";
    AddColumns(*items, {{1, "ID"}, {2, "_TYPE"}, {3, "Length", 0, T::cellReal}});
    AddItem(*items, {{1, "VPK0100-0001"}, {2, "12"}});
    AddItem(*items, {{1, "VPH0000-0006"}, {2, "387"}, {3, 4.5}});
    evaluation_.AddTable(std::move(items));
    auto second = std::make_unique<CQvDatTable>("Second");
    AddColumns(*second, {{1, "Name"}});
    AddItem(*second, {{1, "Kl\xe1\x9ain"}});
    evaluation_.AddTable(std::move(second));
    boxes_.Take();
    setenv("QOR_EXPORT_TEXT", (dir_ / "out.txt").c_str(), 1);
  }
  ~ExportDriverTest() override { unsetenv("QOR_EXPORT_TEXT"); }

  // The folder of the built plug-ins, with its separator.
  static std::string PluginFolder() { return qor::test::BinDir() + "/"; }

  // A folder holding the built library `built` under the plug-in name `name`.
  std::string FolderWith(const std::string& built, const std::string& name) {
    std::filesystem::copy_file(qor::test::BinDir() + "/" + built, dir_ / name);
    return dir_.path() + "/";
  }

  qor::test::TempDir dir_;
  LibraryResources resources_;
  ShownBoxes boxes_;
  CQvDatItemsEvaluate evaluation_;
};

TEST_F(ExportDriverTest, MissingPluginIsReportedByName) {
  struct Case {
    T::QvTabExport kind;
    const char* shown;
  };
  const Case cases[] = {
      {T::exportWord, "CQvDatItemsEvaluate::ItemsEvaluateExport: Error\nCannot load: QvEvaluateExpWord.dll\n"},
      {T::exportExcel, "CQvDatItemsEvaluate::ItemsEvaluateExport: Error\nCannot load: QvEvaluateExpExcel.dll\n"},
      {T::exportOpenOffice,
       "CQvDatItemsEvaluate::ItemsEvaluateExport: Error\nCannot load: QvEvaluateExpOOo.dll\n"
       "Is OpenOffice.org installed?\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, c.kind, PluginFolder()), -1) << c.kind;
    EXPECT_EQ(boxes_.Take(), c.shown);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.txt"));
}

TEST_F(ExportDriverTest, KindOutsideTheTargetsIsRefusedSilently) {
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, static_cast<T::QvTabExport>(8), PluginFolder()), -1);
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, static_cast<T::QvTabExport>(-1), PluginFolder()), -1);
  EXPECT_EQ(boxes_.Take(), "");
}

// The save step's file dialog cancelled (no script step): nothing is saved or exported, and nothing is shown.
TEST_F(ExportDriverTest, AnExportThatSavesFirstStopsWhenTheSaveIsCancelled) {
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportItabOnly, PluginFolder()), -1);
  evaluation_.m_saveToItab = true;
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportText, PluginFolder()), -1);
  EXPECT_EQ(boxes_.Take(), "");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.txt"));
}

TEST_F(ExportDriverTest, PluginThatBreaksTheInterfaceReportsFailure) {
  const std::string noExports = FolderWith("QvEvaluateExpNoExports.so", "QvEvaluateExpWord.so");
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportWord, noExports), -1);
  EXPECT_EQ(boxes_.Take(),
            "CQvDatItemsEvaluate::ItemsEvaluateExport: Error\nNothing was exported by: QvEvaluateExpWord.dll\n"
            "The library has no export functions.\n");

  const std::string noObject = FolderWith("QvEvaluateExpNoObject.so", "QvEvaluateExpExcel.so");
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportExcel, noObject), -1);
  EXPECT_EQ(boxes_.Take(),
            "CQvDatItemsEvaluate::ItemsEvaluateExport: Error\nNothing was exported by: QvEvaluateExpExcel.dll\n"
            "The library made no export object.\n");
}

TEST_F(ExportDriverTest, TextPluginWritesTheGoldenFile) {
  struct Case {
    T::QvTabExport kind;
    const char* golden;
  };
  for (const Case& c : {Case{T::exportText, "text_export_tab.txt"}, Case{T::exportTextMode1, "text_export_aligned.txt"}}) {
    EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, c.kind, PluginFolder()), 1);
    EXPECT_EQ(dir_.Read("out.txt"), dir_.Read(qor::test::SourceDir() + "/evaluate/engine/tests/data/" + c.golden))
        << c.golden;
    EXPECT_EQ(boxes_.Take(), "Text export: The evaluation was written to:\n" + (dir_ / "out.txt") + "\n");
  }
}

// Every kind of field: integers, reals with no decimals and with more than nine (nine are written), a comma as
// the decimal separator, a disabled column, cells out of column order, missing cells, an item without cells and
// blanks at the end of a line's last fields (the aligned mode drops them, the TAB mode keeps them).
TEST_F(ExportDriverTest, TextPluginWritesEveryKindOfField) {
  evaluation_.m_tables.clear();
  evaluation_.m_decimalSeparator = ',';
  auto kinds = std::make_unique<CQvDatTable>("Kinds");
  AddColumns(*kinds, {{1, "Name"}, {2, "Hidden"}, {3, "Count", 0, T::cellInt}, {4, "Length", 0, T::cellReal},
                      {5, "Area", 0, T::cellReal}, {6, "Note"}});
  kinds->m_columns[1]->m_enabled = false;
  kinds->m_columns[3]->SetColumnDimDec(0);
  kinds->m_columns[4]->SetColumnDimDec(12);
  AddItem(*kinds, {{1, "Bend"}, {2, "hidden"}, {3, 42}, {4, 2.5}, {5, 0.1}, {6, "ok  "}});
  AddItem(*kinds, {{6, "last"}, {1, "Tee"}, {4, -1234.5678}, {3, -7}});
  AddItem(*kinds, {});
  AddItem(*kinds, {{1, "Elbow  "}, {5, 1e20}, {3, 2147483647}});
  AddItem(*kinds, {{1, "Reducer"}, {4, 3.5}, {5, -0.0000000004}, {6, "wide note"}});
  evaluation_.AddTable(std::move(kinds));
  for (const auto& [kind, golden] : {std::pair{T::exportText, "text_export_kinds_tab.txt"},
                                     std::pair{T::exportTextMode1, "text_export_kinds_aligned.txt"}}) {
    EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, kind, PluginFolder()), 1);
    EXPECT_EQ(dir_.Read("out.txt"), dir_.Read(qor::test::SourceDir() + "/evaluate/engine/tests/data/" + golden))
        << golden;
    boxes_.Take();
  }
}

// A TAB or a line end inside a value, a column title or a table's title is written as a blank: every row keeps
// one field per column and one line.
TEST_F(ExportDriverTest, TextPluginWritesSeparatorsInsideAFieldAsBlanks) {
  evaluation_.m_tables.clear();
  auto table = std::make_unique<CQvDatTable>("Ducts");
  table->m_title = "Duct\tlist";
  AddColumns(*table, {{1, "Name"}, {2, "No\nte"}});
  AddItem(*table, {{1, "a\tb"}, {2, "line1\r\nline2"}});
  AddItem(*table, {{1, "x\ny"}, {2, "z\r"}});
  evaluation_.AddTable(std::move(table));
  struct Case {
    T::QvTabExport kind;
    const char* text;
  };
  const Case cases[] = {
      {T::exportText, "Duct list\r\nName\tNo te\r\na b\tline1  line2\r\nx y\tz \r\n"},
      // Aligned: the first column as wide as "Name" and two blanks; the last field's closing blank dropped.
      {T::exportTextMode1, "Duct list\r\nName  No te\r\na b   line1  line2\r\nx y   z\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, c.kind, PluginFolder()), 1);
    EXPECT_EQ(dir_.Read("out.txt"), c.text) << c.kind;
    boxes_.Take();
  }
}

// The rows of the flat table and the sum rows. Duct: 3 pieces of 2.5 m weighing 1.5 each; Spare (kind -100, sorted
// last and left out of the real sums); Set: no numbers of its own, its two sub-items give two rows under its name. Totals: pieces
// 3 + 1 + 2 + 1 = 7 (integers count every row); length 2.5 + 1.25 + 0.5 = 4.25 (without the spare's 10); weight,
// a quantity per piece, 1.5 x 3 = 4.5. Count and length share the label "Total", the weight has its own row; the
// summed text column has no total.
TEST_F(ExportDriverTest, TextPluginWritesSubItemRowsAndTheSumRows) {
  evaluation_.m_tables.clear();
  auto table = std::make_unique<CQvDatTable>("Sums");
  AddColumns(*table, {{1, "Name"}, {2, "Count", T::colCount, T::cellInt}, {3, "Length", T::colQuantity, T::cellReal},
                      {4, "Weight", T::colPerPiece, T::cellReal}, {5, "Note"}});
  for (const auto& column : table->m_columns) {
    column->m_sum = column->m_columnID != 1;
    column->m_sumRowLabel = column->m_columnID == 4 ? "Weight" : "Total";
  }
  AddItem(*table, {{1, "Duct"}, {2, 3}, {3, 2.5}, {4, 1.5}});
  AddItem(*table, {{1, "Spare"}, {2, 1}, {3, 10.0}, {4, 2.0}}, -100);
  CQvDatTableItem* set = AddItem(*table, {{1, "Set"}});
  AddSubItem(*set, {{2, 2}, {3, 1.25}});
  AddSubItem(*set, {{2, 1}, {3, 0.5}, {5, "end"}});
  evaluation_.AddTable(std::move(table));
  evaluation_.m_mergeItems = false;
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportText, PluginFolder()), 1);
  EXPECT_EQ(dir_.Read("out.txt"),
            "Sums\r\n"
            "Name\tCount\tLength\tWeight\tNote\r\n"
            "Duct\t3\t2.50\t1.50\t\r\n"
            "Set\t2\t1.25\t\t\r\n"
            "Set\t1\t0.50\t\tend\r\n"
            "Spare\t1\t10.00\t2.00\t\r\n"
            "Total\t7\t4.25\t\t\r\n"
            "Weight\t\t\t4.50\t\r\n");
}

// An evaluation whose merged copy holds no table (the export keeps only tables with columns and items) writes no
// file and says so; the dialog stays open (a negative answer).
TEST_F(ExportDriverTest, AnExportWithNothingToWriteSaysSo) {
  evaluation_.m_tables.clear();
  auto empty = std::make_unique<CQvDatTable>("Empty");
  AddColumns(*empty, {{1, "Name"}});
  evaluation_.AddTable(std::move(empty));
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportText, PluginFolder()), -1);
  EXPECT_EQ(boxes_.Take(), "Text export: Nothing was exported: the evaluation holds no table with items.\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.txt"));
}

TEST_F(ExportDriverTest, TextPluginReportsAFileItCannotWrite) {
  setenv("QOR_EXPORT_TEXT", (dir_.Write("file", "x") + "/below/out.txt").c_str(), 1);
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportText, PluginFolder()), -1);
  EXPECT_NE(boxes_.Take().find("cannot write the file"), std::string::npos);
}

// The text file is written anew beside the old one, which it then replaces: a write that fails at any step (a full
// disk here) leaves the old file as it was and nothing beside it, and is told; a file nobody may write is not
// replaced. A write that succeeds replaces the old file and keeps its permissions.
TEST_F(ExportDriverTest, TextPluginKeepsTheOldFileWhenItsWriteFails) {
  const std::string old = "the previous evaluation\r\n";
  for (int step = 0; step < qor::win::atomic_file::kStepCount; ++step) {
    SCOPED_TRACE(step);
    dir_.Write("out.txt", old);
    qor::win::atomic_file::ScopedFault fault(static_cast<qor::win::atomic_file::Step>(step), ENOSPC);
    EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportText, PluginFolder()), -1);
    EXPECT_EQ(boxes_.Take(), "Text export: The text export cannot write the file:\n" + (dir_ / "out.txt") + "\n");
    EXPECT_EQ(dir_.Read("out.txt"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), std::filesystem::directory_iterator()),
              1)
        << "nothing left beside it";
  }

  ::chmod((dir_ / "out.txt").c_str(), 0444);
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportText, PluginFolder()), -1);
  EXPECT_NE(boxes_.Take().find("cannot write the file"), std::string::npos);
  EXPECT_EQ(dir_.Read("out.txt"), old);

  ::chmod((dir_ / "out.txt").c_str(), 0640);
  EXPECT_EQ(evaluation_.ItemsEvaluateExport(nullptr, T::exportText, PluginFolder()), 1);
  EXPECT_EQ(dir_.Read("out.txt"),
            dir_.Read(qor::test::SourceDir() + "/evaluate/engine/tests/data/text_export_tab.txt"));
  struct stat written {};
  ASSERT_EQ(::stat((dir_ / "out.txt").c_str(), &written), 0);
  EXPECT_EQ(written.st_mode & 0777, 0640u);
  boxes_.Take();
}

// A file that gives no evaluation is named with the reason in a warning box, which says the evaluation goes on
// without it; the evaluation and the file stay as they were. The damage is done to a file this evaluation saved: its
// bytes 0 to 7 are the two magic numbers, 8 to 11 the version, 12 to 15 the table count.
TEST_F(ExportDriverTest, AFileThatCannotBeReadIsNamedWithTheReasonAndAddsNothing) {
  ASSERT_TRUE(evaluation_.ItemsEvaluateSaveToPath((dir_ / "saved.itab").c_str()));
  const std::string saved = dir_.Read("saved.itab");
  ASSERT_GT(saved.size(), 40u);
  const auto changed = [&saved](std::size_t at, char byte) {
    std::string bytes = saved;
    bytes[at] = byte;
    return bytes;
  };
  const std::string opened = "The file cannot be opened: it is missing, a folder, or not readable.";
  const std::string damaged =
      "The file is damaged: its evaluation breaks off (the file was cut short) or holds values no evaluation has.";
  struct Case {
    const char* name;
    std::string bytes;  // the file's bytes; "-" for no file, "/" for a folder
    std::string reason;
  };
  const Case cases[] = {
      {"missing", "-", opened},
      {"folder", "/", opened},
      {"empty", "", "The file is empty."},
      {"text", "Items: VPH0000-0006 4,5 m\r\n", "The file holds no evaluation."},
      {"cut inside the magic numbers", saved.substr(0, 5), damaged},
      {"cut after the header", saved.substr(0, 16), damaged},
      {"cut in the middle", saved.substr(0, saved.size() / 2), damaged},
      {"cut by its last byte", saved.substr(0, saved.size() - 1), damaged},
      {"magic number flipped", changed(0, '\x38'), "The file holds no evaluation."},
      {"version flipped", changed(8, '\x04'), "The evaluation in the file was saved by a newer version."},
      {"table count flipped", changed(12, '\x7F'), damaged},
      {"bytes after the evaluation", saved + "more", damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ / "added.itab";
    std::filesystem::remove_all(path);
    if (c.bytes == "/") {
      std::filesystem::create_directory(path);
    } else if (c.bytes != "-") {
      dir_.Write("added.itab", c.bytes);
    }
    evaluation_.m_messageTitle = "Evaluation";
    EXPECT_FALSE(evaluation_.AddItemsEvaluateFromPath(nullptr, path.c_str()));
    EXPECT_EQ(boxes_.Take(), "Evaluation: The evaluation file cannot be read:\n" + path + "\n" + c.reason +
                                 "\nIt is not added: the evaluation goes on without it.\n");
    EXPECT_EQ(evaluation_.GetTableCount(), 2);
    EXPECT_EQ(evaluation_.GetTable(0)->GetItemCount(), 2);
    if (c.bytes != "-" && c.bytes != "/") {
      EXPECT_EQ(dir_.Read("added.itab"), c.bytes) << "the file is left as it is";
    }
  }
}

TEST_F(ExportDriverTest, SavedEvaluationIsAddedBack) {
  ASSERT_TRUE(evaluation_.ItemsEvaluateSaveToPath((dir_ / "saved").c_str()));
  ASSERT_TRUE(std::filesystem::exists(dir_ / "saved.itab"));
  EXPECT_TRUE(evaluation_.AddItemsEvaluateFromPath(nullptr, (dir_ / "saved.itab").c_str()));
  EXPECT_EQ(boxes_.Take(), "");
  EXPECT_EQ(evaluation_.GetTable(0)->GetItemCount(), 4);
}

TEST_F(ExportDriverTest, FileTimeTextIsEmptyWithoutAFile) { EXPECT_EQ(evaluation_.GetFileTimeStr(), ""); }

}  // namespace
}  // namespace qor::evaluate::test

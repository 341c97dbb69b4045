// Table templates ("ttab"): the golden file of a table, read back into a table set up otherwise; templates that are
// foreign or cut change nothing; older versions; user columns; the last and the initial template with their folders
// and masks.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "itab_golden.h"
#include "win/atomic_file.h"
#include "win/profile.h"

namespace {

using namespace qor::evaluate::test;

// The table of the golden template.
std::unique_ptr<CQvDatTable> MakeTemplateTable() {
  auto table = std::make_unique<CQvDatTable>("Rooms");
  auto name = NewColumn(1, 0, "Room\nname");
  name->m_caption = "Room\nname";
  name->m_widthSet = true;
  name->m_width = 12.5;
  name->m_columnDimDec = 2;
  name->m_columnDimRnd = 0.0001;
  table->m_columns.push_back(std::move(name));
  auto area = NewColumn(2, 0, "Area");
  area->m_order = 1;
  area->m_cellType = T::cellReal;
  area->m_units = {T::unitSquareMetre};
  area->m_columnUnit = T::unitSquareMetre;
  area->m_sum = true;
  area->m_sumRowLabel = "Total";
  area->m_sumGroupBy = {1};
  area->m_sumShown = {2, 99};
  area->m_alignment = 2;
  area->m_columnDimDec = 2;
  area->m_columnDimRnd = 0.01;
  area->m_groupName = "G1";
  table->m_columns.push_back(std::move(area));
  auto note = NewColumn(5001, 0, "Note");
  note->m_order = 2;
  note->m_enabled = false;
  note->m_columnType = T::colUser;
  note->m_width = 123.4567;
  note->m_columnDimDec = 2;
  table->m_columns.push_back(std::move(note));
  table->m_sortByColumnID = 2;
  table->m_filterMask = "A*";
  table->m_filterMode = 1;
  table->m_sort.RemoveAll();
  table->m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(2, CQvDatSortItem::sortDescending));
  table->m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(1, CQvDatSortItem::sortAscending));
  table->m_separator = "\n";
  table->m_enableByContent = true;
  table->m_hideEmptyColumns = true;
  table->m_joinBySpace = true;
  return table;
}

// The template of that table, line by line.
std::string GoldenTtab() {
  return Lines({
      "QvItemsEvaluate: Template table", "12", "Rooms",
      "3",  // columns
      // Room name: version, enabled, escaped title and caption, width set, width, unit, sum, label, three lists,
      // alignment, decimals, rounding step, group and merge names.
      "5", "1", "Room\\nname", "Room\\nname", "1", "12.5", "0", "0", "", "0", "0", "0", "0", "2", "0.0001", "", "",
      // Area: grouped by the room name, shows itself (the unknown ID 99 is left out).
      "5", "1", "Area", "Area", "0", "20", "23", "1", "Total", "1", "Room\\nname", "1", "Area", "0", "2", "2", "0.01",
      "G1", "",
      // Note, a user column: its title is marked with $$; 123.4567 keeps six digits.
      "5", "0", "Note$$", "Note", "0", "123.457", "0", "0", "", "0", "0", "0", "0", "2", "0", "", "",
      "Area",                // sort column
      "0", "", "A*", "1", "0", "1",  // merge by leader, lintel key, mask, mode, kind filter, option flag
      "2", "Area", "1", "Room\\nname", "0",  // sort levels
      "\\n",                 // separator: a line break
      "1", "1", "0", "0", "1",  // by content, hide empty, block attributes, coordinates, join by space
  });
}

std::string SaveTemplateText(const CQvDatTable& table) {
  std::ostringstream out;
  EXPECT_TRUE(table.SaveTemplate(out));
  return out.str();
}

bool LoadTemplateText(CQvDatTable& table, const std::string& text) {
  std::istringstream in(text);
  return table.LoadTemplate(in);
}

// The table of the golden template set up otherwise: columns in another order and format, no user column.
std::unique_ptr<CQvDatTable> MakeOtherSetup() {
  auto table = std::make_unique<CQvDatTable>("Rooms");
  auto area = NewColumn(2, 0, "Area");
  area->m_cellType = T::cellReal;
  area->m_units = {T::unitSquareMetre};
  area->m_width = 5.0;
  table->m_columns.push_back(std::move(area));
  auto name = NewColumn(1, 0, "Room\nname");
  name->m_order = 1;
  name->m_enabled = false;
  table->m_columns.push_back(std::move(name));
  table->m_sort.SetDefault();
  return table;
}

// Everything of a table a template may change, as text.
std::string Describe(const CQvDatTable& table) {
  std::string text = SaveTemplateText(table);
  for (const auto& column : table.m_columns) {
    text += column->m_title + (column->m_noTemplate ? " not in template" : "") + " order " +
            std::to_string(column->m_order) + "\n";
  }
  return text;
}

TEST(TtabFile, WriterGivesTheGoldenTemplate) {
  EXPECT_EQ(SaveTemplateText(*MakeTemplateTable()), GoldenTtab());
}

TEST(TtabFile, GoldenTemplateAppliedToAnotherSetupGivesTheSameTemplate) {
  auto table = MakeOtherSetup();
  ASSERT_TRUE(LoadTemplateText(*table, GoldenTtab()));
  ASSERT_EQ(table->GetColumnCount(), 3);
  const CQvDatTableColumn* note = table->GetPtrFromStrTitle("Note");
  ASSERT_NE(note, nullptr) << "the user column is created";
  EXPECT_EQ(note->m_columnType, T::colUser);
  EXPECT_GT(note->GetColumnID(), CQvDatTable::kFirstUserColumnID - 1);
  EXPECT_DOUBLE_EQ(note->m_width, 123.457) << "widths come back with six significant digits";
  EXPECT_EQ(table->GetColumn(0)->m_title, "Room\nname");
  EXPECT_EQ(table->GetPtrFromColumnID(2)->m_sumGroupBy, (std::vector<unsigned int>{1}));
  EXPECT_EQ(table->m_separator, "\n");
  // Written again it is the golden template, but for the width read back rounded and the new ID of Note.
  auto expected = MakeTemplateTable();
  expected->GetPtrFromStrTitle("Note")->m_width = 123.457;
  EXPECT_EQ(SaveTemplateText(*table), SaveTemplateText(*expected));
}

// A column the template does not know (a key of this drawing the other lacked) is new to it, not hidden by the user:
// it stays shown, after the template's shown columns, and hidden it stays hidden.
TEST(TtabFile, ColumnMissingFromTheTemplateStaysAsItWasAfterTheTemplateColumns) {
  auto table = MakeOtherSetup();
  auto extra = NewColumn(3, 0, "Extra");
  table->m_columns.insert(table->m_columns.begin(), std::move(extra));
  ASSERT_TRUE(LoadTemplateText(*table, GoldenTtab()));
  ASSERT_EQ(table->GetColumnCount(), 4);
  EXPECT_EQ(table->GetColumn(0)->m_title, "Room\nname");
  EXPECT_EQ(table->GetColumn(1)->m_title, "Area");
  const CQvDatTableColumn* extraRead = table->GetColumn(2);
  EXPECT_EQ(extraRead->m_title, "Extra");
  EXPECT_TRUE(extraRead->m_enabled);
  EXPECT_TRUE(extraRead->m_noTemplate);
  EXPECT_EQ(table->GetColumn(3)->m_title, "Note");
  EXPECT_FALSE(table->GetColumn(3)->m_noTemplate);
  auto hidden = MakeOtherSetup();
  auto hiddenExtra = NewColumn(3, 0, "Extra");
  hiddenExtra->m_enabled = false;
  hidden->m_columns.insert(hidden->m_columns.begin(), std::move(hiddenExtra));
  ASSERT_TRUE(LoadTemplateText(*hidden, GoldenTtab()));
  EXPECT_FALSE(hidden->GetPtrFromStrTitle("Extra")->m_enabled);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table->GetColumn(i)->m_order, i);
}

TEST(TtabFile, UserColumnPresentTakesTheTemplatesSettings) {
  auto table = MakeOtherSetup();
  CQvDatTableColumn* note = table->AddUserColumn("Note");
  ASSERT_NE(note, nullptr);
  const unsigned int id = note->GetColumnID();
  ASSERT_TRUE(LoadTemplateText(*table, GoldenTtab()));
  EXPECT_EQ(table->GetColumnCount(), 3) << "no second Note";
  EXPECT_EQ(table->GetPtrFromStrTitle("Note")->GetColumnID(), id);
  EXPECT_FALSE(table->GetPtrFromStrTitle("Note")->m_noTemplate);
  EXPECT_DOUBLE_EQ(table->GetPtrFromStrTitle("Note")->m_width, 123.457);
}

// A user column's sum lists that name user columns the template adds (itself, and one further on) keep them
// through a save and a load into a table without them.
TEST(TtabFile, SumListsNamingUserColumnsOfTheTemplateSurviveTheRoundTrip) {
  auto author = MakeOtherSetup();
  CQvDatTableColumn* first = author->AddUserColumn("First");
  CQvDatTableColumn* second = author->AddUserColumn("Second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  first->m_sum = true;
  first->m_sumGroupBy = {second->GetColumnID()};
  first->m_sumShown = {first->GetColumnID()};
  first->m_sumAdded = {second->GetColumnID(), 2};
  const std::string text = SaveTemplateText(*author);

  auto reader = MakeOtherSetup();
  ASSERT_TRUE(LoadTemplateText(*reader, text));
  const CQvDatTableColumn* readFirst = reader->GetPtrFromStrTitle("First");
  const CQvDatTableColumn* readSecond = reader->GetPtrFromStrTitle("Second");
  ASSERT_NE(readFirst, nullptr);
  ASSERT_NE(readSecond, nullptr);
  EXPECT_EQ(readFirst->m_sumGroupBy, (std::vector<unsigned int>{readSecond->GetColumnID()}));
  EXPECT_EQ(readFirst->m_sumShown, (std::vector<unsigned int>{readFirst->GetColumnID()}));
  EXPECT_EQ(readFirst->m_sumAdded, (std::vector<unsigned int>{readSecond->GetColumnID(), 2}));
  EXPECT_EQ(SaveTemplateText(*reader), text);
}

struct RejectCase {
  const char* name;
  std::string text;
};

class TtabRejected : public ::testing::TestWithParam<RejectCase> {};

TEST_P(TtabRejected, ChangesNothingNotEvenTheSwitches) {
  auto table = MakeOtherSetup();
  table->m_enableByContent = true;
  table->m_hideEmptyColumns = true;
  table->m_filterBlockAttrib = true;
  table->m_coordinateMultiply = true;
  const std::string before = Describe(*table);
  EXPECT_FALSE(LoadTemplateText(*table, GetParam().text));
  EXPECT_EQ(Describe(*table), before);
  EXPECT_TRUE(table->m_filterBlockAttrib);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TtabRejected,
    ::testing::Values(RejectCase{"NotATemplate", "something else\r\n12\r\nRooms\r\n"},
                      RejectCase{"AnotherTable", Replaced(GoldenTtab(), "\r\nRooms\r\n", "\r\nRoomz\r\n")},
                      RejectCase{"NameInAnotherCase", Replaced(GoldenTtab(), "\r\nRooms\r\n", "\r\nrooms\r\n")},
                      RejectCase{"NewerVersion", Replaced(GoldenTtab(), "\r\n12\r\n", "\r\n13\r\n")},
                      RejectCase{"ColumnCountNotANumber", Replaced(GoldenTtab(), "Rooms\r\n3\r\n", "Rooms\r\nx\r\n")},
                      RejectCase{"Empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TtabFile, EveryCutTemplateIsRefusedAndChangesNothing) {
  const std::string golden = GoldenTtab();
  // Without its last line end the template is still whole.
  for (size_t length = 0; length + 2 < golden.size(); ++length) {
    auto table = MakeOtherSetup();
    const std::string before = Describe(*table);
    EXPECT_FALSE(LoadTemplateText(*table, golden.substr(0, length))) << "cut at " << length;
    EXPECT_EQ(Describe(*table), before) << "cut at " << length;
  }
}

// A template of an older version with no columns, the given mask, and the rest of the fields `rest`.
std::string OldTemplate(int version, const std::vector<std::string>& rest) {
  std::vector<std::string> lines{"QvItemsEvaluate: Template table", std::to_string(version), "Rooms", "0", ""};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return Lines(lines);
}

TEST(TtabFile, VersionSixKeepsTheSortLevelsAndVersionSevenReplacesThem) {
  auto six = MakeOtherSetup();
  ASSERT_EQ(six->m_sort.GetSortCount(), 1);
  ASSERT_TRUE(LoadTemplateText(*six, OldTemplate(6, {"0", "", "M*", "0", "0", "1"})));
  EXPECT_EQ(six->m_sort.GetSortCount(), 1);
  EXPECT_EQ(six->m_filterMask, "M*");
  EXPECT_EQ(six->m_separator, ", ") << "a version-6 template has no separator";

  auto seven = MakeOtherSetup();
  ASSERT_TRUE(LoadTemplateText(*seven, OldTemplate(7, {"0", "", "M*", "0", "0", "1", "1", "Area", "1"})));
  ASSERT_EQ(seven->m_sort.GetSortCount(), 1);
  EXPECT_EQ(seven->m_sort.GetSort(0)->m_columnID, 2u);
  EXPECT_EQ(seven->m_sort.GetSort(0)->m_sortType, CQvDatSortItem::sortDescending);
  EXPECT_TRUE(seven->GetColumn(0)->m_enabled) << "no column record: every column stays as it was";
}

TEST(TtabFile, NumbersAreWrittenInTheGeneralFormat) {
  CQvDatTable table("N");
  auto column = NewColumn(1, 0, "W");
  column->m_width = 20.0;
  column->m_columnDimRnd = 0.05;
  table.m_columns.push_back(std::move(column));
  const std::string text = SaveTemplateText(table);
  EXPECT_NE(text.find("\r\n20\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n0.05\r\n"), std::string::npos);
}

TEST(TtabFile, PathMasks) {
  EXPECT_EQ(CQvDatTable::convertPathFullToMask("C:\\DATA\\Template\\a.ttab", "c:\\data\\template\\"), "?a.ttab");
  EXPECT_EQ(CQvDatTable::convertPathMaskToFull("?a.ttab", "D:\\X\\Template\\"), "D:\\X\\Template\\a.ttab");
  EXPECT_EQ(CQvDatTable::convertPathFullToMask("E:\\other.ttab", "c:\\data\\template\\"), "E:\\other.ttab");
}

class TtabFiles : public FilesTest {};

TEST_F(TtabFiles, TemplateFileIsTheGoldenOneAndWritesAtomically) {
  const auto table = MakeTemplateTable();
  const std::string path = PathOf("rooms.ttab");
  ASSERT_TRUE(table->SaveTemplate(path.c_str()));
  EXPECT_EQ(ReadBytes("rooms.ttab"), GoldenTtab());
  for (int step = 0; step < qor::win::atomic_file::kStepCount; ++step) {
    qor::win::atomic_file::ScopedFault fault(static_cast<qor::win::atomic_file::Step>(step), EIO);
    EXPECT_FALSE(MakeOtherSetup()->SaveTemplate(path.c_str())) << step;
    EXPECT_EQ(ReadBytes("rooms.ttab"), GoldenTtab()) << step;
  }
  EXPECT_FALSE(table->SaveTemplate(PathOf("missing\\rooms.ttab").c_str()));
}

// The path reader answers whether the template was taken: a readable file that holds no template of this table
// is as unusable as a missing one, and neither changes the table.
TEST_F(TtabFiles, PathReaderIsFalseUnlessTheFileHoldsThisTablesTemplate) {
  WriteBytes("other.ttab", Replaced(GoldenTtab(), "\r\nRooms\r\n", "\r\nOther\r\n"));
  WriteBytes("cut.ttab", GoldenTtab().substr(0, GoldenTtab().size() / 2));
  WriteBytes("rooms.ttab", GoldenTtab());
  auto table = MakeOtherSetup();
  const std::string before = Describe(*table);
  for (const char* file : {"other.ttab", "cut.ttab", "missing.ttab"}) {
    EXPECT_FALSE(table->LoadTemplate(PathOf(file).c_str())) << file;
    EXPECT_EQ(Describe(*table), before) << file;
  }
  EXPECT_TRUE(table->LoadTemplate(PathOf("rooms.ttab").c_str()));
  EXPECT_NE(Describe(*table), before);
}

TEST_F(TtabFiles, LastTemplateIsWrittenWhenModifiedAndDeletedOtherwise) {
  const std::string dir = Folder();
  auto table = MakeTemplateTable();
  table->m_templateModified = true;
  ASSERT_TRUE(table->SaveTemplateLast(dir.c_str(), ""));
  EXPECT_EQ(ReadBytes("Template\\Rooms\\TemplateLast.ttab"), GoldenTtab()) << "the table's name is the folder";
  ASSERT_TRUE(table->SaveTemplateLast(dir.c_str(), "Lintels"));
  EXPECT_EQ(ReadBytes("Template\\Lintels\\TemplateLast.ttab"), GoldenTtab());

  auto reader = MakeOtherSetup();
  ASSERT_TRUE(reader->LoadTemplateLast(dir.c_str(), ""));
  EXPECT_TRUE(reader->m_templateModified);
  EXPECT_NE(reader->GetPtrFromStrTitle("Note"), nullptr);

  table->m_templateModified = false;
  ASSERT_TRUE(table->SaveTemplateLast(dir.c_str(), ""));
  EXPECT_EQ(ReadBytes("Template\\Rooms\\TemplateLast.ttab"), "");
  ASSERT_TRUE(reader->LoadTemplateLast(dir.c_str(), ""));
  EXPECT_FALSE(reader->m_templateModified);
  EXPECT_FALSE(reader->SaveTemplateLast(nullptr, ""));
}

TEST_F(TtabFiles, InitialTemplateIsKeptMaskedBesideTheRecentTemplates) {
  const std::string dir = Folder();
  auto table = MakeTemplateTable();
  table->m_templatePath = dir + "Template\\mine\\rooms.ttab";
  table->m_lastTemp.AddPath((dir + "Template\\a.ttab").c_str());
  table->m_lastTemp.AddPath("D:\\elsewhere\\b.ttab");
  ASSERT_TRUE(table->SaveTemplate(table->m_templatePath.c_str()) == false) << "its folder does not exist yet";
  ASSERT_TRUE(table->SaveInitalTemplate(dir.c_str(), ""));
  ASSERT_TRUE(table->SaveTemplate(table->m_templatePath.c_str())) << "the initial template created its folder";
  EXPECT_EQ(ReadBytes("Template\\templateInital.ini"),
            "[Rooms]\r\ntemplate=?mine\\rooms.ttab\r\ntemplateLast_Count=2\r\ntemplateLast_1=?a.ttab\r\n"
            "templateLast_2=D:\\elsewhere\\b.ttab\r\n");

  auto reader = MakeOtherSetup();
  ASSERT_TRUE(reader->LoadInitalTemplate(dir.c_str(), ""));
  EXPECT_EQ(reader->m_templatePath, table->m_templatePath);
  EXPECT_NE(reader->GetPtrFromStrTitle("Note"), nullptr) << "the initial template was applied";
  EXPECT_EQ(reader->m_lastTemp.m_paths, table->m_lastTemp.m_paths);

  CQvDatTable empty("Rooms");
  EXPECT_TRUE(empty.LoadInitalTemplate(dir.c_str(), ""));
  EXPECT_TRUE(empty.m_templatePath.empty()) << "a table without columns reads nothing";
}

// An initial or last template that cannot be used is not taken: the table keeps its setup, its template path and
// its mark, and the loader hands the path on to be told.
TEST_F(TtabFiles, UnusableInitialAndLastTemplatesAreHandedOnNotTaken) {
  const std::string dir = Folder();
  WriteBytes("Template\\other.ttab", Replaced(GoldenTtab(), "\r\nRooms\r\n", "\r\nOther\r\n"));
  WriteBytes("Template\\templateInital.ini", "[Rooms]\r\ntemplate=?other.ttab\r\n");
  WriteBytes("Template\\Rooms\\TemplateLast.ttab", "damaged");
  auto table = MakeOtherSetup();
  table->m_templatePath = "kept.ttab";
  const std::string before = Describe(*table);
  std::string unusable;
  EXPECT_TRUE(table->LoadInitalTemplate(dir.c_str(), "", &unusable));
  EXPECT_EQ(unusable, dir + "Template\\other.ttab");
  EXPECT_EQ(table->m_templatePath, "kept.ttab");
  unusable.clear();
  EXPECT_TRUE(table->LoadTemplateLast(dir.c_str(), "", &unusable));
  EXPECT_EQ(unusable, dir + "Template\\Rooms\\TemplateLast.ttab");
  EXPECT_FALSE(table->m_templateModified);
  EXPECT_EQ(Describe(*table), before);
}

}  // namespace

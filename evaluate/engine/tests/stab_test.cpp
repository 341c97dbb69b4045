// The last settings ("stab"): the golden file of an evaluation's settings, read back; older versions, cut files and
// surplus records; the automatic "LastSetting.stab" with "lastSeting.ini"; the start-up loading.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "evaluate/library_functions.h"
#include "itab_golden.h"
#include "library_resources.h"
#include "shown_boxes.h"
#include "support/unprivileged.h"
#include "win/atomic_file.h"
#include "win/profile.h"

namespace {

using namespace qor::evaluate::test;

// A room evaluation with settings of every kind.
std::unique_ptr<CQvDatItemsEvaluate> MakeSettingsEvaluation() {
  auto evaluate = NewEvaluation(T::evalRooms, "A");
  auto table = std::make_unique<CQvDatTable>("Rooms");
  table->m_title = "Room list";
  table->m_templatePath = "C:\\Templates\\Template\\r.ttab";
  evaluate->AddTable(std::move(table));
  evaluate->m_projectDataLeft[0] = CQvDatProjectDataRow("Project", "Villa \x9A");
  evaluate->m_projectDataRight[0] = CQvDatProjectDataRow("Date", "2024");
  evaluate->m_fonts.PageHeader = CQvDatFont(12.0, true, false);
  evaluate->m_fonts.Total = CQvDatFont(10.5, false, true);
  evaluate->m_usePageHeader = true;
  evaluate->m_pageHeader = "Head";
  evaluate->m_lenAdditionalPercent = 0.123456789;
  evaluate->m_exportKind = T::exportDrawing;
  evaluate->m_dwgOptions.m_parts[0].m_height = 3.5;
  evaluate->m_dwgOptions.m_parts[0].m_color = 1;
  evaluate->m_dwgOptions.m_paperWidth = 210.0;
  evaluate->m_dwgOptions.m_paperHeight = 297.0;
  evaluate->m_floorName = "1.NP";
  evaluate->m_saveToItab = true;
  evaluate->m_decimalSeparator = ',';
  evaluate->m_dwgSwitch = 1;
  evaluate->m_sortBySequence = false;
  evaluate->m_tabManager.m_name = "Joined";
  evaluate->m_dwgNumberA = 1.5;
  evaluate->m_dwgFlag = true;
  evaluate->m_charCaseType = T::caseUpper;
  evaluate->m_mergeDirectItems = true;
  // A set of another type and profession code, kept as it is.
  auto other = std::make_unique<CQvDatIESeparateSet>();
  other->m_professionCode = "V";
  evaluate->m_separateSets.m_sets.push_back(std::move(other));
  return evaluate;
}

std::vector<std::string> EmptyRow() { return {"1", "", ""}; }
std::vector<std::string> Font(const char* size, const char* bold, const char* italic) {
  return {"1", size, bold, italic};
}
std::vector<std::string> Part(const char* height, const char* color) { return {"1", height, color, "-1", "1"}; }

std::string GoldenStab() {
  std::vector<std::string> lines{"QvItemsEvaluate: Setting last table", "11"};
  const auto add = [&lines](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
  add({"5", "1", "Project", "Villa \x9A"});
  for (int i = 0; i < 4; ++i) add(EmptyRow());
  add({"5", "1", "Date", "2024"});
  for (int i = 0; i < 4; ++i) add(EmptyRow());
  add({"1"});  // fonts
  add(Font("12", "1", "0"));
  for (int i = 0; i < 5; ++i) add(Font("10", "0", "0"));
  add(Font("10.5", "0", "1"));
  add({"1", "Head", "0", ""});      // page header and footer
  add({"0.123457", "4"});           // additional percentage (six digits), export kind
  add({"2"});                       // drawing options
  add(Part("3.5", "1"));
  for (int i = 0; i < 10; ++i) add(Part("2.5", "256"));
  add({"1", "0", "1", "10", "10", "10", "210", "297", "0.8", "1"});
  add({"1", "1.NP", "0", "1"});     // floor name flag and text, export flag, save to itab
  add({",", "0.5", "1", "0"});      // decimal separator, fourth number, switch, sort by sequence
  add({"1", "2"});                  // option sets
  add({"6", "0", "V", "", "", "1", "30", "", "1", "0", "30", "0"});
  add({"6", "1", "A", "Room list", "Joined", "1.5", "50", "?r.ttab", "1", "1", "50", "3"});
  add({"1"});                       // direct merge
  return Lines(lines);
}

std::string SaveText(CQvDatItemsEvaluate& evaluate) {
  std::ostringstream out;
  EXPECT_TRUE(evaluate.SaveLastToFile(out));
  return out.str();
}

bool LoadText(CQvDatItemsEvaluate& evaluate, const std::string& text) {
  std::istringstream in(text);
  return evaluate.LoadLastFromFile(in);
}

// A fresh room evaluation with the table of the settings evaluation.
std::unique_ptr<CQvDatItemsEvaluate> MakeReader() {
  auto evaluate = NewEvaluation(T::evalRooms, "A");
  evaluate->AddTable(std::make_unique<CQvDatTable>("Rooms"));
  return evaluate;
}

TEST(StabFile, WriterGivesTheGoldenFile) {
  auto evaluate = MakeSettingsEvaluation();
  EXPECT_EQ(SaveText(*evaluate), GoldenStab());
}

TEST(StabFile, GoldenFileRestoresEverySetting) {
  auto evaluate = MakeReader();
  ASSERT_TRUE(LoadText(*evaluate, GoldenStab()));
  EXPECT_EQ(SaveText(*evaluate), GoldenStab());
  EXPECT_EQ(evaluate->m_projectDataLeft[0].m_value, "Villa \x9A");
  EXPECT_DOUBLE_EQ(evaluate->m_lenAdditionalPercent, 0.123457) << "six significant digits";
  EXPECT_EQ(evaluate->m_decimalSeparator, ',');
  EXPECT_EQ(evaluate->m_dwgOptions.m_parts[0].m_color, 1);
  EXPECT_EQ(evaluate->m_charCaseType, T::caseUpper) << "from the set of the evaluation's type and code";
  EXPECT_EQ(evaluate->m_tabManager.m_name, "Joined");
  EXPECT_EQ(evaluate->GetTable(0)->m_title, "Room list");
  EXPECT_EQ(evaluate->GetTable(0)->m_templatePath, "C:\\Templates\\Template\\r.ttab");
  EXPECT_TRUE(evaluate->m_mergeDirectItems);
  ASSERT_EQ(evaluate->m_separateSets.m_sets.size(), 2u);
}

TEST(StabFile, VersionTenLacksTheDirectMergeFlag) {
  const std::string ten = Replaced(GoldenStab(), "table\r\n11\r\n", "table\r\n10\r\n");
  auto evaluate = MakeReader();
  ASSERT_TRUE(LoadText(*evaluate, ten));
  EXPECT_FALSE(evaluate->m_mergeDirectItems);
  EXPECT_EQ(evaluate->m_pageHeader, "Head");
}

TEST(StabFile, VersionNineCountsAsReadAndChangesNothing) {
  auto evaluate = MakeReader();
  const std::string before = SaveText(*evaluate);
  EXPECT_TRUE(LoadText(*evaluate, Replaced(GoldenStab(), "table\r\n11\r\n", "table\r\n9\r\n")));
  EXPECT_EQ(SaveText(*evaluate), before);
}

TEST(StabFile, WrongHeaderIsIgnored) {
  auto evaluate = MakeReader();
  const std::string before = SaveText(*evaluate);
  EXPECT_FALSE(LoadText(*evaluate, Replaced(GoldenStab(), "Setting last table", "Setting last tablE")));
  EXPECT_EQ(SaveText(*evaluate), before);
}

TEST(StabFile, FileThatEndsEarlyIsReadAsFarAsItGoes) {
  const std::string golden = GoldenStab();
  const std::string cut = golden.substr(0, golden.find("Head\r\n"));
  auto evaluate = MakeReader();
  ASSERT_TRUE(LoadText(*evaluate, cut));
  EXPECT_DOUBLE_EQ(evaluate->m_fonts.Total.m_size, 10.5) << "the fonts were there";
  EXPECT_TRUE(evaluate->m_usePageHeader);
  EXPECT_EQ(evaluate->m_pageHeader, "") << "the rest keeps its values";
  EXPECT_EQ(evaluate->m_decimalSeparator, '.');
  // Every cut reads without harm.
  for (size_t length = 0; length <= golden.size(); ++length) {
    auto reader = MakeReader();
    LoadText(*reader, golden.substr(0, length));
  }
}

TEST(StabFile, OptionSetCountLargerThanTheSetsStopsAtTheEnd) {
  const std::string more = Replaced(GoldenStab(), "\r\n1\r\n2\r\n6\r\n0\r\nV\r\n", "\r\n1\r\n5\r\n6\r\n0\r\nV\r\n");
  auto evaluate = MakeReader();
  ASSERT_TRUE(LoadText(*evaluate, more));
  EXPECT_EQ(evaluate->m_separateSets.m_sets.size(), 2u);
}

TEST(StabFile, ProjectRowsBeyondFiveAreReadAndDropped) {
  std::string seven = Replaced(GoldenStab(), "table\r\n11\r\n5\r\n", "table\r\n11\r\n7\r\n");
  seven = Replaced(seven, "\r\n5\r\n1\r\nDate", "\r\n1\r\nx\r\ny\r\n1\r\nz\r\nw\r\n5\r\n1\r\nDate");
  auto evaluate = MakeReader();
  ASSERT_TRUE(LoadText(*evaluate, seven));
  EXPECT_EQ(evaluate->m_projectDataLeft[0].m_name, "Project");
  EXPECT_EQ(evaluate->m_projectDataRight[0].m_name, "Date") << "the file stays in step";
  EXPECT_TRUE(evaluate->m_mergeDirectItems);
}

TEST(StabFile, LineBreakInsideATextKeepsTheFileInStep) {
  auto evaluate = MakeSettingsEvaluation();
  evaluate->m_pageHeader = "two\r\nlines";
  auto reader = MakeReader();
  ASSERT_TRUE(LoadText(*reader, SaveText(*evaluate)));
  EXPECT_EQ(reader->m_pageHeader, "two  lines");
  EXPECT_TRUE(reader->m_mergeDirectItems);
}

class StabFiles : public FilesTest {
 protected:
  std::unique_ptr<CQvDatItemsEvaluate> Make() {
    auto evaluate = NewEvaluation(T::evalRooms, "A", Folder());
    evaluate->AddTable(std::make_unique<CQvDatTable>("Rooms"));
    return evaluate;
  }
};

TEST_F(StabFiles, NamedFileIsWrittenAtomicallyAndReadBack) {
  auto evaluate = MakeSettingsEvaluation();
  const std::string path = PathOf("mine.stab");
  ASSERT_TRUE(evaluate->SaveLastToFile(path.c_str()));
  EXPECT_EQ(ReadBytes("mine.stab"), GoldenStab());
  auto other = MakeReader();
  other->m_pageHeader = "other";
  for (int step = 0; step < qor::win::atomic_file::kStepCount; ++step) {
    qor::win::atomic_file::ScopedFault fault(static_cast<qor::win::atomic_file::Step>(step), ENOSPC);
    EXPECT_FALSE(other->SaveLastToFile(path.c_str())) << step;
    EXPECT_EQ(ReadBytes("mine.stab"), GoldenStab()) << step;
  }
  auto reader = MakeReader();
  ASSERT_TRUE(reader->LoadLastFromFile(path.c_str()));
  EXPECT_EQ(SaveText(*reader), GoldenStab());
  EXPECT_FALSE(reader->LoadLastFromFile(PathOf("missing.stab").c_str()));
  EXPECT_FALSE(reader->LoadLastFromFile(""));
  EXPECT_FALSE(reader->SaveLastToFile(""));
}

TEST_F(StabFiles, AutomaticFileFollowsTheSaveLastSwitch) {
  auto evaluate = Make();
  evaluate->m_pageHeader = "auto";
  evaluate->m_lastTemp.m_saveLast = true;
  evaluate->m_lastTemp.m_selectedPath = Folder() + "SetingAllTabs\\chosen.stab";
  evaluate->m_lastTemp.AddPath((Folder() + "SetingAllTabs\\chosen.stab").c_str());
  evaluate->m_lastTemp.AddPath("D:\\x\\other.stab");
  ASSERT_TRUE(evaluate->SaveLastToFile());
  EXPECT_NE(ReadBytes("SetingAllTabs\\LastSetting.stab").find("\r\nauto\r\n"), std::string::npos);
  EXPECT_EQ(ReadBytes("SetingAllTabs\\lastSeting.ini"),
            "[CommonLastSeting]\r\nlastSeting=?chosen.stab\r\nlastSeting_Count=2\r\nlastSeting_1=?chosen.stab\r\n"
            "lastSeting_2=D:\\x\\other.stab\r\n");

  auto reader = Make();
  ASSERT_TRUE(reader->LoadLastFromFile());
  EXPECT_TRUE(reader->m_lastTemp.m_saveLast);
  EXPECT_EQ(reader->m_pageHeader, "auto");
  EXPECT_EQ(reader->m_lastTemp.m_selectedPath, Folder() + "SetingAllTabs\\chosen.stab") << "the mask comes back whole";
  EXPECT_EQ(reader->m_lastTemp.m_paths, evaluate->m_lastTemp.m_paths);

  evaluate->m_lastTemp.m_saveLast = false;
  ASSERT_TRUE(evaluate->SaveLastToFile());
  EXPECT_EQ(ReadBytes("SetingAllTabs\\LastSetting.stab"), "") << "deleted";
  ASSERT_TRUE(reader->LoadLastFromFile());
  EXPECT_FALSE(reader->m_lastTemp.m_saveLast);
}

TEST_F(StabFiles, SelectedFileIsReadBeforeTheAutomaticOne) {
  auto chosen = Make();
  chosen->m_pageHeader = "chosen";
  chosen->m_pageFooter = "from the chosen file";
  ASSERT_TRUE(chosen->SaveLastToFile(PathOf("chosen.stab").c_str()));
  auto automatic = Make();
  automatic->m_pageHeader = "automatic";
  automatic->m_lastTemp.m_saveLast = true;
  automatic->m_lastTemp.m_selectedPath = PathOf("chosen.stab");
  ASSERT_TRUE(automatic->SaveLastToFile());

  auto reader = Make();
  ASSERT_TRUE(reader->LoadLastFromFile());
  EXPECT_EQ(reader->m_pageHeader, "automatic") << "the automatic file wins";
  EXPECT_EQ(reader->m_pageFooter, "") << "the automatic file holds the footer too";
  EXPECT_EQ(reader->m_lastTemp.m_selectedPath, PathOf("chosen.stab"));
}

// A last-settings file is read whole or not at all: a file that cannot be read, that is no last-settings file, that
// ends early (cut anywhere after its version) or that holds a value not of its kind gives false with its fault, and
// the evaluation stays exactly as it was; the golden file reads.
TEST_F(StabFiles, AFileIsReadWholeOrNotAtAll) {
  using Fault = CQvDatItemsEvaluate::LastSettingsFault;
  const std::string golden = GoldenStab();
  const std::size_t afterVersion = golden.find("\r\n11\r\n") + 6;
  struct Row {
    const char* what;
    const char* bytes;  // null: no such file
    Fault fault;
  };
  const std::string notNumber = Replaced(golden, "\r\n0.123457\r\n4\r\n", "\r\n0.123457\r\nfour\r\n");
  const Row rows[] = {
      {"missing", nullptr, Fault::kCannotRead},
      {"another header", "QvItemsEvaluate: Setting last tablE\r\n11\r\n", Fault::kNotSettings},
      {"no text at all", "", Fault::kNotSettings},
      {"an export kind that is no number", notNumber.c_str(), Fault::kDamaged},
      {"golden", golden.c_str(), Fault::kNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::filesystem::remove(folder_.path() + "/file.stab");
    if (row.bytes != nullptr) WriteBytes("file.stab", row.bytes);
    auto reader = MakeReader();
    const std::string before = SaveText(*reader);
    Fault fault = Fault::kNone;
    EXPECT_EQ(reader->LoadLastFromFile(PathOf("file.stab").c_str(), fault), row.fault == Fault::kNone);
    EXPECT_EQ(fault, row.fault);
    EXPECT_EQ(SaveText(*reader), row.fault == Fault::kNone ? golden : before);
  }
  for (std::size_t length = afterVersion; length < golden.size() - 2; ++length) {
    WriteBytes("file.stab", golden.substr(0, length));
    auto reader = MakeReader();
    const std::string before = SaveText(*reader);
    Fault fault = Fault::kNone;
    EXPECT_FALSE(reader->LoadLastFromFile(PathOf("file.stab").c_str(), fault)) << "cut at " << length;
    EXPECT_EQ(fault, Fault::kDamaged) << "cut at " << length;
    EXPECT_EQ(SaveText(*reader), before) << "cut at " << length;
  }
}

// A "LastSetting.stab" that cannot be read is told and moved beside under a name of its own, so that the next save
// writes the settings in its place without a word lost: ".bad", then ".2.bad". Where it cannot be moved (its folder
// may not be written), it is told, and the save leaves it as it is.
TEST_F(StabFiles, AnAutomaticFileThatCannotBeReadIsKeptBeside) {
  ShownBoxes boxes;
  LibraryResources resources;
  const std::string damaged = "QvItemsEvaluate: Setting last tablE\r\n11\r\n";
  for (const char* keptAs : {"LastSetting.stab.bad", "LastSetting.stab.2.bad"}) {
    SCOPED_TRACE(keptAs);
    WriteBytes("SetingAllTabs\\LastSetting.stab", damaged);
    auto evaluate = Make();
    ASSERT_TRUE(evaluate->LoadLastFromFile());
    EXPECT_TRUE(evaluate->m_lastTemp.m_saveLast) << "the last settings are kept, as the file's being there said";
    const std::string told = boxes.Take();
    EXPECT_NE(told.find("The settings file cannot be read:\n" + PathOf("SetingAllTabs\\LastSetting.stab")),
              std::string::npos)
        << told;
    EXPECT_NE(told.find(PathOf(std::string("SetingAllTabs\\") + keptAs)), std::string::npos) << told;
    EXPECT_EQ(ReadBytes(std::string("SetingAllTabs\\") + keptAs), damaged);
    evaluate->m_pageHeader = "new";
    ASSERT_TRUE(evaluate->SaveLastToFile());
    EXPECT_NE(ReadBytes("SetingAllTabs\\LastSetting.stab").find("\r\nnew\r\n"), std::string::npos);
  }

  // A folder the user may read but not write (the superuser's check runs as "nobody", for whom the folder is
  // another's): the file is told and left, and neither the save nor the deletion touches it.
  WriteBytes("SetingAllTabs\\LastSetting.stab", damaged);
  namespace fs = std::filesystem;
  const fs::perms readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(folder_.path(), readable);
  fs::permissions(folder_.path() + "/SetingAllTabs",
                  ::geteuid() == 0 ? readable : fs::perms::owner_read | fs::perms::owner_exec);
  const bool kept = qor::test::HoldsWithoutSuperuserRights([&] {
    auto evaluate = Make();
    const bool loaded = evaluate->LoadLastFromFile();
    const bool told = boxes.Take().find("stays as it is and is not written over") != std::string::npos;
    evaluate->m_lastTemp.m_saveLast = true;
    static_cast<void>(evaluate->SaveLastToFile());
    const bool notWritten = ReadBytes("SetingAllTabs\\LastSetting.stab") == damaged;
    evaluate->m_lastTemp.m_saveLast = false;
    static_cast<void>(evaluate->SaveLastToFile());
    return loaded && told && notWritten && ReadBytes("SetingAllTabs\\LastSetting.stab") == damaged;
  });
  fs::permissions(folder_.path() + "/SetingAllTabs", fs::perms::owner_all);
  EXPECT_TRUE(kept) << "told, and neither written over nor deleted";
}

// The process's current folder, moved for as long as the object lives.
class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(before_); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::filesystem::path before_;
};

// The chosen last-settings file that "lastSeting.ini" names, as the evaluation reads it when it starts and writes it
// again when its dialog is confirmed (which makes the file's folders). A masked or a relative name lies in the
// settings folder "SetingAllTabs\", whatever the current folder is; an absolute one stands as written. A name that
// would climb out of the settings folder is ignored, as an empty one is: no folder is made anywhere, and the next
// save writes the selection empty. Nothing appears in the current folder. ("@" stands for the test's folder.)
TEST_F(StabFiles, TheChosenFileOfTheSettingsFileLiesInTheSettingsFolder) {
  struct Row {
    const char* name;
    const char* stored;    // the value of "lastSeting"
    const char* selected;  // the chosen file read, "" for none
    const char* storedAgain;
    const char* folderMade;  // below the test's folder, "" for none
    bool fileThere;          // a settings file lies at the chosen place and is read
  };
  const Row rows[] = {
      {"masked", "?mine\\chosen.stab", "@SetingAllTabs\\mine\\chosen.stab", "?mine\\chosen.stab", "SetingAllTabs/mine",
       false},
      {"relative, read from the settings folder", "x.stab", "@SetingAllTabs\\x.stab", "?x.stab", "", true},
      {"relative with a doubled separator", "d//f", "@SetingAllTabs\\d//f", "?d//f", "SetingAllTabs/d", false},
      {"relative in a subfolder", "sub\\y.stab", "@SetingAllTabs\\sub\\y.stab", "?sub\\y.stab", "SetingAllTabs/sub",
       false},
      {"absolute", "@elsewhere\\z.stab", "@elsewhere\\z.stab", "@elsewhere\\z.stab", "elsewhere", false},
      {"relative, climbing out", "../esc/f", "", "", "", false},
      {"masked, climbing out", "?..\\esc\\f", "", "", "", false},
      {"climbing out of a subfolder", "a\\..\\..\\esc\\f", "", "", "", false},
  };
  const auto expand = [this](const std::string& text) {
    return !text.empty() && text[0] == '@' ? Folder() + text.substr(1) : text;
  };
  const std::filesystem::path root = folder_.path();
  const std::filesystem::path current = root / "current";
  std::filesystem::create_directories(current);
  ScopedCurrentFolder inCurrent(current);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteBytes("SetingAllTabs\\lastSeting.ini",
               "[CommonLastSeting]\r\nlastSeting=" + expand(row.stored) + "\r\nlastSeting_Count=0\r\n");
    if (row.fileThere) {
      auto author = Make();
      author->m_pageHeader = row.name;
      ASSERT_TRUE(author->SaveLastToFile(expand(row.selected).c_str()));
    }

    auto evaluate = Make();
    ASSERT_TRUE(evaluate->LoadLastFromFile());
    EXPECT_EQ(evaluate->m_lastTemp.m_selectedPath, expand(row.selected));
    EXPECT_EQ(evaluate->m_pageHeader, row.fileThere ? row.name : "");
    ASSERT_TRUE(evaluate->SaveLastToFile());
    char value[256] = {};
    GetPrivateProfileStringA("CommonLastSeting", "lastSeting", "-", value, sizeof value,
                             PathOf("SetingAllTabs\\lastSeting.ini").c_str());
    EXPECT_EQ(std::string(value), expand(row.storedAgain));
    if (row.folderMade[0] != '\0') {
      EXPECT_TRUE(std::filesystem::is_directory(root / row.folderMade));
    }

    EXPECT_FALSE(std::filesystem::exists(root / "esc")) << "nothing outside the settings folder";
    EXPECT_TRUE(std::filesystem::is_empty(current)) << "nothing in the current folder";
  }
}

// The recent lists of both INI files and a table's initial template follow the same rule: a relative path lies in
// the INI file's folder, one that would climb out of it is left out.
TEST_F(StabFiles, RecentEntriesAndTheInitialTemplateLieInTheFolderOfTheirFile) {
  const std::string folder = Folder();
  WriteBytes("lastSeting.ini",
             "[CommonLastSeting]\r\nlastSeting_Count=5\r\nlastSeting_1=b\\x.stab\r\nlastSeting_2=..\\esc.stab\r\n"
             "lastSeting_3=?..\\esc.stab\r\nlastSeting_4=D:\\y.stab\r\nlastSeting_5=?z.stab\r\n");
  CQvDatLastTemp settings;
  settings.loadPathLastArray(folder.c_str());
  EXPECT_EQ(settings.m_paths, (std::vector<std::string>{folder + "b\\x.stab", "D:\\y.stab", folder + "z.stab"}));

  WriteBytes("Template\\templateInital.ini",
             "[Rooms]\r\ntemplateLast_Count=3\r\ntemplateLast_1=t.ttab\r\ntemplateLast_2=../t.ttab\r\n"
             "templateLast_3=?a/../../t.ttab\r\n");
  CQvDatLastTemp templates;
  templates.loadPathArray(folder.c_str(), "Rooms");
  EXPECT_EQ(templates.m_paths, (std::vector<std::string>{folder + "Template\\t.ttab"}));

  CQvDatTable table("Rooms");
  table.AddColumn(NewColumn(1, 0, "A"));
  // A template named that cannot be used (here: missing) is handed on to be told, by the path it names.
  std::string unusable;
  WriteBytes("Template\\templateInital.ini", "[Rooms]\r\ntemplate=..\\t.ttab\r\n");
  ASSERT_TRUE(table.LoadInitalTemplate(folder.c_str(), "", &unusable));
  EXPECT_EQ(table.m_templatePath, "") << "climbing out: no template";
  EXPECT_EQ(unusable, "..\\t.ttab") << "it names nothing: handed on as stored";
  WriteBytes("Template\\templateInital.ini", "[Rooms]\r\ntemplate=mine\\t.ttab\r\n");
  ASSERT_TRUE(table.LoadInitalTemplate(folder.c_str(), "", &unusable));
  EXPECT_EQ(unusable, folder + "Template\\mine\\t.ttab");
  EXPECT_EQ(table.m_templatePath, "") << "a missing template is not taken";
  table.m_templatePath = unusable;
  ASSERT_TRUE(table.SaveInitalTemplate(folder.c_str(), ""));
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path() + "/Template/mine")) << "its folder is made there";
}

TEST_F(StabFiles, RecentListReadsOnlyTheEntriesThatAreThere) {
  const std::string folder = Folder();
  CQvDatLastTemp none;
  none.loadPathLastArray(folder.c_str());
  EXPECT_EQ(none.GetPathCount(), 0) << "no count reads as 0";

  WriteBytes("lastSeting.ini",
             "[CommonLastSeting]\r\nlastSeting_Count=2000000000\r\nlastSeting_1=?a.stab\r\nlastSeting_3=\r\n"
             "lastSeting_02=skipped\r\nlastSeting_7=C:\\b.stab\r\n");
  CQvDatLastTemp list;
  list.loadPathLastArray(folder.c_str());
  EXPECT_EQ(list.m_paths, (std::vector<std::string>{folder + "a.stab", "C:\\b.stab"}));
  EXPECT_EQ(list.GetPath(1), std::string("C:\\b.stab"));
  EXPECT_EQ(list.GetPath(2), nullptr);
  list.RemovePathAt(5);
  list.RemovePathAt(0);
  EXPECT_EQ(list.GetPathCount(), 1);
}

TEST_F(StabFiles, StartUpLoadsTemplatesAndSettingsInOrder) {
  const std::string folder = Folder();
  // The rooms table's initial template (in the type's template folder "" of the test: no resource library) and the
  // last settings.
  auto author = Make();
  CQvDatTable& table = *author->GetTable(0);
  table.AddColumn(NewColumn(1, 0, "A"));
  table.AddColumn(NewColumn(2, 0, "B"));
  table.GetColumn(0)->m_enabled = false;
  table.m_sort.SetDefault();
  table.m_templatePath = folder + "Templates\\Template\\start.ttab";
  CreateDirectoryPath(table.m_templatePath.c_str());
  ASSERT_TRUE(table.SaveTemplate(table.m_templatePath.c_str()));
  ASSERT_TRUE(table.SaveInitalTemplate(author->m_filePath.c_str(), ""));
  author->m_pageHeader = "started";
  author->m_lastTemp.m_saveLast = true;
  ASSERT_TRUE(author->SaveLastToFile());

  auto evaluate = Make();
  CQvDatTable& fresh = *evaluate->GetTable(0);
  fresh.AddColumn(NewColumn(1, 0, "A"));
  fresh.AddColumn(NewColumn(2, 0, "B"));
  fresh.m_sort.RemoveAll();
  ASSERT_TRUE(evaluate->LoadInital());
  ASSERT_EQ(fresh.m_sort.GetSortCount(), 1) << "the template's sort";
  EXPECT_EQ(fresh.m_sort.GetSort(0)->m_columnID, 2u);
  EXPECT_EQ(fresh.m_templatePath, table.m_templatePath);
  EXPECT_FALSE(fresh.GetPtrFromColumnID(1)->m_enabled) << "the initial template was applied";
  EXPECT_EQ(evaluate->m_pageHeader, "started");
  EXPECT_TRUE(evaluate->m_lastTemp.m_saveLast);
  EXPECT_FALSE(fresh.m_templateModified) << "no last template";
}

TEST_F(StabFiles, StartUpGivesTablesWithoutSortLevelsTheDefaultSort) {
  auto evaluate = Make();
  CQvDatTable& table = *evaluate->GetTable(0);
  table.AddColumn(NewColumn(4, 0, "Only"));
  table.m_sort.RemoveAll();
  ASSERT_TRUE(evaluate->LoadInital());
  ASSERT_EQ(table.m_sort.GetSortCount(), 1);
  EXPECT_EQ(table.m_sort.GetSort(0)->m_columnID, 4u);
}

}  // namespace

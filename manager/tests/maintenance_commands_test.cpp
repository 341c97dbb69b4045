// The tree's maintenance commands on a copy of QOR_V.MDB: the all-items walks (their order, the definition numbers
// each item gets, groups and the part wizard's items, the first failure), the current-item commands on the
// document's record, the update rules, the dump, the database's own check and the version, text and discipline
// dialogs, with a peer's open request refused while they run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "argument_log.h"
#include "bstr_text.h"
#include "probe_step.h"
#include "server_broadcast.h"
#include "tree_commands_fixture.h"
#include "win/module.h"

namespace qor::test {
namespace {

constexpr int kFlagA = 1 << 31, kFlagB = 1 << 30, kFlagC = 1 << 29, kFlagD = 1 << 28;
constexpr int kEditedInWizard = 1 << 27;

class MaintenanceTest : public ArgumentLogTest {
 protected:
  // The records in the database's order: (record id, kind, flags, text ID).
  struct Record {
    int id = 0;
    int kind = 0;
    int flags = 0;
    std::string itemId;
  };
  std::vector<Record> Records() {
    std::vector<Record> records;
    ItemRecordset& db = Database();
    for (int r = db.MoveFirst(); r == 0 && db.IsEOF() == 0; r = db.MoveNext()) {
      Record record;
      BSTR id = nullptr;
      db.GetRecordId(&record.id);
      db.GetKind(&record.kind);
      db.GetFlags(&record.flags);
      db.GetItemId(&id);
      record.itemId = manager::TakeBstr(id);
      records.push_back(record);
    }
    return records;
  }
  std::vector<Record> Items() {
    std::vector<Record> items;
    for (const Record& r : Records()) {
      if (r.kind >= 0) items.push_back(r);
    }
    return items;
  }
  void SetFlags(int record, int flags) {
    ItemRecordset& db = Database();
    ASSERT_EQ(db.GoToRecord(record), 0);
    ASSERT_EQ(db.Edit(2), 0);
    ASSERT_EQ(db.SetFlags(flags), 0);
    ASSERT_EQ(db.Update(2), 0);
  }
  int FlagsOf(int record) { return Read(record).flags; }
  std::string ParametersOf(int record) {
    EXPECT_EQ(Database().GoToRecord(record), 0);
    BSTR text = nullptr;
    Database().GetParameterTable(&text);
    return manager::TakeBstr(text);
  }
  void Command(UINT id, const std::string& script = "") {
    if (!script.empty()) {
      ASSERT_TRUE(driver_.AppendScript(script));
    }
    tree_->SendMessage(WM_COMMAND, id);
  }
  const std::vector<win::MessageBoxRecord>& Boxes() const { return driver_.MessageBoxes(); }
  // The boxes other than the question before the walk.
  std::vector<win::MessageBoxRecord> Reports() const {
    std::vector<win::MessageBoxRecord> reports;
    for (const auto& box : Boxes()) {
      if (box.caption != "Warning") reports.push_back(box);
    }
    return reports;
  }
};

std::vector<std::string> DefinitionNotes(const char* name, int record, std::initializer_list<int> definitions) {
  std::vector<std::string> notes;
  for (int d : definitions) notes.push_back(std::string(name) + " " + std::to_string(record) + " " + std::to_string(d));
  return notes;
}

// Repair-all in record order: an item with A and C gets 0 and 2, groups nothing; the third item's first repair
// fails, which stops the walk with its text ID; the second item's repair (its flag of a definition it lacks is
// cleared) is kept.
TEST_F(MaintenanceTest, RepairAllGoesInRecordOrderAndStopsAtTheFirstFailureKeepingWhatWasDone) {
  Open();
  const std::vector<Record> items = Items();
  ASSERT_GE(items.size(), 4u);
  const Record first = items[0], second = items[1], third = items[2];
  // The first item keeps A and C only; the second claims a definition D it does not have.
  ItemRecordset& db = Database();
  ASSERT_EQ(db.GoToRecord(first.id), 0);
  ASSERT_EQ(db.Edit(2), 0);
  ASSERT_EQ(db.SetDefinition(1, nullptr), 0);
  ASSERT_EQ(db.SetDefinition(3, nullptr), 0);
  ASSERT_EQ(db.SetFlags(kFlagA | kFlagC | kEditedInWizard), 0);
  ASSERT_EQ(db.Update(2), 0);
  ASSERT_EQ(db.GoToRecord(second.id), 0);
  ASSERT_EQ(db.Edit(2), 0);
  ASSERT_EQ(db.SetDefinition(3, nullptr), 0);
  ASSERT_EQ(db.Update(2), 0);
  SetFlags(second.id, kFlagA | kFlagB | kFlagC | kFlagD);
  ASSERT_TRUE(Records().front().kind < 0) << "the walk starts at a group";

  // The second item's four repairs, then the third item's first fails (the disk is full).
  Arguments().FailCall("RepairDefinition", 2 + 4 + 1, kItemDbDiskFull);
  Command(32839, "messagebox YES\n");

  std::vector<std::string> expected = DefinitionNotes("RepairDefinition", first.id, {0, 2});
  for (const std::string& n : DefinitionNotes("RepairDefinition", second.id, {0, 1, 2, 3})) expected.push_back(n);
  expected.push_back("RepairDefinition " + std::to_string(third.id) + " 0");
  EXPECT_EQ(Arguments().notes, expected);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].caption, "Error in DXF repair");
  EXPECT_EQ(Reports()[0].text,
            third.itemId + "\nThe disk that holds the file is full: nothing of the change was stored.")
      << "the item, then the database's reason";
  EXPECT_EQ(Reports()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONHAND));
  EXPECT_EQ(FlagsOf(second.id) & (kFlagA | kFlagB | kFlagC | kFlagD), kFlagA | kFlagB | kFlagC)
      << "the second item's repair stays";
  EXPECT_EQ(tree_->m_busy, 0);
}

TEST_F(MaintenanceTest, TheQuestionsAnsweredNoRunNothing) {
  Open();
  struct Row {
    UINT command;
    const char* question;
  } rows[] = {{32839, "also sort connection points"}, {32837, "also sort connection points"},
              {32838, "one-time conversion"}, {32836, "one-time conversion"}};
  Select(Items()[0].id);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    log_.clear();
    Command(r.command, std::string("messagebox NO \"") + r.question + "\"\n");
    EXPECT_FALSE(Called("RepairDefinition"));
    EXPECT_FALSE(Called("MoveFirst"));
    EXPECT_FALSE(Called("Edit"));
    EXPECT_EQ(Boxes().back().caption, "Warning");
    EXPECT_EQ(Boxes().back().type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));
  }
  EXPECT_EQ(Boxes().size(), 4u) << "no report follows a No";
}

// Every all-items walk on a database without records ends at once, silently.
TEST_F(MaintenanceTest, AllItemWalksEndSilentlyOnAnEmptyDatabase) {
  Open();
  const std::string path = scratch_ / "empty.mdb";
  auto newC = reinterpret_cast<Qor7rsNewCFn>(::GetProcAddress(library_, "qor7rs_new_c"));
  ASSERT_NE(newC, nullptr);
  ItemRecordset* empty = newC(path.c_str(), Database().GetTransferContext(0, 256));
  ASSERT_NE(empty, nullptr);
  doc_->m_pDatabase->Release();
  doc_->m_pDatabase = new RecordingRecordset(empty, realDelete_, &log_);
  for (UINT command : {32839u, 32842u, 32838u}) {
    SCOPED_TRACE(command);
    log_.clear();
    Command(command, "messagebox YES\n");
    EXPECT_EQ(Calls({"MoveFirst", "IsEOF", "GetKind", "MoveNext"}), (std::vector<std::string>{"MoveFirst", "IsEOF"}));
    EXPECT_TRUE(Reports().empty());
  }
}

// Compress-all: every definition of every item, no question, the record counter in the main frame's caption.
TEST_F(MaintenanceTest, CompressAllShowsTheRecordCounterInTheCaption) {
  Open();
  const std::vector<Record> records = Records();
  std::vector<std::string> expected;
  for (const Record& r : records) {
    if (r.kind < 0) continue;
    for (int d = 0; d < 4; ++d) {
      if (r.flags & (kFlagA >> d)) expected.push_back("CompressDefinition " + std::to_string(r.id) + " " + std::to_string(d));
    }
  }
  Command(32842);
  EXPECT_TRUE(Boxes().empty());
  CString caption;
  main_->GetWindowText(caption);
  EXPECT_EQ(std::string(caption), std::to_string(records.size() - 1));

  // Again through the argument log, failing at the last call: nothing but the stop.
  Arguments().FailCall("CompressDefinition", static_cast<int>(expected.size()), kItemDbFailed);
  Command(32842);
  EXPECT_EQ(Arguments().notes, expected);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].caption, "Error in DXF repair");
  EXPECT_EQ(Reports()[0].text,
            Items().back().itemId + "\nThe item database could not read or write its file (a disk error).");
}

// Convert-all runs the part wizard's conversion on the items it edited (bit 27) only; without the export the
// command tells so and walks nothing.
TEST_F(MaintenanceTest, ConvertAllTakesThePartWizardsItemsOnlyAndNeedsItsExport) {
  Open();
  const std::vector<Record> items = Items();
  ASSERT_GE(items.size(), 3u);
  for (const Record& item : items) ASSERT_NE(item.flags & kEditedInWizard, 0) << item.itemId;
  SetFlags(items[0].id, items[0].flags & ~kEditedInWizard);
  SetFlags(items[2].id, items[2].flags & ~kEditedInWizard);
  const std::string before = ParametersOf(items[1].id);
  ASSERT_NE(before.find("#A/#B\r\n"), std::string::npos) << before;
  const std::string untouched0 = ParametersOf(items[0].id), untouched2 = ParametersOf(items[2].id);

  Command(32838, "messagebox YES\n");
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(ParametersOf(items[0].id), untouched0);
  EXPECT_EQ(ParametersOf(items[2].id), untouched2);
  const std::string after = ParametersOf(items[1].id);
  EXPECT_EQ(after.find("#A/#B\r\n"), std::string::npos) << after;
  EXPECT_NE(after.find("##A/##B\r\n"), std::string::npos) << "each size text marked once more: " << after;

  ManagerApp().m_hWizardLibrary = resources_;  // a library without ModifyDBParam
  log_.clear();
  Command(32838, "messagebox YES\n");
  ManagerApp().m_hWizardLibrary = nullptr;
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].text, "Wizard.dll not found or incorrect version");
  EXPECT_EQ(Reports()[0].caption, "Failed");
  EXPECT_FALSE(Called("MoveFirst"));
}

// The current-item commands act on the document's current record (made current again, whatever moved the
// database since) with its current definition's number; a failure is told.
TEST_F(MaintenanceTest, CurrentItemCommandsUseTheDocumentsRecordAndDefinition) {
  Open();
  const std::vector<Record> items = Items();
  const int item = items[0].id;
  Select(item);
  struct Row {
    const char* name;
    UINT command;
    int definition;  // the document's current definition
    const char* note;  // expected argument note prefix; null: none
    int expectedNumber;
    bool fail;
    const char* report;  // null: none
  } rows[] = {
      {"repair, definition B", 32837, 32773, "RepairDefinition", 1, false, nullptr},
      {"repair, none current: D", 32837, 0, "RepairDefinition", 3, false, nullptr},
      {"repair fails", 32837, 32772, "RepairDefinition", 0, true,
       "DXF definition was not repaired\nThe item database could not read or write its file (a disk error)."},
      {"compress, C", 32841, 32774, "CompressDefinition", 2, false, nullptr},
      {"compress, D", 32841, 32785, "CompressDefinition", 3, false, nullptr},
      {"compress fails", 32841, 32772, "CompressDefinition", 0, true,
       "DXF definition was not compressed\nThe item database could not read or write its file (a disk error)."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Database().GoToRecord(items.back().id);  // an earlier walk moved the database
    doc_->m_currentDefinition = r.definition;
    Arguments().notes.clear();
    const size_t boxes = Boxes().size();
    if (r.fail) Arguments().FailCall(r.note, 1, 1);
    Command(r.command, r.command == 32837 ? "messagebox YES\n" : "");
    EXPECT_EQ(Arguments().notes, (std::vector<std::string>{std::string(r.note) + " " + std::to_string(item) + " " +
                                                            std::to_string(r.expectedNumber)}));
    std::vector<win::MessageBoxRecord> reports;
    for (size_t i = boxes; i < Boxes().size(); ++i) {
      if (Boxes()[i].caption != "Warning") reports.push_back(Boxes()[i]);
    }
    ASSERT_EQ(reports.size(), r.report != nullptr ? 1u : 0u);
    if (r.report != nullptr) {
      EXPECT_EQ(reports[0].text, r.report);
      EXPECT_EQ(reports[0].caption, "Failed");
    }
  }
}

TEST_F(MaintenanceTest, ConvertingTheCurrentItemStoresItsTableOrTellsTheFailure) {
  Open();
  const std::vector<Record> items = Items();
  Select(items[0].id);
  doc_->m_currentDefinition = 32772;
  const std::string before = ParametersOf(items[0].id);
  Command(32836, "messagebox YES\n");
  EXPECT_TRUE(Reports().empty());
  const std::string after = ParametersOf(items[0].id);
  EXPECT_NE(after, before);
  EXPECT_EQ(after.find("##A/##B"), after.find("##")) << "block A first: " << after;

  // No wizard record: the conversion refuses.
  Database().GoToRecord(items[1].id);
  ASSERT_EQ(Database().Delete(4), 0);
  Select(items[1].id);
  Command(32836, "messagebox YES\n");
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0].text, "Macro was not converted") << "the part wizard's own reason is not the database's";

  ManagerApp().m_hWizardLibrary = resources_;  // a library without ModifyDBParam
  Select(items[0].id);
  Command(32836, "messagebox YES\n");
  ManagerApp().m_hWizardLibrary = nullptr;
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[1].text, "Macro was not converted");
  EXPECT_EQ(ParametersOf(items[0].id), after);
}

TEST_F(MaintenanceTest, UpdateRules) {
  Open();
  const std::vector<Record> items = Items();
  const int item = items[0].id;
  struct Row {
    const char* name;
    UINT command;
    int selected;  // 0: the root
    int flags;     // -1: as stored
    bool readOnly;
    bool enabled;
  } rows[] = {
      {"repair, an item with definitions", 32837, item, -1, false, true},
      {"repair, read-only", 32837, item, -1, true, false},
      {"repair, no definition", 32837, item, kEditedInWizard, false, false},
      {"convert, wizard item with definitions", 32836, item, -1, false, true},
      {"convert, not the wizard's", 32836, item, kFlagA, false, false},
      {"convert, the wizard's without definitions", 32836, item, kEditedInWizard, false, false},
      {"convert, read-only", 32836, item, -1, true, false},
      {"colours, an item", 32829, item, -1, false, true},
      {"colours, a group", 32829, 1, -1, false, true},
      {"colours, nothing current", 32829, 0, -1, false, false},
      {"colours, read-only", 32829, item, -1, true, false},
      {"maintenance", 32840, 0, -1, false, true},
      {"maintenance, read-only", 32840, 0, -1, true, false},
      // The database-wide commands write: greyed on a database open for reading only.
      {"text", 32844, 0, -1, false, true},
      {"text, read-only", 32844, 0, -1, true, false},
      {"discipline", 32845, 0, -1, false, true},
      {"discipline, read-only", 32845, 0, -1, true, false},
      {"version", 32843, 0, -1, false, true},
      {"version, read-only", 32843, 0, -1, true, false},
      {"convert all, read-only", 32838, 0, -1, true, false},
      {"repair all", 32839, 0, -1, false, true},
      {"repair all, read-only", 32839, 0, -1, true, false},
      {"compress, read-only", 32841, item, -1, true, false},
      {"compress all", 32842, 0, -1, false, true},
      {"compress all, read-only", 32842, 0, -1, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Select(r.selected);
    const int flags = r.flags != -1 ? r.flags : r.selected == item ? items[0].flags : 0;
    doc_->m_currentFlags = static_cast<std::uint32_t>(flags);
    doc_->m_readOnly = r.readOnly ? 1 : 0;
    UpdateState state;
    state.m_nID = r.command;
    ASSERT_TRUE(tree_->OnCmdMsg(r.command, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_EQ(state.enabled, r.enabled);
  }
}

TEST_F(MaintenanceTest, DumpShowsTheCurrentDefinition) {
  Open();
  Select(Items()[0].id);
  doc_->m_currentDefinition = 32773;
  log_.clear();
  Command(32834, "dialog 185\nclick IDOK\n");
  EXPECT_NE(driver_.TranscriptText().find("dialog 185"), std::string::npos) << driver_.TranscriptText();
  EXPECT_EQ(Calls({"GoToRecord", "GetDefinitionA", "GetDefinitionB", "GetDefinitionD"}),
            (std::vector<std::string>{"GoToRecord", "GetDefinitionB"}));

  // A record that cannot be made current: nothing.
  Database().Fail("GoToRecord", 3);
  const size_t lines = driver_.Transcript().size();
  Command(32834);
  EXPECT_EQ(driver_.Transcript().size(), lines);
}

TEST_F(MaintenanceTest, DatabaseCheckTellsOnlyAFailure) {
  Open();
  Command(32840);
  EXPECT_TRUE(Boxes().empty());
  Database().Fail("Maintenance", kItemDbDamaged);
  Command(32840);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "Can`t store the data in the item database.\nA part of the item database file is damaged.");
  EXPECT_EQ(Boxes()[0].caption, "Item database");
}

// The version dialog: 0 and 100 refused by the range check, the same version closing without a call, a refused
// store told with the dialog kept, a new one stored and the database dropped and freed once.
TEST_F(MaintenanceTest, VersionDialogChecksTheRangeAndStoresOnlyAChange) {
  Open();
  int version = 0;
  ASSERT_EQ(Database().GetVersion(&version), 0);
  ASSERT_LT(version, 99);
  const int changed = version + 1;
  log_.clear();
  Command(32843, "dialog 189\nset 1106 0\nclick IDOK\nset 1106 100\nclick IDOK\nset 1106 " + std::to_string(version) +
                     "\nclick IDOK\n");
  EXPECT_EQ(driver_.Errors(), std::vector<std::string>{});
  ASSERT_EQ(Boxes().size(), 2u);
  for (const auto& box : Boxes()) EXPECT_NE(box.text.find("1 to 99"), std::string::npos) << box.text;
  EXPECT_NE(driver_.TranscriptText().find("ended 189 1"), std::string::npos) << driver_.TranscriptText();
  EXPECT_FALSE(Called("SetVersion"));
  EXPECT_TRUE(Called("GetDatabaseName"));
  EXPECT_NE(doc_->m_pDatabase, nullptr);

  Database().FailCall("SetVersion", 1, kItemDbNoWriteAccess);
  Command(32843, "dialog 189\nset 1106 " + std::to_string(changed) + "\nclick IDOK\nclick IDCANCEL\n");
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_EQ(Boxes()[2].text,
            "Can`t store the data in the item database.\nThe file may not be written: it has no write permission for "
            "you.");
  EXPECT_NE(doc_->m_pDatabase, nullptr) << "a refused version keeps the database";

  log_.clear();
  Command(32843, "dialog 189\nset 1106 " + std::to_string(changed) + "\nclick IDOK\n");
  EXPECT_EQ(doc_->m_pDatabase, nullptr);
  EXPECT_EQ(Calls({"SetVersion", "qor7rs_delete"}), (std::vector<std::string>{"SetVersion", "qor7rs_delete"}));
  CloseFrame();
  delete doc_;
  doc_ = nullptr;
  EXPECT_EQ(Calls({"qor7rs_delete"}).size(), 1u) << "freed once";
}

// The text dialog: Cancel makes no call and keeps the database, so does a refused text (told); a stored text drops
// the database, frees it once and closes the documents.
TEST_F(MaintenanceTest, AStoredDatabaseTextClosesTheDatabase) {
  Open();
  log_.clear();
  Command(32844, "dialog 190\nset 1106 \"Our items\"\nclick IDCANCEL\n");
  EXPECT_EQ(driver_.Errors(), std::vector<std::string>{});
  EXPECT_FALSE(Called("SetDatabaseText"));
  EXPECT_FALSE(Called("qor7rs_delete"));
  EXPECT_NE(doc_->m_pDatabase, nullptr) << "a cancelled text keeps the database";
  EXPECT_EQ(tree_->m_busy, 0);

  const std::size_t boxes = Boxes().size();
  Database().FailCall("SetDatabaseText", 1, kItemDbFailed);
  Command(32844, "dialog 190\nset 1106 \"Our items\"\nclick IDOK\nclick IDCANCEL\n");
  ASSERT_EQ(Boxes().size(), boxes + 1);
  EXPECT_EQ(Boxes().back().text,
            "Can`t store the data in the item database.\nThe item database could not read or write its file (a disk "
            "error).");
  EXPECT_NE(doc_->m_pDatabase, nullptr) << "a refused text keeps the database";
  EXPECT_FALSE(Called("qor7rs_delete"));

  log_.clear();
  Command(32844, "dialog 190\nset 1106 \"Our items\"\nclick IDOK\n");
  EXPECT_EQ(driver_.Errors(), std::vector<std::string>{});
  EXPECT_NE(driver_.TranscriptText().find("ended 190 1"), std::string::npos) << driver_.TranscriptText();
  EXPECT_EQ(doc_->m_pDatabase, nullptr);
  EXPECT_EQ(Calls({"SetDatabaseText", "qor7rs_delete"}), (std::vector<std::string>{"SetDatabaseText", "qor7rs_delete"}));
  CloseFrame();
  delete doc_;
  doc_ = nullptr;
  EXPECT_EQ(Calls({"qor7rs_delete"}).size(), 1u) << "freed once";
}

// The discipline dialog stores the chosen letter and keeps the database open.
TEST_F(MaintenanceTest, DisciplineIsStoredAndTheDatabaseKept) {
  Open();
  log_.clear();
  Command(32845, "dialog 191\nclick 1109\n");
  EXPECT_EQ(driver_.Errors(), std::vector<std::string>{});
  EXPECT_EQ(Calls({"SetDiscipline", "qor7rs_delete"}), std::vector<std::string>{"SetDiscipline"});
  ASSERT_NE(doc_->m_pDatabase, nullptr);
  char code[4] = {};
  BSTR caption = nullptr;
  int icon = 0;
  Database().GetDatabaseDefaults(code, &caption, &icon);
  manager::TakeBstr(caption);
  EXPECT_EQ(code[0], 'E');
  EXPECT_EQ(tree_->m_busy, 0);
}

// A peer's request to open another database is refused while the version, text or discipline dialog runs (the tree
// is busy), and the database is kept.
TEST_F(MaintenanceTest, APeersOpenRequestIsRefusedWhileADatabaseDialogRuns) {
  Open();
  const std::string other = SampleCopy("QOR_V.MDB", "other.mdb");
  const HWND tree = tree_->GetSafeHwnd();
  struct Row {
    UINT command;
    const char* dialog;
  } rows[] = {{32843, "dialog 189"}, {32844, "dialog 190"}, {32845, "dialog 191"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    LRESULT answer = -1;
    int busy = -1;
    SetProbe([&](HWND) {
      COPYDATASTRUCT record{manager::kRequestOpen, static_cast<DWORD>(other.size() + 1),
                            const_cast<char*>(other.c_str())};
      busy = tree_->m_busy;
      answer = ::SendMessageA(tree, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
    });
    Command(r.command, std::string(r.dialog) + "\nprobe\nclick IDCANCEL\n");
    SetProbe(nullptr);
    EXPECT_EQ(busy, 1);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(tree_->m_busy, 0);
    EXPECT_NE(doc_->m_pDatabase, nullptr);
    EXPECT_EQ(driver_.Errors(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace qor::test

// Transfers between databases: the copy's decisions as a table, the progress dialogs and their callbacks (progress
// throttling, stop queries, the import's messages and closing rules), the conflict question, the product and mask
// dialogs, the database text and discipline dialogs, and the tree's transfer commands on copies of QOR_V.MDB
// (refusals with the other database freed, the tree rebuilt, the user-items count, a branch exported and imported
// back, the modal state of the frame and the busy tree while the library works).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "conflict_dlg.h"
#include "db_text_dlg.h"
#include "discipline_dlg.h"
#include "export_product_dlg.h"
#include "export_progress_dlg.h"
#include "find_item_dlg.h"
#include "import_progress_dlg.h"
#include "merge_decision.h"
#include "merge_progress_dlg.h"
#include "probe_step.h"
#include "program_database.h"
#include "server_broadcast.h"
#include "tree_commands_fixture.h"
#include "win/module.h"

namespace qor::test {
namespace {

using manager::DecideMerge;
using manager::MergeAsks;
using manager::MergeEvent;
using manager::MergeOutcome;

// ---- the copy's decisions ----

constexpr std::uint32_t kYesToAll17 = 1u << 8, kNoToAll17 = 2u << 8, kYesToAll18 = 1u << 6;
constexpr std::uint32_t kYesToAll19 = 1u << 10, kNoToAll20 = 2u << 12;

TEST(MergeDecision, AnswersAsksCountsAndRemembersByEvent) {
  struct Row {
    const char* what;
    MergeEvent event;
    int question;  // the conflict question's result when asked
    bool asks;
    int answer;
    std::uint32_t modeWord;
    int counted;
    int stop;
    bool shows;
    bool pumps;
  } rows[] = {
      {"17 asked, yes", {1, false, 17, "VPH0000-0001", 0}, 6, true, 1, 1, 1, 0, true, true},
      {"17 asked, no", {0, false, 17, "VPH0000-0001", 0}, 7, true, 0, 0, 0, 0, true, true},
      {"17 yes to all: remembered in bits 8-9, counted", {1, false, 17, "VPH0000-0001", 0}, 1084, true, 1,
       1 | kYesToAll17, 1, 0, true, true},
      {"a later 17 after yes to all: not asked, counted, shown", {kYesToAll17, false, 17, "VPH0000-0002", 0}, 0,
       false, 1, kYesToAll17, 1, 0, true, true},
      {"18 still asked after yes to all for 17", {kYesToAll17, false, 18, "VPH0000-0003", 0}, 7, true, 0,
       kYesToAll17, 0, 0, true, true},
      {"18 no to all: bits 6-7", {0, false, 18, "VPH0000-0003", 0}, 1086, true, 0, 2u << 6, 0, 0, true, true},
      {"18 after yes to all for 18", {kYesToAll18, false, 18, "X", 0}, 0, false, 1, kYesToAll18, 1, 0, true, true},
      {"17 after no to all: not asked, not counted, shown", {kNoToAll17, false, 17, "VPH0000-0001", 0}, 0, false,
       0, kNoToAll17, 0, 0, true, true},
      {"user items: the mark at characters 4-8 is handled", {0, true, 18, "VPH9999-0001", 0}, 6, true, 1, 0, 1, 0,
       true, true},
      {"user items: another ID longer than 8 is skipped", {kYesToAll18, true, 18, "VPH0000-0001", 0}, 0, false, 0,
       kYesToAll18, 0, 0, false, true},
      {"user items: an ID of 8 characters is handled", {0, true, 17, "VPH-0001", 0}, 6, true, 1, 0, 1, 0, true,
       true},
      {"Esc stops the copy", {0, false, 18, "VPH0000-0001", 0}, 2, true, 0, 0, 0, 1, true, true},
      {"19 asked, yes to all: bits 10-11, not counted, nothing shown", {0, false, 19, "Ducts", 0}, 1084, true, 1,
       kYesToAll19, 0, 0, false, false},
      {"19 after yes to all", {kYesToAll19, false, 19, "Ducts", 0}, 0, false, 1, kYesToAll19, 0, 0, false, false},
      {"20 after no to all", {kNoToAll20, false, 20, "PROD", 0}, 0, false, 0, kNoToAll20, 0, 0, false, false},
      {"20 with Esc stops", {0, false, 20, "PROD", 0}, 2, true, 0, 0, 0, 1, false, false},
      {"19 and 20 skip no user items", {0, true, 19, "a group of a long name", 0}, 7, true, 0, 0, 0, 0, false, false},
      {"21 goes on", {0, false, 21, "", 0}, 0, false, 0, 0, 0, 0, false, false},
      {"21 after a stop returns the stop", {0, false, 21, "", 1}, 0, false, 1, 0, 0, 1, false, false},
      {"21 after OK's stop", {0, false, 21, "", 2}, 0, false, 2, 0, 0, 2, false, false},
      {"22 notice", {0, false, 22, "", 0}, 0, false, 1, 0, 0, 0, false, false},
      {"23 notice", {0, false, 23, "", 0}, 0, false, 1, 0, 0, 0, false, false},
      {"24 notice", {0, false, 24, "", 0}, 0, false, 1, 0, 0, 0, false, false},
      {"another code", {0, false, 25, "", 0}, 0, false, 0, 0, 0, 0, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(MergeAsks(r.event), r.asks);
    MergeOutcome out = DecideMerge(r.event, r.asks ? r.question : 0);
    EXPECT_EQ(out.answer, r.answer);
    EXPECT_EQ(out.modeWord, r.modeWord);
    EXPECT_EQ(out.counted, r.counted);
    EXPECT_EQ(out.stop, r.stop);
    EXPECT_EQ(out.showTexts, r.shows);
    EXPECT_EQ(out.pump, r.pumps);
  }
}

// ---- dialogs and commands on the sample ----

class TransferTest : public TreeCommandTest {
 protected:
  void SetUp() override {
    TreeCommandTest::SetUp();
    app_.qor7rs_new_c = &WrappedNewC;
    made_ = 0;
    freed_ = 0;
  }
  // qor7rs_new_c of the real library, its object wrapped and counted; failures_ go to the object made. The export
  // is looked up on each call: every test loads the library afresh, and it may come back at another address.
  static ItemRecordset* WrappedNewC(const char* path, int context) {
    const auto realNewC =
        reinterpret_cast<Qor7rsNewCFn>(::GetProcAddress(::GetModuleHandleA("qorDBase.dll"), "qor7rs_new_c"));
    log_.push_back("qor7rs_new_c " + std::to_string(context));
    ItemRecordset* inner = realNewC(path, context);
    if (inner == nullptr) return nullptr;
    ++made_;
    auto* wrapped = new RecordingRecordset(inner, realDelete_, &log_, std::exchange(failures_, {}));
    lastOther_ = wrapped;
    return wrapped;
  }
  // Counts the other databases freed (the document's own is freed after the test's checks).
  void CountFrees() { app_.qor7rs_delete = &CountingDelete; }
  static void CountingDelete(ItemRecordset* database) {
    if (database == lastOther_) {
      ++freed_;
      lastOther_ = nullptr;
    }
    WrappedDelete(database);
  }
  // The script, then the command sent to the tree.
  void Command(UINT id, const std::string& script) {
    ASSERT_TRUE(driver_.AppendScript(script));
    tree_->SendMessage(WM_COMMAND, id);
  }
  std::string Transcript() { return driver_.TranscriptText(); }
  std::string LastBoxText() {
    return driver_.MessageBoxes().empty() ? std::string() : driver_.MessageBoxes().back().text;
  }
  static std::string Loaded(UINT id) {
    CString text;
    text.LoadString(id);
    return static_cast<LPCTSTR>(text);
  }
  // The item IDs of a database file, with their names.
  std::set<std::string> ItemsOf(const std::string& path) {
    std::set<std::string> items;
    ItemRecordset* db = realNewB_(path.c_str(), nullptr, 1, 256);
    EXPECT_NE(db, nullptr) << path;
    if (db == nullptr) return items;
    for (int moved = db->MoveFirst(); moved == 0 && !db->IsEOF(); moved = db->MoveNext()) {
      int kind = -1;
      db->GetKind(&kind);
      if (kind < 0) continue;
      BSTR id = nullptr, name = nullptr;
      db->GetItemId(&id);
      db->GetName(&name);
      items.insert(manager::TakeBstr(id) + " " + manager::TakeBstr(name));
    }
    realDelete_(db);
    return items;
  }
  int NewUserItem(int parent, const char* id) {
    EXPECT_EQ(Database().AddNewItem(parent, 3), 0);
    int record = 0;
    Database().GetRecordId(&record);
    Database().SetName("User item");
    EXPECT_EQ(Database().SetItemId(id), 0);
    EXPECT_EQ(Database().Update(3), 0);
    return record;
  }

  static inline int made_ = 0;
  static inline int freed_ = 0;
  static inline ItemRecordset* lastOther_ = nullptr;
};

constexpr int kRound = 3;  // the group of round ducts in QOR_V.MDB

TEST_F(TransferTest, ProgressMovesOnlyWhenMoreThanTheLowestBitChanges) {
  Open();
  std::vector<int> bar;
  CProgressCtrl* progress = nullptr;
  Database().progressInPlace = [&](ItemProgressCallback callback, void* context) {
    for (int position : {40, 41, 42}) {
      EXPECT_EQ(callback(32, 0, position, context), 0);
      bar.push_back(progress->GetPos());
    }
    EXPECT_EQ(callback(99, 0, 0, context), 0);
    return 0;
  };
  ExportProgressDlg exporting(main_);
  exporting.m_pDocument = doc_;
  progress = &exporting.m_progress;
  EXPECT_EQ(exporting.DoModal(), IDOK);
  EXPECT_EQ(bar, (std::vector<int>{40, 40, 42})) << "export";
  bar.clear();
  ImportProgressDlg importing(main_);
  importing.m_pDocument = doc_;
  progress = &importing.m_progress;
  EXPECT_EQ(importing.DoModal(), IDOK) << "no messages: it closes by itself";
  EXPECT_EQ(bar, (std::vector<int>{40, 40, 42})) << "import";

  Database().progressInPlace = nullptr;
  Database().Fail("ExportProduct", 1);
  ExportProgressDlg failing(main_);
  failing.m_pDocument = doc_;
  EXPECT_EQ(failing.DoModal(), IDCANCEL);
}

TEST_F(TransferTest, ExportStopsOnCancelAndTheCloseBoxButNotOnOk) {
  Open();
  std::vector<int> answers;
  ExportProgressDlg dialog(main_);
  Database().progressInPlace = [&](ItemProgressCallback callback, void* context) {
    answers.push_back(callback(21, 0, 0, context));
    dialog.SendMessage(WM_COMMAND, IDOK);
    answers.push_back(callback(21, 0, 0, context));
    dialog.SendMessage(WM_CLOSE);
    answers.push_back(callback(21, 0, 0, context));
    return kItemDbStopped;
  };
  dialog.m_pDocument = doc_;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(answers, (std::vector<int>{1, 1, 0}));
}

// The import dialog as the user finds it when closing it after the call: Cancel's text and the bar.
class ReadImportDlg : public ImportProgressDlg {
 public:
  using ImportProgressDlg::ImportProgressDlg;
  std::string cancelText;
  int bar = -1;
  std::vector<std::string> shown;  // the message list's lines when closed

 protected:
  void OnCancel() override {
    if (!m_running) {
      CString text;
      GetDlgItemText(IDCANCEL, text);
      cancelText = static_cast<LPCTSTR>(text);
      bar = m_progress.GetPos();
      shown.clear();
      for (int i = 0; i < m_messages.GetItemCount(); ++i) {
        shown.push_back(static_cast<LPCTSTR>(m_messages.GetItemText(i, 0)));
      }
    }
    ImportProgressDlg::OnCancel();
  }
};

// An import by mask the user stopped is no failure: the list's last line says how many items were copied before the
// stop (the library's count, notice 31), and the dialog stays open for reading it.
TEST_F(TransferTest, AStoppedImportByMaskSaysHowManyItemsWereCopied) {
  Open();
  ReadImportDlg dialog(main_);
  Database().progressInPlace = [&](ItemProgressCallback callback, void* context) {
    EXPECT_EQ(callback(27, 5, reinterpret_cast<LONG_PTR>("VPH0000-0001"), context), 1);
    dialog.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(callback(21, 0, 0, context), 0) << "stop";
    EXPECT_EQ(callback(31, 3, 0, context), 1);
    return static_cast<int>(kItemDbStopped);
  };
  ASSERT_TRUE(driver_.AppendScript("dialog 184\nclick IDCANCEL\n"));
  dialog.m_pDocument = doc_;
  dialog.m_mask = "VPH*";
  const size_t boxes = driver_.MessageBoxes().size();
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(driver_.MessageBoxes().size(), boxes) << "no failure told";
  EXPECT_EQ(dialog.shown,
            (std::vector<std::string>{
                "VPH0000-0001: the target has an item of this ID already; it was left alone (record 5).",
                "The import was stopped: 3 items were copied, the rest were not."}));
}

TEST_F(TransferTest, ImportWithMessagesStaysOpenForReadingWithCancelRetitled) {
  Open();
  struct Case {
    const char* what;
    std::vector<int> codes;  // 27..30 with a text, each answered 1
    int result;
    const char* script;
    int closesWith;
    size_t lines;
    bool failureShown;
  } cases[] = {
      {"messages: open until Cancel, which now closes with 1", {27, 28, 29, 30}, 0, "dialog 184\nclick IDCANCEL\n",
       IDOK, 4, false},
      {"messages: OK closes once the call ended", {27}, 0, "dialog 184\nclick IDOK\n", IDOK, 1, false},
      {"no messages, failed: told, then closed by itself", {}, kItemDbDiskFull, "", IDOK, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t boxes = driver_.MessageBoxes().size();
    std::vector<std::string> lines;
    bool stillRunningAfterOk = false;
    int stopAnswer = -1;
    ReadImportDlg dialog(main_);
    Database().progressInPlace = [&](ItemProgressCallback callback, void* context) {
      const char* texts[] = {"VPH0000-0001", "VPH0000-0002", "VPH*", "VPH0000-0003"};
      for (size_t i = 0; i < c.codes.size(); ++i) {
        EXPECT_EQ(callback(c.codes[i], static_cast<LONG_PTR>(i + 5), reinterpret_cast<LONG_PTR>(texts[i]), context),
                  1);
      }
      dialog.SendMessage(WM_COMMAND, IDOK);
      stillRunningAfterOk = ::IsWindow(dialog.GetSafeHwnd()) && dialog.m_running == 1;
      EXPECT_EQ(callback(21, 0, 0, context), 1);
      dialog.SendMessage(WM_COMMAND, IDCANCEL);
      stopAnswer = callback(21, 0, 0, context);
      dialog.m_stop = 0;
      for (int i = 0; i < dialog.m_messages.GetItemCount(); ++i) {
        lines.push_back(static_cast<LPCTSTR>(dialog.m_messages.GetItemText(i, 0)));
      }
      return c.result;
    };
    ASSERT_TRUE(driver_.AppendScript(c.script));
    dialog.m_pDocument = doc_;
    dialog.m_mask = "VPH*";
    EXPECT_EQ(dialog.DoModal(), c.closesWith);
    EXPECT_TRUE(stillRunningAfterOk) << "OK does nothing while the import runs";
    EXPECT_EQ(stopAnswer, 0) << "Cancel while running asks the library to stop";
    ASSERT_EQ(lines.size(), c.lines);
    if (c.lines == 4) {
      EXPECT_EQ(lines[0], "VPH0000-0001: the target has an item of this ID already; it was left alone (record 5).");
      EXPECT_EQ(lines[2], "VPH*: no item of the source matches the mask (7).");
      EXPECT_EQ(dialog.cancelText, Loaded(61273));
      EXPECT_EQ(dialog.bar, 100);
    }
    EXPECT_EQ(driver_.MessageBoxes().size() - boxes, c.failureShown ? 1u : 0u);
    if (c.failureShown) {
      EXPECT_EQ(driver_.MessageBoxes().back().caption, Loaded(61260));
      EXPECT_EQ(driver_.MessageBoxes().back().text,
                Loaded(61235) + "\nThe disk that holds the file is full: nothing of the change was stored.");
    }
  }
}

TEST_F(TransferTest, TheCopyAsksCountsShowsAndStopsOnEscWhileTheCloseBoxDoesNothing) {
  Open();
  std::vector<int> answers;
  std::string shownA, shownB;
  Database().mergeInPlace = [&](ItemMergeCallback callback, void* context) {
    auto notice = [&](int code, const char* a, const char* b) {
      ItemMergeNotice n{0, a, b, context, code};
      return callback(&n);
    };
    answers.push_back(notice(17, "Bend", "VPH0000-0001"));  // yes to all
    answers.push_back(notice(17, "Bend 2", "VPH0000-0002"));  // not asked
    auto* dialog = static_cast<MergeProgressDlg*>(context);
    shownA = static_cast<LPCTSTR>([&] { CString t; dialog->GetDlgItemText(1004, t); return t; }());
    shownB = static_cast<LPCTSTR>([&] { CString t; dialog->GetDlgItemText(1005, t); return t; }());
    answers.push_back(notice(18, "Pipe", "VPH0000-0003"));  // asked: the close box, then Esc
    answers.push_back(notice(21, nullptr, nullptr));
    return kItemDbStopped;
  };
  ASSERT_TRUE(driver_.AppendScript("dialog 170\nclick 1084\ndialog 170\nclose\nkey self ESC\n"));
  MergeProgressDlg dialog(main_);
  dialog.m_pSource = &Database();
  dialog.m_modeWord = 1;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(answers, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(dialog.m_copied, 2);
  EXPECT_EQ(dialog.m_stop, 1);
  EXPECT_EQ(dialog.m_modeWord, 1u | kYesToAll17);
  EXPECT_EQ(shownA, "Bend 2");
  EXPECT_EQ(shownB, "VPH0000-0002");
  EXPECT_EQ(driver_.Errors(), (std::vector<std::string>{"line 4: close: the close box is disabled"})) << Transcript();
}

TEST_F(TransferTest, TheCopysOkAndCancelOnlyAskTheLibraryToStop) {
  Open();
  std::vector<int> stops;
  Database().mergeInPlace = [&](ItemMergeCallback callback, void* context) {
    auto* dialog = static_cast<MergeProgressDlg*>(context);
    ItemMergeNotice stop{0, nullptr, nullptr, context, 21};
    for (UINT command : {IDOK, IDCANCEL}) {
      dialog->m_stop = 0;
      dialog->SendMessage(WM_COMMAND, command);
      EXPECT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
      stops.push_back(callback(&stop));
    }
    dialog->m_stop = 0;
    dialog->SendMessage(WM_CLOSE);
    stops.push_back(callback(&stop));
    return 0;
  };
  MergeProgressDlg dialog(main_);
  dialog.m_pSource = &Database();
  EXPECT_EQ(dialog.DoModal(), IDOK) << "the call returned 0";
  EXPECT_EQ(stops, (std::vector<int>{2, 1, 1}));
}

TEST_F(TransferTest, ExportProductDlgChoosesACodeOrEndsWithoutAny) {
  Open();
  ASSERT_TRUE(driver_.AppendScript("dialog 180\nclick IDOK\n"));
  ExportProductDlg choice(main_);
  choice.m_pDocument = doc_;
  EXPECT_EQ(choice.DoModal(), IDOK);
  EXPECT_FALSE(choice.m_productCode.empty());

  Database().Fail("EnumerateCodeList", 0);  // no "PROD" entries
  const size_t boxes = driver_.MessageBoxes().size();
  ExportProductDlg none(main_);
  none.m_pDocument = doc_;
  EXPECT_EQ(none.DoModal(), IDCANCEL);
  ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(driver_.MessageBoxes().back().caption, Loaded(61258));
  EXPECT_EQ(driver_.MessageBoxes().back().text, Loaded(61267));
  EXPECT_EQ(driver_.MessageBoxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONASTERISK));
}

TEST_F(TransferTest, DatabaseTextAndDiscipline) {
  Open();
  log_.clear();
  ASSERT_TRUE(driver_.AppendScript("dialog 190\nclick IDOK\n"));
  DbTextDlg text(main_);
  text.m_pDatabase = &Database();
  EXPECT_EQ(text.DoModal(), IDOK);
  EXPECT_EQ(text.m_pDatabase, nullptr) << "OK clears the database";
  EXPECT_TRUE(Called("SetDatabaseText")) << "an empty text is stored";
  BSTR caption = nullptr;
  char code[4] = {};
  int icon = 0;
  Database().GetDatabaseDefaults(code, &caption, &icon);
  EXPECT_EQ(manager::TakeBstr(caption), "");

  DbTextDlg cancelled(main_);
  cancelled.m_pDatabase = &Database();
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(cancelled.m_pDatabase, &Database());

  ASSERT_TRUE(driver_.AppendScript("dialog 191\nclick 1108\n"));
  DisciplineDlg discipline(main_);
  discipline.m_pDatabase = &Database();
  EXPECT_EQ(discipline.DoModal(), IDOK);
  Database().GetDatabaseDefaults(code, &caption, &icon);
  manager::TakeBstr(caption);
  EXPECT_EQ(code[0], 'T');
}

TEST_F(TransferTest, CommandUpdatesFollowTheDocumentsRights) {
  Open(/*readOnly=*/true);
  struct Row {
    UINT id;
    bool enabled;
  } rows[] = {{32831, false}, {32847, false}, {32833, false}, {32848, true}, {32807, true}, {32832, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    UpdateState state;
    state.m_nID = r.id;
    ASSERT_TRUE(tree_->OnCmdMsg(r.id, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_EQ(state.enabled, r.enabled);
    UpdateState routed;
    routed.m_nID = r.id;
    EXPECT_TRUE(main_->OnCmdMsg(r.id, CN_UPDATE_COMMAND_UI, &routed, nullptr));
    EXPECT_EQ(routed.enabled, r.enabled) << "through the main frame";
  }
}

TEST_F(TransferTest, RefusedTransfersFreeTheOtherDatabase) {
  Open();
  CountFrees();
  const std::string newer = SampleCopy("QOR_V.MDB", "newer.mdb");
  {
    ItemRecordset* db = realNewB_(newer.c_str(), nullptr, 0, 256);
    ASSERT_NE(db, nullptr);
    int version = 0;
    db->GetVersion(&version);
    ASSERT_EQ(db->SetVersion(version + 1), 0);
    realDelete_(db);
  }
  const std::string same = SampleCopy("QOR_V.MDB", "same.mdb");
  const std::string notADatabase = std::string(scratch_ / "notes.mdb");
  std::ofstream(notADatabase) << "not a database";

  struct Case {
    const char* what;
    UINT command;
    std::string path;
    const char* failure;  // a call of the other database that fails (with a disk error)
    bool opened;
    UINT text;  // 0: accepted
    const char* reason;  // the database's reason told after the text; null: none (the library gave none)
  } cases[] = {
      {"import of a newer database", 32831, newer, nullptr, true, 61261, nullptr},
      {"import of an unusable database", 32831, same, "CheckState", true, 61261,
       "The item database could not read or write its file (a disk error)."},
      {"import of no database", 32831, notADatabase, nullptr, false, 61261, nullptr},
      {"export into an unusable target", 32807, std::string(scratch_ / "target.mdb"), "CheckState", true, 61257,
       "The item database could not read or write its file (a disk error)."},
      {"export into no database", 32848, notADatabase, nullptr, false, 61257, nullptr},
      {"import of the same version", 32831, same, nullptr, true, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    made_ = freed_ = 0;
    if (c.failure != nullptr) failures_[c.failure] = 1;
    const size_t boxes = driver_.MessageBoxes().size();
    Select(0);
    Command(c.command, "file \"" + c.path + "\"\n");
    failures_.clear();
    EXPECT_EQ(made_, c.opened ? 1 : 0);
    EXPECT_EQ(freed_, made_) << "the other database is freed";
    if (c.text != 0) {
      ASSERT_EQ(driver_.MessageBoxes().size(), boxes + 1) << Transcript();
      EXPECT_EQ(driver_.MessageBoxes().back().caption, Loaded(61263));
      EXPECT_EQ(driver_.MessageBoxes().back().text,
                c.reason != nullptr ? Loaded(c.text) + "\n" + c.reason : Loaded(c.text));
    } else {
      EXPECT_TRUE(Called("MergeItems"));
    }
  }
}

TEST_F(TransferTest, AnImportRebuildsTheTreeOnTheRootAndResetsTheFindWindow) {
  Open();
  main_->SendMessage(WM_COMMAND, ID_FIND_WINDOW);
  FindItemDlg* find = main_->GetFindWindow();
  ASSERT_NE(find, nullptr);
  find->SendDlgItemMessage(1089, CB_SETCURSEL, 3);
  find->GetDlgItem(1093)->EnableWindow(TRUE);
  Select(kRound);
  const std::string other = SampleCopy("QOR_V.MDB", "other.mdb");
  tree_->SendMessage(WM_COMMAND, 32781);  // the property frame, shown
  ASSERT_TRUE(tree_->FrameVisible());
  log_.clear();
  // The first conflict's question is cancelled (Esc): the copy stops at once.
  Command(32831, "file \"" + other + "\"\n");
  EXPECT_TRUE(Called("frame SyncItem 0 busy 1")) << "the property frame let go of its edits first";
  EXPECT_FALSE(tree_->FrameVisible());
  EXPECT_TRUE(Called("MergeItems"));
  EXPECT_EQ(RecordOf(Tree().GetSelectedItem()), 0) << "the tree was built again";
  EXPECT_EQ(doc_->m_currentRecord, 0);
  EXPECT_EQ(find->SendDlgItemMessage(1089, CB_GETCURSEL), 0);
  EXPECT_FALSE(find->GetDlgItem(1093)->IsWindowEnabled());
}

// Edits the property frame keeps (the store question cancelled, or a store the database refused) stop the import
// before its prompt: the frame stays with them and nothing is copied.
TEST_F(TransferTest, AnImportWaitsForThePropertyFramesEdits) {
  Open();
  Select(kRound);
  tree_->SendMessage(WM_COMMAND, 32781);
  ASSERT_TRUE(tree_->FrameVisible());
  RecordingFrame::storeAnswer = -1;
  log_.clear();
  tree_->SendMessage(WM_COMMAND, 32831);
  RecordingFrame::storeAnswer = 0;
  EXPECT_TRUE(Called("frame SyncItem 0 busy 1"));
  EXPECT_TRUE(tree_->FrameVisible());
  EXPECT_FALSE(Called("MergeItems"));
  EXPECT_EQ(Transcript().find("prompt file"), std::string::npos) << Transcript();
}

TEST_F(TransferTest, TheUserItemsExportCountsWhatItCopied) {
  Open();
  NewUserItem(kRound, "VPS9999-0001");
  Select(kRound);  // a node must be selected; the branch is not used
  const std::string target = std::string(scratch_ / "user.mdb");
  // The new target asks about every item (18): the user item is asked and copied, the others are skipped.
  Command(32848, "file \"" + target + "\"\ndialog 170\nclick 6\n");
  EXPECT_EQ(LastBoxText(), "1 user items were copied.") << Transcript();
  EXPECT_EQ(driver_.MessageBoxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  std::set<std::string> items = ItemsOf(target);
  EXPECT_EQ(items, (std::set<std::string>{"VPS9999-0001 User item"}));
}

TEST_F(TransferTest, ABranchExportedAndImportedBackGivesTheSameItems) {
  Open();
  // The branch's items as the database has them, its groups opened.
  std::set<std::string> branch;
  std::function<void(HTREEITEM)> collect = [&](HTREEITEM node) {
    Tree().Expand(node, TVE_EXPAND);
    for (HTREEITEM c = Tree().GetChildItem(node); c != nullptr; c = Tree().GetNextSiblingItem(c)) {
      if (Tree().GetItemData(c) & 0x80000000u) {
        collect(c);
        continue;
      }
      Stored s = Read(RecordOf(c));
      branch.insert(s.itemId + " " + s.name);
    }
  };
  collect(Node(kRound));
  ASSERT_FALSE(branch.empty());
  Select(kRound);
  const std::string exported = std::string(scratch_ / "branch.mdb");
  // A new file: every item is new (one question, answered for all).
  Command(32807, "file \"" + exported + "\"\ndialog 170\nclick 1084\n");
  EXPECT_EQ(ItemsOf(exported), branch) << Transcript();
  EXPECT_NE(Transcript().find("ended 168 1"), std::string::npos) << Transcript();

  // The open copy is still the sample as it came (an export only reads it).
  const std::string fresh = std::string(scratch_ / "v.mdb");
  std::set<std::string> before = ItemsOf(fresh);
  // Every item is there already: replace them all.
  Command(32831, "file \"" + exported + "\"\ndialog 170\nclick 1084\ndialog 170\nclick 1084\n");
  const std::string transcript = Transcript();
  EXPECT_NE(transcript.find("ended 168 1", transcript.find("ended 168 1") + 1), std::string::npos)
      << "the import ran to its end too: " << transcript;
  CloseFrame();
  delete doc_;
  doc_ = nullptr;
  EXPECT_EQ(ItemsOf(fresh), before) << "the same items, none twice";
}

TEST_F(TransferTest, ThePropertyFrameTakesNoInputWhileTheCopyRuns) {
  Open();
  tree_->SendMessage(WM_COMMAND, 32781);  // the property frame (a window the main frame owns)
  ASSERT_NE(tree_->m_pPropertyFrame, nullptr);
  HWND properties = tree_->m_pPropertyFrame->Window()->GetSafeHwnd();
  ASSERT_TRUE(::IsWindowEnabled(properties));
  bool propertiesEnabled = true, mainEnabled = true, progressEnabled = false;
  Database().mergeInPlace = [&](ItemMergeCallback, void*) {
    propertiesEnabled = ::IsWindowEnabled(properties) != FALSE;
    mainEnabled = ::IsWindowEnabled(main_->GetSafeHwnd()) != FALSE;
    // The copy's progress dialog is the window active meanwhile.
    const HWND progress = ::GetActiveWindow();
    progressEnabled = progress != nullptr && progress != main_->GetSafeHwnd() && ::IsWindowEnabled(progress) != FALSE;
    return 0;
  };
  Select(kRound);
  Command(32807, "file \"" + std::string(scratch_ / "frame.mdb") + "\"\n");
  EXPECT_FALSE(propertiesEnabled) << "the property frame is disabled during the copy";
  EXPECT_FALSE(mainEnabled);
  EXPECT_TRUE(progressEnabled);
  EXPECT_TRUE(::IsWindowEnabled(properties)) << "and enabled again after it";
  EXPECT_TRUE(main_->IsWindowEnabled());
}

TEST_F(TransferTest, AnOpenRequestWhileTheImportByMaskRunsIsRefused) {
  Open();
  const std::string source = SampleCopy("QOR_V.MDB", "source.mdb");
  const std::string other = SampleCopy("QOR_V.MDB", "another.mdb");
  ItemRecordset* before = doc_->m_pDatabase;
  LRESULT answer = -1;
  Database().onProgress = [&](int code) {
    if (code != 21 || answer != -1) return;
    COPYDATASTRUCT record{manager::kRequestOpen, static_cast<DWORD>(other.size() + 1),
                          const_cast<char*>(other.c_str())};
    answer = tree_->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
  };
  // The source's items are all there already: each leaves a message and the dialog stays open until Cancel.
  Command(32833, "dialog 183\nset 1030 VPS*\nclick IDOK\nfile \"" + source + "\"\ndialog 184\nclick IDCANCEL\n");
  EXPECT_TRUE(Called("ImportByMask")) << Transcript();
  EXPECT_EQ(answer, 0) << "busy: the open request is refused";
  EXPECT_EQ(doc_->m_pDatabase, before);
  EXPECT_EQ(tree_->m_busy, 0);
}

// The product export and the import by mask when another program wants one of their files for writing after the
// first item (at the library's first progress report). The file they read (the product's database, the import's
// source) is held out until the run is done, which copies one state of it; the open database an import writes to,
// item by item, is taken: the run ends there, and what the manager says names the file that was taken, the item
// copied before staying.
TEST_F(TransferTest, ATransferWhoseFileIsTakenPartWayNamesThatFile) {
  struct Row {
    const char* name;
    UINT command;
    const char* taken;  // "database" (the open one) or "source" (the import's)
    bool heldOut;       // the file is read by the run: the other program does not get it meanwhile
  };
  const Row rows[] = {
      {"the product export, its open database wanted", 32832, "database", true},
      {"the import by mask, the open database taken", 32833, "database", false},
      {"the import by mask, its source wanted", 32833, "source", true},
  };
  Open();
  const std::string database = WaitingDatabase::PathOf(doc_->m_pDatabase);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The items of the first product code (three), or the spiral ducts, which the open database lacks.
    const std::string source = SampleCopy("QOR_V.MDB", "source.mdb");
    const std::string target = scratch_ / "product.mdb";
    std::vector<int> spirals;
    const char* spiral = "ID LIKE \"VPK*\"";
    for (int found = Database().FindFirst(spiral); found == 0; found = Database().FindNext(spiral)) {
      int id = 0;
      Database().GetRecordId(&id);
      spirals.push_back(id);
    }
    for (int id : spirals) {
      ASSERT_EQ(Database().GoToRecord(id), 0);
      ASSERT_EQ(Database().DeleteItem(), 0);
    }
    const bool export_ = row.command == 32832;
    const std::string taken = std::string(row.taken) == "source" ? source : database;
    const std::vector<std::string> before = DatabaseContents(database);
    std::string lines;  // the import's list
    std::unique_ptr<ExclusiveWriter> holder;
    Database().onProgress = [&](int code) {
      if (code == 32 && holder == nullptr) holder = std::make_unique<ExclusiveWriter>(taken);
    };
    if (export_) {
      Command(32832, "dialog 180\nclick IDOK\nfile \"" + target + "\"\n");
    } else {
      // The import's list, read before it closes.
      SetProbe([&](HWND dialog) {
        HWND list = ::GetDlgItem(dialog, 1102);
        const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          char text[512] = {};
          LVITEMA item{};
          item.pszText = text;
          item.cchTextMax = sizeof text;
          ::SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
          lines += std::string(text) + "\n";
        }
      });
      Command(32833, "dialog 183\nset 1030 VPK*\nclick IDOK\nfile \"" + source +
                         "\"\ndialog 184\nprobe\nclick IDCANCEL\n");
    }
    Database().onProgress = nullptr;
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->held(), !row.heldOut);
    holder.reset();
    if (row.heldOut) {
      // (the whole run done: every item of the product, or every spiral duct, copied)
      if (export_) {
        EXPECT_TRUE(std::filesystem::exists(target)) << Transcript();
        EXPECT_FALSE(ItemRows(target).empty());
        std::filesystem::remove(target);
      } else {
        EXPECT_EQ(ItemRows(database).size(), ItemRows(source).size()) << lines;
      }
      continue;
    }
    const std::string named = taken + " is in use by another program";
    if (export_) {
      EXPECT_NE(LastBoxText().find("The export failed: " + named), std::string::npos) << Transcript();
      EXPECT_FALSE(std::filesystem::exists(target));
    } else {
      EXPECT_NE(lines.find("another program took " + taken + " to write to it. 1 items were copied"),
                std::string::npos)
          << lines;
    }
    // (the import keeps the item copied before the file was taken)
    if (export_) {
      EXPECT_EQ(DatabaseContents(database), before);
    }
  }
}

}  // namespace
}  // namespace qor::test

// The code-list, range-list and product-code editors on a copy of a sample database, through the recording
// wrapper: what a store pass asks of the database, failures shown and rolled back, a list change, deletions, a cell
// still being edited at OK, the range editor's shared list, and the product code's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bstr_text.h"
#include "code_list_dlg.h"
#include "db_tree_view.h"
#include "manager_ids.h"
#include "manager_fixture.h"
#include "probe_step.h"
#include "product_code_dlg.h"
#include "range_list_dlg.h"

namespace qor::test {
namespace {

// The editors with a step run once they are shown (the test's hands inside the modal loop).
template <typename Dialog>
class Shown : public Dialog {
 public:
  // Takes the derived type, so a step can call the editor's public members directly. Left empty,
  // the dialog runs as it would without this wrapper.
  std::function<void(Shown&)> onShown;

 protected:
  // The step runs after the editor's own initialization, so it finds the grid already filled, and
  // its changes are in place before the dialog is handed back to the modal loop.
  BOOL OnInitDialog() override {
    const BOOL result = Dialog::OnInitDialog();
    if (onShown) onShown(*this);
    return result;
  }
};

// Each test starts with a PROD list of exactly two entries, P1 with number 1 and P2 with number 2.
// The grids show a list in reverse: row 0 is the last entry enumerated (P2), and row 1 is the
// first (P1). Many row numbers in the tests below depend on this.
class ListEditorsTest : public ManagerTest {
 protected:
  void SetUp() override {
    LoadResources();
    BindDatabaseLibrary();
    // The document belongs to the fixture. MFC would otherwise delete it on closing, which also
    // happens when its last view goes, as in the test that destroys a frame.
    doc_.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc_.OnOpenDocument(SampleCopy("QOR_V.MDB", "v.mdb").c_str()));
    // The sample's own product codes go first, so that the tests can compare exact counts and
    // positions.
    ClearList("PROD");
    first_ = NewCode("PROD", "P1", 1, "first");
    second_ = NewCode("PROD", "P2", 2, "second");
  }
  RecordingRecordset& Database() { return RecordingOf(doc_.m_pDatabase); }

  // The ids are gathered first and the records deleted afterwards, so the list does not change
  // while it is being enumerated. A failed ASSERT leaves only this helper, not the test that
  // called it.
  void ClearList(const char* list) {
    std::vector<int> ids;
    // The callback is a plain function pointer, so the lambda captures nothing and gets its vector
    // through the context argument.
    Database().EnumerateCodeList(list, [](const ItemCodeEntry* e, void* c) {
      static_cast<std::vector<int>*>(c)->push_back(e->id);
      return 1;
    }, &ids, 1);
    for (int id : ids) {
      // Product codes go with their product records.
      if (std::string(list) == "PROD") {
        ASSERT_EQ(Database().DeleteProductCode(id), 0);
        continue;
      }
      // Delete takes only the table and no id, so the record has to be made the current one first.
      ASSERT_EQ(Database().GoToCodeRecord(id), 0);
      ASSERT_EQ(Database().Delete(kItemTableCodeLists), 0);
    }
  }
  // Update does not hand back the new record's id, so the list is read again and its last entry
  // taken. This relies on a new entry being enumerated last.
  int NewCode(const char* list, const char* code, int number, const char* name) {
    EXPECT_EQ(Database().AddNew(kItemTableCodeLists), 0);
    Database().SetCodeList(list);
    Database().SetCodeText(code);
    Database().SetCodeNumber(number);
    Database().SetCodeName(name);
    EXPECT_EQ(Database().Update(kItemTableCodeLists), 0);
    return Entries(list).back().id;
  }
  // Holds copies of the strings, so the entries stay usable after the enumeration callback has
  // returned.
  struct Entry {
    int id;
    int number;
    std::string code;
    std::string name;
  };
  std::vector<Entry> Entries(const char* list) {
    std::vector<Entry> entries;
    Database().EnumerateCodeList(list, [](const ItemCodeEntry* e, void* c) {
      // An entry may come without a name. Building a string from a null pointer is not allowed, so
      // null becomes an empty name.
      static_cast<std::vector<Entry>*>(c)->push_back({e->id, e->number, e->code, e->text ? e->text : ""});
      return 1;
    }, &entries, 1);
    return entries;
  }
  // The calls logged since `from` (the first call of that name from now), in order.
  std::vector<std::string> CallsFrom(const std::string& from) {
    // The search begins at the mark, which keeps calls made by the fixture out of the result. If
    // the name was not called since then, the result is empty. The result is a copy, so later
    // database calls do not change it.
    auto start = std::find(log_.begin() + static_cast<std::ptrdiff_t>(mark_), log_.end(), from);
    return {start, log_.end()};
  }
  void Mark() { mark_ = log_.size(); }
  // The script is queued first because DoModal does not return until the dialog has closed. The
  // mark is set last, so that the log is searched from the opening of the dialog onwards.
  int Run(CDialog& dialog, const std::string& script) {
    EXPECT_TRUE(driver_.AppendScript(script));
    Mark();
    return static_cast<int>(dialog.DoModal());
  }
  // Compares the complete text of a box, line breaks included, and looks through every box the
  // driver has recorded, not just those since the mark.
  bool Shows(const std::string& text) {
    const auto& boxes = driver_.MessageBoxes();
    return std::any_of(boxes.begin(), boxes.end(), [&](const auto& box) { return box.text == text; });
  }

  DbDoc doc_;
  int first_ = 0;
  int second_ = 0;
  size_t mark_ = 0;
};

// The new row is the last in the grid, so it is stored first, as an AddNew. The two existing rows
// follow as edits. Only the new entry gets SetCodeList; an edited one keeps the list it is in.
// That makes 7 calls up to the first Update, 6 for each of the two edits and the commit: 20 in
// all.
TEST_F(ListEditorsTest, OkStoresEveryRowLastFirstANewOneAsANewEntry) {
  Shown<CodeListDlg> dialog;
  dialog.m_pDocument = &doc_;
  dialog.onShown = [](Shown<CodeListDlg>& d) {
    EXPECT_EQ(d.CurrentList(), "PROD");
    EXPECT_EQ(d.Grid().GetItemCount(), 2);
    d.OnNewEntry();
  };
  EXPECT_EQ(Run(dialog, "dialog 147\nclick IDOK\n"), IDOK);
  const std::vector<std::string> row = {"SetCodeText", "SetCodeNumber", "SetCodeName", "Update"};
  std::vector<std::string> expected = {"BeginTrans", "AddNew", "SetCodeList"};
  expected.insert(expected.end(), row.begin(), row.end());
  for (int stored = 0; stored < 2; ++stored) {
    expected.insert(expected.end(), {"GoToCodeRecord", "Edit"});
    expected.insert(expected.end(), row.begin(), row.end());
  }
  expected.push_back("CommitTrans");
  // The comparison is exact, so any further logged call after BeginTrans fails it. It has to come
  // before Entries, which enumerates through the same recording wrapper and would add to the log.
  EXPECT_EQ(CallsFrom("BeginTrans"), expected);
  const auto entries = Entries("PROD");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].code, "New Entry");
  EXPECT_EQ(entries[0].code, "P1");
}

TEST_F(ListEditorsTest, AFailedStoreIsRolledBackShownAndStillClosesWithOk) {
  Shown<CodeListDlg> dialog;
  dialog.m_pDocument = &doc_;
  // Row 0 is stored last, so row 1 has been through its Update by the time the changed row's turn
  // comes. The rollback therefore has something to undo.
  dialog.onShown = [](Shown<CodeListDlg>& d) { d.Grid().SetItemText(0, 2, "changed"); };
  Database().FailCall("Update", 2, kItemDbDiskFull);
  EXPECT_EQ(Run(dialog, "dialog 147\nclick IDOK\n"), IDOK);
  EXPECT_TRUE(Shows("Can`t store data\nThe disk that holds the file is full: nothing of the change was stored."));
  const auto calls = CallsFrom("BeginTrans");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Rollback"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "CommitTrans"), calls.end());
  // The failure must leave no trace of the edit in any entry, whichever row it was made in.
  for (const Entry& e : Entries("PROD")) EXPECT_NE(e.name, "changed");
}

// Choosing a list commits the rows on display, so the cancel that follows does not take the new
// name back.
TEST_F(ListEditorsTest, ChoosingAnotherListStoresTheOneShownThenLoadsTheNewOne) {
  ClearList("MJ");
  NewCode("MJ", "m", 2, "metre");
  Shown<CodeListDlg> dialog;
  dialog.m_pDocument = &doc_;
  dialog.onShown = [](Shown<CodeListDlg>& d) { d.Grid().SetItemText(1, 2, "renamed"); };
  EXPECT_EQ(Run(dialog, "dialog 147\nselect 1067 MJ\nclick IDCANCEL\n"), IDCANCEL);
  EXPECT_EQ(dialog.CurrentList(), "MJ");
  // The calls are copied here, before Entries adds an enumeration of its own. The search then
  // starts at the commit, so the enumeration that filled the dialog on opening cannot pass for the
  // loading of MJ.
  const auto calls = CallsFrom("BeginTrans");
  const auto commit = std::find(calls.begin(), calls.end(), "CommitTrans");
  ASSERT_NE(commit, calls.end());
  EXPECT_NE(std::find(commit, calls.end(), "EnumerateCodeList"), calls.end()) << "the new list after the store";
  EXPECT_EQ(Entries("PROD")[0].name, "renamed");  // grid row 1: the first entry enumerated
}

// A deletion goes to the database at once and not with the store at OK, which is why cancelling
// does not bring P2 back.
TEST_F(ListEditorsTest, ADeletionStaysWhenCancelledAndAFailedOneKeepsItsRow) {
  Shown<CodeListDlg> dialog;
  dialog.m_pDocument = &doc_;
  int rowsAfter = -1;
  dialog.onShown = [&](Shown<CodeListDlg>& d) {
    d.Grid().SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);  // the last entry enumerated: P2
    d.OnDeleteEntry();
    rowsAfter = d.Grid().GetItemCount();
  };
  EXPECT_EQ(Run(dialog, "dialog 147\nclick IDCANCEL\n"), IDCANCEL);
  EXPECT_EQ(rowsAfter, 1);
  ASSERT_EQ(Entries("PROD").size(), 1u);
  EXPECT_EQ(Entries("PROD")[0].code, "P1");

  Shown<CodeListDlg> again;
  again.m_pDocument = &doc_;
  // Only P1 is left, so row 0 now stands for P1. Both the grid and the database must still have it
  // after the refused deletion.
  again.onShown = [&](Shown<CodeListDlg>& d) {
    d.Grid().SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    d.OnDeleteEntry();
    rowsAfter = d.Grid().GetItemCount();
  };
  // Set only now, because the first dialog's deletion had to succeed.
  Database().Fail("Delete", kItemDbNotFound);
  EXPECT_EQ(Run(again, "dialog 147\nclick IDCANCEL\n"), IDCANCEL);
  EXPECT_TRUE(Shows("Can`t delete that item\nThe record is no longer in the item database (another program may have "
                    "deleted it)."));
  EXPECT_EQ(rowsAfter, 1);
  EXPECT_EQ(Entries("PROD").size(), 1u);
}

// Another program holds the file when the rows are stored (OK, or the choice of another list): the store waits for
// it. The user who stops waiting keeps the dialog, its list and the edited rows, and nothing is stored; OK once the
// file is free stores the edit.
TEST_F(ListEditorsTest, AStoreTheUserStoppedWaitingForKeepsTheDialogWithItsEdits) {
  // MJ gets known content, so that there is another list to choose. This comes before Update is
  // made to fail, since NewCode needs a working Update.
  ClearList("MJ");
  NewCode("MJ", "m", 2, "metre");
  struct Row {
    const char* name;
    std::string store;  // the steps that store the rows
  };
  const Row rows[] = {
      {"OK", "click IDOK\n"},
      {"another list chosen", "select 1067 MJ\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The text differs in each round. The first round's edit stays in the database, so a shared
    // text would make the second round's check for an unstored edit fail.
    const std::string edit = std::string("edited at ") + row.name;
    Shown<CodeListDlg> dialog;
    dialog.m_pDocument = &doc_;
    dialog.onShown = [&](Shown<CodeListDlg>& d) { d.Grid().SetItemText(1, 2, edit.c_str()); };
    std::string list;
    std::string cell;
    // Runs at the script's probe step, after the wait has been cancelled and while the editor is
    // still open. It uses this round's local variables by reference, which works because it is
    // called inside Run.
    SetProbe([&](HWND) {
      list = dialog.CurrentList();
      CString chosen;
      dialog.GetDlgItemText(1067, chosen);
      // Joins the list the dialog works on with the one its combo box displays. In the second
      // round the combo box had been moved to MJ, so it must have been set back to PROD.
      list += " / " + std::string(chosen);
      cell = static_cast<LPCTSTR>(dialog.Grid().GetItemText(1, 2));
      EXPECT_NE(Entries("PROD")[0].name, edit) << "nothing stored";
      // From here on Update works again, which lets the script's last step, the click on OK, store
      // the rows.
      Database().Heal("Update");
    });
    Database().Fail("Update", kItemDbBusy);
    // The script's order is: try to store, cancel the waiting dialog 193, return to the editor,
    // probe, press OK again.
    EXPECT_EQ(Run(dialog, "dialog 147\n" + row.store + "dialog 193\nclick IDCANCEL\ndialog 147\nprobe\nclick IDOK\n"),
              IDOK);
    EXPECT_EQ(list, "PROD / PROD") << "the list shown stays chosen";
    EXPECT_EQ(cell, edit) << "the edit stays";
    EXPECT_EQ(Entries("PROD")[0].name, edit) << "stored by the OK after";
    EXPECT_FALSE(Shows("Can`t store data"));
  }
}

// The edit is left open on purpose: there is no EndEdit, so the text is only in the edit control
// when OK is pressed. The editor has to take it over before it stores the rows.
TEST_F(ListEditorsTest, ACellStillBeingEditedAtOkIsStoredWithItsTypedText) {
  Shown<CodeListDlg> dialog;
  dialog.m_pDocument = &doc_;
  dialog.onShown = [](Shown<CodeListDlg>& d) {
    ASSERT_TRUE(d.Grid().EditCell(1, 2));
    d.Grid().GetColumnEdit(2)->SetWindowText("typed");
  };
  EXPECT_EQ(Run(dialog, "dialog 147\nclick IDOK\n"), IDOK);
  EXPECT_EQ(Entries("PROD")[0].name, "typed");
}

// Columns 0, 1 and 2 use the same list box, and columns 0 and 2 are also checked to use the same
// edit control. Column 3 has an edit control of its own.
TEST_F(ListEditorsTest, TheRangeEditorSharesOneListAmongTitleLoAndHi) {
  Shown<RangeListDlg> dialog;
  dialog.m_pDocument = &doc_;
  dialog.onShown = [](Shown<RangeListDlg>& d) {
    GridListCtrl& grid = d.Grid();
    ASSERT_EQ(grid.GetColumnCount(), 5);
    EXPECT_EQ(grid.GetColumnList(0), grid.GetColumnList(1));
    EXPECT_EQ(grid.GetColumnList(0), grid.GetColumnList(2));
    EXPECT_EQ(grid.GetColumnEdit(0), grid.GetColumnEdit(2));
    EXPECT_NE(grid.GetColumnEdit(3), grid.GetColumnEdit(0));
    d.OnNewEntry();
    const int row = grid.GetItemCount() - 1;
    ASSERT_TRUE(grid.EditCell(row, 0));
    grid.GetColumnEdit(0)->SetWindowText("DN 50");
    // Ending the edit with TRUE keeps the typed text. The check below then expects it among the
    // texts offered in column 2, although it was typed in column 0.
    grid.EndEdit(TRUE);
    const std::vector<std::string> offered = [&] {
      std::vector<std::string> texts;
      CListBox* list = grid.GetColumnList(2);
      for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        texts.push_back(static_cast<LPCTSTR>(text));
      }
      return texts;
    }();
    EXPECT_NE(std::find(offered.begin(), offered.end(), "DN 50"), offered.end()) << "offered under Hi too";
    // The grid holds text while the record holds a number, so this value also checks the
    // conversion. 40.5 has an exact binary form.
    grid.SetItemText(row, 1, "40.5");
    grid.SetItemText(row, 2, "60");
  };
  EXPECT_EQ(Run(dialog, "dialog 150\nclose\nclick IDOK\n"), IDOK);  // closing by the frame does nothing
  const auto calls = CallsFrom("BeginTrans");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetRangeLow"), calls.end());
  struct Found {
    bool seen = false;
    double low = 0;
  } found;
  // Looks the range up by its title, so the ranges the sample already contains do not matter.
  Database().EnumerateRanges([](const ItemRangeEntry* e, void* c) {
    if (std::string(e->title) == "DN 50") *static_cast<Found*>(c) = {true, e->low};
    return 1;
  }, &found);
  EXPECT_TRUE(found.seen);
  EXPECT_DOUBLE_EQ(found.low, 40.5);
}

TEST_F(ListEditorsTest, TheTreesCommandsOpenTheEditorsOnTheDocument) {
  CFrameWnd* frame = new CFrameWnd;  // deletes itself with its window
  CCreateContext context;
  // LoadFrame creates the view from this context and attaches it to the document, so the tree
  // works on the same database the test observes.
  context.m_pNewViewClass = RUNTIME_CLASS(DbTreeView);
  context.m_pCurrentDoc = &doc_;
  ASSERT_TRUE(frame->LoadFrame(IDR_MANAGER, WS_OVERLAPPEDWINDOW, nullptr, &context));
  app_.m_pMainWnd = frame;
  frame->InitialUpdateFrame(&doc_, TRUE);
  CView* view = frame->GetActiveView();
  ASSERT_NE(view, nullptr);
  // Both dialogs are scripted before the commands are sent, because SendMessage returns only after
  // the modal dialog it opened has closed.
  ASSERT_TRUE(driver_.AppendScript("dialog 147\nclick IDCANCEL\ndialog 150\nclick IDCANCEL\n"));
  Mark();
  view->SendMessage(WM_COMMAND, 32803);
  view->SendMessage(WM_COMMAND, 32804);
  const std::string transcript = driver_.TranscriptText();
  EXPECT_NE(transcript.find("dialog 147"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("dialog 150"), std::string::npos) << transcript;
  // The search starts at the first code list enumeration, so finding EnumerateRanges after it also
  // shows the order of the two editors.
  const auto calls = CallsFrom("EnumerateCodeList");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "EnumerateRanges"), calls.end());
  frame->DestroyWindow();
  // The frame object is gone once its window is destroyed, so the application must not keep a
  // pointer to it.
  app_.m_pMainWnd = nullptr;
}

struct ProductCodeCase {
  const char* what;
  int user;
  bool existing;  // edit the entry P1 (else a new one)
  std::string steps;
  int result;
  const char* message;  // the text shown, or null
};

TEST_F(ListEditorsTest, ProductCodeChecks) {
  // The database itself refuses negative numbers in mode 0 (a user other than 0); these cases check the dialog's
  // own rule.
  ASSERT_EQ(Database().SetMode(1), 0);
  // Kept for the read-only check at the end, which needs an entry that already has a negative
  // number.
  const int negative = NewCode("PROD", "PN", -3, "negative");
  // The cases share one database and run in order. Each refused case has a single fault: P2 comes
  // with the free number 7, and P9 with the number 2 that P2 already has. Storing P1 unchanged
  // must succeed, so an entry's own code and number do not count as duplicates.
  const ProductCodeCase cases[] = {
      {"a duplicate code", 1, false, "set 1030 P2\nset 1053 7\n", IDCANCEL,
       "Fill in the code and the number. Neither may be used by another product code already."},
      {"a duplicate number", 1, false, "set 1030 P9\nset 1053 2\n", IDCANCEL,
       "Fill in the code and the number. Neither may be used by another product code already."},
      {"an empty number", 1, false, "set 1030 P9\nset 1053 \"\"\n", IDCANCEL,
       "Fill in the code and the number. Neither may be used by another product code already."},
      {"an empty code", 1, false, "set 1053 9\n", IDCANCEL,
       "Fill in the code and the number. Neither may be used by another product code already."},
      {"a negative number without rights", 1, false, "set 1030 P9\nset 1053 -4\n", IDCANCEL,
       "Only the user with the number 0 may give a product code a negative number."},
      {"an unchanged entry stored again", 1, true, "", IDOK, nullptr},
      {"a new entry", 1, false, "set 1030 P3\nset 1053 3\nset 1045 third\n", IDOK, nullptr},
      {"a negative number by user 0", 0, false, "set 1030 P4\nset 1053 -4\n", IDOK, nullptr},
  };
  for (const ProductCodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    doc_.m_userNumber = c.user;
    ProductCodeDlg dialog;
    dialog.m_pDocument = &doc_;
    // An entry id of 0 makes the dialog create a new product code.
    dialog.m_entry = c.existing ? first_ : 0;
    // The driver's boxes add up over all cases, so each case compares with the count before it
    // ran.
    const size_t boxes = driver_.MessageBoxes().size();
    EXPECT_EQ(Run(dialog, "dialog 143\n" + c.steps + "click IDOK\n"), c.result);
    const auto& shown = driver_.MessageBoxes();
    if (c.message != nullptr) {
      ASSERT_EQ(shown.size(), boxes + 1);
      EXPECT_EQ(shown.back().text, c.message);
    } else {
      // The streamed text is evaluated only when the check fails, so back() is not called on an
      // empty list in the normal case.
      EXPECT_EQ(shown.size(), boxes) << shown.back().text;
    }
  }
  const auto entries = Entries("PROD");
  // The count also shows that none of the refused cases left a record behind.
  ASSERT_EQ(entries.size(), 5u);  // P1, P2, PN, P3, P4
  auto named = [&](const char* code) {
    return *std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.code == code; });
  };
  EXPECT_EQ(named("P3").name, "third");
  EXPECT_EQ(named("P4").number, -4);

  // A user other than 0 cannot change an entry with a negative number: its number box is read-only.
  doc_.m_userNumber = 1;
  Shown<ProductCodeDlg> readOnly;
  readOnly.m_pDocument = &doc_;
  readOnly.m_entry = negative;
  bool locked = false;
  // The style is read while the dialog is shown, since the number box no longer exists after
  // DoModal.
  readOnly.onShown = [&](Shown<ProductCodeDlg>& d) {
    locked = (d.GetDlgItem(1053)->GetStyle() & ES_READONLY) != 0;
  };
  // Nothing is changed here, and OK is refused all the same: the stored number -3 is checked
  // against the user's number again. The unchanged P1 passed above because its number is positive.
  EXPECT_EQ(Run(readOnly, "dialog 143\nclick IDOK\n"), IDCANCEL);
  EXPECT_TRUE(locked);
  EXPECT_EQ(driver_.MessageBoxes().back().text,
            "Only the user with the number 0 may give a product code a negative number.");
}

}  // namespace
}  // namespace qor::test

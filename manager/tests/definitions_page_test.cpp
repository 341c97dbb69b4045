// The definitions page in a test sheet on a copy of QOR_V.MDB: the parameter table of the definition shown, rows
// limited to its parts, tables kept while another definition is shown, a D-only item, and the definition commands:
// adding from a DXF file, removing, pasting and copying through the definition clipboard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "definition_bytes_writer.h"
#include "peer_windows.h"
#include "property_pages_fixture.h"
#include "server_broadcast.h"
#include "support/background_program.h"
#include "win/message_queue.h"
#include "win/thread.h"

namespace qor::test {
namespace {

constexpr int kStraightDuct = 7;  // VPH0000-0005: definitions A to D, two parts in A, B and C
// Slots count from 0 and serve both as entries of the check list and as definition slots of the
// database. The command ids below do not run evenly (D is 32785, not 32775), so an id can't be
// worked out from a slot.
constexpr int kA = 0, kB = 1, kD = 3;
constexpr int kDefinitionA = 32772, kDefinitionB = 32773, kDefinitionD = 32785;
constexpr std::uint32_t kFlagA = 1u << 31, kFlagD = 1u << 28;

const std::string kStoredText =
    "2\r\n#A/#B\r\n1\r\n1\r\nA\r\n#A/#B\r\n1\r\n1\r\nB\r\n"
    "2\r\n#A/#B\r\n1\r\n1\r\nA\r\n#A/#B\r\n1\r\n1\r\nB\r\n"
    "2\r\n#A/#B\r\n1\r\n1\r\nA\r\n#A/#B\r\n1\r\n1\r\nB\r\n"
    "0\r\n";

// Works on the page through its real controls and on the record through the database beside it.
// The helpers that assert return void, and a failed ASSERT leaves just the helper: the test goes
// on after it.
class DefinitionsPageTest : public PropertyPagesTest {
 protected:
  CPPItems& Page() { return sheet_.items; }
  std::vector<std::string> Column(int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < Page().Grid().GetItemCount(); ++row) {
      cells.emplace_back(static_cast<LPCTSTR>(Page().Grid().GetItemText(row, column)));
    }
    return cells;
  }
  // The value starts at -2, so a call that leaves it alone does not pass for entry 0. The grid's
  // cell value calls take the column before the row, its item text calls the row before the
  // column.
  int Kind(int row) {
    int value = -2;
    Page().Grid().GetCellValue(2, row, &value);
    return value;
  }
  // The user clicks the entry's check box: its check turns and the page hears of it.
  void Toggle(int entry) {
    CCheckListBox& list = Page().Definitions();
    list.SetCurSel(entry);
    // Setting a check from code notifies nobody, so the notice is sent by hand below. The check
    // turns first, because the page is to find the new state when the notice comes, as after a
    // real click.
    list.SetCheck(entry, list.GetCheck(entry) == 1 ? 0 : 1);
    // Sent, not posted: the handler, with the questions and file choosers it opens, has run to its
    // end when Toggle returns.
    Page().SendMessage(WM_COMMAND, MAKEWPARAM(CPPItems::kDefinitions, CLBN_CHKCHANGE),
                       reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
  }
  // Queues answers for dialogs still to come. It has to run before the action that opens them,
  // since that action does not return until they are answered.
  void Answer(const std::string& steps) { ASSERT_TRUE(driver_.AppendScript(steps)); }
  // Lists the boxes since the test began, as "caption: text" and oldest first, so back() is the
  // latest one.
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (const auto& box : driver_.MessageBoxes()) captions.push_back(box.caption + ": " + box.text);
    return captions;
  }
  // Gives the item only definition D.
  void KeepOnlyD(int record) {
    ASSERT_EQ(Database().GoToRecord(record), 0);
    int flags = 0;
    ASSERT_EQ(Database().GetFlags(&flags), 0);
    ASSERT_EQ(Database().Edit(2), 0);
    for (int slot = 0; slot < 3; ++slot) ASSERT_EQ(Database().SetDefinition(slot, nullptr), 0);
    // The mask clears the top four bits, 28 to 31, and bit 28 is put back for D. 0xF0000005 would
    // become 0x10000005: the low bits stay as they were.
    ASSERT_EQ(Database().SetFlags(static_cast<int>((static_cast<std::uint32_t>(flags) & 0x0FFFFFFF) | kFlagD)), 0);
    ASSERT_EQ(Database().Update(2), 0);
  }
  // Replaces the tree's clipboard with a byte array of its own. The bytes are not checked here, so
  // a test can also put in data that is no definition.
  void SetClipboard(const std::string& bytes) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    std::memcpy(data, bytes.data(), bytes.size());
    // Has to come before the array is handed over: an array still locked by SafeArrayAccessData
    // can't be destroyed.
    SafeArrayUnaccessData(array);
    // The tree's pointer is about to be overwritten, so the old array is freed first or it would
    // leak. The new one then belongs to the tree.
    if (tree_->m_definitionClipboard != nullptr) SafeArrayDestroy(tree_->m_definitionClipboard);
    tree_->m_definitionClipboard = array;
  }
};

TEST_F(DefinitionsPageTest, TheGridShowsTheTableOfTheDefinitionShown) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  ASSERT_EQ(doc_->m_currentDefinition, kDefinitionA);
  ASSERT_EQ(doc_->m_previewState, 2) << "definition A has two parts";
  EXPECT_EQ(Page().ShownTable(), kA);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"#A/#B", "#A/#B"}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(Kind(0), 0) << "kind 1 shows as entry 0";
  EXPECT_EQ(Column(3), (std::vector<std::string>{"A", "B"}));
  for (int entry = 0; entry < 4; ++entry) EXPECT_EQ(Page().Definitions().GetCheck(entry), 1) << entry;
  EXPECT_EQ(Page().Definitions().GetCurSel(), 0);
  // Loading fills the grid and the checks, but that must not count as an edit by the user.
  EXPECT_FALSE(Page().IsModified());
}

TEST_F(DefinitionsPageTest, RowsAreLimitedToThePartsAndStoredInNormalForm) {
  OpenPages();
  // A table is a row count followed by four lines for a row: the text of column 0, the number of
  // column 1, the kind and the text of column 3. Row b therefore has number 2 and kind 7, which is
  // above the highest kind.
  const std::string fiveEntries =
      "5\r\na\r\n1\r\n1\r\nta\r\nb\r\n2\r\n7\r\ntb\r\nc\r\n3\r\n0\r\ntc\r\nd\r\n1\r\n4\r\ntd\r\ne\r\n1\r\n1\r\nte\r\n";
  // A table of five entries for A, and B's table with bare line feeds.
  WriteParameterText(kStraightDuct, fiveEntries + "1\nx\n3\n2\ny\n");
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  // Definition A has two parts, so the rows c, d and e are dropped on loading.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Kind(1), 3) << "kind 7 shows as kind 4";
  EXPECT_TRUE(Page().IsModified()) << "the stored text is not in normal form";
  ASSERT_TRUE(Store());
  // The normal form has CR LF line ends, kind 7 stored as 4, and a count of 0 for the missing
  // tables C and D. B keeps its one row although it has two parts: rows are cut to the parts, not
  // filled up to them.
  EXPECT_EQ(ParameterText(kStraightDuct),
            "2\r\na\r\n1\r\n1\r\nta\r\nb\r\n2\r\n4\r\ntb\r\n"
            "1\r\nx\r\n3\r\n2\r\ny\r\n0\r\n0\r\n");
  EXPECT_FALSE(Page().IsModified());
}

TEST_F(DefinitionsPageTest, EditsOfSeveralTablesAreKeptUntilStored) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  Page().Grid().SetItemText(0, 0, "#W/#H");
  // Takes the command id, not the slot. The edit in A's table has to survive the grid being filled
  // with B's.
  Page().ShowDefinition(kDefinitionB);
  EXPECT_EQ(doc_->m_currentDefinition, kDefinitionB);
  EXPECT_EQ(Page().ShownTable(), kB);
  EXPECT_EQ(Page().Definitions().GetCurSel(), 1);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"#A/#B", "#A/#B"}));
  // Column 1 of row 1 becomes 3. Column 2 holds the kind as an entry counted from 0, so entry 2 in
  // the next line is stored as kind 3.
  Page().Grid().SetCellValue(1, 1, 3);
  Page().Grid().SetCellValue(2, 1, 2);
  EXPECT_TRUE(Page().IsModified());
  ASSERT_TRUE(Store());
  // One store writes both edited tables: A's, no longer shown, and B's. C's table, which was not
  // opened, comes out as it was.
  EXPECT_EQ(ParameterText(kStraightDuct),
            "2\r\n#W/#H\r\n1\r\n1\r\nA\r\n#A/#B\r\n1\r\n1\r\nB\r\n"
            "2\r\n#A/#B\r\n1\r\n1\r\nA\r\n#A/#B\r\n3\r\n3\r\nB\r\n"
            "2\r\n#A/#B\r\n1\r\n1\r\nA\r\n#A/#B\r\n1\r\n1\r\nB\r\n"
            "0\r\n");
  Page().ShowDefinition(12345);
  EXPECT_EQ(Page().ShownTable(), kB) << "other ids do nothing";
}

TEST_F(DefinitionsPageTest, ADOnlyItemKeepsTableDThroughTheStore) {
  OpenPages();
  KeepOnlyD(kStraightDuct);
  // Tables are told apart by position alone, so three empty ones have to stand before D's.
  const std::string text = "0\r\n0\r\n0\r\n2\r\nd1\r\n1\r\n3\r\nx\r\nd2\r\n2\r\n2\r\ny\r\n";
  WriteParameterText(kStraightDuct, text);
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  EXPECT_EQ(doc_->m_currentDefinition, 0) << "D is shown only on its command";
  EXPECT_EQ(Page().ShownTable(), -1);
  EXPECT_EQ(Page().Grid().GetItemCount(), 0);
  EXPECT_EQ(Page().Definitions().GetCheck(3), 1);
  EXPECT_EQ(Page().Definitions().GetCheck(0), 0);
  EXPECT_FALSE(Page().IsModified());
  // An edit on another page gives the sheet something to store. D's table is not in the grid at
  // that moment and must still be written back whole.
  sheet_.comment.CommentEdit().SetWindowText("changed");
  ASSERT_TRUE(Store());
  EXPECT_EQ(ParameterText(kStraightDuct), text);
}

TEST_F(DefinitionsPageTest, ADefinitionIsRemovedAfterTheQuestionAndAddedFromADxfFile) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  Answer("messagebox NO\n");
  // The box is unchecked before the question comes, so answering No has to check it again.
  Toggle(kD);
  EXPECT_EQ(Page().Definitions().GetCheck(kD), 1) << "answered No";
  EXPECT_NE(DefinitionBytes(kStraightDuct, kD), "");

  Answer("messagebox YES\n");
  Toggle(kD);
  EXPECT_EQ(Page().Definitions().GetCheck(kD), 0);
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kD), "");
  // The flag is kept twice, in the record and in the document's copy; both have to follow the
  // definition.
  EXPECT_EQ(static_cast<std::uint32_t>(Read(kStraightDuct).flags) & kFlagD, 0u);
  EXPECT_EQ(doc_->m_currentFlags & kFlagD, 0u);
  EXPECT_EQ(doc_->m_currentDefinition, kDefinitionD) << "the definition is shown";

  const std::string dxf = SourceDir() + "/samples/drawings/entity-kinds.dxf";
  Answer("file \"" + dxf + "\"\n");
  Toggle(kD);
  EXPECT_EQ(Page().Definitions().GetCheck(kD), 1);
  EXPECT_NE(DefinitionBytes(kStraightDuct, kD), "");
  EXPECT_NE(static_cast<std::uint32_t>(Read(kStraightDuct).flags) & kFlagD, 0u);
  EXPECT_NE(doc_->m_currentFlags & kFlagD, 0u);
  // Both questions came from the removals. Adding to an empty slot asks nothing beyond the file.
  ASSERT_EQ(driver_.MessageBoxes().size(), 2u) << "the two questions only";
}

TEST_F(DefinitionsPageTest, AFileThatCannotBeReadIsRolledBack) {
  OpenPages();
  KeepOnlyD(kStraightDuct);
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  // Taken after KeepOnlyD, so these flags have no bit for A. A failed attempt to add A must leave
  // them exactly so.
  const int flags = Read(kStraightDuct).flags;
  Answer("file \"" + scratch_.Write("broken.dxf", "not a drawing\n") + "\"\n");
  Toggle(kA);
  EXPECT_EQ(Page().Definitions().GetCheck(kA), 0);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Item database: Can`t read a definition from the file, or can`t "
                                                 "store it in the item database."});
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), "");
  EXPECT_EQ(Read(kStraightDuct).flags, flags);
  EXPECT_EQ(doc_->m_currentFlags & kFlagA, 0u);

  // A store failing after the file was read is rolled back the same way.
  Database().FailCall("Update", 1, 1);
  Answer("file \"" + SourceDir() + "/samples/drawings/entity-kinds.dxf\"\n");
  Toggle(kA);
  EXPECT_EQ(Page().Definitions().GetCheck(kA), 0);
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), "");
  EXPECT_EQ(Read(kStraightDuct).flags, flags);

  // The chooser cancelled: the box is unchecked, nothing asked.
  Toggle(kA);
  EXPECT_EQ(Page().Definitions().GetCheck(kA), 0);
  // One message for the unreadable file and one for the failed store; the cancelled chooser adds
  // none.
  EXPECT_EQ(driver_.MessageBoxes().size(), 2u);
}

TEST_F(DefinitionsPageTest, AReadOnlyDatabaseUndoesTheCheckWithoutAQuestion) {
  OpenPages(/*readOnly=*/true);
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  // Loading the record makes database calls of its own; clearing the log leaves those of the
  // click.
  log_.clear();
  Toggle(kD);
  EXPECT_EQ(Page().Definitions().GetCheck(kD), 1);
  EXPECT_TRUE(driver_.MessageBoxes().empty());
  EXPECT_EQ(Calls({"BeginTrans", "Edit", "SetDefinition"}), std::vector<std::string>{});
  EXPECT_NE(DefinitionBytes(kStraightDuct, kD), "");
}

TEST_F(DefinitionsPageTest, PastingOverADefinitionAsksFirst) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  const std::string a = DefinitionBytes(kStraightDuct, kA);
  const std::string b = DefinitionBytes(kStraightDuct, kB);
  // With equal bytes the checks below could not tell a paste from no paste.
  ASSERT_NE(a, b);
  SetClipboard(b);
  // The paste goes to the selected entry, so this choice decides which definition is overwritten.
  Page().Definitions().SetCurSel(kA);
  Answer("messagebox NO\n");
  log_.clear();
  Page().OnPasteDefinition();
  EXPECT_EQ(Calls({"Edit", "SetDefinition"}), std::vector<std::string>{});
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), a);

  Answer("messagebox YES\n");
  Page().OnPasteDefinition();
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), b);
  EXPECT_EQ(driver_.MessageBoxes().size(), 2u) << "B has part lines: no message after the question";
  EXPECT_EQ(Page().ShownTable(), kA);
  EXPECT_EQ(doc_->m_currentDefinition, kDefinitionA);
}

TEST_F(DefinitionsPageTest, ADefinitionWithoutPartLinesIsPastedWithTheMessage) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  const std::string d = DefinitionBytes(kStraightDuct, kD);
  // Slot A is now empty, so the paste overwrites nothing and asks no question. The one box left to
  // appear is the message about part lines.
  KeepOnlyD(kStraightDuct);
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  SetClipboard(d);
  Page().Definitions().SetCurSel(kA);
  Page().OnPasteDefinition();
  EXPECT_EQ(Captions(), std::vector<std::string>{"Check the entry: The pasted definition has no part lines (LINE on "
                                                 "layer DEFPOINTS): its parameter table stays empty."});
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), d);
  EXPECT_NE(static_cast<std::uint32_t>(Read(kStraightDuct).flags) & kFlagA, 0u);
  EXPECT_NE(doc_->m_currentFlags & kFlagA, 0u);
  EXPECT_EQ(Page().Definitions().GetCheck(kA), 1);
  EXPECT_EQ(Page().ShownTable(), kA);
  EXPECT_EQ(Page().Grid().GetItemCount(), 0);
}

TEST_F(DefinitionsPageTest, AFailingPasteLeavesTheRecordAsItWas) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  const std::string a = DefinitionBytes(kStraightDuct, kA);
  const std::string d = DefinitionBytes(kStraightDuct, kD);
  const int flags = Read(kStraightDuct).flags;
  SetClipboard(d);
  Page().Definitions().SetCurSel(kA);
  Answer("messagebox YES\n");
  // The bytes and the flags are two separate writes. When the flags fail, the definition must not
  // stay behind without them, so both are compared afterwards.
  Database().FailCall("SetFlags", 1, kItemDbFailed);
  Page().OnPasteDefinition();
  EXPECT_EQ(Captions().back(),
            "Item database: Can`t store the data in the item database.\n"
            "The item database could not read or write its file (a disk error).");
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), a);
  EXPECT_EQ(Read(kStraightDuct).flags, flags);

  // Bytes that are no definition are refused: nothing stored.
  SetClipboard("abc");
  Answer("messagebox YES\n");
  Page().OnPasteDefinition();
  EXPECT_EQ(Captions().back(),
            "Item database: Can`t store the data in the item database.\n"
            "The item database cannot read the definition data (bytes or a DXF file of a form it does not know).");
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), a);
  // The record is not left open for editing: the sheet's next store goes through.
  sheet_.comment.CommentEdit().SetWindowText("after the paste");
  ASSERT_TRUE(Store());
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), a);
}

TEST_F(DefinitionsPageTest, CopyFillsTheDefinitionClipboardOfThisManagerAndOfASecondOne) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  Page().Definitions().SetCurSel(kB);
  // The result grows with the managers reached. The count for this one alone is the base that the
  // second manager has to exceed.
  const int alone = Page().CopyDefinition();
  EXPECT_GE(alone, 1);
  EXPECT_EQ(Clipboard(), DefinitionBytes(kStraightDuct, kB));
  EXPECT_EQ(tree_->m_busy, 0);
  EXPECT_TRUE(driver_.MessageBoxes().empty()) << "copying is silent";

  // A second manager serving on this desktop takes it too.
  ScopedVariable script("QOR_UI_SCRIPT", scratch_.Write("serve.ui", "serve 30000\n").c_str());
  BackgroundProgram peer(BinDir() + "/qorMGR", {SampleCopy("QOR_V.MDB", "peer.mdb")}, scratch_, "qorMGR");
  int withPeer = 0;
  // The peer needs time before it can take a copy, so copying is repeated until the count rises:
  // at most 300 tries with 100 ms between them, about 30 seconds.
  for (int attempt = 0; attempt < 300 && withPeer <= alone; ++attempt) {
    // A is copied this time, since B is already in the clipboard and could not show that the later
    // copy worked.
    Page().Definitions().SetCurSel(kA);
    withPeer = Page().CopyDefinition();
    if (withPeer <= alone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GT(withPeer, alone) << peer.Err();
  EXPECT_EQ(Clipboard(), DefinitionBytes(kStraightDuct, kA));
  // Posted, so the test does not wait inside another process's window procedure; the peer's exit
  // is awaited below.
  for (HWND w : PeerTopWindows()) ::PostMessageA(w, WM_CLOSE, 0, 0);
  EXPECT_EQ(peer.Wait(30000), 0) << peer.Err();
}

TEST_F(DefinitionsPageTest, TheContextMenuCopiesTheEntryUnderTheMouse) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  CCheckListBox& list = Page().Definitions();
  CRect entry;
  list.GetItemRect(kB, &entry);
  // WM_CONTEXTMENU carries screen coordinates, while the entry's rectangle is in those of the
  // list, hence the conversion. Loading selected entry 0, so a selection of B can only come from
  // this point.
  CPoint point = entry.CenterPoint();
  list.ClientToScreen(&point);
  Answer("menu 32826\n");
  Page().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(point.x, point.y));
  // Lets messages still in the queue be handled before the selection and the document are looked
  // at.
  win::PumpMessages();
  EXPECT_EQ(list.GetCurSel(), kB);
  EXPECT_EQ(doc_->m_currentDefinition, kDefinitionB) << "the selection went to the main frame";
  EXPECT_EQ(Clipboard(), DefinitionBytes(kStraightDuct, kB));
}


struct PartRuleCase {
  const char* name;
  std::string bytes;
  bool parts;  // the definition has part lines: no message
};

TEST_F(DefinitionsPageTest, PartLinesAreLinesOnDefpointsInColourSevenOrByLayer) {
  using W = DefinitionBytesWriter;
  // An entity runs from one group 0 to the next, and its first layer group decides. A colour
  // counts only when it follows the layer: colour 1 before DEFPOINTS is passed over, and so is
  // colour 1 of the next LINE. Without such a colour the line is by layer and makes a part.
  const PartRuleCase cases[] = {
      {"no colour", W().Text(0, "LINE").Text(8, "DEFPOINTS").Bytes(), true},
      {"colour 7", W().Text(0, "LINE").Text(8, "DEFPOINTS").Int16(62, 7).Bytes(), true},
      {"colour 256, layer in small letters", W().Text(0, "line").Text(8, "defpoints").Int16(62, 256).Bytes(), true},
      {"colour 1", W().Text(0, "LINE").Text(8, "DEFPOINTS").Int16(62, 1).Bytes(), false},
      {"colour before the layer", W().Text(0, "LINE").Int16(62, 1).Text(8, "DEFPOINTS").Bytes(), true},
      {"another layer", W().Text(0, "LINE").Text(8, "0").Bytes(), false},
      {"the first layer counts", W().Text(0, "LINE").Text(8, "0").Text(8, "DEFPOINTS").Bytes(), false},
      {"a circle", W().Text(0, "CIRCLE").Text(8, "DEFPOINTS").Bytes(), false},
      {"no layer", W().Text(0, "LINE").Text(0, "LINE").Text(8, "0").Bytes(), false},
      {"the colour of the next entity", W().Text(0, "LINE").Text(8, "DEFPOINTS").Text(0, "LINE").Int16(62, 1).Bytes(),
       true},
  };
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  for (const PartRuleCase& c : cases) {
    SetClipboard(c.bytes);
    Page().Definitions().SetCurSel(kA);
    // Boxes add up over the cases, so the difference is compared. Slot A is filled each time,
    // which gives one question; a definition without part lines adds the message, which makes two.
    const size_t before = driver_.MessageBoxes().size();
    Answer("messagebox YES\n");
    Page().OnPasteDefinition();
    EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), c.bytes) << c.name;
    EXPECT_EQ(driver_.MessageBoxes().size() - before, c.parts ? 1u : 2u) << c.name;
  }
}

// The file is read before the database is written to: one gone meanwhile leaves the item as it was, without a
// transaction begun.
TEST_F(DefinitionsPageTest, AFileGoneBeforeItIsReadStoresNothing) {
  OpenPages();
  KeepOnlyD(kStraightDuct);
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  Database().FailCall("ReadDxfFile", 1, 3);  // not found
  Answer("file \"" + SourceDir() + "/samples/drawings/entity-kinds.dxf\"\n");
  log_.clear();
  Toggle(kA);
  // The names asked for include the transaction and edit calls, so finding just the read proves
  // that no write was begun.
  EXPECT_EQ(Calls({"BeginTrans", "ReadDxfFile", "Edit", "Update", "Rollback", "CommitTrans"}),
            (std::vector<std::string>{"ReadDxfFile"}));
  EXPECT_EQ(Page().Definitions().GetCheck(kA), 0);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Item database: Can`t read a definition from the file, or can`t "
                                                 "store it in the item database."});
  EXPECT_EQ(DefinitionBytes(kStraightDuct, kA), "");
}

TEST_F(DefinitionsPageTest, APickedPartSelectsItsRowAndMenuPromptsReachTheStatusBar) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  // Parts count from 1 and grid rows from 0: part 2 is row 1. Definition A has two parts, so part
  // 3 below has no row and the selection stays.
  Page().SelectParameterRow(2);
  EXPECT_EQ(Page().Grid().GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(Page().Grid().GetNextItem(-1, LVNI_FOCUSED), 1);
  Page().SelectParameterRow(3);
  EXPECT_EQ(Page().Grid().GetNextItem(-1, LVNI_SELECTED), 1) << "no part 3: nothing changes";

  Page().SendMessage(WM_MENUSELECT, MAKEWPARAM(32826, MF_STRING), 0);
  EXPECT_EQ(std::string(main_->m_wndStatusBar.GetPaneText(0)), "Copies the definition for every running manager");
  // Flags of 0xFFFF with no menu handle are how Windows reports that the menu was closed, so the
  // prompt has to give way to the idle text.
  Page().SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(std::string(main_->m_wndStatusBar.GetPaneText(0)), "Ready");
}

}  // namespace
}  // namespace qor::test

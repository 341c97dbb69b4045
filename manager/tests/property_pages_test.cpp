// The index, comment, other and module pages in a test sheet on a copy of QOR_V.MDB: loading an item and a group,
// the ID box's overtype, an ID the database refuses, an ID not of the ID form, the type fallbacks, the owner code
// handed down, the comment, the other page's bits and the counters.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "property_pages_fixture.h"

namespace qor::test {
namespace {

// Drives the property pages through their window controls and checks the result both on screen and
// in the database. A fixture test calls OpenPages first, loads a record, changes controls or
// plants values straight through Database(), then stores and compares with what Read returns. The
// database calls gather in log_, which is cleared just before a Store whose calls are to be
// examined, and FailCall makes a chosen call fail. The ID rules are also tested on their own, as
// static functions that need no window.
constexpr int kRectangularDucts = 2;  // a group
constexpr int kStraightDuct = 7;      // VPH0000-0005, definitions A to D
constexpr int kBend = 8;              // VPH0000-0001

TEST_F(PropertyPagesTest, AnItemLoadsUnchanged) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  const Stored stored = Read(kStraightDuct);
  EXPECT_EQ(Text(sheet_.index.IdEdit()), "VPH0000-0005");
  EXPECT_EQ(Text(sheet_.index.NameEdit()), stored.name);
  EXPECT_EQ(Text(sheet_.index.OwnerCodeList()), "VPH");
  EXPECT_EQ(sheet_.index.Icon(), 7002);
  // The list keeps the type number as the entry's item data, so the check goes from the selection
  // to the number and not by the text shown.
  EXPECT_EQ(static_cast<int>(sheet_.index.TypeList().GetItemData(sheet_.index.TypeList().GetCurSel())), 387);
  EXPECT_TRUE(sheet_.index.IdEdit().IsWindowEnabled());
  EXPECT_EQ(Text(sheet_.comment.CommentEdit()), "Folded seams, flanges 30 mm");
  // Filling the controls must not count as a user's change, or merely looking at a record would
  // cause a store.
  EXPECT_FALSE(sheet_.index.IsModified());
  EXPECT_FALSE(sheet_.comment.IsModified());
  EXPECT_FALSE(sheet_.other.IsModified());
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

// The caret stands after the typed character, so the character judged has index caret - 1: caret 8
// is index 7, the separator.
struct OvertypeCase {
  int caret;  // after the character
  char c;
  int user;
  bool accepted;
};

// With letter Z, caret 1 takes Z alone, carets 2 and 3 take letters, 4 to 7 digits when the user
// is 0, 8 the separator and 9 to 12 digits. Carets 0 and 13 lie outside the twelve characters. The
// rows sit on both sides of these borders.
TEST(IndexPageIdForm, OvertypeRulesForADatabaseOfLetterZ) {
  const OvertypeCase cases[] = {
      {0, 'Z', 0, false}, {1, 'X', 0, false}, {1, 'Z', 0, true},  {1, 'Z', 1, true},  {2, 'Q', 1, true},
      {3, 'A', 1, true},  {2, '5', 0, false}, {4, '1', 1, false}, {7, '9', 1, false}, {4, '1', 0, true},
      {7, '9', 0, true},  {5, 'A', 0, false}, {8, '-', 1, true},  {8, '1', 1, false}, {9, '-', 1, false},
      {4, '-', 0, false}, {9, '1', 1, true},  {12, '0', 1, true}, {13, '0', 1, false}};
  for (const OvertypeCase& c : cases) {
    EXPECT_EQ(CPPIndex::AcceptsIdCharacter(c.caret, c.c, 'Z', c.user), c.accepted)
        << "caret " << c.caret << " '" << c.c << "' user " << c.user;
  }
  EXPECT_TRUE(CPPIndex::AcceptsIdCharacter(1, 'V', 'v', 1)) << "the letters are compared upper-cased";
  EXPECT_TRUE(CPPIndex::HasIdForm("VPH0000-0005"));
  EXPECT_TRUE(CPPIndex::HasIdForm("VPH0000 0005")) << "any separator";
  // In turn: too short, a lower-case letter, thirteen characters, a digit in the third place, a
  // letter among the first four digits, and empty.
  for (const char* id : {"VPH12", "vPH0000-0005", "VPH0000-00050", "VP10000-0005", "VPH00A0-0005", ""}) {
    EXPECT_FALSE(CPPIndex::HasIdForm(id)) << id;
  }
}

TEST_F(PropertyPagesTest, TheIdBoxOvertypesWhatTheIdFormAllows) {
  OpenPages();
  // The letter and the user number come from the document, so they are set here to differ from the
  // loaded ID, whose first letter is V.
  doc_->m_databaseCode[0] = 'Z';
  doc_->m_userNumber = 1;
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  CEdit& box = sheet_.index.IdEdit();
  // The position is the index of the character to be replaced, one less than the caret that
  // AcceptsIdCharacter gets. SendMessage returns after the box has handled the key, so the text
  // read is the final one.
  auto typeAt = [&](int position, char c) {
    box.SetSel(position, position);
    box.SendMessage(WM_CHAR, static_cast<unsigned char>(c));
    return Text(box);
  };
  EXPECT_EQ(typeAt(0, 'x'), "VPH0000-0005");
  EXPECT_EQ(typeAt(0, 'z'), "ZPH0000-0005") << "upper-cased, equal to the letter";
  int start = -1, end = -1;
  box.GetSel(start, end);
  EXPECT_EQ(start, 1) << "the caret stays after the character";
  EXPECT_EQ(typeAt(1, 'q'), "ZQH0000-0005");
  EXPECT_EQ(typeAt(1, '7'), "ZQH0000-0005");
  // Indexes 3 to 6 are carets 4 to 7, the four digits that user 1 may not change.
  for (int position = 3; position <= 6; ++position) EXPECT_EQ(typeAt(position, '7'), "ZQH0000-0005") << position;
  EXPECT_EQ(typeAt(7, '1'), "ZQH0000-0005");
  // The separator is accepted over itself at index 7, which leaves the text as it was; one place
  // further a digit is due and the same key is refused.
  EXPECT_EQ(typeAt(7, '-'), "ZQH0000-0005");
  EXPECT_EQ(typeAt(8, '-'), "ZQH0000-0005");
  EXPECT_EQ(typeAt(11, '9'), "ZQH0000-0009");
  EXPECT_EQ(typeAt(12, '9'), "ZQH0000-0009") << "nothing to overtype after the end";
  box.SetSel(5, 5);
  box.SendMessage(WM_CHAR, VK_BACK);
  EXPECT_EQ(Text(box), "ZQH0000-0009") << "deleting is undone";
  doc_->m_userNumber = 0;
  // The key refused at this place above is now taken without loading again, so the box looks at
  // the document's user number as each key arrives.
  EXPECT_EQ(typeAt(3, '7'), "ZQH7000-0009");
  EXPECT_EQ(sheet_.index.CurrentId(), "ZQH7000-0009");
  EXPECT_TRUE(sheet_.index.IsModified());
}

TEST_F(PropertyPagesTest, AStoredIdNotOfTheIdFormIsReplacedAndStored) {
  OpenPages();
  ASSERT_EQ(Database().GoToRecord(kStraightDuct), 0);
  ASSERT_EQ(Database().Edit(3), 0);
  // The malformed ID is written directly to the record, between Edit and Update, because the box
  // itself would not let it be typed.
  ASSERT_EQ(Database().SetItemId("VPH12"), 0);
  ASSERT_EQ(Database().Update(3), 0);
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  const std::string shown = Text(sheet_.index.IdEdit());
  // The digits of the replacement are left open; what matters is its form, the kept prefix and,
  // further down, that the very ID shown is the one stored.
  EXPECT_TRUE(CPPIndex::HasIdForm(shown)) << shown;
  EXPECT_EQ(shown.substr(0, 3), "VPH");
  // The page counts as modified straight after loading, which is what makes Store write the new ID
  // without any action by the user.
  EXPECT_TRUE(sheet_.index.IsModified());
  ASSERT_TRUE(Store());
  EXPECT_EQ(Read(kStraightDuct).itemId, shown);
  EXPECT_FALSE(sheet_.index.IsModified());
  EXPECT_TRUE(driver_.MessageBoxes().empty());
}

TEST_F(PropertyPagesTest, ARefusedIdStillStoresNameIconAndType) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  CEdit& box = sheet_.index.IdEdit();
  // Replacing index 11 turns VPH0000-0005 into VPH0000-0001, the ID that kBend holds.
  box.SetSel(11, 11);
  box.SendMessage(WM_CHAR, '1');
  ASSERT_EQ(Text(box), Read(kBend).itemId) << "the ID of another item";
  sheet_.index.NameEdit().SetWindowText("Renamed duct");
  CComboBox& types = sheet_.index.TypeList();
  const int bend = types.FindStringExact(-1, "Bend");
  ASSERT_GE(bend, 0);
  types.SetCurSel(bend);
  log_.clear();
  ASSERT_TRUE(Store());
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].caption, "Check the entry");
  EXPECT_EQ(driver_.MessageBoxes()[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
  // The refusal comes before the setter: SetItemId is not called at all, while the other changed
  // fields still reach the record.
  EXPECT_EQ(Calls({"SetItemId"}), std::vector<std::string>{});
  const Stored stored = Read(kStraightDuct);
  EXPECT_EQ(stored.itemId, "VPH0000-0005");
  EXPECT_EQ(stored.name, "Renamed duct");
  EXPECT_EQ(stored.type, 899);
  EXPECT_EQ(stored.icon, 7002);
  EXPECT_TRUE(sheet_.index.IsModified()) << "the ID shown is still not the stored one";
}

TEST_F(PropertyPagesTest, ATypeOutsideTheListShowsTheItemTypeElseTheFirstEntry) {
  OpenPages();
  ASSERT_EQ(Database().GoToRecord(kStraightDuct), 0);
  ASSERT_EQ(Database().Edit(3), 0);
  // No list entry carries 12345, so the page has to fall back: first to the entry with 129, and
  // once that entry is deleted below, to entry 0.
  ASSERT_EQ(Database().SetType(12345), 0);
  ASSERT_EQ(Database().Update(3), 0);
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  CComboBox& types = sheet_.index.TypeList();
  EXPECT_EQ(static_cast<int>(types.GetItemData(types.GetCurSel())), 129);
  EXPECT_TRUE(sheet_.index.IsModified()) << "the type shown is not the stored one";

  types.DeleteString(types.GetCurSel());
  ASSERT_EQ(Database().GoToRecord(kStraightDuct), 0);
  ASSERT_TRUE(LoadIndex());
  EXPECT_EQ(types.GetCurSel(), 0);
  // The fallback counts as a change, so storing replaces 12345 with the type shown although nobody
  // picked it.
  ASSERT_TRUE(Store());
  EXPECT_EQ(Read(kStraightDuct).type, static_cast<int>(types.GetItemData(0)));
}

TEST_F(PropertyPagesTest, AGroupHasNoIdAndHandsAChangedOwnerCodeDown) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kRectangularDucts));
  EXPECT_EQ(Text(sheet_.index.IdEdit()), "");
  EXPECT_FALSE(sheet_.index.IdEdit().IsWindowEnabled());
  EXPECT_FALSE(sheet_.index.TypeList().IsWindowEnabled());
  EXPECT_EQ(sheet_.index.TypeList().GetCurSel(), -1);
  EXPECT_FALSE(sheet_.index.IsModified());

  sheet_.index.NameEdit().SetWindowText("Rectangular");
  log_.clear();
  ASSERT_TRUE(Store());
  // SetItemId and SetType are in the list as well, since a group has neither an ID nor a type to
  // store.
  EXPECT_EQ(Calls({"PropagateOwnerCode", "SetItemId", "SetType"}), std::vector<std::string>{})
      << "an unchanged code is not handed down";
  EXPECT_EQ(Read(kRectangularDucts).name, "Rectangular");

  sheet_.index.OwnerCodeList().SetWindowText("VPX");
  EXPECT_TRUE(sheet_.index.IsModified());
  log_.clear();
  ASSERT_TRUE(Store());
  EXPECT_EQ(Calls({"PropagateOwnerCode"}), std::vector<std::string>{"PropagateOwnerCode"});
  // Three characters are compared because a stored owner code can be longer than its letters, with
  // a null byte behind them.
  EXPECT_EQ(Read(kRectangularDucts).ownerCode.substr(0, 3), "VPX");
  EXPECT_EQ(Read(kStraightDuct).ownerCode.substr(0, 3), "VPX") << "its items took it";
  EXPECT_FALSE(sheet_.index.IsModified());
}

TEST_F(PropertyPagesTest, FailingCallsFailTheIndexPage) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  for (const char* call : {"GetOwnerCode", "GetName", "GetIcon", "GetItemId", "GetType"}) {
    // The first call of that name fails with code 1. It is armed anew for each getter, so every
    // one of them is shown to fail the load by itself.
    Database().FailCall(call, 1, 1);
    ASSERT_EQ(Database().GoToRecord(kStraightDuct), 0);
    EXPECT_FALSE(LoadIndex()) << call;
  }
  // A setter is called for a field the user changed only: each row changes its field first.
  struct Row {
    const char* call;
    std::function<void()> change;
  };
  const Row rows[] = {
      {"SetOwnerCode", [&] { sheet_.index.OwnerCodeList().SetWindowText("VPX"); }},
      {"SetName", [&] { sheet_.index.NameEdit().SetWindowText("Renamed"); }},
      {"SetIcon",
       [&] {
         // The answer is queued before the click, because the icon dialog opens and is answered
         // while SendMessage is still running.
         ASSERT_TRUE(driver_.AppendScript("dialog 144\nselect 1054 #0\nclick IDOK\n"));
         sheet_.index.SendMessage(WM_COMMAND, MAKEWPARAM(CPPIndex::kIconButton, BN_CLICKED),
                                  reinterpret_cast<LPARAM>(::GetDlgItem(sheet_.index.GetSafeHwnd(), CPPIndex::kIconButton)));
         ASSERT_NE(sheet_.index.Icon(), 7002) << "another icon chosen";
       }},
      {"SetItemId",
       [&] {
         // Replacing index 10 gives VPH0000-0095. The ID has to be a free one: a taken ID is
         // refused before SetItemId, and the injected failure would not be met.
         sheet_.index.IdEdit().SetSel(10, 10);
         sheet_.index.IdEdit().SendMessage(WM_CHAR, '9');
         ASSERT_EQ(Text(sheet_.index.IdEdit()), "VPH0000-0095");
       }},
      {"SetType", [&] { sheet_.index.TypeList().SetCurSel(sheet_.index.TypeList().FindStringExact(-1, "Bend")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call);
    // Loading again drops the change left by the row before, so one field differs at a time.
    ASSERT_TRUE(LoadRecord(kStraightDuct));
    row.change();
    ASSERT_TRUE(sheet_.index.IsModified());
    Database().FailCall(row.call, 1, 1);
    // Cleared after the change, so that the calls counted below are those of Store alone.
    log_.clear();
    EXPECT_FALSE(Store());
    EXPECT_EQ(Calls({row.call}), std::vector<std::string>{row.call}) << "the setter was reached";
  }
  const Stored stored = Read(kStraightDuct);
  EXPECT_EQ(stored.itemId, "VPH0000-0005");
  EXPECT_EQ(stored.icon, 7002);
  EXPECT_EQ(stored.type, 387);
}

TEST_F(PropertyPagesTest, TheCommentIsStoredAndThenUnchanged) {
  OpenPages();
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  sheet_.comment.CommentEdit().SetWindowText("Two lines\r\nof comment");
  EXPECT_TRUE(sheet_.comment.IsModified());
  ASSERT_TRUE(Store());
  EXPECT_FALSE(sheet_.comment.IsModified());
  ASSERT_EQ(Database().GoToRecord(kStraightDuct), 0);
  BSTR comment = nullptr;
  ASSERT_EQ(Database().GetComment(&comment), 0);
  EXPECT_EQ(manager::TakeBstr(comment), "Two lines\r\nof comment");
  Database().FailCall("GetComment", 1, 1);
  ASSERT_EQ(Database().GoToRecord(kStraightDuct), 0);
  EXPECT_FALSE(LoadComment());
}

TEST_F(PropertyPagesTest, TheOtherPageShowsAndStoresBits24To26Only) {
  OpenPages();
  // Bits 27 to 31, which the page has no boxes for and must carry through a store untouched.
  const int definitions = static_cast<int>(0xF8000000u);
  ASSERT_EQ(Database().GoToRecord(kStraightDuct), 0);
  ASSERT_EQ(Database().Edit(3), 0);
  // Bits 24 and 26 are set and 25 is clear, so boxes tied to the wrong bits would show up.
  ASSERT_EQ(Database().SetFlags(definitions | (1 << 24) | (1 << 26)), 0);
  ASSERT_EQ(Database().Update(3), 0);
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  EXPECT_EQ(sheet_.other.Box(CPPOther::kBit24).GetCheck(), BST_CHECKED);
  EXPECT_EQ(sheet_.other.Box(CPPOther::kBit25).GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(sheet_.other.Box(CPPOther::kBit26).GetCheck(), BST_CHECKED);
  EXPECT_FALSE(sheet_.other.IsModified());

  sheet_.other.Box(CPPOther::kBit25).SetCheck(BST_CHECKED);
  sheet_.other.Box(CPPOther::kBit26).SetCheck(BST_UNCHECKED);
  EXPECT_TRUE(sheet_.other.IsModified());
  // A bit the database changed meanwhile stays: the flags are read afresh.
  ASSERT_EQ(Database().GoToRecord(kStraightDuct), 0);
  ASSERT_EQ(Database().Edit(3), 0);
  // Bit 0 is set behind the page's back. Storing flags remembered from the load would lose it;
  // merging the three boxes into fresh flags turns 0xFD000001 into 0xFB000001.
  ASSERT_EQ(Database().SetFlags(definitions | (1 << 24) | (1 << 26) | 1), 0);
  ASSERT_EQ(Database().Update(3), 0);
  ASSERT_TRUE(Store());
  EXPECT_EQ(Read(kStraightDuct).flags, definitions | (1 << 24) | (1 << 25) | 1);
  EXPECT_FALSE(sheet_.other.IsModified());
}

TEST_F(PropertyPagesTest, TheModulePageCountsTheGroupOrTheDatabase) {
  OpenPages();
  int a = 0, b = 0, c = 0;
  ASSERT_EQ(Database().GetModuleCounts(kRectangularDucts, &a, &b, &c), 0);
  ASSERT_TRUE(LoadRecord(kRectangularDucts));
  // The first count includes the groups, so the items are the difference of the first two.
  EXPECT_EQ(std::string(sheet_.module.Text(CPPModul::kFirst)), std::to_string(a - b) + " items");
  EXPECT_EQ(std::string(sheet_.module.Text(CPPModul::kSecond)), std::to_string(b) + " groups");
  EXPECT_EQ(std::string(sheet_.module.Text(CPPModul::kThird)), std::to_string(c) + " records with definitions");
  EXPECT_EQ(std::string(sheet_.module.Text(CPPModul::kCaption)), "Air ducts");

  // For an item the page shows the figures of the whole database, not those of the group it lies
  // in.
  ASSERT_EQ(Database().GetDatabaseCounts(&a, &b, &c), 0);
  ASSERT_TRUE(LoadRecord(kStraightDuct));
  EXPECT_EQ(std::string(sheet_.module.Text(CPPModul::kFirst)), std::to_string(a - b) + " items");
  EXPECT_EQ(std::string(sheet_.module.Text(CPPModul::kSecond)), std::to_string(b) + " groups");
  EXPECT_EQ(std::string(sheet_.module.Text(CPPModul::kThird)), std::to_string(c) + " records with definitions");
}

TEST_F(PropertyPagesTest, AHiddenModulePageLoadsWhenItIsShown) {
  OpenPages();
  Select(kStraightDuct);
  sheet_.SetActivePage(&sheet_.index);
  ASSERT_FALSE(sheet_.module.IsWindowVisible());
  // Loading a hidden page reports success but counts nothing yet: m_loaded stays 0 and the text
  // stays empty until the page is shown.
  ASSERT_TRUE(sheet_.module.Load(doc_, 1, 0));
  EXPECT_EQ(sheet_.module.m_loaded, 0);
  EXPECT_EQ(std::string(sheet_.module.Text(CPPModul::kFirst)), "");
  // One call fails, so the first attempt to show the page is refused and the second, with nothing
  // changed in between, loads it.
  Database().FailCall("GetDatabaseCounts", 1, 1);
  EXPECT_FALSE(sheet_.SetActivePage(&sheet_.module)) << "a failed load keeps the page that was shown";
  EXPECT_EQ(sheet_.GetActivePage(), &sheet_.index);
  EXPECT_TRUE(sheet_.SetActivePage(&sheet_.module));
  EXPECT_EQ(sheet_.module.m_loaded, 1);
  EXPECT_NE(std::string(sheet_.module.Text(CPPModul::kFirst)), "");
}

TEST_F(PropertyPagesTest, PagesWithoutADocumentDoNothing) {
  OpenPages();
  // A null document is reported as success, so a page with nothing to show does not look like a
  // failed load.
  EXPECT_TRUE(sheet_.index.Load(nullptr, 1));
  EXPECT_TRUE(sheet_.comment.Load(nullptr, 1));
  EXPECT_TRUE(sheet_.other.Load(nullptr, 1));
  EXPECT_TRUE(sheet_.items.Load(nullptr, 1));
}

TEST_F(PropertyPagesTest, ThePagesHoldTheTreeBusyAndGiveItBack) {
  OpenPages();
  {
    manager::PageBusy busy(doc_);
    EXPECT_EQ(tree_->m_busy, 1);
    {
      // The inner guard must restore the 1 it found. Were it to set 0, the tree would no longer be
      // busy for the rest of the outer scope.
      manager::PageBusy inner(doc_);
      EXPECT_EQ(tree_->m_busy, 1);
    }
    EXPECT_EQ(tree_->m_busy, 1) << "the value before is put back";
  }
  EXPECT_EQ(tree_->m_busy, 0);
}

}  // namespace
}  // namespace qor::test

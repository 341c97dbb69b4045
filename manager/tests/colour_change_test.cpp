// The colour change of definitions on a copy of QOR_V.MDB: the dialog's lists for an item and for a group, a new
// colour chosen (also through the "other" entry, and that entry cancelled), the change handed to the database with
// the changed pairs only, ApplyColourMap over a group of groups, committed in few transactions with its progress
// and its end told, the wait for a file another program holds, and the other-colour dialog's range and history.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "argument_log.h"
#include "bstr_text.h"
#include "colour_change_dlg.h"
#include "colour_change_walk.h"
#include "colour_lists.h"
#include "manager_ids.h"
#include "other_colour_dlg.h"
#include "probe_step.h"
#include "program_database.h"
#include "settings/reg_key_helper.h"
#include "tree_commands_fixture.h"
#include "win/message_queue.h"

namespace qor::test {
namespace {

constexpr int kDuctTypes = 1;  // a group of groups of items
constexpr int kFirstItem = 7;  // definition A: lines by layer and connection lines in colour 7

// The entries of an image combo box of a dialog: (text, colour) and the selected index.
struct Box {
  std::vector<std::string> texts;
  std::vector<int> colours;
  int selected = -1;
};
Box ReadBox(HWND dialog, int id) {
  Box box;
  HWND control = ::GetDlgItem(dialog, id);
  const int count = static_cast<int>(::SendMessageA(control, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[64] = {};
    COMBOBOXEXITEM item{};
    item.mask = CBEIF_TEXT | CBEIF_LPARAM;
    item.iItem = i;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(control, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    box.texts.push_back(text);
    box.colours.push_back(static_cast<int>(item.lParam));
  }
  box.selected = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
  return box;
}
std::vector<std::string> ListTexts(HWND dialog, int id) {
  std::vector<std::string> texts;
  HWND control = ::GetDlgItem(dialog, id);
  const int count = static_cast<int>(::SendMessageA(control, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    ::SendMessageA(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    texts.push_back(text);
  }
  return texts;
}

class ColourChangeTest : public ArgumentLogTest {
 protected:
  // The colours of the item's definition A as the database has it.
  std::vector<int> ColoursOfA(int record) {
    EXPECT_EQ(Database().GoToRecord(record), 0);
    BSTR block = nullptr;
    Database().GetDefinitionA(&block);
    std::vector<int> colours;
    for (const manager::EntityColour& e : manager::EntityColours(reinterpret_cast<const resbuf_16*>(block))) {
      colours.push_back(e.colour);
    }
    SysFreeString(block);
    return colours;
  }
  // The entities of the item's definition (0 A .. 3 D) as the database has it.
  std::vector<manager::EntityColour> Entities(int record, int slot) {
    EXPECT_EQ(Database().GoToRecord(record), 0);
    int (ItemRecordset::*const readers[])(BSTR*) = {&ItemRecordset::GetDefinitionA, &ItemRecordset::GetDefinitionB,
                                                    &ItemRecordset::GetDefinitionC, &ItemRecordset::GetDefinitionD};
    BSTR block = nullptr;
    (Database().*readers[slot])(&block);
    std::vector<manager::EntityColour> entities = manager::EntityColours(reinterpret_cast<const resbuf_16*>(block));
    SysFreeString(block);
    return entities;
  }
  std::string ItemIdOf(int record) {
    EXPECT_EQ(Database().GoToRecord(record), 0);
    BSTR id = nullptr;
    Database().GetItemId(&id);
    return manager::TakeBstr(id);
  }
  void RunChange(const std::string& script) {
    ASSERT_TRUE(driver_.AppendScript(script));
    tree_->SendMessage(WM_COMMAND, 32829);
    SetProbe(nullptr);
    EXPECT_EQ(driver_.Errors(), std::vector<std::string>{});
  }
};

const std::vector<int> kCandidates = {0, 256, 1, 2, 3, 4, 5, 6, 7, -100};

TEST_F(ColourChangeTest, AnItemsColoursMappedAndStoredForTheChangedPairOnly) {
  Open();
  Select(kFirstItem);
  doc_->m_currentDefinition = 32772;
  const std::vector<int> before = ColoursOfA(kFirstItem);
  ASSERT_EQ(std::count(before.begin(), before.end(), 7), 2);
  Arguments();
  int probes = 0;
  int busy = -1;
  SetProbe([&](HWND dialog) {
    ++probes;
    busy = tree_->m_busy;
    Box old = ReadBox(dialog, 1000);
    EXPECT_EQ(old.texts, (std::vector<std::string>{"By layer", "White"}));
    EXPECT_EQ(old.colours, (std::vector<int>{256, 7}));
    EXPECT_EQ(old.selected, 0);
    Box candidates = ReadBox(dialog, 1001);
    EXPECT_EQ(candidates.colours, kCandidates);
    EXPECT_EQ(candidates.texts.front(), "By block");
    EXPECT_EQ(candidates.texts.back(), "Other...");
    EXPECT_EQ(candidates.selected, 1) << "by layer's own colour";
    EXPECT_EQ(ListTexts(dialog, 1105), (std::vector<std::string>{"LINE", "*"}));
    EXPECT_EQ(::SendMessageA(::GetDlgItem(dialog, 1105), CB_GETCURSEL, 0, 0), 1) << "\"*\" chosen";
  });
  log_.clear();
  RunChange("dialog 179\nprobe\nselect 1000 White\nselect 1001 Green\nselect 1105 LINE\nclick IDOK\n");
  EXPECT_EQ(probes, 1);
  EXPECT_EQ(busy, 1);
  // One call for the item with the one pair that changes a colour, in one transaction; the end is told.
  EXPECT_EQ(Arguments().notes, (std::vector<std::string>{"ChangeColours 7 LINE 7>3"}));
  EXPECT_EQ(Calls({"BeginTrans", "ChangeColours", "CommitTrans"}),
            (std::vector<std::string>{"BeginTrans", "ChangeColours", "CommitTrans"}));
  ASSERT_FALSE(driver_.MessageBoxes().empty());
  EXPECT_EQ(driver_.MessageBoxes().back().text, "The colour change is done (items treated: 1).");
  EXPECT_EQ(driver_.MessageBoxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
  std::vector<int> expected = before;
  std::replace(expected.begin(), expected.end(), 7, 3);
  EXPECT_EQ(ColoursOfA(kFirstItem), expected);
}

// "Other" asks for a number: OK maps it and offers it; cancelled, the map stays and the "other" entry stays
// selected. Cancelling the colour dialog changes nothing.
TEST_F(ColourChangeTest, TheOtherEntryAsksForANumber) {
  Open();
  Select(kFirstItem);
  doc_->m_currentDefinition = 32772;
  Arguments();
  int probes = 0;
  SetProbe([&](HWND dialog) {
    Box candidates = ReadBox(dialog, 1001);
    if (++probes == 1) {
      EXPECT_EQ(candidates.colours, (std::vector<int>{0, 256, 1, 2, 3, 4, 5, 6, 7, 42, -100}));
      EXPECT_EQ(candidates.texts[9], "Colour 42");
      EXPECT_EQ(candidates.selected, 9);
    } else {
      EXPECT_EQ(candidates.colours, (std::vector<int>{0, 256, 1, 2, 3, 4, 5, 6, 7, 42, -100}));
      EXPECT_EQ(candidates.selected, 10) << "the other entry stays chosen";
    }
  });
  RunChange(
      "dialog 179\nselect 1000 White\nselect 1001 Other...\ndialog 2011\nset 2004 42\nclick IDOK\n"
      "dialog 179\nprobe\nselect 1001 Other...\ndialog 2011\nclick IDCANCEL\n"
      "dialog 179\nprobe\nselect 1000 \"By layer\"\nclick IDCANCEL\n");
  EXPECT_EQ(probes, 2);
  EXPECT_TRUE(Arguments().notes.empty());
}

TEST_F(ColourChangeTest, AGroupOffersEveryColourAndTheTenEntityTypes) {
  Open();
  Select(kDuctTypes);
  int probes = 0;
  SetProbe([&](HWND dialog) {
    ++probes;
    Box old = ReadBox(dialog, 1000);
    ASSERT_EQ(old.colours.size(), 257u);
    EXPECT_EQ(std::vector<int>(old.colours.begin(), old.colours.begin() + 4), (std::vector<int>{0, 256, 1, 2}));
    EXPECT_EQ(old.colours.back(), 255);
    EXPECT_EQ(old.texts[0], "By block");
    EXPECT_EQ(old.texts[200], "Colour 199");
    EXPECT_EQ(ListTexts(dialog, 1105), (std::vector<std::string>{"LINE", "LWPOLYLINE", "ARC", "CIRCLE", "ELLIPSE",
                                                                  "SOLID", "HATCH", "XLINE", "RAY", "DIMENSION", "*"}));
    EXPECT_EQ(::SendMessageA(::GetDlgItem(dialog, 1105), CB_GETCURSEL, 0, 0), 10);
    Box candidates = ReadBox(dialog, 1001);
    std::vector<int> everyColour = {0, 256};
    for (int c = 1; c <= 255; ++c) everyColour.push_back(c);
    everyColour.push_back(-100);
    EXPECT_EQ(candidates.colours, everyColour) << "every colour maps to itself, so each is a candidate";
    EXPECT_EQ(candidates.selected, 0);
  });
  RunChange("dialog 179\nprobe\nclick IDCANCEL\n");
  EXPECT_EQ(probes, 1);
}

// Over a group of groups every item of the branch is treated, through the callback, with the pairs that change a
// colour: in every definition of every item the lines in white (7) become blue (5) and those by block (0) red (1),
// and nothing else changes.
TEST_F(ColourChangeTest, ApplyColourMapTreatsEveryItemOfTheBranchWithTheChangedPairs) {
  Open();
  std::vector<int> items;
  ASSERT_EQ(Database().EnumerateItems(
                kDuctTypes,
                [](ItemRecordset* db, void* context) {
                  int id = 0;
                  db->GetRecordId(&id);
                  static_cast<std::vector<int>*>(context)->push_back(id);
                  return 0;
                },
                &items, 1, 1),
            0);
  ASSERT_GT(items.size(), 10u);
  std::vector<std::string> expectedCalls;
  std::vector<std::vector<manager::EntityColour>> expected;
  int changes = 0;
  for (int id : items) {
    expectedCalls.push_back("ChangeColours " + std::to_string(id) + " LINE 7>5 0>1");
    for (int slot = 0; slot < 4; ++slot) {
      std::vector<manager::EntityColour> entities = Entities(id, slot);
      for (manager::EntityColour& e : entities) {
        if (e.type != "LINE" || (e.colour != 7 && e.colour != 0)) continue;
        e.colour = e.colour == 7 ? 5 : 1;
        ++changes;
      }
      expected.push_back(entities);
    }
  }
  ASSERT_GT(changes, 0);
  ColourChangeDlg dialog;
  dialog.m_colourMap = {{256, 256}, {7, 5}, {3, 3}, {0, 1}};
  dialog.m_chosenMask = "LINE";
  ASSERT_EQ(Arguments().GoToRecord(kDuctTypes), 0);
  EXPECT_EQ(ApplyColourMap(&Arguments(), &dialog), 0);
  std::vector<std::string> notes = Arguments().notes;
  std::sort(notes.begin(), notes.end());
  std::sort(expectedCalls.begin(), expectedCalls.end());
  EXPECT_EQ(notes, expectedCalls);
  std::vector<std::vector<manager::EntityColour>> after;
  for (int id : items) {
    for (int slot = 0; slot < 4; ++slot) after.push_back(Entities(id, slot));
  }
  EXPECT_EQ(after, expected);
  EXPECT_EQ(dialog.m_failure, 0);
  EXPECT_EQ(dialog.m_itemsTreated, static_cast<int>(items.size()));

  // A record whose kind cannot be read is left alone.
  Arguments().notes.clear();
  Arguments().Fail("GetKind", 3);
  EXPECT_EQ(ApplyColourMap(&Arguments(), &dialog), 0);
  EXPECT_TRUE(Arguments().notes.empty());
}

// 1,234 items in one group: committed 500 to a transaction, so three transactions (500 + 500 + 234), and after each
// of the first two the progress hears the items treated, 500 and 1000 (the end is told by the caller).
TEST_F(ColourChangeTest, ManyItemsAreCommittedInFewTransactionsAndTheProgressIsTold) {
  Open();
  constexpr int kItems = 1234;
  ItemRecordset& db = Database();
  int group = 0;
  ASSERT_EQ(db.BeginTrans(), 0);
  ASSERT_EQ(db.AddNewItem(0, kItemTableGroup), 0);
  ASSERT_EQ(db.SetName("Many"), 0);
  ASSERT_EQ(db.Update(kItemTableGroup), 0);
  ASSERT_EQ(db.GetRecordId(&group), 0);
  for (int i = 0; i < kItems; ++i) {
    ASSERT_EQ(db.AddNewItem(group, kItemTableItem), 0);
    ASSERT_EQ(db.SetName(("item " + std::to_string(i)).c_str()), 0);
    ASSERT_EQ(db.Update(kItemTableItem), 0);
  }
  ASSERT_EQ(db.CommitTrans(), 0);
  ColourChangeDlg dialog;
  dialog.m_colourMap = {{256, 7}};
  std::vector<int> progress;
  dialog.m_progress = [&](int treated) { progress.push_back(treated); };
  log_.clear();
  ASSERT_EQ(db.GoToRecord(group), 0);
  EXPECT_EQ(ApplyColourMap(&db, &dialog), 0);
  EXPECT_EQ(dialog.m_itemsTreated, kItems);
  EXPECT_EQ(progress, (std::vector<int>{500, 1000}));
  const std::vector<std::string> transactions = Calls({"BeginTrans", "CommitTrans", "Rollback"});
  EXPECT_EQ(transactions, (std::vector<std::string>{"BeginTrans", "CommitTrans", "BeginTrans", "CommitTrans",
                                                     "BeginTrans", "CommitTrans"}));
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "ChangeColours"), kItems);
}

// The command over the group of many items: the main window's caption counts the items treated after each
// transaction (500, 1000), as compress-all counts its records, and is the document's again when the change ends;
// the end is told with the count.
TEST_F(ColourChangeTest, TheCommandCountsInTheCaptionAndTellsTheEnd) {
  Open();
  constexpr int kItems = 1234;
  // A new group (the tree's command, on the root), then the items in it.
  Select(0);
  tree_->SendMessage(WM_COMMAND, 32778);
  const int group = RecordOf(Tree().GetSelectedItem());
  ASSERT_NE(group, 0);
  ItemRecordset& db = Database();
  ASSERT_EQ(db.BeginTrans(), 0);
  for (int i = 0; i < kItems; ++i) {
    ASSERT_EQ(db.AddNewItem(group, kItemTableItem), 0);
    ASSERT_EQ(db.Update(kItemTableItem), 0);
  }
  ASSERT_EQ(db.CommitTrans(), 0);
  Select(group);
  CString title;
  main_->GetWindowText(title);
  struct Captions : win::MessageObserver {
    HWND frame;
    std::vector<std::string> set;
    void OnMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam, win::Delivery) override {
      if (hwnd == frame && message == WM_SETTEXT) set.emplace_back(reinterpret_cast<const char*>(lParam));
    }
  } captions;
  captions.frame = main_->GetSafeHwnd();
  win::MessageObserver* before = win::SetMessageObserver(&captions);
  RunChange("dialog 179\nselect 1000 \"By layer\"\nselect 1001 White\nclick IDOK\nmessagebox OK\n");
  win::SetMessageObserver(before);
  EXPECT_EQ(captions.set, (std::vector<std::string>{"500", "1000", std::string(title)}));
  ASSERT_FALSE(driver_.MessageBoxes().empty());
  EXPECT_EQ(driver_.MessageBoxes().back().text, "The colour change is done (items treated: 1234).");
}

// Another program holds the file when the change begins: the wait says so; once the other program lets it go, the
// change is made. A user who stops waiting stops the change there, told with the item it stopped at.
TEST_F(ColourChangeTest, AFileAnotherProgramHoldsIsWaitedFor) {
  Open();
  Select(kFirstItem);
  doc_->m_currentDefinition = 32772;
  const std::string path = scratch_ / "v.mdb";  // the copy the document opened
  struct Row {
    const char* name;
    const char* waitSteps;
    std::vector<int> after;
    const char* told;
  };
  const Row rows[] = {
      {"the other program lets it go", "dialog 193\nprobe\n", {7, 7, 7, 7, 7, 256, 256},
       "The colour change is done (items treated: 1)."},
      {"the user stops waiting", "dialog 193\nclick IDCANCEL\n", {256, 256, 256, 256, 256, 7, 7},
       "The colour change was stopped at the item "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(ColoursOfA(kFirstItem), (std::vector<int>{256, 256, 256, 256, 256, 7, 7}));
    auto other = std::make_unique<HeldDatabase>(path);
    ASSERT_TRUE(other->Hold());
    std::string waitText;
    SetProbe([&](HWND wait) {
      char text[512] = {};
      ::GetDlgItemTextA(wait, 1004, text, sizeof text);
      waitText = text;
      other.reset();  // lets the file go
    });
    RunChange("dialog 179\nselect 1000 \"By layer\"\nselect 1001 White\nselect 1000 White\n"
              "select 1001 \"By layer\"\nclick IDOK\n" + std::string(row.waitSteps));
    other.reset();
    EXPECT_NE(driver_.TranscriptText().find("dialog 193 \"Item database in use\""), std::string::npos);
    if (!waitText.empty()) {
      EXPECT_EQ(waitText, "The item database is in use by another program, which is writing to it. The changes are "
                          "stored as soon as the other program lets it go; press Cancel to stop waiting and keep "
                          "them here.");
    }
    ASSERT_FALSE(driver_.MessageBoxes().empty());
    const std::string told = driver_.MessageBoxes().back().text;
    EXPECT_EQ(told.rfind(row.told, 0), 0u) << told;
    if (row.after.front() == 256) {
      EXPECT_NE(told.find(ItemIdOf(kFirstItem) + ": the item database was in use by another program."),
                std::string::npos)
          << told;
    }
    EXPECT_EQ(ColoursOfA(kFirstItem), row.after);
    if (row.after.front() == 7) {
      ASSERT_EQ(Database().GoToRecord(kFirstItem), 0);
      ColourChangeDlg back;  // as it was, for the next row
      back.m_colourMap = {{256, 7}, {7, 256}};
      ASSERT_EQ(ApplyColourMap(&Database(), &back), 0);
    }
  }
}

// An item whose change the database refuses stops the walk: its colours and those of the items after it stay, the
// items before it keep their new ones, and the user is told which item it was.
TEST_F(ColourChangeTest, ARefusedChangeStopsAtItsItemAndIsTold) {
  Open();
  ASSERT_EQ(Database().FindFirst("Name = \"Rectangular ducts\" AND Kind < 0"), 0);
  int group = 0;
  ASSERT_EQ(Database().GetRecordId(&group), 0);
  Select(group);
  std::vector<std::pair<int, std::vector<int>>> before;  // (record, colours of A) in the walk's order
  ASSERT_EQ(Database().EnumerateItems(
                group,
                [](ItemRecordset* db, void* context) {
                  int id = 0;
                  db->GetRecordId(&id);
                  static_cast<std::vector<std::pair<int, std::vector<int>>>*>(context)->push_back({id, {}});
                  return 0;
                },
                &before, 0, -1),
            0);
  ASSERT_GE(before.size(), 3u);
  for (auto& [id, colours] : before) colours = ColoursOfA(id);
  ASSERT_EQ(Database().GoToRecord(before[1].first), 0);
  BSTR text = nullptr;
  ASSERT_EQ(Database().GetItemId(&text), 0);
  const std::string second = manager::TakeBstr(text);
  // The second item's change is refused (one call per item; the wrapper hands itself to the walk's callback).
  Arguments().FailCall("ChangeColours", 2, kItemDbFailed);
  RunChange("dialog 179\nselect 1000 \"By layer\"\nselect 1001 White\nselect 1000 White\nselect 1001 \"By layer\"\n"
            "click IDOK\nmessagebox OK\n");
  ASSERT_FALSE(driver_.MessageBoxes().empty());
  EXPECT_EQ(driver_.MessageBoxes().back().text,
            "The colours of the item " + second +
                " were not changed: the item database could not read or write its file (a disk error). Items "
                "changed before it keep their new colours; the others were not changed.");
  for (std::size_t i = 0; i < before.size(); ++i) {
    std::vector<int> expected = before[i].second;
    if (i == 0) {
      for (int& colour : expected) colour = colour == 256 ? 7 : colour == 7 ? 256 : colour;
    }
    EXPECT_EQ(ColoursOfA(before[i].first), expected) << "item " << i;
  }
}

class OtherColourTest : public ManagerTest {
 protected:
  void SetUp() override { LoadResources(); }
  std::string RunDialog(const std::string& script, INT_PTR expected) {
    EXPECT_TRUE(driver_.AppendScript(script));
    COtherColorDlg dialog;
    EXPECT_EQ(dialog.DoModal(), expected);
    SetProbe(nullptr);
    EXPECT_EQ(driver_.Errors(), std::vector<std::string>{});
    return dialog.m_number.GetString();
  }
  std::string Stored(const char* name) {
    CString base;
    base.LoadString(IDS_MANAGER_KEY);
    RegKeyHelper keys(base, HKEY_CURRENT_USER);
    EXPECT_TRUE(keys.Open("COtherColorDlg"));
    char text[256] = {};
    if (keys.ReadString(name, text, sizeof text)) return text;
    DWORD count = 0;
    return keys.ReadDword(name, &count) ? std::to_string(count) : "(none)";
  }
};

TEST_F(OtherColourTest, AcceptsZeroTo256AndKeepsItsHistory) {
  EXPECT_EQ(RunDialog("dialog 2011\nset 2004 257\nclick IDOK\nset 2004 256\nclick IDOK\n", IDOK), "256");
  ASSERT_EQ(driver_.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_.MessageBoxes()[0].text, "Enter a colour number from 0 to 256.");
  EXPECT_EQ(driver_.MessageBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));

  std::vector<std::string> shown;
  std::string text;
  SetProbe([&](HWND dialog) {
    shown = ListTexts(dialog, 2004);
    char buffer[64] = {};
    ::GetWindowTextA(::GetDlgItem(dialog, 2004), buffer, sizeof buffer);
    text = buffer;
  });
  EXPECT_EQ(RunDialog("dialog 2011\nprobe\nset 2004 0\nclick IDOK\n", IDOK), "0");
  EXPECT_EQ(shown, std::vector<std::string>{"256"});
  EXPECT_EQ(text, "256") << "the last number accepted";
  EXPECT_EQ(Stored("ComboIndexCount"), "2");
  EXPECT_EQ(Stored("ComboIndex0"), "256");
  EXPECT_EQ(Stored("ComboIndex1"), "0");
  EXPECT_EQ(Stored("ComboIndex_LastVal"), "0");

  // Enter in the box: an accepted number joins the history, another is refused; neither ends the dialog.
  SetProbe([&](HWND dialog) { shown = ListTexts(dialog, 2004); });
  RunDialog("dialog 2011\nset 2004 300\nkey 2004 ENTER\nset 2004 12\nkey 2004 ENTER\nprobe\nclick IDCANCEL\n",
            IDCANCEL);
  EXPECT_EQ(shown, (std::vector<std::string>{"256", "0", "12"}));
  EXPECT_EQ(driver_.MessageBoxes().size(), 2u);
  EXPECT_EQ(Stored("ComboIndexCount"), "2") << "cancelled: the history is not stored";

  // No number at all is no colour.
  EXPECT_EQ(RunDialog("dialog 2011\nset 2004 \"\"\nclick IDOK\nclick IDCANCEL\n", IDCANCEL), "");
  EXPECT_EQ(driver_.MessageBoxes().size(), 3u);
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// By layer and white swapped in the dialog: the five lines by layer become white and the two white connection
// lines by layer, each entity mapped once from its colour before the change (not all of them one colour).
TEST_F(ColourChangeTest, SwappedColoursTradePlaces) {
  Open();
  Select(kFirstItem);
  doc_->m_currentDefinition = 32772;
  ASSERT_EQ(ColoursOfA(kFirstItem), (std::vector<int>{256, 256, 256, 256, 256, 7, 7}));
  RunChange("dialog 179\nselect 1000 \"By layer\"\nselect 1001 White\nselect 1000 White\nselect 1001 \"By layer\"\n"
            "click IDOK\n");
  EXPECT_EQ(ColoursOfA(kFirstItem), (std::vector<int>{7, 7, 7, 7, 7, 256, 256}));
  // Swapped back across the whole branch of the item's group of groups, each item's entities trade again.
  ColourChangeDlg dialog;
  dialog.m_colourMap = {{256, 7}, {7, 256}};
  dialog.m_chosenMask = "*";
  ASSERT_EQ(Database().GoToRecord(kDuctTypes), 0);
  ApplyColourMap(&Database(), &dialog);
  EXPECT_EQ(ColoursOfA(kFirstItem), (std::vector<int>{256, 256, 256, 256, 256, 7, 7}));
}

}  // namespace
}  // namespace qor::test

// The colour change of definitions on a copy of QOR_V.MDB: the dialog's lists for an item and for a group, a new
// colour chosen (also through the "other" entry, and that entry cancelled), the change stored for the changed
// pairs only, ApplyColourMap over a group of groups, and the other-colour dialog's range and history.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "argument_log.h"
#include "bstr_text.h"
#include "colour_change_dlg.h"
#include "colour_lists.h"
#include "manager_ids.h"
#include "other_colour_dlg.h"
#include "probe_step.h"
#include "settings/reg_key_helper.h"
#include "tree_commands_fixture.h"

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
  // The white lines are the item's connection lines, which its definitions A, B and C have (D has none): those
  // three are stored, in one edit of the item's definitions.
  EXPECT_EQ(Arguments().notes,
            (std::vector<std::string>{"SetDefinition 7 0", "SetDefinition 7 1", "SetDefinition 7 2"}));
  EXPECT_EQ(Calls({"Edit", "Update", "CommitTrans"}), (std::vector<std::string>{"Edit", "Update", "CommitTrans"}));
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

// Over a group of groups every item of the branch is treated, through the callback, and only the definitions that
// change reach the database: those with a line in white (7) or by block (0), the colours the map changes.
TEST_F(ColourChangeTest, ApplyColourMapTreatsEveryItemOfTheBranchForTheChangedPairs) {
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
  std::vector<std::string> expected;
  for (int id : items) {
    for (int slot = 0; slot < 4; ++slot) {
      const std::vector<manager::EntityColour> entities = Entities(id, slot);
      if (std::any_of(entities.begin(), entities.end(), [](const manager::EntityColour& e) {
            return e.type == "LINE" && (e.colour == 7 || e.colour == 0);
          })) {
        expected.push_back("SetDefinition " + std::to_string(id) + " " + std::to_string(slot));
      }
    }
  }
  ASSERT_FALSE(expected.empty());
  ColourChangeDlg dialog;
  dialog.m_colourMap = {{256, 256}, {7, 5}, {3, 3}, {0, 1}};
  dialog.m_chosenMask = "LINE";
  ASSERT_EQ(Arguments().GoToRecord(kDuctTypes), 0);
  EXPECT_EQ(ApplyColourMap(&Arguments(), &dialog), 0);
  std::vector<std::string> notes = Arguments().notes;
  std::sort(notes.begin(), notes.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(notes, expected);
  EXPECT_EQ(ColoursOfA(kFirstItem), (std::vector<int>{256, 256, 256, 256, 256, 5, 5}));
  EXPECT_EQ(dialog.m_failure, 0);

  // A record whose kind cannot be read is left alone.
  Arguments().notes.clear();
  Arguments().Fail("GetKind", 3);
  EXPECT_EQ(ApplyColourMap(&Arguments(), &dialog), 0);
  EXPECT_TRUE(Arguments().notes.empty());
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
  // The second item's edit of its definitions is refused (each item is one edit: the first Update is the first
  // item's, the second the second item's; the wrapper hands itself to the walk's callback).
  Arguments().FailCall("Update", 2, 1);
  RunChange("dialog 179\nselect 1000 \"By layer\"\nselect 1001 White\nselect 1000 White\nselect 1001 \"By layer\"\n"
            "click IDOK\nmessagebox OK\n");
  ASSERT_FALSE(driver_.MessageBoxes().empty());
  EXPECT_EQ(driver_.MessageBoxes().back().text,
            "The colours of the item " + second +
                " were not changed: the item database refused the change (error 1). Items changed before it keep "
                "their new colours; the others were not changed.");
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

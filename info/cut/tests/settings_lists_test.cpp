// The lists, the colour-number dialog and the context help that the settings and cut windows share.
#include <gtest/gtest.h>

#include <functional>

#include "cut/color_number_dlg.h"
#include "cut/context_help.h"
#include "cut/settings_lists.h"
#include "info/module_context.h"
#include "mfc/geometry.h"
#include "settings_fixture.h"
#include "win/control_edit.h"
#include "win/help.h"
#include "win/resource.h"
#include "win/ui_script.h"
#include "win/window.h"

namespace {

using cut_test::SettingsTest;

// One expected entry: the list's name in the map below, the position, the string resource with its
// text, the image (the same one when selected) and the item data. {"colours 0", 0, 39, 6, 256}
// means that the first entry shows string 39 with image 6 and carries 256.
struct ListRow {
  const char* list;
  int index;
  UINT text;
  int image;
  int data;
};

class ListsTest : public SettingsTest {
 protected:
  // The lists are child windows, so they need a parent; this popup is never shown.
  ListsTest() { top_ = CreateWindowExA(0, "STATIC", "lists", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr); }
  ~ListsTest() override { DestroyWindow(top_); }
  std::unique_ptr<CComboBoxEx> MakeList(const std::function<void(CComboBoxEx&)>& fill) {
    auto list = std::make_unique<CComboBoxEx>();
    // Control ids count up from 101, so lists made in one test do not share an id under the common
    // parent.
    EXPECT_TRUE(list->Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), CWnd::FromHandle(top_),
                             100 + ++made_));
    fill(*list);
    return list;
  }
  HWND top_ = nullptr;
  int made_ = 0;
};

// The second argument of FillColorList picks the variant. Variant 0 starts with an entry carrying
// 256, variant 1 has a ninth entry carrying -1, and variant 2 lacks the 256 entry, so its colours
// sit one place earlier: string 38 is at index 7 in variant 0 and at index 6 in variant 2.
TEST_F(ListsTest, EveryEntryOfTheFiveLists) {
  const ListRow rows[] = {
      {"colours 0", 0, 39, 6, 256}, {"colours 0", 1, 32, 0, 1}, {"colours 0", 6, 37, 5, 6},
      {"colours 0", 7, 38, 7, 7},   {"colours 1", 7, 38, 7, 7}, {"colours 1", 8, 46, 8, -1},
      {"colours 2", 0, 32, 0, 1},   {"colours 2", 5, 37, 5, 6}, {"colours 2", 6, 38, 7, 7},
      {"colours 2", 7, 56, 8, -1},  {"backgrounds", 0, 59, 9, 0}, {"backgrounds", 1, 60, 6, 1},
      {"backgrounds", 2, 61, 10, 2}, {"line types", 0, 44, 3, 0}, {"line types", 1, 45, 3, 0},
      {"line types", 2, 40, 0, 0},  {"line types", 5, 43, 3, 0},
  };
  std::map<std::string, std::unique_ptr<CComboBoxEx>> lists;
  lists["colours 0"] = MakeList([](CComboBoxEx& l) { FillColorList(l, 0); });
  lists["colours 1"] = MakeList([](CComboBoxEx& l) { FillColorList(l, 1); });
  lists["colours 2"] = MakeList([](CComboBoxEx& l) { FillColorList(l, 2); });
  lists["backgrounds"] = MakeList([](CComboBoxEx& l) { FillBackgroundList(l); });
  lists["line types"] = MakeList([](CComboBoxEx& l) { FillLineTypeList(l); });
  // The rows below sample the lists, so the counts are what would show a surplus or a lost entry
  // in between.
  EXPECT_EQ(lists["colours 0"]->GetCount(), 8);
  EXPECT_EQ(lists["colours 1"]->GetCount(), 9);
  EXPECT_EQ(lists["colours 2"]->GetCount(), 8);
  EXPECT_EQ(lists["backgrounds"]->GetCount(), 3);
  EXPECT_EQ(lists["line types"]->GetCount(), 6);
  for (const ListRow& row : rows) {
    CComboBoxEx& list = *lists[row.list];
    char text[64] = {};
    COMBOBOXEXITEMA item{};
    // The mask says which fields GetItem fills; the text is written into the buffer given by
    // pszText and cchTextMax.
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = row.index;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(list.GetItem(&item)) << row.list << " " << row.index;
    char expected[64] = {};
    LoadStringA(library_, row.text, expected, sizeof expected);
    EXPECT_STREQ(text, expected) << row.list << " " << row.index;
    // A string missing from the library would leave both buffers empty and the comparison above
    // would pass, so the text must also be non-empty.
    EXPECT_NE(text[0], '\0') << "string " << row.text << " is in the resource library";
    EXPECT_EQ(item.iImage, row.image) << row.list << " " << row.index;
    EXPECT_EQ(item.iSelectedImage, row.image) << row.list << " " << row.index;
    EXPECT_EQ(static_cast<int>(list.GetItemData(row.index)), row.data) << row.list << " " << row.index;
  }
}

// The dialog, with the edit's selection as it was when the dialog was cancelled.
class RecordingColourDlg : public CColorNumberDlg {
 public:
  DWORD selectionAtCancel = 0;

 protected:
  // The selection is read before the base class ends the dialog, while the edit still exists.
  void OnCancel() override {
    selectionAtCancel = static_cast<DWORD>(GetDlgItem(2001)->SendMessage(EM_GETSEL, 0, 0));
    CColorNumberDlg::OnCancel();
  }
};

TEST_F(SettingsTest, EnterInTheColourNumberSelectsTheTextAndLeavesTheDialogOpen) {
  qor::win::ScriptedDriver driver;
  // 300 is outside the accepted range, so if Enter acted as OK a refusal message would appear. The
  // script then cancels, which records the selection.
  ASSERT_TRUE(driver.AppendScript("dialog 2011\ntype 2001 300\nkey 2001 ENTER\nclick IDCANCEL\n"));
  qor::win::ScopedUiDriver scope(driver);
  RecordingColourDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(driver.MessageBoxes().empty()) << "Enter did not try the number";
  // EM_GETSEL packs the start into the low word and the end into the high word: 0 and 3 cover the
  // three characters of "300".
  EXPECT_EQ(dialog.selectionAtCancel, static_cast<DWORD>(MAKELONG(0, 3)));
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
}

TEST_F(SettingsTest, TheColourNumberMustLieFrom1To255) {
  // Both ends of the range and their outer neighbours, an empty text, and a number of twenty
  // digits that does not fit an int.
  struct Row {
    const char* typed;
    bool accepted;
  } rows[] = {{"255", true}, {"1", true}, {"256", false}, {"0", false}, {"", false}, {"12345678901234567890", false}};
  char refusal[128] = {};
  LoadStringA(library_, 58, refusal, sizeof refusal);
  for (const Row& row : rows) {
    qor::win::ScriptedDriver driver;
    // A refused number leaves the dialog open, and the last line then closes it with IDCANCEL. An
    // accepted number has already ended it with IDOK.
    ASSERT_TRUE(driver.AppendScript(std::string("dialog 2011\nset 2001 \"") + row.typed +
                                    "\"\nclick IDOK\nclick IDCANCEL\n"));
    qor::win::ScopedUiDriver scope(driver);
    CColorNumberDlg dialog;
    EXPECT_EQ(dialog.DoModal(), row.accepted ? IDOK : IDCANCEL) << row.typed;
    if (row.accepted) {
      EXPECT_EQ(dialog.m_text, row.typed);
      EXPECT_TRUE(driver.MessageBoxes().empty()) << row.typed;
    } else {
      ASSERT_EQ(driver.MessageBoxes().size(), 1u) << row.typed;
      EXPECT_EQ(driver.MessageBoxes()[0].text, refusal);
      EXPECT_EQ(driver.MessageBoxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    }
  }
}

TEST_F(SettingsTest, ContextHelpByTheKindOfHelpFile) {
  // Both ends of a range belong to it: 1002 still gives 21, while 3005, one past the second range,
  // gives 0 for no context.
  static constexpr HelpContextRange kTable[] = {{1001, 1002, 21}, {3001, 3004, 20}};
  EXPECT_EQ(HelpContextOf(kTable, 1002), 21u);
  EXPECT_EQ(HelpContextOf(kTable, 3003), 20u);
  EXPECT_EQ(HelpContextOf(kTable, 3005), 0u);
  HWND control = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HELPINFO asked{sizeof(HELPINFO), HELPINFO_WINDOW, 1001, control, 0, {5, 6}};
  HELPINFO other = asked;
  // 999 lies in neither range, so this request has no context of its own and falls back to the
  // general help.
  other.iCtrlId = 999;
  // The fixture clears helpPath, so there is no help file to open yet and the call reports false.
  EXPECT_FALSE(ShowContextHelp(&asked, kTable, HelpPoint::kRequest, true)) << "no help file";
  qor::win::ScriptedDriver driver;
  qor::win::ScopedUiDriver scope(driver);
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.chm";
  EXPECT_TRUE(ShowContextHelp(&asked, kTable, HelpPoint::kRequest, true));
  EXPECT_TRUE(ShowContextHelp(&other, kTable, HelpPoint::kRequest, true));
  theModuleContext.helpPath = "C:\\QOR\\HELP\\QOR2D.HLP";
  EXPECT_TRUE(ShowContextHelp(&asked, kTable, HelpPoint::kRequest, true));
  EXPECT_TRUE(ShowContextHelp(&other, kTable, HelpPoint::kRequest, false));
  const std::vector<std::string>& lines = driver.Transcript();
  // The four successful calls leave one transcript line apiece, in call order: the popup for
  // context 21 and the topic display from the .chm file, then the popup for context 21 and the
  // finder from the .HLP file.
  ASSERT_EQ(lines.size(), 4u) << driver.TranscriptText();
  EXPECT_NE(lines[0].find("HtmlHelp C:\\QOR\\HELP\\QOR2D.chm HH_DISPLAY_TEXT_POPUP"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("21"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("HH_DISPLAY_TOPIC"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("HELP_CONTEXTPOPUP 21"), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("HELP_FINDER window=none"), std::string::npos) << lines[3];
  DestroyWindow(control);
}

}  // namespace

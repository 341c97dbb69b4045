// The image combo box: entries with images and data, the combo-box messages it answers, the user's choices by
// keyboard, mouse and script with their notifications, and the edit of the drop-down style.
#include <string>
#include <vector>

#include "commctrl_fixture.h"
#include "win/imagelist.h"

namespace qor::test {
namespace {

// The id is both the control's in the parent and the number the script steps below name, as in
// "select 1000 yellow".
constexpr int kComboId = 1000;
// One entry of the combo: Insert uses image for the plain and the selected picture, and data
// becomes the entry's lParam.
struct Colour {
  const char* text;
  int image;
  LPARAM data;
};
// The tests count on this order and on the numbers. Yellow is entry 2 with data 2, but White is
// entry 4 with data 7, so a test that mixed up index and data would show it.
const Colour kColours[] = {{"By layer", 6, 256}, {"Red", 0, 1}, {"Yellow", 1, 2}, {"Green", 2, 3}, {"White", 7, 7}};

class ComboExTest : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    // combo_ is read when a message arrives, not when the handler is set, so SetUp can install it
    // before MakeCombo creates the control. Only the notification code is kept, in order of
    // arrival; messages that are not the combo's WM_COMMAND go on to the default handling.
    OnParentMessage([this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == combo_) {
        EXPECT_EQ(LOWORD(wParam), kComboId);
        commands_.push_back(HIWORD(wParam));
        return 0;
      }
      return std::nullopt;
    });
  }
  // A colour list as the settings pages fill one: text, image (also the selected image) and colour number.
  void MakeCombo(DWORD type = CBS_DROPDOWNLIST) {
    combo_ = MakeControl(WC_COMBOBOXEXA, kComboId, type | WS_VSCROLL | WS_TABSTOP, {10, 10, 210, 160});
    ASSERT_NE(combo_, nullptr);
    // Filling the list sends notifications of its own, so both records are emptied afterwards and
    // a test sees only what it causes itself.
    for (int i = 0; i < 5; ++i) Insert(i, kColours[i]);
    ClearNotices();
    commands_.clear();
  }
  // Inserts before the entry at index, or at the end when index is -1, and returns the place the
  // entry got.
  LRESULT Insert(INT_PTR index, const Colour& c) {
    COMBOBOXEXITEMA item{};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
    item.iItem = index;
    // pszText is not const because the same structure also receives text in CBEM_GETITEMA; here it
    // is an input.
    item.pszText = const_cast<char*>(c.text);
    item.iImage = item.iSelectedImage = c.image;
    item.lParam = c.data;
    return SendMessageA(combo_, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  int Selected() const { return static_cast<int>(SendMessageA(combo_, CB_GETCURSEL, 0, 0)); }
  // Index -1 asks for the height of the closed selection field, not of a list row.
  int Field() const { return static_cast<int>(SendMessageA(combo_, CB_GETITEMHEIGHT, -1, 0)); }

  HWND combo_ = nullptr;
  std::vector<WORD> commands_;
};

TEST_F(ComboExTest, EntriesKeepTextImageAndData) {
  MakeCombo();
  EXPECT_EQ(SendMessageA(combo_, CB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(SendMessageA(combo_, CB_GETITEMDATA, 0, 0), 256);
  EXPECT_EQ(SendMessageA(combo_, CB_GETITEMDATA, 3, 0), 3);
  // There is no entry 9, and the answer is CB_ERR, which is -1. An entry whose data is -1 could
  // not be told from this.
  EXPECT_EQ(SendMessageA(combo_, CB_GETITEMDATA, 9, 0), -1);
  char text[32] = {};
  COMBOBOXEXITEMA item{};
  item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
  item.iItem = 4;
  item.pszText = text;
  // The size of the caller's buffer must be given, since the text is copied into it.
  item.cchTextMax = sizeof text;
  ASSERT_TRUE(SendMessageA(combo_, CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(text, "White");
  EXPECT_EQ(item.iImage, 7);
  EXPECT_EQ(item.iSelectedImage, 7);
  EXPECT_EQ(item.lParam, 7);
  // A start of -1 searches from the first entry. The whole text must match, but case does not
  // count, so "yellow" finds "Yellow" at 2.
  EXPECT_EQ(SendMessageA(combo_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("yellow")), 2);
  EXPECT_EQ(SendMessageA(combo_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Blue")), -1);
  // The result is the length without the closing null, 3 for "Red".
  EXPECT_EQ(SendMessageA(combo_, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_STREQ(text, "Red");
  // The program's own selection says nothing to the parent.
  EXPECT_EQ(SendMessageA(combo_, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(Selected(), 2);
  // An index past the end is refused with -1 and also clears the selection that was at 2.
  EXPECT_EQ(SendMessageA(combo_, CB_SETCURSEL, 17, 0), -1);
  EXPECT_EQ(Selected(), -1);
  EXPECT_TRUE(commands_.empty());
  // The control answers for its combo box; its image list stays the caller's.
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(combo_, CBEM_GETCOMBOCONTROL, 0, 0)), combo_);
  EXPECT_EQ(SendMessageA(combo_, CBEM_GETEDITCONTROL, 0, 0), 0);
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 8, 8);
  // The message returns the image list set before, and there was none.
  EXPECT_EQ(SendMessageA(combo_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images)), 0);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(combo_, CBEM_GETIMAGELIST, 0, 0)), images);
  // The control goes first; destroying the list afterwards succeeds only if the control has not
  // already done so.
  DestroyWindow(combo_);
  EXPECT_TRUE(ImageList_Destroy(images));
}

TEST_F(ComboExTest, InsertingAndDeletingTellTheParent) {
  MakeCombo();
  SendMessageA(combo_, CB_SETCURSEL, 3, 0);
  // The selection is on Green at 3; a new entry at 1 pushes it to 4.
  EXPECT_EQ(Insert(1, {"Other...", 7, -100}), 1);
  EXPECT_EQ(Selected(), 4);  // the selection moves with its entry
  // Six entries are there by now, so the appended one gets index 6.
  EXPECT_EQ(Insert(-1, {"Last", 7, 99}), 6);
  EXPECT_CODES(Codes(), CBEN_INSERTITEM, CBEN_INSERTITEM);
  EXPECT_EQ(notices_[0].item, 1);
  EXPECT_EQ(notices_[0].data, -100);
  ClearNotices();
  // The message returns how many entries remain, 7 - 1 = 6. The deleted entry was the selected
  // one, which leaves no selection.
  EXPECT_EQ(SendMessageA(combo_, CBEM_DELETEITEM, 4, 0), 6);
  EXPECT_EQ(Selected(), -1);
  EXPECT_CODES(Codes(), CBEN_DELETEITEM);
  // Data 3 is Green's: the notification describes the entry that goes, not the one that moves into
  // its place.
  EXPECT_EQ(notices_[0].data, 3);
  ClearNotices();
  SendMessageA(combo_, CB_RESETCONTENT, 0, 0);
  // Emptying the list reports each of the six remaining entries by itself.
  EXPECT_EQ(Only(CBEN_DELETEITEM).size(), 6u);
  EXPECT_EQ(SendMessageA(combo_, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(ComboExTest, ArrowKeysChangeTheSelectionAsInAComboBox) {
  MakeCombo();
  SendMessageA(combo_, CB_SETCURSEL, 0, 0);
  SetFocus(combo_);
  EXPECT_EQ(commands_, std::vector<WORD>{CBN_SETFOCUS});
  commands_.clear();
  win::input::PressKey(VK_DOWN);
  win::input::PressKey(VK_DOWN);
  win::input::PressKey(VK_UP);
  win::input::PressKey(VK_HOME);
  win::input::PressKey(VK_UP);  // at the top: nothing changes, nothing is said
  // The selection runs 0, 1, 2, 1, 0: four changes with two notifications each. On the keyboard
  // CBN_SELENDOK comes before CBN_SELCHANGE.
  EXPECT_EQ(commands_, (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELCHANGE, CBN_SELENDOK,
                                          CBN_SELCHANGE, CBN_SELENDOK, CBN_SELCHANGE}));
  EXPECT_EQ(Selected(), 0);
  win::input::PressKey(VK_END);
  EXPECT_EQ(Selected(), 4);
}

TEST_F(ComboExTest, ClickingOpensTheListAndAnEntryChoosesIt) {
  MakeCombo();
  SendMessageA(combo_, CB_SETCURSEL, 0, 0);
  win::input::Click(combo_, {40, Field() / 2});
  EXPECT_TRUE(SendMessageA(combo_, CB_GETDROPPEDSTATE, 0, 0));
  // The open list starts right below the field. For a field of 22 a row is 20, and the click lands
  // at 22 + 40 + 10 = 72, in the middle of row 2.
  int row = Field() - 2;
  win::input::Click(combo_, {40, Field() + 2 * row + row / 2});  // the third entry
  // With the mouse CBN_SELCHANGE comes before CBN_SELENDOK, the reverse of the arrow keys.
  EXPECT_EQ(commands_, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(Selected(), 2);
  EXPECT_FALSE(SendMessageA(combo_, CB_GETDROPPEDSTATE, 0, 0));
  // F4 opens, Escape closes without a choice.
  commands_.clear();
  win::input::PressKey(VK_F4);
  win::input::PressKey(VK_ESCAPE);
  EXPECT_EQ(commands_, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(Selected(), 2);
  commands_.clear();
  // Opening a list that is already open says nothing, and closing it by message sends neither
  // CBN_SELENDOK nor CBN_SELENDCANCEL.
  SendMessageA(combo_, CB_SHOWDROPDOWN, TRUE, 0);
  SendMessageA(combo_, CB_SHOWDROPDOWN, TRUE, 0);
  SendMessageA(combo_, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_EQ(commands_, (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

TEST_F(ComboExTest, TheDropDownStyleEditsATextThatMayChooseAnEntry) {
  MakeCombo(CBS_DROPDOWN);
  auto edit = reinterpret_cast<HWND>(SendMessageA(combo_, CBEM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  SendMessageA(combo_, CB_SETCURSEL, 1, 0);
  char text[32] = {};
  GetWindowTextA(combo_, text, sizeof text);
  EXPECT_STREQ(text, "Red");
  EXPECT_TRUE(commands_.empty());  // putting the selection's text into the edit is no edit change
  SetFocus(combo_);
  // The combo hands the focus on to its inner edit, which is where the typed keys must arrive.
  EXPECT_EQ(GetFocus(), edit);
  // Selects all of "Red" so that the typed word replaces it instead of being added to it.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  win::input::TypeText("green");
  EXPECT_TRUE(SendMessageA(combo_, CBEM_HASEDITCHANGED, 0, 0));
  HWND other = MakeControl("EDIT", 5, 0, {0, 200, 50, 220});
  // Losing the focus is what ends the edit: the text is matched with the entries and the selection
  // follows it.
  SetFocus(other);
  // Entry 0 is CBN_SETFOCUS; the next ten are an update and a change for each of the five letters
  // of "green".
  std::vector<WORD> typing(commands_.begin() + 1, commands_.begin() + 1 + 2 * 5);
  for (size_t i = 0; i < typing.size(); i += 2) {
    EXPECT_EQ(typing[i], CBN_EDITUPDATE);
    EXPECT_EQ(typing[i + 1], CBN_EDITCHANGE);
  }
  EXPECT_EQ(commands_.front(), CBN_SETFOCUS);
  std::vector<Notice> ends = Only(CBEN_ENDEDITA);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].text, std::optional<std::string>("green"));
  EXPECT_EQ(ends[0].item, 3);  // the entry the text names
  EXPECT_EQ(ends[0].action, static_cast<UINT>(CBENF_KILLFOCUS));
  EXPECT_EQ(Selected(), 3);
  // The choice made by the text is reported before the loss of the focus, which comes last.
  EXPECT_EQ(commands_[commands_.size() - 2], CBN_SELCHANGE);
  EXPECT_EQ(commands_.back(), CBN_KILLFOCUS);
}

TEST_F(ComboExTest, TheScriptChoosesAnEntryAsAUserWould) {
  TemplateBuilder t("Colours", 200, 150);
  t.Control(WC_COMBOBOXEXA, "", kComboId, {5, 5, 120, 100}, CBS_DROPDOWNLIST | WS_TABSTOP);
  std::vector<std::pair<WORD, LRESULT>> changes;  // CBN_SELCHANGE and the selection's data then
  SetDialogHandler([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      // Insert and Selected work on combo_, so it must be set before the list is filled.
      combo_ = GetDlgItem(dialog, kComboId);
      for (const Colour& c : kColours) Insert(-1, c);
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kComboId && HIWORD(wParam) == CBN_SELCHANGE) {
      // The selection has already moved when CBN_SELCHANGE arrives, so the new entry's data can be
      // read here.
      int index = Selected();
      changes.emplace_back(HIWORD(wParam), SendMessageA(combo_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
      return TRUE;
    }
    // No step of the script closes the dialog; EndDialog here is what lets the modal call return.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    }
    return std::nullopt;
  });
  win::ScriptedDriver driver;
  // An entry is named by its text, without regard to case, or by "#" and its index from 0: "#4" is
  // White, whose data is 7.
  ASSERT_TRUE(driver.AppendScript("dialog 2001\nselect 1000 yellow\nselect 1000 #4\nselect 1000 Blue\n"));
  win::ScopedUiDriver scoped(driver);
  win::DialogBoxFromTemplate(nullptr, t, "2001", parent_, TestDialogProc, 0);
  EXPECT_EQ(changes, (std::vector<std::pair<WORD, LRESULT>>{{CBN_SELCHANGE, 2}, {CBN_SELCHANGE, 7}}));
  EXPECT_EQ(driver.Errors().size(), 1u) << driver.TranscriptText();  // no "Blue"
}

}  // namespace
}  // namespace qor::test

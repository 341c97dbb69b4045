// The editable list's behaviour cell by cell: which clicks open an edit, how an edit ends (Enter, Esc, Tab, focus
// loss, scrolling, an owner's refusal), the drop-down button and its pop-up, and rows offered for deletion.
#include <string>
#include <vector>

#include "controls/edit_list_messages.h"
#include "edit_list_fixture.h"
#include "win/input.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {

class EditListCtrlTest : public EditListTest {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body. The window is shown and the list
  // focused because the tests work through simulated mouse and keyboard input.
  void SetUp() override {
    ASSERT_TRUE(dialog.Make());
    dialog.ShowWindow(SW_SHOW);
    dialog.list.SetFocus();
  }

  void Click(CPoint point) { ASSERT_TRUE(win::input::Click(dialog.list.m_hWnd, point)) << point.x << "," << point.y; }
  // Clicks a cell; column 0 twice (apart, so no double click), as it is edited only on a selected row.
  void Open(int row, int column) {
    CPoint centre = dialog.CellCentre(row, column);
    Click(centre);
    if (column == 0) Click(centre + CPoint(12, 0));
    ASSERT_TRUE(dialog.list.IsEditing());
  }
  // Clicks an entry of the open pop-up. The pop-up goes at the press, so the release lands on the list under it.
  void ClickValue(int index) {
    // Entries are 16 pixels high, so entry 1 is hit at y = 24, the middle of its row. The point is
    // mapped to the list's coordinates while the value box still exists.
    CPoint point(10, index * 16 + 8);
    dialog.list.ValueList().MapWindowPoints(&dialog.list, &point, 1);
    Click(point);
  }
  std::string Text(int row, int column) { return dialog.list.GetItemText(row, column).GetString(); }
  std::string BoxText() {
    CString text;
    dialog.list.EditBox().GetWindowText(text);
    return text.GetString();
  }
  HWND Focus() { return ::GetFocus(); }

  // GoogleTest makes a new fixture for each test, so each starts with the same three rows: 10, 20,
  // 30 in column 0 and 1, 2, 3 in column 1.
  CGridDialog dialog;
};

TEST_F(EditListCtrlTest, ColumnZeroIsEditedAtTheSecondClickOtherColumnsAtTheFirst) {
  CPoint size = dialog.CellCentre(1, 0);
  Click(size);
  EXPECT_FALSE(dialog.list.IsEditing()) << "the first click only selects";
  EXPECT_TRUE(dialog.list.GetItemState(1, LVIS_SELECTED) & LVIS_SELECTED);
  Click(size + CPoint(12, 0));
  ASSERT_TRUE(dialog.list.IsEditing());
  EXPECT_EQ(Focus(), dialog.list.EditBox().m_hWnd);
  EXPECT_EQ(BoxText(), "20");
  EXPECT_EQ(dialog.list.oldText, "20");
  EXPECT_EQ(dialog.list.EditBox().GetSel(), MAKELONG(0, 2)) << "the whole text selected";
  // The mode comes from the cell's own record: the row object gives 4 for column 0, and the count
  // column's record gives 1 further down.
  EXPECT_EQ(dialog.list.EditBox().GetMode(), 4);
  EXPECT_EQ(dialog.list.EditBox().GetDlgCtrlID(), 10001);

  // The box lies over the cell, two pixels short of its right edge.
  CRect box;
  dialog.list.EditBox().GetWindowRect(&box);
  dialog.list.ScreenToClient(&box);
  CRect label;
  dialog.list.GetItemRect(1, &label, LVIR_LABEL);
  EXPECT_EQ(box, CRect(label.left, label.top, label.left + 70 - 2, label.bottom));

  // This press takes the focus from the open box, which ends the first edit; its text is still
  // "20", so the owner gets no message.
  Click(dialog.CellCentre(2, 1));
  ASSERT_TRUE(dialog.list.IsEditing()) << "the count column opens at once";
  EXPECT_EQ(dialog.list.CurrentRow(), 2);
  EXPECT_EQ(dialog.list.CurrentColumn(), 1);
  EXPECT_EQ(dialog.list.EditBox().GetMode(), 1);
  EXPECT_TRUE(dialog.calls.empty()) << "the first edit ended unchanged: nothing to tell";
}

TEST_F(EditListCtrlTest, AnEditBoxWithoutABorderIsOnePixelLessHigh) {
  // Must be set before the cell opens, since the box is created for each edit and destroyed at its
  // end.
  dialog.list.editStyle = WS_VISIBLE | ES_AUTOHSCROLL;
  Open(1, 1);
  EXPECT_FALSE(dialog.list.EditBox().GetStyle() & WS_BORDER);
  CRect box;
  dialog.list.EditBox().GetWindowRect(&box);
  dialog.list.ScreenToClient(&box);
  CRect label;
  dialog.list.GetItemRect(1, &label, LVIR_LABEL);
  EXPECT_EQ(box.top, label.top);
  EXPECT_EQ(box.bottom, label.bottom - 1);
}

TEST_F(EditListCtrlTest, OpeningACellScrollsItsRowIntoView) {
  for (int row = 3; row < 30; ++row) {
    dialog.list.InsertItem(row, std::to_string(row * 10).c_str());
    // Item data holds a row object that the list frees with the row, so each row needs a new one
    // of its own. Its tail holds the record that lets column 1 be typed into, which BeginEdit
    // below relies on.
    auto* object = new EditListCell(kCellTyped, 0, 0);
    object->AddTail(std::make_unique<EditListCell>(kCellTyped, 1, 1));
    dialog.list.SetItemData(row, reinterpret_cast<DWORD_PTR>(object));
  }
  ASSERT_LT(dialog.list.GetCountPerPage(), 30);
  ASSERT_EQ(dialog.list.GetTopIndex(), 0);
  // Called directly because a click can reach only rows already in view.
  ASSERT_TRUE(dialog.list.BeginEdit(29, 1, nullptr));
  EXPECT_GT(dialog.list.GetTopIndex(), 0);
  EXPECT_LE(29, dialog.list.GetTopIndex() + dialog.list.GetCountPerPage() - 1) << "the last row is shown";
  CRect box;
  dialog.list.EditBox().GetWindowRect(&box);
  dialog.list.ScreenToClient(&box);
  CRect label;
  dialog.list.GetItemRect(29, &label, LVIR_LABEL);
  EXPECT_EQ(box.top, label.top) << "the box lies over the scrolled row";
}

TEST_F(EditListCtrlTest, TheEditableRowAndTheSubItemModeLimitWhatOpens) {
  // With editableRow set, the second click on row 1 opens nothing although the row is selected;
  // row 2 still opens. Column 1 is not bound by it: the last lines open row 0 there.
  dialog.list.editableRow = 2;
  CPoint size = dialog.CellCentre(1, 0);
  Click(size);
  Click(size + CPoint(12, 0));
  EXPECT_FALSE(dialog.list.IsEditing()) << "column 0 only of the editable row";
  Open(2, 0);
  // Moving the focus to the list ends the edit of row 2, so that the next checks start without an
  // open box.
  dialog.list.SetFocus();
  for (int mode : {0, 2}) {
    dialog.list.subItemMode = mode;
    Click(dialog.CellCentre(0, 1));
    EXPECT_FALSE(dialog.list.IsEditing()) << mode;
  }
  dialog.list.subItemMode = 1;
  Click(dialog.CellCentre(0, 1));
  EXPECT_TRUE(dialog.list.IsEditing());
}

TEST_F(EditListCtrlTest, EnterStoresTheTextAndAZeroAnswerPutsTheOldTextBack) {
  for (LRESULT answer : {1, 0}) {
    SCOPED_TRACE(answer);
    dialog.calls.clear();
    dialog.answers[kCellChanged] = answer;
    // The first round leaves "12" in the cell; resetting it gives both rounds the same old text.
    dialog.list.SetItemText(0, 1, "5");
    Open(0, 1);
    win::input::TypeText("12");
    win::input::PressKey(VK_RETURN);
    EXPECT_FALSE(dialog.list.IsEditing());
    EXPECT_EQ(dialog.list.EditBox().m_hWnd, nullptr) << "the box is gone";
    EXPECT_EQ(Focus(), dialog.list.m_hWnd);
    ASSERT_EQ(dialog.Messages(), std::vector<UINT>{kCellChanged});
    EXPECT_TRUE(dialog.calls[0].fromList);
    // wParam carries the column, lParam the row, and the message's time field tells how the text
    // came: kTypedText for typing, 0 for an entry chosen from the values.
    EXPECT_EQ(dialog.calls[0].wParam, 1u);
    EXPECT_EQ(dialog.calls[0].lParam, 0);
    EXPECT_EQ(dialog.calls[0].time, kTypedText);
    EXPECT_EQ(dialog.calls[0].cellText, "12") << "the owner reads the new text from the list";
    // The text is put into the list before the owner is asked, so a refusal has to write the old
    // "5" back.
    EXPECT_EQ(Text(0, 1), answer ? "12" : "5");
    EXPECT_TRUE(dialog.list.oldText.IsEmpty());
  }
}

TEST_F(EditListCtrlTest, EscAndAnUnchangedFocusLossCloseTheEditWithoutStoring) {
  Open(0, 1);
  win::input::TypeText("99");
  win::input::PressKey(VK_ESCAPE);
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(0, 1), "1");
  EXPECT_EQ(Focus(), dialog.list.m_hWnd);

  Open(0, 1);
  dialog.GetDlgItem(IDOK)->SetFocus();
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(0, 1), "1");
  EXPECT_TRUE(dialog.calls.empty());

  // A typed text is kept when the focus goes elsewhere.
  Open(0, 1);
  win::input::TypeText("4");
  dialog.GetDlgItem(IDOK)->SetFocus();
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(0, 1), "4");
  EXPECT_EQ(dialog.Messages(), std::vector<UINT>{kCellChanged});
}

TEST_F(EditListCtrlTest, AnOwnerThatRefusesTheTextKeepsTheEditOpenUntilItAccepts) {
  dialog.list.validate = true;
  // The refused text stands in the list while the owner is asked (cellText is "77") and is taken
  // out again afterwards, so the cell reads "2" while the box stays open.
  dialog.answers[kCellValidate] = 0;
  Open(1, 1);
  win::input::TypeText("77");
  win::input::PressKey(VK_RETURN);
  EXPECT_TRUE(dialog.list.IsEditing());
  EXPECT_EQ(Focus(), dialog.list.EditBox().m_hWnd) << "the box has the focus back";
  EXPECT_EQ(dialog.list.EditBox().GetSel(), MAKELONG(0, 2));
  EXPECT_EQ(Text(1, 1), "2");
  ASSERT_EQ(dialog.Messages(), std::vector<UINT>{kCellValidate});
  EXPECT_EQ(dialog.calls[0].cellText, "77");

  dialog.answers[kCellValidate] = 1;
  // The whole text was selected again after the refusal, so typing replaces "77" and does not
  // append to it.
  win::input::TypeText("8");
  win::input::PressKey(VK_RETURN);
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(1, 1), "8");
  // Validation comes first and kCellChanged follows only an accepted text; hence the refused try
  // left one message and the accepted one two.
  EXPECT_EQ(dialog.Messages(), (std::vector<UINT>{kCellValidate, kCellValidate, kCellChanged}));
}

TEST_F(EditListCtrlTest, TabCommitsAndOpensTheNextCellOfTheColumnOrOfTheRow) {
  // Without Tab moves, Tab commits and opens nothing.
  Open(0, 1);
  win::input::TypeText("3");
  win::input::PressKey(VK_TAB);
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(0, 1), "3");

  dialog.list.tabMoves = true;
  Open(1, 1);
  win::input::TypeText("6");
  win::input::PressKey(VK_TAB);
  EXPECT_EQ(Text(1, 1), "6");
  ASSERT_TRUE(dialog.list.IsEditing());
  // Without tabToNextColumn, Tab moves down the same column: from row 1 to row 2, both in column
  // 1.
  EXPECT_EQ(dialog.list.CurrentRow(), 2);
  EXPECT_EQ(dialog.list.CurrentColumn(), 1);
  EXPECT_EQ(BoxText(), "3");
  // From the last row: committed, nothing more opens.
  win::input::TypeText("9");
  win::input::PressKey(VK_TAB);
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(2, 1), "9");

  // To the next column: the material column cannot be typed into, so the search ends there.
  dialog.list.tabToNextColumn = true;
  Open(0, 0);
  // The first Tab goes from column 0 to the typed column 1; the second reaches column 2, whose
  // cell is list-only, so it gets the button and no edit box.
  win::input::PressKey(VK_TAB);
  ASSERT_TRUE(dialog.list.IsEditing());
  EXPECT_EQ(dialog.list.CurrentRow(), 0);
  EXPECT_EQ(dialog.list.CurrentColumn(), 1);
  win::input::PressKey(VK_TAB);
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(dialog.list.DropColumn(), 2) << "the material cell shows its button";
}

TEST_F(EditListCtrlTest, ScrollingAndDraggingAColumnDividerCloseTheEditWithoutStoring) {
  Open(1, 1);
  win::input::TypeText("5");
  // The scroll message itself is enough to end the edit, and the typed "5" is dropped: this ending
  // does not commit as a focus loss would.
  dialog.list.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(1, 1), "2");

  Open(1, 1);
  win::input::TypeText("5");
  NMHEADERA track{};
  track.hdr.hwndFrom = dialog.list.GetHeaderCtrl()->m_hWnd;
  track.hdr.code = HDN_BEGINTRACKA;
  track.iItem = 1;
  dialog.list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track));
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(1, 1), "2");
  EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(EditListCtrlTest, ADropDownCellShowsItsButtonAndTheButtonOpensTheValues) {
  Click(dialog.CellCentre(1, 2));
  EXPECT_FALSE(dialog.list.IsEditing()) << "a list-only cell opens no edit box";
  EXPECT_FALSE(dialog.list.Popup().IsOpen()) << "a click beside the button opens nothing";
  CImageButton& button = dialog.list.DropButton();
  ASSERT_NE(button.m_hWnd, nullptr);
  EXPECT_TRUE(button.IsWindowVisible());
  EXPECT_EQ(button.GetDlgCtrlID(), 10000);
  EXPECT_EQ(button.BitmapWidth(), 16);
  CRect placed;
  button.GetWindowRect(&placed);
  dialog.list.ScreenToClient(&placed);
  CRect cell;
  dialog.list.GetSubItemRect(1, 2, LVIR_BOUNDS, cell);
  EXPECT_EQ(placed, CRect(cell.right - 1 - cell.Height(), cell.top, cell.right - 1, cell.bottom))
      << "a square of the row's height, one pixel inside the cell";

  ASSERT_TRUE(win::input::Click(button.m_hWnd, win::input::CenterOf(button.m_hWnd)));
  ASSERT_TRUE(dialog.list.Popup().IsOpen());
  // The reference stays usable while the windows come and go: after the closing, values.m_hWnd is
  // null but the object can still be asked.
  CListBox& values = dialog.list.ValueList();
  EXPECT_EQ(values.GetCount(), 3);
  EXPECT_EQ(values.GetCurSel(), 1) << "the cell's text, Copper, is selected";
  EXPECT_EQ(Focus(), values.m_hWnd);
  EXPECT_EQ(values.GetDlgCtrlID(), 10002);
  EXPECT_EQ(values.GetParent()->m_hWnd, dialog.list.Popup().m_hWnd);
  CRect popup;
  dialog.list.Popup().GetWindowRect(&popup);
  // Three entries of 16 pixels and 2 pixels more give 50.
  EXPECT_EQ(popup.Height(), 3 * 16 + 2);
  EXPECT_EQ(popup.Width(), cell.Width() - 1) << "from the column's left edge to the button's right edge";
  CRect rowRect;
  dialog.list.GetSubItemRect(1, 2, LVIR_BOUNDS, rowRect);
  CPoint top = popup.TopLeft();
  dialog.list.ScreenToClient(&top);
  EXPECT_EQ(top, CPoint(cell.left, cell.bottom)) << "just below the row";

  // Esc closes the values and changes nothing.
  win::input::PressKey(VK_ESCAPE);
  EXPECT_FALSE(dialog.list.Popup().IsOpen());
  EXPECT_EQ(values.m_hWnd, nullptr) << "the list box went with the pop-up";
  EXPECT_EQ(Text(1, 2), "Copper");
  EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(EditListCtrlTest, TheMouseSelectsTheEntryItIsOverAndAClickChoosesIt) {
  // No button stands in row 2 yet: the click places it and, as the point lies on it, opens the
  // values as well.
  Click(dialog.CellRightEnd(2, 2));
  ASSERT_TRUE(dialog.list.Popup().IsOpen()) << "a click on the button's place opens the values at once";
  CListBox& values = dialog.list.ValueList();
  HWND valuesWindow = values.m_hWnd;
  // Entry 1 covers y = 16 to 31, so y = 24 is over it. Hovering alone selects it, and no message
  // is sent until the click.
  ASSERT_TRUE(win::input::MoveMouse(valuesWindow, CPoint(10, 16 + 8)));
  EXPECT_EQ(values.GetCurSel(), 1);
  ClickValue(0);
  EXPECT_FALSE(dialog.list.Popup().IsOpen());
  EXPECT_EQ(Text(2, 2), "Steel");
  ASSERT_EQ(dialog.Messages(), std::vector<UINT>{kCellChanged});
  EXPECT_EQ(dialog.calls[0].wParam, 2u);
  EXPECT_EQ(dialog.calls[0].lParam, 2);
  EXPECT_EQ(dialog.calls[0].time, 0u);
  // Typed text is taken back on a zero answer, a chosen entry is not, so the owner cannot undo a
  // choice by its answer.
  dialog.answers[kCellChanged] = 0;
  Click(dialog.CellRightEnd(2, 2));
  ClickValue(1);
  EXPECT_EQ(Text(2, 2), "Copper") << "a chosen entry stays whatever the owner answers";
}

TEST_F(EditListCtrlTest, ALongListOfValuesKeepsThePopupsFullHeight) {
  // The row object is reached through the item data and its column 2 record through FindCell;
  // changing fillContext there makes the next opening fill in ten values.
  auto* object = reinterpret_cast<EditListCell*>(dialog.list.GetItemData(0));
  CEditListCtrl::FindCell(object, 2)->fillContext = CGridDialog::kLongValues;
  Click(dialog.CellRightEnd(0, 2));
  ASSERT_TRUE(dialog.list.Popup().IsOpen());
  EXPECT_EQ(dialog.list.ValueList().GetCount(), 10);
  CRect popup;
  dialog.list.Popup().GetWindowRect(&popup);
  // At 16 pixels per entry plus 2, ten entries would take 162; the pop-up stays at 100 and the
  // value box gets a scroll bar.
  EXPECT_EQ(popup.Height(), 100);
  EXPECT_TRUE(dialog.list.ValueList().GetStyle() & WS_VSCROLL);
}

TEST_F(EditListCtrlTest, DeleteInThePopupOffersTheEntryUnderTheMouseToTheOwner) {
  for (bool accepted : {false, true}) {
    SCOPED_TRACE(accepted);
    dialog.calls.clear();
    dialog.list.popupDeletes = true;
    dialog.answers[kDeleteRequest] = accepted ? 1 : 0;
    Click(dialog.CellRightEnd(0, 2));
    ASSERT_TRUE(dialog.list.Popup().IsOpen());
    CListBox& values = dialog.list.ValueList();
    ASSERT_TRUE(win::input::MoveMouse(values.m_hWnd, CPoint(10, 16 + 8)));
    win::input::PressKey(VK_DELETE);
    ASSERT_EQ(dialog.Messages(), std::vector<UINT>{kDeleteRequest});
    EXPECT_EQ(dialog.calls[0].hwnd, values.m_hWnd) << "named by the value list box";
    EXPECT_EQ(dialog.calls[0].cellText, "Copper");
    ASSERT_TRUE(dialog.list.Popup().IsOpen());
    EXPECT_EQ(values.GetCount(), accepted ? 2 : 3);
    EXPECT_EQ(dialog.list.GetItemCount(), 3) << "no row goes";
    // Entry 1, Copper, is gone and PVC has moved from index 2 to 1; the selected index stays 1.
    if (accepted) {
      CString text;
      values.GetText(values.GetCurSel(), text);
      EXPECT_EQ(text, "PVC") << "the entry now at that index";
    }
    win::input::PressKey(VK_RETURN);
    EXPECT_FALSE(dialog.list.Popup().IsOpen());
  }
}

TEST_F(EditListCtrlTest, ThePopupHidesItselfWhenItLosesActivation) {
  Click(dialog.CellRightEnd(0, 2));
  CPopupList& popup = dialog.list.Popup();
  ASSERT_TRUE(popup.IsOpen());
  EXPECT_EQ(popup.GetStyle() & ~WS_VISIBLE, CPopupList::kStyle);
  popup.SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(popup.IsOpen());
  popup.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_EQ(dialog.list.ValueList().m_hWnd, nullptr) << "the list box went with the pop-up";
  EXPECT_EQ(Text(0, 2), "Steel");
  EXPECT_TRUE(dialog.calls.empty());
}

// The pop-up of row 0's material is left open and the user clicks elsewhere: the values close at once, and a click
// where an entry was lands on the list under it, choosing nothing.
TEST_F(EditListCtrlTest, AClickOnAnotherCellClosesTheValuesAndChoosesNothing) {
  struct Case {
    const char* name;
    int row, column;  // the cell clicked while the values are open
  };
  // The three cells differ in what the click would do by itself: open an edit at once, only select
  // a row, or act on the pop-up's own row.
  for (const Case& c : {Case{"a typed cell of another row", 1, 1}, Case{"column 0 of an unselected row", 2, 0},
                        Case{"column 0 of the pop-up's own row", 0, 0}}) {
    SCOPED_TRACE(c.name);
    dialog.calls.clear();
    Click(dialog.CellRightEnd(0, 2));
    ASSERT_TRUE(dialog.list.Popup().IsOpen());
    int row = -1, column = -1;
    ASSERT_TRUE(dialog.list.PopupCell(row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 2);
    // Mapped while the value box still exists; after the next click its window is gone and there
    // would be nothing to map from.
    CPoint firstEntry(10, 8);
    dialog.list.ValueList().MapWindowPoints(&dialog.list, &firstEntry, 1);

    Click(dialog.CellCentre(c.row, c.column));
    EXPECT_FALSE(dialog.list.Popup().IsOpen());
    EXPECT_EQ(dialog.list.ValueList().m_hWnd, nullptr);
    EXPECT_FALSE(dialog.list.PopupCell(row, column));
    Click(firstEntry);
    // Column 0 reads 10 * (row + 1) from the start, so row 2 must still show "30".
    EXPECT_EQ(Text(c.row, 0), std::to_string(10 * (c.row + 1))) << "no entry went into column 0";
    EXPECT_EQ(Text(0, 2), "Steel");
    EXPECT_EQ(Text(1, 2), "Copper");
    for (const OwnerCall& call : dialog.calls) EXPECT_NE(call.message, kCellChanged) << "nothing was chosen";
    EXPECT_FALSE(dialog.list.IsEditing()) << "the click where the entry was ended the edit";
  }
}

TEST_F(EditListCtrlTest, ThePopupClosesWhenItsListLosesTheFocus) {
  CWnd* ok = dialog.GetDlgItem(IDOK);
  ASSERT_NE(ok, nullptr);
  // A press on another control (dragged off before the release, so the button is not clicked), then the focus
  // moved away by the program.
  for (bool press : {true, false}) {
    SCOPED_TRACE(press ? "press on the OK button" : "focus moved");
    Click(dialog.CellRightEnd(1, 2));
    ASSERT_TRUE(dialog.list.Popup().IsOpen());
    ASSERT_EQ(Focus(), dialog.list.ValueList().m_hWnd);
    if (press) {
      CPoint centre = win::input::CenterOf(ok->m_hWnd);
      // The release 200 pixels below the centre of OK is outside the button, so it is not clicked;
      // otherwise the dialog would end and the second round would have no list.
      ASSERT_TRUE(win::input::Drag(ok->m_hWnd, centre, centre + CPoint(0, 200)));
    } else {
      ok->SetFocus();
    }
    EXPECT_FALSE(dialog.list.Popup().IsOpen());
    EXPECT_EQ(dialog.list.ValueList().m_hWnd, nullptr);
    EXPECT_EQ(Focus(), ok->m_hWnd);
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd)) << "the dialog was not ended";
  }
  EXPECT_EQ(Text(1, 2), "Copper");
  EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(EditListCtrlTest, AnEntryIsWrittenOnlyIntoThePopupsOwnCellWhileItIsOpen) {
  Click(dialog.CellRightEnd(2, 2));
  ASSERT_TRUE(dialog.list.Popup().IsOpen());
  // A row before the pop-up's goes: the pop-up's cell moves up with its row.
  dialog.list.DeleteItem(0);
  int row = -1, column = -1;
  ASSERT_TRUE(dialog.list.PopupCell(row, column));
  EXPECT_EQ(row, 1);
  ASSERT_TRUE(dialog.list.Popup().IsOpen());
  ClickValue(1);
  EXPECT_EQ(Text(1, 2), "Copper") << "the row whose pop-up it was";
  // "30" was in row 2 at the start, which shows that the row written is the one that moved up.
  EXPECT_EQ(Text(1, 0), "30");
  ASSERT_EQ(dialog.Messages(), std::vector<UINT>{kCellChanged});
  EXPECT_EQ(dialog.calls[0].wParam, 2u);
  EXPECT_EQ(dialog.calls[0].lParam, 1);

  // The pop-up's own row goes: the pop-up closes with it.
  Click(dialog.CellRightEnd(0, 2));
  ASSERT_TRUE(dialog.list.Popup().IsOpen());
  dialog.list.DeleteItem(0);
  EXPECT_FALSE(dialog.list.Popup().IsOpen());

  // A choice that arrives with no pop-up open writes nothing.
  dialog.calls.clear();
  // Such a message can still be in the queue after the pop-up has closed. It is passed on
  // untouched, with FALSE, and writes nothing, as no cell has a pop-up then.
  MSG chosen = PrivateMessage(dialog.list.Popup().m_hWnd, kPopupEntryChosen, 0, 0, 0);
  EXPECT_FALSE(dialog.list.PreTranslateMessage(&chosen));
  EXPECT_EQ(Text(0, 2), "Copper");
  EXPECT_TRUE(dialog.calls.empty());
}

TEST_F(EditListCtrlTest, DeleteOffersTheFocusedRowAndSelectsTheRowThatTakesItsPlace) {
  struct Case {
    const char* why;
    int rows;  // rows left before the Delete
    int focused;
    LRESULT answer;
    int countAfter;
    int selectedAfter;  // -1: none
  };
  // After an accepted Delete the selection goes to the same index, or to the new last row:
  // deleting 1 of three selects 1, deleting 2 selects 1, and deleting the only row leaves nothing
  // to select. A refusal keeps both count and selection.
  const Case cases[] = {
      {"an inner row", 3, 1, 1, 2, 1},
      {"the last row", 3, 2, 1, 2, 1},
      {"the only row", 1, 0, 1, 0, -1},
      {"a refused row", 3, 1, 0, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CGridDialog grid;
    ASSERT_TRUE(grid.Make());
    grid.ShowWindow(SW_SHOW);
    while (grid.list.GetItemCount() > c.rows) grid.list.DeleteItem(grid.list.GetItemCount() - 1);
    grid.answers[kDeleteRequest] = c.answer;
    grid.list.SetItemState(c.focused, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    grid.list.SetFocus();
    // Trimming to c.rows has already freed some row objects, two in the one-row case, so only the
    // difference counts for the Delete key.
    int freedBefore = grid.freedRows;
    win::input::PressKey(VK_DELETE);
    ASSERT_EQ(grid.Messages(), std::vector<UINT>{kDeleteRequest});
    EXPECT_EQ(grid.calls[0].lParam, c.focused);
    EXPECT_EQ(grid.list.GetItemCount(), c.countAfter);
    EXPECT_EQ(grid.freedRows - freedBefore, c.answer ? 1 : 0) << "the row's object goes with it";
    EXPECT_EQ(grid.list.GetNextItem(-1, LVNI_SELECTED), c.selectedAfter);
    if (c.selectedAfter >= 0) {
      EXPECT_EQ(grid.list.GetNextItem(-1, LVNI_FOCUSED), c.selectedAfter);
    }
    grid.DestroyWindow();
    // The rows left go with the window, so all three objects are freed in every case, whichever
    // way they went.
    EXPECT_EQ(grid.freedRows, 3);
  }
}

TEST_F(EditListCtrlTest, DeleteInTheEditBoxDeletesTextNotTheRow) {
  Open(1, 1);
  // The box opens with its whole text selected; clearing the selection puts the caret at the
  // start, where Delete takes the next character.
  dialog.list.EditBox().SetSel(0, 0);
  win::input::PressKey(VK_DELETE);
  EXPECT_TRUE(dialog.calls.empty()) << "the row is not offered for deletion";
  EXPECT_EQ(dialog.list.GetItemCount(), 3);
  EXPECT_TRUE(dialog.list.IsEditing());
}

TEST_F(EditListCtrlTest, AClickBelowTheRowsIsReportedWhenAsked) {
  CRect last;
  dialog.list.GetItemRect(2, &last, LVIR_BOUNDS);
  CPoint below(last.left + 10, last.bottom + 20);
  Click(below);
  EXPECT_TRUE(dialog.calls.empty());
  dialog.list.reportEmptyClicks = true;
  Click(below + CPoint(20, 0));
  EXPECT_EQ(dialog.Messages(), std::vector<UINT>{kEmptyClick});
}

TEST_F(EditListCtrlTest, TheContextMenuIsOfferedToTheOwnerThenTrackedForIt) {
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("menu 502\n"));
  win::ScopedUiDriver scoped(driver);
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  popup.AppendMenu(MF_STRING, 501, "Copy");
  popup.AppendMenu(MF_STRING, 502, "Paste");
  ASSERT_TRUE(dialog.list.menu.CreateMenu());
  // Detach hands the menu handle over to the list's menu; otherwise popup's destructor would
  // destroy it as well.
  dialog.list.menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "Rows");
  dialog.list.contextMenuOn = true;
  ASSERT_TRUE(win::input::Click(dialog.list.m_hWnd, dialog.CellCentre(0, 1), win::input::MouseButton::kRight));
  ASSERT_EQ(dialog.Messages(), std::vector<UINT>{kContextMenuOpening});
  auto* offered = reinterpret_cast<CMenu*>(dialog.calls[0].lParam);
  ASSERT_NE(offered, nullptr);
  // The owner is offered the submenu with Copy and Paste, not the outer menu, which has one item.
  EXPECT_EQ(offered->GetMenuItemCount(), 2);
  EXPECT_TRUE(driver.RemainingSteps().empty()) << driver.TranscriptText();
  // The chosen command is posted, not sent, so the queue has to be emptied before menuCommands is
  // read.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(dialog.menuCommands, std::vector<UINT>{502}) << "the chosen command goes to the owner";
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

// Takes over SetUp and the click helpers; GoogleTest does not run the base fixture's tests again
// for it. ButtonPlace answers in the list's coordinates, so it compares directly with cell
// rectangles.
class EditListButtonTest : public EditListCtrlTest {
 protected:
  CRect ButtonPlace() {
    CRect placed;
    dialog.list.DropButton().GetWindowRect(&placed);
    dialog.list.ScreenToClient(&placed);
    return placed;
  }
};

TEST_F(EditListButtonTest, ATypedCellWithValuesEndsItsBoxAtTheButtonAndAClickThereCommitsAndOpens) {
  auto* object = reinterpret_cast<EditListCell*>(dialog.list.GetItemData(1));
  // Row 1's count cell is now both typed and a drop-down, so opening it shows the box and the
  // button side by side.
  CEditListCtrl::FindCell(object, 1)->flags |= kCellDropList;
  Click(dialog.CellCentre(1, 1));
  ASSERT_TRUE(dialog.list.IsEditing());
  CRect box;
  dialog.list.EditBox().GetWindowRect(&box);
  dialog.list.ScreenToClient(&box);
  EXPECT_EQ(box.right, ButtonPlace().left);

  win::input::TypeText("8");
  // The press on the button takes the focus from the box: the typed text is stored, and the point lies on the
  // button, so the values open.
  Click(dialog.CellRightEnd(1, 1));
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(1, 1), "8");
  EXPECT_TRUE(dialog.list.Popup().IsOpen());
  dialog.list.Popup().Hide();

  // The same place on another row (whose cell has no values) is no click on this row's button.
  Click(dialog.CellCentre(1, 1));
  ASSERT_TRUE(dialog.list.IsEditing());
  win::input::TypeText("9");
  // Row 0's cell in this column is not a drop-down. The press stores "9" in row 1 through the
  // focus loss, then opens row 0's cell as an ordinary typed one; a check by column position alone
  // would have opened the values.
  Click(dialog.CellRightEnd(0, 1));
  EXPECT_EQ(Text(1, 1), "9");
  EXPECT_FALSE(dialog.list.Popup().IsOpen());
  EXPECT_TRUE(dialog.list.IsEditing()) << "the other row's cell is being edited";
  EXPECT_EQ(dialog.list.CurrentRow(), 0);
}

TEST_F(EditListButtonTest, TabToACellWithoutValuesHidesTheButtonOfTheCellLeft) {
  auto* object = reinterpret_cast<EditListCell*>(dialog.list.GetItemData(0));
  CEditListCtrl::FindCell(object, 1)->flags |= kCellDropList;
  // Assigned, not or-ed: the list-only cell becomes a typed one without values, so that Tab can
  // open a box there.
  CEditListCtrl::FindCell(object, 2)->flags = kCellTyped;
  dialog.list.tabMoves = true;
  dialog.list.tabToNextColumn = true;
  Click(dialog.CellCentre(0, 1));
  ASSERT_TRUE(dialog.list.IsEditing());
  ASSERT_EQ(dialog.list.DropColumn(), 1);
  ASSERT_TRUE(dialog.list.DropButton().IsWindowVisible());
  win::input::PressKey(VK_TAB);
  ASSERT_TRUE(dialog.list.IsEditing());
  EXPECT_EQ(dialog.list.CurrentColumn(), 2);
  EXPECT_EQ(dialog.list.DropColumn(), 0);
  EXPECT_FALSE(dialog.list.DropButton().IsWindowVisible()) << "no button without a cell to drop down";
  // Scrolling places the button anew, which must not show one that was hidden for lack of values.
  dialog.list.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_FALSE(dialog.list.DropButton().IsWindowVisible()) << "scrolling brings back no button";
}

TEST_F(EditListButtonTest, TheButtonFollowsItsCellWhenColumnsChangeAndTheListScrolls) {
  Click(dialog.CellCentre(0, 2));
  ASSERT_EQ(dialog.list.DropColumn(), 2);
  CRect before = ButtonPlace();
  dialog.list.SetColumnWidth(0, 100);  // 30 wider
  CRect after = ButtonPlace();
  EXPECT_EQ(after, before + CPoint(30, 0));
  dialog.list.SetColumnWidth(2, 110);  // the drop column itself, 30 wider
  // The button sits at the right end of its cell, so widening column 2 moves it as much as
  // shifting the column did.
  EXPECT_EQ(ButtonPlace(), after + CPoint(30, 0));

  // A drop column beyond the list's right edge hides the button until scrolling brings it back.
  CRect client;
  dialog.list.GetClientRect(&client);
  // Column 1 alone is now wider than the list, so column 2 begins beyond the right edge.
  dialog.list.SetColumnWidth(1, client.Width() + 50);
  EXPECT_FALSE(dialog.list.DropButton().IsWindowVisible());
  // The bound of 40 steps ends the loop even if the button does not come back; the check after it
  // then fails the test.
  for (int i = 0; i < 40 && !dialog.list.DropButton().IsWindowVisible(); ++i) {
    dialog.list.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
  }
  EXPECT_TRUE(dialog.list.DropButton().IsWindowVisible());
  CRect cell;
  dialog.list.GetSubItemRect(0, 2, LVIR_BOUNDS, cell);
  EXPECT_EQ(ButtonPlace().right, cell.right - 1) << "moved with the cell";

  // A right click hides it.
  ASSERT_TRUE(win::input::Click(dialog.list.m_hWnd, dialog.CellCentre(1, 2), win::input::MouseButton::kRight));
  EXPECT_FALSE(dialog.list.DropButton().IsWindowVisible());
}

TEST_F(EditListButtonTest, DeletingTheEditedRowClosesTheEditAndOtherDeletionsKeepTheCurrentRow) {
  Click(dialog.CellCentre(2, 1));
  ASSERT_TRUE(dialog.list.IsEditing());
  // The edited row 2 becomes row 1 without the edit ending. The commit below must go by the new
  // number, as its lParam shows.
  dialog.list.DeleteItem(0);
  EXPECT_TRUE(dialog.list.IsEditing());
  EXPECT_EQ(dialog.list.CurrentRow(), 1) << "the edited row moved up";
  win::input::TypeText("5");
  win::input::PressKey(VK_RETURN);
  EXPECT_EQ(Text(1, 1), "5");
  EXPECT_EQ(dialog.calls.back().lParam, 1);

  Click(dialog.CellCentre(1, 1));
  ASSERT_TRUE(dialog.list.IsEditing());
  dialog.list.DeleteItem(1);
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(dialog.list.CurrentRow(), -1);
  EXPECT_EQ(dialog.freedRows, 2);
}

// All rows at once (LVM_DELETEALLITEMS, as a list refilled or ending takes them): the edit of the current row
// closes, its button goes, and each row object is freed exactly once; rows added afterwards go with the list.
TEST_F(EditListButtonTest, DeletingAllRowsClosesTheEditAndFreesEachRowObjectOnce) {
  auto* object = reinterpret_cast<EditListCell*>(dialog.list.GetItemData(1));
  CEditListCtrl::FindCell(object, 1)->flags |= kCellDropList;
  Click(dialog.CellCentre(1, 1));
  ASSERT_TRUE(dialog.list.IsEditing());
  ASSERT_TRUE(dialog.list.DropButton().IsWindowVisible());

  ASSERT_TRUE(dialog.list.DeleteAllItems());
  EXPECT_EQ(dialog.list.GetItemCount(), 0);
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_FALSE(dialog.list.DropButton().IsWindowVisible());
  EXPECT_EQ(dialog.list.CurrentRow(), -1);
  EXPECT_EQ(dialog.freedRows, 3);

  const int row = dialog.list.InsertItem(0, "40");
  ASSERT_EQ(row, 0);
  // CountedRow adds to the counter it is given when it is destroyed: three from DeleteAllItems and
  // this one make 4.
  dialog.list.SetItemData(row, reinterpret_cast<DWORD_PTR>(new CountedRow(&dialog.freedRows, kCellTyped, 4)));
  dialog.DestroyWindow();
  EXPECT_EQ(dialog.freedRows, 4) << "the row added later goes with the list";
}

}  // namespace
}  // namespace qor::test

namespace qor::test {
namespace {

using EditListSettingsTest = EditListCtrlTest;

TEST_F(EditListSettingsTest, TheOwnerEndsAnEditInProgress) {
  Click(dialog.CellCentre(0, 1));
  win::input::TypeText("42");
  // Ends the edit as a commit. Giving the focus back to the list also takes it from the box, which
  // could end the edit a second time, so exactly one message is expected.
  dialog.list.EndEdit();
  EXPECT_FALSE(dialog.list.IsEditing());
  EXPECT_EQ(Text(0, 1), "42");
  EXPECT_EQ(dialog.Messages(), std::vector<UINT>{kCellChanged}) << "once: the box's going is no second ending";
  EXPECT_EQ(Focus(), dialog.list.m_hWnd);
  dialog.list.EndEdit();
  EXPECT_EQ(dialog.calls.size(), 1u) << "nothing to end";
}

TEST_F(EditListSettingsTest, ASortedPopupOrdersItsValues) {
  dialog.list.popupSorted = true;
  Click(dialog.CellRightEnd(0, 2));
  ASSERT_TRUE(dialog.list.Popup().IsOpen());
  CListBox& values = dialog.list.ValueList();
  std::vector<std::string> shown;
  for (int i = 0; i < values.GetCount(); ++i) {
    CString text;
    values.GetText(i, text);
    shown.push_back(text.GetString());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Copper", "PVC", "Steel"}));
  // The selection goes by text, not by position: Steel is entry 0 unsorted and entry 2 sorted.
  EXPECT_EQ(values.GetCurSel(), 2) << "the cell's Steel";
}

TEST_F(EditListSettingsTest, WithSubEntriesForEveryColumnColumnZeroIsLookedUpAmongTheCells) {
  // Column 0 is then served by a record of its own in the row object's tail, no longer by the row
  // object itself.
  dialog.list.subEntriesForAllColumns = true;
  CPoint size = dialog.CellCentre(1, 0);
  Click(size);
  Click(size + CPoint(12, 0));
  EXPECT_FALSE(dialog.list.IsEditing()) << "the row has no cell record of column 0";

  auto* object = reinterpret_cast<EditListCell*>(dialog.list.GetItemData(1));
  // The record is for column 0 with mode 3, which differs from the row object's 4, so GetMode
  // tells which of them was used.
  object->AddTail(std::make_unique<EditListCell>(kCellTyped | kCellDropList, 0, 3));
  // One click is enough, as row 1 is still selected from the clicks before.
  Click(size);
  ASSERT_TRUE(dialog.list.IsEditing());
  EXPECT_EQ(dialog.list.EditBox().GetMode(), 3);
  EXPECT_TRUE(dialog.list.DropButton().IsWindowVisible()) << "a drop-down list in column 0 as well";

  // Without sub-entries the row object is column 0's record, and column 0 never drops down.
  dialog.list.SetFocus();
  dialog.list.subEntriesForAllColumns = false;
  // The row object asks for a drop-down, but without sub-entries column 0 does not get one: the
  // list clears the flag when the cell opens, which the last check reads.
  object->flags |= kCellDropList;
  Click(size);
  ASSERT_TRUE(dialog.list.IsEditing());
  EXPECT_EQ(dialog.list.EditBox().GetMode(), 4);
  EXPECT_FALSE(dialog.list.DropButton().IsWindowVisible());
  EXPECT_EQ(object->flags & kCellDropList, 0u);
}

}  // namespace
}  // namespace qor::test

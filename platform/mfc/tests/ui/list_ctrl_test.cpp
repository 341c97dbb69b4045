// The list, header and tree view objects in dialogs: row objects owned through reflected notifications, header
// notifications named by either character set's code, selections walked by position, owner-drawn rows, label
// editing, and a tree filled as it opens with a selection the tree's object may refuse.
#include <memory>
#include <string>
#include <vector>

#include "mfc_ui_fixture.h"
#include "resources/dialog_template.h"
#include "win/dc_record.h"
#include "win/imagelist_drag.h"

namespace qor::test {
namespace {

constexpr int IDC_GRID = 1100;
constexpr int IDC_TREE = 1103;

// The row object a list owns: its deletion is recorded.
struct RowObject {
  // The vector is borrowed, not owned: it must outlive every row object, because the destructor
  // writes to it.
  RowObject(std::vector<int>* freed, int id) : freed(freed), id(id) {}
  ~RowObject() { freed->push_back(id); }
  std::vector<int>* freed;
  int id;
};

// Each row's item data holds a heap object that AddRow creates and OnDeleteItem frees, so the
// control's own deletion notice decides when the object dies. The handlers only record, and the
// tests read the vectors afterwards.
class CRowList : public CListCtrl {
 public:
  std::vector<int> freed;
  std::vector<int> headerWidths;  // widths offered by HDN_ITEMCHANGING
  std::vector<UINT> drawn;

  // Appends at the current count, so on an empty list ids 1 to 5 land in rows 0 to 4: the id is
  // the row plus one until a row is deleted.
  void AddRow(int id) {
    int row = InsertItem(GetItemCount(), ("Row " + std::to_string(id)).c_str());
    SetItemText(row, 1, ("Size " + std::to_string(id)).c_str());
    // Ownership passes to the item data here; the pointer comes back as lParam in LVN_DELETEITEM
    // and is released there.
    SetItemData(row, reinterpret_cast<DWORD_PTR>(new RowObject(&freed, id)));
  }

 protected:
  // Runs once for each row removed, whether by DeleteItem or by the window's destruction. The
  // control sends the notice to its parent, and reflection hands it back to this object.
  afx_msg void OnDeleteItem(NMHDR* header, LRESULT* result) {
    delete reinterpret_cast<RowObject*>(reinterpret_cast<NMLISTVIEW*>(header)->lParam);
    *result = 0;
  }
  // The header's notification, named by its W code as some code does: the A code the header sends reaches it.
  afx_msg void OnHeaderChanging(NMHDR* header, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHEADER*>(header);
    // The item pointer may be null, and cxy holds a width only when the mask says so; both are
    // checked before it is read.
    if (nm->pitem != nullptr && (nm->pitem->mask & HDI_WIDTH)) headerWidths.push_back(nm->pitem->cxy);
    *result = 0;
  }
  // Records the row and paints nothing, so the vector shows which rows were asked for and in what
  // order.
  void DrawItem(LPDRAWITEMSTRUCT item) override { drawn.push_back(item->itemID); }

  DECLARE_MESSAGE_MAP()
};

// The two entries take different routes: the list's own notice is reflected from the dialog, while
// the header is a child of the list and notifies it directly, under control identifier 0.
BEGIN_MESSAGE_MAP(CRowList, CListCtrl)
  ON_NOTIFY_REFLECT(LVN_DELETEITEM, &CRowList::OnDeleteItem)
  ON_NOTIFY(HDN_ITEMCHANGINGW, 0, &CRowList::OnHeaderChanging)
END_MESSAGE_MAP()

class CGridDialog : public CDialog {
 public:
  // Builds the dialog's template in memory. The extra list style lets each test choose plain,
  // owner-drawn or editable rows; it must be given here because the control is created from the
  // record.
  explicit CGridDialog(DWORD listStyle) {
    record_.caption = "Grid";
    record_.cx = 220;
    record_.cy = 150;
    record_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    record_.fontFace = "MS Shell Dlg";
    qor::res::DialogControl list;
    list.id = IDC_GRID;
    list.className = WC_LISTVIEWA;
    list.x = 5;
    list.y = 5;
    list.cx = 210;
    list.cy = 120;
    list.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | listStyle;
    record_.controls.push_back(list);
  }
  // The window goes while the list's object is whole, so that its rows' objects are freed by it.
  ~CGridDialog() override { DestroyWindow(); }
  // Creates the dialog modeless; OnInitDialog has run by the time this returns, so the rows are
  // already there.
  BOOL Make() { return CreateIndirect(&record_); }

  CRowList list;
  std::vector<int> focusedRows;  // LVN_ITEMCHANGED that gave a row the focus

 protected:
  // Attaches the list object to the control, which is what makes reflected notifications and the
  // header's reach CRowList.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_GRID, list); }
  BOOL OnInitDialog() override {
    // The base call comes first because it runs the data exchange that attaches the list; before
    // it, the list has no window to insert into.
    CDialog::OnInitDialog();
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Size", LVCFMT_RIGHT, 80);
    for (int id = 1; id <= 5; ++id) list.AddRow(id);
    return TRUE;
  }
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
    // Records only the step from unfocused to focused. The same notice is sent for other changes
    // too, so testing the new state alone could count a row that already had the focus.
    if ((nm->uNewState & LVIS_FOCUSED) && !(nm->uOldState & LVIS_FOCUSED)) focusedRows.push_back(nm->iItem);
    *result = 0;
  }

  DECLARE_MESSAGE_MAP()

 private:
  qor::res::DialogTemplate record_;
};

// This entry listens as the parent, by control identifier, beside the notices that the list takes
// back by reflection.
BEGIN_MESSAGE_MAP(CGridDialog, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_GRID, &CGridDialog::OnItemChanged)
END_MESSAGE_MAP()

using ListCtrlTest = MfcUiTest;

TEST_F(ListCtrlTest, RowsOwnTheirObjectsUntilTheListGoes) {
  CGridDialog dialog(0);
  ASSERT_TRUE(dialog.Make());
  CRowList& list = dialog.list;
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(list.GetItemText(2, 1), "Size 3");
  EXPECT_EQ(reinterpret_cast<RowObject*>(list.GetItemData(2))->id, 3);
  // Row 0 holds id 1, and its object is freed before DeleteItem returns.
  list.DeleteItem(0);
  EXPECT_EQ(list.freed, std::vector<int>{1});
  // The dialog's end frees the rest, last row first.
  dialog.DestroyWindow();
  EXPECT_EQ(list.freed, (std::vector<int>{1, 5, 4, 3, 2}));
}

TEST_F(ListCtrlTest, SelectionsAreWalkedByPositionAndChecksAreStateImages) {
  CGridDialog dialog(0);
  ASSERT_TRUE(dialog.Make());
  CRowList& list = dialog.list;
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  // Row 1 was selected without the focus, so row 3 is the only row that should be recorded in
  // focusedRows.
  list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  std::vector<int> selected;
  // GetNextSelectedItem returns the row at the position and moves the position on; it becomes null
  // after the last selected row, which ends the loop.
  for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;) {
    selected.push_back(list.GetNextSelectedItem(pos));
  }
  EXPECT_EQ(selected, (std::vector<int>{1, 3}));
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  EXPECT_EQ(dialog.focusedRows, std::vector<int>{3});  // the dialog's ON_NOTIFY heard the change
  // The new style replaces the old one whole, so the existing bits are read and kept.
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  EXPECT_FALSE(list.GetCheck(2));
  list.SetCheck(2);
  EXPECT_TRUE(list.GetCheck(2));
  EXPECT_EQ(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  CHeaderCtrl* header = list.GetHeaderCtrl();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetItemCount(), 2);
  EXPECT_EQ(list.GetHeaderCtrl(), header);  // the same temporary object until the temporaries are freed
  CRect cell;
  ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell));
  // The second column starts where the first, 100 wide, ends.
  EXPECT_EQ(cell.left, 100);
  UINT flags = 0;
  EXPECT_EQ(list.HitTest(cell.CenterPoint(), &flags), 1);
  LVFINDINFO find{};
  find.flags = LVFI_STRING;
  // The lower-case text must still find "Row 4", which is at index 3: the search ignores case.
  find.psz = "row 4";
  EXPECT_EQ(list.FindItem(&find), 3);
}

TEST_F(ListCtrlTest, AHandlerNamedByTheWideCodeHearsTheHeader) {
  CGridDialog dialog(0);
  ASSERT_TRUE(dialog.Make());
  // The width change makes the header send HDN_ITEMCHANGING to the list. The handler answers 0,
  // which lets the change go through, so 120 is both recorded and applied.
  dialog.list.SetColumnWidth(1, 120);
  EXPECT_EQ(dialog.list.headerWidths, std::vector<int>{120});
  EXPECT_EQ(dialog.list.GetColumnWidth(1), 120);
}

TEST_F(ListCtrlTest, OwnerDrawnRowsComeToDrawItem) {
  CGridDialog dialog(LVS_OWNERDRAWFIXED);
  ASSERT_TRUE(dialog.Make());
  dialog.ShowWindow(SW_SHOW);
  // Showing the dialog may already have drawn rows; clearing leaves only those drawn by the
  // repaint forced below.
  dialog.list.drawn.clear();
  dialog.list.Invalidate();
  // Sends the paint at once, so that the rows are recorded before the comparison without running a
  // message loop.
  dialog.list.UpdateWindow();
  EXPECT_EQ(dialog.list.drawn, (std::vector<UINT>{0, 1, 2, 3, 4}));
}

TEST_F(ListCtrlTest, LabelsAreEditedThroughTheEditObject) {
  CGridDialog dialog(LVS_EDITLABELS);
  ASSERT_TRUE(dialog.Make());
  dialog.ShowWindow(SW_SHOW);
  // The list view must have the focus before it will start editing a label.
  dialog.list.SetFocus();
  CEdit* edit = dialog.list.EditLabel(2);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(dialog.list.GetEditControl(), edit);
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, "Row 3");
  // Selects the whole label, so that the replacement takes its place instead of being inserted
  // into it.
  edit->SetSel(0, -1);
  edit->ReplaceSel("Changed");
  // Nobody accepts the new text (LVN_ENDLABELEDIT answered 0): the row keeps its own.
  dialog.list.SetFocus();
  // Moving the focus back to the list ended the edit, so there is no edit control left.
  EXPECT_EQ(dialog.list.GetEditControl(), nullptr);
  EXPECT_EQ(dialog.list.GetItemText(2, 0), "Row 3");
}

// ---- the tree ----

class CLazyTree : public CTreeCtrl {
 public:
  BOOL refuseSelection = FALSE;
  int fills = 0;
  std::vector<HTREEITEM> selections;

 protected:
  // Fills a node just before it opens. TVIS_EXPANDEDONCE is not yet set at the first opening and
  // stays set afterwards, so a later collapse or reopening inserts nothing: fills goes to 1 and
  // stays there.
  afx_msg void OnItemExpanding(NMHDR* header, LRESULT* result) {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
    if (!(nm->itemNew.state & TVIS_EXPANDEDONCE)) {
      ++fills;
      for (int i = 0; i < 3; ++i) InsertItem(("Item " + std::to_string(i)).c_str(), nm->itemNew.hItem);
    }
    *result = 0;
  }
  // A nonzero result refuses the change, and then no TVN_SELCHANGED follows; selections therefore
  // holds accepted changes only.
  afx_msg void OnSelChanging(NMHDR*, LRESULT* result) { *result = refuseSelection; }
  afx_msg void OnSelChanged(NMHDR* header, LRESULT* result) {
    selections.push_back(reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem);
    *result = 0;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLazyTree, CTreeCtrl)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, &CLazyTree::OnItemExpanding)
  ON_NOTIFY_REFLECT(TVN_SELCHANGING, &CLazyTree::OnSelChanging)
  ON_NOTIFY_REFLECT(TVN_SELCHANGED, &CLazyTree::OnSelChanged)
END_MESSAGE_MAP()

class TreeCtrlTest : public MfcUiTest {
 protected:
  void SetUp() override {
    MfcUiTest::SetUp();
    // The frame must exist first, since the tree is created as its child.
    MakeFrame(frame_);
    ASSERT_TRUE(tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 200), &frame_,
                             IDC_TREE));
  }
  CWnd frame_;
  CLazyTree tree_;
};

TEST_F(TreeCtrlTest, GroupsAreFilledWhenTheyFirstOpen) {
  HTREEITEM root = tree_.InsertItem(TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM, "Database", 0, 0, 0, 0, 0, TVI_ROOT,
                                    TVI_LAST);
  TVITEM item{};
  item.mask = TVIF_CHILDREN;
  item.hItem = root;
  // Claims children that do not exist yet. Without the claim the tree would see nothing to open,
  // and the notice that fills the node would not come.
  item.cChildren = 1;
  tree_.SetItem(&item);
  EXPECT_TRUE(tree_.ItemHasChildren(root));
  EXPECT_EQ(tree_.GetChildItem(root), nullptr);
  EXPECT_TRUE(tree_.Expand(root, TVE_EXPAND));
  EXPECT_EQ(tree_.fills, 1);
  HTREEITEM first = tree_.GetChildItem(root);
  EXPECT_EQ(tree_.GetItemText(first), "Item 0");
  EXPECT_EQ(tree_.GetItemText(tree_.GetNextSiblingItem(first)), "Item 1");
  EXPECT_EQ(tree_.GetParentItem(first), root);
  // The root and the three children inserted while it opened.
  EXPECT_EQ(tree_.GetCount(), 4u);
  tree_.Expand(root, TVE_COLLAPSE);
  tree_.Expand(root, TVE_EXPAND);
  EXPECT_EQ(tree_.fills, 1);  // filled once
  tree_.SetItemData(first, 77);
  EXPECT_EQ(tree_.GetItemData(first), 77u);
  CRect label;
  // TRUE asks for the rectangle of the text alone, so its centre must hit the label and not the
  // rest of the row.
  ASSERT_TRUE(tree_.GetItemRect(first, &label, TRUE));
  UINT flags = 0;
  EXPECT_EQ(tree_.HitTest(label.CenterPoint(), &flags), first);
  EXPECT_EQ(flags, TVHT_ONITEMLABEL);
  // The caller owns the returned image list and must delete it, hence the unique_ptr.
  std::unique_ptr<CImageList> image(tree_.CreateDragImage(first));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetImageCount(), 1);
}

TEST_F(TreeCtrlTest, TheTreesObjectMayRefuseASelection) {
  HTREEITEM a = tree_.InsertItem("A");
  HTREEITEM b = tree_.InsertItem("B");
  EXPECT_TRUE(tree_.SelectItem(a));
  tree_.refuseSelection = TRUE;
  // The refused change leaves the old selection in place and adds nothing to the record.
  EXPECT_FALSE(tree_.SelectItem(b));
  EXPECT_EQ(tree_.GetSelectedItem(), a);
  EXPECT_EQ(tree_.selections, std::vector<HTREEITEM>{a});
  tree_.refuseSelection = FALSE;
  EXPECT_TRUE(tree_.SelectItem(b));
  EXPECT_EQ(tree_.selections, (std::vector<HTREEITEM>{a, b}));
}

TEST_F(TreeCtrlTest, ANodesDragImageFollowsTheMouseOverTheLockedTree) {
  HTREEITEM node = tree_.InsertItem("Pipes");
  std::unique_ptr<CImageList> image(tree_.CreateDragImage(node));
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(CImageList::DragEnter(&tree_, CPoint(1, 1)));  // nothing begun
  HDC dc = ::GetDC(tree_.m_hWnd);
  win::TakeTranscript(dc);
  ASSERT_TRUE(image->BeginDrag(0, CPoint(3, 4)));
  EXPECT_FALSE(image->BeginDrag(0, CPoint(3, 4)));  // one drag at a time
  image.reset();                                    // the drag keeps its own copy
  EXPECT_TRUE(CImageList::DragEnter(&tree_, CPoint(10, 12)));
  EXPECT_TRUE(CImageList::DragShowNolock(FALSE));
  EXPECT_TRUE(CImageList::DragMove(CPoint(20, 30)));
  EXPECT_TRUE(CImageList::DragShowNolock(TRUE));
  win::DragImageState state = win::CurrentDragImage();
  EXPECT_EQ(state.lock, tree_.m_hWnd);
  // The hotspot is the point given to BeginDrag; the later moves do not alter it.
  EXPECT_EQ(state.hotspot.x, 3);
  EXPECT_EQ(state.hotspot.y, 4);
  EXPECT_TRUE(CImageList::DragLeave(&tree_));
  CImageList::EndDrag();
  EXPECT_FALSE(win::CurrentDragImage().dragging);
  std::vector<std::string> lines;
  for (const std::string& line : win::TakeTranscript(dc)) {
    // Keeps only lines that start with the prefix, so other drawing on the same device context
    // does not affect the comparison.
    if (line.rfind("ImageList_Drag", 0) == 0) lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"ImageList_DragEnter 10,12", "ImageList_DragShowNolock hide",
                                             "ImageList_DragMove 20,30", "ImageList_DragShowNolock show",
                                             "ImageList_DragLeave"}));
  ::ReleaseDC(tree_.m_hWnd, dc);
}

}  // namespace
}  // namespace qor::test

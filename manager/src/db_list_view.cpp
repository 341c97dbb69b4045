// The item list and its preview (see db_list_view.h).
#include "db_list_view.h"

#include "db_doc.h"
#include "db_tree_view.h"
#include "definition_choice.h"
#include "main_frame.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "scene/vector3d.h"
#include "win/ole.h"

// Shows the document's current record in one of two ways: as rows the database fills in, or as a
// drawing in a preview window that covers the list. OnUpdate chooses between them and, for a
// drawing, sends the definition's command to the parent frame, while ShowDefinition does the
// loading. The definition shown and the number of parts drawn are kept in the document, where the
// menu updates read the definition. Selecting, creating and showing properties go through the tree
// view, found through the main frame; deleting is done here and then repeated in the tree.
IMPLEMENT_DYNCREATE(DbListView, CListView)

namespace {

constexpr UINT kMenu = 132;
constexpr int kPreviewSubMenu = 3;
constexpr int kListSubMenu = 5;
constexpr double kZoomMargin = 1.25;

// The preview's navigation commands: those of the preview's own menu and the main frame's.
constexpr UINT kMirror = 32796, kPan = 32797, kZoom = 32798, kRotate = 32799, kResetView = 32800, kNoMode = 32806;
constexpr UINT kFramePan = 32808, kFrameZoom = 32809, kFrameResetView = 32810, kFrameRotate = 32814,
               kFrameMirror = 32815, kFrameNoMode = 32816;
constexpr UINT kDeleteItem = 32776, kNewGroup = 32778, kNewItem = 32779, kProperties = 32781, kWizard = 32782;

// The mouse mode a mode command selects, or -1.
int ModeOfCommand(UINT id) {
  // Both ids of a mode give the same number: 32798 and 32809 both give 2. Mirror and reset are
  // actions, not modes, and give -1.
  switch (id) {
    case kNoMode: case kFrameNoMode: return 0;
    case kPan: case kFramePan: return 1;
    case kZoom: case kFrameZoom: return 2;
    case kRotate: case kFrameRotate: return 3;
    default: return -1;
  }
}

// Cuts the top bit off a tree node's item data before it is compared with a record id: 0x80000005
// compares as 5.
constexpr DWORD_PTR kRecordMask = 0x7FFFFFFFu;

}  // namespace

// Ties together the bit in m_currentFlags that says the item has a definition, the call that
// fetches it and the command that shows it, so that ShowDefinition and UpdateDefinition can serve
// all four from one table.
struct DbListView::Definition {
  std::uint32_t flag;
  int (ItemRecordset::*get)(BSTR*);
  int command;
};

namespace {

const struct {
  DbListView::Definition a, b, c, d;
} kDefinitions = {
    {0x80000000u, &ItemRecordset::GetDefinitionA, qor::manager::kDefinitionA},
    {0x40000000u, &ItemRecordset::GetDefinitionB, qor::manager::kDefinitionB},
    {0x20000000u, &ItemRecordset::GetDefinitionC, qor::manager::kDefinitionC},
    {0x10000000u, &ItemRecordset::GetDefinitionD, qor::manager::kDefinitionD},
};

}  // namespace

// Only the frame's navigation ids have update handlers here. The checks in the preview's own menu
// are set in PreTranslateMessage.
BEGIN_MESSAGE_MAP(DbListView, CListView)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_NOTIFY_REFLECT(NM_DBLCLK, &DbListView::OnDblClk)
  ON_WM_CONTEXTMENU()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_HELPINFO()
  ON_UPDATE_COMMAND_UI(qor::manager::kDefinitionA, &DbListView::OnUpdateDefinitionA)
  ON_UPDATE_COMMAND_UI(qor::manager::kDefinitionB, &DbListView::OnUpdateDefinitionB)
  ON_UPDATE_COMMAND_UI(qor::manager::kDefinitionC, &DbListView::OnUpdateDefinitionC)
  ON_UPDATE_COMMAND_UI(qor::manager::kDefinitionD, &DbListView::OnUpdateDefinitionD)
  ON_COMMAND(kMirror, &DbListView::OnPreviewMirror)
  ON_COMMAND(kPan, &DbListView::OnPreviewPan)
  ON_COMMAND(kZoom, &DbListView::OnPreviewZoom)
  ON_COMMAND(kRotate, &DbListView::OnPreviewRotate)
  ON_COMMAND(kResetView, &DbListView::OnPreviewResetView)
  ON_COMMAND(kNoMode, &DbListView::OnPreviewNoMode)
  ON_COMMAND(kFrameMirror, &DbListView::OnPreviewMirror)
  ON_COMMAND(kFramePan, &DbListView::OnPreviewPan)
  ON_COMMAND(kFrameZoom, &DbListView::OnPreviewZoom)
  ON_COMMAND(kFrameRotate, &DbListView::OnPreviewRotate)
  ON_COMMAND(kFrameResetView, &DbListView::OnPreviewResetView)
  ON_COMMAND(kFrameNoMode, &DbListView::OnPreviewNoMode)
  ON_UPDATE_COMMAND_UI(kFrameMirror, &DbListView::OnUpdatePreviewMirror)
  ON_UPDATE_COMMAND_UI(kFramePan, &DbListView::OnUpdatePreviewMode)
  ON_UPDATE_COMMAND_UI(kFrameZoom, &DbListView::OnUpdatePreviewMode)
  ON_UPDATE_COMMAND_UI(kFrameRotate, &DbListView::OnUpdatePreviewMode)
  ON_UPDATE_COMMAND_UI(kFrameNoMode, &DbListView::OnUpdatePreviewMode)
  ON_UPDATE_COMMAND_UI(kFrameResetView, &DbListView::OnUpdatePreviewResetView)
  ON_COMMAND(kDeleteItem, &DbListView::OnDeleteItem)
  ON_UPDATE_COMMAND_UI(kDeleteItem, &DbListView::OnUpdateDeleteItem)
  ON_COMMAND(kProperties, &DbListView::OnItemProperties)
  ON_COMMAND(kNewGroup, &DbListView::OnNewGroup)
  ON_UPDATE_COMMAND_UI(kNewGroup, &DbListView::OnUpdateRights)
  ON_COMMAND(kNewItem, &DbListView::OnNewItem)
  ON_UPDATE_COMMAND_UI(kNewItem, &DbListView::OnUpdateRights)
  ON_COMMAND(kWizard, &DbListView::OnWizard)
  ON_UPDATE_COMMAND_UI(kWizard, &DbListView::OnUpdateWizard)
END_MESSAGE_MAP()

DbListView::DbListView() : m_preview(1, false, kMenu, kPreviewSubMenu) {}

DbListView::~DbListView() = default;

DbDoc* DbListView::GetDocument() const { return static_cast<DbDoc*>(m_pDocument); }

// Null when the parent frame is not a CMainFrame, so callers test the result before using the
// tree.
DbTreeView* DbListView::TreeView() const {
  auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
  return frame != nullptr ? frame->GetTreeView() : nullptr;
}

BOOL DbListView::PreCreateWindow(CREATESTRUCT& cs) {
  // LVS_SHAREIMAGELISTS keeps the control from destroying the image lists given to it in
  // OnInitialUpdate, which come from the database object. LVS_SINGLESEL suits the commands, which
  // act on one row.
  cs.style |= WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS |
              LVS_AUTOARRANGE;
  return CListView::PreCreateWindow(cs);
}

BOOL DbListView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  BOOL created = CListView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
  if (!created) return created;
  CRect client;
  GetClientRect(&client);
  // The preview is a child of the list window, so it can only be made once the base class has
  // created that window. It starts at the full client size, and OnSize keeps it there.
  m_preview.Create(nullptr, "", 0, client, this, kPreviewId);
  m_preview.EnableMouseNavigation(true);
  return created;
}

void DbListView::OnInitialUpdate() {
  CListCtrl& list = GetListCtrl();
  // The image lists are set before the base call because that call runs OnUpdate, which may
  // already fill the list with rows.
  if (ItemRecordset* db = GetDocument()->m_pDatabase) {
    ItemImageListObject* large = db->GetLargeImageList();
    ItemImageListObject* smallImages = db->GetSmallImageList();
    list.SendMessage(LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large ? large->handle : nullptr));
    list.SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(smallImages ? smallImages->handle : nullptr));
  }
  CListView::OnInitialUpdate();
  m_preview.SetPanCursors(163, 163);
  m_preview.SetRotateCursors(161, 161);
  m_preview.SetZoomCursors(162, 162);
}

void DbListView::OnUpdate(CView*, LPARAM, CObject*) {
  CListCtrl& list = GetListCtrl();
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  // The rows go in both cases. While the preview is shown FocusedRow therefore finds nothing, and
  // OnDeleteItem does nothing.
  list.DeleteAllItems();
  // A negative kind, no current record, or a record that cannot be reached takes the list branch
  // below.
  if (db != nullptr && doc->m_currentRecord != 0 && doc->m_currentKind >= 0 &&
      db->GoToRecord(doc->m_currentRecord) == 0) {
    // A, B or C stays when the item has it; D is shown only on its command.
    const std::uint32_t kept = qor::manager::DefinitionFlag(doc->m_currentDefinition);
    // Example: flags 0x30000000 with D current. D is dropped, the loop finds neither the A nor the
    // B bit, and C is chosen. An item with only D ends with 0, and the preview stays empty until D
    // is asked for.
    if (doc->m_currentDefinition == qor::manager::kDefinitionD || (doc->m_currentFlags & kept) == 0) {
      doc->m_currentDefinition = 0;
    }
    if (doc->m_currentDefinition == 0) {
      for (const Definition* d : {&kDefinitions.a, &kDefinitions.b, &kDefinitions.c}) {
        if (doc->m_currentFlags & d->flag) {
          doc->m_currentDefinition = d->command;
          break;
        }
      }
    }
    // The axes and the mirroring are put back after the clearing, so the user keeps the same
    // viewing direction when going from item to item.
    const View view = SaveView();
    m_preview.Clear(false);
    RestoreView(view, false);
    m_preview.ShowWindow(SW_SHOW);
    if (doc->m_currentDefinition != 0) {
      if (CFrameWnd* frame = GetParentFrame()) frame->SendMessage(WM_COMMAND, doc->m_currentDefinition);
    }
    return;
  }
  // Drawing is off while the rows are added and must be switched on again before this function
  // ends. The result of the filling is held back until then, so that the list can paint before
  // anything is told.
  list.SendMessage(WM_SETREDRAW, FALSE);
  m_preview.ShowWindow(SW_HIDE);
  const int filled = db != nullptr ? db->FillList(list.GetSafeHwnd(), doc->m_currentRecord) : kItemDbOk;
  doc->m_previewState = 0;
  doc->m_currentDefinition = 0;
  list.SendMessage(WM_SETREDRAW, TRUE);
  TellGroupNotRead(filled);
}

DbListView::View DbListView::SaveView() const {
  View view;
  m_preview.GetCameraAxes(view.x, view.y, view.z);
  view.mirrored = m_preview.IsMirrored();
  return view;
}

// The mirroring goes first, through the standard view; the saved axes are set after it and so
// decide the final direction.
void DbListView::RestoreView(const View& view, bool redraw) {
  if (view.mirrored) m_preview.SetStandardView(true, false);
  m_preview.SetViewAxes(view.x, view.y, view.z);
  m_preview.ApplyViewAxes(redraw);
}

int DbListView::ShowDefinition(const Definition& definition) {
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  BSTR block = nullptr;
  // The flag is tested before the database is asked, so a definition the item lacks costs no call.
  // GoToRecord is repeated here because the recordset has a single current record, which other
  // commands move, as OnDeleteItem does.
  bool shown = db != nullptr && doc->m_currentRecord != 0 && (doc->m_currentFlags & definition.flag) != 0 &&
               db->GoToRecord(doc->m_currentRecord) == 0 && (db->*definition.get)(&block) == 0;
  const View view = SaveView();
  if (shown) {
    m_preview.LoadEntities(reinterpret_cast<const resbuf_16*>(block), false);
    RestoreView(view, true);
    int parts = 0;
    m_preview.GetPartCount(parts);
    // The part count doubles as the preview state: 0 means that nothing is drawn.
    doc->m_previewState = parts;
  } else {
    m_preview.Clear(false);
    RestoreView(view, true);
    doc->m_previewState = 0;
  }
  // The command is recorded even when nothing could be shown. UpdateDefinition still sets no check
  // mark for a definition the item lacks, and the next OnUpdate drops it.
  doc->m_currentDefinition = definition.command;
  // The block is the caller's to free and is needed until LoadEntities has returned. SysFreeString
  // accepts null, so the path on which nothing was fetched ends here too.
  SysFreeString(block);
  return 0;
}

int DbListView::ShowDefinitionA() { return ShowDefinition(kDefinitions.a); }
int DbListView::ShowDefinitionB() { return ShowDefinition(kDefinitions.b); }
int DbListView::ShowDefinitionC() { return ShowDefinition(kDefinitions.c); }
int DbListView::ShowDefinitionD() { return ShowDefinition(kDefinitions.d); }

void DbListView::UpdateDefinition(const Definition& definition, CCmdUI* pCmdUI) {
  DbDoc* doc = GetDocument();
  bool has = doc->m_currentRecord != 0 && (doc->m_currentFlags & definition.flag) != 0;
  pCmdUI->Enable(has);
  pCmdUI->SetCheck(has && doc->m_currentDefinition == definition.command ? 1 : 0);
}

void DbListView::OnUpdateDefinitionA(CCmdUI* pCmdUI) { UpdateDefinition(kDefinitions.a, pCmdUI); }
void DbListView::OnUpdateDefinitionB(CCmdUI* pCmdUI) { UpdateDefinition(kDefinitions.b, pCmdUI); }
void DbListView::OnUpdateDefinitionC(CCmdUI* pCmdUI) { UpdateDefinition(kDefinitions.c, pCmdUI); }
void DbListView::OnUpdateDefinitionD(CCmdUI* pCmdUI) { UpdateDefinition(kDefinitions.d, pCmdUI); }

// Mirror and reset are known here by the frame's ids only. An id that is no mode gives -1 and is
// ignored.
void DbListView::OnPreviewCommand(UINT nID) {
  switch (nID) {
    case kFrameMirror: OnPreviewMirror(); break;
    case kFrameResetView: OnPreviewResetView(); break;
    default:
      if (int mode = ModeOfCommand(nID); mode >= 0) m_preview.SetMouseMode(mode);
      break;
  }
}

void DbListView::OnUpdatePreviewCommand(CCmdUI* pCmdUI) {
  switch (pCmdUI->m_nID) {
    case kFrameMirror: OnUpdatePreviewMirror(pCmdUI); break;
    case kFrameResetView: OnUpdatePreviewResetView(pCmdUI); break;
    default: OnUpdatePreviewMode(pCmdUI); break;
  }
}

void DbListView::OnPreviewMirror() {
  m_preview.SetStandardView(!m_preview.IsMirrored(), true);
}

void DbListView::OnPreviewResetView() {
  m_preview.SetViewAxes(Vector3D::XAxis, Vector3D::YAxis, Vector3D::ZAxis);
  // The axes are applied without a redraw and before the zoom, since the extents to fit depend on
  // the viewing direction.
  m_preview.ApplyViewAxes(false);
  m_preview.ZoomExtents(true, kZoomMargin);
}

void DbListView::OnUpdatePreviewMirror(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_preview.IsWindowVisible());
  pCmdUI->SetCheck(m_preview.IsMirrored() ? 1 : 0);
}

// A mode command is greyed while the preview is hidden, but the check mark still follows the
// preview's current mode.
void DbListView::OnUpdatePreviewMode(CCmdUI* pCmdUI) {
  int mode = 0;
  m_preview.GetMouseMode(mode);
  pCmdUI->Enable(m_preview.IsWindowVisible());
  pCmdUI->SetCheck(ModeOfCommand(pCmdUI->m_nID) == mode ? 1 : 0);
}

void DbListView::OnUpdatePreviewResetView(CCmdUI* pCmdUI) { pCmdUI->Enable(m_preview.IsWindowVisible()); }

// Searches only the direct children of the node selected in the tree, which is expanded first. It
// relies on that node being the group whose rows the list shows. Null when there is no tree, no
// selection or no match.
HTREEITEM DbListView::FindChildNode(int recordId) {
  DbTreeView* tree = TreeView();
  if (tree == nullptr) return nullptr;
  CTreeCtrl& control = tree->GetTreeCtrl();
  HTREEITEM selected = control.GetSelectedItem();
  if (selected == nullptr) return nullptr;
  control.Expand(selected, TVE_EXPAND);
  for (HTREEITEM child = control.GetChildItem(selected); child != nullptr; child = control.GetNextSiblingItem(child)) {
    if (static_cast<int>(control.GetItemData(child) & kRecordMask) == recordId) return child;
  }
  return nullptr;
}

// The focused row, which need not be the selected one; -1 when no row has the focus.
int DbListView::FocusedRow() const { return GetListCtrl().GetNextItem(-1, LVNI_FOCUSED); }

void DbListView::OnDeleteItem() {
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  CListCtrl& list = GetListCtrl();
  int row = FocusedRow();
  if (row < 0 || doc->m_currentRecord == 0 || db == nullptr) return;
  int record = static_cast<int>(list.GetItemData(row));
  DbTreeView* tree = TreeView();
  // The parent node is taken before the question is asked and before anything is removed.
  HTREEITEM parent = tree != nullptr ? tree->GetTreeCtrl().GetSelectedItem() : nullptr;
  if (tree != nullptr && tree->m_confirmDelete &&
      ShowManagerMessage(IDS_DELETE_CAPTION, IDS_DELETE_QUESTION, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
    return;
  }
  // The record goes first. The row and the tree node are removed only after the database has
  // agreed, so on a refusal both views still show the record that exists.
  if (db->GoToRecord(record) != 0 || db->DeleteItem() != 0) return;  // silent
  list.DeleteItem(row);
  if (parent == nullptr) return;
  CTreeCtrl& control = tree->GetTreeCtrl();
  for (HTREEITEM child = control.GetChildItem(parent); child != nullptr; child = control.GetNextSiblingItem(child)) {
    if (static_cast<int>(control.GetItemData(child) & kRecordMask) == record) {
      // Deleting a node notifies the tree while the call is still running; the flag marks that
      // time. The loop must stop afterwards, because the handle of the deleted node can no longer
      // give its next sibling.
      tree->m_deleting = 1;
      control.DeleteItem(child);
      tree->m_deleting = 0;
      break;
    }
  }
}

// Greyed when no record is current, as at the root, and for a read-only database. A missing
// focused row is not tested here; OnDeleteItem handles that itself.
void DbListView::OnUpdateDeleteItem(CCmdUI* pCmdUI) {
  DbDoc* doc = GetDocument();
  pCmdUI->Enable(doc != nullptr && doc->m_currentRecord != 0 && !doc->m_readOnly);
}

void DbListView::OnNewGroup() {
  // The tree carries out this command and the next two; the list only passes them on, and without
  // a tree nothing happens.
  if (DbTreeView* tree = TreeView()) tree->SendMessage(WM_COMMAND, kNewGroup);
}

void DbListView::OnNewItem() {
  if (DbTreeView* tree = TreeView()) tree->SendMessage(WM_COMMAND, kNewItem);
}

void DbListView::OnWizard() {
  if (DbTreeView* tree = TreeView()) tree->SendMessage(WM_COMMAND, kWizard);
}

void DbListView::OnUpdateRights(CCmdUI* pCmdUI) {
  if (DbTreeView* tree = TreeView()) {
    // The tree decides, so an entry has the same state in both views.
    tree->OnUpdateRights(pCmdUI);
  } else {
    pCmdUI->Enable(FALSE);
  }
}

void DbListView::OnUpdateWizard(CCmdUI* pCmdUI) {
  if (DbTreeView* tree = TreeView()) {
    tree->OnUpdateWizard(pCmdUI);
  } else {
    pCmdUI->Enable(FALSE);
  }
}

void DbListView::OnItemProperties() {
  DbTreeView* tree = TreeView();
  if (tree == nullptr) return;
  // With the property frame open or the preview shown, the command concerns the node already
  // selected in the tree, so no row is looked up.
  if (tree->FrameVisible() || m_preview.IsWindowVisible()) {
    tree->SendMessage(WM_COMMAND, kProperties);
    return;
  }
  int row = FocusedRow();
  if (row < 0) return;
  HTREEITEM node = FindChildNode(static_cast<int>(GetListCtrl().GetItemData(row)));
  if (node == nullptr) return;
  tree->GetTreeCtrl().SelectItem(node);
  // Selecting the node runs the tree's own handlers, which may change what is shown, so the
  // frame's visibility is read again before the command is sent.
  if (!tree->FrameVisible()) tree->SendMessage(WM_COMMAND, kProperties);
}

void DbListView::OnDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  // The row is found from the cursor's position on the screen, turned into client coordinates. A
  // double click beside the rows gives -1 and does nothing.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  CPoint client(cursor.x, cursor.y);
  ScreenToClient(&client);
  int row = GetListCtrl().HitTest(client);
  if (row < 0) return;
  HTREEITEM node = FindChildNode(static_cast<int>(GetListCtrl().GetItemData(row)));
  // A node was found, so the tree view exists and needs no second test.
  if (node != nullptr) TreeView()->GetTreeCtrl().SelectItem(node);
}

void DbListView::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(kMenu)) return;
  CMenu* popup = menu.GetSubMenu(kListSubMenu);
  if (popup == nullptr) return;
  int row = FocusedRow();
  // Windows sends -1, -1 when the menu is called from the keyboard. It then opens at the middle of
  // the focused row's label: a label from 10 to 50 across and 20 to 36 down gives 30, 28. Without
  // a focused row it opens at the list's top left corner.
  if (point.x == -1 && point.y == -1) {
    CPoint at(1, 1);
    if (row >= 0) {
      RECT label{};
      GetListCtrl().GetItemRect(row, &label, LVIR_LABEL);
      at = CPoint((label.left + label.right) / 2, (label.top + label.bottom) / 2);
    }
    ClientToScreen(&at);
    point = at;
  }
  DbDoc* doc = GetDocument();
  const UINT rowGrey = row < 0 ? MF_GRAYED : MF_ENABLED;
  // Properties needs only a focused row; the entries that change the database also need it open
  // for writing.
  const UINT editGrey = row < 0 || doc->m_readOnly ? MF_GRAYED : MF_ENABLED;
  popup->EnableMenuItem(kProperties, MF_BYCOMMAND | rowGrey);
  for (UINT id : {kNewGroup, kNewItem, kDeleteItem}) popup->EnableMenuItem(id, MF_BYCOMMAND | editGrey);
  DbTreeView* tree = TreeView();
  popup->CheckMenuItem(kProperties, MF_BYCOMMAND | (tree != nullptr && tree->FrameVisible() ? MF_CHECKED : 0));
  // The list owns the menu: every entry is a command of this view, and the frame's update of a pop-up it owns
  // would enable again what is greyed here for want of a focused row.
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL DbListView::PreTranslateMessage(MSG* pMsg) {
  // The preview's messages carry its own window handle and are picked out of the queue here,
  // before they are dispatched. They still go on to the base class afterwards.
  if (pMsg->hwnd == m_preview.GetSafeHwnd()) {
    DbDoc* doc = GetDocument();
    DbTreeView* tree = TreeView();
    if (pMsg->message == WM_PREVIEW_PICK) {
      if (tree != nullptr) tree->SelectParameterRow(static_cast<int>(pMsg->lParam));
    } else if (pMsg->message == WM_PREVIEW_MENU) {
      // The message carries the preview's menu, whose checks and greying are set here to match the
      // current state.
      CMenu* popup = reinterpret_cast<CMenu*>(pMsg->lParam);
      int mode = 0;
      m_preview.GetMouseMode(mode);
      if (mode <= 3) {
        for (UINT id : {kNoMode, kPan, kZoom, kRotate})
          popup->CheckMenuItem(id, MF_BYCOMMAND | (ModeOfCommand(id) == mode ? MF_CHECKED : MF_UNCHECKED));
      }
      popup->CheckMenuItem(kMirror, MF_BYCOMMAND | (m_preview.IsMirrored() ? MF_CHECKED : MF_UNCHECKED));
      popup->CheckMenuItem(kProperties,
                           MF_BYCOMMAND | (tree != nullptr && tree->FrameVisible() ? MF_CHECKED : MF_UNCHECKED));
      // The item needs at least one of the four definition bits and, in a read-only database, the
      // bit 0x08000000 as well. Read only, flags 0x80000000 grey the entry and 0x88000000 enable
      // it.
      bool wizard = (doc->m_currentFlags & 0xF0000000u) != 0 &&
                    (!doc->m_readOnly || (doc->m_currentFlags & 0x08000000u) != 0);
      popup->EnableMenuItem(kWizard, MF_BYCOMMAND | (wizard ? MF_ENABLED : MF_GRAYED));
    }
  }
  return CListView::PreTranslateMessage(pMsg);
}

void DbListView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  DbDoc* doc = GetDocument();
  // The keys send the same commands as the menu, but not for a read-only database. The base class
  // gets the key in either case.
  if (!doc->m_readOnly) {
    if (nChar == VK_DELETE) SendMessage(WM_COMMAND, kDeleteItem);
    if (nChar == VK_INSERT) SendMessage(WM_COMMAND, kNewItem);
  }
  CListView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void DbListView::OnMouseMove(UINT nFlags, CPoint point) {
  CWnd* focus = CWnd::GetFocus();
  DbTreeView* tree = TreeView();
  HWND focused = focus != nullptr ? focus->GetSafeHwnd() : nullptr;
  // The focus follows the mouse only when the list, the preview or the tree has it already, so
  // moving over the list never takes it from an edit box elsewhere. It goes to the preview while
  // that is visible, otherwise to the list.
  if (focused != nullptr && (focused == m_hWnd || focused == m_preview.GetSafeHwnd() ||
                             (tree != nullptr && focused == tree->GetSafeHwnd()))) {
    CWnd* wanted = m_preview.IsWindowVisible() ? static_cast<CWnd*>(&m_preview) : this;
    if (focused != wanted->GetSafeHwnd()) wanted->SetFocus();
  }
  CListView::OnMouseMove(nFlags, point);
}

void DbListView::OnSize(UINT nType, int cx, int cy) {
  CListView::OnSize(nType, cx, cy);
  // The first size message arrives while the list window is being created, before the preview
  // exists.
  if (m_preview.GetSafeHwnd() == nullptr) return;
  // The preview is kept at least one pixel wide and high: a client area of 0 by 0 gives 1 by 1. It
  // is moved without drawing, so the Invalidate below is what repaints it.
  m_preview.SetWindowPos(nullptr, 0, 0, cx > 0 ? cx : 1, cy > 0 ? cy : 1, SWP_NOZORDER | SWP_NOREDRAW);
  m_preview.Invalidate(TRUE);
}

BOOL DbListView::OnEraseBkgnd(CDC* pDC) {
  // The visible preview covers the whole client area; erasing the list behind it would only cause
  // flicker. TRUE tells Windows that the background is done.
  if (m_preview.GetSafeHwnd() != nullptr && m_preview.IsWindowVisible()) return TRUE;
  return CListView::OnEraseBkgnd(pDC);
}

BOOL DbListView::OnHelpInfo(HELPINFO* info) { return HelpOnWindow(info); }

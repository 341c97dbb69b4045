// The group and item tree (see db_tree_view.h).
#include "db_tree_view.h"

#include <optional>
#include <string>

#include "bstr_text.h"
#include "busy_scope.h"
#include "db_doc.h"
#include "db_list_view.h"
#include "find_item_dlg.h"
#include "main_frame.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "manager_key.h"
#include "refusal_words.h"
#include "settings_not_written.h"
#include "waiting_database.h"
#include "window_settings.h"
#include "win/ole.h"
#include "win/registry.h"

// Builds the root node from the document's caption and icon, fills each further level from the
// database when its node is first opened, and turns the selected node into the document's current
// record. A selection move runs OnSelChanging, where the property frame's unsaved edits can refuse
// it, then OnSelChanged, which sets the record, updates the other views and lets the frame load
// it. SelectItemById and a right click on a node select through the control, so they take the same
// path. The settings word read in the constructor is written back in OnDestroy, after the handlers
// here have kept its bits up to date.
IMPLEMENT_DYNCREATE(DbTreeView, CTreeView)

PropertyFrameMaker DbTreeView::s_makePropertyFrame = nullptr;
// One word for the process, not one per view: constructing a tree resets it and reads it again.
std::uint32_t DbTreeView::s_settings = 0;
bool DbTreeView::s_mayAskFrame = true;

namespace {

// Item data is the record id with this bit added for groups: group 7 is stored as 0x80000007, and
// masking with kRecordMask gives 7 again. Compare ids only after masking.
constexpr DWORD_PTR kGroupBit = 0x80000000u;
constexpr DWORD_PTR kRecordMask = 0x7FFFFFFFu;
// Bit positions in the stored "Settings" value. Moving one changes the meaning of values already
// in users' registries.
constexpr std::uint32_t kSettingAskBeforeStore = 1u << 0;
constexpr std::uint32_t kSettingConfirmDelete = 1u << 1;
constexpr std::uint32_t kSettingFrameOpen = 1u << 15;
constexpr UINT kContextMenu = 132;

// The maintenance commands a user other than user 0 does not get.
constexpr UINT kMainMenuToolsCommands[] = {32803, 32804, 32836, 32837, 32838, 32839};
// Removed from the first submenu of the main menu, while the tools commands above go from the
// third; OnInitialUpdate finds both by position.
constexpr UINT kMainMenuFileCommand = 32840;
constexpr UINT kContextMenuCommands[] = {32834, 32836, 32837, 32838, 32839, 32841, 32842, 32843, 32844, 32845};

}  // namespace

using qor::manager::OpenManagerKey;

BEGIN_MESSAGE_MAP(DbTreeView, CTreeView)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDING, &DbTreeView::OnItemExpanding)
  ON_NOTIFY_REFLECT(TVN_SELCHANGED, &DbTreeView::OnSelChanged)
  ON_NOTIFY_REFLECT(TVN_SELCHANGING, &DbTreeView::OnSelChanging)
  ON_NOTIFY_REFLECT(NM_RCLICK, &DbTreeView::OnRightClick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &DbTreeView::OnDblClk)
  ON_WM_CONTEXTMENU()
  ON_WM_KEYDOWN()
  ON_WM_KEYUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &DbTreeView::OnBeginDrag)
  ON_WM_DESTROY()
  ON_WM_HELPINFO()
  ON_COMMAND(32781, &DbTreeView::OnPropertyFrame)
  ON_UPDATE_COMMAND_UI(32781, &DbTreeView::OnUpdatePropertyFrame)
  ON_COMMAND(32783, &DbTreeView::OnRefreshFromFrame)
  ON_COMMAND(ID_MANAGER_CLOSE_EDITS, &DbTreeView::OnCloseFrame)
  ON_COMMAND(32803, &DbTreeView::OnCodeLists)
  ON_COMMAND(32804, &DbTreeView::OnRangeLists)
  ON_COMMAND(32776, &DbTreeView::OnDeleteItem)
  ON_UPDATE_COMMAND_UI(32776, &DbTreeView::OnUpdateDeleteItem)
  ON_COMMAND(32778, &DbTreeView::OnNewGroup)
  ON_UPDATE_COMMAND_UI(32778, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32779, &DbTreeView::OnNewItem)
  ON_UPDATE_COMMAND_UI(32779, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32782, &DbTreeView::OnWizard)
  ON_UPDATE_COMMAND_UI(32782, &DbTreeView::OnUpdateWizard)
  ON_REGISTERED_MESSAGE(RM_IS_SERVER_WINDOW, &DbTreeView::OnIsServerWindow)
  ON_WM_COPYDATA()
  ON_COMMAND(32830, &DbTreeView::OnMacroEditor)
  ON_UPDATE_COMMAND_UI(32830, &DbTreeView::OnUpdateMacroEditor)
  // Maintenance and colour change (db_tree_view_maintenance.cpp).
  ON_COMMAND(32837, &DbTreeView::OnRepairDefinition)
  ON_UPDATE_COMMAND_UI(32837, &DbTreeView::OnUpdateRepairDefinition)
  ON_COMMAND(32839, &DbTreeView::OnRepairAllDefinitions)
  ON_UPDATE_COMMAND_UI(32839, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32841, &DbTreeView::OnCompressDefinition)
  ON_UPDATE_COMMAND_UI(32841, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32842, &DbTreeView::OnCompressAllDefinitions)
  ON_UPDATE_COMMAND_UI(32842, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32836, &DbTreeView::OnConvertMacro)
  ON_UPDATE_COMMAND_UI(32836, &DbTreeView::OnUpdateConvertMacro)
  ON_COMMAND(32838, &DbTreeView::OnConvertAllMacros)
  ON_UPDATE_COMMAND_UI(32838, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32834, &DbTreeView::OnDumpDefinition)
  ON_COMMAND(32840, &DbTreeView::DatabaseMaintenance)
  ON_UPDATE_COMMAND_UI(32840, &DbTreeView::OnUpdateRights)
  // The commands that write are greyed on a database open for reading only.
  ON_COMMAND(32843, &DbTreeView::OnDatabaseVersion)
  ON_UPDATE_COMMAND_UI(32843, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32844, &DbTreeView::OnDatabaseText)
  ON_UPDATE_COMMAND_UI(32844, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32845, &DbTreeView::OnDiscipline)
  ON_UPDATE_COMMAND_UI(32845, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32829, &DbTreeView::OnChangeColours)
  ON_UPDATE_COMMAND_UI(32829, &DbTreeView::OnUpdateChangeColours)
  // Transfers between databases (db_tree_view_transfer.cpp).
  ON_COMMAND(32831, &DbTreeView::OnImportDatabase)
  ON_UPDATE_COMMAND_UI(32831, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32847, &DbTreeView::OnImportUserItems)
  ON_UPDATE_COMMAND_UI(32847, &DbTreeView::OnUpdateRights)
  ON_COMMAND(32807, &DbTreeView::OnExportBranch)
  ON_UPDATE_COMMAND_UI(32807, &DbTreeView::OnUpdateAlwaysEnabled)
  ON_COMMAND(32848, &DbTreeView::OnExportUserItems)
  ON_UPDATE_COMMAND_UI(32848, &DbTreeView::OnUpdateHasDocument)
  ON_COMMAND(32832, &DbTreeView::ExportProduct)
  ON_UPDATE_COMMAND_UI(32832, &DbTreeView::OnUpdateAlwaysEnabled)
  ON_COMMAND(32833, &DbTreeView::ImportByMask)
  ON_UPDATE_COMMAND_UI(32833, &DbTreeView::OnUpdateRights)
END_MESSAGE_MAP()

DbTreeView::DbTreeView() {
  // Cleared before the key is opened, so without a key or a value no bit is set and the property
  // frame does not open by itself; the two member flags then keep their defaults of 1.
  s_settings = 0;
  HKEY key = OpenManagerKey(KEY_READ);
  if (key == nullptr) return;
  if (const std::optional<std::uint32_t> value = qor::manager::ReadTreeSettings(key)) {
    m_askBeforeStore = (*value & kSettingAskBeforeStore) ? 1 : 0;
    m_confirmDelete = (*value & kSettingConfirmDelete) ? 1 : 0;
    s_settings = *value;
  }
  RegCloseKey(key);
}

// The frame is owned here and may never have been made; deleting null does nothing.
DbTreeView::~DbTreeView() { delete m_pPropertyFrame; }

DbDoc* DbTreeView::GetDocument() const { return static_cast<DbDoc*>(m_pDocument); }

BOOL DbTreeView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
              TVS_SHOWSELALWAYS;
  return CTreeView::PreCreateWindow(cs);
}

void DbTreeView::OnInitialUpdate() {
  CTreeView::OnInitialUpdate();
  CTreeCtrl& tree = GetTreeCtrl();
  DbDoc* doc = GetDocument();
  // A tree control does not destroy the image lists set on it, so this shared list stays the
  // application's and must outlive its use here.
  if (ItemImageListObject* images = ManagerApp().SmallImageList) {
    tree.SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images->handle));
    tree.SendMessage(TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(images->handle));
  }
  if (m_pPropertyFrame != nullptr) m_pPropertyFrame->RequestListRefill();
  // The tree is rebuilt from nothing, so a repeated initial update does not leave a second root.
  tree.DeleteAllItems();
  if (doc->m_userNumber != 0) {
    if (CWnd* main = AfxGetMainWnd()) {
      // The submenus are taken by position, 2 for tools and 0 for file, so reordering the menu bar
      // breaks this. Removing a command that is already gone simply fails, which makes repeated
      // updates harmless.
      if (CMenu* bar = main->GetMenu()) {
        if (CMenu* tools = bar->GetSubMenu(2)) {
          for (UINT id : kMainMenuToolsCommands) tools->RemoveMenu(id, MF_BYCOMMAND);
        }
        if (CMenu* file = bar->GetSubMenu(0)) file->RemoveMenu(kMainMenuFileCommand, MF_BYCOMMAND);
      }
    }
  }
  doc->m_askBeforeStore = m_askBeforeStore;

  ItemRecordset* db = doc->m_pDatabase;
  // A default icon of -1 means none was set and is looked up as 0x7FFF; without a database the
  // image index is -1.
  int image = db != nullptr ? db->GetImageIndex(doc->m_defaultIcon == -1 ? 0x7FFF : doc->m_defaultIcon) : -1;
  std::string caption = qor::manager::BstrBytes(doc->m_rootCaption);
  HTREEITEM root = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM,
                                   caption.c_str(), image, image, 0, 0, 0, TVI_ROOT, TVI_FIRST);
  // The InsertItem call above has no parameter for the child count, so it is set in a second step;
  // with 1 the root shows its expand button whatever the fill brings.
  TVITEM children{};
  children.mask = TVIF_CHILDREN;
  children.hItem = root;
  children.cChildren = 1;
  tree.SetItem(&children);
  // Selecting the root runs the selection handlers, so the document starts with record 0 as
  // current.
  tree.SelectItem(root);
  if (db != nullptr) {
    // Redrawing is off only for the fill. It is back on before a failure is told, so the message
    // box does not stand over a frozen tree.
    SendMessage(WM_SETREDRAW, FALSE);
    const int filled = db->FillTree(m_hWnd, 0, root);
    SendMessage(WM_SETREDRAW, TRUE);
    TellGroupNotRead(filled);
  }
  // Command 32781 toggles the frame, so it is sent only while no frame exists; a later initial
  // update would otherwise hide it. The bit is cleared first because OnPropertyFrame sets it again
  // only once the frame is really shown.
  if ((s_settings & kSettingFrameOpen) != 0 && m_pPropertyFrame == nullptr) {
    s_settings &= ~kSettingFrameOpen;
    SendMessage(WM_COMMAND, 32781);
  }
}

void DbTreeView::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
  BusyScope busy(m_busy);
  *pResult = 0;
  HTREEITEM node = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
  CTreeCtrl& tree = GetTreeCtrl();
  // The control sets this state once a node has been expanded, so each level is filled on its
  // first opening only; filling again would duplicate the children.
  if (tree.GetItemState(node, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) return;
  // Marks the node as a group before it is filled. On the root, 0 becomes 0x80000000, which still
  // masks to record 0.
  tree.SetItemData(node, tree.GetItemData(node) | kGroupBit);
  if (ItemRecordset* db = GetDocument()->m_pDatabase) TellGroupNotRead(db->FillTree(m_hWnd, 0, node));
}

void TellGroupNotRead(int result) {
  // Success and a wait the user ended himself are both silent; any other code gives a message with
  // its reason.
  if (result == kItemDbOk || qor::manager::StoppedWaiting(result)) return;
  CString format;
  format.LoadString(IDS_GROUP_NOT_READ);
  CString text;
  text.Format(format, qor::manager::RefusalReason(result).GetString());
  CString caption;
  caption.LoadString(IDS_MANAGER_CAPTION);
  CWnd* main = AfxGetMainWnd();
  ::MessageBoxA(main != nullptr ? main->GetSafeHwnd() : nullptr, text, caption, MB_ICONHAND);
}

bool DbTreeView::FrameVisible() {
  // IsWindowVisible also looks at the parents, so a frame inside a hidden view counts as not
  // visible.
  return m_pPropertyFrame != nullptr && m_pPropertyFrame->Window()->IsWindowVisible();
}

void DbTreeView::OnSelChanging(NMHDR*, LRESULT* pResult) {
  BusyScope busy(m_busy);
  *pResult = 0;
  // Nothing is asked while a deletion runs, while the frame is hidden, or while an earlier
  // question is still open.
  if (!s_mayAskFrame || !FrameVisible() || m_deleting) return;
  // Storing may itself move a selection; the flag keeps that nested change from asking a second
  // time. It is static, so it holds for every tree in the process.
  s_mayAskFrame = false;
  int answer = m_pPropertyFrame->SyncItem(GetDocument(), 0);
  s_mayAskFrame = true;
  // -1 means the edits stay in the frame, and a result of 1 makes the control refuse the move, so
  // the frame and the selection still belong to the same record.
  if (answer == -1) *pResult = 1;
}

void DbTreeView::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  BusyScope busy(m_busy);
  *pResult = 0;
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  HTREEITEM node = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
  // The mask drops the group bit; the root and an empty selection both give record 0.
  int record = node != nullptr ? static_cast<int>(GetTreeCtrl().GetItemData(node) & kRecordMask) : 0;
  // The phase brackets the whole change, so the database library sees 1 during the view and frame
  // updates and 0 afterwards. An early return added in between would leave it at 1.
  if (db != nullptr) db->SetSelectionPhase(1);
  doc->SetCurrentItem(record);
  // Passing this view as the sender leaves the tree out of the update. The document's record must
  // already be set, since the other views and the frame work from it.
  doc->UpdateAllViews(this, 0, nullptr);
  if (m_pPropertyFrame != nullptr) m_pPropertyFrame->SyncItem(doc, 1);
  if (db != nullptr) db->SetSelectionPhase(0);
}

HTREEITEM DbTreeView::FindNodeById(int recordId, int depth) {
  // The limit ends the recursion even if parent ids form a loop. The root uses up a level too,
  // because this test comes before the one for record 0.
  if (depth <= 0) return nullptr;
  CTreeCtrl& tree = GetTreeCtrl();
  if (recordId == 0) return tree.GetRootItem();
  ItemRecordset* db = GetDocument()->m_pDatabase;
  int parentId = 0;
  if (db == nullptr || db->GoToRecord(recordId) != 0 || db->GetParentId(&parentId) != 0) return nullptr;
  // Works upwards first, then expands downwards. For item 12 in group 7 at the top level, the
  // calls are for 12, 7 and 0; the root is expanded to find 7, then 7 to find 12. The parent id is
  // kept in a local because the deeper calls move the database's current record.
  HTREEITEM parent = FindNodeById(static_cast<int>(static_cast<DWORD_PTR>(parentId) & kRecordMask), depth - 1);
  if (parent == nullptr) return nullptr;
  // A first expansion runs OnItemExpanding, which fills the level; without it the loop below would
  // find no children in a group never opened.
  tree.Expand(parent, TVE_EXPAND);
  for (HTREEITEM child = tree.GetChildItem(parent); child != nullptr; child = tree.GetNextSiblingItem(child)) {
    if (static_cast<int>(tree.GetItemData(child) & kRecordMask) == recordId) return child;
  }
  return nullptr;
}

BOOL DbTreeView::SelectItemById(int recordId) {
  HTREEITEM node = FindNodeById(recordId, 50);
  if (node == nullptr) return FALSE;
  GetTreeCtrl().SelectItem(node);
  return TRUE;
}

void DbTreeView::SelectDefinitionInFrame(int definition) {
  if (m_pPropertyFrame != nullptr) m_pPropertyFrame->ShowDefinition(definition);
}

void DbTreeView::SelectParameterRow(int part) {
  if (m_pPropertyFrame != nullptr) m_pPropertyFrame->SelectParameterRow(part);
}

void DbTreeView::ToggleAskBeforeStore() {
  DbDoc* doc = GetDocument();
  // The document's flag is the one toggled; the view's copy follows because OnDestroy saves that
  // copy.
  doc->m_askBeforeStore = !doc->m_askBeforeStore;
  m_askBeforeStore = doc->m_askBeforeStore;
}

void DbTreeView::OnUpdateRights(CCmdUI* pCmdUI) {
  DbDoc* doc = GetDocument();
  pCmdUI->Enable(doc != nullptr && !doc->m_readOnly);
}

void DbTreeView::OnRightClick(NMHDR*, LRESULT* pResult) {
  BusyScope busy(m_busy);
  // The notification carries no position, so the cursor is read, in the screen coordinates
  // ShowContextMenu expects.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  ShowContextMenu(CPoint(cursor.x, cursor.y));
  *pResult = 1;  // handled: no WM_CONTEXTMENU follows
}

void DbTreeView::OnContextMenu(CWnd*, CPoint point) {
  BusyScope busy(m_busy);
  ShowContextMenu(point);
}

void DbTreeView::ShowContextMenu(CPoint point) {
  CTreeCtrl& tree = GetTreeCtrl();
  DbDoc* doc = GetDocument();
  // A menu asked for by keyboard arrives as (-1, -1). It opens at the middle of the selected
  // node's text, or at the view's top left corner when nothing is selected.
  if (point.x == -1 && point.y == -1) {
    CPoint at(0, 0);
    if (HTREEITEM selected = tree.GetSelectedItem()) {
      RECT text{};
      tree.GetItemRect(selected, &text, TRUE);
      at = CPoint((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    }
    ClientToScreen(&at);
    point = at;
  } else {
    CPoint client = point;
    ScreenToClient(&client);
    if (HTREEITEM hit = tree.HitTest(client)) {
      // Selects the node under the mouse before the menu opens, so its commands act on that node
      // and not on the previous selection.
      tree.SelectItem(hit);
    } else {
      doc->SetCurrentItem(0);  // the selection stays as it is
    }
  }
  if (doc->m_pDatabase == nullptr) return;
  CMenu menu;
  if (!menu.LoadMenu(kContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  if (doc->m_userNumber != 0) {
    // The menu is loaded anew for every click, so the removal has to be repeated each time.
    for (UINT id : kContextMenuCommands) popup->RemoveMenu(id, MF_BYCOMMAND);
  }
  // The main window owns the menu, so the chosen command arrives there and takes the frame's
  // normal command routing.
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, AfxGetMainWnd());
}

void DbTreeView::OnDblClk(NMHDR*, LRESULT* pResult) {
  *pResult = 0;
  DbDoc* doc = GetDocument();
  // Does nothing for the root or for a record of negative kind. As 32781 toggles, a double click
  // while the frame is shown hides it.
  if (doc->m_currentRecord != 0 && doc->m_currentKind >= 0) SendMessage(WM_COMMAND, 32781);
}

void DbTreeView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  BusyScope busy(m_busy);
  // During a drag, Ctrl only refreshes the feedback, Esc cancels, and Delete and Insert are
  // swallowed so that no record is deleted or made under the drag.
  if (m_dragging) {
    switch (nChar) {
      case VK_CONTROL: DragFeedback(MK_CONTROL, CursorInClient()); return;
      case VK_ESCAPE: EndDrag(); return;
      case VK_DELETE: case VK_INSERT: return;
      default: CTreeView::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
  }
  DbDoc* doc = GetDocument();
  // Delete needs a current record and a writable document; Insert needs only the latter, since a
  // new item can also go to the top level.
  if (nChar == VK_DELETE && doc->m_currentRecord != 0 && !doc->m_readOnly) SendMessage(WM_COMMAND, 32776);
  if (nChar == VK_INSERT && !doc->m_readOnly) SendMessage(WM_COMMAND, 32779);
  CTreeView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void DbTreeView::OnDestroy() {
  // The drag is ended while the window still exists.
  if (m_dragging) EndDrag();
  CTreeView::OnDestroy();
  if (m_definitionClipboard != nullptr) {
    SafeArrayDestroy(m_definitionClipboard);
    m_definitionClipboard = nullptr;
  }
  // The key is not made here: the main frame made it as it was destroyed, just before (or told why not).
  HKEY key = OpenManagerKey(KEY_WRITE);
  if (key == nullptr) return;
  // Only three bits are written, so other bits read from the registry are dropped. With both
  // choices on and the frame open the value is 0x8003.
  const DWORD value = (m_askBeforeStore ? kSettingAskBeforeStore : 0) |
                      (m_confirmDelete ? kSettingConfirmDelete : 0) | (s_settings & kSettingFrameOpen);
  const LONG written =
      RegSetValueExA(key, "Settings", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  if (written != ERROR_SUCCESS) qor::manager::SettingNotWritten(*this);
}

BOOL DbTreeView::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }

void DbTreeView::OnPropertyFrame() {
  BusyScope busy(m_busy);
  // The frame is made on first use and then kept; closing it only hides it. Without a maker, or
  // when the maker returns null, the command ends silently.
  if (m_pPropertyFrame == nullptr) {
    if (s_makePropertyFrame == nullptr) return;
    m_pPropertyFrame = s_makePropertyFrame(this);
    if (m_pPropertyFrame == nullptr) return;
    m_pPropertyFrame->RequestListRefill();
  }
  CWnd* window = m_pPropertyFrame->Window();
  bool visible = window->IsWindowVisible() != FALSE;
  // Hiding first gives the frame the chance to store its edits; when it keeps them, it stays shown
  // and the settings bit stays set.
  if (visible && m_pPropertyFrame->SyncItem(GetDocument(), 0) == -1) return;
  window->ShowWindow(visible ? SW_HIDE : SW_SHOW);
  if (!visible) {
    // A hidden frame may have missed its record, so it loads the current one each time it is
    // shown.
    m_pPropertyFrame->SyncItem(GetDocument(), 1);
    s_settings |= kSettingFrameOpen;
  } else {
    s_settings &= ~kSettingFrameOpen;
  }
}

void DbTreeView::OnUpdatePropertyFrame(CCmdUI* pCmdUI) {
  BusyScope busy(m_busy);
  pCmdUI->Enable(GetDocument() != nullptr);
  pCmdUI->SetCheck(FrameVisible() ? 1 : 0);
}

void DbTreeView::OnRefreshFromFrame() {
  BusyScope busy(m_busy);
  // Takes the name and icon from the frame, not from the database, so a frame that is hidden or
  // shows no record must not touch the node.
  if (!FrameVisible() || !m_pPropertyFrame->ShowsRecord()) return;
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM selected = tree.GetSelectedItem();
  if (selected == nullptr) return;
  tree.SetItemText(selected, m_pPropertyFrame->Name());
  ItemRecordset* db = GetDocument()->m_pDatabase;
  int image = db != nullptr ? db->GetImageIndex(m_pPropertyFrame->Icon()) : -1;
  // With no database or no matching image the node keeps the picture it had.
  if (image != -1) tree.SetItemImage(selected, image, image);
}

void DbTreeView::OnCloseFrame() {
  BusyScope busy(m_busy);
  if (m_pPropertyFrame != nullptr) {
    // Edits the user kept (Cancel), or the database did not take (told so), stay in the frame, which stays shown:
    // a hidden frame would show the record afresh the next time, and they would be gone without a word.
    if (m_pPropertyFrame->SyncItem(GetDocument(), 0) == -1) return;
    m_pPropertyFrame->Window()->ShowWindow(SW_HIDE);
    s_settings &= ~kSettingFrameOpen;  // closed: the next start does not open it again
  }
  // Reached also when no frame was ever made, but not when the frame kept its edits; the find
  // window is then left alone too.
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
    FindItemDlg* find = frame->GetFindWindow();
    if (find != nullptr && find->GetSafeHwnd() != nullptr) find->Reset();
  }
}

void DbTreeView::OnMouseMove(UINT nFlags, CPoint point) {
  BusyScope busy(m_busy);
  if (m_dragging) {
    DragFeedback(nFlags, point);
  } else {
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    DbListView* list = frame != nullptr ? frame->GetListView() : nullptr;
    CWnd* focus = CWnd::GetFocus();
    // Focus is taken only from the list or its preview, so moving the mouse across the tree does
    // not interrupt typing in the property frame or a dialog.
    if (list != nullptr && focus != nullptr &&
        (focus->GetSafeHwnd() == list->GetSafeHwnd() || focus->GetSafeHwnd() == list->Preview().GetSafeHwnd())) {
      SetFocus();
    }
  }
  CTreeView::OnMouseMove(nFlags, point);
}

// The manager's main window (see main_frame.h).
#include "main_frame.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "db_doc.h"
#include "db_list_view.h"
#include "db_tree_view.h"
#include "find_item_dlg.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "manager_key.h"
#include "settings_not_written.h"
#include "win/settings_batch.h"
#include "window_settings.h"

// Puts a tree view and a list view side by side, restores and saves their layout, and passes most
// commands on to them. The base OnCreate calls OnCreateClient, so the panes exist before the bars
// do. OnCreateClient also sets m_placementState, which ActivateFrame then steps through, and
// OnDestroy writes the layout back for the next run. OnClose wraps that destruction in one
// settings batch and lends out a flag on its own stack, which NoteSettingNotWritten sets. Command
// handlers fetch the views anew through GetTreeView and GetListView, since either can be null.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

// The toolbar and the dialog template can share a number because they are different resource
// types.
constexpr UINT kToolBar = 128;
constexpr UINT kDialogBar = 128;
constexpr int kPaneHeight = 100;

constexpr UINT kConfirmDelete = 32801, kAskBeforeStore = 32802;
// A view-style command's ID minus 59408 is its index in kViewStyles, so the command range and that
// table must keep the same length and order.
constexpr UINT kFirstViewStyle = 59408, kLineUp = 59412, kLastViewStyle = 59413;

// The list style of each view-style command from 59408 on; -1: no style (line up, by name).
constexpr int kViewStyles[] = {LVS_SMALLICON, LVS_ICON, LVS_LIST, LVS_REPORT, -1, -1};

using qor::manager::kDefaultTreeWidth;
using qor::manager::kFramePosSize;

// "FramePos" as window_settings.h reads it: the placement as 11 little-endian words, the tree column's width, 0.
using FramePos = std::array<std::uint8_t, kFramePosSize>;

// Writes by shifting, so the byte order does not depend on the machine. For example, a tree width
// of 300 (0x12C) at index 11 fills bytes 44 to 47 with 2C 01 00 00.
void PutWord(FramePos& bytes, int index, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[index * 4 + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The order of the words is the stored format. Eleven placement words, the tree width and a
// closing 0 make 13 words of 4 bytes, the 52 bytes of kFramePosSize; the loop's count must change
// with the list. Negative coordinates, as on a monitor left of the primary one, go through the
// unsigned cast as two's complement.
FramePos EncodeFramePos(const WINDOWPLACEMENT& placement, int treeWidth) {
  const std::uint32_t words[] = {placement.length,
                                 placement.flags,
                                 placement.showCmd,
                                 static_cast<std::uint32_t>(placement.ptMinPosition.x),
                                 static_cast<std::uint32_t>(placement.ptMinPosition.y),
                                 static_cast<std::uint32_t>(placement.ptMaxPosition.x),
                                 static_cast<std::uint32_t>(placement.ptMaxPosition.y),
                                 static_cast<std::uint32_t>(placement.rcNormalPosition.left),
                                 static_cast<std::uint32_t>(placement.rcNormalPosition.top),
                                 static_cast<std::uint32_t>(placement.rcNormalPosition.right),
                                 static_cast<std::uint32_t>(placement.rcNormalPosition.bottom),
                                 static_cast<std::uint32_t>(treeWidth),
                                 0};
  FramePos bytes{};
  for (int i = 0; i < 13; ++i) PutWord(bytes, i, words[i]);
  return bytes;
}

}  // namespace

// The ranges of a single ID are deliberate: range handlers receive the command ID, so one function
// can serve IDs that do not lie next to each other, such as definition D.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_MESSAGE(WM_USER, &CMainFrame::OnUserRemember)
  ON_WM_HELPINFO()
  ON_COMMAND_RANGE(ID_DEFINITION_A, ID_DEFINITION_C, &CMainFrame::OnShowDefinition)
  ON_COMMAND_RANGE(ID_DEFINITION_D, ID_DEFINITION_D, &CMainFrame::OnShowDefinition)
  ON_UPDATE_COMMAND_UI_RANGE(ID_DEFINITION_A, ID_DEFINITION_C, &CMainFrame::OnUpdateShowDefinition)
  ON_UPDATE_COMMAND_UI_RANGE(ID_DEFINITION_D, ID_DEFINITION_D, &CMainFrame::OnUpdateShowDefinition)
  ON_COMMAND_RANGE(32808, 32810, &CMainFrame::OnPreviewCommand)
  ON_COMMAND_RANGE(32814, 32816, &CMainFrame::OnPreviewCommand)
  ON_UPDATE_COMMAND_UI_RANGE(32808, 32810, &CMainFrame::OnUpdatePreviewCommand)
  ON_UPDATE_COMMAND_UI_RANGE(32814, 32816, &CMainFrame::OnUpdatePreviewCommand)
  ON_COMMAND(kConfirmDelete, &CMainFrame::OnToggleConfirmDelete)
  ON_UPDATE_COMMAND_UI(kConfirmDelete, &CMainFrame::OnUpdateConfirmDelete)
  ON_COMMAND(kAskBeforeStore, &CMainFrame::OnToggleAskBeforeStore)
  ON_UPDATE_COMMAND_UI(kAskBeforeStore, &CMainFrame::OnUpdateAskBeforeStore)
  ON_COMMAND(ID_FIND_WINDOW, &CMainFrame::OnFindWindow)
  ON_UPDATE_COMMAND_UI(ID_FIND_WINDOW, &CMainFrame::OnUpdateFindWindow)
  ON_COMMAND(ID_MANAGER_HELP, &CMainFrame::OnHelp)
  ON_COMMAND_RANGE(kFirstViewStyle, kLastViewStyle, &CMainFrame::OnViewStyle)
  ON_UPDATE_COMMAND_UI_RANGE(kFirstViewStyle, kLastViewStyle, &CMainFrame::OnUpdateViewStyle)
  // The tree's transfers, for when another view is active.
  ON_COMMAND_RANGE(32832, 32833, &CMainFrame::OnTreeCommand)
  ON_COMMAND_RANGE(32847, 32848, &CMainFrame::OnTreeCommand)
  ON_UPDATE_COMMAND_UI_RANGE(32832, 32833, &CMainFrame::OnUpdateTreeCommand)
  ON_UPDATE_COMMAND_UI_RANGE(32847, 32848, &CMainFrame::OnUpdateTreeCommand)
  // The database's own check, also from the list.
  ON_COMMAND_RANGE(32840, 32840, &CMainFrame::OnTreeCommand)
  ON_UPDATE_COMMAND_UI_RANGE(32840, 32840, &CMainFrame::OnUpdateTreeCommand)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// FindItemDlg, which the header only forward-declares.
CMainFrame::~CMainFrame() = default;

// Null before the splitter window exists and after it is gone, so callers must test the result.
// The handle is checked first because GetPane needs a live splitter.
DbTreeView* CMainFrame::GetTreeView() const {
  if (m_wndSplitter.GetSafeHwnd() == nullptr) return nullptr;
  return dynamic_cast<DbTreeView*>(m_wndSplitter.GetPane(0, 0));
}

DbListView* CMainFrame::GetListView() const {
  if (m_wndSplitter.GetSafeHwnd() == nullptr) return nullptr;
  return dynamic_cast<DbListView*>(m_wndSplitter.GetPane(0, 1));
}

// Returning -1 makes Windows abandon the window's creation. The toolbar and dialog bar must be
// created before the rebar, which takes them in as bands.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  static const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0),
                             AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(kToolBar)) {
    return -1;
  }
  if (!m_wndDlgBar.Create(this, kDialogBar, CBRS_TOP, AFX_IDW_DIALOGBAR)) return -1;
  if (!m_wndReBar.Create(this, RBS_BANDBORDERS, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                         AFX_IDW_REBAR) ||
      !m_wndReBar.AddBar(&m_wndToolBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP) ||
      !m_wndReBar.AddBar(&m_wndDlgBar, nullptr, nullptr, RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP)) {
    return -1;
  }
  ShowControlBar(&m_wndDlgBar, FALSE, FALSE);
  if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 4)) return -1;
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
  // Set during creation already, so code that asks the application for its main window finds this
  // frame before the creating call returns.
  AfxGetApp()->m_pMainWnd = this;
  return 0;
}

// The registry key stays open across the whole pane setup, so each way out has to close it. A null
// key is no error: the defaults apply.
BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
  HKEY key = qor::manager::OpenManagerKey(KEY_READ);
  const std::optional<qor::manager::StoredFrame> stored =
      key != nullptr ? qor::manager::ReadFramePos(key) : std::nullopt;
  // This decides whether ActivateFrame will look for a stored placement; without one, activations
  // run as the framework does them.
  m_placementState = stored ? kPlacementStored : kPlacementNormal;
  if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) {
    if (key != nullptr) RegCloseKey(key);
    return FALSE;
  }
  const int treeWidth = stored ? stored->treeWidth : kDefaultTreeWidth;
  if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(DbTreeView), CSize(treeWidth, kPaneHeight), pContext) ||
      !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(DbListView), CSize(kDefaultTreeWidth, kPaneHeight), pContext)) {
    // Destroying the splitter also removes a tree pane that was made before the list pane failed.
    m_wndSplitter.DestroyWindow();
    if (key != nullptr) RegCloseKey(key);
    return FALSE;
  }
  if (const std::optional<DWORD> listMode = key != nullptr ? qor::manager::ReadListMode(key) : std::nullopt) {
    // The old type bits are removed first because LVS_ICON is 0 and could not replace another
    // style by being added.
    GetListView()->ModifyStyle(LVS_TYPEMASK, *listMode);
  }
  if (key != nullptr) RegCloseKey(key);
  return TRUE;
}

// Moves from stored to swallow-next to normal, one step per call. Later calls go straight to the
// base class.
void CMainFrame::ActivateFrame(int nCmdShow) {
  switch (m_placementState) {
    case kPlacementStored: {
      std::optional<qor::manager::StoredFrame> stored;
      if (HKEY key = qor::manager::OpenManagerKey(KEY_READ)) {
        stored = qor::manager::ReadFramePos(key);
        RegCloseKey(key);
      }
      // The record can be present without a usable placement; then the window keeps its position
      // and the caller's show command.
      if (stored && stored->placement) {
        WINDOWPLACEMENT placement = *stored->placement;
        nCmdShow = static_cast<int>(placement.showCmd);
        // The placement is applied hidden so that the base class does the showing, once and with
        // the stored command. With a stored SW_SHOWMAXIMIZED, the normal rectangle is set first
        // and the frame then appears maximised.
        placement.showCmd = SW_HIDE;
        ::SetWindowPlacement(m_hWnd, &placement);
      }
      m_placementState = kPlacementSwallowNext;
      CFrameWnd::ActivateFrame(nCmdShow);
      return;
    }
    case kPlacementSwallowNext:
      // Only this one call is dropped; the next activation behaves normally again.
      m_placementState = kPlacementNormal;
      return;
    default:
      CFrameWnd::ActivateFrame(nCmdShow);
      return;
  }
}

// WM_DESTROY reaches the frame before its child windows, so the splitter and the list can still be
// asked for their state here. The base call comes last.
void CMainFrame::OnDestroy() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ::GetWindowPlacement(m_hWnd, &placement);
  int treeWidth = 0;
  int minimum = 0;
  if (m_wndSplitter.GetSafeHwnd() != nullptr) m_wndSplitter.GetColumnInfo(0, treeWidth, minimum);
  const FramePos bytes = EncodeFramePos(placement, treeWidth);
  bool written = qor::manager::WriteManagerValue("FramePos", REG_BINARY, bytes.data(), kFramePosSize);
  if (DbListView* list = GetListView()) {
    const DWORD mode = list->GetStyle() & LVS_TYPEMASK;
    // The write stands left of && so that it is tried even when "FramePos" failed; written ends up
    // true only when both succeeded.
    written = qor::manager::WriteManagerValue("ListMode", REG_DWORD, &mode, sizeof mode) && written;
  }
  if (!written) qor::manager::SettingNotWritten(*this);
  // The handle is tested because the dialog object can outlive its window. The window goes first,
  // then the object that wraps it.
  if (m_pFindWindow != nullptr && m_pFindWindow->GetSafeHwnd() != nullptr) m_pFindWindow->DestroyWindow();
  m_pFindWindow.reset();
  CFrameWnd::OnDestroy();
}

void CMainFrame::OnClose() {
  DbTreeView* tree = GetTreeView();
  // The property frame is asked only while it is visible, and before anything is destroyed, so
  // that a cancel leaves the program untouched.
  if (tree != nullptr && tree->m_pPropertyFrame != nullptr && tree->FrameVisible() &&
      tree->m_pPropertyFrame->SyncItem(tree->GetDocument(), 0) == -1) {
    return;  // the user kept the edits open
  }
  // The windows write their settings as they are destroyed: gathered, written at once, and told once when lost.
  qor::win::SettingsWriteBatch settings;
  bool notWritten = false;
  m_settingsNotWritten = &notWritten;
  // The base OnClose can destroy the window and delete this object with it. The handle is
  // therefore kept in a local, and members are touched afterwards only if the window still exists;
  // the pointer must then be cleared, as it refers to a local of this call.
  const HWND self = m_hWnd;
  CFrameWnd::OnClose();
  if (::IsWindow(self)) m_settingsNotWritten = nullptr;  // still open (a document kept it): nothing was written
  // Commit runs first in either case, and a failed commit and a noted failure lead to the same
  // single message.
  if (settings.Commit() != ERROR_SUCCESS || notWritten) qor::manager::TellSettingsNotWritten();
}

bool CMainFrame::NoteSettingNotWritten() {
  if (m_settingsNotWritten == nullptr) return false;
  *m_settingsNotWritten = true;
  return true;
}

// Only records the frame in the application object; nothing is activated here.
LRESULT CMainFrame::OnUserRemember(WPARAM, LPARAM) {
  ManagerApp().m_pWindowToBringForward = this;
  return 0;
}

BOOL CMainFrame::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }

// The tree's property frame is switched before the list, and also when there is no list. The
// message map sends only the four definition IDs here, so default means D.
void CMainFrame::OnShowDefinition(UINT nID) {
  if (DbTreeView* tree = GetTreeView()) tree->SelectDefinitionInFrame(static_cast<int>(nID));
  DbListView* list = GetListView();
  if (list == nullptr) return;
  switch (nID) {
    case ID_DEFINITION_A: list->ShowDefinitionA(); break;
    case ID_DEFINITION_B: list->ShowDefinitionB(); break;
    case ID_DEFINITION_C: list->ShowDefinitionC(); break;
    default: list->ShowDefinitionD(); break;
  }
}

void CMainFrame::OnUpdateShowDefinition(CCmdUI* pCmdUI) {
  DbListView* list = GetListView();
  if (list == nullptr) return;
  switch (pCmdUI->m_nID) {
    case ID_DEFINITION_A: list->OnUpdateDefinitionA(pCmdUI); break;
    case ID_DEFINITION_B: list->OnUpdateDefinitionB(pCmdUI); break;
    case ID_DEFINITION_C: list->OnUpdateDefinitionC(pCmdUI); break;
    default: list->OnUpdateDefinitionD(pCmdUI); break;
  }
}

void CMainFrame::OnPreviewCommand(UINT nID) {
  if (DbListView* list = GetListView()) list->OnPreviewCommand(nID);
}

void CMainFrame::OnUpdatePreviewCommand(CCmdUI* pCmdUI) {
  if (DbListView* list = GetListView()) list->OnUpdatePreviewCommand(pCmdUI);
}

void CMainFrame::OnToggleConfirmDelete() {
  if (DbTreeView* tree = GetTreeView()) tree->ToggleConfirmDelete();
}

void CMainFrame::OnUpdateConfirmDelete(CCmdUI* pCmdUI) {
  DbTreeView* tree = GetTreeView();
  pCmdUI->SetCheck(tree != nullptr && tree->m_confirmDelete ? 1 : 0);
}

void CMainFrame::OnToggleAskBeforeStore() {
  if (DbTreeView* tree = GetTreeView()) tree->ToggleAskBeforeStore();
}

// The check mark comes from the active document, although the toggle goes through the tree;
// without a DbDoc it is cleared.
void CMainFrame::OnUpdateAskBeforeStore(CCmdUI* pCmdUI) {
  auto* doc = dynamic_cast<DbDoc*>(GetActiveDocument());
  pCmdUI->SetCheck(doc != nullptr && doc->m_askBeforeStore ? 1 : 0);
}

// A live window is only shown or hidden, so it keeps the place the user gave it. An object without
// a window, as after a failed Create, is reused for a new attempt.
void CMainFrame::OnFindWindow() {
  if (m_pFindWindow != nullptr && m_pFindWindow->GetSafeHwnd() != nullptr) {
    m_pFindWindow->ShowWindow(m_pFindWindow->IsWindowVisible() ? SW_HIDE : SW_SHOW);
    return;
  }
  if (m_pFindWindow == nullptr) m_pFindWindow = std::make_unique<FindItemDlg>(this);
  if (!m_pFindWindow->Create()) return;
  // Its bottom-right corner on the frame's, its size kept.
  CRect frame;
  CRect find;
  GetWindowRect(&frame);
  m_pFindWindow->GetWindowRect(&find);
  // Shifts the window by the distance between the two corners. With the frame's corner at (1000,
  // 800) and a find window from (200, 100) to (500, 300), the new origin is (700, 600), which puts
  // its corner at (1000, 800).
  m_pFindWindow->SetWindowPos(nullptr, find.left + frame.right - find.right, find.top + frame.bottom - find.bottom, 0,
                              0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CMainFrame::OnUpdateFindWindow(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(m_pFindWindow != nullptr && m_pFindWindow->GetSafeHwnd() != nullptr &&
                           m_pFindWindow->IsWindowVisible()
                       ? 1
                       : 0);
}

void CMainFrame::OnHelp() { ManagerApp().ShowHelp(0, 0); }

void CMainFrame::OnViewStyle(UINT nID) {
  DbListView* list = GetListView();
  if (list == nullptr) return;
  if (nID == kLineUp) {
    list->SendMessage(LVM_ARRANGE, LVA_SNAPTOGRID);
    return;
  }
  // For example, 59411 gives index 3, LVS_REPORT. 59413 gives -1 and changes nothing.
  const int style = kViewStyles[nID - kFirstViewStyle];
  if (style >= 0) list->ModifyStyle(LVS_TYPEMASK, static_cast<DWORD>(style));
}

void CMainFrame::OnUpdateViewStyle(CCmdUI* pCmdUI) {
  DbListView* list = GetListView();
  if (list == nullptr || list->Preview().IsWindowVisible()) {
    pCmdUI->Enable(FALSE);
    return;
  }
  // Compared as a whole value, not bit by bit, because LVS_ICON is 0.
  const int current = static_cast<int>(list->GetStyle() & LVS_TYPEMASK);
  if (pCmdUI->m_nID == kLineUp) {
    pCmdUI->Enable(current == LVS_ICON || current == LVS_SMALLICON);
    return;
  }
  pCmdUI->Enable(TRUE);
  const int style = kViewStyles[pCmdUI->m_nID - kFirstViewStyle];
  pCmdUI->SetRadio(style >= 0 && style == current);
}

// Sent as a WM_COMMAND message so that the tree's own message map handles it, just as if the tree
// were the active view.
void CMainFrame::OnTreeCommand(UINT nID) {
  if (DbTreeView* tree = GetTreeView()) tree->SendMessage(WM_COMMAND, nID);
}

void CMainFrame::OnUpdateTreeCommand(CCmdUI* pCmdUI) {
  DbTreeView* tree = GetTreeView();
  // The tree's own update handler sets the item's state through the same pCmdUI; the item is
  // greyed when there is no tree or the tree has no handler for it.
  if (tree == nullptr || !tree->OnCmdMsg(pCmdUI->m_nID, CN_UPDATE_COMMAND_UI, pCmdUI, nullptr)) pCmdUI->Enable(FALSE);
}

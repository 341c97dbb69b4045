/*
 * Runs the preview dialog, a frame with tool buttons around the drawing window m_preview, which
 * shows the entities in m_list. OnInitDialog attaches the controls, restores the placement and
 * then starts m_worker, which does the rebuilds. A finished rebuild arrives as the message
 * kPreviewReady and leads to a repaint. Closing only notifies the owner; the window goes in
 * DestroyPreview, which stops the worker first.
 */
#include "evaluate/ui/preview_dlg.h"

#include <utility>

#include "dialog_support.h"
#include "host_api/host_interface.h"
#include "mfc/app.h"
#include "mfc/wait_cursor.h"
#include "settings/reg_key_helper.h"
#include "win/resource.h"
#include "win/window.h"

namespace {

// The tool buttons' icons, in the order of the buttons.
constexpr int kButtonIcons[4] = {7069, 7064, 7066, 7068};
// Must stay in the order of kButtonIcons and of the buttons array in OnInitDialog, as one index
// serves all three.
constexpr int kButtonIds[4] = {CPreviewDlg::kIdPan, CPreviewDlg::kIdZoom, CPreviewDlg::kIdZoomExtents,
                               CPreviewDlg::kIdZoomWidth};

}  // namespace

// Tool buttons and context menu entries have separate ids but share handlers; the preview's
// context menu sends its commands to this dialog.
BEGIN_MESSAGE_MAP(CPreviewDlg, CDialog)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &CPreviewDlg::OnKeepFocus)
  ON_MESSAGE(CPreviewDlg::kPreviewReady, &CPreviewDlg::OnPreviewReady)
  ON_COMMAND(CPreviewDlg::kIdPan, &CPreviewDlg::OnPan)
  ON_COMMAND(CPreviewDlg::kMenuPan, &CPreviewDlg::OnPan)
  ON_COMMAND(CPreviewDlg::kIdZoom, &CPreviewDlg::OnZoom)
  ON_COMMAND(CPreviewDlg::kMenuZoom, &CPreviewDlg::OnZoom)
  ON_COMMAND(CPreviewDlg::kIdZoomExtents, &CPreviewDlg::OnZoomExtents)
  ON_COMMAND(CPreviewDlg::kMenuZoomExtents, &CPreviewDlg::OnZoomExtents)
  ON_COMMAND(CPreviewDlg::kIdZoomWidth, &CPreviewDlg::OnZoomWidth)
  ON_COMMAND(CPreviewDlg::kMenuZoomWidth, &CPreviewDlg::OnZoomWidth)
  ON_COMMAND(CPreviewDlg::kMenuClose, &CPreviewDlg::OnCloseCommand)
END_MESSAGE_MAP()

CPreviewDlg::CPreviewDlg(CWnd* owner, std::string registryKey, CPreviewWorker::Rebuild rebuild)
    : CDialog(IDD, owner),
      m_registryKey(std::move(registryKey)),
      m_owner(owner),
      m_worker(&m_preview.Status(), std::move(rebuild)) {
  m_preview.SetList(&m_list);
}

CPreviewDlg::~CPreviewDlg() {
  DestroyPreview();
  // DestroyPreview returns early when there is no window, so the worker is stopped here in any
  // case.
  m_worker.Stop();
}

// A second call while the window exists keeps that window and its old parent, and still reports
// success.
BOOL CPreviewDlg::CreatePreview(CWnd* parent) {
  if (m_hWnd != nullptr) return TRUE;
  m_pParentWnd = parent;
  return Create(IDD, parent);
}

void CPreviewDlg::DestroyPreview() {
  if (m_hWnd == nullptr) return;
  {
    CWaitCursor wait;
    // The worker must be stopped while the window still exists, because its results are reported
    // to that window.
    m_worker.Stop();
  }
  DestroyWindow();
}

BOOL CPreviewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const HINSTANCE resources = AfxGetResourceHandle();
  qor::evaluate::ui::SetLibraryIcon(*this);
  CButton* buttons[4] = {&m_pan, &m_zoom, &m_zoomExtents, &m_zoomWidth};
  for (int i = 0; i < 4; ++i) {
    if (!buttons[i]->SubclassDlgItem(kButtonIds[i], this)) continue;
    buttons[i]->SetIcon(LoadIconA(resources, MAKEINTRESOURCEA(kButtonIcons[i])));
  }
  if (m_preview.SubclassDlgItem(kIdPreview, this)) {
    m_preview.SetResources(resources);
    CRect client;
    m_preview.GetClientRect(&client);
    // A control attached after its creation has missed its first WM_SIZE. Without this one the
    // preview would not know its client height, and zooming by wheel or drag does nothing at
    // height 0.
    m_preview.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  }
  LoadPlacement();
  CWnd* parent = GetParent();
  m_worker.SetOwner(parent != nullptr ? parent->GetSafeHwnd() : nullptr);
  // Started last, when the controls are attached and the worker knows its owner window.
  m_worker.Start();
  return TRUE;
}

void CPreviewDlg::LoadPlacement() {
  if (m_registryKey.empty()) {
    SetWindowPos(nullptr, 0, 0, kDefaultWidth, kDefaultHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // If the key cannot be opened, these values apply: top left corner at 0, 0 and the default size.
  DWORD values[4] = {0, 0, kDefaultWidth, kDefaultHeight};
  RegKeyHelper keys(m_registryKey.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (keys.Open("")) {
    keys.ReadDword("posX", &values[0]);
    keys.ReadDword("posY", &values[1]);
    keys.ReadDword("width", &values[2]);
    keys.ReadDword("height", &values[3]);
  }
  // The values are the window's signed coordinates, stored as double words.
  MoveWindow(static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
             static_cast<int>(values[3]));
}

// Needs a live window for GetWindowRect. A left edge of -200, as on a second screen, is stored as
// 4294967096 and turns back into -200 in LoadPlacement.
void CPreviewDlg::SavePlacement() const {
  if (m_registryKey.empty()) return;
  CRect rect;
  GetWindowRect(&rect);
  RegKeyHelper keys(m_registryKey.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  if (!keys.Open("")) return;
  // A window's placement is a convenience: one not kept loses no result.
  static_cast<void>(keys.WriteDword("posX", static_cast<DWORD>(rect.left)) &&
                    keys.WriteDword("posY", static_cast<DWORD>(rect.top)) &&
                    keys.WriteDword("width", static_cast<DWORD>(rect.Width())) &&
                    keys.WriteDword("height", static_cast<DWORD>(rect.Height())));
}

BOOL CPreviewDlg::PreTranslateMessage(MSG* pMsg) {
  // Swallowed here, since the dialog would otherwise treat Escape as Cancel.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) return TRUE;
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
    // F5 is sent, not posted, so the owner has handled it before this returns.
    if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr) m_owner->SendMessage(kOwnerEvalChanged, 0, 0);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

// The base class is not called, so the window stays until the owner destroys it.
void CPreviewDlg::OnClose() {
  if (m_owner != nullptr && m_owner->GetSafeHwnd() != nullptr) m_owner->SendMessage(kPreviewClosed, 0, 0);
}

void CPreviewDlg::OnDestroy() {
  m_worker.Stop();
  // Has to happen here, while the window still has a rectangle to read.
  SavePlacement();
  CDialog::OnDestroy();
}

void CPreviewDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  const HWND panButton = ::GetDlgItem(m_hWnd, kIdPan);
  // WM_SIZE can arrive before the controls exist or are attached.
  if (m_preview.GetSafeHwnd() == nullptr || panButton == nullptr) return;
  RECT button;
  ::GetWindowRect(panButton, &button);
  // Leaves room for the button row and 2 pixels: a client height of 600 and buttons 28 high give
  // 570.
  const int height = cy - (button.bottom - button.top + 2);
  m_preview.SetWindowPos(nullptr, 0, 0, cx, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CPreviewDlg::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CDialog::OnGetMinMaxInfo(lpMMI);
  lpMMI->ptMinTrackSize.x = kMinWidth;
  lpMMI->ptMinTrackSize.y = kMinHeight;
}

LRESULT CPreviewDlg::OnKeepFocus(WPARAM, LPARAM) { return 1; }

LRESULT CPreviewDlg::OnPreviewReady(WPARAM, LPARAM) {
  if (m_hWnd == nullptr) return 1;
  // Only the first result fits the view; later ones keep the pan and zoom the user has chosen.
  if (m_firstRebuild) m_preview.ZoomExtents();
  m_firstRebuild = false;
  if (m_preview.GetSafeHwnd() != nullptr) m_preview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  return 1;
}

void CPreviewDlg::OnPan() {
  m_preview.SetMode(CPreview::kPan);
  // The focus moves from the button to the preview, because Windows sends wheel messages to the
  // focused window.
  if (m_preview.GetSafeHwnd() != nullptr) m_preview.SetFocus();
}

void CPreviewDlg::OnZoom() {
  m_preview.SetMode(CPreview::kZoom);
  if (m_preview.GetSafeHwnd() != nullptr) m_preview.SetFocus();
}

void CPreviewDlg::OnZoomExtents() {
  m_preview.ZoomExtents();
  if (m_preview.GetSafeHwnd() != nullptr) m_preview.SetFocus();
}

void CPreviewDlg::OnZoomWidth() {
  m_preview.ZoomWidth();
  if (m_preview.GetSafeHwnd() != nullptr) m_preview.SetFocus();
}

// Takes the same way as the window's close button, so the owner is told here too.
void CPreviewDlg::OnCloseCommand() { SendMessage(WM_CLOSE, 0, 0); }

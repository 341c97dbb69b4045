/*
 * Hosts the property sheet in a small popup frame that is hidden rather than destroyed when the
 * user closes it. OnCreate builds the sheet, fits the frame around it and restores the stored
 * corner, which OnDestroy writes back. Closing, Enter and Escape all go through SyncItem, where
 * load 0 stores the edits and 1 reads the record again, and a result of -1 keeps the frame open.
 * m_pDocument is the document of the last SyncItem that reached the sheet. The other methods pass
 * requests on to the sheet's pages.
 */
#include "item_property_frame.h"

#include <array>
#include <cstdint>
#include <optional>

#include "db_tree_view.h"
#include "manager_app.h"
#include "manager_key.h"
#include "settings_not_written.h"
#include "window_settings.h"
#include "win/registry.h"

namespace {

constexpr UINT IDS_FRAME_CAPTION = 61224;
constexpr std::uint32_t kSettingFrameOpen = 1u << 15;
constexpr char kPlaceValue[] = "PropsPos";
constexpr DWORD kPlaceSize = 8;

// The stored top-left corner (window_settings.h).
std::optional<POINT> ReadPlace() {
  HKEY key = qor::manager::OpenManagerKey(KEY_READ);
  if (key == nullptr) return std::nullopt;
  std::optional<POINT> corner = qor::manager::ReadPropsPos(key);
  RegCloseKey(key);
  return corner;
}

// Whether the corner was written.
bool WritePlace(CPoint corner) {
  std::array<BYTE, kPlaceSize> bytes{};
  const std::uint32_t words[] = {static_cast<std::uint32_t>(corner.x), static_cast<std::uint32_t>(corner.y)};
  // Writes x and then y, each with its lowest byte first: x = 300 (0x12C) gives 2C 01 00 00. The
  // cast to unsigned keeps the bits of a negative coordinate, as on a monitor left of the main
  // one.
  for (size_t i = 0; i < kPlaceSize; ++i) bytes[i] = static_cast<BYTE>(words[i / 4] >> (8 * (i % 4)));
  return qor::manager::WriteManagerValue(kPlaceValue, REG_BINARY, bytes.data(), kPlaceSize);
}

}  // namespace

IMPLEMENT_DYNAMIC(CPFrame, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CPFrame, CMiniFrameWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_ACTIVATE()
  ON_WM_KEYDOWN()
  ON_WM_DESTROY()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

PropertyFrameLink* CPFrame::Make(CWnd* treeView) {
  auto* frame = new CPFrame(treeView);
  CString title;
  title.LoadString(IDS_FRAME_CAPTION);
  if (!frame->Create(nullptr, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, CFrameWnd::rectDefault, treeView)) {
    delete frame;
    return nullptr;
  }
  return frame;
}

CPFrame::CPFrame(CWnd* treeView) : m_pTreeView(treeView) {}

CPFrame::~CPFrame() {
  if (m_hWnd != nullptr) DestroyWindow();
}

int CPFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  m_pSheet = new CPSheet(this, m_pTreeView);
  if (!m_pSheet->Create(this, WS_CHILD | WS_VISIBLE)) {
    delete m_pSheet;
    m_pSheet = nullptr;
    return -1;
  }
  CRect sheet;
  m_pSheet->GetWindowRect(&sheet);
  CRect frame = sheet;
  // Grows the sheet's rectangle by the frame's borders and caption, so that the client area comes
  // out exactly as large as the sheet.
  CalcWindowRect(&frame, CWnd::adjustBorder);
  const std::optional<POINT> corner = ReadPlace();
  const bool placed = corner.has_value();
  if (placed) frame.OffsetRect(CPoint(*corner) - frame.TopLeft());
  SetWindowPos(nullptr, frame.left, frame.top, frame.Width(), frame.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  m_pSheet->SetWindowPos(nullptr, 0, 0, sheet.Width(), sheet.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  // Comes after the sizing, because centring works from the window's size.
  if (!placed) CenterWindow();
  return 0;
}

void CPFrame::OnDestroy() {
  // Read before the base class handles the message, while the window still has its place.
  CRect frame;
  GetWindowRect(&frame);
  if (!WritePlace(frame.TopLeft())) qor::manager::SettingNotWritten(*this);
  CMiniFrameWnd::OnDestroy();
  m_pSheet = nullptr;  // goes with its window, right after this one's
}

void CPFrame::OnClose() {
  // Never destroyed by closing: hidden, unless the user keeps the edits open.
  if (SyncItem(m_pDocument, 0) == -1) return;
  Hide();
}

void CPFrame::Hide() {
  // A hidden frame is not open: the next start does not open it again.
  DbTreeView::s_settings &= ~kSettingFrameOpen;
  ShowWindow(SW_HIDE);
}

void CPFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  CMiniFrameWnd::OnActivate(nState, pWndOther, bMinimized);
  if (m_pSheet != nullptr && m_pSheet->GetSafeHwnd() != nullptr) {
    // Windows sends WM_ACTIVATE to top-level windows only, so the sheet, a child window, learns of
    // it from here.
    m_pSheet->SendMessage(WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(nState), static_cast<WORD>(bMinimized)),
                          reinterpret_cast<LPARAM>(pWndOther != nullptr ? pWndOther->GetSafeHwnd() : nullptr));
  }
}

void CPFrame::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_RETURN) {
    // Enter stores the edits. With -1 the frame stays open with them; any other result hides it,
    // and a nonzero one first makes the tree refresh.
    const int stored = SyncItem(m_pDocument, 0);
    if (stored != -1) {
      if (m_pDocument != nullptr && m_pDocument->m_readOnly) {
        // Nothing can be stored: the frame shows the stored values again, and the tree keeps them.
        SyncItem(m_pDocument, 1);
      } else if (stored != 0 && m_pTreeView != nullptr) {
        m_pTreeView->SendMessage(WM_COMMAND, CPSheet::kRefreshCommand);
      }
      Hide();
    }
  } else if (nChar == VK_ESCAPE) {
    // Reading the record again drops the edits. It has to come before Hide, because SyncItem does
    // nothing once the sheet is no longer visible.
    SyncItem(m_pDocument, 1);
    Hide();
  }
  CMiniFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CPFrame::PreTranslateMessage(MSG* pMsg) {
  // Enter and Escape in the pages are the frame's keys, unless the control they reach wants them itself.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) &&
      pMsg->hwnd != m_hWnd && ::IsChild(m_hWnd, pMsg->hwnd)) {
    // Asks the control itself: a multi-line edit, for example, wants all keys and so keeps its
    // Enter. Otherwise the key goes to OnKeyDown, and TRUE stops it from reaching the control as
    // well.
    const LRESULT wants = ::SendMessageA(pMsg->hwnd, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg));
    if ((wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) == 0) {
      SendMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
      return TRUE;
    }
  }
  return CMiniFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CPFrame::OnHelpInfo(HELPINFO* info) { return HelpOnWindow(info); }

int CPFrame::SyncItem(DbDoc* document, int load) {
  // A hidden sheet counts as nothing to do, and 0 lets OnClose and OnKeyDown go on to hide the
  // frame. m_pDocument then keeps its earlier value.
  if (m_pSheet == nullptr || !m_pSheet->IsWindowVisible() || document == nullptr ||
      document->m_pDatabase == nullptr) {
    return 0;
  }
  m_pDocument = document;
  return m_pSheet->SyncItem(document, load);
}

void CPFrame::RequestListRefill() {
  // Only sets the flag; the lists are filled by the index page's next load, which clears it.
  if (m_pSheet != nullptr) m_pSheet->m_index.m_refillLists = 1;
}

void CPFrame::ShowDefinition(int definition) {
  // The page may not have a window yet even when the sheet exists, and the request is then
  // dropped.
  if (m_pSheet != nullptr && m_pSheet->m_items.GetSafeHwnd() != nullptr) m_pSheet->m_items.ShowDefinition(definition);
}

void CPFrame::SelectParameterRow(int part) {
  if (m_pSheet != nullptr && m_pSheet->m_items.GetSafeHwnd() != nullptr) m_pSheet->m_items.SelectParameterRow(part);
}

bool CPFrame::ShowsRecord() { return m_pSheet != nullptr && m_pSheet->GetPageSet() != CPSheet::kNothingSet; }

CString CPFrame::Name() { return m_pSheet != nullptr ? m_pSheet->m_index.Name() : CString(); }

int CPFrame::Icon() { return m_pSheet != nullptr ? m_pSheet->m_index.Icon() : 0; }

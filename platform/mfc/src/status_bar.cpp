// Status bars (see mfc/status_bar.h).
#include "mfc/status_bar.h"

#include <climits>

#include "mfc/cmd_ui.h"
#include "mfc/dc.h"
#include "mfc/frame_wnd.h"
#include "win/commctrl_common.h"
#include "win/control_statusbar.h"
#include "win/input.h"

namespace {

// Keeps a list of panes and mirrors it into the common status bar control. SetIndicators builds
// the list from string ids, and UpdateParts turns the pane widths into the right edges the control
// wants, again after each WM_SIZE because they are counted from the window's right side.
// OnUpdateCmdUI offers each pane except separators to the command handlers through CStatusCmdUI,
// whose changes end in SetPaneText. The margin is added to the measured text width of each pane
// after the first.
constexpr int kPaneMargin = 8;

// The update of one pane.
class CStatusCmdUI : public CCmdUI {
 public:
  CStatusCmdUI(CStatusBar& bar, CString text) : m_bar(bar), m_text(std::move(text)) {}
  // A disabled pane is shown blank. Enabling it puts back the text given to the constructor, not
  // the text the pane showed last.
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    m_bar.SetPaneText(static_cast<int>(m_nIndex), bOn ? static_cast<LPCTSTR>(m_text) : "");
  }
  void SetCheck(int) override {}
  void SetText(LPCTSTR lpszText) override { m_bar.SetPaneText(static_cast<int>(m_nIndex), lpszText); }

 private:
  CStatusBar& m_bar;
  CString m_text;
};

// The key a key indicator shows the toggle of; 0 for the other panes.
int KeyOf(UINT id) {
  switch (id) {
    case ID_INDICATOR_CAPS: return VK_CAPITAL;
    case ID_INDICATOR_NUM: return VK_NUMLOCK;
    case ID_INDICATOR_SCRL: return VK_SCROLL;
    default: return 0;
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
  ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
  // The CCS_ styles stop the control from placing and sizing itself, which leaves its position to
  // the owner's layout.
  const DWORD style = SplitStyle(dwStyle) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  return CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  if (lpIDArray == nullptr || nIDCount <= 0) return FALSE;
  m_panes.clear();
  CClientDC dc(this);
  for (int i = 0; i < nIDCount; ++i) {
    Pane pane;
    pane.id = lpIDArray[i];
    // Separators have no string. Another id whose string cannot be loaded ends the call with
    // FALSE.
    if (pane.id != ID_SEPARATOR && !pane.text.LoadString(pane.id)) return FALSE;
    // The first pane gets no width of its own because it takes the room the others leave.
    pane.width = i == 0 ? 0 : dc.GetTextExtent(pane.text).cx + kPaneMargin;
    m_panes.push_back(pane);
  }
  UpdateParts();
  // The texts follow UpdateParts because the control must have its parts before they can hold
  // text.
  for (int i = 0; i < GetCount(); ++i) SetPaneText(i, m_panes[static_cast<size_t>(i)].text);
  return TRUE;
}

// Walks from the last pane to the first. With a client width of 300 and widths 0, 50 and 40, the
// edges come out as 210, 260 and -1.
void CStatusBar::UpdateParts() {
  if (m_hWnd == nullptr || m_panes.empty()) return;
  CRect client;
  GetClientRect(&client);
  std::vector<int> rights(m_panes.size());
  int right = client.Width();
  for (size_t i = m_panes.size(); i-- > 0;) {
    // An edge of -1 makes the control run the last part to the window's right border.
    rights[i] = i + 1 == m_panes.size() ? -1 : right;
    if (i > 0) right -= m_panes[i].width;
  }
  SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
  CControlBar::OnSize(nType, cx, cy);
  UpdateParts();
}

// Answers the first match, so ID_SEPARATOR finds the first separator; -1 means no pane has the id.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if (m_panes[i].id == nIDFind) return static_cast<int>(i);
  }
  return -1;
}

// An index out of range gets the same answer as a separator.
UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].id : ID_SEPARATOR;
}

// A null text clears the pane. The last parameter is ignored.
BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  return static_cast<BOOL>(SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex),
                                       reinterpret_cast<LPARAM>(lpszNewText != nullptr ? lpszNewText : "")));
}

CString CStatusBar::GetPaneText(int nIndex) const {
  auto* self = const_cast<CStatusBar*>(this);
  // The low word holds the length; the high word holds the drawing style and must be dropped.
  const int length = LOWORD(self->SendMessage(SB_GETTEXTLENGTHA, static_cast<WPARAM>(nIndex), 0));
  // One byte more than the length, for the terminator the control writes.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  self->SendMessage(SB_GETTEXTA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text.data()));
  return CString(text.c_str());
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
  const_cast<CStatusBar*>(this)->SendMessage(SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

// Stretching asks for SHRT_MAX, meaning as wide as the owner allows; otherwise the present window
// width is kept.
CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL) {
  CRect rect;
  GetWindowRect(&rect);
  return CSize(bStretch ? SHRT_MAX : rect.Width(), qor::win::StatusBarHeight(m_hWnd));
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
  for (size_t i = 0; i < m_panes.size(); ++i) {
    if (m_panes[i].id == ID_SEPARATOR) continue;
    // The stored text is the one loaded by SetIndicators, so Enable(TRUE) brings that string back.
    CStatusCmdUI state(*this, m_panes[i].text);
    state.m_pOther = this;
    state.m_nID = m_panes[i].id;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    // FALSE keeps a pane without a handler from being disabled, so its text stays.
    const BOOL handled = state.DoUpdate(pTarget, FALSE);
    const int key = KeyOf(m_panes[i].id);
    // Key indicators that no handler claimed follow the keyboard: the low bit of GetKeyState is
    // the toggle, so the text shows while the lock is on.
    if (!handled && key != 0) state.Enable((::GetKeyState(key) & 1) != 0);
  }
}

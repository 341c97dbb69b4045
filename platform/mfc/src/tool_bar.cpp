// Toolbars (see mfc/tool_bar.h).
#include "mfc/tool_bar.h"

#include <climits>
#include <cstring>
#include <vector>

#include "mfc/cmd_ui.h"
#include "mfc/frame_wnd.h"
#include "mfc/module_state.h"
#include "win/commctrl_common.h"
#include "win/control_tooltip.h"
#include "win/resource.h"

namespace {

// The update of one toolbar button.
class CToolCmdUI : public CCmdUI {
 public:
  explicit CToolCmdUI(CToolBar& bar) : m_bar(bar) {}
  // The message addresses the button by command id, not by its index in the bar.
  void Enable(BOOL bOn) override {
    m_bEnableChanged = TRUE;
    m_bar.SendMessage(TB_ENABLEBUTTON, m_nID, bOn ? TRUE : FALSE);
  }
  // Takes 0 for unchecked, 1 for checked and 2 for indeterminate. The check message covers only
  // the first two, so the third is set through the state bits.
  void SetCheck(int nCheck) override {
    m_bar.SendMessage(TB_CHECKBUTTON, m_nID, nCheck == 1 ? TRUE : FALSE);
    const LRESULT state = m_bar.SendMessage(TB_GETSTATE, m_nID, 0);
    // A negative state means no button has this id; writing it back would set meaningless bits.
    if (state < 0) return;
    const BYTE indeterminate = nCheck == 2 ? TBSTATE_INDETERMINATE : 0;
    // Swaps only the indeterminate bit, so the enabled and checked bits just read are kept.
    m_bar.SendMessage(TB_SETSTATE, m_nID, (state & ~TBSTATE_INDETERMINATE) | indeterminate);
  }
  // A radio mark looks the same as a check on a toolbar button.
  void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
  void SetText(LPCTSTR) override {}

 private:
  CToolBar& m_bar;
};

// Added to the image's width and height to give the button size.
constexpr int kButtonMargin = 7;

}  // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
  ON_NOTIFY_REFLECT_EX(TTN_NEEDTEXTA, &CToolBar::OnNeedText)
END_MESSAGE_MAP()

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

// The rectangle parameter is ignored and the window starts empty. The control asks for tip texts
// only with TBSTYLE_TOOLTIPS, which is taken from the bar's own CBRS_TOOLTIPS.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID) {
  DWORD style = SplitStyle(dwStyle) | dwCtrlStyle | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  if (m_dwStyle & CBRS_TOOLTIPS) style |= TBSTYLE_TOOLTIPS;
  if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
  // Must be sent before any button is added, as it tells the control which layout of TBBUTTON to
  // expect.
  SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  return TRUE;
}

// The resource is a run of words: the number 1, the image width, the image height, the button
// count, then one command id per button. SetButtons makes the buttons once the sizes and images
// are in place.
BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  const HINSTANCE instance = AfxGetResourceHandle();
  HRSRC found = ::FindResourceA(instance, MAKEINTRESOURCEA(nIDResource), RT_TOOLBAR);
  if (found == nullptr) return FALSE;
  const auto* words = static_cast<const WORD*>(::LockResource(::LoadResource(instance, found)));
  const DWORD size = ::SizeofResource(instance, found);
  // The size test covers the four header words, so it has to pass before any of them is read.
  if (words == nullptr || size < 4 * sizeof(WORD) || words[0] != 1) return FALSE;
  const int count = words[3];
  // Keeps the count from reaching past the resource: 5 buttons need (4 + 5) * 2 = 18 bytes.
  if (size < (4 + static_cast<DWORD>(count)) * sizeof(WORD)) return FALSE;
  const int width = words[1], height = words[2];
  // The image size must be set before the bitmap is added, because the control cuts the strip into
  // images of that size.
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(width, height));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(width + kButtonMargin, height + kButtonMargin));
  std::vector<UINT> ids(words + 4, words + 4 + count);
  int images = 0;
  // Separators have no image, so two commands with a separator between them count as 2.
  for (UINT id : ids) images += id != ID_SEPARATOR ? 1 : 0;
  // The bitmap is looked up under the same resource id as the toolbar.
  TBADDBITMAP bitmap{instance, nIDResource};
  SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&bitmap));
  return SetButtons(ids.data(), count);
}

// Replaces all existing buttons. A null array gives nIDCount separators.
BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
  while (SendMessage(TB_BUTTONCOUNT, 0, 0) > 0) SendMessage(TB_DELETEBUTTON, 0, 0);
  int image = 0;
  for (int i = 0; i < nIDCount; ++i) {
    TBBUTTON button{};
    const UINT id = lpIDArray != nullptr ? lpIDArray[i] : ID_SEPARATOR;
    if (id == ID_SEPARATOR) {
      button.fsStyle = TBSTYLE_SEP;
    } else {
      // Images go to commands in order and separators use none, so the bitmap strip must follow
      // the order of the commands.
      button.iBitmap = image++;
      button.idCommand = static_cast<int>(id);
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = TBSTYLE_BUTTON;
    }
    if (!SendMessage(TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button))) return FALSE;
  }
  return TRUE;
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
  return static_cast<int>(const_cast<CToolBar*>(this)->SendMessage(TB_COMMANDTOINDEX, nIDFind, 0));
}

// A failed lookup and a separator give the same answer, so callers cannot tell a bad index from a
// gap.
UINT CToolBar::GetItemID(int nIndex) const {
  TBBUTTON button{};
  if (!const_cast<CToolBar*>(this)->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex),
                                                reinterpret_cast<LPARAM>(&button))) {
    return ID_SEPARATOR;
  }
  return (button.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(button.idCommand);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
  TBBUTTON button{};
  if (!const_cast<CToolBar*>(this)->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex),
                                                reinterpret_cast<LPARAM>(&button))) {
    return 0;
  }
  // Packs the style into the low word and the state into the high word, where SetButtonStyle looks
  // for it.
  return MAKELONG(button.fsStyle, button.fsState);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
  const UINT id = GetItemID(nIndex);
  // Only the state half is applied. The message needs a command id, so separators are left alone.
  if (id != ID_SEPARATOR) SendMessage(TB_SETSTATE, id, HIWORD(nStyle));
}

int CToolBar::GetCount() const { return static_cast<int>(const_cast<CToolBar*>(this)->SendMessage(TB_BUTTONCOUNT, 0, 0)); }

// The right edge of the last button serves as the width, which is 0 for an empty bar; stretching
// asks for SHRT_MAX instead.
CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL) {
  const int count = GetCount();
  int width = 0;
  RECT item{};
  if (count > 0 && SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&item))) {
    width = item.right;
  }
  const LRESULT size = SendMessage(TB_GETBUTTONSIZE, 0, 0);
  // The high word of the button size is the height.
  return CSize(bStretch ? SHRT_MAX : width, HIWORD(size));
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
  CToolCmdUI state(*this);
  state.m_pOther = this;
  state.m_nIndexMax = static_cast<UINT>(GetCount());
  // The update object's own index drives the loop, so handlers see the position of the button
  // being updated.
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
    if (state.m_nID == ID_SEPARATOR) continue;
    state.DoUpdate(pTarget, bDisableIfNoHndler);
  }
}

// Supplies a tip from the command's string, where the part after the line break is the tip: "Open
// a file\nOpen" breaks at index 11 and gives "Open". Without a break, or without a string, the tip
// is empty.
BOOL CToolBar::OnNeedText(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
  const auto id = static_cast<UINT>(pNMHDR->idFrom);
  CString full;
  full.LoadString(id);
  const int lineBreak = full.Find('\n');
  m_tip = lineBreak >= 0 ? full.Mid(lineBreak + 1) : CString();
  // The control reads this pointer after the handler returns, so the text lives in a member and
  // not in a local; the next request overwrites it.
  info->lpszText = const_cast<LPSTR>(static_cast<LPCTSTR>(m_tip));
  // With CBRS_FLYBY the frame is also sent the command id, so that it can show the command's
  // message while the tip is up.
  if (m_dwStyle & CBRS_FLYBY) {
    if (CFrameWnd* frame = GetParentFrame()) frame->SendMessage(WM_SETMESSAGESTRING, id, 0);
  }
  *pResult = 0;
  return TRUE;
}

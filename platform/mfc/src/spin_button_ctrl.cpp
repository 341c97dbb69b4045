// CSpinButtonCtrl: the up-down control's messages as members.
#include "mfc/spin_button_ctrl.h"

// Wraps the up-down control by turning each member into one UDM_ message. Ranges and positions
// come in two forms: the older messages pack 16-bit values into words, and those ending in 32
// carry full integers. No state is kept here, so the control holds the range, position, buddy and
// accelerators.
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(UPDOWN_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

// The message wants the upper limit in the low word and the lower limit in the high word.
// SetRange(-5, 100) sends 100 low and 0xFFFB high.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) {
  SendMessage(UDM_SETRANGE, 0, MAKELPARAM(static_cast<WORD>(nUpper), static_cast<WORD>(nLower)));
}
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}
DWORD CSpinButtonCtrl::GetRange() const { return static_cast<DWORD>(SendMessage(UDM_GETRANGE)); }
// Unpacks in the same order as SetRange packs. The casts to short bring back the sign: 0xFFFB
// becomes -5, where a plain widening would give 65531.
void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const {
  DWORD range = GetRange();
  nLower = static_cast<short>(HIWORD(range));
  nUpper = static_cast<short>(LOWORD(range));
}
// The control writes both limits through the pointers, so neither is cut to 16 bits.
void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const {
  SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), reinterpret_cast<LPARAM>(&nUpper));
}
// Only the low 16 bits of nPos are sent; use SetPos32 beyond the short range. The previous
// position comes back sign-extended from the low word.
int CSpinButtonCtrl::SetPos(int nPos) {
  return static_cast<short>(LOWORD(SendMessage(UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(nPos), 0))));
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS)); }
int CSpinButtonCtrl::SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
int CSpinButtonCtrl::GetPos32(LPBOOL lpbError) const {
  return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  auto previous = reinterpret_cast<HWND>(
      SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy != nullptr ? pWndBuddy->GetSafeHwnd() : nullptr)));
  return previous != nullptr ? CWnd::FromHandle(previous) : nullptr;
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
  auto buddy = reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY));
  return buddy != nullptr ? CWnd::FromHandle(buddy) : nullptr;
}
// nAccel is the number of entries in the pAccel array, not an index into it.
BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel) {
  return static_cast<BOOL>(SendMessage(UDM_SETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
}
UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const {
  return static_cast<UINT>(SendMessage(UDM_GETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
}
int CSpinButtonCtrl::SetBase(int nBase) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(nBase))); }
UINT CSpinButtonCtrl::GetBase() const { return static_cast<UINT>(SendMessage(UDM_GETBASE)); }

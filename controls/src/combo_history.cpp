/*
 * Gives a combo box a history whose entries can be ordered, deleted, shown in a tool tip and kept
 * in a settings store. Text comes in through TextToEntry, which yields a display text and a code,
 * and InsertEntry places it by means of Compare. EntryToValue turns a listed entry back into its
 * value for reading, saving and validity checks. A derived class changes the kind of entry by
 * overriding these operations. Each item's data joins the code with a sequence number from
 * useCounter_, from which SaveHistory rebuilds the order of adding.
 */
#include "controls/combo_history.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "controls/combo_list.h"
#include "win/codepage.h"
#include "win/message_box.h"
#include "win/messages.h"
#include "win/window.h"

IMPLEMENT_DYNAMIC(comboHistory, CComboBox)

BEGIN_MESSAGE_MAP(comboHistory, CComboBox)
  ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, &comboHistory::OnDropDown)
  ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &comboHistory::OnEditChange)
  ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, &comboHistory::OnEditChange)
  ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, &comboHistory::OnEditChange)
  ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, &comboHistory::OnLoseFocus)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr const char* kHistorySuffix = "_CB_HST";
constexpr const char* kActiveSuffix = "_CB_ACT";

// Item data holds the sequence number in the high word and the code in the low word: code 0x0500
// with sequence 3 is stored as 0x00030500.
WORD SequenceOf(DWORD data) { return HIWORD(data); }
WORD CodeOf(DWORD data) { return LOWORD(data); }

bool IsMouseMessage(UINT message) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return true;
    default:
      return false;
  }
}

// The window class is compared, so check boxes and radio buttons count too. If the class name
// cannot be read, name stays empty and the answer is false.
bool IsButton(const CWnd* wnd) {
  char name[64] = {};
  ::GetClassNameA(wnd->GetSafeHwnd(), name, sizeof name);
  return qor::win::EqualNoCase(name, "Button");
}

}  // namespace

comboHistory::comboHistory(int maxCount, DWORD flags) : maxCount_(maxCount), flags_(flags) {}

comboHistory::~comboHistory() {
  // The window goes while the object is whole, so that its handlers still run.
  DestroyWindow();
}

// ---- the entry operations of the base class ----

bool comboHistory::TextToEntry(const char* text, CString& display, WORD& code, int) {
  if (text == nullptr || *text == '\0') return false;
  display = text;
  code = 0;
  return true;
}

bool comboHistory::EntryToValue(const char* display, CString& value, DWORD, int) {
  if (display == nullptr || *display == '\0') return false;
  value = display;
  return true;
}

// InsertEntry reads the sign: 0 means the text is already listed, a positive result moves on to
// the next entry, a negative one puts the new entry before the listed one.
int comboHistory::Compare(const char* newDisplay, const char* listedDisplay, DWORD, DWORD, WORD newWord,
                          WORD listedWord) {
  switch (SortModeOf()) {
    case sortText:
      return lstrcmpiA(newDisplay, listedDisplay);
    case sortFurtherWords:
      if (lstrcmpiA(newDisplay, listedDisplay) == 0) return 0;
      // Different texts with equal words must not give 0, or InsertEntry would drop the new text
      // as a duplicate.
      if (newWord == listedWord) return 1;
      return newWord < listedWord ? -1 : 1;
    default:
      // Insertion order: the new entry goes after every other one.
      return lstrcmpiA(newDisplay, listedDisplay) == 0 ? 0 : 1;
  }
}

// ---- list helpers ----

CString comboHistory::ItemText(int index) const {
  CString text;
  if (index >= 0 && index < GetCount()) GetLBText(index, text);
  return text;
}

// The low two bits hold a number, not separate flags, so they are compared as a whole; testing a
// single bit would match other styles too.
bool comboHistory::IsDropDownList() const { return (GetStyle() & 0x3) == CBS_DROPDOWNLIST; }

// Control 1001 with the history suffix gives "#1001_CB_HST". Without a window the id is taken as
// 0.
CString comboHistory::MakeKeyName(const char* suffix) const {
  CString name;
  name.Format("#%i%s", m_hWnd != nullptr ? GetDlgCtrlID() : 0, suffix != nullptr ? suffix : "");
  return name;
}

CString comboHistory::HistoryName(const char* name) const {
  return name != nullptr ? CString(name) : MakeKeyName(kHistorySuffix);
}

// HistoryName leaves a given name bare, so the suffix keeps the two values apart: "Recent" for the
// list, "Recent_CB_ACT" for the active text.
CString comboHistory::ActiveName(const char* name) const {
  if (name == nullptr) return MakeKeyName(kActiveSuffix);
  CString active(name);
  active += kActiveSuffix;
  return active;
}

int comboHistory::FindByCode(WORD code) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    if (CodeOf(static_cast<DWORD>(GetItemData(i))) == code) return i;
  }
  return -1;
}

int comboHistory::CountValid() {
  int valid = 0;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    CString value;
    if (EntryToValue(ItemText(i), value, static_cast<DWORD>(GetItemData(i)), 0)) ++valid;
  }
  return valid;
}

// ---- insertion ----

bool comboHistory::InsertEntry(const char* display, WORD code, bool select) {
  if (display == nullptr || *display == '\0') return false;
  const WORD sequence = static_cast<WORD>(useCounter_++);
  const DWORD data = MAKELONG(code, sequence);
  const int count = GetCount();
  int index = count;
  bool same = false;
  // The scan stops at the first entry the new one does not have to follow. With sortText and the
  // entries A and C, B passes A and lands at index 1, while "a" matches A and adds nothing.
  for (int i = 0; i < count; ++i) {
    const DWORD listedData = static_cast<DWORD>(GetItemData(i));
    const int order = Compare(display, ItemText(i), data, listedData, sequence, SequenceOf(listedData));
    if (order > 0) continue;
    index = i;
    same = order == 0;
    break;
  }
  if (!same) {
    // InsertString keeps the position found above even under CBS_SORT, which AddString would not.
    index = InsertString(index, display);
    if (index < 0) return false;
    SetItemData(index, data);
  }
  if (select) SetCurSel(index);
  return true;
}

bool comboHistory::AddToHistory(const char* text, bool select) {
  CString display;
  WORD code = 0;
  if (!TextToEntry(text, display, code, 0)) return false;
  return InsertEntry(display, code, select);
}

bool comboHistory::AddTypedText() {
  // A selected entry is in the list already. This also makes a second call after a successful add
  // do nothing, as when Enter adds the text and the loss of focus follows.
  if (GetCurSel() != CB_ERR) return false;
  CString text;
  GetWindowText(text);
  return AddToHistory(text, true);
}

// ---- values ----

bool comboHistory::GetValue(CString* value, WORD* code) {
  CString result;
  WORD resultCode = 0;
  const int selected = GetCurSel();
  if (selected != CB_ERR) {
    const DWORD data = static_cast<DWORD>(GetItemData(selected));
    if (!EntryToValue(ItemText(selected), result, data, 1)) return false;
    resultCode = CodeOf(data);
  } else {
    CString typed;
    GetWindowText(typed);
    CString display;
    if (!TextToEntry(typed, display, resultCode, 1)) return false;
    // The value is the text as typed; display may hold more, since a derived class can add to it.
    result = typed;
  }
  if (value != nullptr) *value = result;
  if (code != nullptr) *code = resultCode;
  return true;
}

bool comboHistory::SetValue(const char* value, bool add) {
  CString display;
  WORD code = 0;
  if (!TextToEntry(value, display, code, 0)) return false;
  // The selection is cleared first: AddTypedText does nothing while an entry is selected, and
  // SetCurSel(-1) empties the edit field, so it must not follow SetWindowText.
  SetCurSel(-1);
  if (!IsDropDownList()) {
    SetWindowText(value);
    if (add) AddTypedText();
  }
  UpdateToolTip();
  return true;
}

// Tries each entry at most once and wraps round at the end: with 4 entries and start 2 the order
// is 2, 3, 0, 1.
bool comboHistory::SelectValidFrom(int start) {
  const int count = GetCount();
  if (count <= 0) return false;
  start = std::clamp(start, 0, count - 1);
  for (int step = 0; step < count; ++step) {
    const int index = (start + step) % count;
    CString value;
    if (EntryToValue(ItemText(index), value, static_cast<DWORD>(GetItemData(index)), 1)) {
      SetCurSel(index);
      // SetCurSel sends no CBN_SELCHANGE, so the tool tip has to be refreshed here.
      UpdateToolTip();
      return true;
    }
  }
  return false;
}

// ---- loading and saving ----

bool comboHistory::LoadHistory(settingsStore& store, const char* name, bool loadActive) {
  useCounter_ = 1;
  std::unique_ptr<char*[]> texts;
  int count = 0;
  const bool listRead = store.ReadStringList(HistoryName(name), texts, count);
  if (listRead) {
    // Each text is added first and the count compared after: with the fixed entries already at the maximum, the
    // first text still comes in.
    for (int i = 0; i < count; ++i) {
      AddToHistory(texts[i], false);
      if (GetCount() >= maxCount_) break;
    }
  }
  bool activeRead = true;
  // The active text comes after the list, so that LoadActive can find it among the loaded entries.
  if (loadActive) activeRead = LoadActive(store, ActiveName(name));
  return listRead && activeRead;
}

bool comboHistory::LoadActive(settingsStore& store, const char* valueName) {
  std::unique_ptr<char[]> text;
  if (!store.ReadString(valueName != nullptr ? CString(valueName) : MakeKeyName(kActiveSuffix), text)) return false;
  CString display;
  WORD code = 0;
  if (!TextToEntry(text.get(), display, code, 0)) return false;
  const int found = FindStringExact(-1, display);
  if (found != CB_ERR) {
    SetCurSel(found);
  } else if (IsDropDownList()) {
    // A drop-down list has no edit field, so a text that is not listed must become an entry to be
    // shown.
    InsertEntry(display, code, true);
  } else {
    SetCurSel(-1);
    SetWindowText(display);
  }
  UpdateToolTip();
  return true;
}

bool comboHistory::SaveHistory(settingsStore& store, const char* name, bool saveActive) {
  std::vector<std::pair<WORD, CString>> used;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    const DWORD data = static_cast<DWORD>(GetItemData(i));
    CString value;
    if (EntryToValue(ItemText(i), value, data, 0)) used.emplace_back(SequenceOf(data), value);
  }
  // The list may be sorted by text, so the order of adding comes from the sequence numbers. These
  // can repeat, as LoadHistory restarts the count; a stable sort then keeps the list order.
  std::stable_sort(used.begin(), used.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const CString historyName = HistoryName(name);
  bool listWritten = false;
  if (!used.empty()) {
    const std::size_t kept = std::min(used.size(), static_cast<std::size_t>(std::max(maxCount_, 0)));
    std::vector<const char*> texts;
    // The pointers borrow from the strings in used, which must stay unchanged until the list is
    // written.
    for (std::size_t i = 0; i < kept; ++i) texts.push_back(used[i].second);
    listWritten = store.WriteStringList(historyName, texts.data(), static_cast<int>(texts.size()));
  } else {
    // An empty list answers false whether or not its empty value was written: nothing was kept to read back.
    static_cast<void>(store.WriteString(historyName, ""));
  }
  bool activeWritten = true;
  if (saveActive) activeWritten = SaveActive(store, ActiveName(name));
  return listWritten && activeWritten;
}

bool comboHistory::SaveActive(settingsStore& store, const char* valueName) {
  CString text;
  GetWindowText(text);
  const int selected = GetCurSel();
  const DWORD data = selected != CB_ERR ? static_cast<DWORD>(GetItemData(selected)) : 0;
  CString value;
  if (!EntryToValue(text, value, data, 0)) return false;
  return store.WriteString(valueName != nullptr ? CString(valueName) : MakeKeyName(kActiveSuffix), value);
}

// ---- keys ----

CWnd* comboHistory::NextFocusTarget() const {
  CWnd* parent = GetParent();
  if (parent == nullptr) return nullptr;
  // GetNextDlgTabItem takes a non-const pointer, which this is not in a const method.
  CWnd* self = CWnd::FromHandle(m_hWnd);
  CWnd* next = parent->GetNextDlgTabItem(self);
  // Passing over buttons ends at the latest when the search is back at this control.
  while ((flags_ & kSkipButtons) != 0 && next != nullptr && next->GetSafeHwnd() != m_hWnd && IsButton(next)) {
    next = parent->GetNextDlgTabItem(next);
  }
  if (next == nullptr || next->GetSafeHwnd() == m_hWnd) return nullptr;
  return next;
}

// The result tells whether the key is used up, not whether an entry went: an entry without a value
// stays, with a beep, and still gives true.
bool comboHistory::DeleteSelected() {
  const int selected = GetCurSel();
  if (selected == CB_ERR) return false;
  CString value;
  if (!EntryToValue(ItemText(selected), value, static_cast<DWORD>(GetItemData(selected)), 0)) {
    MessageBeep(MB_ICONINFORMATION);
    return true;
  }
  DeleteString(selected);
  const int count = GetCount();
  if (count > 0) SelectValidFrom(selected < count ? selected : count - 1);
  return true;
}

BOOL comboHistory::PreTranslateMessage(MSG* pMsg) {
  if ((flags_ & kToolTip) != 0 && toolTip_ && IsMouseMessage(pMsg->message)) {
    // A copy is relayed, because the base class must still get the message with its own window and
    // coordinates.
    MSG relayed = *pMsg;
    POINT point{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
    if (CWnd* parent = GetParent()) ::MapWindowPoints(m_hWnd, parent->GetSafeHwnd(), &point, 1);
    relayed.hwnd = m_hWnd;
    relayed.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    toolTip_->RelayEvent(&relayed);
  }
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_DELETE && (flags_ & kDeleteKey) != 0 && GetDroppedState()) {
      if ((flags_ & kKeepLastValid) != 0 && CountValid() < 2) return TRUE;
      if (DeleteSelected()) return TRUE;
    } else if (pMsg->wParam == VK_RETURN && (flags_ & kEnterMovesFocus) != 0 && !GetDroppedState()) {
      if ((flags_ & kAddOnEnter) != 0) AddTypedText();
      if (CWnd* next = NextFocusTarget()) {
        next->SetFocus();
      } else {
        // The focus stays here, so no CBN_KILLFOCUS will come and the adding on leaving is done
        // directly.
        AddOnLeaving();
      }
      return TRUE;
    }
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

// ---- handlers ----

void comboHistory::AddOnLeaving() {
  if ((flags_ & kAddOnKillFocus) != 0) AddTypedText();
}

// FALSE from a reflected handler passes the notification on, so the parent window can handle it as
// well.
BOOL comboHistory::OnLoseFocus() {
  AddOnLeaving();
  return FALSE;
}

BOOL comboHistory::OnDropDown() {
  SetDroppedWidth(static_cast<UINT>(qor::controls::WidestEntryWidth(*this) + kDropWidthPadding));
  return FALSE;
}

BOOL comboHistory::OnEditChange() {
  UpdateToolTip();
  return FALSE;
}

void comboHistory::OnDestroy() {
  CComboBox::OnDestroy();
  if (toolTip_) {
    toolTip_->DestroyWindow();
    toolTip_.reset();
  }
}

void comboHistory::UpdateToolTip() {
  if ((flags_ & kToolTip) == 0 || m_hWnd == nullptr) return;
  if (!toolTip_) {
    auto tip = std::make_unique<CToolTipCtrl>();
    if (!tip->Create(GetParent()) || !tip->AddTool(this, "?")) {
      tip->DestroyWindow();
      // Clearing the flag stops further attempts to create the tip.
      flags_ &= ~kToolTip;
      return;
    }
    tip->SetDelayTime(TTDT_AUTOMATIC, static_cast<int>(kToolTipDelay));
    tip->Activate(TRUE);
    toolTip_ = std::move(tip);
  }
  CString text;
  const int selected = GetCurSel();
  if (selected != CB_ERR) {
    text = ItemText(selected);
  } else {
    CString typed;
    GetWindowText(typed);
    WORD code = 0;
    // Typed text is shown as the entry it would become, or as it stands if it cannot be one.
    // Report 0 keeps message boxes away while the user types.
    if (!TextToEntry(typed, text, code, 0)) text = typed;
  }
  toolTip_->UpdateTipText(text, this);
}

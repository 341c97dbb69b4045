// comboEditBox: typing, conversion, formatting, checks on events, history and state.
#include "controls/combo_edit_box.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include "controls/combo_list.h"
#include "win/codepage.h"
#include "win/metrics.h"
#include "win/window.h"

namespace {

constexpr int kMaxPrecision = 100;

// Bytes of a text compared unsigned, as _mbscmp does for a code page without lead bytes.
int CompareBytes(const char* a, const char* b) {
  // strcmp promises no more than a sign, so its result is reduced to -1, 0 or 1; InsertEntry can
  // then multiply it by -1 for a descending list without overflow.
  int result = std::strcmp(a, b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Two texts by the numbers `parse` reads from them; a text that is no number sorts before one that is, two such
// texts by their bytes.
template <typename T, typename Parse>
int CompareAsNumbers(const char* first, const char* second, Parse parse) {
  T a{};
  T b{};
  // The parsers also check the range, so a number outside the box's limits sorts with the texts
  // that are no number.
  const bool okA = parse(first, a);
  const bool okB = parse(second, b);
  if (okA && okB) return a < b ? -1 : (a > b ? 1 : 0);
  if (okA != okB) return okA ? 1 : -1;
  return CompareBytes(first, second);
}

// The use sequence kept in an entry's data word.
DWORD_PTR SequenceOf(DWORD_PTR data) { return data >> 16; }

// _ltoa: radix 10 with a sign, other radixes the 32-bit pattern unsigned, lower-case digits.
CString IntegerToText(int value, int radix) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  bool negative = radix == 10 && value < 0;
  // The sign is changed in 64 bits because -INT_MIN does not fit an int. In radix 16, -1 gives
  // "ffffffff"; in radix 10 it gives "-1".
  unsigned long long magnitude = negative ? static_cast<unsigned long long>(-static_cast<long long>(value))
                                          : static_cast<unsigned long long>(static_cast<unsigned>(value));
  std::string digits;
  // Digits come out lowest first and are put in front: 255 in radix 16 gives "f", then "ff". The
  // body runs once even for 0, which gives "0".
  do {
    digits.insert(digits.begin(), kDigits[magnitude % static_cast<unsigned>(radix)]);
    magnitude /= static_cast<unsigned>(radix);
  } while (magnitude != 0);
  if (negative) digits.insert(digits.begin(), '-');
  return CString(digits.c_str());
}

}  // namespace

// The reflected handlers return FALSE, so the parent still receives each of these notifications
// after the box has dealt with it.
BEGIN_MESSAGE_MAP(comboEditBox, CComboBox)
  ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, &comboEditBox::OnEditUpdate)
  ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, &comboEditBox::OnKillFocusReflect)
  ON_CONTROL_REFLECT_EX(CBN_SELENDOK, &comboEditBox::OnSelect)
  ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &comboEditBox::OnSelect)
  ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, &comboEditBox::OnDropDown)
  ON_MESSAGE(WM_COMBOEDIT_COMMAND, &comboEditBox::OnComboEditCommand)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

comboEditBox::comboEditBox(int maximumEntries) : comboEditBox(maximumEntries, false) {}

comboEditBox::comboEditBox(int maximumEntries, bool selfOwned)
    : maximumEntries_(maximumEntries), selfOwned_(selfOwned) {
  // No window exists yet, so this call sets the members alone and leaves the list untouched.
  SetValueType(kindText);
}

// A self-owned box deletes itself, in PostNcDestroy or, when it has no window, in SelfDestroy. The
// caller must neither delete it nor use the pointer after the window has gone.
comboEditBox* comboEditBox::NewSelfOwned(int maximumEntries) { return new comboEditBox(maximumEntries, true); }

// ---- typing ----

bool comboEditBox::SetValueType(int kind) {
  // A change of type resets the limits, the filter and the value to the defaults of the new type,
  // so callers set ranges, filters and steps afterwards. An unknown kind returns before anything
  // changes.
  switch (kind) {
    case kindText:
      kind_ = kindText;
      filter_.Empty();
      forbidden_ = true;
      currentText_.Empty();
      minimum_ = 0;
      maximum_ = INT_MAX;
      // The kind must already be set, since SetLengthLimits refuses other types. The minimum of 1
      // pads the empty text, so a fresh text box holds a single space.
      SetLengthLimits(1, -1);
      break;
    case kindInteger:
      kind_ = kindInteger;
      minimum_ = INT_MIN;
      maximum_ = INT_MAX;
      filter_ = "-0123456789";
      forbidden_ = false;
      radix_ = 10;
      integer_ = 0;
      currentText_ = "0";
      break;
    case kindReal:
      kind_ = kindReal;
      realMinimum_ = -std::numeric_limits<double>::max();
      realMaximum_ = std::numeric_limits<double>::max();
      filter_ = "-0123456789.,";
      forbidden_ = false;
      real_ = 0.0;
      precision_ = 3;
      keepZeros_ = false;
      roundToStep_ = false;
      roundingBase_ = 0.0;
      step_ = 1.0;
      currentText_ = "0";
      break;
    default:
      return false;
  }
  lastGoodText_ = currentText_;
  if (m_hWnd != nullptr) {
    // The list is emptied along with the type change, because its entries were checked and ordered
    // by the rules of the old type.
    ResetContent();
    SetText(currentText_, true, false);
  }
  return true;
}

// A negative maximum means no limit, and limits in the wrong order are swapped. The stored text is
// cut or padded to fit, and the members are set only at the end, so a false answer leaves the old
// limits and text. The window's text is not touched.
bool comboEditBox::SetLengthLimits(int minimum, int maximum) {
  if (ValueType() != kindText) return false;
  if (minimum < 0) minimum = 0;
  if (maximum < 0) maximum = INT_MAX;
  if (minimum > maximum) std::swap(minimum, maximum);
  CString text = currentText_;
  if (text.GetLength() > maximum) {
    text = text.Left(maximum);
  } else if (text.GetLength() < minimum) {
    // The same rule as in Validate: an empty filter passes everything; otherwise the list names
    // either the forbidden or the only allowed characters.
    auto passes = [this](char ch) {
      if (filter_.IsEmpty()) return true;
      bool listed = filter_.Find(ch) >= 0;
      return forbidden_ ? !listed : listed;
    };
    int filler = -1;
    if (passes(' ')) filler = ' ';
    // The padding character is a space if the filter allows it, else the first allowed one of A-Z,
    // a-z and 0-9, then of everything from the space up to 0xFF. A filter that allows digits alone
    // pads with "0".
    for (auto [first, last] : {std::pair{'A', 'Z'}, std::pair{'a', 'z'}, std::pair{'0', '9'}}) {
      for (int ch = first; filler < 0 && ch <= last; ++ch) {
        if (passes(static_cast<char>(ch))) filler = ch;
      }
    }
    for (int ch = ' '; filler < 0 && ch <= 0xFF; ++ch) {
      if (passes(static_cast<char>(ch))) filler = ch;
    }
    if (filler < 0) return false;  // no character can pad the text
    text += CString(static_cast<char>(filler), minimum - text.GetLength());
  }
  // Undoes the one-space padding that a minimum of 1 produced: SetLengthLimits(0, -1) on a fresh
  // text box gives an empty text again.
  if (minimum == 0 && text == " ") text.Empty();
  minimum_ = minimum;
  maximum_ = maximum;
  currentText_ = text;
  return true;
}

// Replaces the filter that SetValueType chose. It counts from the next check on; the current text
// and the listed entries are not checked again.
bool comboEditBox::SetCharFilter(const char* characters, bool forbidden) {
  filter_ = characters;
  forbidden_ = forbidden;
  return true;
}

bool comboEditBox::SetRange(double minimum, double maximum) {
  // NaN compares false with everything, so it would slip through the ordering test below and spoil
  // the later range checks.
  if (std::isnan(minimum) || std::isnan(maximum)) return false;
  if (minimum > maximum) std::swap(minimum, maximum);
  switch (ValueType()) {
    case kindInteger:
      // Fractions are rounded inwards: 1.2 to 3.8 becomes 2 to 3, while 1.2 to 1.8 becomes 2 to 1
      // and is refused. Clamping comes before the casts because converting a double that an int
      // cannot hold is undefined.
      minimum = std::clamp(std::ceil(minimum), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
      maximum = std::clamp(std::floor(maximum), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
      if (minimum > maximum) return false;  // no whole number between them
      minimum_ = static_cast<int>(minimum);
      maximum_ = static_cast<int>(maximum);
      return true;
    case kindReal:
      realMinimum_ = minimum;
      realMaximum_ = maximum;
      return true;
    default:
      return false;
  }
}

bool comboEditBox::SetPrecision(int digits) {
  // ValueToText passes the count to "%.*f", where a negative precision would count as none given
  // and yield six decimals.
  if (digits < 0 || digits > kMaxPrecision) return false;
  precision_ = digits;
  return true;
}

bool comboEditBox::SetStep(double step, double base, bool round) {
  if (!std::isfinite(step) || !std::isfinite(base)) return false;
  // A step of zero or less is stored but switches rounding off, since ValueToText rounds only with
  // a positive step.
  step_ = step;
  roundingBase_ = base;
  roundToStep_ = round;
  return true;
}

bool comboEditBox::SetRadix(int radix) {
  // These are the bounds of strtol and of the digit table in IntegerToText. The character filter
  // stays as it is, so a radix above 10 also needs SetCharFilter to let its letters through.
  if (radix < 2 || radix > 36) return false;
  radix_ = radix;
  return true;
}

// ---- conversion ----

bool comboEditBox::ParseInteger(const char* text, int& value) const {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an older ERANGE would otherwise refuse
  // a good number.
  errno = 0;
  long parsed = std::strtol(text, &end, radix_);
  // The first test catches an empty text or one with no digits, the second anything left behind
  // the number, as in "12x".
  if (end == text || *end != '\0' || errno == ERANGE) return false;
  if (parsed < INT_MIN || parsed > INT_MAX) return false;
  // These two members hold the value range here but the length range for a text box, which is why
  // SetValueType resets them.
  if (parsed < minimum_ || parsed > maximum_) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool comboEditBox::ParseReal(const char* text, double& value) const {
  CString copy = text;
  // ValueToText writes a decimal comma while strtod is given a full stop, so both spellings are
  // read alike.
  copy.Replace(',', '.');
  const char* begin = copy;
  char* end = nullptr;
  errno = 0;
  double parsed = std::strtod(begin, &end);
  if (end == begin || *end != '\0') return false;
  // ERANGE also reports underflow. Only overflow is refused, so a number too close to zero is
  // taken as the tiny value strtod returns.
  if (errno == ERANGE && std::isinf(parsed)) return false;
  if (!std::isfinite(parsed)) return false;  // "inf" and "nan" are no values
  if (parsed < realMinimum_ || parsed > realMaximum_) return false;
  value = parsed;
  return true;
}

// With `store` false this is a pure check. With it true, the value and the text as typed are kept,
// but only after the checks pass, so a refused text leaves the last good value in place. The
// character filter is Validate's business.
bool comboEditBox::TextToValue(const char* text, bool store) {
  if (text == nullptr) return false;
  switch (ValueType()) {
    case kindText: {
      auto length = static_cast<long long>(std::strlen(text));
      if (length < minimum_ || length > maximum_) return false;
      break;
    }
    case kindInteger: {
      int value = 0;
      if (!ParseInteger(text, value)) return false;
      if (store) integer_ = value;
      break;
    }
    case kindReal: {
      double value = 0.0;
      if (!ParseReal(text, value)) return false;
      if (store) real_ = value;
      break;
    }
    default:
      return false;
  }
  if (store) currentText_ = text;
  return true;
}

CString comboEditBox::ValueToText() {
  switch (ValueType()) {
    case kindText:
      return currentText_;
    case kindInteger:
      return IntegerToText(integer_, radix_);
    case kindReal: {
      if (roundToStep_ && step_ > 0.0) {
        // Rounds to the nearest base + n * step and writes the result back to the value. With base
        // 0 and step 0.5, 1.3 leaves 0.3 and drops to 1.0; as 0.3 is at least 0.25, a step is
        // added, giving 1.5. copysign makes -1.3 become -1.5 in the same way.
        double r = std::fmod(real_ - roundingBase_, step_);
        real_ -= r;
        if (std::fabs(r) >= step_ / 2) real_ += std::copysign(step_, r);
      }
      CString text;
      text.Format("%.*f", precision_, real_);
      // Without a decimal point the zeros belong to the number: trimming "100" would give "1".
      // With one, "2.500" becomes "2.5" and "2.000" becomes "2".
      if (!keepZeros_ && text.Find('.') >= 0) {
        text.TrimRight('0');
        text.TrimRight('.');
      }
      text.Replace('.', ',');
      return text;
    }
    default:
      return CString();
  }
}

bool comboEditBox::Validate(const char* text) {
  if (text == nullptr) return false;
  if (!filter_.IsEmpty()) {
    for (const char* p = text; *p != '\0'; ++p) {
      // A character fails when it is listed in a forbidding filter or missing from an allowing
      // one.
      bool listed = filter_.Find(*p) >= 0;
      if (listed == forbidden_) return false;
    }
  }
  // Success has a side effect: the text becomes the one CheckFilter restores after a refusal.
  // Callers that merely test stored texts must save and restore this member.
  lastGoodText_ = text;
  return true;
}

int comboEditBox::Compare(const char* first, const char* second) {
  // InsertEntry places entries by this order, so changing the type, radix or range of a filled
  // list can break the order its search relies on.
  switch (ValueType()) {
    case kindText:
      return CompareBytes(first, second);
    case kindInteger:
      return CompareAsNumbers<int>(first, second, [this](const char* text, int& value) {
        return ParseInteger(text, value);
      });
    case kindReal:
      return CompareAsNumbers<double>(first, second, [this](const char* text, double& value) {
        return ParseReal(text, value);
      });
    default:
      return 0;
  }
}

// ---- the window ----

bool comboEditBox::IsDropDownList() const { return (GetStyle() & 0x3) == CBS_DROPDOWNLIST; }

CString comboEditBox::EditText() const {
  CString text;
  GetWindowText(text);
  return text;
}

void comboEditBox::ShowEditText(const char* text) {
  if (IsDropDownList()) return;
  // While kBusy is set, the handlers ignore notifications caused by the program's own change. The
  // old value is restored rather than the bit cleared, so a nested call leaves the outer one busy.
  int saved = kind_;
  kind_ |= kBusy;
  SetWindowText(text);
  kind_ = saved;
}

void comboEditBox::SetText(const char* text, bool clearSelection, bool add) {
  // The text is taken without any check, and the numeric value is not changed; callers pass a text
  // already checked or made by ValueToText.
  currentText_ = text;
  lastGoodText_ = text;
  if (m_hWnd == nullptr) return;
  int saved = kind_;
  kind_ |= kBusy;
  // Removing the selection also clears the edit field, so the text has to be written after it.
  if (clearSelection) SetCurSel(-1);
  if (!IsDropDownList()) SetWindowText(text);
  if (add) CommitOrDelete(kAddOnSetText);
  kind_ = saved;
}

bool comboEditBox::AddToHistory(const char* text, bool add) {
  if (ValueType() != kindText || Busy()) return false;
  // TextToValue stores the text only after the filter has passed it. True means that the text
  // became the current one; whether it was also listed depends on historyFlags.
  if (!Validate(text) || !TextToValue(text, true)) return false;
  SetText(text, true, add);
  return true;
}

bool comboEditBox::CommitText(CString& text) {
  if (m_hWnd == nullptr) {
    text = ValueToText();
    return true;
  }
  CString chosen;
  int selected = GetCurSel();
  // A selected entry takes precedence over the edit field. A drop-down list with no selection has
  // no typed text, so the stored one is used.
  if (selected >= 0) {
    GetLBText(selected, chosen);
  } else if (IsDropDownList()) {
    chosen = currentText_;
  } else {
    chosen = EditText();
  }
  if (!Validate(chosen) || !TextToValue(chosen, true)) return false;
  text = ValueToText();
  return true;
}

void comboEditBox::Refuse(const char* text) {
  CString restore = text;  // `text` may be one of the members the calls below change
  int saved = kind_;
  kind_ |= kBusy;
  // Clearing the selection empties the edit field, so the text follows it, and the caret position
  // comes last because setting the text resets it.
  SetCurSel(-1);
  if (!IsDropDownList()) SetWindowText(restore);
  SendMessage(CB_SETEDITSEL, 0, static_cast<LPARAM>(editSelection));
  kind_ = saved;
  MessageBeep(MB_ICONINFORMATION);
}

bool comboEditBox::CheckFilter(DWORD bit, const CString& text) {
  // An event whose bit is not in checkFlags passes unchecked. A refusal goes back to the last text
  // that passed the filter, whereas CheckConversion goes back to the last text that gave a value.
  if ((checkFlags & bit) == 0 || Validate(text)) return true;
  Refuse(lastGoodText_);
  return false;
}

bool comboEditBox::CheckConversion(DWORD bit, const CString& text) {
  if ((checkFlags & bit) == 0 || TextToValue(text, true)) return true;
  Refuse(currentText_);
  return false;
}

bool comboEditBox::CheckReformat(DWORD bit) {
  if ((checkFlags & bit) == 0) return true;
  // The field is read again because an earlier check of the same event may have replaced its text.
  CString text = EditText();
  if (!TextToValue(text, true)) {
    Refuse(currentText_);
    return false;
  }
  CString formatted = ValueToText();
  // Writing only on a difference avoids moving the caret for nothing. With three decimals and
  // zeros dropped, "1,50" is rewritten as "1,5".
  if (formatted != text) ShowEditText(formatted);
  return true;
}

BOOL comboEditBox::OnEditUpdate() {
  if (!Busy()) {
    CString text = EditText();
    // A text refused by the filter has already been replaced, so converting the old copy as well
    // would refuse and beep twice.
    if (CheckFilter(kFilterOnEdit, text)) CheckConversion(kConvertOnEdit, text);
  }
  return FALSE;
}

BOOL comboEditBox::OnKillFocusReflect() {
  if (!Busy()) {
    // Each step reads the field afresh, since the one before may have restored or reformatted it.
    // The history comes last so that it gets the final text.
    CheckFilter(kFilterOnKillFocus, EditText());
    CheckConversion(kConvertOnKillFocus, EditText());
    CheckReformat(kReformatOnKillFocus);
    CommitOrDelete(kAddOnKillFocus);
  }
  return FALSE;
}

BOOL comboEditBox::OnSelect() {
  if (!Busy()) {
    int selected = GetCurSel();
    if (selected >= 0) {
      CString chosen;
      // The text comes from the list because the edit field does not yet show the new choice when
      // CBN_SELCHANGE arrives.
      GetLBText(selected, chosen);
      if (CheckFilter(kFilterOnSelect, chosen)) CheckConversion(kConvertOnSelect, chosen);
    }
  }
  return FALSE;
}

BOOL comboEditBox::OnDropDown() {
  if (Busy()) return FALSE;
  const int widest = qor::controls::WidestEntryWidth(*this);
  // The notification comes before the list is shown, so the new width applies to this opening. A
  // widest entry of 120, borders of 1 and a scroll bar of 17 give 142.
  SetDroppedWidth(static_cast<UINT>(widest + 5 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXVSCROLL)));
  return FALSE;
}

// ---- history ----

bool comboEditBox::CommitOrDelete(DWORD event) {
  if (m_hWnd == nullptr) return false;
  // The low byte of an event holds the add bits, the next byte the delete bits; the matching bit
  // must also be set in historyFlags.
  if ((event & 0xFF) != 0) {
    if ((historyFlags & event & 0xFF) == 0) return false;
    CString text = EditText();
    // A busy box is inside SetText, whose text is listed as it stands; otherwise the text must
    // convert and is listed in its formatted form.
    if (!Busy()) {
      if (!TextToValue(text, true)) return false;
      text = ValueToText();
    }
    if (text.IsEmpty() || qor::controls::FindEntryExact(*this, text) >= 0) return false;
    InsertEntry(text);
    return true;
  }
  if ((historyFlags & event & 0xFF00) == 0) return false;
  int selected = GetCurSel();
  if (selected < 0) return false;
  return DeleteString(static_cast<UINT>(selected)) != CB_ERR;
}

void comboEditBox::InsertEntry(const CString& text) {
  if (m_hWnd == nullptr || maximumEntries_ <= 0) return;
  const DWORD order = historyFlags & kOrderMask;
  const bool sorted = order != kOrderNewestFirst && order != kOrderNewestLast;
  int listed = qor::controls::FindEntryExact(*this, text);
  if (listed >= 0) {
    DWORD_PTR data = GetItemData(listed);
    // The upper bits record when the entry was last used, and the low 16 bits are kept: data
    // 0x00030005 with the counter at 9 becomes 0x00090005.
    DWORD_PTR renewed = (data & 0xFFFF) | (static_cast<DWORD_PTR>(useCounter_++) << 16);
    if (sorted) {
      SetItemData(listed, renewed);
      return;
    }
    // An unsorted list shows age by position, so the entry moves to the newest end. Deleting it
    // loses its data word, which is set again below.
    DeleteString(static_cast<UINT>(listed));
    int at = InsertString(order == kOrderNewestFirst ? 0 : -1, text);
    if (at >= 0) SetItemData(at, renewed);
    return;
  }
  if (GetCount() >= maximumEntries_) {
    // A full list gives up its least recently used entry: with sequences 7, 3 and 5, the one at
    // index 1 goes. Equal sequences give up the one nearer the top.
    DWORD_PTR lowest = static_cast<DWORD_PTR>(useCounter_);
    int victim = 0;
    for (int i = 0, count = GetCount(); i < count; ++i) {
      DWORD_PTR sequence = SequenceOf(GetItemData(i));
      if (sequence < lowest) {
        lowest = sequence;
        victim = i;
      }
    }
    DeleteString(static_cast<UINT>(victim));
  }
  int at = 0;
  if (order == kOrderNewestLast) {
    at = -1;
  } else if (sorted) {
    const int sign = order == kOrderDescending ? -1 : 1;
    int low = 0;
    int high = GetCount();
    // A binary search that relies on the list already being in order. Putting 30 into 10, 20, 40
    // tries index 1, then index 2, and ends at 2. An equal entry ends the search, and the new text
    // goes in front of it.
    while (low < high) {
      int middle = low + (high - low) / 2;
      CString entry;
      GetLBText(middle, entry);
      int comparison = sign * Compare(text, entry);
      if (comparison == 0) {
        low = middle;
        break;
      }
      if (comparison < 0) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    at = low;
  }
  // InsertString puts the text at the given index without sorting; -1 appends it.
  int placed = InsertString(at, text);
  if (placed >= 0) SetItemData(placed, static_cast<DWORD_PTR>(useCounter_++) << 16);
}

void comboEditBox::GetHistory(CStringArray& texts) {
  if (m_hWnd == nullptr) return;
  int count = GetCount();
  std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  std::vector<DWORD_PTR> sequences;
  for (int i = 0; i < count; ++i) sequences.push_back(SequenceOf(GetItemData(i)));
  // The texts go out oldest first, so that SetHistory, inserting them in turn, gives the newest
  // the highest sequence again. They are appended to whatever the array already holds.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sequences[a] < sequences[b]; });
  for (int index : order) {
    CString text;
    GetLBText(index, text);
    texts.Add(text);
  }
}

void comboEditBox::SetHistory(const CStringArray& texts, bool reset) {
  if (m_hWnd == nullptr) return;
  std::vector<CString> kept;
  CString lastGood = lastGoodText_;
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
    const CString& text = texts[i];
    if (Validate(text) && TextToValue(text, false)) kept.push_back(text);
  }
  lastGoodText_ = lastGood;  // the check of stored texts is no typing
  if (reset) {
    // ResetContent clears the edit field too, so the current text is shown again.
    ResetContent();
    ShowEditText(currentText_);
  }
  // When more distinct texts arrive than fit, the earliest are pushed out: five texts with room
  // for three leave the last three.
  for (const CString& text : kept) InsertEntry(text);
}

// ---- keys, focus and commands ----

bool comboEditBox::MoveFocus(DWORD event) {
  if ((focusFlags & event) == 0) return false;
  HWND parent = ::GetParent(m_hWnd);
  if (parent == nullptr) return false;
  HWND target = m_hWnd;
  // The search follows the tab order from this box. If no control matches, the target remains this
  // box and the focus stays here.
  HWND first = ::GetNextDlgTabItem(parent, m_hWnd, FALSE);
  for (HWND next = first; next != nullptr && next != m_hWnd; next = ::GetNextDlgTabItem(parent, next, FALSE)) {
    if ((focusFlags & kFocusToAny) != 0) {
      target = next;
      break;
    }
    char name[64] = {};
    ::GetClassNameA(next, name, sizeof name);
    // Check boxes and radio buttons are also of class "Button", so kFocusToButton matches them
    // too.
    bool match = ((focusFlags & kFocusToEdit) != 0 && qor::win::EqualNoCase(name, "Edit")) ||
                 ((focusFlags & kFocusToCombo) != 0 &&
                  (qor::win::EqualNoCase(name, "ComboBox") || qor::win::EqualNoCase(name, "ComboBoxEx32"))) ||
                 ((focusFlags & kFocusToButton) != 0 && qor::win::EqualNoCase(name, "Button"));
    if (match) {
      target = next;
      break;
    }
    // Back at the start without passing this box (it is no tab stop): the focus stays.
    if (::GetNextDlgTabItem(parent, next, FALSE) == first) break;
  }
  ::SendMessageA(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
  return true;
}

BOOL comboEditBox::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    CommitOrDelete(kAddOnEnter);
    bool good = CheckConversion(kConvertOnEnter, EditText());
    // The call stands left of the && so that it runs even after a failed check; the same holds for
    // the filter check below.
    good = CheckReformat(kReformatOnEnter) && good;
    good = CheckFilter(kFilterOnEnter, EditText()) && good;
    // A refused text stays in front of the user to be typed again.
    bool moved = good && MoveFocus(kFocusOnEnter);
    // A good Enter that moved nothing goes on to the base class, where the dialog may use it for
    // its default button.
    if ((!good || moved) && swallowEnter) return TRUE;
  } else if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && GetDroppedState()) {
    // The key is swallowed only when an entry was really deleted; otherwise it does its normal
    // work in the edit field.
    if (CommitOrDelete(kDeleteOnDeleteKey)) return TRUE;
  } else if (pMsg->message == WM_COMBOEDIT_COMMAND && pMsg->hwnd == m_hWnd) {
    RunCommand(pMsg->wParam);
    return TRUE;  // the object may be gone now
  }
  return CComboBox::PreTranslateMessage(pMsg);
}

bool comboEditBox::RunCommand(WPARAM code) {
  switch (code) {
    case comboEditSetUp:
    case comboEditShow:
      // The value is shown first, so the box has a text even when nothing can be loaded.
      SetText(ValueToText(), true, false);
      if (code == comboEditSetUp && !iniFile.IsEmpty() && !iniSection.IsEmpty()) {
        profileSection section;
        section.file = iniFile;
        section.section = iniSection;
        LoadState(section, nullptr, loadValue);
      }
      return true;
    case comboEditDestroy:
      // This may delete the object, so nothing after it may touch a member.
      SelfDestroy();
      return true;
    default:
      return false;
  }
}

LRESULT comboEditBox::OnComboEditCommand(WPARAM wParam, LPARAM) {
  if (wParam == comboEditSetUp || wParam == comboEditShow) {
    CRect rect;
    GetWindowRect(&rect);
    // The height given to a drop-down box includes its open list, so a low one would leave the
    // list hardly any room. A command caught in PreTranslateMessage goes straight to RunCommand
    // and skips this step.
    if (rect.Height() < 100) {
      SetWindowPos(nullptr, 0, 0, rect.Width(), 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
  }
  return RunCommand(wParam) ? 1 : 0;
}

void comboEditBox::SelfDestroy() {
  if (m_hWnd == nullptr) {
    // Without a window no PostNcDestroy will come, so the object is deleted here.
    if (selfOwned_) delete this;
    return;
  }
  ShowWindow(SW_HIDE);
  DestroyWindow();  // a self-owned box is deleted by PostNcDestroy
}

void comboEditBox::PostNcDestroy() {
  CComboBox::PostNcDestroy();
  // The deletion comes after the base class's work, as the last use of the object.
  if (selfOwned_) delete this;
}

void comboEditBox::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  // The INI names must be set before the window is attached, or the box only shows its value and
  // loads nothing.
  WPARAM code = iniFile.IsEmpty() ? comboEditShow : comboEditSetUp;
  HWND parent = ::GetParent(m_hWnd);
  char name[16] = {};
  if (parent != nullptr) ::GetClassNameA(parent, name, sizeof name);
  // In a dialog (window class "#32770") the command runs at once; under another parent it is
  // posted and waits until the message queue is served.
  if (std::strcmp(name, "#32770") == 0) {
    MSG msg{m_hWnd, WM_COMBOEDIT_COMMAND, code, 0, 0, {0, 0}};
    PreTranslateMessage(&msg);
  } else {
    PostMessage(WM_COMBOEDIT_COMMAND, code);
  }
}

// ---- state ----

CString comboEditBox::StateKey(const char* name) const {
  if (name != nullptr) return CString(name);
  CString key;
  // A box with identifier 1005 gets the key "#1005", and its history "#1005_HST". The identifier
  // must therefore be unique within the section.
  key.Format("#%i", m_hWnd != nullptr ? GetDlgCtrlID() : 0);
  return key;
}

bool comboEditBox::SaveState(profileSection& section, const char* name, bool saveValue) {
  CString key = StateKey(name);
  bool ok = true;
  if (saveValue) {
    CString text;
    // A text that fails the checks is saved as an empty one rather than as the last good value.
    if (!CommitText(text)) text.Empty();
    ok = section.WriteString(key, text) == profileDone;
  }
  CStringArray history;
  GetHistory(history);
  // The history is written even if the value could not be, because the call stands left of the &&.
  return section.WriteStringArray(key + "_HST", history) == profileDone && ok;
}

void comboEditBox::LoadState(profileSection& section, const char* name, bool loadValue) {
  CString key = StateKey(name);
  if (loadValue) {
    CString text;
    // A missing key falls back on the current text, which then goes through the same checks.
    if (section.ReadString(key, text) != profileDone) text = currentText_;
    CString lastGood = lastGoodText_;
    if (!Validate(text) || !TextToValue(text, true)) lastGoodText_ = lastGood;  // a bad stored text is dropped
  }
  SetText(ValueToText(), true, false);
  CStringArray history;
  // If the history cannot be read, the existing list stays as it is.
  if (section.ReadStringArray(key + "_HST", history) == profileDone) SetHistory(history, true);
}

void comboEditBox::OnDestroy() {
  if (!iniFile.IsEmpty() && !iniSection.IsEmpty()) {
    profileSection section;
    section.file = iniFile;
    section.section = iniSection;
    // Saving comes before the base class's handler, while the window still exists to give its
    // identifier, text and list.
    SaveState(section, nullptr, true);
  }
  CComboBox::OnDestroy();
}

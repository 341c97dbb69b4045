#include "numeric_edit.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "win/control_edit.h"
#include "win/messages.h"

namespace qor::manager {
namespace {

// The longest text the box holds.
constexpr int kTextLimit = 260;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses a whole decimal number: [sign] digits [separator digits] [e [sign] digits], with at least one digit
// before the exponent; the separator is '.' or ','.
bool ParsesAsDecimal(const std::string& text, bool& negative) {
  size_t i = 0;
  negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == text.size();
}

// Parses a whole integer with base prefixes (0x hexadecimal, a leading 0 octal).
bool ParsesAsInteger(const std::string& text, bool& negative) {
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 0);
  negative = value < 0;
  return end != text.c_str() && *end == '\0';
}

// The limit on decimal digits, or -1 for none.
int DecimalLimit(unsigned options) {
  if ((options & (kNumericLimitDecimals | kNumericLimitFlag)) != (kNumericLimitDecimals | kNumericLimitFlag)) return -1;
  return -static_cast<int>(static_cast<std::int8_t>((options >> 4) & 0xFF));
}

// Whether the text ends in more decimals than the limit: digits at its end after a point that is not its first
// character.
bool TooManyDecimals(const std::string& text, int limit) {
  size_t digits = 0;
  while (digits < text.size() && IsDigit(text[text.size() - 1 - digits])) ++digits;
  if (digits == text.size()) return false;
  const size_t point = text.size() - 1 - digits;
  const char c = text[point];
  return (c == '.' || c == ',') && point != 0 && static_cast<int>(digits) > limit;
}

}  // namespace

bool NumericTextAccepted(const std::string& text, unsigned options) {
  if (text.empty()) return true;
  if (std::isspace(static_cast<unsigned char>(text[0]))) return false;
  bool negative = false;
  const bool parsed =
      (options & kNumericInteger) ? ParsesAsInteger(text, negative) : ParsesAsDecimal(text, negative);
  if (!parsed) return false;
  if (negative && !(options & kNumericNegative)) {
    // "-0" and "-0.0" are not below 0.
    if (NumericTextValue(text) < 0) return false;
  }
  const int limit = DecimalLimit(options);
  return limit < 0 || !TooManyDecimals(text, limit);
}

double NumericTextValue(const std::string& text) {
  std::string c_form = text;
  for (char& c : c_form) {
    if (c == ',') c = '.';
  }
  return std::strtod(c_form.c_str(), nullptr);
}

}  // namespace qor::manager

using qor::manager::kNumericZeroEmpty;
using qor::manager::kTextLimit;

IMPLEMENT_DYNAMIC(NumericEdit, CEdit)

BEGIN_MESSAGE_MAP(NumericEdit, CEdit)
  ON_WM_CREATE()
  ON_WM_KEYDOWN()
  ON_CONTROL_REFLECT(EN_UPDATE, &NumericEdit::OnTextUpdate)
END_MESSAGE_MAP()

NumericEdit::~NumericEdit() = default;

int NumericEdit::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CEdit::OnCreate(lpCreateStruct) == -1) return -1;
  LimitText(kTextLimit);
  if (m_options & kNumericZeroEmpty) SetWindowText("0");
  return 0;
}

void NumericEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!saved_) saved_ = std::make_unique<Saved>();
  GetSel(saved_->start, saved_->end);
  CString text;
  GetWindowText(text);
  saved_->text = static_cast<LPCTSTR>(text);
  if (saved_->text.size() > static_cast<size_t>(kTextLimit)) saved_->text.resize(kTextLimit);
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void NumericEdit::OnTextUpdate() {
  if (!saved_) return;  // not typed: passes unexamined
  const std::unique_ptr<Saved> saved = std::move(saved_);
  CString current;
  GetWindowText(current);
  const std::string text = static_cast<LPCTSTR>(current);
  if (!qor::manager::NumericTextAccepted(text, m_options)) {
    Restore(saved->text, *saved);
  } else if ((m_options & kNumericZeroEmpty) && text.empty()) {
    Restore("0", *saved);
  }
}

void NumericEdit::Restore(const std::string& text, const Saved& saved) {
  SetRedraw(FALSE);
  SetWindowText(text.c_str());
  SetSel(saved.start, saved.end);
  SendMessage(EM_SCROLLCARET, 0, 0);
  SetRedraw(TRUE);
}

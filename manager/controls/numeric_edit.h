// NumericEdit: an edit box that refuses any typed change leaving a text that is not a number of its kind.
//
// Before each key goes down the box keeps its text and selection; when the text then changes (EN_UPDATE, reflected)
// the new text is checked whole and, when refused, the kept text and selection come back before the box repaints.
// A change that comes without a key (a paste by mouse, SetWindowText) passes unexamined.
//
// Options (m_options, read and written directly by the owner, before or after creation):
//   kNegative   0x1   values below 0 allowed
//   kZeroEmpty  0x2   an empty text becomes "0"; the box starts with "0" (the constructor's setting alone)
//   kInteger    0x4   integers with base prefixes (0x hexadecimal, a leading 0 octal); else decimal numbers,
//                     whose decimal point is '.' or one ','
//   kLimitDecimals 0x8 with kLimitFlag 0x800: at most -(signed byte of bits 4-11) digits after the decimal point
//                     (0xFEA: a non-negative price, "0" when empty, two decimals)
// A text beginning with white space is refused; so is a lone "-" (it parses as nothing).
#pragma once

#include <memory>
#include <string>

#include "mfc/edit.h"
#include "mfc/message_map.h"

namespace qor::manager {

enum NumericOptions : unsigned {
  kNumericNegative = 0x1,
  kNumericZeroEmpty = 0x2,
  kNumericInteger = 0x4,
  kNumericLimitDecimals = 0x8,
  kNumericLimitFlag = 0x800,
};
// The product dialog's price fields and the product code dialog's number field.
constexpr unsigned kNumericPrice = 0xFEA;
constexpr unsigned kNumericSignedInteger = kNumericNegative | kNumericInteger;

// Whether `text` may stand in a box with these options: true when it parses whole as a number of the kind (an
// empty text as 0) and keeps the sign and decimal-digit limits.
bool NumericTextAccepted(const std::string& text, unsigned options);
// The value of an accepted decimal text ("12,5" is 12.5); 0 for an empty text.
double NumericTextValue(const std::string& text);

}  // namespace qor::manager

class NumericEdit : public CEdit {
  DECLARE_DYNAMIC(NumericEdit)

 public:
  NumericEdit() = default;
  ~NumericEdit() override;

  unsigned m_options = qor::manager::kNumericZeroEmpty;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnTextUpdate();
  DECLARE_MESSAGE_MAP()

 private:
  // The text and selection before the last key went down.
  struct Saved {
    int start = 0;
    int end = 0;
    std::string text;
  };
  // Puts the text and selection back with redrawing off.
  void Restore(const std::string& text, const Saved& saved);

  std::unique_ptr<Saved> saved_;  // owned; set by a key, taken by the next change
};

/*
 * Turns the text of a number box into a double or a refusal message. ReadNumberBox hands the text
 * to ReadNumber, which tests it against the domain of the box's range and words the refusal;
 * RefuseBoxText then restores the kept text and warns. NumberText and the FieldName functions
 * write values and labels in the form these messages and boxes use.
 */
#include "number_box.h"

#include <cfloat>
#include <string_view>

#include "host_api/decimal_text.h"
#include "host_api/outside_value.h"

namespace qor::evaluate::ui {

namespace {

constexpr UINT kStringNotANumber = 96;
constexpr UINT kStringTooLarge = 97;
// The refusal of a number outside the box's range, and the ranges it names.
constexpr UINT kStringOutOfRange = 118;
constexpr UINT kStringAboveZero = 119;
constexpr UINT kStringZeroOrMore = 127;
constexpr UINT kStringOneOrMore = 128;
constexpr UINT kStringPercentAdded = 1280;

qor::NumberDomain DomainOf(NumberRange range) {
  switch (range) {
    case NumberRange::kAboveZero: return qor::Above(0);
    case NumberRange::kZeroOrMore: return qor::AtLeast(0);
    case NumberRange::kOneOrMore: return qor::AtLeast(1);
    case NumberRange::kPercentAdded: return qor::Between(0, 1000);
    case NumberRange::kAny: break;
  }
  return qor::AnyNumber();
}

CString RangeRefusal(const CString& field, const CString& text, NumberRange range) {
  CString format, which;
  format.LoadString(kStringOutOfRange);
  // A replacement format must take the same three texts in the same order: field, typed text,
  // range.
  if (format.IsEmpty()) format = "%s: \"%s\" is out of range. The field keeps its value; type a number %s.";
  which.LoadString(range == NumberRange::kAboveZero      ? kStringAboveZero
                   : range == NumberRange::kZeroOrMore   ? kStringZeroOrMore
                   : range == NumberRange::kPercentAdded ? kStringPercentAdded
                                                         : kStringOneOrMore);
  CString message;
  message.Format(format, field.GetString(), text.GetString(), which.GetString());
  return message;
}

}  // namespace

std::optional<double> ReadNumber(const CString& field, const CString& text, NumberRange range, CString& refusal) {
  // The view points into `text` and copies nothing, so `text` must stay unchanged while it is in
  // use.
  const std::string_view typed(text.GetString(), static_cast<size_t>(text.GetLength()));
  const qor::OutsideValue box = qor::Box({}, field.GetString()).Within(DomainOf(range));
  if (const qor::OutsideReading read = qor::ReadOutside(box, typed); read.taken()) return read.number;
  bool tooLarge = false;
  // The refused text is read a second time only to choose the message. For kPercentAdded, "1500"
  // still reads as a number and gets the range message, while "abc" gets the one for no number.
  const bool number = ReadTypedNumber(typed, &tooLarge).has_value();
  refusal = number ? RangeRefusal(field, text, range) : NumberRefusal(field, text, tooLarge);
  return std::nullopt;
}

std::optional<double> ReadNumberBox(CWnd& page, const char* title, const NumberBox& box, CString& text) {
  CString refusal;
  const std::optional<double> number = ReadNumber(box.field, text, box.range, refusal);
  if (!number) RefuseBoxText(page, title, box, text, refusal);
  return number;
}

CString NumberRefusal(const CString& field, const CString& text, bool tooLarge) {
  CString format;
  format.LoadString(tooLarge ? kStringTooLarge : kStringNotANumber);
  if (format.IsEmpty()) format = "%s: \"%s\" is not a number.";
  CString message;
  message.Format(format, field.GetString(), text.GetString());
  return message;
}

void RefuseBoxText(CWnd& page, const char* title, const NumberBox& box, CString& text, const CString& message) {
  // Both the caller's text and the control are reset before the warning opens, so a caller that
  // goes on after a refusal works with the kept value.
  text = box.kept;
  page.SetDlgItemText(box.id, box.kept);
  page.MessageBox(message, title != nullptr ? title : "", MB_OK | MB_ICONWARNING);
  // The focus is set after the message box, which holds it while it is open.
  if (CWnd* control = page.GetDlgItem(box.id)) control->SetFocus();
}

CString NumberText(double value) {
  CString text;
  // DBL_DIG is 15, which shows 0.1 as "0.1"; 17 digits would show 0.10000000000000001.
  text.Format("%.*g", DBL_DIG, value);
  return text;
}

CString FieldName(const CWnd& page, int label) {
  CString name;
  page.GetDlgItemText(label, name);
  name.Remove('&');
  // Blanks go first so that a colon before them is found: "&Length: " becomes "Length".
  name.TrimRight();
  name.TrimRight(':');
  return name;
}

CString FieldName(const CWnd& page, int label, UINT pattern) {
  CString format;
  format.LoadString(pattern);
  // Without the pattern the plain label still names the field.
  if (format.IsEmpty()) return FieldName(page, label);
  CString name;
  name.Format(format, FieldName(page, label).GetString());
  return name;
}

}  // namespace qor::evaluate::ui

#include "number_box.h"

#include <cfloat>
#include <string_view>

#include "host_api/decimal_text.h"

namespace qor::evaluate::ui {

namespace {

constexpr UINT kStringNotANumber = 96;
constexpr UINT kStringTooLarge = 97;

}  // namespace

std::optional<double> ReadNumberBox(CWnd& page, const char* title, const NumberBox& box, CString& text) {
  bool tooLarge = false;
  const std::optional<double> number =
      ReadTypedNumber(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())), &tooLarge);
  if (number) return number;
  RefuseBoxText(page, title, box, text, NumberRefusal(box.field, text, tooLarge));
  return std::nullopt;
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
  text = box.kept;
  page.SetDlgItemText(box.id, box.kept);
  page.MessageBox(message, title != nullptr ? title : "", MB_OK | MB_ICONWARNING);
  if (CWnd* control = page.GetDlgItem(box.id)) control->SetFocus();
}

CString NumberText(double value) {
  CString text;
  text.Format("%.*g", DBL_DIG, value);
  return text;
}

CString FieldName(const CWnd& page, int label) {
  CString name;
  page.GetDlgItemText(label, name);
  name.Remove('&');
  name.TrimRight();
  name.TrimRight(':');
  return name;
}

CString FieldName(const CWnd& page, int label, UINT pattern) {
  CString format;
  format.LoadString(pattern);
  if (format.IsEmpty()) return FieldName(page, label);
  CString name;
  name.Format(format, FieldName(page, label).GetString());
  return name;
}

}  // namespace qor::evaluate::ui

// The number boxes of the evaluation pages (sizes, heights, factors, the additional length, the numbers of the
// drawing options): what the user typed is read as the item data are read, a decimal comma taken for the point
// (host_api/decimal_text.h). A text that is no number ("abc", "x,y", "2.5.1", an empty box) or a number too large to
// hold ("1e400") is refused: a warning box owned by the page, titled with the evaluation's message title, names the
// field and the text (resource string 96, or 97 for a number too large), the box shows the value the field keeps
// again, and takes the focus. Nothing is stored then: the caller keeps its value. A box whose number no export can
// use outside a range (a text height of 0, a negative additional length) refuses a number outside it alike,
// naming the range (resource string 118 with 119, 127, 128 or 1280). Every box reads through the outside-value gate
// with its range as the domain.
#pragma once

#include <optional>

#include "mfc/string.h"
#include "mfc/wnd.h"

namespace qor::evaluate::ui {

// The numbers a box takes: the domain each box is declared with (host_api/outside_value.h).
enum class NumberRange {
  kAny,
  kAboveZero,   // a size, a height, a factor, a scale
  kZeroOrMore,  // a gap, a rounding step
  kOneOrMore,   // a number of rows
  kPercentAdded,  // a percentage added to lengths: 0 to 1000 (a length eleven times its own at most)
};

// A number box of a page: its control, the name the user knows it by, the text of the value it keeps and the
// numbers it takes.
struct NumberBox {
  int id;
  CString field;
  CString kept;
  NumberRange range = NumberRange::kAny;
};

// The number `text` holds (the box's text as the page exchanged it). On a refusal `text` becomes the kept text, as
// does the box.
std::optional<double> ReadNumberBox(CWnd& page, const char* title, const NumberBox& box, CString& text);

// The number `text` holds when the range takes it; otherwise none, and `refusal` the message that names the field.
std::optional<double> ReadNumber(const CString& field, const CString& text, NumberRange range, CString& refusal);

// The message that refuses `text` typed into the field: resource string 96 (no number) or 97 (too large a number)
// with the field's name and the text.
CString NumberRefusal(const CString& field, const CString& text, bool tooLarge);

// Refuses the text of a box: the message in a warning box owned by the page and titled `title`, then `text` and the
// box hold the kept text again and the box takes the focus.
void RefuseBoxText(CWnd& page, const char* title, const NumberBox& box, CString& text, const CString& message);

// The number as a number box shows it: up to 15 significant digits ("%.15g"), as the framework's exchange writes it.
CString NumberText(double value);

// The text of a page's label, as a field's name: without its '&' and a closing ':'.
CString FieldName(const CWnd& page, int label);
// A field named by a resource pattern with one text, the label's ("%s size").
CString FieldName(const CWnd& page, int label, UINT pattern);

}  // namespace qor::evaluate::ui

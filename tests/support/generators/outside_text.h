// Texts that reach a declared outside value (a settings key, item data, a typed or pasted box, a command word): the
// sound ones, a number written in each form a user writes one, and the unsound ones a user, a damaged file or another
// program hands over. Each text carries what it means, known from how it was made (never from the program's reader):
// the number it stands for, or none. A property feeds them to a declaration and compares the command's result with
// that of its sound twin (the same command given `number` as a plain text), or checks that nothing changed and the
// message names the field and the text.
#pragma once

#include <rapidcheck.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

namespace qor::test {

struct OutsideText {
  std::string text;
  // The number the whole text stands for, when it stands for one (finite, and within a double); none for a text
  // that is no number ("", "abc", "1 60", "16O", "nan", "1e400").
  std::optional<double> number;
  // How it was made, for the report of a counterexample ("decimal comma", "leading number", "NUL inside").
  std::string form;
};

inline void showValue(const OutsideText& t, std::ostream& os) {
  os << "{" << t.form << ": \"";
  for (const char c : t.text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      const char* digits = "0123456789ABCDEF";
      os << "\\x" << digits[byte >> 4] << digits[byte & 15];
    } else {
      os << c;
    }
  }
  os << "\"";
  if (t.number) os << " = " << *t.number;
  os << "}";
}

namespace gen {

// A number written as users and files write one: plain, with a decimal comma, with blanks around it, with a
// leading "+", in exponent form. `value` is what the text must be read as.
rc::Gen<OutsideText> numberText(double value);

// A number inside [low, high] (both finite), in any of the forms of numberText; its edges and 0 (when inside) more
// often than their share.
rc::Gen<OutsideText> numberTextWithin(double low, double high);

// A whole number inside [low, high], plain or with blanks around it or a leading "+".
rc::Gen<OutsideText> wholeNumberTextWithin(long long low, long long high);

// A text that is no number at all, or no number any declared domain can hold: empty, blanks, letters, a leading number
// with more after it ("1 60", "16O", "2.5 %", "5 rows"), two separators ("1,5.0"), "nan", "inf", "1e400", a NUL inside
// ("1\0" "5"), letters of Windows-1250 and of UTF-8, a text longer than `longest`.
rc::Gen<OutsideText> notANumberText(std::size_t longest = 255);

// A number that is a number but lies at the edge of every domain: 0, -0, a negative, 1e300, -1e300, 1e-300, the
// largest double, the smallest positive one.
rc::Gen<OutsideText> edgeNumberText();

// Any of the above: a number in [low, high], an edge number, or no number; each a third of the time.
rc::Gen<OutsideText> outsideText(double low, double high, std::size_t longest = 255);

}  // namespace gen
}  // namespace qor::test

// The line encoding of the evaluation's text files (table templates "ttab", last settings "stab"): one value a
// line, every line ended by CR LF whatever the platform. Integers in decimal, bools as 1 or 0, doubles in the
// general notation with six significant digits (as printf's "%g"), characters and texts as they stand; all in the C
// locale.
//
// The reader accepts lines ended by CR LF or by LF alone. A value that is missing (end of the stream) or that does
// not parse as its type fails the reader and sets the stream's fail state, so nothing more is read from it, by this
// reader or another, and the fields after the failure keep their values.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace qor::evaluate {

// "%g" in the C locale: 20 gives "20", 0.05 "0.05", 123.4567 "123.457", 1e-07 "1e-07".
std::string FormatGeneral(double value);

class LineWriter {
 public:
  explicit LineWriter(std::ostream& out) : out_(out) {}

  // One line; a CR or LF inside the text is written as a blank, so that the file stays in step.
  void Text(std::string_view text);
  void Int(int value);
  void Bool(bool value) { Text(value ? "1" : "0"); }
  void Double(double value) { Text(FormatGeneral(value)); }
  void Char(char value) { Text(std::string_view(&value, 1)); }

 private:
  std::ostream& out_;
};

class LineReader {
 public:
  explicit LineReader(std::istream& in) : in_(in) {}

  // The next line without its line end.
  bool Text(std::string& text);
  // A leading decimal integer after optional blanks; the rest of the line is ignored.
  bool Int(int& value);
  // 0 or 1.
  bool Bool(bool& value);
  bool Double(double& value);
  // The first character of the line.
  bool Char(char& value);

  bool ok() const { return ok_; }

 private:
  // Marks the reader and the stream failed.
  bool Fail();

  bool ok_ = true;
  std::istream& in_;
};

}  // namespace qor::evaluate

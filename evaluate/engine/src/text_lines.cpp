/*
 * Writes and reads values as text, one per line, independent of the locale. The typed writer
 * methods all end in LineWriter::Text, which adds the line end, and the typed reader methods all
 * start from LineReader::Text, which takes one line. The first failure sticks in both the reader
 * and the stream, so a caller can check once after many reads.
 */
#include "text_lines.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>

#include "c_locale.h"

namespace qor::evaluate {

std::string FormatGeneral(double value) {
  char buffer[64];
  // Six significant digits keep even a long result such as -1.23457e-308 far below 64 characters,
  // so result.ec needs no check.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

void LineWriter::Text(std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    // A line break inside a value would shift every later line of the file: it is written as a blank.
    std::string line(text);
    for (char& ch : line) {
      if (ch == '\r' || ch == '\n') ch = ' ';
    }
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  } else {
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  out_.write("\r\n", 2);
}

void LineWriter::Int(int value) { Text(std::to_string(value)); }

bool LineReader::Fail() {
  ok_ = false;
  in_.setstate(std::ios::failbit);
  return false;
}

bool LineReader::Text(std::string& text) {
  if (!ok_ || !in_.good()) return Fail();
  std::string line;
  if (!std::getline(in_, line)) return Fail();
  // getline removes only the LF; the CR of a CR LF pair is still there.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  text = std::move(line);
  return true;
}

bool LineReader::Int(int& value) {
  std::string line;
  if (!Text(line)) return false;
  const char* first = line.c_str();
  while (*first == ' ' || *first == '\t') ++first;
  // from_chars does not accept a leading plus sign, so it is skipped here.
  if (*first == '+') ++first;
  // Parsing into a long long lets 3000000000 reach the range test; still longer numbers fail
  // through result.ec.
  long long parsed = 0;
  const auto result = std::from_chars(first, line.c_str() + line.size(), parsed);
  if (result.ec != std::errc() || parsed < INT_MIN || parsed > INT_MAX) {
    return Fail();
  }
  value = static_cast<int>(parsed);
  return true;
}

bool LineReader::Bool(bool& value) {
  int number = 0;
  if (!Int(number)) return false;
  if (number != 0 && number != 1) {
    return Fail();
  }
  value = number == 1;
  return true;
}

bool LineReader::Double(double& value) {
  std::string line;
  if (!Text(line)) return false;
  double parsed = 0.0;
  if (!ParseDoubleC(line.c_str(), parsed)) {
    return Fail();
  }
  value = parsed;
  return true;
}

bool LineReader::Char(char& value) {
  std::string line;
  if (!Text(line)) return false;
  if (line.empty()) {
    return Fail();
  }
  value = line[0];
  return true;
}

}  // namespace qor::evaluate

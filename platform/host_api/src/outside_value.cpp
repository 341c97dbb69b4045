#include "host_api/outside_value.h"

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "host_api/decimal_text.h"
#include "host_api/number_text.h"
#include "win/path.h"

namespace qor {
namespace {

// Whether the text holds one of the characters, a letter written as the CAD's escape "\U+XXXX" (a letter the code
// page lacks: a Russian layer name) counting as that letter and not as its backslash.
bool HoldsAnyOf(std::string_view text, std::string_view characters) {
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size() && hex(text[i + 3]) && hex(text[i + 4]) &&
        hex(text[i + 5]) && hex(text[i + 6])) {
      i += 6;
      continue;
    }
    if (characters.find(text[i]) != std::string_view::npos) return true;
  }
  return false;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An optional sign and decimal digits within an int, blanks around them aside.
std::optional<int> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes a minus sign only: a plus is taken here, once and before the digits.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Paths are named as Windows code names them (backslashes, any letter case): the file layer finds the file.
bool IsFile(std::string_view path) {
  struct stat info {};
  return ::stat(win::HostPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A bound as a message writes it: the shortest text that reads back as the number.
std::string BoundText(double bound) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, bound);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::string BoundsText(const NumberDomain& domain) {
  const bool low = std::isfinite(domain.low);
  const bool high = std::isfinite(domain.high);
  if (low && high) {
    if (domain.lowIncluded && domain.highIncluded) {
      return "from " + BoundText(domain.low) + " to " + BoundText(domain.high);
    }
    return (domain.lowIncluded ? "of at least " : "above ") + BoundText(domain.low) +
           (domain.highIncluded ? " and at most " : " and below ") + BoundText(domain.high);
  }
  if (low) return (domain.lowIncluded ? "of at least " : "above ") + BoundText(domain.low);
  if (high) return (domain.highIncluded ? "of at most " : "below ") + BoundText(domain.high);
  return "";
}

// The value's number, by its kind; none for a text that is not one.
std::optional<double> NumberOf(const OutsideValue& value, std::string_view text) {
  if (value.kind == OutsideKind::kWholeNumber) {
    const std::optional<int> whole = WholeNumber(text);
    return whole ? std::optional<double>(*whole) : std::nullopt;
  }
  return ReadTypedNumber(text);
}

// Whether the text is inside the value's domain; *beyondDrawing tells one that is so but for what it spans drawn.
bool Inside(const OutsideValue& value, std::string_view text, double metresPerUnit, bool* beyondDrawing,
            double* number) {
  *beyondDrawing = false;
  if (text.size() > value.longest) return false;
  switch (value.kind) {
    case OutsideKind::kNumber:
    case OutsideKind::kWholeNumber: {
      const std::optional<double> read = NumberOf(value, text);
      if (!read || !value.domain.Holds(*read)) return false;
      if (value.domain.drawn) {
        // What it spans drawn: within what a drawing holds, and something at all unless the value is 0 (a gap of
        // 0 spans nothing, a height of 2.5 at a scale of 0 would too).
        const double metres = *read * metresPerUnit;
        if (!WithinDrawnExtent(metres) || (*read != 0.0 && metres == 0.0)) {
          *beyondDrawing = true;
          return false;
        }
      }
      *number = *read;
      return true;
    }
    case OutsideKind::kWord:
      for (std::string_view word : value.words) {
        if (SameNoCase(Trimmed(text), word)) return true;
      }
      return false;
    case OutsideKind::kText:
      return value.forbidden.empty() || !HoldsAnyOf(text, value.forbidden);
    case OutsideKind::kPath:
      return !Trimmed(text).empty() && IsFile(text);
  }
  return false;
}

// The field as a message names it: the file, the place (a setting's section in brackets) and the name.
std::string FieldOf(const OutsideValue& value, std::string_view place, std::string_view file) {
  std::string field = file.empty() ? std::string() : std::string(file) + " ";
  if (!place.empty()) {
    field += value.source == OutsideSource::kSetting ? "[" + std::string(place) + "] " : std::string(place) + " ";
  }
  return field + std::string(value.name);
}

}  // namespace

bool WithinDrawnExtent(double metres) { return std::isfinite(metres) && std::fabs(metres) <= kLargestDrawnMetres; }

bool NumberDomain::Holds(double value) const {
  if (!std::isfinite(value)) return false;
  if (lowIncluded ? value < low : value <= low) return false;
  if (highIncluded ? value > high : value >= high) return false;
  return true;
}

const char* OutsideKindText(OutsideKind kind) {
  switch (kind) {
    case OutsideKind::kNumber:
      return "a number";
    case OutsideKind::kWholeNumber:
      return "a whole number";
    case OutsideKind::kWord:
      return "a word";
    case OutsideKind::kText:
      return "a text";
    case OutsideKind::kPath:
      return "a path";
  }
  return "";
}

OutsideReading ReadOutside(const OutsideValue& value, std::optional<std::string_view> given, double metresPerUnit,
                           std::string_view file) {
  OutsideReading reading;
  reading.value = &value;
  reading.field = value.source == OutsideSource::kCommandWord ? std::string(value.place) : FieldOf(value, value.place, file);
  const auto takeDefault = [&] {
    if (value.fallback.empty()) return;
    reading.text = std::string(value.fallback);
    reading.hasText = true;
    if (value.kind == OutsideKind::kNumber || value.kind == OutsideKind::kWholeNumber) {
      reading.number = NumberOf(value, value.fallback).value_or(0.0);
    }
  };
  if (!given || (value.emptyIsAbsent && Trimmed(*given).empty())) {
    reading.verdict = OutsideReading::kAbsent;
    if (given) reading.given = std::string(*given);
    takeDefault();
    return reading;
  }
  reading.given = std::string(*given);
  double number = 0.0;
  if (Inside(value, *given, metresPerUnit, &reading.beyondDrawing, &number)) {
    reading.verdict = OutsideReading::kTaken;
    reading.text = reading.given;
    reading.hasText = true;
    reading.number = number;
    return reading;
  }
  reading.verdict = OutsideReading::kOutside;
  if (value.outside == OutsideAnswer::kToldDefaultTaken) takeDefault();
  return reading;
}

OutsideReading ReadOutsideNumber(const OutsideValue& value, double number, double metresPerUnit) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, number);
  return ReadOutside(value, std::string_view(text, error == std::errc() ? end - text : 0), metresPerUnit);
}

OutsideReading ReadOutsideAt(const OutsideValue& value, std::string_view place, std::optional<std::string_view> given,
                             double metresPerUnit) {
  OutsideReading reading = ReadOutside(value, given, metresPerUnit);
  reading.field = value.source == OutsideSource::kCommandWord ? std::string(place) : FieldOf(value, place, {});
  return reading;
}

OutsideReading ReadOutsideNamed(const OutsideValue& value, std::string field, std::optional<std::string_view> given,
                                double metresPerUnit) {
  OutsideReading reading = ReadOutside(value, given, metresPerUnit);
  reading.field = std::move(field);
  return reading;
}

std::string OutsideReading::Named() const {
  // A path is named whole: the user must see which file was meant.
  const bool cut = given.size() > 20 && value->kind != OutsideKind::kPath;
  return field + "=" + (cut ? given.substr(0, 20) + "..." : given);
}

std::string OutsideReading::Domain() const {
  if (!value->domainText.empty()) return std::string(value->domainText);
  const OutsideValue& v = *value;
  switch (v.kind) {
    case OutsideKind::kNumber:
    case OutsideKind::kWholeNumber: {
      std::string text = OutsideKindText(v.kind);
      if (const std::string bounds = BoundsText(v.domain); !bounds.empty()) text += " " + bounds;
      if (v.domain.drawn) text += " that can be drawn at this scale";
      return text;
    }
    case OutsideKind::kWord: {
      std::string text = v.words.size() == 1 ? "" : "one of ";
      for (std::size_t i = 0; i < v.words.size(); ++i) {
        if (i > 0) text += i + 1 == v.words.size() ? " or " : ", ";
        text += v.words[i];
      }
      return text;
    }
    case OutsideKind::kText: {
      std::string text = "a text of at most " + std::to_string(v.longest) + " characters";
      if (!v.forbidden.empty()) {
        text += " without any of";
        for (char c : v.forbidden) text += std::string(" ") + c;
      }
      return text;
    }
    case OutsideKind::kPath:
      return "the path of a file that is there";
  }
  return "";
}

std::string OutsideReading::Message() const {
  if (!outside()) return "";
  if (value->source == OutsideSource::kCommandWord) {
    return field + ": " + std::string(value->name) + " is " + Domain() + ", not " + given;
  }
  std::string message = Named() + (given.size() > value->longest
                                       ? " is longer than " + std::to_string(value->longest) + " characters"
                                       : " is not " + Domain());
  if (value->outside == OutsideAnswer::kToldDefaultTaken && !value->fallback.empty()) {
    message += ": " + std::string(value->fallback) + " is used";
  }
  return message;
}

std::span<const std::string_view> OutsideTrialTexts() {
  static constexpr std::string_view kTexts[] = {"", "abc", "1 60", "16O", "0", "-1.5", "1e300", "nan", "inf"};
  return kTexts;
}

}  // namespace qor

// The walk per source: a declaration of each source (a settings key, item data, a box, a command's word, an
// environment variable, a registry value, a line of a file the user chose) is fed the outside texts of the
// generator, put where the source keeps them and read by the source's reader. The oracle is the sound twin: the same
// declaration read from the same source holding the number the text stands for, written plainly. A text that stands
// for a number answers as its twin does; any other is a value not given (empty, where the declaration says so) or
// outside, answered as declared (nothing taken, or the default), and its message names the field and the value as
// given. The twin itself is checked against the declaration's bounds by hand.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host_api/command_words.h"
#include "host_api/outside_sources.h"
#include "host_api/outside_value.h"
#include "host_api/resbuf.h"
#include "support/generators/outside_text.h"
#include "support/profile_folder.h"
#include "support/property.h"
#include "support/temp_dir.h"
#include "win/registry.h"
#include "win/window.h"

namespace {

using qor::OutsideReading;
using qor::OutsideSource;
using qor::OutsideValue;
using qor::test::OutsideText;

// A declaration drawn for a case, with the texts it names kept alive beside it (declarations hold views).
struct Drawn {
  OutsideValue value;
  double low = 0;  // the bounds as the test knows them, to check the twin by hand
  bool lowIncluded = true;
  double high = 0;
  bool highIncluded = true;
  double metresPerUnit = 0;  // for a drawn domain
  std::string fallback;
};

void showValue(const Drawn& d, std::ostream& os) {
  os << (d.value.kind == qor::OutsideKind::kWholeNumber ? "whole " : "number ") << (d.lowIncluded ? "[" : "(")
     << d.low << ", " << d.high << (d.highIncluded ? "]" : ")");
  if (d.value.domain.drawn) os << " drawn at " << d.metresPerUnit << " m a unit";
  os << (d.value.outside == qor::OutsideAnswer::kRefused ? ", refused" : ", told with " + d.fallback)
     << ", at most " << d.value.longest << " characters";
}

// The number as a user writes it plainly: a whole number in its digits, any other in the shortest text.
std::string Plain(double value) {
  char text[400];
  const bool whole = value == std::floor(value) && std::fabs(value) < 1e18;
  const auto written = whole ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
                             : std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// A number or whole-number declaration of the source, its bounds, default and answer drawn from those the program
// declares: a value above 0, at least 0, any, from 0 to 9, above -273.15; drawn or not; refused or told with a
// default inside; read whole up to 255 characters or up to 30.
rc::Gen<Drawn> DrawnDeclaration(OutsideSource source) {
  return rc::gen::exec([source] {
    struct Bounds {
      double low;
      bool lowIncluded;
      double high;
      bool highIncluded;
      const char* inside;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Bounds bounds = *rc::gen::element(Bounds{0, false, inf, true, "2.5"}, Bounds{0, true, inf, true, "0"},
                                            Bounds{-inf, true, inf, true, "-1"}, Bounds{0, true, 9, true, "3"},
                                            Bounds{-273.15, false, inf, true, "20"});
    const bool whole = *rc::gen::arbitrary<bool>();
    const bool drawn = !whole && *rc::gen::arbitrary<bool>();
    const bool told = *rc::gen::arbitrary<bool>();
    Drawn d;
    d.low = bounds.low;
    d.lowIncluded = bounds.lowIncluded;
    d.high = bounds.high;
    d.highIncluded = bounds.highIncluded;
    d.metresPerUnit = drawn ? *rc::gen::element(0.001, 0.05) : 0.0;
    d.fallback = bounds.inside;
    const bool placeless = source == OutsideSource::kCommandWord || source == OutsideSource::kEnvironment;
    OutsideValue value = qor::Declared(source, placeless ? "" : "WALK", "WALK_KEY");
    qor::NumberDomain domain{bounds.low, bounds.lowIncluded, bounds.high, bounds.highIncluded};
    if (drawn) domain = domain.Drawn();
    value = value.Within(domain).Longest(*rc::gen::element<std::size_t>(255, 30));
    if (whole) value = value.Whole();
    if (told) {
      value = value.ToldOr(bounds.inside);  // a literal: the declaration views it
      d.fallback = bounds.inside;
    }
    d.value = value;
    return d;
  });
}

// Whether the declaration's domain holds the number, by the bounds the test drew (and, drawn, what it spans).
bool InsideByHand(const Drawn& d, double number) {
  if (!std::isfinite(number)) return false;
  if (d.lowIncluded ? number < d.low : number <= d.low) return false;
  if (d.highIncluded ? number > d.high : number >= d.high) return false;
  if (d.value.kind == qor::OutsideKind::kWholeNumber &&
      (number != std::floor(number) || number < std::numeric_limits<int>::min() ||
       number > std::numeric_limits<int>::max())) {
    return false;
  }
  if (d.value.domain.drawn) {
    const double metres = number * d.metresPerUnit;
    if (!(std::fabs(metres) <= qor::kLargestDrawnMetres) || (number != 0 && metres == 0)) return false;
  }
  return true;
}

// A source: puts a text where it keeps its values and reads the declaration from there. `field` is how a message
// names the value's field.
class Source {
 public:
  virtual ~Source() = default;
  // Whether the source can hold the text at all (a C string cannot hold a NUL).
  virtual bool Holds(const std::string& text) const { return text.find('\0') == std::string::npos; }
  // The text as the source hands it back.
  virtual std::string Held(const std::string& text) const { return text; }
  virtual OutsideReading Read(const Drawn& d, const std::string& text) = 0;
  virtual std::string Field() const = 0;
};

class SettingSource : public Source {
 public:
  bool Holds(const std::string& text) const override {
    // A line of a settings file; the profile reader drops blanks around a value (and one pair of quotes).
    return text.find_first_of("\r\n\"") == std::string::npos && text.find('\0') == std::string::npos;
  }
  std::string Held(const std::string& text) const override {
    const std::size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  }
  OutsideReading Read(const Drawn& d, const std::string& text) override {
    const std::string file = temp_.Write("QOR.INI", "[WALK]\r\nWALK_KEY=" + text + "\r\n");
    return qor::ReadSettingValue(d.value, file, d.metresPerUnit);
  }
  std::string Field() const override { return "QOR.INI [WALK] WALK_KEY"; }

 private:
  qor::test::TempDir temp_;
};

class ItemDataSource : public Source {
 public:
  OutsideReading Read(const Drawn& d, const std::string& text) override {
    const std::int32_t mode = 1;
    resbuf_16* item = BuildResbufs(&mode, 1001, "QOR_DATA", 1000, "VPH0000-0006", 1000, "WALK_KEY", 1000,
                                   text.c_str(), 5000);
    const OutsideReading reading = qor::ReadItemDataValue(d.value, item, d.metresPerUnit);
    ReleaseResbufs(item);
    return reading;
  }
  std::string Field() const override { return "VPH0000-0006 WALK_KEY"; }
};

class BoxSource : public Source {
 public:
  BoxSource() : box_(CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 80, 20, nullptr, nullptr, nullptr, nullptr)) {}
  ~BoxSource() override { DestroyWindow(box_); }
  OutsideReading Read(const Drawn& d, const std::string& text) override {
    SetWindowTextA(box_, text.c_str());
    return qor::ReadBoxValue(d.value, box_, d.metresPerUnit);
  }
  std::string Field() const override { return "WALK WALK_KEY"; }

 private:
  HWND box_;
};

class CommandWordSource : public Source {
 public:
  OutsideReading Read(const Drawn& d, const std::string& text) override {
    return qor::ReadOutsideAt(d.value, "QOR_WALK", text, d.metresPerUnit);
  }
  std::string Field() const override { return "QOR_WALK"; }
};

class EnvironmentSource : public Source {
 public:
  OutsideReading Read(const Drawn& d, const std::string& text) override {
    qor::test::ScopedVariable variable("WALK_KEY", text.c_str());
    return qor::ReadEnvironmentValue(d.value, d.metresPerUnit);
  }
  std::string Field() const override { return "WALK_KEY"; }
};

class RegistrySource : public Source {
 public:
  // A string value holds any bytes, a NUL among them.
  bool Holds(const std::string&) const override { return true; }
  OutsideReading Read(const Drawn& d, const std::string& text) override {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "WALK", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Stored with its terminating zero, as RegSetValueEx callers store a string.
    EXPECT_EQ(RegSetValueExA(key, "WALK_KEY", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
    return qor::ReadRegistryValue(d.value, HKEY_CURRENT_USER, d.metresPerUnit);
  }
  std::string Field() const override { return "HKEY_CURRENT_USER\\WALK WALK_KEY"; }

 private:
  qor::test::ScopedProfileFolder profile_;
};

class FileSource : public Source {
 public:
  bool Holds(const std::string&) const override { return true; }
  OutsideReading Read(const Drawn& d, const std::string& text) override {
    return qor::ReadOutside(d.value, text, d.metresPerUnit);
  }
  std::string Field() const override { return "WALK WALK_KEY"; }
};

// The walk's rule for one text of one declaration of the source.
void CheckText(Source& source, const Drawn& d, const OutsideText& given) {
  RC_PRE(source.Holds(given.text));
  const OutsideReading reading = source.Read(d, given.text);
  // The value as given, whole; a reader may stop one character past the longest it takes, which it tells.
  const std::string whole = source.Held(given.text);
  RC_ASSERT(reading.given == whole || reading.verdict == OutsideReading::kAbsent ||
            (reading.given.size() > d.value.longest && whole.rfind(reading.given, 0) == 0));
  const bool blank = given.text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
  const bool tooLong = given.text.size() > d.value.longest;
  if (given.number && !tooLong) {
    // The sound twin: the same source holding the plain number.
    const OutsideReading twin = source.Read(d, Plain(*given.number));
    RC_ASSERT(twin.taken() == InsideByHand(d, *given.number));
    // A whole number is digits alone: the same number written in another form ("1e+06", "3,0") is refused
    // rather than taken for another.
    const bool sameAsTwin = reading.verdict == twin.verdict;
    RC_ASSERT(sameAsTwin || (d.value.kind == qor::OutsideKind::kWholeNumber && reading.outside()));
    if (sameAsTwin) {
      RC_ASSERT(reading.number == twin.number);
      RC_ASSERT(reading.hasText == twin.hasText);
      if (!twin.outside()) return;
    }
  } else if (blank && d.value.emptyIsAbsent && !tooLong) {
    RC_ASSERT(reading.verdict == OutsideReading::kAbsent);
    RC_ASSERT(reading.hasText == !d.value.fallback.empty());
    RC_ASSERT(reading.Message().empty());
    return;
  } else {
    RC_ASSERT(reading.outside());
  }
  // Outside: nothing taken, or the default; the message names the field and the value as given.
  if (d.value.outside == qor::OutsideAnswer::kToldDefaultTaken) {
    RC_ASSERT(reading.hasText);
    RC_ASSERT(reading.text == d.fallback);
  } else {
    RC_ASSERT(!reading.hasText);
  }
  const std::string message = reading.Message();
  RC_ASSERT(message.find(source.Field()) == 0);
  const std::string shown = whole.size() > 20 ? whole.substr(0, 20) : whole;
  RC_ASSERT(message.find(shown) != std::string::npos);
}

template <class SourceType>
void Walk(OutsideSource kind) {
  SourceType source;
  const Drawn d = *DrawnDeclaration(kind);
  const double low = std::isfinite(d.low) ? d.low : -1e6;
  const double high = std::isfinite(d.high) ? d.high : 1e6;
  const OutsideText given = *qor::test::gen::outsideText(low, high, d.value.longest);
  CheckText(source, d, given);
}

QOR_PROPERTY(OutsideSources, ASettingAnswersAsItsSoundTwin, 300, ()) { Walk<SettingSource>(OutsideSource::kSetting); }
QOR_PROPERTY(OutsideSources, ItemDataAnswersAsItsSoundTwin, 300, ()) { Walk<ItemDataSource>(OutsideSource::kItemData); }
QOR_PROPERTY(OutsideSources, ABoxAnswersAsItsSoundTwin, 300, ()) { Walk<BoxSource>(OutsideSource::kBox); }
QOR_PROPERTY(OutsideSources, ACommandWordAnswersAsItsSoundTwin, 300, ()) {
  Walk<CommandWordSource>(OutsideSource::kCommandWord);
}
QOR_PROPERTY(OutsideSources, AnEnvironmentVariableAnswersAsItsSoundTwin, 300, ()) {
  Walk<EnvironmentSource>(OutsideSource::kEnvironment);
}
QOR_PROPERTY(OutsideSources, ARegistryValueAnswersAsItsSoundTwin, 150, ()) {
  Walk<RegistrySource>(OutsideSource::kRegistry);
}
QOR_PROPERTY(OutsideSources, AFileLineAnswersAsItsSoundTwin, 300, ()) { Walk<FileSource>(OutsideSource::kFile); }

// The program's own command words, each fed the generator's texts: a number word as its twin, any other refused
// with a message that names the command, the word and the text.
QOR_PROPERTY(OutsideSources, EveryDeclaredCommandWordAnswersAsItsSoundTwin, 200, ()) {
  using namespace qor::command_words;
  const std::vector<const OutsideValue*> declared = {&kUnits, &kScale, &kMode, &kInfoMode, &kRouteFlag};
  const OutsideValue& word = **rc::gen::elementOf(declared);
  const OutsideText given = *qor::test::gen::outsideText(-1e6, 1e6, word.longest);
  RC_PRE(given.text.find('\0') == std::string::npos);
  const OutsideReading reading = qor::ReadOutsideAt(word, "QOR_WALK", given.text);
  const bool blank = given.text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
  if (given.number && given.text.size() <= word.longest) {
    const OutsideReading twin = qor::ReadOutsideAt(word, "QOR_WALK", Plain(*given.number));
    const bool sameAsTwin = reading.verdict == twin.verdict;
    RC_ASSERT(sameAsTwin || (word.kind == qor::OutsideKind::kWholeNumber && reading.outside()));
    if (sameAsTwin) {
      RC_ASSERT(reading.number == twin.number);
      if (!twin.outside()) return;
    }
  } else if (blank) {
    RC_ASSERT(reading.verdict == OutsideReading::kAbsent);
    return;
  }
  RC_ASSERT(reading.outside());
  RC_ASSERT(reading.Message() ==
            "QOR_WALK: " + std::string(word.name) + " is " + reading.Domain() + ", not " + given.text);
}

// A registry value of another type than a string is read as what it is: a DWORD, QWORD or short binary as its
// number; a longer binary or a list of strings as no number at all.
TEST(OutsideSources, ARegistryValueOfEachTypeIsReadAsWhatItHolds) {
  qor::test::ScopedProfileFolder profile;
  static constexpr OutsideValue kCount = qor::Registry("Software\\Walk", "Count").Whole().Within(qor::Between(0, 9));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Walk", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(qor::ReadRegistryValue(kCount, HKEY_CURRENT_USER).verdict, OutsideReading::kAbsent);
  struct Row {
    DWORD type;
    std::string bytes;
    bool taken;
    double number;
  };
  using namespace std::string_literals;
  const Row rows[] = {
      {REG_DWORD, "\x07\0\0\0"s, true, 7},        {REG_DWORD, "\x2A\0\0\0"s, false, 0},
      {REG_BINARY, "\x01"s, true, 1},             {REG_QWORD, "\x03\0\0\0\0\0\0\0"s, true, 3},
      {REG_SZ, "5\0"s, true, 5},                  {REG_SZ, "5\0" "0\0"s, false, 0},
      {REG_MULTI_SZ, "5\0\0"s, false, 0},         {REG_BINARY, std::string(9, '\x01'), false, 0},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(RegSetValueExA(key, "Count", 0, row.type, reinterpret_cast<const BYTE*>(row.bytes.data()),
                             static_cast<DWORD>(row.bytes.size())),
              ERROR_SUCCESS);
    const OutsideReading reading = qor::ReadRegistryValue(kCount, HKEY_CURRENT_USER);
    EXPECT_EQ(reading.taken(), row.taken) << row.type << " " << reading.given;
    EXPECT_EQ(reading.number, row.number) << row.type;
    if (!row.taken) {
      EXPECT_EQ(reading.Message().rfind("HKEY_CURRENT_USER\\Software\\Walk Count=", 0), 0u) << reading.Message();
    }
  }
  RegCloseKey(key);
}

}  // namespace

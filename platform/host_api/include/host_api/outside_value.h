// Values that come from outside the program: a settings key, item data on a drawing's entity, a box the user typed
// or pasted into, a word typed after a command, an environment variable, a registry value, a file the user chose. Each
// is declared once, as an OutsideValue: where it comes from, what kind of value it is, the domain it must lie in
// (finite; its bounds; for a length, text height or scale factor also what it spans once drawn), its default, and
// what happens to a value outside the domain: refused, with a message naming the field and the value, or told with
// the default taken. Code reads such a value only through its declaration (ReadOutside, or a source's reader in
// host_api/outside_sources.h), never by a raw reader of its own.
//
//   constexpr auto kTextHeight = qor::Setting("DESC", "HEIGHT").Within(qor::Above(0).Drawn()).ToldOr("2.5");
//   const qor::OutsideReading height = qor::ReadOutside(kTextHeight, stored, metresPerMillimetre);
//   if (height.outside()) notes.push_back(height.Message());
//   Draw(height.number);
//
// What each kind takes:
// - a number: the whole text, blanks around it aside, read as a typed number (ReadTypedNumber: a sign, a decimal
//   point or comma, an exponent); not "nan" or "inf", not a leading number with more after it ("1 60", "16O",
//   "2.5 %"), not one beyond a double ("1e400");
// - a whole number: an optional sign and decimal digits within an int;
// - a word: one of the declared set, compared without regard to case;
// - a text: any text of at most `longest` characters, none of them among its `forbidden` ones (a layer's name holds
//   none of < > / \ " : ; ? * | = `);
// - a path: a text naming a regular file that is there (found as the file layer finds a Windows path: either
//   separator, a component in another letter case).
// Every kind refuses a text longer than `longest` (cut, it would be another value).
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qor {

// Where a value comes from: it decides how the value is named in a message ("QOR.INI [DESC] HEIGHT", "_SLOPE of
// ZKA0000-0001", "the size box", "RouteV's FLAG", "QOR_ITEMDB_V", "HKEY_CURRENT_USER\Software\Norvel\OpenGL
// UseHardware").
enum class OutsideSource { kSetting, kItemData, kBox, kCommandWord, kEnvironment, kFile, kRegistry };

enum class OutsideKind { kNumber, kWholeNumber, kWord, kText, kPath };

// What becomes of a value outside its domain.
enum class OutsideAnswer {
  kRefused,           // nothing is taken and the caller leaves its result as it was; the message says why
  kToldDefaultTaken,  // the default stands in for it; the message says so
};

// The largest distance in metres of the world that anything drawn spans: a place, a length, a level or a text
// height once the drawing's units and scale are applied; a thousand kilometres, beyond any building, line or sheet.
inline constexpr double kLargestDrawnMetres = 1e6;

// Whether a distance in metres is one that can be drawn: finite and at most kLargestDrawnMetres either way.
bool WithinDrawnExtent(double metres);

// The domain of a number or whole number: finite always, and within its bounds. `drawn` asks also for what the value
// spans once drawn (the value times the reading's metres per unit of it) to lie within kLargestDrawnMetres, and to be
// something at all for a value other than 0.
struct NumberDomain {
  double low = -std::numeric_limits<double>::infinity();
  bool lowIncluded = true;
  double high = std::numeric_limits<double>::infinity();
  bool highIncluded = true;
  bool drawn = false;

  constexpr NumberDomain Drawn() const {
    NumberDomain domain = *this;
    domain.drawn = true;
    return domain;
  }
  bool Holds(double value) const;
};

constexpr NumberDomain AnyNumber() { return {}; }
constexpr NumberDomain Above(double low) { return {low, false}; }
constexpr NumberDomain AtLeast(double low) { return {low, true}; }
constexpr NumberDomain AtMost(double high) { return {.high = high}; }
constexpr NumberDomain Between(double low, double high) { return {low, true, high, true}; }

struct OutsideValue {
  OutsideSource source = OutsideSource::kSetting;
  // Where the value sits, as its message names it: a settings section ("DESC"), the item or dialog a key or box
  // belongs to, the command a word is typed after; empty when the name says it all.
  std::string_view place;
  // The value's own name: the key, the box, the word ("UNITS"), the variable.
  std::string_view name;
  OutsideKind kind = OutsideKind::kNumber;
  NumberDomain domain;
  // A word's set (kWord).
  std::span<const std::string_view> words;
  // Characters a text may not hold (kText): a layer's name holds none of those the drawing format forbids.
  std::string_view forbidden;
  // The domain as a message says it, where the generated text would not say it well ("a discipline's letter").
  std::string_view domainText;
  // The default, as a text of the value's kind; empty: there is none, a value not given is not given.
  std::string_view fallback;
  OutsideAnswer outside = OutsideAnswer::kRefused;
  // An empty (or blank) text is a value not given, which takes the default without a word; false: an empty text
  // is outside the domain like any other (a box emptied by the user).
  bool emptyIsAbsent = true;
  // The longest text the value's reader takes.
  std::size_t longest = 255;

  // A copy with one member set: what the builders below are made of (defined before them, so that a compiler
  // evaluating a declaration at compile time finds it).
  template <class Member, class Value>
  constexpr OutsideValue With(Member OutsideValue::*member, Value value) const {
    OutsideValue copy = *this;
    copy.*member = value;
    return copy;
  }

  // Declarations are written from their source and name, then what differs from a number of any value that is
  // refused when it is none:
  //   constexpr auto kHeight = qor::Setting("DESC", "HEIGHT").Within(qor::Above(0).Drawn()).ToldOr("2.5");
  constexpr OutsideValue Whole() const { return With(&OutsideValue::kind, OutsideKind::kWholeNumber); }
  constexpr OutsideValue Word(std::span<const std::string_view> set) const {
    OutsideValue value = With(&OutsideValue::kind, OutsideKind::kWord);
    value.words = set;
    return value;
  }
  constexpr OutsideValue Text() const { return With(&OutsideValue::kind, OutsideKind::kText); }
  // A text without any of the characters.
  constexpr OutsideValue Without(std::string_view characters) const {
    return Text().With(&OutsideValue::forbidden, characters);
  }
  constexpr OutsideValue Path() const { return With(&OutsideValue::kind, OutsideKind::kPath); }
  constexpr OutsideValue Within(NumberDomain bounds) const { return With(&OutsideValue::domain, bounds); }
  constexpr OutsideValue Says(std::string_view text) const { return With(&OutsideValue::domainText, text); }
  // The default for a value not given; a value outside is still refused.
  constexpr OutsideValue Default(std::string_view text) const { return With(&OutsideValue::fallback, text); }
  // The default for a value not given, and for one outside, which is told.
  constexpr OutsideValue ToldOr(std::string_view text) const {
    return Default(text).With(&OutsideValue::outside, OutsideAnswer::kToldDefaultTaken);
  }
  // A value outside is told and none is taken (there is no default to stand in).
  constexpr OutsideValue Told() const { return With(&OutsideValue::outside, OutsideAnswer::kToldDefaultTaken); }
  constexpr OutsideValue EmptyIsOutside() const { return With(&OutsideValue::emptyIsAbsent, false); }
  constexpr OutsideValue EmptyIsAbsent() const { return With(&OutsideValue::emptyIsAbsent, true); }
  constexpr OutsideValue Longest(std::size_t characters) const { return With(&OutsideValue::longest, characters); }

};

// The declaration of a value of each source, by where it sits and its name: a number of any value, refused when it
// is none (a box's emptied text among them), until the builders above say otherwise.
constexpr OutsideValue Declared(OutsideSource source, std::string_view place, std::string_view name) {
  OutsideValue value;
  value.source = source;
  value.place = place;
  value.name = name;
  value.emptyIsAbsent = source != OutsideSource::kBox;
  return value;
}
constexpr OutsideValue Setting(std::string_view section, std::string_view key) {
  return Declared(OutsideSource::kSetting, section, key);
}
constexpr OutsideValue ItemData(std::string_view key) { return Declared(OutsideSource::kItemData, {}, key); }
constexpr OutsideValue Box(std::string_view dialog, std::string_view box) {
  return Declared(OutsideSource::kBox, dialog, box);
}
constexpr OutsideValue CommandWord(std::string_view word) { return Declared(OutsideSource::kCommandWord, {}, word); }
constexpr OutsideValue Environment(std::string_view variable) {
  return Declared(OutsideSource::kEnvironment, {}, variable);
}
constexpr OutsideValue FileValue(std::string_view file, std::string_view field) {
  return Declared(OutsideSource::kFile, file, field);
}
// A value of a registry key, by the key's path below its root ("Software\Norvel\OpenGL") and the value's name
// (empty: the key's default value); the root is given where it is read.
constexpr OutsideValue Registry(std::string_view key, std::string_view value) {
  return Declared(OutsideSource::kRegistry, key, value);
}

// What reading a value gave.
struct OutsideReading {
  enum Verdict {
    kTaken,    // the value given, inside its domain
    kAbsent,   // none given: the default, without a word (nothing at all when there is no default)
    kOutside,  // outside the domain: refused, or told with the default taken, as declared
  };
  Verdict verdict = kAbsent;
  const OutsideValue* value = nullptr;  // the declaration (borrowed: declarations are constants)
  std::string given;                    // the text as given
  // The value's field as the message names it: the settings file by its name, the section and the key ("QOR.INI
  // [DESC] HEIGHT"); the item, dialog or place and the name; the command (for a word: "RouteV").
  std::string field;
  std::string text;   // the text taken: the given one, or the default; empty when refused or absent without one
  double number = 0;  // the number of `text` for number kinds; 0 without one
  bool hasText = false;  // whether `text` holds a value taken (the default counts)
  bool beyondDrawing = false;  // outside only for what it spans drawn

  bool taken() const { return verdict == kTaken; }
  bool outside() const { return verdict == kOutside; }
  bool refused() const { return outside() && value->outside == OutsideAnswer::kRefused; }
  // The value as its message names it: the field and the value given ("QOR.INI [DESC] HEIGHT=-5"; a text over 20
  // characters cut, "..." after it, but for a path, which is named whole).
  std::string Named() const;
  // What the value must be: "a number above 0", "a whole number from 0 to 3", "one of 1 or 2".
  std::string Domain() const;
  // The message for a value outside its domain; empty otherwise:
  //   refused:           "<named> is not <domain>"
  //   told:              "<named> is not <domain>: <default> is used" (without a default, what the caller does
  //                      instead follows)
  //   longer than read:  "<named> is longer than <longest> characters", then as above
  //   a command's word:  "<command>: <name> is <domain>, not <given>"
  std::string Message() const;
};

// Reads the text given for the value (nullopt: none given, as a missing key or variable). `metresPerUnit` is what
// one unit of the value spans in metres of the world once drawn (for a domain that is drawn: a text height in sheet
// millimetres at 1:50 spans 0.05 m per unit); it is not used otherwise. `file` names the settings file of a setting
// in the message ("QOR.INI"), when given.
OutsideReading ReadOutside(const OutsideValue& value, std::optional<std::string_view> given,
                           double metresPerUnit = 0.0, std::string_view file = {});
// The same where the value sat somewhere the declaration cannot name (the item whose data held it, the command a
// word was typed after): `place` stands for the declaration's.
OutsideReading ReadOutsideAt(const OutsideValue& value, std::string_view place, std::optional<std::string_view> given,
                             double metresPerUnit = 0.0);
// The same with the whole field named by the reader (a key whose name the reader makes: "QOR.INI [ROUTEV] LAST_WT").
OutsideReading ReadOutsideNamed(const OutsideValue& value, std::string field, std::optional<std::string_view> given,
                                double metresPerUnit = 0.0);

// A number handed over as a number (the host's drawing scale or units, a figure worked out from outside values),
// judged as its shortest text would be ("nan" and "inf" are no numbers).
OutsideReading ReadOutsideNumber(const OutsideValue& value, double number, double metresPerUnit = 0.0);

// The kind as a message says it: "a number", "a whole number", "a word", "a text", "a path".
const char* OutsideKindText(OutsideKind kind);

// The texts the walks over the declarations feed every one of them: each lies outside the domain of every number
// and whole number, apart from 0, -1.5 and 1e300 where its bounds hold them.
std::span<const std::string_view> OutsideTrialTexts();

// The characters a layer's name may not hold in a drawing (the DXF format's rule for symbol table names).
inline constexpr std::string_view kLayerNameForbidden = "<>/\\\":;?*|=`";

}  // namespace qor

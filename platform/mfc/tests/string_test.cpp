/*
 * Pins down how CString behaves as a counted byte string: construction, slicing, searching,
 * editing, case folding, ordering, concatenation, buffer access and hashing. Slices, searches and
 * edits are table driven: a row carries a lambda and its expected outcome, and one parameterized
 * test body runs the lambda on a fresh string. The remaining tests work through their cases in
 * sequence, often on one string, so the order of their statements matters. Comparisons that must
 * see embedded zero bytes go through a helper that copies by length.
 */
#include "mfc/string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "framework_exception.h"
#include "support/profile_folder.h"

namespace {

using qor::test::ThrowsFrameworkException;

// Copies by GetLength rather than up to the first zero, so "a\0b" compares as three bytes where
// EXPECT_STREQ would stop after the "a".
std::string Bytes(const CString& s) { return std::string(s.GetString(), static_cast<size_t>(s.GetLength())); }

TEST(CString, ConstructionKeepsBytesAndLength) {
  EXPECT_TRUE(CString(static_cast<LPCTSTR>(nullptr)).IsEmpty());
  EXPECT_EQ(Bytes(CString("a\0b", 3)), std::string("a\0b", 3));
  // A negative length or repeat count gives an empty string, not an exception.
  EXPECT_EQ(CString("abc", -1).GetLength(), 0);
  EXPECT_EQ(Bytes(CString('x', 3)), "xxx");
  EXPECT_TRUE(CString('x', -2).IsEmpty());

  CString original("value");
  CString copy(original);
  // Writing to the copy must leave the original alone, whether or not the two shared storage until
  // then.
  copy.SetAt(0, 'V');
  EXPECT_STREQ(original, "value");
  EXPECT_STREQ(copy, "Value");

  CString s("text");
  s.Empty();
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ(s, "");
}

// One slicing case. The name becomes part of the test's name, so it must be unique in the table
// and hold only letters, digits and underscores.
struct SliceRow {
  const char* name;
  std::function<CString(const CString&)> slice;
  const char* expected;
  // GoogleTest finds this friend by argument-dependent lookup and prints the row's name in
  // failures instead of dumping the bytes of the struct.
  friend void PrintTo(const SliceRow& row, std::ostream* os) { *os << row.name; }
};

class CStringSlice : public testing::TestWithParam<SliceRow> {};

TEST_P(CStringSlice, ClampsIndexesAndCounts) {
  const CString hello("Hello");
  EXPECT_EQ(Bytes(GetParam().slice(hello)), GetParam().expected);
}

// Out-of-range arguments are clamped rather than refused: Mid(3, 10) on "Hello" yields the two
// bytes left, "lo". A negative start becomes 0 while the count stays whole, so Mid(-2, 3) is "Hel"
// and not "H". For the spans, an empty set matches no byte: SpanIncluding then returns nothing and
// SpanExcluding the whole text.
const SliceRow kSlices[] = {
    {"mid_inside", [](const CString& s) { return s.Mid(1, 3); }, "ell"},
    {"mid_count_past_end", [](const CString& s) { return s.Mid(3, 10); }, "lo"},
    {"mid_from_end", [](const CString& s) { return s.Mid(5); }, ""},
    {"mid_beyond_end", [](const CString& s) { return s.Mid(7); }, ""},
    {"mid_beyond_end_with_count", [](const CString& s) { return s.Mid(9, 2); }, ""},
    {"mid_negative_first", [](const CString& s) { return s.Mid(-2, 3); }, "Hel"},
    {"mid_negative_count", [](const CString& s) { return s.Mid(2, -1); }, ""},
    {"mid_rest", [](const CString& s) { return s.Mid(2); }, "llo"},
    {"left_negative", [](const CString& s) { return s.Left(-1); }, ""},
    {"left_zero", [](const CString& s) { return s.Left(0); }, ""},
    {"left_past_end", [](const CString& s) { return s.Left(10); }, "Hello"},
    {"right_two", [](const CString& s) { return s.Right(2); }, "lo"},
    {"right_negative", [](const CString& s) { return s.Right(-3); }, ""},
    {"right_past_end", [](const CString& s) { return s.Right(9); }, "Hello"},
    {"span_including", [](const CString& s) { return s.SpanIncluding("eHl"); }, "Hell"},
    {"span_including_none", [](const CString& s) { return s.SpanIncluding("xyz"); }, ""},
    {"span_including_empty_set", [](const CString& s) { return s.SpanIncluding(""); }, ""},
    {"span_excluding", [](const CString& s) { return s.SpanExcluding("lo"); }, "He"},
    {"span_excluding_empty_set", [](const CString& s) { return s.SpanExcluding(""); }, "Hello"},
    {"span_excluding_null_set", [](const CString& s) { return s.SpanExcluding(nullptr); }, "Hello"},
};

// The lambda turns the row's name into the test's suffix, so a single case can be picked with a
// filter such as Slices/CStringSlice.ClampsIndexesAndCounts/mid_inside.
INSTANTIATE_TEST_SUITE_P(Slices, CStringSlice, testing::ValuesIn(kSlices),
                         [](const auto& info) { return std::string(info.param.name); });

struct FindRow {
  const char* name;
  std::function<int(const CString&)> find;
  int expected;
  friend void PrintTo(const FindRow& row, std::ostream* os) { *os << row.name; }
};

class CStringFind : public testing::TestWithParam<FindRow> {};

TEST_P(CStringFind, FindsFromTheStartIndex) {
  // Twelve bytes, indexes 0 to 11: 'l' stands at 2, 3, 9 and 10, 'o' at 4 and 11. The results in
  // the table are counted on this text, so changing it means recounting them.
  const CString text("Hello, hello");
  EXPECT_EQ(GetParam().find(text), GetParam().expected);
}

// The start index is inclusive: from 3 the 'l' at 3 is found, from 4 the next one is at 9. An
// empty pattern matches at any start up to the length, hence 12 is found and 13 is not.
// FindOneOf(",o") gives 4 because the 'o' comes before the comma at 5, whatever the order in the
// set.
const FindRow kFinds[] = {
    {"char_first", [](const CString& s) { return s.Find('l'); }, 2},
    {"char_from_match", [](const CString& s) { return s.Find('l', 3); }, 3},
    {"char_after_match", [](const CString& s) { return s.Find('l', 4); }, 9},
    {"char_from_last", [](const CString& s) { return s.Find('o', 11); }, 11},
    {"char_from_length", [](const CString& s) { return s.Find('o', 12); }, -1},
    {"char_past_end", [](const CString& s) { return s.Find('l', 99); }, -1},
    {"char_negative_start", [](const CString& s) { return s.Find('H', -5); }, 0},
    {"char_missing", [](const CString& s) { return s.Find('z'); }, -1},
    {"string_first", [](const CString& s) { return s.Find("lo"); }, 3},
    {"string_from_index", [](const CString& s) { return s.Find("lo", 4); }, 10},
    {"string_past_end", [](const CString& s) { return s.Find("lo", 50); }, -1},
    {"string_case_sensitive", [](const CString& s) { return s.Find("hello"); }, 7},
    {"string_empty_at_end", [](const CString& s) { return s.Find("", 12); }, 12},
    {"string_empty_past_end", [](const CString& s) { return s.Find("", 13); }, -1},
    {"string_null", [](const CString& s) { return s.Find(static_cast<LPCTSTR>(nullptr)); }, -1},
    {"string_longer_than_text", [](const CString& s) { return s.Find("Hello, hello!"); }, -1},
    {"reverse", [](const CString& s) { return s.ReverseFind('l'); }, 10},
    {"reverse_missing", [](const CString& s) { return s.ReverseFind('z'); }, -1},
    {"one_of", [](const CString& s) { return s.FindOneOf(",o"); }, 4},
    {"one_of_empty_set", [](const CString& s) { return s.FindOneOf(""); }, -1},
};

INSTANTIATE_TEST_SUITE_P(Finds, CStringFind, testing::ValuesIn(kFinds),
                         [](const auto& info) { return std::string(info.param.name); });

// One editing case. The lambda takes the string by non-const reference, since both the changed
// text and the returned number are checked.
struct EditRow {
  const char* name;
  const char* input;
  std::function<int(CString&)> edit;  // returns what the edit returns (0 for those returning the string)
  const char* expected;
  int result;
  friend void PrintTo(const EditRow& row, std::ostream* os) { *os << row.name; }
};

class CStringEdit : public testing::TestWithParam<EditRow> {};

TEST_P(CStringEdit, EditsInPlace) {
  const EditRow& r = GetParam();
  CString s(r.input);
  // The edit has to run before the text is read on the next line; the result is a number of
  // replacements or removals for Replace and Remove, and the new length for Insert and Delete.
  EXPECT_EQ(r.edit(s), r.result);
  EXPECT_EQ(Bytes(s), r.expected);
}

// Sets are matched byte by byte from the end inwards: "12.500" trimmed on the right by "0." loses
// two zeros and stops at the 5. Replace goes on after the match it consumed, so "aaa" with "aa" to
// "b" gives "ba" and a count of 1. When the argument is the string itself, its old text must be
// used throughout: inserting "ab" into itself at 1 gives "aabb". Insert positions beyond either
// end are clamped to that end.
const EditRow kEdits[] = {
    {"trim_white_space", " \t\r\n text \v\f ", [](CString& s) { return s.Trim(), 0; }, "text", 0},
    {"trim_left", "  a b  ", [](CString& s) { return s.TrimLeft(), 0; }, "a b  ", 0},
    {"trim_right", "  a b  ", [](CString& s) { return s.TrimRight(), 0; }, "  a b", 0},
    {"trim_all_white", "   ", [](CString& s) { return s.Trim(), 0; }, "", 0},
    {"trim_char", "xxaxbxx", [](CString& s) { return s.Trim('x'), 0; }, "axb", 0},
    {"trim_left_chars", "0012.500", [](CString& s) { return s.TrimLeft("0"), 0; }, "12.500", 0},
    {"trim_right_chars", "12.500", [](CString& s) { return s.TrimRight("0."), 0; }, "12.5", 0},
    {"trim_chars_everything", "..,,", [](CString& s) { return s.Trim(".,"), 0; }, "", 0},
    {"trim_empty_set", " a ", [](CString& s) { return s.Trim(""), 0; }, " a ", 0},
    {"trim_keeps_nbsp", "\xA0x\xA0", [](CString& s) { return s.Trim(), 0; }, "\xA0x\xA0", 0},
    {"replace_char", "1,5,7", [](CString& s) { return s.Replace(',', '.'); }, "1.5.7", 2},
    {"replace_text", "abcabc", [](CString& s) { return s.Replace("bc", "X"); }, "aXaX", 2},
    {"replace_longer", "a-b", [](CString& s) { return s.Replace("-", "--"); }, "a--b", 1},
    {"replace_no_overlap", "aaa", [](CString& s) { return s.Replace("aa", "b"); }, "ba", 1},
    {"replace_with_nothing", "a b c", [](CString& s) { return s.Replace(" ", nullptr); }, "abc", 2},
    {"replace_empty_pattern", "abc", [](CString& s) { return s.Replace("", "x"); }, "abc", 0},
    {"replace_with_itself", "axa", [](CString& s) { return s.Replace("x", s); }, "aaxaa", 1},
    {"remove", "a.b.c.", [](CString& s) { return s.Remove('.'); }, "abc", 3},
    {"insert_char", "ac", [](CString& s) { return s.Insert(1, 'b'); }, "abc", 3},
    {"insert_past_end", "ab", [](CString& s) { return s.Insert(10, "cd"); }, "abcd", 4},
    {"insert_negative", "cd", [](CString& s) { return s.Insert(-3, "ab"); }, "abcd", 4},
    {"insert_itself", "ab", [](CString& s) { return s.Insert(1, s); }, "aabb", 4},
    {"delete_one", "abc", [](CString& s) { return s.Delete(1); }, "ac", 2},
    {"delete_past_end", "abcdef", [](CString& s) { return s.Delete(4, 10); }, "abcd", 4},
    {"delete_from_past_end", "abc", [](CString& s) { return s.Delete(5, 1); }, "abc", 3},
    {"delete_negative_count", "abc", [](CString& s) { return s.Delete(0, -1); }, "abc", 3},
    {"reverse", "abc", [](CString& s) { return s.MakeReverse(), 0; }, "cba", 0},
};

INSTANTIATE_TEST_SUITE_P(Edits, CStringEdit, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CString, CaseRulesAreThoseOfWindows1250) {
  // s-caron, z-caron, c-caron, r-caron, a-ogonek, l-stroke, z-dot, then sharp s and the dot above, which have no
  // other case.
  CString lower("\x9A\x9E\xE8\xF8\xB9\xB3\xBF abc \xDF\xFF");
  // Upper-cases a copy, so that the untouched original can serve as the expected value after the
  // way back to lower case.
  CString upper(lower);
  upper.MakeUpper();
  EXPECT_EQ(Bytes(upper), "\x8A\x8E\xC8\xD8\xA5\xA3\xAF ABC \xDF\xFF");
  upper.MakeLower();
  EXPECT_EQ(Bytes(upper), Bytes(lower));

  EXPECT_EQ(CString("\x8A\x8Akoda").CompareNoCase("\x9A\x9AKODA"), 0);
  EXPECT_NE(CString("\x8A").Compare("\x9A"), 0);
  // After folding, the first two characters are equal and 'd' against 'e' decides. The literals
  // are split because a hex escape swallows following hex digits, and "ad" and "AE" would be read
  // as part of it.
  EXPECT_LT(CString("\xC8" "ad").CompareNoCase("\xE8" "AE"), 0);
}

// Collate and CollateNoCase order texts for the user's locale; Compare and CompareNoCase stay byte orders.
TEST(CString, CollateOrdersForTheUserLocale) {
  // The usual locale variables are overridden for the length of the test, so that the rows choose
  // the order through QOR_LOCALE and the machine's own settings do not interfere.
  qor::test::ScopedVariable all("LC_ALL", nullptr);
  qor::test::ScopedVariable collate("LC_COLLATE", nullptr);
  qor::test::ScopedVariable lang("LANG", nullptr);
  // The signs expected from Collate and CollateNoCase for a against b. The root rows put c-caron
  // before D and "chata" before "hrad"; under cs_CZ "ch" sorts as a letter after h and c-caron
  // after the whole of c, which turns the sign to 1. Texts that differ only in case give -1 with
  // the lower case first, and 0 without case.
  struct Row {
    const char* locale;
    const char* a;
    const char* b;
    int collate;
    int collateNoCase;
  } rows[] = {
      {"root", "\x8Aoup\xEC", "Trubka", -1, -1},
      {"root", "\xC8" "erpadlo", "Dmychadlo", -1, -1},
      {"root", "chata", "hrad", -1, -1},
      {"root", "abc", "ABC", -1, 0},
      {"root", "z", "\xE1", 1, 1},
      {"cs_CZ", "chata", "hrad", 1, 1},
      {"cs_CZ", "\xC8" "a", "Cz", 1, 1},
      {"cs_CZ", "\x9Aoup\xEC", "\x8AOUP\xCC", -1, 0},
  };
  for (const Row& row : rows) {
    qor::test::ScopedVariable setting("QOR_LOCALE", row.locale);
    EXPECT_EQ(CString(row.a).Collate(row.b), row.collate) << row.locale << " " << row.a << " : " << row.b;
    // Swapping the operands must negate the result, which catches an order that is not symmetric.
    EXPECT_EQ(CString(row.b).Collate(row.a), -row.collate) << row.locale << " " << row.b << " : " << row.a;
    EXPECT_EQ(CString(row.a).CollateNoCase(row.b), row.collateNoCase) << row.locale << " " << row.a;
  }
  qor::test::ScopedVariable czech("QOR_LOCALE", "cs_CZ");
  // The Czech locale is in force here, yet 'c' is 0x63 and 'h' 0x68, so the bytes give -1 where
  // Collate gave 1 for the same pair.
  EXPECT_EQ(CString("chata").Compare("hrad"), -1) << "Compare stays the byte order";
  EXPECT_EQ(CString("\x8A").CompareNoCase("T"), 1) << "CompareNoCase stays the byte order after the fold";
}

TEST(CString, ComparisonIsByUnsignedBytes) {
  EXPECT_EQ(CString("abc").Compare("abc"), 0);
  // The result is exactly -1, 0 or 1, not just a sign, and a text that is a prefix of the other
  // sorts first.
  EXPECT_EQ(CString("abc").Compare("abd"), -1);
  EXPECT_EQ(CString("abd").Compare("abc"), 1);
  EXPECT_EQ(CString("ab").Compare("abc"), -1);
  // A byte above 0x7F sorts after ASCII.
  EXPECT_EQ(CString("z").Compare("\xE1"), -1);
  // A null text compares like an empty one, so a non-empty string is greater.
  EXPECT_EQ(CString("x").Compare(nullptr), 1);
  EXPECT_EQ(CString("B").CompareNoCase("a"), 1);
  EXPECT_EQ(CString("abc").Collate("abd"), -1);

  const CString b("b");
  EXPECT_TRUE(b == "b");
  EXPECT_TRUE("b" == b);
  EXPECT_TRUE(b == 'b');
  EXPECT_TRUE(b != "B");
  EXPECT_TRUE(b < "c");
  EXPECT_TRUE("a" < b);
  EXPECT_TRUE(b > CString("a"));
  EXPECT_TRUE(b <= "b");
  EXPECT_TRUE(CString("\xE1") > CString("z"));
  // Embedded zeros count between CStrings.
  EXPECT_NE(CString("a\0b", 3), CString("a\0c", 3));
  // The explicit lengths matter: built from the bare literals, both strings would end at the first
  // zero and compare equal even when the last bytes differ.
  EXPECT_EQ(CString("a\0b", 3), CString("a\0b", 3));
}

TEST(CString, ConcatenationWithCharsAndTexts) {
  CString s("ab");
  s += 'c';
  s += "de";
  s += CString("f");
  EXPECT_STREQ(s, "abcdef");
  EXPECT_STREQ(CString("x") + "y", "xy");
  EXPECT_STREQ("x" + CString("y"), "xy");
  EXPECT_STREQ(CString("x") + 'y', "xy");
  EXPECT_STREQ('x' + CString("y"), "xy");
  EXPECT_STREQ(CString("x") + CString("y"), "xy");
  s = "short";
  // Appending null adds nothing and leaves the text as it was.
  s += static_cast<LPCTSTR>(nullptr);
  EXPECT_STREQ(s, "short");
  s = s.GetString() + 1;  // assigning from the string's own storage
  EXPECT_STREQ(s, "hort");
  s = 'q';
  EXPECT_STREQ(s, "q");
  // Source and destination are the same object, so growing the storage must not lose the bytes
  // still to be copied.
  s += s;
  EXPECT_STREQ(s, "qq");
  // The zero byte on the left counts as content, so the sum has 2 + 1 = 3 bytes.
  EXPECT_EQ(Bytes(CString("a\0", 2) + CString("b")), std::string("a\0b", 3));
}

TEST(CString, CharacterAccessChecksTheIndex) {
  CString s("abc");
  EXPECT_EQ(s.GetAt(0), 'a');
  EXPECT_EQ(s[2], 'c');
  EXPECT_EQ(s[static_cast<size_t>(1)], 'b');
  EXPECT_EQ(s.GetAt(3), '\0');  // the terminator
  s.SetAt(1, 'B');
  EXPECT_STREQ(s, "aBc");
  // Reading is allowed up to and including the terminator, writing only below the length: for
  // "aBc", GetAt(3) works while GetAt(4) and SetAt(3) throw. The last check shows that a refused
  // write changes nothing.
  EXPECT_TRUE(ThrowsFrameworkException(RUNTIME_CLASS(CInvalidArgException), [&] { s.GetAt(4); }));
  EXPECT_TRUE(ThrowsFrameworkException(RUNTIME_CLASS(CInvalidArgException), [&] { s.GetAt(-1); }));
  EXPECT_TRUE(ThrowsFrameworkException(RUNTIME_CLASS(CInvalidArgException), [&] { s.SetAt(3, 'x'); }));
  EXPECT_STREQ(s, "aBc");
}

TEST(CString, BufferRoundTrips) {
  CString s("old");
  // Room for 10 characters is requested before strcpy writes 8 and a terminator. Until
  // ReleaseBuffer, the string does not know the new length; called without an argument, it
  // measures up to the first zero.
  char* buffer = s.GetBuffer(10);
  std::strcpy(buffer, "new text");
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 8);
  EXPECT_STREQ(s, "new text");

  // The buffer keeps the content when it is not asked to grow.
  buffer = s.GetBuffer(2);
  EXPECT_STREQ(buffer, "new text");
  // A zero written at index 3 shortens "new text" to "new" once the release measures the text
  // again.
  buffer[3] = '\0';
  s.ReleaseBuffer();
  EXPECT_STREQ(s, "new");

  buffer = s.GetBufferSetLength(4);
  std::memcpy(buffer, "a\0bc", 4);
  // The length must be given here, because measuring would stop at the zero byte at index 1 and
  // keep only the "a".
  s.ReleaseBuffer(4);
  EXPECT_EQ(Bytes(s), std::string("a\0bc", 4));
  s.GetBuffer();
  s.ReleaseBuffer(-1);  // up to the first zero byte
  EXPECT_STREQ(s, "a");

  CString empty;
  *empty.GetBuffer(0) = '\0';
  empty.ReleaseBuffer();
  EXPECT_TRUE(empty.IsEmpty());

  // The string holds one character now, and a release length of 5 is refused, as is a negative
  // buffer size. Both leave the text as it was.
  EXPECT_TRUE(ThrowsFrameworkException(RUNTIME_CLASS(CInvalidArgException), [&] { s.ReleaseBuffer(5); }));
  EXPECT_TRUE(ThrowsFrameworkException(RUNTIME_CLASS(CInvalidArgException), [&] { s.GetBuffer(-1); }));
  EXPECT_STREQ(s, "a");
}

TEST(CString, HashFollowsEquality) {
  std::hash<CString> hash;
  // The second string is built from other storage, so equal hashes must come from the bytes and
  // not from an address.
  EXPECT_EQ(hash(CString("key")), hash(CString(std::string("key").c_str())));
  // The hash has to cover the counted length, since hashing up to the first zero would make these
  // two collide.
  EXPECT_NE(hash(CString("a\0b", 3)), hash(CString("a")));
}

}  // namespace

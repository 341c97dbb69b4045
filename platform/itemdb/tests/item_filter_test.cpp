// The filter texts callers pass, and the LIKE patterns they hold.
#include "item_filter.h"

#include <gtest/gtest.h>

#include "like_pattern.h"

namespace qor::itemdb {
namespace {

// One filter text and what the parser must make of it. The values stand in the order of their
// placeholders, and the variant keeps a number apart from a text, so 387 handed over as "387"
// would not compare equal.
struct Accepted {
  const char* name;
  const char* filter;
  const char* condition;
  std::vector<std::variant<std::int64_t, std::string>> values;
  // googletest finds this by argument lookup and prints the row's name in a failure, not the bytes
  // of the struct.
  friend void PrintTo(const Accepted& row, std::ostream* os) { *os << row.name; }
};

class FilterAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(FilterAccepted, BecomesAConditionWithBoundValues) {
  // The 2 is the number of the first placeholder; ?1 stays free for the caller's own value. In
  // "route_query" the pattern therefore becomes ?2 and 387 becomes ?3.
  std::optional<FilterQuery> query = ParseFilter(GetParam().filter, 2);
  // An assertion that ends the test, because the next lines dereference the optional.
  ASSERT_TRUE(query) << GetParam().filter;
  // The condition is compared letter by letter, so blanks, operator case and kept brackets count.
  // No value of the filter may show up in it, only placeholders.
  EXPECT_EQ(query->condition, GetParam().condition);
  EXPECT_EQ(query->values, GetParam().values);
}

// Each row gives one form and its exact translation. Equality on a text field goes through
// qor_equal, on a number field it stays a plain operator, and Parent is wrapped in COALESCE so
// that a record with a null parent compares as 0. The last argument turns a row's name into the
// test's name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    CallersForms, FilterAccepted,
    ::testing::Values(
        // The route's item queries: a pattern in double quotes, a bracketed type condition.
        Accepted{"route_query",
                 "ID LIKE \"VPH*\" AND (Type=387)",
                 "qor_like(item_id, ?2) AND (type = ?3)",
                 {std::string("VPH*"), std::int64_t{387}}},
        Accepted{"trailing_blank", "ID LIKE \"VPH0000-0006\" ", "qor_like(item_id, ?2)", {std::string("VPH0000-0006")}},
        Accepted{"terminals",
                 "ID LIKE \"VTO*\" AND (Type=65923)",
                 "qor_like(item_id, ?2) AND (type = ?3)",
                 {std::string("VTO*"), std::int64_t{65923}}},
        // A quote of the pattern doubled.
        Accepted{"doubled_quote",
                 "ID LIKE \"A\"\"B*\" AND (Type=899)",
                 "qor_like(item_id, ?2) AND (type = ?3)",
                 {std::string("A\"B*"), std::int64_t{899}}},
        // Any letter case, single quotes, the other operators and fields.
        Accepted{"single_quotes_or_not",
                 "id like 'x''y' or not (Name = \"Bend\")",
                 "qor_like(item_id, ?2) OR NOT (qor_equal(name, ?3))",
                 {std::string("x'y"), std::string("Bend")}},
        Accepted{"number_operators",
                 "Type>=100 AND Type<>387 AND Flags<0 AND Parent=2",
                 "type >= ?2 AND type <> ?3 AND flags < ?4 AND COALESCE(parent_id, 0) = ?5",
                 {std::int64_t{100}, std::int64_t{387}, std::int64_t{0}, std::int64_t{2}}},
        Accepted{"empty_text", "Comment <> \"\"", "NOT qor_equal(comment, ?2)", {std::string()}},
        Accepted{
            "blanks_and_brackets", "\t(\r\n(Kind = -2147483648))\r\n", "((kind = ?2))", {std::int64_t{-2147483648LL}}}),
    [](const ::testing::TestParamInfo<Accepted>& info) { return std::string(info.param.name); });

// A refusal is an empty optional for the whole text: a valid beginning such as ID LIKE "VPH*" does
// not save what follows it. An empty or blank filter is refused too, and does not mean "all
// records".
TEST(FilterRefused, AnyOtherFormIsRefused) {
  const char* const kRefused[] = {
      "",
      "   ",
      "ID LIKE \"VPH*\"; DROP TABLE records",
      "ID LIKE \"VPH*\" -- comment",
      "ID LIKE \"VPH*",    // never closed
      "ID LIKE VPH*",      // a pattern outside quotes
      "ID = 5",            // a number for a text field
      "Type = \"387\"",    // a text for a number field
      "Type LIKE \"3*\"",  // LIKE on a number
      "Price = 5",         // no such field
      "(Type = 387",       // unbalanced
      "Type = 387)",
      "Type = 387 AND",  // nothing after AND
      "Type = 12abc",
      "Type = 99999999999999999999",  // beyond 64 bits
      "ID LIKE \"A\" ID LIKE \"B\"",  // two conditions without AND
      "records.id = 1",
      "Type = 1 UNION SELECT 1",
  };
  // The text is printed between quotes so that the empty and the blank filter can be told apart in
  // a failure.
  for (const char* filter : kRefused) EXPECT_FALSE(ParseFilter(filter, 2)) << '"' << filter << '"';
}

// The brackets balance in both texts, so only their depth can decide. 30 levels must pass and
// 10000 must not; the exact limit in between is left open here. Without a limit, a parser that
// recurses for each bracket could run out of stack.
TEST(FilterRefused, DeepBracketsAreRefusedNotRecursedInto) {
  std::string deep = std::string(10000, '(') + "Type=1" + std::string(10000, ')');
  EXPECT_FALSE(ParseFilter(deep, 2));
  std::string fine = std::string(30, '(') + "Type=1" + std::string(30, ')');
  EXPECT_TRUE(ParseFilter(fine, 2));
}

// A text, a pattern and whether the one matches the other. The pattern has to cover the whole
// text, not a part of it.
struct LikeCase {
  const char* text;
  const char* pattern;
  bool matches;
  friend void PrintTo(const LikeCase& row, std::ostream* os) {
    *os << "'" << row.text << "' LIKE '" << row.pattern << "' is " << (row.matches ? "true" : "false");
  }
};

class Like : public ::testing::TestWithParam<LikeCase> {};

TEST_P(Like, MatchesAsTheOperatorDoes) {
  EXPECT_EQ(LikeMatch(GetParam().text, GetParam().pattern), GetParam().matches)
      << GetParam().text << " LIKE " << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, Like,
    ::testing::Values(LikeCase{"VPH0000-0006", "VPH*", true}, LikeCase{"VPS0000-0001", "VPH*", false},
                      LikeCase{"VPH0000-0006", "vph*", true},  // any letter case
                      LikeCase{"VPH0000-0006", "VPH0000-0006", true}, LikeCase{"VPH0000-0006", "VPH0000-000", false},
                      LikeCase{"VPH0000-0006", "VPH\?\?\?\?-####", true},
                      LikeCase{"VPH0000-000X", "VPH\?\?\?\?-####", false}, LikeCase{"VPH0000-0006", "*-0006", true},
                      LikeCase{"VPH0000-0006", "*0*0*6", true}, LikeCase{"VPH", "V[A-Q]H", true},
                      LikeCase{"VRH", "V[A-Q]H", false}, LikeCase{"VRH", "V[!A-Q]H", true},
                      LikeCase{"V*H", "V[*]H", true},
                      LikeCase{"V[H", "V[H", true},  // a bracket never closed stands for itself
                      LikeCase{"", "*", true}, LikeCase{"", "?", false}, LikeCase{"abc", "", false},
                      LikeCase{"\x8A"
                               "koda",
                               "\x9A"
                               "KODA",
                               true},  // Windows-1250 letters fold too
                      LikeCase{"X\";DROP TABLE records;--", "X\";DROP*", true}));

// An empty text is contained in every text, and a text longer than the one searched in none.
TEST(Contains, IgnoresCase) {
  EXPECT_TRUE(ContainsNoCase("Bend 90, rectangular", "RECT"));
  EXPECT_TRUE(ContainsNoCase("abc", ""));
  EXPECT_FALSE(ContainsNoCase("ab", "abc"));
}

}  // namespace
}  // namespace qor::itemdb

// The walk over the evaluation pages' number boxes: each range a box is declared with is fed every trial text, and
// takes exactly the numbers its domain holds; every other text is refused with a message naming the field and the
// text. By hand: 0 lies in "0 or more" and in "any"; -1.5 in "any" alone; 1e300 in every range but a percentage added
// (0 to 1000); no range takes an empty box, letters, a leading number ("1 60", "16O"), nan or inf.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "../src/number_box.h"
#include "host_api/outside_value.h"

namespace qor::evaluate::ui {
namespace {

TEST(NumberBoxWalk, EveryRangeTakesWhatItsDomainHoldsAndRefusesTheRestNamingTheField) {
  const std::map<NumberRange, std::set<std::string>> taken = {
      {NumberRange::kAny, {"0", "-1.5", "1e300"}},
      {NumberRange::kAboveZero, {"1e300"}},
      {NumberRange::kZeroOrMore, {"0", "1e300"}},
      {NumberRange::kOneOrMore, {"1e300"}},
      {NumberRange::kPercentAdded, {"0"}},
  };
  for (const auto& [range, numbers] : taken) {
    for (std::string_view trial : qor::OutsideTrialTexts()) {
      const std::string text(trial);
      SCOPED_TRACE(std::to_string(static_cast<int>(range)) + " " + text);
      CString refusal;
      const std::optional<double> number = ReadNumber("Field", text.c_str(), range, refusal);
      if (numbers.count(text) > 0) {
        ASSERT_TRUE(number.has_value());
        EXPECT_EQ(*number, std::stod(text));
        EXPECT_TRUE(refusal.IsEmpty());
      } else {
        EXPECT_FALSE(number.has_value());
        EXPECT_EQ(std::string(refusal.GetString()).rfind("Field: \"" + text + "\" is ", 0), 0u) << refusal.GetString();
      }
    }
  }
  // The percentage's bounds themselves are taken.
  CString refusal;
  EXPECT_EQ(ReadNumber("Field", "1000", NumberRange::kPercentAdded, refusal), 1000.0);
  EXPECT_FALSE(ReadNumber("Field", "1000.5", NumberRange::kPercentAdded, refusal).has_value());
}

}  // namespace
}  // namespace qor::evaluate::ui

// The property harness itself: a property that breaks comes back as its smallest counterexample, a run from one
// seed tries the same cases every time, and the outside texts mean what they say they mean.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/generators/outside_text.h"
#include "support/generators/placement.h"
#include "support/property.h"

namespace qor::test {
namespace {

// The environment variable set for the test's scope, restored after it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

// The first values a property sees in a run of the given parameters.
std::vector<int> FirstValues(const rc::detail::TestParams& params) {
  std::vector<int> seen;
  rc::detail::TestMetadata metadata;
  rc::detail::checkTestable([&seen] { seen.push_back(*rc::gen::inRange(0, 1000000)); }, metadata, params);
  return seen;
}

TEST(PropertyHarness, ABrokenRuleComesBackAsItsSmallestCounterexample) {
  // The rule "no list holds a number of 100 or more" breaks; the smallest list that breaks it is [100].
  rc::detail::TestMetadata metadata;
  const rc::detail::TestResult result = rc::detail::checkTestable(
      [](const std::vector<int>& values) {
        for (const int v : values) RC_ASSERT(v < 100);
      },
      metadata, PropertyParams(200));
  ASSERT_TRUE(result.is<rc::detail::FailureResult>());
  const auto& failure = result.get<rc::detail::FailureResult>();
  ASSERT_EQ(failure.counterExample.size(), 1u);
  EXPECT_EQ(failure.counterExample[0].second, "([100])");
}

TEST(PropertyHarness, OneSeedTriesTheSameCasesEveryRunAndAnotherSeedOthers) {
  const std::vector<int> first = FirstValues(PropertyParams(30));
  EXPECT_EQ(FirstValues(PropertyParams(30)), first);
  EXPECT_EQ(first.size(), 30u);
  const ScopedEnvironment seed("QOR_PROPERTY_SEED", "7");
  EXPECT_NE(FirstValues(PropertyParams(30)), first);
}

TEST(PropertyHarness, TheCasesFactorMultipliesACasesCount) {
  const ScopedEnvironment factor("QOR_PROPERTY_CASES_FACTOR", "4");
  EXPECT_EQ(PropertyParams(25).maxSuccess, 100);
}

// The number a generated text stands for is the one a plain C reader finds in it once the blanks around it are
// dropped and a decimal comma is made a point: the generator's own claim, checked without the program's reader.
QOR_PROPERTY(OutsideText, ANumberTextMeansItsNumber, 300, ()) {
  const OutsideText made = *gen::numberTextWithin(-1e6, 1e6);
  RC_ASSERT(made.number.has_value());
  std::string text = made.text;
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t") + 1);
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  char* end = nullptr;
  const double read = std::strtod(text.c_str(), &end);
  RC_ASSERT(*end == '\0');
  RC_ASSERT(read == *made.number);
}

// A placement keeps lengths: two points a metre apart lie one metre apart, in the drawing's units, wherever it puts
// them.
QOR_PROPERTY(Placement, KeepsLengths, 300, ()) {
  const Placement placement = *gen::placement();
  const PlanPoint a = placement.Apply({3, 4, 0});
  const PlanPoint b = placement.Apply({3.6, 4.8, 0});  // 0.6² + 0.8² = 1
  const double metres = std::hypot(b.x - a.x, b.y - a.y) / placement.unit.perMetre;
  RC_ASSERT(std::abs(metres - 1.0) < 1e-6);
}

}  // namespace
}  // namespace qor::test

// What a scripted run reports as not followed: steps left at its end count, except `serve` steps alone (a peer
// may end the program before it reaches them).
#include "win/script_problems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor::test {
namespace {

struct LeftSteps {
  const char* script;
  std::vector<std::string> unused;
};

class ScriptProblemsLeftSteps : public ::testing::TestWithParam<LeftSteps> {};

TEST_P(ScriptProblemsLeftSteps, AreUnusedUnlessOnlyServingIsLeft) {
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript(GetParam().script));
  win::ScriptProblems problems;
  win::AddScriptProblems(driver, problems);
  EXPECT_EQ(problems.unused, GetParam().unused);
  EXPECT_EQ(problems.count(), GetParam().unused.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptProblemsLeftSteps,
    ::testing::Values(LeftSteps{"", {}}, LeftSteps{"serve 30000\n", {}}, LeftSteps{"serve 10\nserve 20\n", {}},
                      LeftSteps{"click IDOK\n", {"line 1: click IDOK"}},
                      // A step to take before or after the serving: the run stopped short of it.
                      LeftSteps{"click IDOK\nserve 10\n", {"line 1: click IDOK", "line 2: serve 10"}},
                      LeftSteps{"serve 10\nclose\n", {"line 1: serve 10", "line 2: close"}}));

}  // namespace
}  // namespace qor::test

// Rules as properties over generated inputs: a property is a function of generated values (RapidCheck's `*gen`
// inside it) that states a rule the program must keep; RapidCheck runs it on many generated cases and, when one
// breaks the rule, shrinks it to the smallest case that still does and reports that.
//
//   QOR_PROPERTY(Route, FiguresDoNotDependOnPlacement, 20, ()) {
//     const RouteDrawing route = *gen::anyRouteDrawing();
//     RC_ASSERT(Figures(RunRouteV(route)) == Figures(RunRouteV(Moved(route, *gen::placement()))));
//   }
//
// defines the GoogleTest case RouteProperties.FiguresDoNotDependOnPlacement. Every suite named "...Properties" is a
// CTest test of its own, labelled `properties` beside its area (cmake/QorTestSuites.cmake), so `ctest -L properties`
// runs them all.
//
// How many cases and which: the third argument is the number of cases a run tries (what CI can afford: a property
// that runs cadhost a few times a case takes a few dozen), times QOR_PROPERTY_CASES_FACTOR (default 1;
// scripts/properties.sh raises it). The random choices start from QOR_PROPERTY_SEED (default 1), so that every run
// of the tests, CI's included, tries the same cases and a failure recurs; scripts/properties.sh runs other seeds.
// RapidCheck's own RC_PARAMS still act (verbose_progress, verbose_shrinking, noshrink, reproduce), its seed and
// max_success aside.
//
// A counterexample found is kept: its smallest case, written as the area's own input (a drawing, a script), goes
// under the area's tests/data/counterexamples/<Property>/ and a plain test runs the property's check on every file
// there (KeptCases), so that CI always runs it whatever the seed.
#pragma once

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <sstream>
#include <string>
#include <vector>

namespace qor::test {

// The parameters of one property's run: its cases (times the factor), the seed, RC_PARAMS's other settings.
rc::detail::TestParams PropertyParams(int cases);

// Runs the property as the current GoogleTest case, failing it with RapidCheck's report of the smallest
// counterexample (and the seed and RC_PARAMS to run it again).
template <typename Testable>
void CheckProperty(Testable&& testable, int cases) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  rc::detail::TestMetadata metadata;
  metadata.id = std::string(info->test_suite_name()) + "/" + info->name();
  metadata.description = info->name();
  const rc::detail::TestParams params = PropertyParams(cases);
  const rc::detail::TestResult result = rc::detail::checkTestable(std::forward<Testable>(testable), metadata, params);
  if (!result.template is<rc::detail::SuccessResult>()) {
    std::ostringstream report;
    rc::detail::printResultMessage(result, report);
    FAIL() << report.str() << "\n(seed " << params.seed << ", " << params.maxSuccess
           << " cases; run again with QOR_PROPERTY_SEED=" << params.seed << ")";
  }
}

// The files of a property's kept counterexamples, sorted by name: every regular file under `folder` (a path
// relative to the source tree's root, such as "route/ui/tests/data/counterexamples/UnchangedEdit"). An absent
// folder has none.
std::vector<std::string> KeptCases(const std::string& folder);

}  // namespace qor::test

// A property named Area##Properties.Name, trying `cases` generated cases.
#define QOR_PROPERTY(Area, Name, cases, ArgList)                                  \
  void QorProperty_##Area##_##Name ArgList;                                       \
  TEST(Area##Properties, Name) { ::qor::test::CheckProperty(&QorProperty_##Area##_##Name, (cases)); } \
  void QorProperty_##Area##_##Name ArgList

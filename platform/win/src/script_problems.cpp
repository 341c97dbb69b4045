// Whether a scripted run followed its script (see win/script_problems.h).
#include "win/script_problems.h"

#include <algorithm>

namespace qor::win {
namespace {

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void AddScriptProblems(const ScriptedDriver& driver, ScriptProblems& problems) {
  for (const std::string& error : driver.Errors()) problems.failed.push_back(error);
  const std::vector<ScriptStep> remaining = driver.RemainingSteps();
  // Serving is waiting for others, which the program's end cuts short: `serve` steps the end left, begun or not
  // (a peer may close the program while it is still starting), are no steps the run failed to take.
  const bool onlyServing = std::all_of(remaining.begin(), remaining.end(),
                                       [](const ScriptStep& step) { return step.kind == "serve"; });
  if (!onlyServing) {
    for (const ScriptStep& step : remaining) {
      problems.unused.push_back("line " + std::to_string(step.line) + ": " + step.ToString());
    }
  }
  for (const MessageBoxRecord& box : driver.MessageBoxes()) {
    if (box.scripted) continue;
    problems.defaults.push_back(box.caption + ": \"" + box.text + "\": no step answered it, its default button was taken");
  }
}

std::string ScriptProblemsCount(const ScriptProblems& problems) {
  return Counted(problems.failed.size(), "failed step", "failed steps") + ", " +
         Counted(problems.unused.size(), "unused step", "unused steps") + ", " +
         Counted(problems.defaults.size(), "message box", "message boxes") + " answered by default";
}

}  // namespace qor::win

// Whether a scripted run followed its script, and what went wrong when it did not: the steps that could not be
// carried out, the steps nothing asked for (a `messagebox` step that never met its box is one; `serve` steps alone
// left at the end are none: the program's end cuts serving short), and the message boxes no step answered (their
// default button was taken). A `messagebox default` step answers on purpose; a dialog or prompt the script has no
// step for is cancelled, as a person pressing Escape would, which alone is no problem. The programs that run
// scripts (cadhost, the framework's programs) report them alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win/ui_script.h"

namespace qor::win {

struct ScriptProblems {
  std::vector<std::string> failed;    // "line N: step: why", as ScriptedDriver::Errors gives them
  std::vector<std::string> unused;    // "line N: <the step as written>"
  std::vector<std::string> defaults;  // "<caption>: "<text>": no step answered it, its default button was taken"
  std::size_t count() const { return failed.size() + unused.size() + defaults.size(); }
};

// Adds what went wrong with the driver's script to `problems`.
void AddScriptProblems(const ScriptedDriver& driver, ScriptProblems& problems);

// "2 failed steps, 1 unused step, 0 message boxes answered by default".
std::string ScriptProblemsCount(const ScriptProblems& problems);

}  // namespace qor::win

// The program qorMGR: its one application object, and its command line read before the framework starts.
#include <cstdio>
#include <string>
#include <vector>

#include "manager_app.h"
#include "manager_command_line.h"
#include "mfc/win_main.h"

// Constructed before main runs, which registers it with the framework as the application
// AfxWinMain starts.
CManagerApp theApp;

int main(int argc, char** argv) {
  using namespace qor::manager;
  // With argc 0 both ends of the range are argv, which gives an empty list.
  const CommandLineVerdict verdict = ReadCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (verdict.kind == CommandLineVerdict::kHelp) {
    std::fputs(kManagerHelpText, stdout);
    return kManagerRan;
  }
  if (verdict.kind == CommandLineVerdict::kWrong) {
    std::fprintf(stderr, "qorMGR: %s\n%sqorMGR --help tells more\n", verdict.why.c_str(), kManagerUsageLine);
    return kManagerUsage;
  }
  AfxWinMainOptions options;
  options.scriptNotFollowedStatus = kManagerNotFollowed;
  const int status = AfxWinMain(argc, argv, options);
  // The framework's -1 becomes status 1; other results, including the one set for an unfollowed
  // script, pass through unchanged.
  return status == -1 ? kManagerNotStarted : status;
}

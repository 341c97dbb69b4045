// qorMGR's command line: one database to open, or none (the program asks for one), or --help. What the program
// answers with, its usage and its exit statuses (the table of manager/README.md).
#pragma once

#include <string>
#include <vector>

#include "mfc/command_line_info.h"

namespace qor::manager {

// Exit statuses of qorMGR.
inline constexpr int kManagerRan = 0;          // the program ran and ended normally (a script, when given, followed)
inline constexpr int kManagerNotStarted = 1;   // no database was opened at start-up, a library or the script could
                                               // not be had: the reason, naming the file, on the standard error
inline constexpr int kManagerUsage = 2;        // the command line is wrong
inline constexpr int kManagerNotFollowed = 3;  // the program ran but its script (QOR_UI_SCRIPT) was not followed

struct CommandLineVerdict {
  enum Kind { kRun, kHelp, kWrong } kind = kRun;
  std::string why;  // for kWrong: what is wrong
};

// The arguments after the program's name.
CommandLineVerdict ReadCommandLine(const std::vector<std::string>& args);

// The command line as the framework hands it to the program (ParseCommandLine), once ReadCommandLine let it run:
// its one argument is the database, whatever it begins with. The framework takes "/name" (a slash and no other
// separator) for a switch, which on this host is a file at the top of the folder tree.
class DatabaseCommandLine : public CCommandLineInfo {
 public:
  void ParseParam(LPCTSTR param, BOOL flag, BOOL last) override;
};

// "usage: qorMGR [DATABASE]\n"
extern const char kManagerUsageLine[];
// The usage line, what the program does and its exit statuses, for --help.
extern const char kManagerHelpText[];

}  // namespace qor::manager

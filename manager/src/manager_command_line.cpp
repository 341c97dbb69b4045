// qorMGR's command line (see manager_command_line.h).
#include "manager_command_line.h"

namespace qor::manager {

const char kManagerUsageLine[] = "usage: qorMGR [DATABASE]\n";

// The first line repeats kManagerUsageLine and the numbers repeat the kManager constants, so they
// have to be changed together.
const char kManagerHelpText[] =
    "usage: qorMGR [DATABASE]\n"
    "Opens the item database DATABASE (an .mdb file), or asks for one when none is named.\n"
    "QOR_UI_SCRIPT names a script that drives the program in place of a person, QOR_UI_TRANSCRIPT a file for the\n"
    "transcript of what it showed (platform/win/UI_SCRIPT.md).\n"
    "Exit status:\n"
    "  0  the program ran and ended normally (a script, when given, was followed)\n"
    "  1  no database was opened at start-up, or a library or the script could not be had: the reason names the "
    "file\n"
    "  2  the command line is wrong\n"
    "  3  the program ran but its script was not followed (a step failed or was left unused, a message box no step\n"
    "     answered): standard error lists why\n";

// Help is looked for in a pass of its own so that it wins wherever it stands: "a.mdb b.mdb -h"
// answers kHelp, not that 2 were named.
CommandLineVerdict ReadCommandLine(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h" || arg == "/?") return {CommandLineVerdict::kHelp, {}};
  }
  for (const std::string& arg : args) {
    // A lone "-" passes as a database name, and so does "/name", which ParseParam puts back
    // together later.
    if (arg.rfind("--", 0) == 0 || (arg.size() > 1 && arg[0] == '-')) {
      return {CommandLineVerdict::kWrong, "unknown option " + arg};
    }
    if (arg.empty()) return {CommandLineVerdict::kWrong, "an empty database name"};
  }
  if (args.size() > 1) return {CommandLineVerdict::kWrong, "one database at a time: " + std::to_string(args.size()) +
                                                                " were named"};
  return {};
}

// The framework strips the slash and sets the flag, so "/a.mdb" arrives as "a.mdb" with TRUE. It
// goes on as "/a.mdb" with FALSE, which makes the base class take it for a file name and not for a
// switch.
void DatabaseCommandLine::ParseParam(LPCTSTR param, BOOL flag, BOOL last) {
  // Options ("-x") never get here: ReadCommandLine refused them. A flag is "/" and a name.
  const std::string name = flag ? std::string("/") + param : std::string(param);
  CCommandLineInfo::ParseParam(name.c_str(), FALSE, last);
}

}  // namespace qor::manager

// cadhost: runs one command of a module in the CAD host stand-in on a drawing file, driven by a UI script.
#include <iostream>

#include "cadhost_desktop.h"
#include "cadhost_run.h"

// Parses the words after the program's name and hands the options to the one function that serves
// the chosen action, whose return value becomes the exit status. A refused command line prints the
// reason and the short usage to standard error, so standard output carries reports only.
int main(int argc, char** argv) {
  using qor::host::CadHostOptions;
  std::vector<std::string> words(argv + 1, argv + argc);
  std::string error;
  std::optional<CadHostOptions> options = qor::host::ParseCadHostOptions(words, &error);
  if (!options) {
    std::cerr << "cadhost: " << error << "\n" << qor::host::kCadHostUsageText << "cadhost --help tells more\n";
    return qor::host::kCadHostUsage;
  }
  switch (options->action) {
    case CadHostOptions::Action::kHelp:
      std::cout << qor::host::CadHostHelpText();
      return qor::host::kCadHostRan;
    case CadHostOptions::Action::kVersion:
      // QOR_VERSION has to be a string literal, since it is joined to its neighbours at compile
      // time.
      std::cout << "cadhost " QOR_VERSION " (the CAD host stand-in of the qor building-services add-on)\n";
      return qor::host::kCadHostRan;
    case CadHostOptions::Action::kList:
      return qor::host::ListCadHostModule(options->module, std::cout, std::cerr);
    case CadHostOptions::Action::kDdeServe:
      return qor::host::ServeCadDde(*options, std::cout, std::cerr);
    case CadHostOptions::Action::kRegister:
      return qor::host::RegisterCadHost(*options, std::cout, std::cerr);
    // The only action that leaves the switch; the run itself follows it.
    case CadHostOptions::Action::kRun:
      break;
  }
  return qor::host::RunCadHost(*options, std::cout, std::cerr);
}

// cadhost: runs one command of a module in the CAD host stand-in on a drawing file, driven by a UI script.
#include <iostream>

#include "cadhost_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
    std::cout << qor::host::kCadHostUsageText;
    return qor::host::kCadHostRan;
  }
  std::string error;
  std::optional<qor::host::CadHostOptions> options = qor::host::ParseCadHostOptions(words, &error);
  if (!options) {
    std::cerr << "cadhost: " << error << "\n" << qor::host::kCadHostUsageText;
    return qor::host::kCadHostUsage;
  }
  return qor::host::RunCadHost(*options, std::cout, std::cerr);
}

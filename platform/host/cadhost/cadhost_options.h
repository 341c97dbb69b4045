// The command line of the host program:
//   cadhost [--profile DIR] [--script FILE] DRAWING.dxf [-o OUT.dxf] MODULE COMMAND [ARGS...]
// Options come before the drawing, except -o, which may also follow it; everything from MODULE on belongs to the
// command (ARGS are handed to it as they stand, options included).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qor::host {

struct CadHostOptions {
  std::string profile;  // empty: the profile folder is left as the environment gives it
  std::string script;   // empty: no script (every prompt and dialog is cancelled)
  std::string drawing;
  std::string output;   // empty: the drawing is not saved
  std::string module;
  std::string command;
  std::vector<std::string> args;
};

// The options, or nullopt with the reason in *error.
std::optional<CadHostOptions> ParseCadHostOptions(const std::vector<std::string>& words, std::string* error);

extern const char kCadHostUsageText[];

}  // namespace qor::host

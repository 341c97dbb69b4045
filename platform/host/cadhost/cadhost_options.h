// The command line of the host program:
//   cadhost [OPTIONS] DRAWING.dxf MODULE COMMAND [ARGS...] [--then COMMAND [ARGS...]]...
//   cadhost --list MODULE | --help | --version
//   cadhost --dde-serve SERVICE [--profile DIR]
//   cadhost --register [--full-host] [--profile DIR]
// Options (--profile DIR, --script FILE, -o OUT.dxf, --overwrite, --lenient, --full-host) come before MODULE,
// before or after the drawing; everything from MODULE on belongs to the commands (ARGS are handed to them as they
// stand, options included), which run one after the other in one session of the module, each after the word
// "--then" after the first.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qor::host {

struct CadHostOptions {
  enum class Action { kRun, kHelp, kVersion, kList, kDdeServe, kRegister };
  Action action = Action::kRun;
  std::string profile;  // empty: the profile folder is left as the environment gives it
  std::string script;   // empty: no script (every prompt and dialog is cancelled)
  std::string drawing;
  std::string output;      // empty: the drawing is not saved
  bool overwrite = false;  // -o may name the drawing itself
  bool lenient = false;    // a script that was not followed does not fail the run
  bool fullHost = false;   // the host stands as the full program ("VELMOR2D.ARX", Export2D::IsLT 0)
  std::string module;      // also the module of --list
  std::string command;
  std::vector<std::string> args;
  // The commands after the first, in order.
  struct Call {
    std::string command;
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> then;
  std::string ddeService;  // --dde-serve
};

// The word that starts the next command of a session.
inline constexpr const char kThenWord[] = "--then";

// The options, or nullopt with the reason in *error.
std::optional<CadHostOptions> ParseCadHostOptions(const std::vector<std::string>& words, std::string* error);

// The one-line usage (after a wrong command line) and the whole help of --help.
extern const char kCadHostUsageText[];
std::string CadHostHelpText();

}  // namespace qor::host

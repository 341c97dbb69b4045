/*
 * Turns the words of the command line into one CadHostOptions value, or into an error text when
 * they do not fit, and builds the usage and help texts. The first word decides the form: help,
 * version, list and the two desktop forms are settled early and return at once. Otherwise a single
 * index walks the words from left to right, first through options, drawing and module, then
 * through the commands and their arguments. An empty string in the options means "not given yet",
 * which is why empty values are refused.
 */
#include "cadhost_options.h"

#include "module_commands.h"

namespace qor::host {

// Serves twice: as the opening of the full help and, alone, after the message about a wrong
// command line.
const char kCadHostUsageText[] =
    "usage: cadhost [OPTIONS] DRAWING.dxf MODULE COMMAND [ARGS...] [--then COMMAND [ARGS...]]...\n"
    "       cadhost --list MODULE | --help | --version\n"
    "       cadhost --dde-serve SERVICE [--profile DIR] | --register [--full-host] [--profile DIR]\n";

std::string CadHostHelpText() {
  std::string text = kCadHostUsageText;
  text +=
      "\n"
      "Runs one command of a module on a drawing, as the CAD host runs it, driven by a script in place of a person.\n"
      "\n"
      "  DRAWING.dxf      the drawing (a text DXF file); it is never written unless -o names it with --overwrite\n"
      "  MODULE COMMAND   a module beside cadhost and one of its commands (cadhost --list MODULE shows them)\n"
      "  ARGS             the command's arguments (cadhost --list MODULE shows each command's), as they stand\n"
      "  --then COMMAND   runs another command of the module afterwards, in the same session: the module stays\n"
      "                   loaded and keeps what it holds between commands\n"
      "\n"
      "Options (before MODULE):\n"
      "  --profile DIR    the profile folder: the settings, and the files the commands write (DIR/DAT/...);\n"
      "                   made with its DAT folder when missing. Without it: $QOR_PROFILE, else\n"
      "                   $XDG_CONFIG_HOME/qor, else ~/.config/qor (made likewise)\n"
      "  --script FILE    a UI script (platform/win/UI_SCRIPT.md): picks, points, dialog steps, message-box\n"
      "                   answers. Without one every prompt and dialog is cancelled\n"
      "  -o OUT.dxf       saves the drawing after the command to OUT.dxf (written through a symbolic link)\n"
      "  --overwrite      lets -o name the drawing itself\n"
      "  --full-host      the host stands as the full program (\"VELMOR2D.ARX\", not the LT one)\n"
      "  --lenient        a script that was not followed (a step that failed or was never used, a message box\n"
      "                   answered by its default) is reported but does not fail the run\n"
      "  --list MODULE    lists the module's commands, how each is called and what its result means\n"
      "  --help, --version\n"
      "  --dde-serve SERVICE  serves one DDE conversation of the CAD's service (\"AutoCAD.r16.DDE\",\n"
      "                   \"AutoCAD.LT.DDE\") on the topic \"System\": each execute string is printed as command\n"
      "                   input, with the macro editor's \"ItemID\" it finds in the registry\n"
      "  --register       writes the registry values of an installed host: \"VMLTDir\" (\"VM2DDir\" with\n"
      "                   --full-host), the macro editor's key and the LT's \"CurVer\" chain and profile key\n"
      "\n"
      "The report goes to standard output, one line per event: the command and its result with what the number\n"
      "means, what the host was asked, the UI transcript (line breaks in texts shown as \\n), what went wrong with\n"
      "the script, the entities the command added, removed or changed, and where the drawing was saved.\n"
      "Failures go to standard error.\n"
      "\n"
      "Exit status:\n"
      "  0  the command ran and the script was followed (the drawing saved when -o was given)\n"
      "  1  the drawing, the script, the host, the module, the command or the output file could not be had,\n"
      "     or the drawing could not be saved; nothing was saved\n"
      "  2  the command line is wrong\n"
      "  3  the command ran but the script was not followed; nothing was saved (--lenient: 0, and saved)\n"
      "\n"
      "Modules:\n";
  // The module names come from HostModules, so a module added there appears here without a change
  // to the text. The list is walked twice to keep test modules under their own heading, where the
  // note about the build is left out.
  for (const HostModule& module : HostModules()) {
    if (module.test) continue;
    text += "  " + module.name + (module.built ? "" : " (not part of the build yet)") + "\n";
  }
  text += "Test modules (in the tests/ folder beside cadhost):\n";
  for (const HostModule& module : HostModules()) {
    if (module.test) text += "  " + module.name + "\n";
  }
  return text;
}

// Returns nullopt with `*error` set on the first word that does not fit, so `error` must not be
// null; on success `*error` is left untouched.
std::optional<CadHostOptions> ParseCadHostOptions(const std::vector<std::string>& words, std::string* error) {
  CadHostOptions options;
  // The forms that run nothing.
  if (!words.empty() && (words[0] == "--help" || words[0] == "-h" || words[0] == "--version")) {
    if (words.size() > 1) {
      *error = words[0] + " takes nothing after it";
      return std::nullopt;
    }
    options.action = words[0] == "--version" ? CadHostOptions::Action::kVersion : CadHostOptions::Action::kHelp;
    return options;
  }
  if (!words.empty() && words[0] == "--list") {
    // Exactly two words: anything after the module name is refused as well as a missing name.
    if (words.size() != 2 || words[1].empty()) {
      *error = "--list takes one module";
      return std::nullopt;
    }
    options.action = CadHostOptions::Action::kList;
    options.module = words[1];
    return options;
  }

  // The desktop forms: the CAD's DDE service and the registry values of an installed host.
  if (!words.empty() && (words[0] == "--dde-serve" || words[0] == "--register")) {
    // First word still to be read: 1 after --register, 2 after --dde-serve and its service name.
    std::size_t at = 1;
    if (words[0] == "--dde-serve") {
      // A leading dash is refused so that "--dde-serve --profile DIR" reports the missing service
      // instead of serving one called "--profile".
      if (words.size() < 2 || words[1].empty() || words[1][0] == '-') {
        *error = "--dde-serve takes a service name";
        return std::nullopt;
      }
      options.action = CadHostOptions::Action::kDdeServe;
      options.ddeService = words[1];
      at = 2;
    } else {
      options.action = CadHostOptions::Action::kRegister;
    }
    for (; at < words.size(); ++at) {
      // A --profile without a value, with an empty one or given a second time fails this test and
      // ends in the "does not take" message below.
      if (words[at] == "--profile" && at + 1 < words.size() && !words[at + 1].empty() && options.profile.empty()) {
        options.profile = words[++at];
      } else if (words[at] == "--full-host" && options.action == CadHostOptions::Action::kRegister) {
        options.fullHost = true;
      } else {
        *error = words[0] + " does not take " + words[at];
        return std::nullopt;
      }
    }
    return options;
  }

  // Shared by valueOf and both loops below: each goes on where the one before stopped.
  std::size_t i = 0;
  // Takes the word after an option as its value and leaves `i` on that value, so the loop's own
  // step moves past it: with "-o" at 0 and "out.dxf" at 1, `i` becomes 1 and the next word read is
  // 2. The value is not checked for a leading dash.
  auto valueOf = [&](const std::string& option, std::string* slot) {
    if (i + 1 >= words.size() || words[i + 1].empty()) {
      *error = option + " needs a value";
      return false;
    }
    if (!slot->empty()) {
      *error = option + " given twice";
      return false;
    }
    *slot = words[++i];
    return true;
  };
  // Options and the drawing; the first word after the drawing that is not an option names the module.
  for (; i < words.size() && options.module.empty(); ++i) {
    const std::string& word = words[i];
    if (word == "--profile") {
      if (!valueOf(word, &options.profile)) return std::nullopt;
    } else if (word == "--script") {
      if (!valueOf(word, &options.script)) return std::nullopt;
    } else if (word == "-o") {
      if (!valueOf(word, &options.output)) return std::nullopt;
    } else if (word == "--overwrite") {
      options.overwrite = true;
    } else if (word == "--lenient") {
      options.lenient = true;
    } else if (word == "--full-host") {
      options.fullHost = true;
    } else if (word.size() > 1 && word[0] == '-') {
      *error = word == "--list" || word == "--help" || word == "--version" ? word + " stands alone"
                                                                           : "unknown option " + word;
      return std::nullopt;
    } else if (options.drawing.empty()) {
      // An empty name would leave `drawing` looking unset, and the next word would be taken for
      // the drawing.
      if (word.empty()) {
        *error = "empty drawing name";
        return std::nullopt;
      }
      options.drawing = word;
    } else if (word.empty()) {
      *error = "empty module name";
      return std::nullopt;
    } else {
      // Ends the loop, but only after its step has run, so `i` then stands on the command: for
      // "a.dxf M C" the module is found at 1 and `i` ends at 2.
      options.module = word;
    }
  }
  // `i` past the last word means the module was the last one given. The message names the first
  // thing missing, in the order drawing, module, command.
  if (options.module.empty() || i >= words.size()) {
    *error = options.drawing.empty()  ? "no drawing given"
             : options.module.empty() ? "no module given"
                                      : "no command given";
    return std::nullopt;
  }
  // The commands: the first, then one after each --then.
  std::vector<CadHostOptions::Call> calls;
  for (; i < words.size(); ++i) {
    // The first word becomes a command without needing --then. "A 1 2 --then B 3" gives the calls
    // A with 1 and 2, and B with 3.
    if (words[i] == kThenWord || calls.empty()) {
      // "--then" names no command: after another one it is one too many.
      if (words[i] == kThenWord && (++i >= words.size() || words[i] == kThenWord)) {
        *error = std::string(kThenWord) + " needs a command after it";
        return std::nullopt;
      }
      if (words[i].empty()) {
        *error = "empty command name";
        return std::nullopt;
      }
      calls.push_back({words[i], {}});
    } else {
      // Arguments are kept unexamined, empty ones and ones with a dash too: "-o" after the command
      // goes to the command and sets no output.
      calls.back().args.push_back(words[i]);
    }
  }
  // There is at least one call here: the check above ensured a word was left, and the loop's first
  // pass either adds a call or returns.
  options.command = calls.front().command;
  options.args = calls.front().args;
  // Stays empty when only one command was given.
  options.then.assign(calls.begin() + 1, calls.end());
  return options;
}

}  // namespace qor::host

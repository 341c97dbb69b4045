/*
 * Joins arguments into one command line and splits a line back into arguments, by the quoting
 * rules of the Windows C runtime. AppendQuoted and SplitCommandLine must change together, or
 * arguments that are empty or hold blanks, quotes or trailing backslashes would not survive the
 * round trip.
 */
#include "mfc/command_line_text.h"

#include <cstddef>

namespace qor::mfc {
namespace {

void AppendQuoted(std::string& line, const std::string& arg) {
  // An empty argument must be quoted, or it would vanish between the blanks.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) {
    line += arg;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a '"' are doubled, and the '"' escaped; before anything else they stand as they are.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  // Before the closing quote too.
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

std::string JoinCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) line += ' ';
    AppendQuoted(line, args[i]);
  }
  return line;
}

std::vector<std::string> SplitCommandLine(const char* line) {
  std::vector<std::string> args;
  std::string current;
  bool inArg = false;
  bool quoted = false;
  for (const char* p = line != nullptr ? line : ""; *p != '\0'; ++p) {
    if (*p == '\\') {
      std::size_t backslashes = 0;
      while (p[backslashes] == '\\') ++backslashes;
      // Stops on the run's last backslash, so p[1] is the character after the run.
      p += backslashes - 1;
      inArg = true;
      if (p[1] != '"') {
        current.append(backslashes, '\\');
        continue;
      }
      // Three backslashes before a quote give 3 / 2 = 1 backslash and, being odd, a literal quote.
      current.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        current += '"';
        ++p;
      }
    } else if (*p == '"') {
      inArg = true;
      // A doubled quote inside a quoted part stands for one quote and leaves the part open.
      if (quoted && p[1] == '"') {
        current += '"';
        ++p;
      } else {
        quoted = !quoted;
      }
    } else if ((*p == ' ' || *p == '\t') && !quoted) {
      // inArg, not the text's length, decides: a run of blanks adds nothing, but "" adds an empty
      // argument.
      if (inArg) args.push_back(std::move(current));
      current.clear();
      inArg = false;
    } else {
      current += *p;
      inArg = true;
    }
  }
  if (inArg) args.push_back(std::move(current));
  return args;
}

}  // namespace qor::mfc

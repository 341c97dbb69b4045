#include "cadhost_options.h"

namespace qor::host {

const char kCadHostUsageText[] =
    "usage: cadhost [--profile DIR] [--script FILE] DRAWING.dxf [-o OUT.dxf] MODULE COMMAND [ARGS...]\n";

std::optional<CadHostOptions> ParseCadHostOptions(const std::vector<std::string>& words, std::string* error) {
  CadHostOptions options;
  std::vector<std::string> positional;
  std::size_t i = 0;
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
  // Options and the drawing; the first word after the drawing that is not -o names the module.
  for (; i < words.size() && positional.size() < 2; ++i) {
    const std::string& word = words[i];
    if (word == "--profile") {
      if (!positional.empty()) {
        *error = "--profile goes before the drawing";
        return std::nullopt;
      }
      if (!valueOf(word, &options.profile)) return std::nullopt;
    } else if (word == "--script") {
      if (!positional.empty()) {
        *error = "--script goes before the drawing";
        return std::nullopt;
      }
      if (!valueOf(word, &options.script)) return std::nullopt;
    } else if (word == "-o") {
      if (!valueOf(word, &options.output)) return std::nullopt;
    } else if (word.size() > 1 && word[0] == '-' && positional.empty()) {
      *error = "unknown option " + word;
      return std::nullopt;
    } else {
      positional.push_back(word);
    }
  }
  if (positional.size() < 2 || i >= words.size()) {
    *error = positional.empty() ? "no drawing given" : positional.size() < 2 ? "no module given" : "no command given";
    return std::nullopt;
  }
  options.drawing = positional[0];
  options.module = positional[1];
  options.command = words[i++];
  options.args.assign(words.begin() + static_cast<std::ptrdiff_t>(i), words.end());
  if (options.drawing.empty() || options.module.empty() || options.command.empty()) {
    *error = "empty drawing, module or command name";
    return std::nullopt;
  }
  return options;
}

}  // namespace qor::host

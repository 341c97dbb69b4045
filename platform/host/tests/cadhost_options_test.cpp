// The command line of the host program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhost_files.h"
#include "cadhost_options.h"

namespace qor::host {
namespace {

using Action = CadHostOptions::Action;

// The options a command line runs with, built field by field.
CadHostOptions RunOf(std::string drawing, std::string module, std::string command, std::vector<std::string> args = {}) {
  // Only the four words of a plain run are set here. The other fields keep their defaults, so a
  // row built with RunOf also checks that the parser leaves profile, output, the flags and the
  // session alone.
  CadHostOptions options;
  options.drawing = std::move(drawing);
  options.module = std::move(module);
  options.command = std::move(command);
  options.args = std::move(args);
  return options;
}

// Takes the options by value, changes that copy and returns it, so a row's expected value fits in
// one expression. The change is a plain function pointer, so a lambda passed here cannot capture
// anything.
CadHostOptions With(CadHostOptions options, void (*change)(CadHostOptions&)) {
  change(options);
  return options;
}

// One command line, already split into words and without the program's name. A row expects either
// the exact error text or the parsed options, so rows with an error leave expected at its
// defaults.
struct OptionsRow {
  const char* name;
  std::vector<std::string> words;
  const char* error;  // null: parses
  CadHostOptions expected;
};

TEST(CadHostOptions, Parse) {
  // The runs without a command differ from the defaults in their action alone, except that a
  // listing also keeps the module it was given.
  CadHostOptions list;
  list.action = Action::kList;
  list.module = "M.crx";
  CadHostOptions help;
  help.action = Action::kHelp;
  CadHostOptions version;
  version.action = Action::kVersion;
  // Options count up to the module; the words after the command belong to the command, even when
  // they look like options. The exception is --then, which ends one command's arguments and starts
  // the next command.
  const OptionsRow rows[] = {
      {"the least", {"a.dxf", "M.crx", "Cmd"}, nullptr, RunOf("a.dxf", "M.crx", "Cmd")},
      {"everything, arguments as they stand",
       {"--profile", "P", "--script", "S", "--lenient", "a.dxf", "-o", "o.dxf", "--overwrite", "M.crx", "Cmd", "1",
        "-o", "--script"},
       nullptr,
       With(RunOf("a.dxf", "M.crx", "Cmd", {"1", "-o", "--script"}),
            [](CadHostOptions& o) {
              // Both -o and --script occur twice in this row. The ones before M.crx set output and
              // script, and the ones after Cmd stay in args as plain words.
              o.profile = "P";
              o.script = "S";
              o.output = "o.dxf";
              o.overwrite = true;
              o.lenient = true;
            })},
      {"-o before the drawing", {"-o", "o.dxf", "a.dxf", "M", "C"}, nullptr,
       With(RunOf("a.dxf", "M", "C"), [](CadHostOptions& o) { o.output = "o.dxf"; })},
      {"a script after the drawing", {"a.dxf", "--script", "s", "M", "C"}, nullptr,
       With(RunOf("a.dxf", "M", "C"), [](CadHostOptions& o) { o.script = "s"; })},
      {"help", {"--help"}, nullptr, help},
      {"-h", {"-h"}, nullptr, help},
      {"version", {"--version"}, nullptr, version},
      {"list", {"--list", "M.crx"}, nullptr, list},
      {"help with more", {"--help", "a.dxf"}, "--help takes nothing after it", {}},
      {"list without a module", {"--list"}, "--list takes one module", {}},
      {"list of two", {"--list", "A", "B"}, "--list takes one module", {}},
      {"help among options", {"a.dxf", "--help", "M", "C"}, "--help stands alone", {}},
      {"no drawing", {}, "no drawing given", {}},
      {"no module", {"a.dxf"}, "no module given", {}},
      {"no command", {"a.dxf", "-o", "o.dxf", "M"}, "no command given", {}},
      {"an option after the module belongs to the command", {"a.dxf", "M", "C", "--script"}, nullptr,
       RunOf("a.dxf", "M", "C", {"--script"})},
      {"a session of three commands", {"--full-host", "a.dxf", "M", "C", "1", "--then", "D", "--then", "E", "x"},
       nullptr,
       With(RunOf("a.dxf", "M", "C", {"1"}),
            [](CadHostOptions& o) {
              // The words split at each --then into C with 1, D with nothing and E with x. The
              // first command stays in command and args, so a session of three leaves two entries
              // here.
              o.fullHost = true;
              o.then = {{"D", {}}, {"E", {"x"}}};
            })},
      {"--then without a command", {"a.dxf", "M", "C", "--then"}, "--then needs a command after it", {}},
      {"--then twice", {"a.dxf", "M", "C", "--then", "--then", "D"}, "--then needs a command after it", {}},
      {"--then twice as the first command", {"a.dxf", "M", "--then", "--then"}, "--then needs a command after it", {}},
      {"--then with an empty command", {"a.dxf", "M", "C", "--then", ""}, "empty command name", {}},
      {"a value missing", {"--script"}, "--script needs a value", {}},
      {"an empty value", {"--profile", "", "a.dxf", "M", "C"}, "--profile needs a value", {}},
      {"an empty module", {"a.dxf", "", "C"}, "empty module name", {}},
      {"given twice", {"-o", "x", "a.dxf", "-o", "y", "M", "C"}, "-o given twice", {}},
      {"an unknown option", {"--verbose", "a.dxf", "M", "C"}, "unknown option --verbose", {}},
      {"a DDE service", {"--dde-serve", "AutoCAD.r16.DDE", "--profile", "P"}, nullptr,
       With(CadHostOptions{}, [](CadHostOptions& o) {
         // No drawing, module or command is expected. After the service name an option such as
         // --profile is still read, while a plain word is refused, as the a.dxf row below shows.
         o.action = Action::kDdeServe;
         o.ddeService = "AutoCAD.r16.DDE";
         o.profile = "P";
       })},
      {"a DDE service missing", {"--dde-serve"}, "--dde-serve takes a service name", {}},
      {"a DDE service with a drawing", {"--dde-serve", "S", "a.dxf"}, "--dde-serve does not take a.dxf", {}},
      {"registered as the full host", {"--register", "--full-host"}, nullptr,
       With(CadHostOptions{}, [](CadHostOptions& o) {
         o.action = Action::kRegister;
         o.fullHost = true;
       })},
  };
  for (const OptionsRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::string error;
    std::optional<CadHostOptions> options = ParseCadHostOptions(row.words, &error);
    // The continue is needed: a refused line yields no options to dereference, and its expected
    // value was never filled in.
    if (row.error != nullptr) {
      EXPECT_FALSE(options.has_value());
      EXPECT_EQ(error, row.error);
      continue;
    }
    // An assertion that stops the test, because the comparisons below dereference options.
    ASSERT_TRUE(options.has_value()) << error;
    // Comparing field by field makes a failure name the field that differs. A field added to
    // CadHostOptions needs its own line here, or no row will notice it.
    EXPECT_EQ(options->action, row.expected.action);
    EXPECT_EQ(options->profile, row.expected.profile);
    EXPECT_EQ(options->script, row.expected.script);
    EXPECT_EQ(options->drawing, row.expected.drawing);
    EXPECT_EQ(options->output, row.expected.output);
    EXPECT_EQ(options->overwrite, row.expected.overwrite);
    EXPECT_EQ(options->lenient, row.expected.lenient);
    EXPECT_EQ(options->module, row.expected.module);
    EXPECT_EQ(options->command, row.expected.command);
    EXPECT_EQ(options->args, row.expected.args);
    EXPECT_EQ(options->fullHost, row.expected.fullHost);
    EXPECT_EQ(options->then, row.expected.then);
    EXPECT_EQ(options->ddeService, row.expected.ddeService);
  }
}

// What cadhost prints of a text: every control escaped, the characters between them as they stand.
TEST(CadHostOutput, EscapeControlsEscapesEachControlAndKeepsTheRest) {
  // The texts are std::string because one row holds a zero byte, at which a char pointer would
  // end. In that row 0x01, 0x7F and 0x00 are escaped while 0xE8 passes unchanged. Its literal is
  // split before the b, which would otherwise be read as a further hexadecimal digit of \x01.
  const struct {
    std::string text;
    std::string printed;
  } rows[] = {
      {"", ""},
      {"INSERT 2847 layer KAN", "INSERT 2847 layer KAN"},
      {"\"2\n150\n1\"", "\"2\\n150\\n1\""},
      {"\r\t", "\\r\\t"},
      {std::string("a\x01" "b\x7F") + '\0' + "\xE8", "a\\x01b\\x7F\\x00\xE8"},
      {"\n", "\\n"},
  };
  for (const auto& row : rows) EXPECT_EQ(EscapeControls(row.text), row.printed) << row.printed;
}

}  // namespace
}  // namespace qor::host

// The command line of the host program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhost_options.h"

namespace qor::host {
namespace {

struct OptionsRow {
  const char* name;
  std::vector<std::string> words;
  const char* error;  // null: parses
  CadHostOptions expected;
};

TEST(CadHostOptions, Parse) {
  const OptionsRow rows[] = {
      {"the least", {"a.dxf", "M.crx", "Cmd"}, nullptr, {"", "", "a.dxf", "", "M.crx", "Cmd", {}}},
      {"everything, arguments as they stand",
       {"--profile", "P", "--script", "S", "a.dxf", "-o", "o.dxf", "M.crx", "Cmd", "1", "-o", "--script"},
       nullptr,
       {"P", "S", "a.dxf", "o.dxf", "M.crx", "Cmd", {"1", "-o", "--script"}}},
      {"-o before the drawing", {"-o", "o.dxf", "a.dxf", "M", "C"}, nullptr, {"", "", "a.dxf", "o.dxf", "M", "C", {}}},
      {"no drawing", {}, "no drawing given", {}},
      {"no module", {"a.dxf"}, "no module given", {}},
      {"no command", {"a.dxf", "-o", "o.dxf", "M"}, "no command given", {}},
      {"an option without its value", {"a.dxf", "M", "C", "--script"}, nullptr, {"", "", "a.dxf", "", "M", "C",
                                                                                   {"--script"}}},
      {"a value missing", {"--script"}, "--script needs a value", {}},
      {"an empty value", {"--profile", "", "a.dxf", "M", "C"}, "--profile needs a value", {}},
      {"given twice", {"-o", "x", "a.dxf", "-o", "y", "M", "C"}, "-o given twice", {}},
      {"a script after the drawing", {"a.dxf", "--script", "s", "M", "C"}, "--script goes before the drawing", {}},
      {"an unknown option", {"--verbose", "a.dxf", "M", "C"}, "unknown option --verbose", {}},
  };
  for (const OptionsRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::string error;
    std::optional<CadHostOptions> options = ParseCadHostOptions(row.words, &error);
    if (row.error != nullptr) {
      EXPECT_FALSE(options.has_value());
      EXPECT_EQ(error, row.error);
      continue;
    }
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->profile, row.expected.profile);
    EXPECT_EQ(options->script, row.expected.script);
    EXPECT_EQ(options->drawing, row.expected.drawing);
    EXPECT_EQ(options->output, row.expected.output);
    EXPECT_EQ(options->module, row.expected.module);
    EXPECT_EQ(options->command, row.expected.command);
    EXPECT_EQ(options->args, row.expected.args);
  }
}

}  // namespace
}  // namespace qor::host

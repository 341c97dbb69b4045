// The words typed after a command are outside values: cadhost's command table declares each command's words, and
// every word outside its declaration is refused before the command runs, naming the command, the word and what it
// must be. The walk feeds every declared word of every command the host knows the trial texts; the runs through
// cadhost show that nothing is called with such a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/chain.h"
#include "host_api/outside_value.h"
#include "module_commands.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

// A word each declaration takes: the first of its set, 1 for a number (every domain here holds it), "1A" for a text
// (a handle of hexadecimal digits where the form wants one).
std::string GoodWord(const OutsideValue& word) {
  switch (word.kind) {
    case OutsideKind::kWord:
      return std::string(word.words.front());
    case OutsideKind::kNumber:
    case OutsideKind::kWholeNumber:
      return "1";
    default:
      return "1A";
  }
}

// Every command of every module the host lists, each of its declared places: a trial text there, good words before
// it and in the places the command needs, is refused with its declaration's message (the command, the word, what
// it must be and the text), or taken exactly when the declaration's reading takes it.
TEST(CommandWords, EveryDeclaredWordOfEveryCommandIsCheckedBeforeTheCommandRuns) {
  int checked = 0;
  for (const HostModule& module : HostModules()) {
    for (const ModuleCommand& command : module.commands) {
      const CommandWords declared = WordsOf(command);
      for (std::size_t place = 0; place < declared.words.size(); ++place) {
        for (std::string_view trial : OutsideTrialTexts()) {
          if (trial.empty()) continue;  // cadhost is handed no empty word by a shell's splitting
          std::vector<std::string> words;
          for (std::size_t i = 0; i < std::max(declared.least, place + 1); ++i) {
            words.push_back(i == place ? std::string(trial) : GoodWord(*declared.words[i]));
          }
          SCOPED_TRACE(command.name + " word " + std::to_string(place + 1) + " " + std::string(trial));
          const OutsideReading reading = ReadOutsideAt(*declared.words[place], command.name, trial);
          const std::string why = CheckCommandWords(command, words);
          ++checked;
          if (command.form == CallForm::kItemDescription && place == 0) {
            EXPECT_EQ(why.empty(), ParseHandle(std::string(trial)).has_value()) << why;
            continue;
          }
          EXPECT_EQ(why, reading.Message());
          if (!why.empty()) {
            EXPECT_EQ(why.rfind(command.name + ": " + std::string(declared.words[place]->name) + " is ", 0), 0u);
            EXPECT_NE(why.find(", not " + std::string(trial)), std::string::npos);
          }
        }
      }
      // Words beyond the declared ones are refused: a command takes none it has not declared.
      if (!declared.lastRepeats) {
        std::vector<std::string> words;
        for (const OutsideValue* word : declared.words) words.push_back(GoodWord(*word));
        EXPECT_EQ(CheckCommandWords(command, words), "") << command.name;
        words.push_back("1");
        EXPECT_NE(CheckCommandWords(command, words).find(command.name + " takes "), std::string::npos)
            << command.name;
      }
    }
  }
  EXPECT_GT(checked, 100);
}

// The words each command was found taking though it cannot use them, and the units and scale of 0 or below.
TEST(CommandWords, WordsACommandCannotUseAreRefusedNamingTheWord) {
  const auto commandOf = [](const char* moduleName, const char* name) {
    const HostModule* module = FindHostModule(moduleName);
    EXPECT_NE(module, nullptr);
    const ModuleCommand* command = module != nullptr ? FindModuleCommand(*module, name) : nullptr;
    EXPECT_NE(command, nullptr) << name;
    return command;
  };
  struct Row {
    const char* module;
    const char* command;
    std::vector<std::string> words;
    const char* refusal;  // "" taken
  };
  const Row rows[] = {
      {"QOR_ROUTEV", "RouteV", {"yes"}, "RouteV: FLAG is a whole number, not yes"},
      {"QOR_ROUTEV", "RouteV", {"sizes"}, "RouteV: FLAG is a whole number, not sizes"},
      {"QOR_ROUTEV", "RouteV", {"1x"}, "RouteV: FLAG is a whole number, not 1x"},
      {"QOR_ROUTEV", "RouteV", {"1"}, ""},
      {"QOR_ROUTEV", "RouteV", {}, ""},
      {"QOR_ROUTEV", "RouteV", {"1", "2"}, "RouteV takes [FLAG]"},
      {"QOR_ROUTEV", "RouteT", {"1"}, "RouteT takes no words"},
      {"QOR_ROUTEV", "EditRouteV", {"x"}, "EditRouteV takes no words"},
      {"QOR_INFO", "QOR_DESC_MULTIPLE", {"V", "rows"}, "QOR_DESC_MULTIPLE: MODE is one of 1 or 2, not rows"},
      {"QOR_INFO", "QOR_DESC_MULTIPLE", {"V", "3"}, "QOR_DESC_MULTIPLE: MODE is one of 1 or 2, not 3"},
      {"QOR_INFO", "QOR_DESC_MULTIPLE", {"Q", "1"},
       "QOR_DESC_MULTIPLE: LETTER is a discipline's letter (V, T, Z or E), not Q"},
      {"QOR_INFO", "QOR_DESC_MULTIPLE", {"z", "2"}, ""},
      {"QOR_INFO", "QOR_ZLEVEL1", {"0", "50"}, "QOR_ZLEVEL1: UNITS is a whole number above 0, not 0"},
      {"QOR_INFO", "QOR_ZLEVEL1", {"-1000", "50"}, "QOR_ZLEVEL1: UNITS is a whole number above 0, not -1000"},
      {"QOR_INFO", "QOR_ZLEVEL1", {"1000", "0"}, "QOR_ZLEVEL1: SCALE is a number from 0.001 to 1000000, not 0"},
      {"QOR_INFO", "QOR_CUT", {"Z", "1000", "nan"}, "QOR_CUT: SCALE is a number from 0.001 to 1000000, not nan"},
      // A scale whose texts leave the drawing (1e300: a 2.5 mm text 2.5e297 m high) or vanish in it (1e-300).
      {"QOR_INFO", "QOR_DESC", {"V", "1000", "1e-300"},
       "QOR_DESC: SCALE is a number from 0.001 to 1000000, not 1e-300"},
      {"QOR_INFO", "QOR_DESC", {"V", "1000", "1e300"}, "QOR_DESC: SCALE is a number from 0.001 to 1000000, not 1e300"},
      {"QOR_INFO", "QOR_DESC", {"V", "1000", "1000000"}, ""},
      // A layer's name the drawing format does not allow (ezdxf's audit: invalid layer name).
      {"QOR_INFO", "QOR_DESC", {"V", "1000", "50", "VZT*POPIS"},
       "QOR_DESC: LAYER is a layer's name (none of < > / \\ \" : ; ? * | = `), not VZT*POPIS"},
      {"QOR_INFO", "QOR_FLANGE", {"1000", "50", "VZT<1>"},
       "QOR_FLANGE: LAYER is a layer's name (none of < > / \\ \" : ; ? * | = `), not VZT<1>"},
      {"QOR_INFO", "QOR_DESC", {"V", "1000", "50", "VZT_POPIS 2"}, ""},
      {"QOR_INFO", "QOR_INFO", {"6"}, "QOR_INFO: MODE is a whole number from 0 to 5, not 6"},
      {"QOR_ROUTEV", "selectDBItem", {"-", "1"}, "selectDBItem: LETTER is a discipline's letter (V, T, Z or E), not -"},
      {"QOR_ROUTEV", "selectDBItem", {"V", "1.5"}, "selectDBItem: RECORD-ID is a whole number, not 1.5"},
  };
  for (const Row& row : rows) {
    const ModuleCommand* command = commandOf(row.module, row.command);
    if (command == nullptr) continue;
    EXPECT_EQ(CheckCommandWords(*command, row.words), row.refusal) << row.command;
  }
}

// Through cadhost: the refusal is the run's answer (status 2, the usage status) and the command never runs, so the
// drawing is not even read; the item database a variable names must be there, and one that is not is told in the
// host's report, naming the variable and the path, with no other database in its place.
TEST(CommandWordsCadHost, ARefusedWordStopsTheRunAndAMissingDatabaseTheUserNamedIsTold) {
  test::TempDir temp;
  const std::string sample = test::SourceDir() + "/samples/drawings/route-sample.dxf";
  const auto run = [&](const std::vector<std::string>& command) {
    std::vector<std::string> args = {"--profile", temp / "profile", sample, "-o", temp / "out.dxf"};
    args.insert(args.end(), command.begin(), command.end());
    return test::RunProgram(test::BinDir() + "/cadhost", args, temp);
  };
  for (const auto& [command, refusal] :
       {std::pair<std::vector<std::string>, std::string>{{"QOR_ROUTEV.crx", "RouteV", "yes"},
                                                         "cadhost: RouteV: FLAG is a whole number, not yes\n"},
        {{"QOR_INFO.crx", "QOR_DESC_MULTIPLE", "V", "rows"},
         "cadhost: QOR_DESC_MULTIPLE: MODE is one of 1 or 2, not rows\n"},
        {{"QOR_INFO.crx", "QOR_ZLEVEL1", "-1000", "50"},
         "cadhost: QOR_ZLEVEL1: UNITS is a whole number above 0, not -1000\n"}}) {
    const test::ProgramRun refused = run(command);
    EXPECT_EQ(refused.exitCode, 2) << refused.out;
    EXPECT_EQ(refused.err, refusal);
    EXPECT_EQ(refused.out, "");
  }

  // The probe's database command with the variable naming a file that is not there (a typo): told, none handed.
  const std::string missing = temp / "shares/QOR_V.MDB";
  ::setenv("QOR_ITEMDB_V", missing.c_str(), 1);
  const test::ProgramRun told = run({"HOSTPROBE.crx", "ProbeDatabase", "V"});
  ::unsetenv("QOR_ITEMDB_V");
  EXPECT_EQ(told.exitCode, 0) << told.err;
  EXPECT_NE(told.out.find("result: 0 "), std::string::npos) << told.out;
  EXPECT_NE(told.out.find("  told: QOR_ITEMDB_V=" + missing + " is not the path of a file that is there: no item database of V is opened\n"),
            std::string::npos)
      << told.out;
  // Left unset, the profile's or the programs' database is the one: the sample's.
  const test::ProgramRun fallback = run({"HOSTPROBE.crx", "ProbeDatabase", "V"});
  EXPECT_NE(fallback.out.find("result: 1 "), std::string::npos) << fallback.out;
  EXPECT_EQ(fallback.out.find("told:"), std::string::npos) << fallback.out;
}

// A word that contradicts the drawing or that the command cannot draw with is refused through cadhost before the
// drawing changes: the sewer sample turned into a metre drawing ($INSUNITS 6: 1 unit a metre) run as a millimetre
// one (UNITS 1000) would measure every item 1000 times short and write those levels into the items; SCALE 1e-300
// would draw a 2.5 mm label 2.5e-303 m high, 1e300 2.5e297 m high.
TEST(CommandWordsCadHost, AWordThatContradictsTheDrawingOrCannotBeDrawnStopsTheRun) {
  test::TempDir temp;
  std::string bytes = temp.Read(test::SourceDir() + "/samples/drawings/sewer-sample.dxf");
  const std::string eol = bytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string millimetres = "$INSUNITS" + eol + " 70" + eol + "4" + eol;
  const std::size_t at = bytes.find(millimetres);
  ASSERT_NE(at, std::string::npos) << "the sample is a millimetre drawing";
  const std::string sample = temp.Write("sewer-sample.dxf", bytes);
  const std::string metreHeader = "$INSUNITS" + eol + " 70" + eol + "6" + eol;
  const std::string metres = temp.Write("sewer-metres.dxf", bytes.replace(at, millimetres.size(), metreHeader));
  struct Row {
    std::string drawing;
    std::vector<std::string> command;
    std::string refusal;
  };
  const Row rows[] = {
      {metres, {"QOR_INFO.crx", "QOR_CUT", "Z", "1000", "50", "KAN"},
       "cadhost: QOR_CUT: UNITS is 1000 a metre, but the drawing's units ($INSUNITS) are 1 a metre: run the command "
       "with the drawing's units\n"},
      {sample, {"QOR_INFO.crx", "QOR_CUT", "Z", "1", "50", "KAN"},
       "cadhost: QOR_CUT: UNITS is 1 a metre, but the drawing's units ($INSUNITS) are 1000 a metre: run the command "
       "with the drawing's units\n"},
      {sample, {"QOR_INFO.crx", "QOR_ZLEVEL1", "1000", "1e-300"},
       "cadhost: QOR_ZLEVEL1: SCALE is a number from 0.001 to 1000000, not 1e-300\n"},
      {sample, {"QOR_INFO.crx", "QOR_DESC", "V", "1000", "1e300", "VZT_POPIS"},
       "cadhost: QOR_DESC: SCALE is a number from 0.001 to 1000000, not 1e300\n"},
      {sample, {"QOR_INFO.crx", "QOR_DESC", "V", "1000", "50", "VZT*POPIS"},
       "cadhost: QOR_DESC: LAYER is a layer's name (none of < > / \\ \" : ; ? * | = `), not VZT*POPIS\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command[1] + " " + row.command[row.command.size() > 4 ? 3 : 2]);
    std::vector<std::string> args = {"--profile", temp / "profile", row.drawing, "-o", temp / "out.dxf"};
    args.insert(args.end(), row.command.begin(), row.command.end());
    const test::ProgramRun run = test::RunProgram(test::BinDir() + "/cadhost", args, temp);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_EQ(run.err, row.refusal);
    EXPECT_EQ(run.out, "") << "nothing ran";
    EXPECT_FALSE(std::filesystem::exists(temp / "out.dxf")) << "nothing was saved";
  }
}

}  // namespace
}  // namespace qor::host

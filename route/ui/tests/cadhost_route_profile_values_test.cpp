// What the route dialog reads from the profile and from the user, as RouteV and EditRouteV read it through cadhost:
// the standard size lists in every shape a person writes them, settings files saved with a byte-order mark, lists
// and remembered values that cannot be used (told, with the values used instead), and numbers typed into the
// dialog's edits (taken whole or refused). Each case beside its sound twin; the figures worked by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/chain.h"
#include "host/dxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using qor::test::TempDir;

const std::string kMark = "\xEF\xBB\xBF";

std::string Samples() { return qor::test::SourceDir() + "/samples/"; }

// A command of the route module through cadhost on a copy of the sample profile, `edit` given the copy's DAT folder
// first; the transcript. The drawing is written to <name>.dxf.
qor::test::ProgramRun RunRoute(const TempDir& temp, const std::string& name, const std::string& drawing,
                               const std::string& command, const std::string& script,
                               const std::function<void(const std::string& dat)>& edit) {
  const std::string profile = temp / name;
  std::filesystem::copy(Samples() + "profile", profile, std::filesystem::copy_options::recursive);
  if (edit) edit(profile + "/DAT");
  return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                               {"--profile", profile, "--script", temp.Write(name + ".txt", script), "-o",
                                temp / (name + ".dxf"), drawing, "QOR_ROUTEV.crx", command},
                               temp);
}

qor::test::ProgramRun RunRouteV(const TempDir& temp, const std::string& name, const std::string& script,
                                const std::function<void(const std::string& dat)>& edit = {}) {
  return RunRoute(temp, name, Samples() + "drawings/route-sample.dxf", "RouteV", script, edit);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  EXPECT_TRUE(out.good()) << path;
}

// The script with the answer to a message box shown as the route dialog opens (before it shows).
std::string AnsweredAtOpen(std::string script) {
  return script.insert(script.find("dialog 1050\n"), "messagebox OK\n");
}

// The text with the line that starts with `key=` put in place of the old one (appended when there is none).
std::string WithLine(std::string text, const std::string& key, const std::string& line) {
  const std::size_t at = text.find("\n" + key + "=");
  if (at == std::string::npos) return text + line + "\r\n";
  return text.replace(at + 1, text.find('\n', at + 1) - at - 1, line + "\r");
}

// The sample L (lines 33 and 34) as two sections of one kind (select 1113 #1 round, #0 rectangular), the open end
// of section 1 given its own flow; `more` runs after that. The calculation table is looked at, and OK.
std::string LScript(const std::string& kind, const std::string& flow, const std::string& more = "") {
  return "pick handles 33 34\npick none\ndialog 1050\npickname 1020 2\nselect 1113 " + kind + "\npickname 1020 1\n" +
         "select 1113 " + kind + "\nselect 1129 #3\nfocus 1173\nset 1173 " + flow + "\nfocus 1129\n" + more +
         "click 1168\nmessagebox OK\nclick IDOK\n";
}

// The heights of the TEXT entities of a written drawing, in the order written.
std::vector<double> TextHeights(const std::string& path) {
  std::vector<double> heights;
  const qor::host::DxfReadResult read = qor::host::ReadDxf(path);
  EXPECT_TRUE(read) << read.error.ToString();
  if (!read) return heights;
  for (const qor::host::Entity& entity : read.drawing->entities()) {
    if (entity.type() == "TEXT") heights.push_back(qor::host::FindInRecord(entity.chain(), 40)->value.real);
  }
  return heights;
}

void ExpectHas(const qor::test::ProgramRun& run, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
}

// ---- the standard sizes --------------------------------------------------------------------------------------

// The sample profile's round list ends "...,1000,1120,1250" with no comma after 1250, its rectangular one
// "...,1800,2000". Sizing rounds up to the first size not below the computed one; above every size, the last.
//  - 500 m3/h at 5 m/s: d = 1000 sqrt(4 x 500/3600 / (pi x 5)) = 188.1 mm -> 200, v = 0.13889 / (pi/4 x 0.2^2) =
//    4.4210 m/s.
//  - 18,000 m3/h: d = 1000 sqrt(4 x 5 / (pi x 5)) = 1128.4 mm -> 1250 (not 1120, which is below it),
//    v = 5 / (pi/4 x 1.25^2) = 4.0744 m/s; friction by Colebrook-White (roughness 0.15 mm, nu 1.5117e-5 m2/s,
//    Re = 4.0744 x 1.25 / 1.5117e-5 = 336,910, lambda 0.0154): R = 0.0154 / 1.25 x 1.2 x 4.0744^2 / 2 = 0.12 Pa/m.
//  - 30,000 m3/h: d = 1000 sqrt(4 x 8.3333 / (pi x 5)) = 1456.7 mm, above every size -> 1250,
//    v = 8.3333 / 1.22718 = 6.7906 m/s.
//  - rectangular, height 250, 8,550 m3/h: width = 2.375 / (5 x 0.25) = 1.900 m -> 2000, v = 2.375 / (2.0 x 0.25) =
//    4.75 m/s.
TEST(CadHostRouteSizes, TheLastSizeOfAListIsOneOfItsSizes) {
  TempDir temp;
  const struct {
    const char* name;
    std::string script;
    std::vector<std::string> expected;
  } cases[] = {
      {"d500", LScript("#1", "500"), {"_OWNQ 500", "_DIAM 200 ", "COLUMN_WS=4.4209", "COLUMN_DW=200;"}},
      {"d18000", LScript("#1", "18000"),
       {"_OWNQ 18000", "_DIAM 1250 ", "COLUMN_WS=4.0743", "COLUMN_DW=1250;", "COLUMN_R=0.12;"}},
      {"d30000", LScript("#1", "30000"), {"_OWNQ 30000", "_DIAM 1250 ", "COLUMN_WS=6.7906", "COLUMN_DW=1250;"}},
      {"h250", LScript("#0", "8550", "select 1131 #1\nselect 1053 250\npickname 1020 2\nselect 1053 250\n"),
       {"_OWNQ 8550", "_HEIGHT 250 _WIDTH 2000 Dimenze 2000x250", "COLUMN_WS=4.75;"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qor::test::ProgramRun run = RunRouteV(temp, c.name, c.script, [](const std::string& dat) {
      WriteFile(dat + "/QOR.INI", ReadFile(dat + "/QOR.INI") + "HIST_HEIGHT1=250\r\n");
    });
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    ExpectHas(run, c.expected);
    EXPECT_EQ(run.out.find("messagebox Route"), std::string::npos) << run.out;
  }
}

// The round list as a person may write it: 1250 is a size with a comma after it or without, with blanks around the
// sizes, and alone.
TEST(CadHostRouteSizes, EveryShapeOfTheListGivesItsLastSize) {
  TempDir temp;
  const char* lists[] = {"Kruhove=80,100,1000,1120,1250", "Kruhove=80,100,1000,1120,1250,",
                         "Kruhove= 80 , 100 ,1000, 1120 , 1250 ", "Kruhove=1250"};
  int n = 0;
  for (const char* list : lists) {
    SCOPED_TRACE(list);
    const qor::test::ProgramRun run =
        RunRouteV(temp, "list" + std::to_string(n++), LScript("#1", "18000"), [list](const std::string& dat) {
          WriteFile(dat + "/ROUTEV.INI", WithLine(ReadFile(dat + "/ROUTEV.INI"), "Kruhove", list));
        });
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    ExpectHas(run, {"_DIAM 1250 ", "COLUMN_WS=4.0743"});
    EXPECT_EQ(run.out.find("messagebox Route"), std::string::npos) << run.out;
  }
}

// A list separated by semicolons holds no size: it is told, with the file, the key and the sizes used instead (the
// module's own list: 188.1 mm -> 200); sizes that are no numbers are told as they are left out. Its twin, the
// same sizes separated by commas, sizes 188.1 mm to 250 with no word.
TEST(CadHostRouteSizes, AListThatCannotBeUsedIsToldWithTheSizesUsedInstead) {
  TempDir temp;
  const auto lists = [](const char* round) {
    return [round](const std::string& dat) {
      WriteFile(dat + "/ROUTEV.INI", std::string("[ROUTEV]\r\n") + round + "\r\nHranate=100,200\r\n");
    };
  };
  const qor::test::ProgramRun sound = RunRouteV(temp, "commas", LScript("#1", "500"), lists("Kruhove=100,250,500"));
  ASSERT_EQ(sound.exitCode, 0) << sound.out;
  ExpectHas(sound, {"_DIAM 250 "});
  EXPECT_EQ(sound.out.find("messagebox Route"), std::string::npos) << sound.out;

  const std::string told = "messagebox Route \"Standard duct sizes of the settings cannot be used as they stand:";
  const qor::test::ProgramRun semicolons =
      RunRouteV(temp, "semicolons", AnsweredAtOpen(LScript("#1", "500")), lists("Kruhove=100;250;500"));
  ASSERT_EQ(semicolons.exitCode, 0) << semicolons.out;
  ExpectHas(semicolons, {told, "DAT\\ROUTEV.INI [ROUTEV] Kruhove=100;250;500 holds no size: the sizes of ",
                         "QOR_ROUTEV.INI are used (80, 100, 125, 140, 150, 160, 180, 200, 225, 250,", "_DIAM 200 "});

  const qor::test::ProgramRun letters =
      RunRouteV(temp, "letters", AnsweredAtOpen(LScript("#1", "500")), lists("Kruhove=100,2S0,abc,500"));
  ASSERT_EQ(letters.exitCode, 0) << letters.out;
  ExpectHas(letters, {told, "DAT\\ROUTEV.INI [ROUTEV] Kruhove: 2S0, abc are no sizes and are left out", "_DIAM 500 "});
}

// ---- settings files with a byte-order mark ----------------------------------------------------------------------

// ROUTEV.INI saved "UTF-8 with BOM": its first section is read (500 m3/h: 188.1 mm -> 250 of the user's 100,250,500,
// not 200 of the module's own list), as without the mark.
TEST(CadHostRouteSettingsFiles, ARouteSettingsFileWithAByteOrderMarkIsReadAsWithout) {
  TempDir temp;
  for (const std::string& mark : {std::string(), kMark}) {
    SCOPED_TRACE(mark.empty() ? "without the mark" : "with the mark");
    const qor::test::ProgramRun run =
        RunRouteV(temp, mark.empty() ? "plain" : "marked", LScript("#1", "500"), [&mark](const std::string& dat) {
          WriteFile(dat + "/ROUTEV.INI", mark + "[ROUTEV]\r\nKruhove=100,250,500\r\nHranate=100,200\r\n");
        });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ExpectHas(run, {"_DIAM 250 "});
  }
}

// QOR.INI saved with the mark before its first section [DESC]: HEIGHT=5 is read, as without the mark. A label's
// height is HEIGHT x scale x units per metre / 1000: 2.5 x 50 x 1000 / 1000 = 125 with the sample's HEIGHT=2.5,
// 5 x 50 = 250 with HEIGHT=5, for the six texts the route writes (two sizes, four labels); the drawing's own three
// texts keep their 125.
TEST(CadHostRouteSettingsFiles, TheFirstSectionOfASettingsFileWithAByteOrderMarkIsRead) {
  TempDir temp;
  const std::string script = ReadFile(Samples() + "scripts/route-v.txt");
  const auto height = [&temp, &script](const std::string& name, const std::string& mark, const char* line) {
    const qor::test::ProgramRun run = RunRouteV(temp, name, script, [&mark, line](const std::string& dat) {
      std::string text = ReadFile(dat + "/QOR.INI");
      text = WithLine(text.substr(text.find("[DESC]")), "HEIGHT", line);
      WriteFile(dat + "/QOR.INI", mark + text);
    });
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return TextHeights(temp / (name + ".dxf"));
  };
  const std::vector<double> sample = height("sample", "", "HEIGHT=2.5");
  const std::vector<double> plain = height("plain", "", "HEIGHT=5");
  EXPECT_EQ(sample, std::vector<double>(9, 125.0));
  EXPECT_EQ(std::count(plain.begin(), plain.end(), 250.0), 6) << testing::PrintToString(plain);
  EXPECT_EQ(height("marked", kMark, "HEIGHT=5"), plain);
}

// ---- remembered air values ----------------------------------------------------------------------------------

// A remembered velocity, temperature, density or roughness outside what it measures is told, and the route is the
// one of the defaults (5 m/s, 20 C, 1.2 kg/m3, 0.15 mm): d 200, R 1.34 Pa/m (6.5 m of route: 8.71 Pa), written
// with the defaults. Values inside (-273 C, a roughness of 0) are taken with no word; a text that is no number is
// told as well (for another remembered number, an other loss, too).
TEST(CadHostRouteRememberedValues, AValueOutsideWhatItMeasuresIsToldAndTheDefaultTaken) {
  TempDir temp;
  const std::string defaults =
      "_SPEED 5 _TEMPORARY 20 _DENSITY 1.2 _QSEGMENT 500 _QBY 3 _OWNQ 500 _TYPEMATCH VPS* _ROUGHNESS 0.15 _TYPEPIPE "
      "38 _SET_VDIAM 0 _DIAM 200";
  const struct {
    const char* line;
    const char* note;  // empty: taken
    const char* written;
  } cases[] = {
      {"LAST_RO=0", "QOR.INI [ROUTEV] LAST_RO=0 is not a density above 0: 1.2 is used", nullptr},
      {"LAST_RO=-1.2", "QOR.INI [ROUTEV] LAST_RO=-1.2 is not a density above 0: 1.2 is used", nullptr},
      {"LAST_T=-400", "QOR.INI [ROUTEV] LAST_T=-400 is not a temperature above -273.15: 20 is used", nullptr},
      {"LAST_T=-273.15", "QOR.INI [ROUTEV] LAST_T=-273.15 is not a temperature above -273.15: 20 is used", nullptr},
      {"LAST_W=-5", "QOR.INI [ROUTEV] LAST_W=-5 is not a velocity above 0: 5 is used", nullptr},
      {"LAST_W=0", "QOR.INI [ROUTEV] LAST_W=0 is not a velocity above 0: 5 is used", nullptr},
      {"LAST_ROUGH=-0.1", "QOR.INI [ROUTEV] LAST_ROUGH=-0.1 is not a roughness of at least 0: 0.15 is used", nullptr},
      // No number at all, for an air value and for one of the others.
      {"LAST_W=abc", "QOR.INI [ROUTEV] LAST_W=abc is not a velocity above 0: 5 is used", nullptr},
      {"LAST_T=inf", "QOR.INI [ROUTEV] LAST_T=inf is not a temperature above -273.15: 20 is used", nullptr},
      {"LAST_LOSS1=5OO", "QOR.INI [ROUTEV] LAST_LOSS1=5OO is not a number: 0.0 is used", nullptr},
      {"LAST_T=-273", "", "_SPEED 5 _TEMPORARY -273 _DENSITY 1.2"},
      {"LAST_ROUGH=0", "", "_ROUGHNESS 0 "},
  };
  const std::string script = ReadFile(Samples() + "scripts/route-v.txt");
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const bool told = *c.note != '\0';
    const std::string name = "remembered" + std::to_string(n++);
    const qor::test::ProgramRun run =
        RunRouteV(temp, name, told ? AnsweredAtOpen(script) : script,
                  [&c](const std::string& dat) {
                    WriteFile(dat + "/QOR.INI", ReadFile(dat + "/QOR.INI") + c.line + "\r\n");
                  });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    if (!told) {
      ExpectHas(run, {c.written});
      EXPECT_EQ(run.out.find("messagebox Route \"Stored values"), std::string::npos) << run.out;
      continue;
    }
    ExpectHas(run, {std::string("messagebox Route \"Stored values cannot be used as they stand:\\n") + c.note + "\"",
                    defaults, "COLUMN_R=1.34;"});
  }
}

// ---- numbers typed into the route dialog -----------------------------------------------------------------------

// A number typed into an edit of the route dialog is read whole or refused: "1 500" (a thousands separator),
// "5OO" (letters O) and "1.500,0" are refused with a message that names them, and the flow typed next is taken.
// 1500 m3/h at 5 m/s: d = 1000 sqrt(4 x 0.41667 / (pi x 5)) = 325.7 mm -> 355; written as its twin typed at once.
TEST(CadHostRouteTypedNumbers, AnOwnFlowIsTakenWholeOrRefused) {
  TempDir temp;
  const qor::test::ProgramRun sound = RunRouteV(temp, "sound", LScript("#1", "1500"));
  ASSERT_EQ(sound.exitCode, 0) << sound.out;
  ExpectHas(sound, {"_QSEGMENT 1500 _QBY 3 _OWNQ 1500 ", "_DIAM 355 "});
  // What the run wrote, from cadhost's report of the drawing's changes up to the file it saved.
  const auto written = [](const std::string& out) {
    const std::size_t from = out.find("drawing: ");
    return from == std::string::npos ? std::string() : out.substr(from, out.find("saved: ", from) - from);
  };
  ASSERT_FALSE(written(sound.out).empty()) << sound.out;
  int n = 0;
  for (const char* typed : {"1 500", "5OO", "1.500,0"}) {
    SCOPED_TRACE(typed);
    const std::string refused = std::string("\"") + typed + "\"\nfocus 1129\nmessagebox OK\nfocus 1173\nset 1173 1500";
    const qor::test::ProgramRun run = RunRouteV(temp, "typed" + std::to_string(n++), LScript("#1", refused));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ExpectHas(run, {std::string("messagebox Route \"The text \\\"") + typed +
                    "\\\" is not a number: the value stays as it was.\""});
    EXPECT_EQ(written(run.out), written(sound.out));
  }
}

// The other losses (losses page, edit 1161), a standard diameter (dimensions page, edit 1126) and the velocity
// (dimensions page, number box 1108, a text pasted into it) take the same rule: "5OO" is refused, and the loss is
// not remembered, the diameter not taken (the section keeps its 188.1 mm -> 200), the velocity stays 5. The twins
// are taken with no word: a loss of 500 remembered as LAST_LOSS1, the typed diameter 500, the velocity 5 typed
// over itself (188.1 mm -> 200).
TEST(CadHostRouteTypedNumbers, LossesSizesAndTheVelocityAreTakenWholeOrRefused) {
  TempDir temp;
  const struct {
    const char* name;
    const char* page;
    int control;
    const char* good;
    const char* taken;    // in the settings file (a key=) or the written route
    const char* refused;  // in the written route when refused
  } cases[] = {{"loss", "#2", 1161, "500", "LAST_LOSS1=500", "_DIAM 200 "},
               {"diameter", "#1", 1126, "500", "_SET_VDIAM 1 _DIAM 500 ", "_SET_VDIAM 0 _DIAM 200 "},
               {"velocity", "#1", 1108, "5", "_SPEED 5 _TEMPORARY 20 _DENSITY 1.2 _QSEGMENT 500 _QBY 3 _OWNQ 500 "
                "_TYPEMATCH VPS* _ROUGHNESS 0.15 _TYPEPIPE 38 _SET_VDIAM 0 _DIAM 200 ", "_SPEED 5 "}};
  for (const auto& c : cases) {
    for (const char* typed : {"5OO", c.good}) {
      SCOPED_TRACE(std::string(c.name) + " " + typed);
      const bool refused = typed != c.good;
      const std::string control = std::to_string(c.control);
      const std::string more = std::string("select 1131 ") + c.page + "\nfocus " + control + "\nset " + control +
                               " " + typed + "\nfocus 1131\n" + (refused ? "messagebox OK\n" : "");
      const std::string name = std::string(c.name) + (refused ? "-refused" : "-taken");
      const qor::test::ProgramRun run = RunRouteV(temp, name, LScript("#1", "500", more));
      ASSERT_EQ(run.exitCode, 0) << run.out;
      const std::string told =
          std::string("messagebox Route \"The text \\\"") + typed + "\\\" is not a number: the value stays as it was.\"";
      EXPECT_EQ(run.out.find(told) != std::string::npos, refused) << run.out;
      const std::string kept = run.out + ReadFile(temp / name + "/DAT/QOR.INI");
      // The velocity typed over itself holds what the refused text leaves; the others leave nothing of theirs.
      const bool stays = std::string(c.taken).starts_with(c.refused);
      EXPECT_EQ(kept.find(c.taken) != std::string::npos, !refused || stays) << kept;
      if (refused) ExpectHas(run, {c.refused});
    }
  }
}

// A number typed (pasted) into the route dialog, or chosen from a list that the settings file filled, that lies
// outside what it measures is refused with a message that names it and what it must be; the value stays as it was:
// the roughness box (1143, losses page) typed and chosen, and the standard diameter edit (1126, dimensions page). Before, a roughness of -5 was taken and written while the
// friction kept its old figures: ln(5.74 / Re^0.9 + k / (3.7 dh)) of a sum below 0 is no number. Each row is
// written as the sample's defaults are: 500 m3/h at 5 m/s, d 188.1 mm -> 200, v = 0.13889 / (pi/4 x 0.2^2) =
// 4.4210 m/s, nu = (17.2 + 0.047 x 20) x 1e-6 / 1.2 = 1.5117e-5 m2/s, Re = 0.2 x 4.4210 / 1.5117e-5 = 58,491,
// lambda = 1.318 / ln(5.74 / 58,491^0.9 + 0.15 / 740)^2 = 1.318 / ln(2.9388e-4 + 2.0270e-4)^2 = 0.022773,
// R = 0.022773 / 0.2 x 1.2 x 4.4210^2 / 2 = 1.34 Pa/m.
TEST(CadHostRouteTypedNumbers, ANumberOutsideWhatItMeasuresIsRefused) {
  TempDir temp;
  const std::vector<std::string> defaults = {"_SPEED 5 _TEMPORARY 20 _DENSITY 1.2 _QSEGMENT 500 _QBY 3 _OWNQ 500 "
                                             "_TYPEMATCH VPS* _ROUGHNESS 0.15 _TYPEPIPE 38 _SET_VDIAM 0 _DIAM 200 ",
                                             "COLUMN_R=1.34;"};
  const qor::test::ProgramRun sound = RunRouteV(temp, "sound", LScript("#1", "500"));
  ASSERT_EQ(sound.exitCode, 0) << sound.out;
  ExpectHas(sound, defaults);
  const struct {
    const char* name;
    const char* remembered;  // a line added to QOR.INI, or none
    std::string steps;
    const char* shown;  // the text as the box holds it
    const char* told;   // what the number must be
  } cases[] = {
      {"roughness typed", nullptr, "select 1131 #2\nfocus 1143\nset 1143 -5\nfocus 1131\n", "-5",
       "a roughness of at least 0"},
      {"roughness chosen", "HIST_ROUGH3=-0.5", "select 1131 #2\nselect 1143 -0.50\n", "-0.50",
       "a roughness of at least 0"},
      {"standard diameter typed", nullptr, "select 1131 #1\nfocus 1126\nset 1126 -500\nfocus 1131\n", "-500",
       "a size above 0 that can be drawn"},
      // 1e160 mm: its area is beyond a number, and the calculation would keep the friction of the state before.
      {"standard diameter beyond any drawing", nullptr,
       "select 1131 #1\nfocus 1126\nset 1126 1e160\nfocus 1131\n", "1e160", "a size above 0 that can be drawn"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const qor::test::ProgramRun run = RunRouteV(
        temp, "outside" + std::to_string(n++), LScript("#1", "500", c.steps + "messagebox OK\n"),
        [&c](const std::string& dat) {
          if (c.remembered != nullptr) {
            WriteFile(dat + "/QOR.INI", ReadFile(dat + "/QOR.INI") + c.remembered + "\r\n");
          }
        });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::size_t told = run.out.find(std::string("messagebox Route \"The text \\\"") + c.shown);
    ASSERT_NE(told, std::string::npos) << run.out;
    EXPECT_NE(run.out.find(std::string("\\\" is not ") + c.told + ": the value stays as it was.\"", told),
              std::string::npos)
        << run.out;
    ExpectHas(run, defaults);
  }
}

// A number pasted into a number box of the route dialog (`set`: the text put in whole, no key typed) is taken
// whether the box's list is empty (the sample profile remembers none) or filled with an entry selected, and
// whether the box is left for another control or for another tab; a number outside what it measures is refused
// with a message that names it. The sample's L at 500 m3/h (0.13889 m3/s), 5 m/s, 20 C, 1.2 kg/m3, 0.15 mm:
//  - velocity 7 (box 1108): d = 1000 sqrt(4 x 0.13889 / (pi x 7)) = 158.9 mm -> 160,
//    v = 0.13889 / (pi/4 x 0.16^2) = 6.9078 m/s;
//  - temperature 30 (box 1139, left by the tab): nu = (17.2 + 0.047 x 30) x 1e-6 / 1.2 = 1.5508e-5 m2/s;
//  - density 1.1 (box 1140, left by the tab): nu = 18.14e-6 / 1.1 = 1.6491e-5, Re = 0.2 x 4.4210 / 1.6491e-5 =
//    53,617, lambda = 1.318 / ln(5.74 / 53,617^0.9 + 2.0270e-4)^2 = 1.318 / ln(5.2069e-4)^2 = 0.023059,
//    R = 0.023059 / 0.2 x 1.1 x 4.4210^2 / 2 = 1.24 Pa/m;
//  - room 50 m2 x 3 m x 4 changes an hour (boxes 1097, 1098, 1099): 600 m3/h,
//    d = 1000 sqrt(4 x 0.16667 / (pi x 5)) = 206.0 mm -> 225;
//  - temperature -300 (at or below -273.15 C) is refused, and 0 as the dialog refuses every zero air value: 20 stays.
TEST(CadHostRouteTypedNumbers, ANumberPastedIntoANumberBoxIsTakenOrRefusedWithAWord) {
  TempDir temp;
  const std::string filled =
      "HIST_W1=4\r\nHIST_W2=5\r\nLAST_W=5\r\nHIST_T1=20\r\nLAST_T=20\r\nHIST_RO1=1.2\r\nLAST_RO=1.2\r\n"
      "HIST_ROOMA1=20\r\nLAST_ROOMA=20\r\nHIST_ROOMH1=2.5\r\nLAST_ROOMH=2.5\r\nHIST_NEXCH1=2\r\nLAST_NEXCH=2\r\n";
  const auto pasted = [](const char* box, const char* number) {
    return std::string("focus ") + box + "\nset " + box + " " + number + "\n";
  };
  const struct {
    const char* name;
    std::string steps;
    std::vector<std::string> expected;
    const char* told;  // the message, or none
  } cases[] = {
      {"velocity", "select 1131 #1\n" + pasted("1108", "7") + "focus 1131\n",
       {"_SPEED 7 _TEMPORARY 20 _DENSITY 1.2 ", "_DIAM 160 ", "COLUMN_WS=6.9077", "LAST_W=7"}, nullptr},
      {"temperature", "select 1131 #2\n" + pasted("1139", "30") + "select 1131 #1\n",
       {"_SPEED 5 _TEMPORARY 30 _DENSITY 1.2 ", "COLUMN_T=30;", "COLUMN_V=1.5508", "LAST_T=30"}, nullptr},
      {"density", "select 1131 #2\n" + pasted("1140", "1.1") + "select 1131 #1\n",
       {"_SPEED 5 _TEMPORARY 20 _DENSITY 1.1 ", "COLUMN_R=1.24;", "LAST_RO=1.1"}, nullptr},
      {"room", "select 1129 #0\n" + pasted("1097", "50") + pasted("1098", "3") + pasted("1099", "4") + "focus 1129\n",
       {"_QSEGMENT 600 ", "_ROOMA 50.0 ", "_DIAM 225 ", "LAST_ROOMA=50.0", "LAST_ROOMH=3.0", "LAST_NEXCH=4"}, nullptr},
      {"temperature below", "select 1131 #2\n" + pasted("1139", "-300") + "select 1131 #1\nmessagebox OK\n",
       {"_TEMPORARY 20 ", "COLUMN_T=20;"},
       "The text \\\"-300\\\" is not a temperature above -273.15: the value stays as it was."},
      {"temperature zero", "select 1131 #2\n" + pasted("1139", "0") + "select 1131 #1\nmessagebox OK\n",
       {"_TEMPORARY 20 ", "COLUMN_T=20;"}, "The temperature must not be zero."},
  };
  int n = 0;
  for (const auto& c : cases) {
    for (const bool withList : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (withList ? ", an entry selected" : ", the list empty"));
      const std::string name = "pasted" + std::to_string(n++);
      const qor::test::ProgramRun run =
          RunRouteV(temp, name, LScript("#1", "500", c.steps), [&filled, withList](const std::string& dat) {
            if (withList) WriteFile(dat + "/QOR.INI", ReadFile(dat + "/QOR.INI") + filled);
          });
      ASSERT_EQ(run.exitCode, 0) << run.out;
      const std::string kept = run.out + ReadFile(temp / name + "/DAT/QOR.INI");
      for (const std::string& text : c.expected) EXPECT_NE(kept.find(text), std::string::npos) << text << "\n" << kept;
      if (c.told == nullptr) {
        EXPECT_EQ(run.out.find("messagebox Route \""), std::string::npos) << run.out;
      } else {
        EXPECT_NE(run.out.find(std::string("messagebox Route \"") + c.told + "\""), std::string::npos) << run.out;
      }
    }
  }
}

// The diameter box of a heating route (1156, dimensions only) takes a pasted size as a typed one, its list empty
// or filled with 25 selected: each of the three pipes of the sample's heating route is written with d 32.
TEST(CadHostRouteTypedNumbers, ADiameterPastedIntoAHeatingRouteIsTaken) {
  TempDir temp;
  std::string script = ReadFile(Samples() + "scripts/route-t.txt");
  for (std::size_t at = script.find("type 1156 25"); at != std::string::npos; at = script.find("type 1156 25")) {
    script.replace(at, 12, "set 1156 32");
  }
  for (const bool withList : {false, true}) {
    SCOPED_TRACE(withList ? "an entry selected" : "the list empty");
    const std::string name = withList ? "diameter-filled" : "diameter-empty";
    const qor::test::ProgramRun run = RunRoute(
        temp, name, Samples() + "drawings/route-sample.dxf", "RouteT", script, [withList](const std::string& dat) {
          if (withList) WriteFile(dat + "/QOR.INI", ReadFile(dat + "/QOR.INI") + "HIST_DIAMT1=25\r\nLAST_DIAMT=25\r\n");
        });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ExpectHas(run, {"d 32 L 4910.00", "d 32 L 1820.00", "d 32 L 2910.00"});
    EXPECT_NE(ReadFile(temp / name + "/DAT/QOR.INI").find("LAST_DIAMT=32"), std::string::npos);
  }
}

// ---- values read back by EditRouteV ---------------------------------------------------------------------------

// The sample route read back with an own flow that is no number ("1 500") and a density of 0 in its item data: both
// are told as the dialog opens (the section then has no own flow: it waits for one; the density used is the
// remembered 1.2); so is an own flow missing. Unchanged, the route opens with no word.
TEST(CadHostRouteReadBack, StoredValuesThatCannotBeUsedAreTold) {
  TempDir temp;
  const std::string drawing = ReadFile(Samples() + "drawings/route-edit.dxf");
  const auto edit = [&](const std::string& name, const std::string& text, const std::string& answer) {
    const std::string path = temp.Write(name + "-route.dxf", text);
    return RunRoute(temp, name, path, "EditRouteV",
                    "pick handles 34 35 36 37 38 39 3A\npick none\n" + answer + "dialog 1050\nclick IDCANCEL\n", {});
  };
  const qor::test::ProgramRun sound = edit("sound", drawing, "");
  ASSERT_EQ(sound.exitCode, 0) << sound.out;
  EXPECT_EQ(sound.out.find("messagebox"), std::string::npos) << sound.out;

  std::string changed = drawing;
  const auto replace = [&changed](const std::string& from, const std::string& to) {
    const std::size_t at = changed.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    changed.replace(at, from.size(), to);
  };
  replace("_OWNQ\n1000\n500\n", "_OWNQ\n1000\n1 500\n");
  replace("_DENSITY\n1000\n1.2\n", "_DENSITY\n1000\n0\n");
  const qor::test::ProgramRun run = edit("changed", changed, "messagebox OK\n");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Both sections of the route's polyline read its item data.
  ExpectHas(run, {"messagebox Route \"Stored values cannot be used as they stand:\\n",
                  "section 1 _DENSITY=0 is not a density above 0: 1.2 is used",
                  "section 1 _OWNQ=1 500 is not an air flow above 0: the section has no own flow"});

  // The own flow's pair missing altogether (the section's method is still the own flow): told the same way, and the
  // 500 stored as the section's flow is not kept as if it had been given.
  changed = drawing;
  replace("1000\n_OWNQ\n1000\n500\n", "");
  const qor::test::ProgramRun missing = edit("missing", changed, "messagebox OK\n");
  ASSERT_EQ(missing.exitCode, 0) << missing.out;
  ExpectHas(missing, {"messagebox Route \"Stored values cannot be used as they stand:\\n",
                      "section 1 _OWNQ is missing: the section has no own flow"});
}

// A size read back that is no number or lies below 0 is told as the dialog opens, and the section has none: OK
// then names it among the sections without a size, as a route drawn anew would. Before, a diameter of -200 was
// taken, and with it a Reynolds number below 0 whose power 0.9 is no number: the section kept its old friction.
TEST(CadHostRouteReadBack, ASizeBelowZeroOrNoNumberIsToldAndNotTaken) {
  TempDir temp;
  const std::string drawing = ReadFile(Samples() + "drawings/route-edit.dxf");
  for (const char* size : {"-200", "2OO"}) {
    SCOPED_TRACE(size);
    std::string changed = drawing;
    const std::string sample = "_DIAM\n1000\n200\n";
    const std::size_t at = changed.find(sample);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, sample.size(), std::string("_DIAM\n1000\n") + size + "\n");
    const std::string name = std::string("size") + (size[0] == '-' ? "-below" : "-letters");
    const std::string path = temp.Write(name + "-route.dxf", changed);
    const qor::test::ProgramRun run =
        RunRoute(temp, name, path, "EditRouteV",
                 "pick handles 34 35 36 37 38 39 3A\npick none\nmessagebox OK\ndialog 1050\nclick IDCANCEL\n", {});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ExpectHas(run, {"messagebox Route \"Stored values cannot be used as they stand:\\n",
                    std::string("section 1 _DIAM=") + size + " is not a size above 0: the section has none"});
  }
}

// The flow's method and the pipe type read back are whole numbers among those they can be: a method of "abc" was
// taken as the room's (0) and a pipe type of "38x" as the round duct's (38), without a word. Each is told as the
// dialog opens and the section has none: without a method it waits for its flow, as a section drawn anew does.
TEST(CadHostRouteReadBack, AMethodOrPipeTypeThatIsNoneOfItsNumbersIsToldAndNotTaken) {
  TempDir temp;
  const std::string drawing = ReadFile(Samples() + "drawings/route-edit.dxf");
  const struct {
    const char* from;
    const char* to;
    const char* note;
  } cases[] = {{"_QBY\n1000\n3\n", "_QBY\n1000\nabc\n",
                "section 1 _QBY=abc is not a way of giving the flow: the section has none"},
               {"_QBY\n1000\n3\n", "_QBY\n1000\n9\n",
                "section 1 _QBY=9 is not a way of giving the flow: the section has none"},
               {"_TYPEPIPE\n1000\n38\n", "_TYPEPIPE\n1000\n38x\n",
                "section 1 _TYPEPIPE=38x is not a pipe type: the section has none"}};
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    std::string changed = drawing;
    const std::size_t at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, std::string(c.from).size(), c.to);
    const std::string name = "choice-" + std::to_string(++run);
    const std::string path = temp.Write(name + "-route.dxf", changed);
    const qor::test::ProgramRun ran =
        RunRoute(temp, name, path, "EditRouteV",
                 "pick handles 34 35 36 37 38 39 3A\npick none\nmessagebox OK\ndialog 1050\nclick IDCANCEL\n", {});
    ASSERT_EQ(ran.exitCode, 0) << ran.out;
    ExpectHas(ran, {"messagebox Route \"Stored values cannot be used as they stand:\\n", c.note});
  }
}

}  // namespace

// The standard size lists of "ROUTEV.INI" as sets, through cadhost: RouteV on a new profile (made by cadhost, its
// DAT holding only the lists under test and, for rectangular ducts, the side given) sizes every section to the
// smallest size of its list that carries the section's flow, the largest where none does, whatever order the list
// is written in; entries that are no sizes (0, below 0, no number) are told as the dialog opens, naming the file and
// the key, and sizing goes on with the others. RouteT tells them too.
//
// The route: a main line with three branches coming down to it (tests/support/route_branches_drawing.h): main
// pieces 1, 2, 3 and branches 4, 5, 6, the branches given 100, 400 and 2500 m3/h of their own, so the main pieces
// carry 100, 500 and 3000 m3/h.
//
// Hand figures, air at w = 5 m/s, with the sizes {125, 160, 200, 250, 315, 400} (round) and {150, 200, 300, 500}
// (rectangular):
//  - round: d = 1000 sqrt(4 (Q / 3600) / (pi 5)), v = (Q / 3600) / (pi d^2 / 4) with d the size chosen:
//      Q m3/h | d worked out | d   | v m/s
//      100    |  84.1        | 125 | 0.027778 / 0.0122718 = 2.2635
//      400    | 168.2        | 200 | 0.111111 / 0.0314159 = 3.5368
//      500    | 188.1        | 200 | 0.138889 / 0.0314159 = 4.4210
//      2500   | 420.5        | 400 (none carries it: the largest) | 0.694444 / 0.1256637 = 5.5262
//      3000   | 460.7        | 400 (the largest)                  | 0.833333 / 0.1256637 = 6.6315
//  - rectangular, the height given 250: width = (Q / 3.6) / (5 x 0.001 x 250) = Q / 4.5 mm, v = (Q / 3600) / (a b):
//      100 -> 22.2 -> 150 (0.74074), 400 -> 88.9 -> 150 (2.9630), 500 -> 111.1 -> 150 (3.7037),
//      2500 -> 555.6 -> 500 (the largest; 5.5556), 3000 -> 666.7 -> 500 (the largest; 0.833333 / 0.125 = 6.6667);
//  - rectangular, the width given 500: height = (Q / 3.6) / (5 x 0.001 x 500) = Q / 9 mm:
//      100 -> 11.1 -> 150 (0.37037), 400 -> 44.4 -> 150 (1.4815), 500 -> 55.6 -> 150 (1.8519),
//      2500 -> 277.8 -> 300 (0.694444 / 0.15 = 4.6296), 3000 -> 333.3 -> 500 (0.833333 / 0.25 = 3.3333).
// Before, a list was walked in the order written: " 400 , 125,, 250 ,160, 200 ,315 ," gave 400 to every section
// (the first entry not below), and 315 at 8.911 m/s to 3000 m3/h (the last entry); "Hranate=500, 200 ,300, 150,"
// gave the width 150 at 22.22 m/s to 3000 m3/h; an entry 0.001 after the largest was what every flow beyond the
// largest got.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cadhost_route_script.h"
#include "support/program_run.h"
#include "support/route_branches_drawing.h"
#include "support/temp_dir.h"

namespace {

using qor::test::TempDir;

constexpr int kBranches = 3;
constexpr int kBranchFlows[kBranches] = {100, 400, 2500};

// The route dialog on the branches: every section picked and given the type (combo 1113 entry), each branch its
// own flow; the calculation table looked at, OK. `answers` answer what is told as the dialog opens.
std::string Script(const std::string& answers, const char* type) {
  std::string script = qor::test::RouteBranchesPick(kBranches) + answers + "dialog 1050\n";
  for (int section = 1; section <= 2 * kBranches; ++section) {
    script += "pickname 1020 " + std::to_string(section) + "\nselect 1113 " + type + "\n";
    if (section > kBranches) {
      script += "select 1129 #3\nfocus 1173\nset 1173 " + std::to_string(kBranchFlows[section - kBranches - 1]) +
                "\nfocus 1129\n";
    }
  }
  return script + "click 1168\nmessagebox OK\nclick IDOK\n";
}

using Sections = std::vector<qor::test::WrittenSection>;

struct ListCase {
  const char* name;
  const char* lists;  // the lines of [ROUTEV] in DAT\ROUTEV.INI
  const char* type;   // the type combo's entry: #1 round ducts, #0 rectangular ducts
  const char* given;  // the lines of [ROUTEV] in DAT\QOR.INI: the side given and its size
  const char* told;   // what the dialog tells as it opens, after the file's path; null: nothing
  Sections sections;
};

// The sizes chosen, sections 1 to 6 (main pieces 1 to 3, branches 1 to 3): round; rectangular from the height 250;
// rectangular from the width 500.
const Sections kRound = {{"100 125", 2.2635}, {"500 200", 4.4210}, {"3000 400", 6.6315},
                         {"100 125", 2.2635}, {"400 200", 3.5368}, {"2500 400", 5.5262}};
const Sections kWidths = {{"100 150x250", 0.74074}, {"500 150x250", 3.7037}, {"3000 500x250", 6.6667},
                          {"100 150x250", 0.74074}, {"400 150x250", 2.9630}, {"2500 500x250", 5.5556}};
const Sections kHeights = {{"100 500x150", 0.37037}, {"500 500x150", 1.85185}, {"3000 500x500", 3.3333},
                           {"100 500x150", 0.37037}, {"400 500x150", 1.48148}, {"2500 500x300", 4.6296}};
constexpr char kHeightGiven[] = "LAST_AORB=1\r\nHIST_HEIGHT1=250\r\nLAST_HEIGHT=250\r\n";
constexpr char kWidthGiven[] = "LAST_AORB=0\r\nHIST_WIDTH1=500\r\nLAST_WIDTH=500\r\n";
constexpr char kRoundInOrder[] = "Kruhove=125,160,200,250,315,400\r\n";
constexpr char kRectangularInOrder[] = "Hranate=150,200,300,500\r\n";

const ListCase kLists[] = {
    {"RoundAsTyped", "Kruhove= 400 , 125,, 250 ,160, 200 ,315 ,\r\n", "#1", "", nullptr, kRound},
    {"RoundAscending", kRoundInOrder, "#1", "", nullptr, kRound},
    {"RoundDescending", "Kruhove=400,315,250,200,160,125\r\n", "#1", "", nullptr, kRound},
    {"RoundWithASizeAfterTheLargest", "Kruhove=125,160,200,250,315,400,0.001\r\n", "#1", "", nullptr, kRound},
    {"RoundWithEntriesThatAreNoSizes", "Kruhove=0,315,-160,abc,125,2S0,400,200,inf,160,250,1e400\r\n", "#1",
     "", " [ROUTEV] Kruhove: 0, -160, abc, 2S0, inf, 1e400 are no sizes and are left out", kRound},
    {"WidthsAsTyped", "Hranate=500, 200 ,300, 150,\r\n", "#0", kHeightGiven, nullptr, kWidths},
    {"WidthsAscending", kRectangularInOrder, "#0", kHeightGiven, nullptr, kWidths},
    {"WidthsDescending", "Hranate=500,300,200,150\r\n", "#0", kHeightGiven, nullptr, kWidths},
    {"WidthsWithEntriesThatAreNoSizes", "Hranate=-500,500,0,200,x300,300,150,\r\n", "#0", kHeightGiven,
     " [ROUTEV] Hranate: -500, 0, x300 are no sizes and are left out", kWidths},
    {"HeightsAsTyped", "Hranate=500, 200 ,300, 150,\r\n", "#0", kWidthGiven, nullptr, kHeights},
    {"HeightsDescending", "Hranate=500,300,200,150\r\n", "#0", kWidthGiven, nullptr, kHeights},
    {"HeightsWithEntriesThatAreNoSizes", "Hranate=300,0,150,,-0.5,500,200,0.0\r\n", "#0", kWidthGiven,
     " [ROUTEV] Hranate: 0, -0.5, 0.0 are no sizes and are left out", kHeights},
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class RouteSizeLists : public ::testing::TestWithParam<ListCase> {};

TEST_P(RouteSizeLists, EverySectionTakesTheSmallestSizeThatCarriesItsFlow) {
  const ListCase& c = GetParam();
  TempDir temp;
  const std::string profile = temp / "profile";
  std::filesystem::create_directories(profile + "/DAT");
  // The list under test and the other kind's list in order: the module's own lists are not read.
  const bool round = std::string(c.type) == "#1";
  temp.Write("profile/DAT/ROUTEV.INI",
             std::string("[ROUTEV]\r\n") + c.lists + (round ? kRectangularInOrder : kRoundInOrder));
  if (*c.given != '\0') temp.Write("profile/DAT/QOR.INI", std::string("[ROUTEV]\r\n") + c.given);
  const qor::test::ProgramRun run =
      qor::test::RunRouteCommand(temp, "lists", profile, qor::test::RouteBranchesDrawing(kBranches), "RouteV",
                                 Script(c.told != nullptr ? "messagebox OK\n" : "", c.type));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  ASSERT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  const std::string told = "messagebox Route \"Standard duct sizes of the settings cannot be used as they stand:";
  if (c.told != nullptr) {
    EXPECT_NE(run.out.find(told + "\\n" + profile + "\\DAT\\ROUTEV.INI" + c.told + "\""), std::string::npos)
        << run.out;
  } else {
    EXPECT_EQ(run.out.find(told), std::string::npos) << run.out;
  }
  qor::test::ExpectWrittenSections(run.out, c.sections);
}

INSTANTIATE_TEST_SUITE_P(Route, RouteSizeLists, ::testing::ValuesIn(kLists),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// A heating route reads the same lists: entries that are no sizes are told as its dialog opens.
TEST(RouteSizeListsOfAHeatingRoute, EntriesThatAreNoSizesAreToldAsTheDialogOpens) {
  TempDir temp;
  const std::string profile = temp / "profile";
  std::filesystem::create_directories(profile + "/DAT");
  temp.Write("profile/DAT/ROUTEV.INI", "[ROUTEV]\r\nKruhove=32,0,-25,abc,20,\r\nHranate=100,200\r\n");
  const qor::test::ProgramRun run = qor::test::RunRouteCommand(
      temp, "heating", profile, qor::test::RouteBranchesDrawing(1), "RouteT",
      qor::test::RouteBranchesPick(1) + "messagebox OK\ndialog 1050\nclick IDCANCEL\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("messagebox Route \"Standard duct sizes of the settings cannot be used as they stand:\\n" +
                         profile + "\\DAT\\ROUTEV.INI [ROUTEV] Kruhove: 0, -25, abc are no sizes and are left out\""),
            std::string::npos)
      << run.out;
}

}  // namespace

// RouteV on a new user's profile: a profile folder that does not exist yet, an empty one, and none named (the
// environment's, not made yet). What the route hands the part dialog goes through the profile's "DAT\PP_LastV.dat",
// so each fitting takes the sizes of its sections only when that file can be written: on every new profile the
// fittings, the straight ducts and the losses are those worked out by hand below, as on a profile of long standing.
// Where the file cannot be written the user is told and the part is not placed (it would take its catalogue sizes).
//
// The route: a T from one start. The trunk (0,0)-(4000,0) (section 1, entity 40) carries 500 m3/h into the tee at
// (4000,0); the run goes on along (4000,0)-(8000,0) (section 2, entity 41) and turns left at the bend at (8000,0)
// into (8000,0)-(8000,3000) (section 3, entity 42), 300 m3/h given at its end; the branch (4000,0)-(4000,3000)
// (section 4, entity 43) takes 200 m3/h given at its end. Every section round (the sample database's VPS items).
//
// Hand figures (air at 20 C, 1.2 kg/m3, nu = (17.2 + 0.047 x 20) x 1e-6 / 1.2 = 1.5117e-5 m2/s, w = 5 m/s,
// k = 0.15 mm): d = 1000 sqrt(4 (Q / 3600) / (pi 5)) rounded up to a standard size, v = (Q / 3600) / (pi d^2 / 4),
// Re = d v / nu, lambda = 1.318 / ln(5.74 / Re^0.9 + k / (3.7 d))^2, R = lambda / d x 1.2 v^2 / 2 (to 0.01 Pa/m):
//   Q m3/h | d worked out -> standard | v m/s  | Re    | lambda  | R Pa/m
//   500    | 188 -> 200               | 4.4210 | 58491 | 0.02277 | 1.34
//   300    | 146 -> 150               | 4.7157 | 46793 | 0.02426 | 2.16
//   200    | 119 -> 125               | 4.5271 | 37434 | 0.02559 | 2.52
// The tee VPS0000-0020 takes d 200 (the trunk), d1 150 (the run) and d2 125 (the branch); its own ID has no
// coefficient: Z = 0. The bend VPS0000-0034 takes d 150 and its radius r 200: r/d = 200/150 = 1.33 gives
// zeta 0.18, Z = 0.18 x 1.2 x 4.7157^2 / 2 = 0.18 x 0.6 x 4.7157^2 = 2.4017 Pa (a bend of d 200, r/d = 1, would
// give zeta 0.25: 3.3357 Pa). Straight ducts by 1000 from the fittings: the trunk keeps 3800 (800, then 1000
// three times), the run 3600 up to the bend (1000 three times, 600) and 2800 after it (1000, 1000, 800), the branch
// 2587.5 from the tee (1000, 1000, 587.5).
// Longest path, trunk and run: friction 1.34 x 3.8 + 2.16 x (3.6 + 2.8) = 5.092 + 13.824 = 18.916 Pa, with the
// bend 18.916 + 2.4017 = 21.3177 Pa; the whole route adds the branch 2.52 x 2.5875 = 6.5205 Pa: 27.8382 Pa.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/new_profile.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

constexpr char kTeeRoute[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n5\n40\n8\n0\n10\n0\n20\n0\n30\n0\n11\n4000\n21\n0\n31\n0\n"
    "0\nLINE\n5\n41\n8\n0\n10\n4000\n20\n0\n30\n0\n11\n8000\n21\n0\n31\n0\n"
    "0\nLINE\n5\n42\n8\n0\n10\n8000\n20\n0\n30\n0\n11\n8000\n21\n3000\n31\n0\n"
    "0\nLINE\n5\n43\n8\n0\n10\n4000\n20\n0\n30\n0\n11\n4000\n21\n3000\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// Each section picked in the preview becomes a round duct; the two outlets take their own flows.
std::string RoundWithFlow(int section, int flow) {
  std::string steps = "pickname 1020 " + std::to_string(section) + "\nselect 1113 #1\n";
  if (flow > 0) steps += "select 1129 #3\nfocus 1173\nset 1173 " + std::to_string(flow) + "\nfocus 1129\n";
  return steps;
}

// The route dialog: sizes and flows, the fitting positions on the dimensions page (ducts by 1000), the tee at
// position 6 (the end of section 1) and the bend at position 7 (the end of section 2) through the item picker, as
// the preview's "picknames" list names them; the totals labelled, the calculation table looked at, OK.
std::string TeeScript() {
  return "pick handles 40 41 42 43\npick none\ndialog 1050\n" + RoundWithFlow(1, 0) + RoundWithFlow(2, 0) +
         RoundWithFlow(3, 300) + RoundWithFlow(4, 200) +
         "select 1131 #1\nset 1112 1000\nclick 1166\n"
         "pickname 1020 6\ndialog PPDlg\nclick IDOK\ndialog 1050\n"
         "pickname 1020 7\ndialog 1039\nselect 1073 #0\nclick IDOK\ndialog PPDlg\nclick IDOK\ndialog 1050\n"
         "click 1169\ndialog 105\ncheck 1174\ncheck 1175\nclick IDOK\ndialog 1050\nclick 1168\nmessagebox OK\n"
         "click IDOK\n";
}

// The table module's report of one total.
std::string Total(const std::string& report, const std::string& key) {
  const std::size_t at = report.find(key + "=");
  if (at == std::string::npos) return "(missing " + key + ")";
  const std::size_t from = at + key.size() + 1;
  return report.substr(from, report.find(';', from) - from);
}

// The report's line of each written part of the item: its item data from the item ID to " VO".
std::vector<std::string> Parts(const std::string& report, const std::string& itemId) {
  std::vector<std::string> parts;
  for (std::size_t at = report.find("QOR_DATA " + itemId + " "); at != std::string::npos;
       at = report.find("QOR_DATA " + itemId + " ", at + 1)) {
    const std::size_t from = at + 9;
    parts.push_back(report.substr(from, report.find(" VO ", from) - from));
  }
  return parts;
}

class RouteOnANewProfile : public ::testing::TestWithParam<qor::test::NewProfileKind> {};

TEST_P(RouteOnANewProfile, TheFittingsTakeTheSizesOfTheirSectionsAndTheLossesAreAsWorkedByHand) {
  qor::test::TempDir temp;
  const qor::test::NewProfile profile(GetParam(), temp);
  std::vector<std::string> args = profile.Arguments();
  for (const std::string& arg : {std::string("--script"), temp.Write("script.txt", TeeScript()), std::string("-o"),
                                 temp / "written.dxf", temp.Write("route.dxf", kTeeRoute),
                                 std::string("QOR_ROUTEV.crx"), std::string("RouteV")}) {
    args.push_back(arg);
  }
  const qor::test::ProgramRun run = qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 "), std::string::npos) << run.out;
  EXPECT_EQ(Parts(run.out, "VPS0000-0020"), (std::vector<std::string>{"VPS0000-0020 _TYPE 1411 d 200 d1 150 d2 125"}))
      << run.out;
  EXPECT_EQ(Parts(run.out, "VPS0000-0034"), (std::vector<std::string>{"VPS0000-0034 _TYPE 899 d 150 r 200 U 90.0"}))
      << run.out;
  EXPECT_EQ(Parts(run.out, "VPS0000-0001"),
            (std::vector<std::string>{
                "VPS0000-0001 _TYPE 387 d 200 L 800.00", "VPS0000-0001 _TYPE 387 d 200 L 1000.00",
                "VPS0000-0001 _TYPE 387 d 200 L 1000.00", "VPS0000-0001 _TYPE 387 d 200 L 1000.00",
                "VPS0000-0001 _TYPE 387 d 150 L 1000.00", "VPS0000-0001 _TYPE 387 d 150 L 1000.00",
                "VPS0000-0001 _TYPE 387 d 150 L 1000.00", "VPS0000-0001 _TYPE 387 d 150 L 600.00",
                "VPS0000-0001 _TYPE 387 d 125 L 1000.00", "VPS0000-0001 _TYPE 387 d 125 L 1000.00",
                "VPS0000-0001 _TYPE 387 d 125 L 587.50", "VPS0000-0001 _TYPE 387 d 150 L 1000.00",
                "VPS0000-0001 _TYPE 387 d 150 L 1000.00", "VPS0000-0001 _TYPE 387 d 150 L 800.00"}))
      << run.out;
  EXPECT_EQ(Total(run.out, "COLUMN_Z"), "0") << "the trunk's tee has no coefficient";
  EXPECT_NE(run.out.find("COLUMN_DW=150; COLUMN_V=1.511666667e-05; COLUMN_RE=46793.07404; COLUMN_E=0.15; "
                         "COLUMN_lo=0.02426441325; COLUMN_l=0.02426441325; COLUMN_R=2.16; COLUMN_Z=2.4017;"),
            std::string::npos)
      << "the bend of section 2\n" << run.out;
  EXPECT_EQ(Total(run.out, "COLUMN_PL_ALL_1"), "21.3177") << run.out;
  EXPECT_EQ(Total(run.out, "COLUMN_PL_ALL_2"), "27.8382") << run.out;
  EXPECT_TRUE(std::filesystem::is_regular_file(profile.Folder() + "/DAT/PP_LastV.dat"));
  EXPECT_TRUE(std::filesystem::is_regular_file(profile.Folder() + "/DAT/QOR.INI")) << "the dialog's values kept";
}

INSTANTIATE_TEST_SUITE_P(Profiles, RouteOnANewProfile,
                         ::testing::ValuesIn(qor::test::kNewProfileKinds), qor::test::NewProfileName);

// The last-used file cannot be written (a folder stands in its place): the tee is not placed, and the message
// names the file; the route dialog goes on.
TEST(RouteOnAProfileThatCannotKeepThePartsValues, TheUserIsToldAndThePartIsNotPlaced) {
  qor::test::TempDir temp;
  std::filesystem::create_directories(temp / "profile/DAT/PP_LastV.dat");
  const std::string script = "pick handles 40 41 42 43\npick none\ndialog 1050\n" + RoundWithFlow(1, 0) +
                             RoundWithFlow(2, 0) + RoundWithFlow(3, 300) + RoundWithFlow(4, 200) +
                             "select 1131 #1\nset 1112 1000\nclick 1166\npickname 1020 6\n"
                             "messagebox OK \"cannot be kept in\"\npicknames 1020\n";
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", temp / "profile", "--script", temp.Write("script.txt", script), temp.Write("route.dxf", kTeeRoute),
       "QOR_ROUTEV.crx", "RouteV"},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("\"The part's values cannot be kept in " + temp / "profile\\DAT\\PP_LastV.dat"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("pickname 1020 6 fitting position: tee at the end of section 1\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find(" part VPS0000-0020"), std::string::npos) << "no tee was placed\n" << run.out;
}

}  // namespace

namespace {

// The dialog's remembered values cannot be written (a folder stands where "QOR.INI" is to be): the user is told
// once, as the command ends, naming the profile's settings folder.
TEST(RouteOnAProfileThatCannotKeepItsSettings, TheUserIsToldThatTheRememberedValuesAreLost) {
  qor::test::TempDir temp;
  std::filesystem::create_directories(temp / "profile/DAT/QOR.INI");
  const std::string script = "pick handles 40 41 42 43\npick none\ndialog 1050\n" + RoundWithFlow(3, 300) +
                             "click IDCANCEL\nmessagebox OK \"the values the dialog remembers are lost\"\n";
  const qor::test::ProgramRun run = qor::test::RunProgram(
      qor::test::BinDir() + "/cadhost",
      {"--profile", temp / "profile", "--script", temp.Write("script.txt", script), temp.Write("route.dxf", kTeeRoute),
       "QOR_ROUTEV.crx", "RouteV"},
      temp);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("\"The settings cannot be written in " + temp / "profile\\DAT\\"), std::string::npos)
      << run.out;
}

}  // namespace

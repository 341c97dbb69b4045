// A second route after a first that remembered its choices, through cadhost on a new profile (made by the first
// run): the pages start from the remembered flow method, duct type and given side, yet always show the picked
// section's own values, and a value typed for the picked section is taken whatever the page showed before.
//
// Both runs design an L: section 1 (0,0)-(4000,0), whose open start takes the air, and section 2 (4000,0)-(4000,3000)
// to the route's end, which carries section 1's flow. The first run gives the L its flow one way and is confirmed;
// the second, on a new L, picks section 1 (the section the dialog shows selected as it opens), types the flow the
// remembered way (own flow, persons or room), picks section 2, looks at the table and confirms. Before, the
// remembered method was shown but section 1 did not have it: the flow typed was dropped, neither section had a flow
// ("section 1: d 80"), the dimensions tab never came and OK stayed greyed; a remembered rectangular type and side A
// were shown while section 1 stayed round and section 2 was sized from side B, which had no size.
//
// Hand figures, 700 m3/h at w = 5 m/s (q = 700 / 3600 = 0.194444 m3/s) with the module's own standard sizes:
//  - round: d = 1000 sqrt(4 q / (pi 5)) = 222.5 mm -> 225, v = q / (pi 0.225^2 / 4) = 0.194444 / 0.0397608 = 4.8904;
//  - rectangular, side A (the width) 500 given: height = q / (5 x 0.5) = 77.8 mm -> 100, v = q / (0.5 x 0.1) = 3.8889;
//  - rectangular, side B (the height) 250 given: width = q / (5 x 0.25) = 155.6 mm -> 160,
//    v = q / (0.16 x 0.25) = 4.8611.
// The flows typed: own flow 700; 14 persons x 50 m3/h = 700; a room of 40 m2 x 3.5 m x 5 changes an hour = 700.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cadhost_route_script.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

using qor::test::TempDir;

constexpr char kL[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n5\n40\n8\n0\n10\n0\n20\n0\n30\n0\n11\n4000\n21\n0\n31\n0\n"
    "0\nLINE\n5\n41\n8\n0\n10\n4000\n20\n0\n30\n0\n11\n4000\n21\n3000\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// A number put into a box and the focus moved on, as a person hands it on.
std::string Typed(const char* box, const char* number, const char* next) {
  return std::string("focus ") + box + "\nset " + box + " " + number + "\nfocus " + next + "\n";
}

// The first run: both sections of one type (combo 1113 entry), then `flow` with section 1 picked, `more`, OK.
std::string FirstRun(const char* type, const std::string& flow, const std::string& more = "") {
  return qor::test::PickedRouteLines(2) + "pickname 1020 2\nselect 1113 " + type + "\npickname 1020 1\nselect 1113 " +
         type + "\n" + flow + more + "click IDOK\n";
}

// The second run: what the page shows as the dialog opens, `flow` typed for section 1, section 2 picked, what the
// pages show for it, section 1 picked again; the table looked at, OK.
std::string SecondRun(const std::string& flow) {
  return qor::test::PickedRouteLines(2) + "controls\npickname 1020 1\n" + flow +
         "pickname 1020 2\nselect 1131 #1\ncontrols\nselect 1131 #0\npickname 1020 1\nclick 1168\nmessagebox OK\n"
         "click IDOK\n";
}

// The dimensions page giving side A (0) or B (1) its size for the picked section (from the flow's page).
std::string GivenSide(const char* side, const char* box, const char* size) {
  return std::string("select 1131 #1\nselect 1107 ") + side + "\n" + Typed(box, size, "1108");
}

struct ChoiceCase {
  const char* name;
  std::string first;
  std::vector<std::string> remembered;  // lines of the profile's QOR.INI after the first run
  std::string flow;                     // the second run's flow, typed for section 1
  std::vector<std::string> shown;       // in the second run's report, in this order: the pages as the dialog
                                        // opens, then with section 2 picked
  std::vector<qor::test::WrittenSection> sections;
};

const std::string kOwnFlow = "select 1129 #3\n" + Typed("1173", "500", "1129");

const ChoiceCase kChoices[] = {
    {"OwnFlow",
     FirstRun("#1", kOwnFlow),
     {"LAST_QBY=3", "LAST_OWNQ=500"},
     Typed("1173", "700", "1129"),
     // Section 1 has no flow of its own yet: the method remembered, no flow shown as its own.
     {"control 1129 COMBOBOX \"Own flow\" enabled", "control 1173 EDIT \"\" enabled",
      "control 1113 COMBOBOX \"Round ducts\" enabled"},
     {{"700 225", 4.8904}, {"700 225", 4.8904}}},
    {"Persons",
     FirstRun("#1", "select 1129 #1\n" + Typed("1104", "10", "1106") + Typed("1106", "50", "1129")),
     {"LAST_QBY=1", "LAST_NPERSON=10", "LAST_QPERSON=50"},
     // 50 is the remembered air per person: typed for the section, it is its own.
     Typed("1104", "14", "1106") + Typed("1106", "50", "1129"),
     {"control 1129 COMBOBOX Persons enabled", "control 1104 COMBOBOX \"\" enabled",
      "control 1106 COMBOBOX \"\" enabled"},
     {{"700 225", 4.8904}, {"700 225", 4.8904}}},
    {"Room",
     FirstRun("#1", "select 1129 #1\nselect 1129 #0\n" + Typed("1097", "50", "1098") + Typed("1098", "3", "1099") +
                        Typed("1099", "4", "1129")),
     {"LAST_QBY=0", "LAST_ROOMA=50.0", "LAST_ROOMH=3.0", "LAST_NEXCH=4"},
     Typed("1097", "40", "1098") + Typed("1098", "3.5", "1099") + Typed("1099", "5", "1129"),
     {"control 1129 COMBOBOX Room enabled", "control 1097 COMBOBOX \"\" enabled"},
     {{"700 225", 4.8904}, {"700 225", 4.8904}}},
    {"RectangularSideA",
     FirstRun("#0", kOwnFlow, GivenSide("#0", "1110", "500") + "pickname 1020 2\n" + GivenSide("#0", "1110", "500")),
     {"LAST_TYPE=Rectangular ducts", "LAST_AORB=0", "LAST_WIDTH=500"},
     Typed("1173", "700", "1129"),
     {"control 1113 COMBOBOX \"Rectangular ducts\" enabled", "control 1107 COMBOBOX \"Side A\" enabled",
      "control 1110 COMBOBOX 500 enabled"},
     {{"700 500x100", 3.8889}, {"700 500x100", 3.8889}}},
    {"RectangularSideB",
     FirstRun("#0", kOwnFlow, GivenSide("#1", "1053", "250") + "pickname 1020 2\n" + GivenSide("#1", "1053", "250")),
     {"LAST_TYPE=Rectangular ducts", "LAST_HEIGHT=250"},  // side B: what a new profile starts from
     Typed("1173", "700", "1129"),
     {"control 1113 COMBOBOX \"Rectangular ducts\" enabled", "control 1107 COMBOBOX \"Side B\" enabled",
      "control 1053 COMBOBOX 250 enabled"},
     {{"700 160x250", 4.8611}, {"700 160x250", 4.8611}}},
};

void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class RouteAfterARememberedChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(RouteAfterARememberedChoice, ThePickedSectionTakesWhatIsTypedForIt) {
  const ChoiceCase& c = GetParam();
  TempDir temp;
  const std::string profile = temp / "new/profile";
  const qor::test::ProgramRun first = qor::test::RunRouteCommand(temp, "first", profile, kL, "RouteV", c.first);
  ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
  ASSERT_NE(first.out.find("result: 1 "), std::string::npos) << first.out;
  const std::string settings = temp.Read(profile + "/DAT/QOR.INI");
  for (const std::string& line : c.remembered) {
    ASSERT_NE(settings.find("\n" + line + "\r\n"), std::string::npos) << line << "\n" << settings;
  }

  const qor::test::ProgramRun second =
      qor::test::RunRouteCommand(temp, "second", profile, kL, "RouteV", SecondRun(c.flow));
  ASSERT_EQ(second.exitCode, 0) << second.err << second.out;
  ASSERT_NE(second.out.find("result: 1 "), std::string::npos) << second.out;
  qor::test::ExpectLinesInOrder(second.out, c.shown);
  qor::test::ExpectWrittenSections(second.out, c.sections);
}

INSTANTIATE_TEST_SUITE_P(Route, RouteAfterARememberedChoice, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// Sections selected together take the flow typed for them, though none of them but the one shown has a method of
// its own yet. After the first run of RectangularSideB, a T with two inlets: section 1 (0,0)-(4000,0) and section 2
// (4000,3000)-(4000,0) meet section 3 (4000,0)-(8000,0), the route's end. "Select all" (rectangular ducts) and
// 350 m3/h typed: both inlets take it, section 3 carries 700 before any other pick. Before, section 2 kept no flow
// (OK stayed greyed) until it was picked on its own.
// Rectangular, the height 250 given: 350 m3/h: width = (0.097222 / (5 x 0.25)) = 77.8 mm -> 100,
// v = 0.097222 / (0.1 x 0.25) = 3.8889; 700 m3/h: 160 x 250 at 4.8611 (above).
TEST(RouteAfterARememberedChoiceOnSectionsSelectedTogether, EverySelectedSectionTakesTheFlowTyped) {
  TempDir temp;
  const std::string profile = temp / "new/profile";
  const qor::test::ProgramRun first = qor::test::RunRouteCommand(
      temp, "first", profile, kL, "RouteV",
      FirstRun("#0", kOwnFlow, GivenSide("#1", "1053", "250") + "pickname 1020 2\n" + GivenSide("#1", "1053", "250")));
  ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
  ASSERT_NE(first.out.find("result: 1 "), std::string::npos) << first.out;

  const std::string t =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n5\n40\n8\n0\n10\n0\n20\n0\n30\n0\n11\n4000\n21\n0\n31\n0\n"
      "0\nLINE\n5\n41\n8\n0\n10\n4000\n20\n3000\n30\n0\n11\n4000\n21\n0\n31\n0\n"
      "0\nLINE\n5\n42\n8\n0\n10\n4000\n20\n0\n30\n0\n11\n8000\n21\n0\n31\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  const qor::test::ProgramRun second = qor::test::RunRouteCommand(
      temp, "second", profile, t, "RouteV",
      qor::test::PickedRouteLines(3) + "click 1037\n" + Typed("1173", "350", "1129") +
          "picknames 1020\ncontrols\npickname 1020 2\npickname 1020 3\nclick 1168\nmessagebox OK\nclick IDOK\n");
  ASSERT_EQ(second.exitCode, 0) << second.err << second.out;
  // The preview's names before any other pick: each section's flow after its size (those not picked yet have no
  // type of their own).
  const auto flowOf = [&second](int section) {
    const std::string name = "  pickname 1020 " + std::to_string(section) + " section " + std::to_string(section);
    const std::size_t line = second.out.find(name);
    if (line == std::string::npos) return std::string("(not listed)");
    const std::string text = second.out.substr(line, second.out.find('\n', line) - line);
    const std::size_t comma = text.rfind(", ");
    return comma == std::string::npos ? std::string("(no flow)") : text.substr(comma + 2);
  };
  EXPECT_EQ(flowOf(1), "350 m3/h") << second.out;
  EXPECT_EQ(flowOf(2), "350 m3/h") << second.out;
  EXPECT_EQ(flowOf(3), "700 m3/h") << second.out;
  EXPECT_NE(second.out.find("  control 1 BUTTON OK enabled\n"), std::string::npos) << second.out;
  qor::test::ExpectWrittenSections(second.out,
                                   {{"350 100x250", 3.8889}, {"350 100x250", 3.8889}, {"700 160x250", 4.8611}});
}

// A heating route after one that remembered DN 25 (the sample's script on the sample's heating route): every new
// pipe starts from 25; 32 typed for section 1 is its own, and each picked section shows its own size in the box.
TEST(HeatingRouteAfterARememberedSize, EachPickedSectionShowsItsOwnSize) {
  TempDir temp;
  const std::string profile = temp / "new/profile";
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string drawing = temp.Read(samples + "drawings/route-sample.dxf");
  const qor::test::ProgramRun first = qor::test::RunRouteCommand(
      temp, "first", profile, drawing, "RouteT", temp.Read(samples + "scripts/route-t.txt"));
  ASSERT_EQ(first.exitCode, 0) << first.err << first.out;
  ASSERT_NE(temp.Read(profile + "/DAT/QOR.INI").find("\nLAST_DIAMT=25\r\n"), std::string::npos);

  const std::string script =
      "pick handles 4E 4F 50 51\nmessagebox OK \"lightweight polylines: CIRCLE 50.\"\npick handles 50\ndialog 1050\n"
      "picknames 1020\npickname 1020 1\ntype 1156 32\nkey 1156 ENTER\npickname 1020 2\ncontrols\npickname 1020 1\n"
      "controls\npicknames 1020\nclick IDCANCEL\n";
  const qor::test::ProgramRun second = qor::test::RunRouteCommand(temp, "second", profile, drawing, "RouteT", script);
  ASSERT_EQ(second.exitCode, 0) << second.err << second.out;
  qor::test::ExpectLinesInOrder(second.out, {"pickname 1020 1 section 1: d 25", "pickname 1020 2 section 2: d 25",
                                             "control 1156 COMBOBOX 25 enabled", "control 1156 COMBOBOX 32 enabled",
                                             "pickname 1020 1 section 1: d 32", "pickname 1020 2 section 2: d 25"});
}

}  // namespace

// The route dialog's pages show one section, the last one lit, and every value chosen or typed goes to the lit
// sections, whatever the boxes showed before, through cadhost on a new profile.
//
// Three small routes, toward one end (the air enters where a line starts and flows along the lines):
//  - the tee: section 1 (4000,0)-(8000,0) to the route's end, section 2 (0,0)-(4000,0) and section 3
//    (4000,3000)-(4000,0) leading into it;
//  - the L: section 1 (0,0)-(4000,0), section 2 (4000,0)-(4000,3000) to the end;
//  - the chain: the L and section 3 (4000,3000)-(8000,3000) to the end.
//
// Hand figures at w = 5 m/s with the module's standard sizes (round 80, 100, ... 140, 160, ... 200, 225, 250, 280):
//  - 90 m3/h (q = 0.025 m3/s): d = 1000 sqrt(4 q / (5 pi)) = 79.8 -> 80, v = 0.025 / (pi 0.08^2 / 4) = 4.9736;
//  - 240 m3/h (q = 0.066667): d = 130.3 -> 140, v = 0.066667 / 0.0153938 = 4.3307;
//  - 330 m3/h (q = 0.091667): d = 152.8 -> 160, v = 0.091667 / 0.0201062 = 4.5591;
//  - 720 m3/h (q = 0.2): d = 225.7 -> 250, v = 0.2 / 0.0490874 = 4.0744; rectangular with the height given,
//    250: width = 0.2 / (5 x 0.25) = 160 -> 160, v = 0.2 / (0.16 x 0.25) = 5.0000; 260: 153.8 -> 160,
//    v = 0.2 / (0.16 x 0.26) = 4.8077;
//  - 1000 m3/h (q = 0.277778): d = 266.0 -> 280, v = 0.277778 / 0.0615752 = 4.5112; at the chosen d 200,
//    v = 0.277778 / 0.0314159 = 8.8419.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cadhost_route_script.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace route_shown_section {

using qor::test::TempDir;

// A drawing of lines (handle 40 on), each given as x1, y1, x2, y2.
std::string LinesDrawing(const std::vector<std::vector<int>>& lines) {
  std::string dxf = "0\nSECTION\n2\nENTITIES\n";
  int handle = 0x40;
  for (const std::vector<int>& l : lines) {
    char line[200];
    std::snprintf(line, sizeof line, "0\nLINE\n5\n%X\n8\n0\n10\n%d\n20\n%d\n30\n0\n11\n%d\n21\n%d\n31\n0\n", handle++,
                  l[0], l[1], l[2], l[3]);
    dxf += line;
  }
  return dxf + "0\nENDSEC\n0\nEOF\n";
}

const std::string kTee = LinesDrawing({{4000, 0, 8000, 0}, {0, 0, 4000, 0}, {4000, 3000, 4000, 0}});
const std::string kL = LinesDrawing({{0, 0, 4000, 0}, {4000, 0, 4000, 3000}});
const std::string kChain = LinesDrawing({{0, 0, 4000, 0}, {4000, 0, 4000, 3000}, {4000, 3000, 8000, 3000}});

// A number put into a box and the focus moved on, as a person hands it on.
std::string Typed(const char* box, const char* number, const char* next) {
  return std::string("focus ") + box + "\nset " + box + " " + number + "\nfocus " + next + "\n";
}

const std::string kRound = "select 1113 #1\n";
const std::string kTableAndOk = "click 1168\nmessagebox OK\nclick IDOK\n";

qor::test::ProgramRun RunRoute(const TempDir& temp, const std::string& drawing, std::size_t lines,
                          const std::string& steps) {
  return qor::test::RunRouteCommand(temp, "run", temp / "new/profile", drawing, "RouteV",
                                    qor::test::PickedRouteLines(lines) + steps);
}

// The message box the run showed with this text (whole), answered.
bool Told(const std::string& report, const std::string& text) {
  return report.find("messagebox Route \"" + text + "\"") != std::string::npos;
}

// Case 1: section 2 of the tee by persons (8 x 30 m3/h), then section 3 by persons, 3 typed and 30, the air per
// person section 2 has: each section has the values given to it.
TEST(RouteShownSection, EachSectionByPersonsHasTheValuesTypedForIt) {
  TempDir temp;
  const qor::test::ProgramRun run =
      RunRoute(temp, kTee, 3,
          "pickname 1020 2\n" + kRound + "select 1129 #1\n" + Typed("1104", "8", "1106") + Typed("1106", "30", "1129") +
              "pickname 1020 3\n" + kRound + Typed("1104", "3", "1106") + Typed("1106", "30", "1129") +
              "pickname 1020 1\n" + kRound + kTableAndOk);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  qor::test::ExpectWrittenSections(run.out, {{"330 160", 4.5591}, {"240 140", 4.3307}, {"90 80", 4.9736}});
}

// Case 1: 200 typed into the standard diameter box (1126) that shows the 200 section 1 is sized to at 500 m3/h makes
// it the section's chosen size: at 1000 m3/h it stays d 200. Before, the text equal to the box was dropped and the
// section became d 280.
TEST(RouteShownSection, AStandardSizeTypedAsTheBoxShowsItIsKept) {
  TempDir temp;
  const qor::test::ProgramRun run =
      RunRoute(temp, kL, 2,
          "pickname 1020 2\n" + kRound + "pickname 1020 1\n" + kRound + "select 1129 #3\n" +
              Typed("1173", "500", "1129") + "select 1131 #1\ncontrols\n" + Typed("1126", "200", "1108") +
              "select 1131 #0\n" + Typed("1173", "1000", "1129") + kTableAndOk);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  qor::test::ExpectLinesInOrder(run.out, {"control 1126 EDIT 200 enabled"});
  qor::test::ExpectWrittenSections(run.out, {{"1000 200", 8.8419}, {"1000 280", 4.5112}});
}

// Case 2: "Round ducts" chosen after Select all reaches every lit section. Before, only the section shown took it:
// sections 2 and 3 were written with no type (_TYPEPIPE -1) yet sized.
TEST(RouteShownSection, ATypeChosenAfterSelectAllReachesEveryLitSection) {
  TempDir temp;
  const qor::test::ProgramRun run = RunRoute(temp, kChain, 3,
                                        "pickname 1020 1\nselect 1129 #3\n" + Typed("1173", "720", "1129") +
                                            "click 1037\n" + kRound + "picknames 1020\n" + kTableAndOk);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  qor::test::ExpectLinesInOrder(run.out, {"pickname 1020 1 section 1: d 250, 720 m3/h",
                                          "pickname 1020 2 section 2: d 250, 720 m3/h",
                                          "pickname 1020 3 section 3: d 250, 720 m3/h"});
  qor::test::ExpectWrittenSections(run.out, {{"720 250", 4.0744}, {"720 250", 4.0744}, {"720 250", 4.0744}});
  EXPECT_EQ(run.out.find("_TYPEPIPE -1"), std::string::npos) << run.out;
}

// Case 2: a type chosen before any pick goes to the section lit as the dialog opens (section 1); sections 2 and 3,
// never picked, have no type: they show none and OK names them and writes nothing, until each is picked (and takes
// the Type box's entry).
TEST(RouteShownSection, SectionsWithoutATypeAreNamedByOk) {
  TempDir temp;
  const qor::test::ProgramRun run =
      RunRoute(temp, kChain, 3,
          kRound + "select 1129 #3\n" + Typed("1173", "720", "1129") + "picknames 1020\nclick IDOK\nmessagebox OK\n" +
              "pickname 1020 2\npickname 1020 3\n" + kTableAndOk);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  qor::test::ExpectLinesInOrder(run.out, {"pickname 1020 1 section 1: d 250, 720 m3/h",
                                          "pickname 1020 2 section 2: no type, 720 m3/h",
                                          "pickname 1020 3 section 3: no type, 720 m3/h"});
  EXPECT_TRUE(Told(run.out, "Sections without a duct type: 2, 3. Pick each in the preview and choose its type in the "
                            "Type box before OK: a section is sized and written in its family."))
      << run.out;
  qor::test::ExpectWrittenSections(run.out, {{"720 250", 4.0744}, {"720 250", 4.0744}, {"720 250", 4.0744}});
}

// Case 3: side B given and 250 typed for section 1 of the L, then section 2 picked: the box shows side B and 260
// typed is section 2's height. Before, leaving the velocity box laid the page out again as the height box took the
// focus, which lost it: the 260 was never handed on and section 2 stayed without a size.
TEST(RouteShownSection, AHeightTypedForTheNextRectangularSectionIsItsOwn) {
  TempDir temp;
  const qor::test::ProgramRun run =
      RunRoute(temp, kL, 2,
          "pickname 1020 2\nselect 1113 #0\npickname 1020 1\nselect 1113 #0\nselect 1129 #3\n" +
              Typed("1173", "720", "1129") + "select 1131 #1\nselect 1107 #1\n" + Typed("1053", "250", "1108") +
              "pickname 1020 2\ncontrols\n" + Typed("1053", "260", "1108") + kTableAndOk);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  qor::test::ExpectLinesInOrder(run.out, {"control 1107 COMBOBOX \"Side B\" enabled"});
  qor::test::ExpectWrittenSections(run.out, {{"720 160x250", 5.0}, {"720 160x260", 4.8077}});
}

// Case 4: an own flow typed for section 2 of the chain, which carries the air of section 1, is refused naming it;
// typed for section 1, where the air enters, it is taken. Before, the 720 stayed in the box and no section had it.
TEST(RouteShownSection, AnOwnFlowForASectionThatCarriesOthersIsRefusedNamingIt) {
  TempDir temp;
  const qor::test::ProgramRun run =
      RunRoute(temp, kChain, 3,
          "pickname 1020 3\n" + kRound + "pickname 1020 2\n" + kRound + "select 1129 #3\n" +
              Typed("1173", "720", "1129") + "messagebox OK\ncontrols\npickname 1020 1\n" + kRound +
              "select 1129 #3\n" + Typed("1173", "720", "1129") + kTableAndOk);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_TRUE(Told(run.out, "Sections 2 carry the air of the sections before them, summed: an own flow is typed for "
                            "a section where air enters the route (a section no other leads into; toward one end, "
                            "where its line starts). Pick such a section, or choose \\\"From one start\\\" in the flow "
                            "sense box."))
      << run.out;
  qor::test::ExpectLinesInOrder(run.out, {"control 1173 EDIT \"\" enabled"});
  qor::test::ExpectWrittenSections(run.out, {{"720 250", 4.0744}, {"720 250", 4.0744}, {"720 250", 4.0744}});
}

// Case 5: the room's area, height and air changes typed (20 x 3 x 4 = 240 m3/h = 0.066667 m3/s) show the flow at
// once. Before, it showed 0 until the section was picked again.
TEST(RouteShownSection, TheAirPageShowsTheFlowOfTheRoomTyped) {
  TempDir temp;
  const qor::test::ProgramRun run =
      RunRoute(temp, kL, 2,
          "pickname 1020 2\n" + kRound + "pickname 1020 1\n" + kRound + "select 1129 #0\n" +
              Typed("1097", "20", "1098") + Typed("1098", "3", "1099") + Typed("1099", "4", "1129") + "controls\n" +
              kTableAndOk);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  qor::test::ExpectLinesInOrder(run.out,
                                {"control 1118 STATIC 240 enabled", "control 1119 STATIC 0.066667 enabled"});
  qor::test::ExpectWrittenSections(run.out, {{"240 140", 4.3307}, {"240 140", 4.3307}});
}

// Two lines drawn against each other (section 2 from (8000,0) back to (4000,0), where section 1 ends) give the route
// no single start or end: the message names both sections and the buttons; section 2 picked, reversed (1186) and the
// route checked again (1185), the pages open and the route is sized as a chain of 500 m3/h (q = 0.138889 m3/s:
// d = 1000 sqrt(4 q / (5 pi)) = 188.1 -> 200, v = 0.138889 / 0.0314159 = 4.4210).
TEST(RouteShownSection, LinesDrawnAgainstEachOtherAreNamedAndReversedByTheButtons) {
  TempDir temp;
  const std::string against = LinesDrawing({{0, 0, 4000, 0}, {8000, 0, 4000, 0}});
  const std::string script =
      "pick handles 40 41\nmessagebox OK \"sections 1, 2 meet end to end\"\npick none\ndialog 1050\n"
      "pickname 1020 2\nclick 1186\nclick 1185\npickname 1020 1\n" + kRound + "select 1129 #3\n" +
      Typed("1173", "500", "1129") + "pickname 1020 2\n" + kRound + kTableAndOk;
  const qor::test::ProgramRun run =
      qor::test::RunRouteCommand(temp, "run", temp / "new/profile", against, "RouteV", script);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_TRUE(Told(run.out, "The route has no single start or end: sections 1, 2 meet end to end, drawn against each "
                            "other. Pick a section drawn against the others, press Reverse (1186: it turns the lit "
                            "sections), then Check route (1185)."))
      << run.out;
  qor::test::ExpectWrittenSections(run.out, {{"500 200", 4.4210}, {"500 200", 4.4210}});
}

}  // namespace route_shown_section

// The route editor writes a route again as RouteV wrote it and owns all it wrote, end to end through the host
// program: RouteV on the sample L (samples/scripts/route-v.txt: round ducts, a bend at the elbow, the labels of flow
// and velocity and the size texts), then EditRouteV twice on the route picked by its layer alone (ROUTE_V, where the
// parts stand; the labels and size texts stand on the label layer, which that pick does not reach), every section
// picked, OK without a change. The drawings are read back with ezdxf.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generated_route_runs.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// The route picked by its layer, every section picked, the layer chosen (OK asks for one), OK.
constexpr char kUnchangedEdit[] =
    "pick layer ROUTE_V\npick none\ndialog 1041\nclick 1037\nselect 1032 #0\nclick IDOK\n";

struct FlowRow {
  const char* name;
  const char* flow;  // section 1's own flow typed in RouteV, m3/h
  const char* velocityLabel;
};

class RouteEditorRewrite : public ::testing::TestWithParam<FlowRow> {};

// The flows: 500 m3/h (d 200: v = 500 / 3600 / (pi / 4 x 0.2^2) = 4.42 m/s), and flows that are not whole, which an
// edit once read back rounded: 112.5 m3/h, d = 1000 sqrt(4 x 112.5 / 3600 / (pi x 5)) = 89.2 up to the standard 100,
// v = 112.5 / 3600 / (pi / 4 x 0.1^2) = 3.9789 m/s ("3.98 m/s"; read back as 112 it gave 3.9612, "3.96 m/s"); 99.63
// m3/h, d 100 likewise, v = 99.63 / 3600 / 0.0078540 = 3.5237 m/s ("3.52 m/s"; as 100: 3.5368, "3.54 m/s").
// Each edit writes back what RouteV wrote, entity for entity: the parts, the axes with their item data (the own flow
// as typed), the labels (the velocity of both sections, which carry the same flow, the hand figure) and the size
// texts, each once, at the first edit and at the second.
TEST_P(RouteEditorRewrite, AnUnchangedEditWritesWhatRouteVWroteOnceWhateverThePick) {
  const FlowRow& row = GetParam();
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  std::ifstream in(samples + "scripts/route-v.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::string script = text.str();
  const std::string typed = "set 1173 500";
  ASSERT_NE(script.find(typed), std::string::npos);
  script.replace(script.find(typed), typed.size(), std::string("set 1173 ") + row.flow);
  const auto cadhost = [&](const std::string& name, const std::string& steps, const std::string& drawing,
                           const char* command) {
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                 {"--profile", profile, "--script", temp.Write(name + ".txt", steps), "-o",
                                  temp / (name + ".dxf"), drawing, "QOR_ROUTEV.crx", command},
                                 temp);
  };
  const qor::test::ProgramRun design = cadhost("designed", script, samples + "drawings/route-sample.dxf", "RouteV");
  ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
  ASSERT_NE(design.out.find("result: 1 "), std::string::npos) << design.out;
  const qor::test::EzdxfRun designed = qor::test::RunEzdxf(qor::test::kRouteEntitiesScript, {temp / "designed.dxf"});
  if (!designed.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(designed.exitCode, 0) << designed.output;
  ASSERT_NE(designed.output.find(std::string(" ") + row.velocityLabel + " "), std::string::npos) << designed.output;
  // The section's own flow is kept as typed (its summed flow, _QSEGMENT, is written whole).
  ASSERT_NE(designed.output.find(std::string("_OWNQ ") + row.flow + " "), std::string::npos) << designed.output;
  // RouteV's own labels: both sections show the velocity of the flow typed.
  const auto count = [](const std::string& entities, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = entities.find(part); at != std::string::npos; at = entities.find(part, at + 1)) ++found;
    return found;
  };
  ASSERT_EQ(count(designed.output, std::string("TEXT 0 ") + row.velocityLabel + " "), 2u) << designed.output;

  std::string drawing = temp / "designed.dxf";
  for (const char* name : {"edited", "edited-again"}) {
    SCOPED_TRACE(name);
    const qor::test::ProgramRun edit = cadhost(name, kUnchangedEdit, drawing, "EditRouteV");
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
    drawing = temp / (std::string(name) + ".dxf");
    const qor::test::EzdxfRun edited = qor::test::RunEzdxf(qor::test::kRouteEntitiesScript, {drawing});
    ASSERT_EQ(edited.exitCode, 0) << edited.output;
    EXPECT_EQ(count(edited.output, "\nTEXT "), count(designed.output, "\nTEXT "));
    EXPECT_EQ(edited.output, designed.output);
  }
}

// EditRouteT likewise on what RouteT wrote on the sample (samples/scripts/route-t.txt: pipes of DN 25 on three legs,
// a bend, two size texts), the route picked by its layer (ROUTE_T): each of two unchanged edits writes back RouteT's
// drawing, each text once.
TEST(RouteEditorRewriteT, AnUnchangedEditWritesWhatRouteTWroteOnceWhateverThePick) {
  qor::test::TempDir temp;
  const std::string samples = qor::test::SourceDir() + "/samples/";
  const std::string profile = temp / "profile";
  std::filesystem::copy(samples + "profile", profile, std::filesystem::copy_options::recursive);
  const auto cadhost = [&](const std::string& name, const std::string& script, const std::string& drawing,
                           const char* command) {
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                 {"--profile", profile, "--script", script, "-o", temp / (name + ".dxf"), drawing,
                                  "QOR_ROUTEV.crx", command},
                                 temp);
  };
  const qor::test::ProgramRun design =
      cadhost("designed", samples + "scripts/route-t.txt", samples + "drawings/route-sample.dxf", "RouteT");
  ASSERT_EQ(design.exitCode, 0) << design.err << design.out;
  ASSERT_NE(design.out.find("result: 1 "), std::string::npos) << design.out;
  const qor::test::EzdxfRun designed = qor::test::RunEzdxf(qor::test::kRouteEntitiesScript, {temp / "designed.dxf"});
  if (!designed.available) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(designed.exitCode, 0) << designed.output;
  // The two size texts at the route's open ends, "%%c25" each.
  std::size_t sizeTexts = 0;
  for (std::size_t at = designed.output.find(" %%c25 "); at != std::string::npos;
       at = designed.output.find(" %%c25 ", at + 1)) {
    ++sizeTexts;
  }
  ASSERT_EQ(sizeTexts, 2u) << designed.output;
  std::string drawing = temp / "designed.dxf";
  for (const char* name : {"edited", "edited-again"}) {
    SCOPED_TRACE(name);
    const qor::test::ProgramRun edit = cadhost(
        name,
        temp.Write(std::string(name) + ".txt",
                   "pick layer ROUTE_T\npick none\ndialog 1041\nclick 1037\nselect 1032 #0\nclick IDOK\n"),
        drawing, "EditRouteT");
    ASSERT_EQ(edit.exitCode, 0) << edit.err << edit.out;
    ASSERT_NE(edit.out.find("ended 1041 1"), std::string::npos) << edit.out;
    drawing = temp / (std::string(name) + ".dxf");
    const qor::test::EzdxfRun edited = qor::test::RunEzdxf(qor::test::kRouteEntitiesScript, {drawing});
    ASSERT_EQ(edited.exitCode, 0) << edited.output;
    EXPECT_EQ(edited.output, designed.output);
  }
}

const FlowRow kFlowRows[] = {
    {"WholeFlow", "500", "4.42 m/s"},
    {"FlowOfOneDecimal", "112.5", "3.98 m/s"},
    {"FlowOfTwoDecimals", "99.63", "3.52 m/s"},
};

INSTANTIATE_TEST_SUITE_P(Flows, RouteEditorRewrite, ::testing::ValuesIn(kFlowRows),
                         [](const ::testing::TestParamInfo<FlowRow>& info) { return std::string(info.param.name); });

}  // namespace

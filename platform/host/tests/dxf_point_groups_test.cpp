// Points written with the groups they were read with: a point a file gives without its z (an MPOLYGON's boundary
// points, a flat LINE of an older program, a point of extended data) comes back without it, in every release and
// after a command changed the drawing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/dxf_drawing.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/raw_drawing.h"
#include "support/temp_dir.h"

namespace qor::host {
namespace {

using test::G;
using test::Point;

// The groups of a point as a file gives it without its z.
std::string FlatPoint(int code, double x, double y) { return G(code, x) + G(code + 10, y); }

// A drawing of this release whose entities hold points without their z: a LINE and a TEXT whose extended data holds a
// point (1010), and from release 2000 on an MPOLYGON of two boundaries as other programs write one (its elevation
// point with z, its boundary points and its x direction without). With handles 30, 31, 32 from release 2000 on.
std::string DrawingOfFlatPoints(const std::string& release) {
  const bool r12 = release == "AC1009";
  auto head = [&](const char* type, const char* handle, const char* subclass) {
    return G(0, type) + (r12 ? "" : G(5, handle) + G(100, "AcDbEntity")) + G(8, "0") +
           (r12 ? "" : G(100, subclass));
  };
  std::string text = G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, release) + G(0, "ENDSEC") +
                     G(0, "SECTION") + G(2, "ENTITIES");
  text += head("LINE", "30", "AcDbLine") + FlatPoint(10, 0, 0) + FlatPoint(11, 1000, 500);
  text += head("TEXT", "31", "AcDbText") + Point(10, 0, 0) + G(40, 2.5) + G(1, "note") +
          (r12 ? "" : G(100, "AcDbText")) + G(1001, "QOR_DATA") + FlatPoint(1010, 5, 6) + G(1000, "x");
  if (!r12) {
    text += head("MPOLYGON", "32", "AcDbMPolygon") + G(70, "1") + Point(10, 0, 0) + Point(210, 0, 0, 1) +
            G(2, "SOLID") + G(71, "1") + G(91, "2") + G(92, "3") + G(73, "1") + G(72, "0") + G(93, "4") +
            FlatPoint(10, 0, 0) + FlatPoint(10, 10, 0) + FlatPoint(10, 10, 10) + FlatPoint(10, 0, 10) + G(92, "3") +
            G(73, "1") + G(72, "0") + G(93, "3") + FlatPoint(10, 2, 2) + FlatPoint(10, 4, 2) + FlatPoint(10, 4, 4) +
            G(76, "1") + FlatPoint(11, 0, 0) + G(99, "0");
  }
  return text + G(0, "ENDSEC") + G(0, "EOF");
}

// The coordinate groups of each entity of a drawing's text (10 to 39 and 1010 to 1039), in order, by the entity's
// type and place among the entities of its type.
std::map<std::string, std::vector<int>> CoordinateGroups(const std::string& text) {
  std::map<std::string, std::vector<int>> coordinates;
  std::map<std::string, int> counts;
  std::string section, entity;
  const std::vector<test::FileGroup> groups = test::GroupsOf(text);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const test::FileGroup& group = groups[i];
    if (group.code == 2 && i > 0 && groups[i - 1].value == "SECTION") section = group.value;
    if (group.code == 0) {
      entity = section == "ENTITIES" && group.value != "ENDSEC"
                   ? group.value + " " + std::to_string(counts[group.value]++)
                   : std::string();
      continue;
    }
    const bool coordinate = (group.code >= 10 && group.code <= 39) || (group.code >= 1010 && group.code <= 1039);
    if (!entity.empty() && coordinate) coordinates[entity].push_back(group.code);
  }
  return coordinates;
}

// Saved through cadhost by a command that adds a label to each entity (and so changes the drawing), each entity's
// points have the groups they were read with; ezdxf reads the MPOLYGON's boundaries as written.
TEST(DxfPointGroups, PointsComeBackWithTheGroupsTheyWereReadWithInEveryRelease) {
  const std::vector<int> lineGroups = {10, 20, 11, 21};
  for (const char* release : {"AC1009", "AC1015", "AC1032"}) {
    SCOPED_TRACE(release);
    test::TempDir temp;
    const std::string drawing = DrawingOfFlatPoints(release);
    const std::string input = temp.Write("flat.dxf", drawing);
    const std::string script = temp.Write("script.txt", std::string("pick window -100 -100 2000 2000\n") +
                                                           "messagebox YES\n");
    test::ProgramRun run = test::RunProgram(
        test::BinDir() + "/cadhost",
        {"--script", script, input, "-o", temp / "saved.dxf", "HOSTPROBE.crx", "ProbeMark", "MARKS"}, temp);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const std::string saved = temp.Read("saved.dxf");
    std::map<std::string, std::vector<int>> read = CoordinateGroups(drawing), written = CoordinateGroups(saved);
    EXPECT_EQ(read["LINE 0"], lineGroups);
    for (const auto& [entity, groups] : read) EXPECT_EQ(written[entity], groups) << entity;
    EXPECT_GT(written.size(), read.size()) << "the labels were added";
    if (std::string(release) == "AC1009") continue;
    test::EzdxfRun paths = test::RunEzdxf(R"PY(
import sys, ezdxf
mpolygon = ezdxf.readfile(sys.argv[1]).modelspace().query("MPOLYGON")[0]
for path in mpolygon.paths:
    print(*("%g,%g" % (v[0], v[1]) for v in path.vertices))
)PY",
                                          {temp / "saved.dxf"});
    if (!paths.available) GTEST_SKIP() << "python3 with ezdxf is not installed; the saved drawing was not read";
    EXPECT_EQ(paths.exitCode, 0) << paths.output;
    EXPECT_EQ(paths.output, "0,0 10,0 10,10 0,10\n2,2 4,2 4,4");
  }
}

}  // namespace
}  // namespace qor::host

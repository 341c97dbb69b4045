// The line-description command as the CAD host runs it on the line sample with the sample profile and item
// databases: the scripted sessions of samples/scripts, their saved drawings read back and audited by ezdxf.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chain_fixture.h"
#include "host/dxf.h"
#include "info/item_data.h"
#include "support/ezdxf.h"
#include "support/program_run.h"
#include "support/raw_drawing.h"
#include "sample_with.h"
#include "support/temp_dir.h"
#include "told_report.h"

namespace {

class LineCommandCadHostTest : public ::testing::Test {
 protected:
  LineCommandCadHostTest() {
    std::filesystem::copy(qor::test::SourceDir() + "/samples/profile", temp_ / "profile",
                          std::filesystem::copy_options::recursive);
  }
  qor::test::ProgramRun Run(const std::string& script, std::vector<std::string> commands) {
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script",
                                     qor::test::SourceDir() + "/samples/scripts/" + script, "-o", Out(),
                                     qor::test::SourceDir() + "/samples/drawings/line-sample.dxf", "QOR_INFO.crx"};
    args.insert(args.end(), commands.begin(), commands.end());
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
  }
  std::string Out() const { return temp_ / "out.dxf"; }
  // QOR_LIN of the letter at 1:50 in millimetres on the drawing, driven by the script.
  qor::test::ProgramRun DescribeLines(const std::string& drawing, const std::string& script, const char* letter) {
    return qor::test::RunProgram(qor::test::BinDir() + "/cadhost",
                                 {"--profile", temp_ / "profile", "--script", temp_.Write("lines.txt", script), "-o",
                                  Out(), drawing, "QOR_INFO.crx", "QOR_LIN", letter, "1000", "50"},
                                 temp_);
  }
  // QOR_LIN of the letter on the line of that handle in lines.dxf of the scratch folder, with the script's steps.
  qor::test::ProgramRun DescribeLine(const std::string& handle, const std::string& steps, const char* letter) {
    return DescribeLines(temp_ / "lines.dxf", "selected handles " + handle + "\n" + steps, letter);
  }
  // A round duct line from (0, 3000) to (3000, 3000) whose "_HEIGHT" holds `height`.
  static ResbufChain DuctLine(const char* height) {
    return info_test::MakeChain({{0, "LWPOLYLINE"}, {100, "AcDbEntity"}, {8, "VZT_KRUH"}, {100, "AcDbPolyline"},
                                 {90, 2}, {70, 0}, {10, InfoPoint{0, 3000, 0}}, {10, InfoPoint{3000, 3000, 0}},
                                 {1001, "QOR_DATA"}, {1000, "VPS0000-0001"}, {1000, "_DIM"}, {1000, "200"},
                                 {1000, "_TYPE"}, {1000, "128"}, {1000, "_HEIGHT"}, {1000, height}});
  }
  // The saved drawing's entities of a type on a layer, in drawing order.
  static std::vector<const qor::host::Entity*> Entities(const qor::host::Drawing& drawing, std::string_view type,
                                                        std::string_view layer) {
    std::vector<const qor::host::Entity*> found;
    for (const qor::host::Entity& entity : drawing.entities()) {
      if (entity.type() == type && entity.layer() == layer) found.push_back(&entity);
    }
    return found;
  }
  static std::string Value(const qor::host::Entity& entity, const char* key) {
    std::string value = "<none>";
    ItemDataGetValue(entity.chain(), key, value);
    return value;
  }
  qor::test::TempDir temp_;
};

TEST_F(LineCommandCadHostTest, TheHostListsTheCommand) {
  qor::test::ProgramRun run =
      qor::test::RunProgram(qor::test::BinDir() + "/cadhost", {"--list", "QOR_INFO.crx"}, temp_);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("  QOR_LIN LETTER UNITS SCALE\n"), std::string::npos) << run.out;
}

TEST_F(LineCommandCadHostTest, DuctLinesBecomePolylinesWithTheChosenData) {
  qor::test::ProgramRun run = Run("describe-duct-lines.txt", {"QOR_LIN", "V", "1000", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("result: 1 (1 when a dialog ran"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ended 3000 1\ndrawing: 2 added, 2 removed, 0 changed\n"), std::string::npos) << run.out;

  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_TRUE(Entities(*read.drawing, "LWPOLYLINE", "VZT_KRUH").empty());
  const std::vector<const qor::host::Entity*> lines = Entities(*read.drawing, "POLYLINE", "VZT_KRUH");
  ASSERT_EQ(lines.size(), 2u);
  for (const qor::host::Entity* line : lines) {
    EXPECT_EQ(Value(*line, "_DIM"), "200");
    EXPECT_EQ(Value(*line, "_MATERIAL"), "Galvanised steel");
    EXPECT_EQ(Value(*line, "_MJ"), "mm");
  }
  EXPECT_EQ(Entities(*read.drawing, "LWPOLYLINE", "VZT_SKICA").size(), 1u) << "the line not picked stays";
  qor::test::ExpectCleanAudit(Out());
}

TEST_F(LineCommandCadHostTest, CableLinesTakeTheReorderedTableAndTheBoardItsData) {
  qor::test::ProgramRun run = Run("describe-cable-lines.txt", {"QOR_LIN", "E", "1000", "50", "--then", "QOR_LIN",
                                                                "E", "1000", "50"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("drawing: 2 added, 2 removed, 1 changed\n"), std::string::npos) << run.out;

  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_TRUE(Entities(*read.drawing, "LWPOLYLINE", "E_SILNO").empty());
  const std::vector<const qor::host::Entity*> cables = Entities(*read.drawing, "POLYLINE", "E_KABELY");
  ASSERT_EQ(cables.size(), 2u) << "a table of several entries goes on the cables' layer";
  for (const qor::host::Entity* cable : cables) {
    std::string names;
    EXPECT_EQ(TableColumnText(cable->chain(), 1, names, 0), 3);
    EXPECT_EQ(names, "Data cable UTP|Power cable CYKY|Power cable CYKY") << "the data cable was moved up";
    EXPECT_EQ(Value(*cable, "_HEIGHT"), "2800");
  }

  const std::vector<const qor::host::Entity*> boards = Entities(*read.drawing, "INSERT", "E_ROZVADECE");
  ASSERT_EQ(boards.size(), 1u);
  std::string names;
  EXPECT_EQ(TableColumnText(boards[0]->chain(), 1, names, 0), 1);
  EXPECT_EQ(names, "Data cable UTP");
  EXPECT_EQ(Value(*boards[0], "_LENGTH"), "1500");
  EXPECT_EQ(Value(*boards[0], "_HEIGHT"), "1200");
  EXPECT_EQ(Value(*boards[0], "_TYPE"), "197");
  qor::test::ExpectCleanAudit(Out());
}

// The height the line dialogs give in metres goes into the item data in millimetres as the user gives it: a height
// the user did not touch is written back as it was read; a typed one is written as the box shows it, "%.3f" m, in
// whole millimetres (2,75 m -> "2.750" -> "2750"); a typed text that is no number, or a height too large to be
// written as the number it is (-1e300 m is -1e303 mm, 305 characters; an item-data value holds 255), is refused
// with a message and Cancel leaves the line as it was.
TEST_F(LineCommandCadHostTest, AHeightIsWrittenAsGivenOrRefused) {
  const char* kDuct = "dialog 3000\nselect 3003 #0\nselect 3007 #0\nselect 3005 #4\n";
  const struct {
    const char* what;
    const char* letter;
    const char* stored;  // the added duct line's "_HEIGHT"; null: the sample's cable line 37 ("2800")
    std::string steps;
    const char* written;  // "_HEIGHT" after the command; null: the drawing is unchanged
    const char* said;
  } rows[] = {
      {"untouched, too large to be written anew", "V", "-1e300", std::string(kDuct) + "click IDOK\n", "-1e300",
       nullptr},
      {"untouched", "V", "2500", std::string(kDuct) + "click IDOK\n", "2500", nullptr},
      {"typed with a decimal comma", "V", "2500", std::string(kDuct) + "set 3009 2,75\nclick IDOK\n", "2750",
       nullptr},
      {"nan", "V", "2500", std::string(kDuct) + "set 3009 nan\nclick IDOK\nmessagebox OK\nclick IDCANCEL\n",
       nullptr, "\"\\\"nan\\\" is not a number: type a number.\""},
      {"beyond a double", "V", "2500",
       std::string(kDuct) + "set 3009 1e400\nclick IDOK\nmessagebox OK\nclick IDCANCEL\n", nullptr,
       "\"\\\"1e400\\\" is too large to be written as the number it is: type a smaller number.\""},
      {"too large to be written", "V", "2500",
       std::string(kDuct) + "set 3009 -1e300\nclick IDOK\nmessagebox OK\nclick IDCANCEL\n", nullptr,
       "\"\\\"-1e300\\\" is too large to be written as the number it is: type a smaller number.\""},
      {"letters for a cable line", "E", nullptr,
       "dialog 3002\nset 3024 abc\nclick IDOK\nmessagebox OK\nclick IDCANCEL\n", nullptr,
       "\"\\\"abc\\\" is not a number: type a number.\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::string handle = "37";
    if (row.stored != nullptr) {
      std::vector<ResbufChain> entities;
      entities.push_back(DuctLine(row.stored));
      handle = info_test::WriteSampleWith("line-sample.dxf", temp_ / "lines.dxf", entities).at(0);
    } else {
      std::filesystem::copy_file(qor::test::SourceDir() + "/samples/drawings/line-sample.dxf", temp_ / "lines.dxf",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    const qor::test::ProgramRun run = DescribeLine(handle, row.steps, row.letter);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    if (row.written == nullptr) {
      info_test::ExpectToldAndUnchanged(run.out, row.said);
      continue;
    }
    EXPECT_EQ(run.out.find("messagebox"), std::string::npos) << run.out;
    qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
    ASSERT_TRUE(read) << read.error.ToString();
    const std::vector<const qor::host::Entity*> lines = Entities(*read.drawing, "POLYLINE", "VZT_KRUH");
    ASSERT_EQ(lines.size(), 1u) << "the line rewritten";
    EXPECT_EQ(Value(*lines[0], "_HEIGHT"), row.written);
  }
}

// A stored height that is no number (empty or letters) is read as missing, as for a line without one: the dialog
// says so, naming the line's item and the text, and its height box shows nothing of it; OK writes the box's number,
// 0 for the empty box: "0".
TEST_F(LineCommandCadHostTest, AHeightThatIsNoNumberIsToldAndReadAsMissing) {
  const struct {
    const char* stored;
    const char* steps;
  } rows[] = {
      {"", "dialog 3000\nselect 3003 #0\nselect 3007 #0\nselect 3005 #4\nclick IDOK\n"},
      {"abc", "dialog 3000\nselect 3003 #0\nselect 3007 #0\nselect 3005 #4\nclick IDOK\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("\"") + row.stored + "\"");
    std::vector<ResbufChain> entities;
    entities.push_back(DuctLine(row.stored));
    const std::string handle = info_test::WriteSampleWith("line-sample.dxf", temp_ / "lines.dxf", entities).at(0);
    const qor::test::ProgramRun run = DescribeLine(handle, std::string("messagebox OK\n") + row.steps, "V");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    EXPECT_NE(run.out.find(std::string("\"Item data that is no number a drawing can use is read as missing, its "
                                       "default taken: ") +
                           "VPS0000-0001 _HEIGHT \\\"" + row.stored + "\\\".\""),
              std::string::npos)
        << run.out;
    qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
    ASSERT_TRUE(read) << read.error.ToString();
    const std::vector<const qor::host::Entity*> lines = Entities(*read.drawing, "POLYLINE", "VZT_KRUH");
    ASSERT_EQ(lines.size(), 1u) << "the line rewritten";
    EXPECT_EQ(Value(*lines[0], "_HEIGHT"), "0");
  }
}

// The rewritten line stays where it was and as wide as it was drawn: a lightweight polyline at any elevation, with an
// arc or in a plane turned over (extrusion (0, 0, -1)), of a constant width or of widths of its own at each vertex,
// becomes a 2D polyline at the same elevation (its vertices' z as read), in the same plane, of the same widths, and
// every other kind picked with it (a line, an arc, a circle, 2D and 3D polylines) is written back as it was. The
// user's drawing is made by ezdxf, the result read back by it.
TEST_F(LineCommandCadHostTest, EveryLinePickedKeepsItsElevation) {
  const qor::test::EzdxfRun made = qor::test::RunEzdxf(R"PY(
import sys, ezdxf
doc = ezdxf.new("R2000")
doc.header["$INSUNITS"] = 4  # millimetres, as the command is run
msp = doc.modelspace()
picked = [
    msp.add_lwpolyline([(0, 10000, 1), (1000, 10000)], format="xyb", dxfattribs={"layer": "ELEV", "elevation": 2500}),
    msp.add_lwpolyline([(2000, 10000), (3000, 10500)], dxfattribs={"layer": "ELEV", "elevation": -300.5}),
    msp.add_lwpolyline([(4000, 10000), (4500, 10000)], dxfattribs={"layer": "ELEV"}),
    msp.add_lwpolyline([(5000, 10000), (6000, 10000)],
                       dxfattribs={"layer": "ELEV", "elevation": 1200, "extrusion": (0, 0, -1)}),
    msp.add_lwpolyline([(7000, 10000), (8000, 10000)], dxfattribs={"layer": "ELEV", "const_width": 40}),
    msp.add_lwpolyline([(9000, 10000, 10, 30, 0), (10000, 10000, 30, 0, 0)], format="xyseb",
                       dxfattribs={"layer": "ELEV"}),
    msp.add_line((0, 0, 2500), (1000, 0, 2500), dxfattribs={"layer": "ELEV"}),
    msp.add_arc((2000, 0, 2500), 100, 0, 90, dxfattribs={"layer": "ELEV"}),
    msp.add_circle((3000, 0, -300.5), 50, dxfattribs={"layer": "ELEV"}),
    msp.add_polyline2d([(4000, 0, 0, 0, 0.5), (4500, 0)], format="xyseb",
                       dxfattribs={"layer": "ELEV", "elevation": (0, 0, 2500)}),
    msp.add_polyline3d([(6000, 0, 100), (6500, 0, 200)], dxfattribs={"layer": "ELEV"}),
]
doc.saveas(sys.argv[1])
print(" ".join(e.dxf.handle for e in picked))
)PY",
                                                       {temp_ / "lines.dxf"});
  if (!made.available) GTEST_SKIP() << "ezdxf is missing";
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const qor::test::ProgramRun run = DescribeLine(made.output,
                                                 "dialog 3000\nselect 3001 #1\nselect 3003 #0\nselect 3007 #0\n"
                                                 "select 3005 #4\nclick IDOK\n",
                                                 "V");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("drawing: 6 added, 6 removed, 0 changed\n"), std::string::npos) << run.out;

  const qor::test::EzdxfRun read = qor::test::RunEzdxf(R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def p(v):
    return "(%g %g %g)" % tuple(v)
for e in doc.modelspace():
    t = e.dxftype()
    if t == "POLYLINE":
        kind = "3d" if e.is_3d_polyline else "2d"
        points = " ".join(p(v.dxf.location) + ("b%g" % v.dxf.bulge if v.dxf.bulge else "") +
                          ("w%g,%g" % (v.dxf.start_width, v.dxf.end_width)
                           if v.dxf.start_width or v.dxf.end_width else "")
                          for v in e.vertices)
        if e.dxf.default_start_width or e.dxf.default_end_width:
            points = "width %g,%g " % (e.dxf.default_start_width, e.dxf.default_end_width) + points
        first = e.ocs().to_wcs(tuple(e.vertices[0].dxf.location)[:2] + (e.dxf.elevation.z,))
        print(t, e.dxf.layer, kind, "elevation", e.dxf.elevation.z, "extrusion", p(e.dxf.extrusion), points,
              "first in the drawing", p(first), "data" if e.has_xdata("QOR_DATA") else "")
    elif t == "LWPOLYLINE":
        print(t, e.dxf.layer)
    elif t == "LINE":
        print(t, p(e.dxf.start), p(e.dxf.end))
    elif t in ("ARC", "CIRCLE"):
        print(t, p(e.dxf.center))
)PY",
                                                       {Out()});
  ASSERT_EQ(read.exitCode, 0) << read.output;
  // Each lightweight polyline becomes a 2D polyline of the chosen round duct's layer; in the drawing a vertex of the
  // turned plane lies at (-x, y, -elevation): the arbitrary axes of the extrusion (0, 0, -1) are (-1, 0, 0) and
  // (0, 1, 0).
  EXPECT_EQ(read.output,
            "POLYLINE VZT_KRUH 2d elevation 2500.0 extrusion (0 0 1) (0 10000 2500)b1 (1000 10000 2500) "
            "first in the drawing (0 10000 2500) data\n"
            "POLYLINE VZT_KRUH 2d elevation -300.5 extrusion (0 0 1) (2000 10000 -300.5) (3000 10500 -300.5) "
            "first in the drawing (2000 10000 -300.5) data\n"
            "POLYLINE VZT_KRUH 2d elevation 0.0 extrusion (0 0 1) (4000 10000 0) (4500 10000 0) "
            "first in the drawing (4000 10000 0) data\n"
            "POLYLINE VZT_KRUH 2d elevation 1200.0 extrusion (0 0 -1) (5000 10000 1200) (6000 10000 1200) "
            "first in the drawing (-5000 10000 -1200) data\n"
            "POLYLINE VZT_KRUH 2d elevation 0.0 extrusion (0 0 1) width 40,40 (7000 10000 0) (8000 10000 0) "
            "first in the drawing (7000 10000 0) data\n"
            "POLYLINE VZT_KRUH 2d elevation 0.0 extrusion (0 0 1) (9000 10000 0)w10,30 (10000 10000 0)w30,0 "
            "first in the drawing (9000 10000 0) data\n"
            "LINE (0 0 2500) (1000 0 2500)\n"
            "ARC (2000 0 2500)\n"
            "CIRCLE (3000 0 -300.5)\n"
            "POLYLINE ELEV 2d elevation 2500.0 extrusion (0 0 1) (4000 0 0)b0.5 (4500 0 0) "
            "first in the drawing (4000 0 2500) \n"
            "POLYLINE ELEV 3d elevation 0.0 extrusion (0 0 1) (6000 0 100) (6500 0 200) "
            "first in the drawing (6000 0 0) ");
  qor::test::ExpectCleanAudit(Out());
}

// The profile's QOR_LIN.DAT in the folder with `lines` put after the first line of `section`.
void AddLineData(const qor::test::TempDir& folder, const std::string& section, const std::string& lines) {
  const std::string file = "profile/DAT/QOR_LIN.DAT";
  std::string data = folder.Read(file);
  const std::size_t at = data.find("[" + section + "]");
  ASSERT_NE(at, std::string::npos);
  data.insert(data.find('\n', at) + 1, lines);
  folder.Write(file, data);
}

std::string Left(const std::string& keys) {
  return "\"These entries of the line data hold more than is read or kept (a value of 249 characters, a dimension "
         "series of 2047, an item ID of 12, a layer of 31) and are left out of the list: QOR_LIN.DAT " +
         keys + ".\"";
}

// Entries of the line data that hold more than is read (249 characters) or kept (an ID of 12, a layer of 31) are
// left out of the duct dialog's lists and told as the dialog opens: rows 4 (an ID of 16), 5 (a layer of 40) and 6
// (300 characters) and material MAT3; dimension DIM30 when a unit is chosen. Cut, row 4 was offered and wrote the
// ID VPO0000-0001 of another item. The row after them is chosen and written whole.
TEST_F(LineCommandCadHostTest, DuctLineDataLongerThanReadOrKeptIsLeftOutAndTold) {
  AddLineData(temp_, "MODULE_V",
              "4=VPO0000-00011234;Long ID duct;VZT_X\r\n5=VPO0000-0009;Long layer duct;VZT_" + std::string(36, 'L') +
                  "\r\n6=VPO0000-0010;" + std::string(300, 'N') + ";VZT_N\r\n7=VPO0000-0011;Good duct;VZT_GOOD\r\n" +
                  "MAT3=" + std::string(260, 'M') + "\r\nDIM30=" + std::string(250, '9') + "\r\n");
  const qor::test::ProgramRun run =
      DescribeLines(qor::test::SourceDir() + "/samples/drawings/line-sample.dxf",
                    "selected handles 34 35\nmessagebox YES \"Several described lines\"\nmessagebox OK\nmessagebox OK\n"
                    "dialog 3000\nselect 3001 \"Good duct\"\nselect 3007 #0\nmessagebox OK\nselect 3005 #4\n"
                    "click IDOK\n",
                    "V");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  for (const char* keys : {"[MODULE_V] 4, 5, 6", "[MODULE_V] MAT3", "[MODULE_V] DIM30"}) {
    EXPECT_NE(run.out.find(Left(keys)), std::string::npos) << keys << "\n" << run.out;
  }
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  const std::vector<const qor::host::Entity*> lines = Entities(*read.drawing, "POLYLINE", "VZT_GOOD");
  ASSERT_EQ(lines.size(), 2u) << run.out;
  for (const qor::host::Entity* line : lines) {
    EXPECT_EQ(ItemDataFirstString(line->chain()), "VPO0000-0011");
    EXPECT_EQ(Value(*line, "_NAME"), "Good duct");
  }
  qor::test::ExpectCleanAudit(Out());
}

// The cable dialog: a row whose ID is longer than kept (3) is left out of its items and told as it opens; a layer of
// the cable lines longer than a layer name is told when the cables are written, and they go on layer 0. Cut, they
// went on a layer of the name's first 31 characters, which no one named.
TEST_F(LineCommandCadHostTest, CableLineDataLongerThanKeptIsLeftOutOrToldWithLayerZeroTaken) {
  AddLineData(temp_, "MODULE_E", "3=ECA0000-00041234;Long ID cable;E_SILNO;Cu;1x1\r\n");
  std::string data = temp_.Read("profile/DAT/QOR_LIN.DAT");
  data.replace(data.find("LAYER=E_KABELY"), 14, "LAYER=E_" + std::string(40, 'K'));
  temp_.Write("profile/DAT/QOR_LIN.DAT", data);
  const qor::test::ProgramRun run =
      DescribeLines(qor::test::SourceDir() + "/samples/drawings/line-sample.dxf",
                    "selected handles 37 38\nmessagebox YES \"Several described lines\"\nmessagebox OK\n"
                    "dialog 3002\nselect 1000 #1\nclick 1049\nclick IDOK\nmessagebox OK\n",
                    "E");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_NE(run.out.find(Left("[MODULE_E] 3")), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"The layer of the electric lines QOR_LIN.DAT [MODULE_E] LAYER=E_" + std::string(18, 'K') +
                         "... holds more characters than a layer name can (31): layer 0 is taken.\""),
            std::string::npos)
      << run.out;
  qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
  ASSERT_TRUE(read) << read.error.ToString();
  EXPECT_EQ(Entities(*read.drawing, "POLYLINE", "0").size(), 2u) << run.out;
  qor::test::ExpectCleanAudit(Out());
}

// The strings of the "QOR_DATA" data of the saved drawing's entity of that handle, as the file holds them.
std::vector<std::string> SavedStrings(const std::string& saved, const std::string& handle) {
  std::vector<std::string> strings;
  std::string type, current;
  for (const qor::test::FileGroup& group : qor::test::GroupsOf(saved)) {
    if (group.code == 0) current.clear();
    if (group.code == 5 && current.empty()) current = group.value;
    if (current == handle && group.code == 1000) strings.push_back(group.value);
  }
  return strings;
}

// The sample's cable line 37 holds a table of two power cables and a data cable: "E@3x10", then 3 rows of 10
// strings. A marker the reader cannot parse (a capital X, as another tool writes it, or a letter O for the zero) is
// told naming the line and its marker, no dialog opens and the line is saved as it was, every string as the file
// held it. Parsed, the dialog shows its 2 entries (the power cable twice, the data cable once), and OK writes the
// 30 strings back as they were, also an item whose name the line data holds in another case and one the line data
// lacks (the item box shows it; the row's ID and name are the line's).
TEST_F(LineCommandCadHostTest, ACableTableIsReadWholeOrToldAndLeftAsItIs) {
  const std::string sample = temp_.Read(qor::test::SourceDir() + "/samples/drawings/line-sample.dxf");
  const std::string marker = "1000\nE@3x10\n";
  const std::string dataCable = "1000\nData cable UTP\n";
  ASSERT_NE(sample.find(marker), std::string::npos);
  ASSERT_NE(sample.find(dataCable), std::string::npos);
  const auto with = [&](const std::string& from, const std::string& to, const std::string& text) {
    std::string changed = text;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
  };
  const std::vector<std::string> asRead = SavedStrings(sample, "37");
  ASSERT_EQ(asRead.size(), 1u + 30u + 6u) << "the marker, the table, the height, the insulation and the type";
  const struct {
    const char* what;
    std::string drawing;
    const char* said;  // null: the dialog opens and OK writes the table
  } rows[] = {
      {"a capital X", with(marker, "1000\nE@3X10\n", sample),
       "\"The cable table of the line 37 cannot be read: its marker \\\"E@3X10\\\" does not give the rows and "
       "columns as <rows>x<columns>. The line is left as it is.\""},
      {"a letter O for the zero", with(marker, "1000\nE@3x1O\n", sample),
       "\"The cable table of the line 37 cannot be read: its marker \\\"E@3x1O\\\" does not give the rows and "
       "columns as <rows>x<columns>. The line is left as it is.\""},
      {"a table announcing four rows", with(marker, "1000\nE@4x10\n", sample),
       "\"The cable table of the line 37 cannot be read: it holds fewer strings than its marker \\\"E@4x10\\\" "
       "announces. The line is left as it is.\""},
      {"parsed", sample, nullptr},
      {"an item name in another case", with(dataCable, "1000\nDATA CABLE utp\n", sample), nullptr},
      {"an item the line data lacks", with(dataCable, "1000\nFibre cable\n", sample), nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    temp_.Write("lines.dxf", row.drawing);
    const qor::test::ProgramRun run = DescribeLine(
        "37", row.said != nullptr ? "messagebox OK\n" : "dialog 3002\nrows 1000\nclick IDOK\n", "E");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
    const std::vector<std::string> before = SavedStrings(row.drawing, "37");
    if (row.said != nullptr) {
      info_test::ExpectToldAndUnchanged(run.out, row.said);
      EXPECT_EQ(run.out.find("dialog 3002"), std::string::npos) << run.out;
      EXPECT_EQ(SavedStrings(temp_.Read(Out()), "37"), before);
      continue;
    }
    EXPECT_NE(run.out.find("  row 1000: 1\n  row 1000: 2\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("row 1000: 3"), std::string::npos) << run.out;
    qor::host::DxfReadResult read = qor::host::ReadDxf(Out());
    ASSERT_TRUE(read) << read.error.ToString();
    const std::vector<const qor::host::Entity*> cables = Entities(*read.drawing, "POLYLINE", "E_KABELY");
    ASSERT_EQ(cables.size(), 1u) << run.out;
    // The saved line: its table's marker and 30 strings as read, then the dialog's height, insulation and type.
    std::vector<std::string> strings;
    for (const resbuf_16* node = cables[0]->chain(); node != nullptr; node = node->next) {
      if (node->code == 1000) strings.emplace_back(node->value.text);
    }
    ASSERT_GE(strings.size(), 31u);
    EXPECT_EQ(std::vector<std::string>(strings.begin(), strings.begin() + 31),
              std::vector<std::string>(before.begin(), before.begin() + 31));
    qor::test::ExpectCleanAudit(Out());
  }
}

}  // namespace

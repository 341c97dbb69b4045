// What the tests of bills made through cadhost share: drawings written as the releases write them (Dxf), and the
// fixture that runs a table command of the loader on one with a UI script and reads the export back: the text file
// (its TABs shown as '|', its CR LF as '\n'), or the TEXT entities the drawing export wrote into the saved drawing.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::evaluate::ui::test {

// The pick of every entity of the drawing.
inline constexpr const char* kPickAll = "pick window -1000000 -1000000 1000000 1000000\n";

inline std::string Number(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}
inline std::string G(int code, const std::string& value) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d", code);
  return std::string(number) + "\n" + value + "\n";
}
inline std::string G(int code, double value) { return G(code, Number(value)); }
inline std::string Point(int code, double x, double y, double z = 0) {
  return G(code, x) + G(code + 10, y) + G(code + 20, z);
}

// Item data of the application "QOR_DATA": the ID and the key "_TYPE".
inline std::string ItemData(const std::string& id, const std::string& type) {
  return G(1001, "QOR_DATA") + G(1000, id) + G(1000, "_TYPE") + G(1000, type);
}

// A polyline's vertex: its point, the bulge to the next vertex and its flags (group 70 of a VERTEX).
struct Vertex {
  double x, y, z = 0, bulge = 0;
  int flags = 0;
};

// A drawing as a file of a release holds it, with the block BLK the references name: release 12 ("AC1009": no
// handles, no subclass markers; its polylines are all old-style ones, and it has no ellipse or spline), release
// 2000 ("AC1015": every record with its handle and its subclass markers), or no release named (no header).
class Dxf {
 public:
  enum Release { kUnnamed, kR12, kR2000 };

  explicit Dxf(Release release = kUnnamed) : release_(release) {
    Record(blocks_, "BLOCK", {"AcDbBlockBegin"}, G(2, "BLK") + G(70, "0") + Point(10, 0, 0));
    Record(blocks_, "LINE", {"AcDbLine"}, Point(10, 0, 0) + Point(11, 1, 0));
    Record(blocks_, "ENDBLK", {"AcDbBlockEnd"}, "");
  }

  Release release() const { return release_; }

  Dxf& Line(double x1, double y1, double x2, double y2, const std::string& data) {
    return Entity("LINE", {"AcDbLine"}, Point(10, x1, y1) + Point(11, x2, y2) + data);
  }
  // An ARC with its angles in degrees, counter-clockwise from the start to the end.
  Dxf& Arc(double x, double y, double radius, double start, double end, const std::string& data) {
    return Entity("ARC", {"AcDbCircle"},
                  Point(10, x, y) + G(40, radius) + Marker("AcDbArc") + G(50, start) + G(51, end) + data);
  }
  Dxf& Circle(double x, double y, double radius, const std::string& data) {
    return Entity("CIRCLE", {"AcDbCircle"}, Point(10, x, y) + G(40, radius) + data);
  }
  Dxf& LwPolyline(const std::vector<Vertex>& vertices, bool closed, const std::string& data) {
    std::string groups = G(90, static_cast<double>(vertices.size())) + G(70, closed ? "1" : "0");
    for (const Vertex& v : vertices) groups += G(10, v.x) + G(20, v.y) + (v.bulge != 0 ? G(42, v.bulge) : "");
    return Entity("LWPOLYLINE", {"AcDbPolyline"}, groups + data);
  }
  // An old-style polyline: its own record with the item data, its VERTEX records and SEQEND. Flags (group 70): 1
  // closed, 4 spline-fitted, 8 3-D, 64 polyface mesh.
  Dxf& Polyline(int flags, const std::vector<Vertex>& vertices, const std::string& data) {
    const char* kind = (flags & 8) != 0 ? "AcDb3dPolyline" : (flags & 64) != 0 ? "AcDbPolyFaceMesh" : "AcDb2dPolyline";
    Entity("POLYLINE", {kind}, G(66, "1") + Point(10, 0, 0) + G(70, std::to_string(flags)) + data);
    for (const Vertex& v : vertices) {
      const char* vertex = (flags & 8) != 0                ? "AcDb3dPolylineVertex"
                           : (v.flags & 128) != 0 && (v.flags & 64) == 0 ? "AcDbFaceRecord"
                           : (flags & 64) != 0             ? "AcDbPolyFaceMeshVertex"
                                                           : "AcDb2dVertex";
      std::string groups = Point(10, v.x, v.y, v.z) + (v.bulge != 0 ? G(42, v.bulge) : "");
      groups += G(70, std::to_string(v.flags));
      if ((v.flags & 128) != 0 && (v.flags & 64) == 0) groups += G(71, "1") + G(72, "2") + G(73, "3");
      Entity("VERTEX", {"AcDbVertex", vertex}, groups);
    }
    return Entity("SEQEND", {}, "");
  }
  // An ELLIPSE: its centre at the origin, the end of its major axis, the minor axis's ratio, and the parameters (in
  // radians) of its start and end.
  Dxf& Ellipse(double majorX, double majorY, double ratio, double start, double end, const std::string& data) {
    return Entity("ELLIPSE", {"AcDbEllipse"},
                  Point(10, 0, 0) + Point(11, majorX, majorY) + G(40, ratio) + G(41, start) + G(42, end) + data);
  }
  // A SPLINE in the plan: flags (1 closed, 4 rational, 8 planar), degree, knots, control points and their weights.
  Dxf& Spline(int flags, int degree, const std::vector<double>& knots, const std::vector<Vertex>& points,
              const std::vector<double>& weights, const std::string& data) {
    std::string groups = Point(210, 0, 0, 1) + G(70, std::to_string(flags)) + G(71, std::to_string(degree)) +
                         G(72, std::to_string(knots.size())) + G(73, std::to_string(points.size())) + G(74, "0");
    for (double knot : knots) groups += G(40, knot);
    for (double weight : weights) groups += G(41, weight);
    for (const Vertex& p : points) groups += Point(10, p.x, p.y);
    return Entity("SPLINE", {"AcDbSpline"}, groups + data);
  }
  Dxf& Insert(double x, double y, const std::string& data) {
    return Entity("INSERT", {"AcDbBlockReference"}, G(2, "BLK") + Point(10, x, y) + data);
  }

  std::string Text() const {
    std::string text;
    if (release_ != kUnnamed) {
      text += G(0, "SECTION") + G(2, "HEADER") + G(9, "$ACADVER") + G(1, release_ == kR12 ? "AC1009" : "AC1015");
      if (release_ == kR2000) text += G(9, "$HANDSEED") + G(5, Hex(handle_));
      text += G(0, "ENDSEC");
    }
    text += G(0, "SECTION") + G(2, "BLOCKS") + blocks_ + G(0, "ENDSEC");
    text += G(0, "SECTION") + G(2, "ENTITIES") + entities_ + G(0, "ENDSEC") + G(0, "EOF");
    return text;
  }

 private:
  static std::string Hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
  }
  // A subclass marker among the groups, where the release has them.
  std::string Marker(const char* name) const { return release_ == kR2000 ? G(100, name) : std::string(); }
  Dxf& Entity(const std::string& type, const std::vector<const char*>& classes, const std::string& groups) {
    Record(entities_, type, classes, groups);
    return *this;
  }
  // A record: its type, for release 2000 its handle and "AcDbEntity", the layer 0, the markers of its classes, then
  // the groups.
  void Record(std::string& out, const std::string& type, const std::vector<const char*>& classes,
              const std::string& groups) {
    out += G(0, type);
    if (release_ == kR2000) out += G(5, Hex(handle_++)) + G(100, "AcDbEntity");
    out += G(8, "0");
    for (const char* name : classes) out += Marker(name);
    out += groups;
  }

  Release release_;
  int handle_ = 0x20;
  std::string blocks_;
  std::string entities_;
};

// ---- running cadhost ----

class CadHostBill : public ::testing::Test {
 protected:
  // Runs cadhost with the arguments; its exit code, its standard output and error in out_.
  int CadHost(const std::vector<std::string>& args) {
    qor::test::ProgramRun run = qor::test::RunProgram(qor::test::BinDir() + "/cadhost", args, temp_);
    out_ = run.out + run.err;
    return run.exitCode;
  }
  // Runs the table command on the drawing with the script in a fresh profile (or the last one, `again`); more
  // arguments (an output drawing) before the drawing's.
  int Run(const std::string& command, const std::string& drawing, const std::string& script, bool again = false,
          const std::vector<std::string>& more = {}) {
    if (!again) std::filesystem::remove_all(temp_ / "profile");
    std::vector<std::string> args = {"--profile", temp_ / "profile", "--script", temp_.Write("script.txt", script)};
    args.insert(args.end(), more.begin(), more.end());
    for (const std::string& word : {temp_.Write("bill.dxf", drawing), std::string("QvItemsEvaluateLoader.crx"),
                                    command}) {
      args.push_back(word);
    }
    return CadHost(args);
  }
  // The text export's file as shown: TABs as '|', without the CRs.
  std::string Exported() const {
    std::string shown;
    for (char ch : temp_.Read(temp_ / "profile/DAT/Evaluation.txt")) {
      if (ch == '\t') shown += '|';
      else if (ch != '\r') shown += ch;
    }
    return shown;
  }
  // Runs the command on the drawing, confirms the dialog and the export's notice; the exported text.
  std::string Bill(const std::string& command, const std::string& drawing, const std::string& steps = "") {
    const std::string dialog = command.rfind("TABS_QOR", 0) == 0 ? "14000" : "14007";
    EXPECT_EQ(Run(command, drawing, kPickAll + ("dialog " + dialog + "\n" + steps + "click IDOK\nmessagebox OK\n")), 0)
        << out_;
    return Exported();
  }
  // The texts (group 1) of the TEXT entities of a saved drawing, read as pairs of lines: a group code, its value.
  std::vector<std::string> DrawnTexts(const std::string& path) const {
    std::istringstream saved(temp_.Read(path));
    std::vector<std::string> texts;
    std::string code, value, entity;
    while (std::getline(saved, code) && std::getline(saved, value)) {
      if (!value.empty() && value.back() == '\r') value.pop_back();
      const int group = std::stoi(code);
      if (group == 0) entity = value;
      if (group == 1 && entity == "TEXT") texts.push_back(value);
    }
    return texts;
  }
  bool Shown(const std::string& line) const { return out_.find(line) != std::string::npos; }

  qor::test::TempDir temp_;
  std::string out_;
};

// A figure as the bill shows it, with two decimals.
inline std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace qor::evaluate::ui::test

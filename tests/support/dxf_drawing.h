// Drawing files written as the releases of the CAD write them, for tests that run commands on drawings of each
// release: group by group (G, Point), with the entities of the system's outlines and a block BLK the references name.
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace qor::test {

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

// A polyline's vertex: its point, the bulge to the next vertex and its flags (group 70 of a VERTEX).
struct Vertex {
  double x, y, z = 0, bulge = 0;
  int flags = 0;
};

// A drawing as a file of a release holds it, with the block BLK the references name: release 12 ("AC1009": no
// handles, no subclass markers; its polylines are all old-style ones, and it has no ellipse or spline), release
// 2000 ("AC1015": every record with its handle and its subclass markers), or no release named (no header).
class DxfDrawing {
 public:
  enum Release { kUnnamed, kR12, kR2000 };

  explicit DxfDrawing(Release release = kUnnamed) : release_(release) {
    Record(blocks_, "BLOCK", {"AcDbBlockBegin"}, G(2, "BLK") + G(70, "0") + Point(10, 0, 0));
    Record(blocks_, "LINE", {"AcDbLine"}, Point(10, 0, 0) + Point(11, 1, 0));
    Record(blocks_, "ENDBLK", {"AcDbBlockEnd"}, "");
  }

  Release release() const { return release_; }

  DxfDrawing& Line(double x1, double y1, double x2, double y2, const std::string& data) {
    return Entity("LINE", {"AcDbLine"}, Point(10, x1, y1) + Point(11, x2, y2) + data);
  }
  // An ARC with its angles in degrees, counter-clockwise from the start to the end.
  DxfDrawing& Arc(double x, double y, double radius, double start, double end, const std::string& data) {
    return Entity("ARC", {"AcDbCircle"},
                  Point(10, x, y) + G(40, radius) + Marker("AcDbArc") + G(50, start) + G(51, end) + data);
  }
  DxfDrawing& Circle(double x, double y, double radius, const std::string& data) {
    return Entity("CIRCLE", {"AcDbCircle"}, Point(10, x, y) + G(40, radius) + data);
  }
  // A lightweight polyline; flags (group 70): 1 closed, 128 the line type generated along it.
  DxfDrawing& LwPolyline(const std::vector<Vertex>& vertices, int flags, const std::string& data) {
    std::string groups = G(90, static_cast<double>(vertices.size())) + G(70, std::to_string(flags));
    for (const Vertex& v : vertices) groups += G(10, v.x) + G(20, v.y) + (v.bulge != 0 ? G(42, v.bulge) : "");
    return Entity("LWPOLYLINE", {"AcDbPolyline"}, groups + data);
  }
  // An old-style polyline: its own record with the item data, its VERTEX records and SEQEND. Flags (group 70): 1
  // closed, 4 spline-fitted, 8 3-D, 64 polyface mesh.
  DxfDrawing& Polyline(int flags, const std::vector<Vertex>& vertices, const std::string& data) {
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
  DxfDrawing& Ellipse(double majorX, double majorY, double ratio, double start, double end, const std::string& data) {
    return Entity("ELLIPSE", {"AcDbEllipse"},
                  Point(10, 0, 0) + Point(11, majorX, majorY) + G(40, ratio) + G(41, start) + G(42, end) + data);
  }
  // A SPLINE in the plan: flags (1 closed, 4 rational, 8 planar), degree, knots, control points and their weights.
  DxfDrawing& Spline(int flags, int degree, const std::vector<double>& knots, const std::vector<Vertex>& points,
              const std::vector<double>& weights, const std::string& data) {
    std::string groups = Point(210, 0, 0, 1) + G(70, std::to_string(flags)) + G(71, std::to_string(degree)) +
                         G(72, std::to_string(knots.size())) + G(73, std::to_string(points.size())) + G(74, "0");
    for (double knot : knots) groups += G(40, knot);
    for (double weight : weights) groups += G(41, weight);
    for (const Vertex& p : points) groups += Point(10, p.x, p.y);
    return Entity("SPLINE", {"AcDbSpline"}, groups + data);
  }
  // A SPLINE in the plan kept by its fit points alone (group 11), cubic, with the directions of its ends (groups 12
  // and 13) where given: flags 1 closed, 8 planar.
  DxfDrawing& FitSpline(int flags, const std::vector<Vertex>& fitPoints, const std::vector<Vertex>& endDirections,
                        const std::string& data) {
    std::string groups = Point(210, 0, 0, 1) + G(70, std::to_string(flags)) + G(71, "3") + G(72, "0") + G(73, "0") +
                         G(74, std::to_string(fitPoints.size()));
    if (endDirections.size() == 2) {
      groups += Point(12, endDirections[0].x, endDirections[0].y) + Point(13, endDirections[1].x, endDirections[1].y);
    }
    for (const Vertex& p : fitPoints) groups += Point(11, p.x, p.y);
    return Entity("SPLINE", {"AcDbSpline"}, groups + data);
  }
  DxfDrawing& Insert(double x, double y, const std::string& data) {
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
  DxfDrawing& Entity(const std::string& type, const std::vector<const char*>& classes, const std::string& groups) {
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

}  // namespace qor::test

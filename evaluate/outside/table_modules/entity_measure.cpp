// The measure of a picked entity (see entity_measure.h).
#include "entity_measure.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>
#include <vector>

namespace qor::outside {
namespace {

struct Vertex {
  double x = 0.0;
  double y = 0.0;
  double bulge = 0.0;  // tangent of a quarter of the arc's angle to the next vertex; 0 for a straight segment
};

// The segment from a to b: its length and its share of the enclosed area (the shoelace term plus, for an arc, the
// circular segment between the chord and the arc, signed as the bulge).
void AddSegment(const Vertex& a, const Vertex& b, double& length, double& twiceArea) {
  const double chord = std::hypot(b.x - a.x, b.y - a.y);
  twiceArea += a.x * b.y - b.x * a.y;
  if (a.bulge == 0.0 || chord == 0.0) {
    length += chord;
    return;
  }
  const double angle = 4.0 * std::atan(a.bulge);  // signed swept angle
  const double radius = chord / (2.0 * std::sin(std::fabs(angle) / 2.0));
  length += std::fabs(angle) * radius;
  const double segment = radius * radius * (std::fabs(angle) - std::sin(std::fabs(angle))) / 2.0;
  twiceArea += 2.0 * (angle > 0 ? segment : -segment);
}

EntityMeasure PolylineMeasure(const std::vector<Vertex>& vertices, bool closed) {
  if (vertices.size() < 2) return {};
  double length = 0.0;
  double twiceArea = 0.0;
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) AddSegment(vertices[i], vertices[i + 1], length, twiceArea);
  if (!closed) return {EntityMeasure::kLength, length};
  AddSegment(vertices.back(), vertices.front(), length, twiceArea);
  return {EntityMeasure::kArea, std::fabs(twiceArea) / 2.0};
}

}  // namespace

EntityMeasure MeasureEntity(const resbuf_16* chain) {
  std::string_view type;
  std::string_view record;
  std::vector<Vertex> vertices;
  bool closed = false;
  bool haveStart = false;
  bool haveEnd = false;
  double start[3] = {}, end[3] = {}, radius = 0.0, startAngle = 0.0, endAngle = 0.0;
  for (const resbuf_16* node = chain; node != nullptr && node->code != 1001; node = node->next) {
    if (node->code == 0) {
      record = node->value.text != nullptr ? node->value.text : "";
      if (type.empty()) type = record;
      continue;
    }
    const bool head = record == type;
    if (node->code == 10) {
      if (type == "LWPOLYLINE" || (type == "POLYLINE" && record == "VERTEX")) {
        vertices.push_back({node->value.point[0], node->value.point[1], 0.0});
      } else if (head) {
        std::memcpy(start, node->value.point, sizeof start);
        haveStart = true;
      }
    } else if (node->code == 11 && head) {
      std::memcpy(end, node->value.point, sizeof end);
      haveEnd = true;
    } else if (node->code == 42 && !vertices.empty() &&
               (type == "LWPOLYLINE" || (type == "POLYLINE" && record == "VERTEX"))) {
      vertices.back().bulge = node->value.real;
    } else if (node->code == 70 && head && (type == "LWPOLYLINE" || type == "POLYLINE")) {
      closed = (node->value.int16 & 1) != 0;
    } else if (node->code == 40 && head) {
      radius = node->value.real;
    } else if (node->code == 50 && head) {
      startAngle = node->value.real;
    } else if (node->code == 51 && head) {
      endAngle = node->value.real;
    }
  }
  if (type == "LINE" && haveStart && haveEnd) {
    return {EntityMeasure::kLength, std::hypot(end[0] - start[0], end[1] - start[1], end[2] - start[2])};
  }
  if (type == "LWPOLYLINE" || type == "POLYLINE") return PolylineMeasure(vertices, closed);
  if (type == "CIRCLE" && radius > 0.0) return {EntityMeasure::kArea, std::numbers::pi * radius * radius};
  if (type == "ARC" && radius > 0.0) {
    // The host holds angles in radians.
    double swept = std::fmod(endAngle - startAngle, 2.0 * std::numbers::pi);
    if (swept <= 0.0) swept += 2.0 * std::numbers::pi;
    return {EntityMeasure::kLength, radius * swept};
  }
  return {};
}

}  // namespace qor::outside

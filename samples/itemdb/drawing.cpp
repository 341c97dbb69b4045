/*
 * Turns simple shapes into one flat chain of typed groups. Each shape starts with Begin, which
 * pushes the entity's type, layer and subclass markers, and then adds its own geometry; Connection
 * gets there through Line. Groups are only ever appended, so an entity ends where the next group 0
 * starts, and the order of calls is the order of the entities.
 */
#include "drawing.h"

#include <numbers>

namespace qor::samples {

using itemdb::IntGroup;
using itemdb::PointGroup;
using itemdb::RealGroup;
using itemdb::TextGroup;

double Rad(double degrees) { return degrees / 180.0 * std::numbers::pi; }

void Drawing::Begin(const char* type, const char* layer, int colour, const char* subclass, const char* linetype) {
  groups_.push_back(TextGroup(0, type));
  groups_.push_back(TextGroup(100, "AcDbEntity"));
  groups_.push_back(TextGroup(8, layer));
  // Linetype and colour are written only when given. A null linetype or a negative colour leaves
  // its group out, so the entity names none of its own.
  if (linetype != nullptr) groups_.push_back(TextGroup(6, linetype));
  if (colour >= 0) groups_.push_back(IntGroup(62, colour));
  groups_.push_back(TextGroup(100, subclass));
}

void Drawing::Line(Pt a, Pt b, const char* layer, int colour) {
  Begin("LINE", layer, colour, "AcDbLine");
  groups_.push_back(PointGroup(10, a.x, a.y, 0));
  groups_.push_back(PointGroup(11, b.x, b.y, 0));
}

void Drawing::Arc(Pt centre, double radius, double startDegrees, double endDegrees, const char* layer) {
  Begin("ARC", layer, -1, "AcDbCircle");
  groups_.push_back(PointGroup(10, centre.x, centre.y, 0));
  groups_.push_back(RealGroup(40, radius));
  // An arc is a circle's data followed by its own marker and angles, so this marker has to stand
  // between the radius and the angles.
  groups_.push_back(TextGroup(100, "AcDbArc"));
  groups_.push_back(RealGroup(50, Rad(startDegrees)));
  groups_.push_back(RealGroup(51, Rad(endDegrees)));
}

void Drawing::Circle(Pt centre, double radius, const char* layer) {
  Begin("CIRCLE", layer, -1, "AcDbCircle");
  groups_.push_back(PointGroup(10, centre.x, centre.y, 0));
  groups_.push_back(RealGroup(40, radius));
}

void Drawing::Polyline(const std::vector<Pt>& points, bool closed, const char* layer) {
  Begin("LWPOLYLINE", layer, -1, "AcDbPolyline");
  groups_.push_back(IntGroup(90, static_cast<int>(points.size())));
  groups_.push_back(IntGroup(70, closed ? 1 : 0));
  for (const Pt& p : points) groups_.push_back(PointGroup(10, p.x, p.y, 0));
}

void Drawing::Text(Pt at, double height, const std::string& text, const char* layer) {
  Begin("TEXT", layer, -1, "AcDbText");
  groups_.push_back(PointGroup(10, at.x, at.y, 0));
  groups_.push_back(RealGroup(40, height));
  groups_.push_back(TextGroup(1, text));
  // A text entity carries its marker twice, before and after its data.
  groups_.push_back(TextGroup(100, "AcDbText"));
}

void Drawing::Axis(Pt a, Pt b) {
  Begin("LINE", "AXIS", -1, "AcDbLine", "CENTER");
  groups_.push_back(PointGroup(10, a.x, a.y, 0));
  groups_.push_back(PointGroup(11, b.x, b.y, 0));
}

void Drawing::Connection(Pt at, Pt direction) {
  Line(at, {at.x + 50 * direction.x, at.y + 50 * direction.y}, "DEFPOINTS", 7);
}

}  // namespace qor::samples

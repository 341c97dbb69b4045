// Section labels and dimension texts: the segments' axes with their item data, the labels beside them and the sizes
// of the placed parts.
#include <cmath>
#include <cstdio>

#include "route/entity_chains.h"
#include "route/number_text.h"
#include "route/resbuf_chain.h"
#include "route/route_design.h"
#include "route/route_segment.h"

using qor::route::TextToDouble;

namespace {

constexpr double kTwoPi = 2.0 * M_PI;
// The first three are horizontal positions, the last three vertical ones. They share values and
// are plain ints, so swapped arguments would compile unnoticed.
constexpr int kLeft = 0;
constexpr int kCentre = 1;
constexpr int kRight = 2;
constexpr int kBaseline = 0;
constexpr int kMiddle = 2;
constexpr int kTop = 3;

// Gives a unit vector, so a distance handed to Moved with it is a true length.
Vector3D Turned(double angle) { return Vector3D(std::cos(angle), std::sin(angle), 0.0); }

// The distance counts in lengths of direction, which therefore has to be normalized first.
Point3D Moved(const Point3D& p, const Vector3D& direction, double distance) {
  return Point3D(p.x + direction.x * distance, p.y + direction.y * distance, p.z + direction.z * distance);
}

// The host's view of a drawing vector (unchanged without the host's slot).
Vector3D ToView(const Export2D* host, Vector3D v) {
  if (host != nullptr && host->TransVector != nullptr) host->TransVector(v, 1);
  return v;
}

// The callers' tests against pi / 2 and 3 pi / 2 rely on an angle counted from 0 up to 2 pi.
double AngleAboutZ(const Vector3D& v) { return Vector3D::XAxis.AngleAround(v, Vector3D::ZAxis); }

// The angle of the host's view: its X axis seen from the drawing.
double ViewRotation(const Export2D* host) { return AngleAboutZ(ToView(host, Vector3D::XAxis)); }

// The angle at which a text along v reads from left to right, and whether it had to be turned by pi.
double ReadableAngle(const Export2D* host, const Vector3D& v, bool& flipped) {
  double a = AngleAboutZ(ToView(host, v));
  // A text at exactly 90 degrees stays, one at 270 degrees is turned to 90.
  flipped = a > M_PI / 2 && a <= 3 * M_PI / 2;
  if (flipped) a += M_PI;
  if (a >= kTwoPi) a -= kTwoPi;
  // The test was made in the view, but the text is placed in the drawing, so the view's rotation
  // comes off again. A direction seen at 200 degrees in a view turned by 30 goes to 380, then 20,
  // then -10.
  return a - ViewRotation(host);
}

// Writes texts in one style through the host, each with the stamp.
class TextWriter {
 public:
  // Only references are kept, so design and style must outlive the writer.
  TextWriter(const RouteDesign& design, const RouteDesign::LabelStyle& style) : design_(design), style_(style) {}

  void Write(const std::string& text, const Point3D& at, double rotation, int horizontal, int vertical) const {
    WriteOn(text, at, rotation, horizontal, vertical, style_.Layer, style_.Colour);
  }
  // Takes its own layer and colour; height, width factor and text style still come from the label
  // style.
  void WriteOn(const std::string& text, const Point3D& at, double rotation, int horizontal, int vertical,
               const std::string& layer, std::int32_t colour) const {
    const Export2D* host = design_.Host;
    if (host == nullptr || host->EntMake == nullptr) return;
    ResbufChain chain = BuildTextEntity(text.c_str(), style_.Height, style_.WidthFactor, rotation, at.x, at.y,
                                        layer.c_str(), style_.Style.c_str(), horizontal, vertical, colour);
    if (!chain) return;
    // A working pointer for the call below, while chain goes on owning the list it hands to the
    // host.
    resbuf_16* head = chain.get();
    design_.AppendAltitudeXdata(&head);
    host->EntMake(chain.get(), 0);
  }
  double Height() const { return style_.Height; }

 private:
  const RouteDesign& design_;
  const RouteDesign::LabelStyle& style_;
};

// The format must hold exactly one conversion for a double. Results over 63 characters are cut.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A text beyond the end of a segment (or beyond its start, with the direction reversed, for side 1): 2 h out along
// the direction, right-aligned when the text had to be turned.
void WriteBeyondEnd(const TextWriter& writer, const Export2D* host, const RouteSegment& segment, std::int32_t side,
                    const std::string& text, int vertical, double shiftUp) {
  Vector3D direction = segment.AxisEnd - segment.AxisStart;
  Point3D base = segment.AxisEnd;
  if (side == 1) {
    base = segment.AxisStart;
    direction.Negate();
  }
  // Needed so that the step below is 2 h whatever the segment's length: 5 units for a height of
  // 2.5.
  direction.Normalize();
  bool flipped = false;
  const double a = ReadableAngle(host, direction, flipped);
  Point3D at = Moved(base, direction, 2 * writer.Height());
  // Shifts across the text as it is read, so a positive value is above it even when the text was
  // turned.
  at = Moved(at, Turned(a + M_PI / 2), shiftUp);
  // A turned text reads back towards the segment. Right alignment puts its end at the base point,
  // so it still extends away from the segment.
  writer.Write(text, at, a, flipped ? kRight : kLeft, vertical);
}

}  // namespace

// Draws each segment's axis with its item data and, if labels are wanted, the texts chosen by
// DescFlags. The loss totals follow once after the loop, because they belong to a single terminal
// segment.
void RouteDesign::WriteSegmentLabels(const LabelStyle& style, const std::string& axisLayer, bool labels) {
  const TextWriter writer(*this, style);
  const double h = style.Height;
  const RouteSegment* totalSegment = nullptr;
  for (std::int32_t index = 0; index < Sections.GetSize(); ++index) {
    const RouteSegment* segment = Sections.GetAt(index);
    if (segment == nullptr) continue;
    if (Host != nullptr && Host->EntMake != nullptr) {
      ResbufChain axis = BuildLineEntity(segment->AxisStart, segment->AxisEnd, axisLayer.c_str(), nullptr, 1.0);
      if (axis) {
        resbuf_16* head = axis.get();
        // The item data are hung behind the line's last node. release gives them up to the axis
        // chain, so they have one owner.
        ResbufTail(&head)->next = segment->WriteXdata().release();
        AppendAltitudeXdata(&head);
        Host->EntMake(axis.get(), 0);
      }
    }
    // Without labels totalSegment also stays null, which ends the method right after the loop.
    if (!labels) continue;
    if ((DescFlags & (kLabelNumber | kLabelVelocity)) != 0) {
      bool flipped = false;
      const double a = ReadableAngle(Host, segment->AxisEnd - segment->AxisStart, flipped);
      Point3D at((segment->AxisStart.x + segment->AxisEnd.x) / 2, (segment->AxisStart.y + segment->AxisEnd.y) / 2,
                 (segment->AxisStart.z + segment->AxisEnd.z) / 2);
      const Vector3D up = Turned(a + M_PI / 2);
      if ((DescFlags & kLabelNumber) != 0) {
        // at is carried on to the velocity text: with both labels the number sits 1.5 h and the
        // velocity 3 h from the axis; a velocity alone sits at 1.5 h.
        at = Moved(at, up, 1.5 * h);
        char number[64];
        // Index counts from 0, the printed number from 1.
        std::snprintf(number, sizeof number, "%s%d", LastPrefix.c_str(), segment->Index + 1);
        writer.WriteOn(number, at, a, kCentre, kBaseline, kNumberLayer, -1);
      }
      if ((DescFlags & kLabelVelocity) != 0) {
        at = Moved(at, up, 1.5 * h);
        writer.Write(Format("%.2f m/s", segment->Dimensions->Velocity), at, a, kCentre, kBaseline);
      }
    }
    // If several segments have a terminal, the last one in the list carries the totals.
    if (segment->Terminal && (DescFlags & (kLabelRouteTotal | kLabelPathTotal)) != 0) totalSegment = segment;
    const RouteAirData* air = segment->Air.Get();
    if (air == nullptr) continue;
    // A segment's flow method selects one of two labels: continued air data get the summed flow,
    // the others their own flow beyond the end.
    if ((DescFlags & kLabelOwnFlow) != 0 && air->FlowMethod != RouteAirData::kContinued) {
      const std::string flow = Format(SystemIndex != 0 ? "+%.0fm3/h" : "-%.0fm3/h", air->Flow());
      WriteBeyondEnd(writer, Host, *segment, air->Side, flow, kMiddle, 0.0);
    }
    if ((DescFlags & kLabelSummedFlow) != 0 && air->FlowMethod == RouteAirData::kContinued) {
      // The 1.5 h are added before the host transforms the point, so the offset goes through the
      // transform too.
      Point3D at(air->StartPoint.x, air->StartPoint.y + 1.5 * h, air->StartPoint.z);
      if (Host != nullptr && Host->TransPoint != nullptr) Host->TransPoint(at, 1);
      writer.Write(Format("%.0fm3/h", air->Flow()), at, AngleAboutZ(ToView(Host, Vector3D::XAxis)), kCentre,
                   kBaseline);
    }
  }

  // No totals are written until at least one part is listed.
  if (totalSegment == nullptr || ObjectLists.Parts.GetCount() == 0) return;
  const std::string pathTotal = LossTotalText(true);
  const std::string routeTotal = LossTotalText(false);
  const std::int32_t side = totalSegment->Terminal->Side;
  const bool path = (DescFlags & kLabelPathTotal) != 0;
  const bool route = (DescFlags & kLabelRouteTotal) != 0;
  // Two totals share one base point: the path total stands 0.2 h above the line and the route
  // total hangs 0.2 h below it. A single total is centred on the line.
  if (path && route) {
    WriteBeyondEnd(writer, Host, *totalSegment, side, pathTotal, kBaseline, 0.2 * h);
    WriteBeyondEnd(writer, Host, *totalSegment, side, routeTotal, kTop, -0.2 * h);
  } else {
    WriteBeyondEnd(writer, Host, *totalSegment, side, path ? pathTotal : routeTotal, kMiddle, 0.0);
  }
}

// The five extra losses count in both totals; only the sections summed differ. Extras of 15,
// friction 20.5 and local losses 4.25 give "39.75Pa".
std::string RouteDesign::LossTotalText(bool longestPath) const {
  const double extra = TextToDouble(LastLoss1) + TextToDouble(LastLoss2) + TextToDouble(LastLoss3) +
                       TextToDouble(LastLoss4) + TextToDouble(LastLoss5);
  double friction = 0.0, local = 0.0;
  SumSectionLosses(longestPath ? &LongestPath : &Sections, friction, local);
  return Format("%.2fPa", extra + friction + local);
}

// Writes one or two texts at right angles to along, the first above the point and the second below
// it. An empty second text is left out.
void RouteDesign::WriteSizeTexts(const Point3D& at, const Vector3D& along, const std::string& first,
                                 const std::string& second, const LabelStyle& style) const {
  const TextWriter writer(*this, style);
  const double h = style.Height;
  const double view = ViewRotation(Host);
  double m = AngleAboutZ(ToView(Host, along.Perpendicular()));
  double offset = m + M_PI / 2;
  // A text that would read backwards is turned by pi, and the offset is turned with it so that it
  // stays 90 degrees ahead of the text. From m = 180 and offset = 270 degrees come 360 and 90.
  if (m > M_PI / 2 && m <= 3 * M_PI / 2) {
    m += M_PI;
    offset -= M_PI;
  }
  if (m > kTwoPi) m -= kTwoPi;
  if (offset < 0) offset += kTwoPi;
  m -= view;
  offset -= view;
  const Vector3D u = Turned(offset);
  writer.Write(first, Moved(at, u, 0.2 * h), m, kCentre, kBaseline);
  if (!second.empty()) writer.Write(second, Moved(at, u, -0.2 * h), m, kCentre, kTop);
}

void RouteDesign::WriteDimensionTexts(const LabelStyle& style) {
  for (NodeList* node = ObjectLists.Objects.GetHead(); node != nullptr; node = node->GetNext()) {
    // The list is linked through the base type, so nodes of another type come out null here and
    // are skipped.
    const auto* object = dynamic_cast<const RouteObject*>(node);
    if (object == nullptr || object->PlacedFlag != 1) continue;
    const RouteDimensions& record = *object->Dimensions;
    const bool rectangular = record.PipeType == RouteDimensions::kRectangular;
    Vector3D g;
    const RouteSegment* segment = Sections.GetAt(object->SegmentIndex);
    // Only keys below AutoPositionCount are shifted by their segment's axis offset.
    if (segment != nullptr && object->Key < AutoPositionCount) segment->AxisOffset(g, UnitsPerMetre());
    const Point3D at(object->StartPoint.x + g.x, object->StartPoint.y + g.y, object->StartPoint.z + g.z);
    if (rectangular) {
      // Sizes are rounded to whole numbers, so "250.4" is shown as "250".
      WriteSizeTexts(at, object->Direction, Format("%.0f", TextToDouble(record.GetWidth(RouteDimensions::kChosen))),
                     Format("%.0f", TextToDouble(record.GetHeight(RouteDimensions::kChosen))), style);
    } else {
      // "%%c" is the drawing's code for the diameter sign. It is joined on outside Format because
      // a printf format would reduce the two percent signs to one.
      WriteSizeTexts(at, object->Direction,
                     "%%c" + Format("%.0f", TextToDouble(record.GetDiameter(RouteDimensions::kChosen))), "", style);
    }
  }
}

// Route items built the way the route editor builds them, at any number of drawing units per metre: every
// coordinate is given in millimetres and scaled by units per metre / 1000, while the size texts stay millimetres.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "acge/point3d.h"
#include "route/route_context.h"
#include "route/route_item.h"

namespace qor::route::test {

class ItemFactory {
 public:
  explicit ItemFactory(int unitsPerMetre)
      : unitsPerMetre_(unitsPerMetre), context_(RouteContext::ForEditor(unitsPerMetre, "")) {}

  int UnitsPerMetre() const { return unitsPerMetre_; }
  const RouteContext& Context() const { return context_; }
  // Millimetres to drawing units.
  double U(double mm) const { return mm * unitsPerMetre_ / 1000.0; }
  AcGePoint3d P(double x, double y) const { return AcGePoint3d(U(x), U(y), 0.0); }

  std::unique_ptr<RouteItem> Item(std::int32_t typeCode, bool rectangular) const {
    auto item = std::make_unique<RouteItem>(unitsPerMetre_, 0, &context_);
    item->TypeCode = typeCode;
    item->Dimensions->PipeType = rectangular ? 2 : 38;
    item->Placement.SetIdentity();
    item->Direction = Vector3D(1, 0, 0);
    return item;
  }

  // Gives the item a parameter (name and value), keeping the tag and value texts.
  static void AddParameter(RouteItem& item, const std::string& name, const std::string& value) {
    item.ParameterNames.push_back(name);
    item.ParameterTexts.push_back(value);
    item.ParameterTags += "#" + name + "/";
    item.ParameterValues += value + "/";
  }

  // A connector in the slot with its edges (millimetres), its direction and its parameter names and values.
  RouteConnector& Connect(RouteItem& item, int slot, AcGePoint3d firstMm, AcGePoint3d secondMm,
                          const AcGeVector3d& direction, const std::string& names, const std::string& values) const {
    auto connector = std::make_unique<RouteConnector>(slot);
    connector->Name = RouteItem::SlotName(slot);
    connector->NameText = names;
    connector->ValueText = values;
    connector->Direction = direction;
    const AcGePoint3d first = P(firstMm.x, firstMm.y);
    const AcGePoint3d second = P(secondMm.x, secondMm.y);
    connector->DefFirst = Point3D(first.x + (second.x - first.x) / 2, first.y + (second.y - first.y) / 2, 0);
    connector->DefSecond = connector->DefFirst;
    item.Connector[slot] = std::move(connector);
    item.SetConnectorEdges(first, second, slot);
    return *item.Connector[slot];
  }

  // A round straight duct along X from x0 to x1 (mm) on the axis y = 0, diameter d; starts at A's axis point.
  std::unique_ptr<RouteItem> RoundDuct(double x0, double x1, double d) const {
    auto duct = Item(RouteItem::kStraightDuct, false);
    const std::string size = std::to_string(static_cast<int>(d));
    AddParameter(*duct, "d", size);
    AddParameter(*duct, "L", std::to_string(static_cast<int>(x1 - x0)) + ".000");
    duct->Dimensions->SetDiameter(size, 0);
    duct->Dimensions->SetDiameter(size, 1);
    Connect(*duct, RouteItem::kA, {x0, d / 2, 0}, {x0, -d / 2, 0}, AcGeVector3d::kXAxis, "#d", size);
    Connect(*duct, RouteItem::kB, {x1, d / 2, 0}, {x1, -d / 2, 0}, AcGeVector3d::kXAxis, "#d", size);
    duct->SetStartPoint(Point3D(U(x0), 0, 0));
    duct->Placement.SetTranslation(duct->StartPoint);
    duct->SetAlignment(RouteConnector::kAxis);
    return duct;
  }

  // A rectangular straight duct along X from x0 to x1 (mm), first edges on y = y0, second edges on y0 + width,
  // height b; starts at A's first edge.
  std::unique_ptr<RouteItem> RectDuct(double x0, double x1, double y0, double width, double height,
                                      std::int32_t alignment) const {
    auto duct = Item(RouteItem::kStraightDuct, true);
    const std::string a = std::to_string(static_cast<int>(width));
    const std::string b = std::to_string(static_cast<int>(height));
    AddParameter(*duct, "A", a);
    AddParameter(*duct, "B", b);
    AddParameter(*duct, "L", std::to_string(static_cast<int>(x1 - x0)) + ".000");
    duct->Dimensions->FixedSide = 0;
    duct->Dimensions->SetWidth(a, 0);
    duct->Dimensions->SetHeight(b, 0);
    Connect(*duct, RouteItem::kA, {x0, y0, 0}, {x0, y0 + width, 0}, AcGeVector3d::kXAxis, "#A/#B", a + "/" + b);
    Connect(*duct, RouteItem::kB, {x1, y0, 0}, {x1, y0 + width, 0}, AcGeVector3d::kXAxis, "#A/#B", a + "/" + b);
    duct->SetStartPoint(Point3D(U(x0), U(y0), 0));
    duct->Placement.SetTranslation(duct->StartPoint);
    duct->SetAlignment(alignment);
    duct->Connector[RouteItem::kA]->Alignment = alignment;
    duct->Connector[RouteItem::kB]->Alignment = alignment;
    return duct;
  }

 private:
  int unitsPerMetre_;
  RouteContext context_;
};

}  // namespace qor::route::test

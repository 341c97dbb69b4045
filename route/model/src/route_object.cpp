/*
 * Holds a placed object of the route: its position, its size records and its links to a preview
 * entity and a label. An object made by the copying constructor is a snapshot. It shares the
 * entity and label pointers with its source but has its own size records, and snapshot_ keeps it
 * from suppressing or transforming what it shares.
 */
#include "route/route_object.h"

// The record is created at once because the size methods use Dimensions without a null test.
RouteObject::RouteObject(std::int32_t kind) : Kind(kind), Dimensions(std::make_unique<RouteDimensions>()) {}

// The list base starts afresh, so the copy does not take over the source's links. bothVariants is
// passed on to the copies of the size records.
RouteObject::RouteObject(const RouteObject& source, bool bothVariants)
    : NodeList(),
      Kind(source.Kind),
      Entity(source.Entity),
      Key(source.Key),
      SegmentIndex(source.SegmentIndex),
      Side(source.Side),
      Direction(source.Direction),
      PlacedFlag(source.PlacedFlag),
      HideValue(source.HideValue),
      Dimensions(source.Dimensions ? std::make_unique<RouteDimensions>(*source.Dimensions, bothVariants) : nullptr),
      SavedDimensions(source.SavedDimensions
                          ? std::make_unique<RouteDimensions>(*source.SavedDimensions, bothVariants)
                          : nullptr),
      Label(source.Label),
      TypeCode(source.TypeCode),
      Description(source.Description),
      StartPoint(source.StartPoint),
      EndPoint(source.EndPoint),
      snapshot_(true) {}

// Only an original suppresses its entity; the end of a snapshot leaves the drawing as it is.
RouteObject::~RouteObject() {
  if (Entity != nullptr && !snapshot_) Entity->Suppress(true);
}

// A null record leaves the present sizes in place.
void RouteObject::SetDimensions(const RouteDimensions* record, bool bothVariants) {
  if (record == nullptr) return;
  // The copy is made before the old record goes, so the record may be the object's own.
  Dimensions = std::make_unique<RouteDimensions>(*record, bothVariants);
}

// The three setters write index 1, whereas GetSizeText reads index 0.
void RouteObject::SetDiameterText(const std::string& text) { Dimensions->SetDiameter(text, 1); }
void RouteObject::SetWidthText(const std::string& text) { Dimensions->SetWidth(text, 1); }
void RouteObject::SetHeightText(const std::string& text) { Dimensions->SetHeight(text, 1); }

void RouteObject::SetSizeTexts(const std::string& diameter, const std::string& width, const std::string& height) {
  SetDiameterText(diameter);
  SetWidthText(width);
  SetHeightText(height);
}

const std::string& RouteObject::GetDiameterText() const { return Dimensions->GetDiameter(RouteDimensions::kChosen); }
const std::string& RouteObject::GetWidthText() const { return Dimensions->GetWidth(RouteDimensions::kChosen); }
const std::string& RouteObject::GetHeightText() const { return Dimensions->GetHeight(RouteDimensions::kChosen); }

// For a rectangular record this is the width alone.
const std::string& RouteObject::GetSizeText() const {
  return Dimensions->PipeType == RouteDimensions::kRectangular ? Dimensions->GetWidth(0) : Dimensions->GetDiameter(0);
}

const std::string& RouteObject::GetTypeMatch() const { return Dimensions->TypeMatch; }

// Also resets the height coordinate to 0.
void RouteObject::SetStartXY(double x, double y) { StartPoint = Point3D(x, y, 0.0); }

// The shift is subtracted: a start of (100,50) shifted by (10,0) becomes (90,50).
void RouteObject::ShiftStart(double dx, double dy) {
  StartPoint.x -= dx;
  StartPoint.y -= dy;
}

// Moves the start and the label, whereas TransformWithEntity moves the start and a line entity.
// Both transform StartPoint, so calling both with one matrix would apply it twice.
void RouteObject::Transform(const Matrix4x4& m) {
  StartPoint.Transform(m);
  if (Label != nullptr && !snapshot_) Label->Transform(m);
}

void RouteObject::TransformWithEntity(const Matrix4x4& m) {
  StartPoint.Transform(m);
  if (Entity != nullptr && !snapshot_ && Entity->GetShape() == RoutePreviewEntity::Shape::kLine) {
    Entity->Transform(m);
  }
}

// Returns the first object with the key, or null if the list is null or holds none.
RouteObject* FindRouteObject(std::int32_t key, NodeList* list) {
  if (list == nullptr) return nullptr;
  for (NodeList* node = list->GetHead(); node != nullptr; node = node->GetNext()) {
    auto* object = dynamic_cast<RouteObject*>(node);
    if (object != nullptr && object->Key == key) return object;
  }
  return nullptr;
}

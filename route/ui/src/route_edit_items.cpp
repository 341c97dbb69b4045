// The route editor's items: identity in the item database, connectors and parts, placement from the block
// reference, and neighbour links.
#include <cmath>
#include <string>

#include "acge/matrix3d.h"
#include "acge/plane.h"
#include "route/geometry_conversions.h"
#include "route/item_data.h"
#include "route/item_query_text.h"
#include "route/number_text.h"
#include "route/route_edit_dlg.h"
#include "route/route_edit_geometry.h"
#include "route/route_module_app.h"
#include "scene/item_recordset.h"

namespace {

struct Family {
  const char* prefix;
  const char* typeMatch;
  int pipeType;
};
constexpr Family kFamilies[] = {
    {"VPH", "VPH*", 2}, {"VPS", "VPS*", 38}, {"VPK", "VPK*", 54}, {"TPT", "TPT*", 54}, {"VPF", "VPF*", 70},
};

// A scale of -1 within this tolerance mirrors the item.
constexpr double kMirrorTolerance = 1e-4;

bool IsMirrorScale(double scale) { return std::fabs(scale + 1.0) < kMirrorTolerance; }

// The INSERT's values of its own records (extended data left out).
struct InsertValues {
  double x = 0.0, y = 0.0, scaleX = 1.0, scaleY = 1.0, rotation = 0.0;
  std::string layer;
};

InsertValues ReadInsertValues(const resbuf_16* insert) {
  InsertValues values;
  for (const resbuf_16* node = insert; node != nullptr && node->code < 1000; node = node->next) {
    if (node != insert && node->code == 0) break;
    switch (node->code) {
      case 8: values.layer = node->value.text != nullptr ? node->value.text : ""; break;
      case 10: values.x = node->value.point[0], values.y = node->value.point[1]; break;
      case 41: values.scaleX = node->value.real; break;
      case 42: values.scaleY = node->value.real; break;
      case 50: values.rotation = node->value.real; break;
      default: break;
    }
  }
  return values;
}

// Group 10 of a record (x, y; z 0), the origin when it has none.
Point3D BasePoint(const resbuf_16* record) {
  for (const resbuf_16* node = record; node != nullptr; node = node->next) {
    if (node->code == 10) return Point3D(node->value.point[0], node->value.point[1], 0.0);
  }
  return Point3D();
}

}  // namespace

bool CRouteEditDlg::LoadItemFromInsert(const resbuf_16* insert, RouteItem& item) {
  item.InsertionMarker = qor::route::ReadInsertionMarker(insert);
  std::string id;
  XdataFindValue(insert, 1001, "QOR_DATA", id);
  item.ItemId = id;
  std::string type;
  XdataGetValue(insert, "_TYPE", type);
  item.TypeCode = qor::route::TextToInt(type);
  item.Key = item.TypeCode == RouteItem::kStraightDuct ? nextKey : nextKey + kFittingKeyBase;
  const Family* family = nullptr;
  for (const Family& f : kFamilies) {
    if (id.compare(0, 3, f.prefix) == 0) family = &f;
  }
  if (family == nullptr || recordset == nullptr) return false;
  item.Dimensions->TypeMatch = family->typeMatch;
  item.Dimensions->PipeType = family->pipeType;
  const std::string filter =
      "ID LIKE " + qor::route::QuotedPattern(id) + " AND (Type=" + std::to_string(item.TypeCode) + ")";
  if (recordset->FindFirst(filter.c_str()) != kItemDbOk) return false;
  int recordId = -1;
  recordset->GetRecordId(&recordId);
  item.RecordId = recordId;
  recordset->GoToRecord(recordId);
  nextKey += 3;
  return true;
}

bool CRouteEditDlg::ParseParameterTable(int variant, RouteItem& item, PartConnectionArray& connections) {
  if (!ReadPartConnections(recordset, variant, nullptr, connections)) return false;
  for (std::size_t i = 0; i < connections.GetCount(); ++i) {
    item.SetConnectorText(connections[i].name, connections[i].size);
  }
  return true;
}

bool CRouteEditDlg::LoadItemParts(const resbuf_16* insert, RouteItem& item) {
  qor::route::ReadItemConnectors(insert, item);
  PartConnectionArray connections;
  if (!ParseParameterTable(item.InsertionMarker, item, connections)) return false;
  partList = std::make_unique<PartList>(recordset, context);
  if (!partList->Load()) {
    partList.reset();
    return false;
  }
  BSTR id = nullptr;
  recordset->GetItemId(&id);
  partList->LoadLast(id);  // frees the ID
  partList->ApplyToItem(insert, &widthCombo, &heightCombo, &diameterCombo, &item);
  return true;
}

void CRouteEditDlg::LinkNeighbours(RouteItem& item, bool clear) {
  if (clear) item.Neighbour.fill(nullptr);
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* other = dynamic_cast<RouteItem*>(node);
    if (other != nullptr && other != &item) item.LinkNeighbour(other);
  }
}

std::unique_ptr<RouteItem> CRouteEditDlg::MakeItem(const EntityData& data) {
  const resbuf_16* insert = data.GetChain();
  auto item = std::make_unique<RouteItem>(unitsPerMetre, 0, &context);
  item->Owner = this;
  if (!LoadItemFromInsert(insert, *item)) return nullptr;
  item->Alignment = RouteConnector::kAxis;
  std::string position;
  if (item->IsRectangular() && XdataFindValue(insert, 1000, "_POSITION", position) == 1) {
    item->Dimensions->Position = qor::route::TextToInt(position);
    constexpr int kSideOfPosition[] = {RouteConnector::kSecondEdge, RouteConnector::kAxis, RouteConnector::kFirstEdge};
    const int p = item->Dimensions->Position;
    if (p >= 0 && p <= 2) item->Alignment = kSideOfPosition[p];
  }
  LoadItemParts(insert, *item);

  if (CRouteModuleApp* app = CRouteModuleApp::Current()) {
    resbuf_16* geometry = nullptr;
    resbuf_16* itemData = nullptr;
    int options[5] = {0, 0, 0, 0, 1};
    app->PartWizard.GetResbufEx(recordset, item->InsertionMarker, &geometry, &itemData, options, 5,
                                item->ParameterTags.c_str(), item->ParameterValues.c_str(), 0, nullptr, nullptr);
    item->DefinitionChain = CopyChain(geometry);
    item->UpdatePointsXdata(insert, itemData);
    app->PartWizard.Free();
  }

  const InsertValues values = ReadInsertValues(insert);
  Point3D base = data.MoreChains().empty() ? Point3D() : BasePoint(data.MoreChains()[0]);
  item->SetStartXY(values.x, values.y);
  item->SetLayer(values.layer.empty() ? nullptr : values.layer.c_str());
  item->Rotation = values.rotation;
  item->ScaleX = values.scaleX * 1000.0 / unitsPerMetre;
  item->ScaleY = values.scaleY * 1000.0 / unitsPerMetre;

  AcGeMatrix3d mirror;
  AcGeMatrix3d aboutX;
  aboutX.setToMirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis));
  if (IsMirrorScale(item->ScaleX)) {
    mirror.setToMirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis));
    if (IsMirrorScale(item->ScaleY)) mirror.postMultBy(aboutX);
  } else if (IsMirrorScale(item->ScaleY)) {
    mirror = aboutX;
  }
  AcGeMatrix3d placement;
  placement.setToScaling(unitsPerMetre * 0.001);
  // MatrixToScene carries the AcGe rows into the scene matrix's columns: the rotation by minus the INSERT's angle
  // turns the preview's points by that angle, as the drawing does.
  AcGeMatrix3d rotation;
  rotation.setToRotation(-values.rotation, AcGeVector3d::kZAxis);
  placement.postMultBy(rotation);
  item->MirrorMatrix = MatrixToScene(mirror);
  item->Placement = MatrixToScene(placement);

  base.Transform(item->MirrorMatrix);
  base.Transform(item->Placement);
  item->SetEndPoint(base);
  item->OffsetStart(base.x, base.y);
  item->Placement.SetTranslation(item->StartPoint);
  Vector3D direction(1.0, 0.0, 0.0);
  direction.Transform(item->Placement);
  item->Direction = direction;
  return item;
}

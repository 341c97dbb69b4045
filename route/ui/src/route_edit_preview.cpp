// The route editor's preview: the route items made from the block references read, the underlay and the items
// drawn once, with the three pickable lines of each straight piece, and the first straight piece picked.
#include <optional>
#include <string>

#include "route/route_edit_dlg.h"
#include "route/route_module_app.h"
#include "scene/gl_entity.h"
#include "scene/gl_select_point.h"

namespace {

// The pick points of a fitting's connectors.
constexpr int kMarkerSize = 8;

// A copy of the entity data: its chain and every chain added to it.
std::unique_ptr<EntityData> CopyEntityData(const EntityData& data) {
  auto copy = std::make_unique<EntityData>(data.GetChain(), true);
  for (const resbuf_16* chain : data.MoreChains()) copy->AddChain(CopyResbufs(chain));
  return copy;
}

}  // namespace

void CRouteEditDlg::BuildPreview() {
  if (labelFontHeight <= 0.0) labelFontHeight = unitsPerMetre * 0.0025;
  labelFontIndex = preview.AddFont(labelFontHeight, "Arial");

  if (const std::optional<int> scheme = ReadPreviewScheme()) preview.SetBackgroundScheme(*scheme, false);
  scheme_ = preview.GetBackgroundScheme();

  DrawUnderlay();
  preview.LineWidth = 1.0f;

  ReadRouteItems();
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    ShowItem(*static_cast<RouteItem*>(node), 0, kNotPicked);
  }

  InitialMarks();
  preview.SetPickRange(static_cast<std::uint32_t>(nextKey), true);
  preview.ZoomExtents(true, 1.25);
}

void CRouteEditDlg::ReadRouteItems() {
  // Entities that give no item go back to the drawing now, and only they: Cancel gives back the others.
  auto usable = std::make_unique<EntityDataArray>();
  EntityDataArray unusable;
  for (int i = 0; routeEntities != nullptr && i < routeEntities->GetSize(); ++i) {
    const EntityData& data = *routeEntities->GetAt(i);
    std::unique_ptr<RouteItem> item = MakeItem(data);
    if (item == nullptr) {
      unusable.Add(CopyEntityData(data));
      continue;
    }
    readEntities_.emplace_back(item->Key, usable->Add(CopyEntityData(data)));
    LinkNeighbours(*item, false);
    routeItems.AddTail(std::move(item));
  }
  WriteBackEntities(&unusable);
  if (routeEntities != nullptr) routeEntities = std::move(usable);
}

void CRouteEditDlg::DrawUnderlay() {
  preview.LineWidth = 0.5f;
  for (int i = 0; underlayEntities != nullptr && i < underlayEntities->GetSize(); ++i) {
    // The list owns its copies: the colour written into one changes nothing in the drawing.
    auto* chain = const_cast<resbuf_16*>(underlayEntities->GetAt(i)->GetChain());
    int colour = kNotPicked;
    ResbufGetColor(chain, basisColour != 0, colour);
    std::vector<GLEntity*> made;
    for (const resbuf_16* position = chain; position != nullptr;) preview.AddEntity(position, kUnderlayKey, made);
    for (GLEntity* entity : made) {
      underlayGL.push_back(entity);
      underlayColours.push_back(colour);
    }
  }
}

void CRouteEditDlg::AddItemLine(RouteItem& item, const AcGePoint3d& p, const AcGePoint3d& q, int line) {
  GLEntity* entity = nullptr;
  preview.AddLine(entity, Point3D(p.x, p.y, p.z), Point3D(q.x, q.y, q.z), Matrix4x4(), kNotPicked,
                  item.Key + line);
  if (entity != nullptr) item.Entities.push_back(preview.RouteEntity(entity));
}

void CRouteEditDlg::InitialMarks() {
  bool picked = false;
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* item = static_cast<RouteItem*>(node);
    int colour = kNotPicked;
    if (!picked && item->TypeCode == RouteItem::kStraightDuct) {
      picked = true;
      currentKey = item->Key;
      selection = {item->Key};
      colour = kPicked;
    } else if (item->Key >= kFittingKeyBase) {
      for (const std::unique_ptr<RouteConnector>& connector : item->Connector) {
        if (connector == nullptr) continue;
        RoutePreviewEntity* marks[3] = {};
        const AcGePoint3d points[3] = {connector->GetFirstEdgePoint(), connector->GetSecondEdgePoint(),
                                       connector->GetAxisPoint()};
        for (int i = 0; i < 3; ++i) {
          marks[i] = preview.RouteEntity(preview.AddSelectPoint(Point3D(points[i].x, points[i].y, points[i].z),
                                                                kNotPicked, kMarkerSize, 0, 0, false));
        }
        connector->AttachMarkers(marks[0], marks[1], marks[2]);
      }
    }
    item->UpdateStraight(colour, scheme_);
  }
}

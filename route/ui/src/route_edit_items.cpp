// The route editor's items: identity in the item database, connectors and parts, placement from the block
// reference, and neighbour links.
#include <string>

#include "host_api/item_recordset.h"
#include "route/item_data.h"
#include "route/item_query_text.h"
#include "route/number_text.h"
#include "route/route_edit_dlg.h"
#include "route/route_edit_geometry.h"
#include "route/route_module_app.h"

// Success leaves the recordset on the item's record, which the loading of connections and parts
// afterwards relies on. On failure the item is partly filled and should be dropped, as MakeItem
// does.
bool CRouteEditDlg::LoadItemFromInsert(const resbuf_16* insert, RouteItem& item) {
  item.InsertionMarker = qor::route::ReadInsertionMarker(insert);
  std::string id;
  XdataFindValue(insert, 1001, "QOR_DATA", id);
  item.ItemId = id;
  std::string type;
  XdataGetValue(insert, "_TYPE", type);
  item.TypeCode = qor::route::TextToInt(type);
  // Fittings get their keys from a range of their own, offset by kFittingKeyBase. The counter
  // advances by 3 only at the end, so an item that fails to load uses up no key.
  item.Key = item.TypeCode == RouteItem::kStraightDuct ? nextKey : nextKey + kFittingKeyBase;
  const qor::route::RouteItemFamily* family = qor::route::FamilyOfItem(id);
  if (family == nullptr || recordset == nullptr) return false;
  item.Dimensions->TypeMatch = family->typeMatch;
  item.Dimensions->PipeType = family->pipeType;
  // ID and type must both match, so a record with the same ID but another type is not taken.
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

// Fills the caller's connections and also copies each one's size to the item's connector of that
// name. When the connections can't be read, the item is left untouched.
bool CRouteEditDlg::ParseParameterTable(int variant, RouteItem& item, PartConnectionArray& connections) {
  if (!ReadPartConnections(recordset, variant, nullptr, connections)) return false;
  for (std::size_t i = 0; i < connections.GetCount(); ++i) {
    item.SetConnectorText(connections[i].name, connections[i].size);
  }
  return true;
}

// The INSERT's connectors are read first, so that the sizes from the part's table are applied to
// connectors that already exist.
bool CRouteEditDlg::LoadItemParts(const resbuf_16* insert, RouteItem& item) {
  qor::route::ReadItemConnectors(insert, item);
  PartConnectionArray connections;
  if (!ParseParameterTable(item.InsertionMarker, item, connections)) return false;
  // The dialog keeps one part list, replaced with each item loaded; a list that fails to load is
  // not kept.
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

// Works in two passes: every link is emptied before the first new one is made, and the second pass
// links without clearing, so it can't wipe out a link it has just set.
void CRouteEditDlg::RelinkRoute() {
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    if (auto* item = dynamic_cast<RouteItem*>(node)) item->Neighbour.fill(nullptr);
  }
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    if (auto* item = dynamic_cast<RouteItem*>(node)) LinkNeighbours(*item, false);
  }
}

// Null only when the item can't be identified in the database; failing to load its parts doesn't
// stop it. The new item is neither added to the route nor linked to neighbours here.
std::unique_ptr<RouteItem> CRouteEditDlg::MakeItem(const EntityData& data) {
  const resbuf_16* insert = data.GetChain();
  auto item = std::make_unique<RouteItem>(unitsPerMetre, 0, &context);
  item->Owner = this;
  if (!LoadItemFromInsert(insert, *item)) return nullptr;
  qor::route::ReadItemAlignment(insert, *item);
  LoadItemParts(insert, *item);

  if (CRouteModuleApp* app = CRouteModuleApp::Current()) {
    resbuf_16* geometry = nullptr;
    resbuf_16* itemData = nullptr;
    int options[5] = {0, 0, 0, 0, 1};
    app->PartWizard.GetResbufEx(recordset, item->InsertionMarker, &geometry, &itemData, options, 5,
                                item->ParameterTags.c_str(), item->ParameterValues.c_str(), 0, nullptr, nullptr);
    // The item keeps its own copy of the geometry, and the item data is used up in the next call,
    // because the wizard's results are released by Free.
    item->DefinitionChain = CopyChain(geometry);
    item->UpdatePointsXdata(insert, itemData);
    app->PartWizard.Free();
  }

  // The first further chain serves as the block's record for its base point; without one the base
  // point is the origin.
  qor::route::PlaceItem(insert, data.MoreChains().empty() ? nullptr : data.MoreChains()[0], unitsPerMetre, *item);
  return item;
}

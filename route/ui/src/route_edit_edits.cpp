// The route editor's edits: a size, division or layer value applied to the picked pieces, each changed piece
// rebuilt with its neighbours following, and the undo steps recorded and given back.
#include <algorithm>
#include <cstdio>
#include <string>

#include "controls/settings_store_ini.h"
#include "route/route_edit_dlg.h"
#include "route/route_edit_geometry.h"
#include "route/route_module_app.h"
#include "scene/item_recordset.h"
#include "win/codepage.h"
#include "win/profile.h"

namespace {

constexpr char kSection[] = "ROUTEV";

bool FollowsAnySize(std::int32_t type) {
  for (std::int32_t t : {129, 1411, 3459, 5507, 8579, 16771, 132483, 263555, 1073807489, 33155}) {
    if (type == t) return true;
  }
  return false;
}

bool SameKey(const std::string& a, const std::string& b) { return qor::win::CompareNoCase(a, b) == 0; }

}  // namespace

bool CRouteEditDlg::IsPicked(int key) const {
  return key == currentKey || std::find(selection.begin(), selection.end(), key) != selection.end();
}

int CRouteEditDlg::ApplyEdit(int kind, const char* typed) {
  UpdateData(TRUE);
  auto step = std::make_unique<UndoStep>();
  step->Capture(routeItems, currentKey, selection);
  step->stepDiameter = lastDiameter;
  step->stepWidth = lastWidth;
  step->stepHeight = lastHeight;
  // The picked keys as they stand: rebuilding a piece never changes them.
  const std::vector<int> picked = selection;
  RouteItem* item = FindItemByKey(currentKey);
  if (item == nullptr && !picked.empty()) item = FindItemByKey(picked[0]);
  for (std::size_t next = 1; item != nullptr;) {
    ApplyEditToItem(kind, typed, *item, step);
    item = picked.size() > 1 && next < picked.size() ? FindItemByKey(picked[next++]) : nullptr;
  }
  return 0;
}

void CRouteEditDlg::ApplyEditToItem(int kind, const char* typed, RouteItem& item, std::unique_ptr<UndoStep>& step) {
  if (kind == 6) {
    ApplyComboValue(divisionCombo, item, MakeRouteIniKey("LAST_DIVIDE"), typed);
    return;
  }
  if (kind == 7) {
    // The layer key goes to the layer combo's own history, which the editor and the route dialog load.
    const std::string settings = GetSettingsPath();
    settingsStoreIni store;
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    if (!settings.empty() && store.Open(settings.c_str(), kSection)) {
      layerCombo.SaveHistory(store, app == nullptr || app->KindIsV ? "LAYERV" : "LAYERT", true);
    }
    return;
  }
  if (kind < 0 || kind > 2) return;
  RouteNumberCombo& combo = kind == 0 ? diameterCombo : kind == 1 ? widthCombo : heightCombo;
  const std::string key = MakeRouteIniKey(kind == 0 ? "LAST_DIAM" : kind == 1 ? "LAST_WIDTH" : "LAST_HEIGHT");
  if (!ApplyComboValue(combo, item, key, typed)) return;
  const RouteDimensions& sizes = *item.Dimensions;
  if (kind == 0) lastDiameter = sizes.GetDiameter(0);
  if (kind == 1) lastWidth = sizes.GetWidth(0);
  if (kind == 2) lastHeight = sizes.GetHeight(0);
  ApplyItemEdit(item, kPicked);
  if (addStep == 1 && step != nullptr && undoSteps != nullptr) {
    undoSteps->Add(std::move(step));
    undoButton.EnableWindow(undoSteps->GetSize() > 0);
    char text[96];
    std::snprintf(text, sizeof text, "Steps for Undo: %zu (edit=%d, addItem=%d)", undoSteps->GetSize(), kind, 1);
    undoText = text;
    addStep = 0;
    UpdateData(FALSE);
  }
}

bool CRouteEditDlg::ApplyComboValue(CComboBox& combo, RouteItem& item, const std::string& key, const char* typed) {
  if (combo.GetCount() <= 0) return false;
  std::string value;
  if (typed != nullptr) {
    value = typed;
    const int index = combo.FindStringExact(-1, typed);
    if (index >= 0) combo.SetCurSel(index);
  } else if (const int selected = combo.GetCurSel(); selected >= 0) {
    CString text;
    combo.GetLBText(selected, text);
    value = static_cast<const char*>(text);
  }
  if (value.empty()) return false;
  RouteConnector* a = item.Connector[RouteItem::kA].get();
  RouteConnector* b = item.Connector[RouteItem::kB].get();
  bool applied = false;
  // Width and height go by their plain names, so for other kinds than V they are only stored.
  if (SameKey(key, MakeRouteIniKey("LAST_DIAM"))) {
    applied = item.ApplyDiameter(a, value, true);
    item.ApplyDiameter(b, value, true);
  } else if (SameKey(key, "LAST_WIDTH")) {
    applied = item.ApplySideA(a, value, true);
    item.ApplySideA(b, value, true);
  } else if (SameKey(key, "LAST_HEIGHT")) {
    applied = item.ApplySideB(value, true);
  }
  const std::string settings = GetSettingsPath();
  if (!settings.empty()) WritePrivateProfileStringA(kSection, key.c_str(), value.c_str(), settings.c_str());
  return applied;
}

void CRouteEditDlg::ApplyItemEdit(RouteItem& item, int colour) {
  RebuildItemPart(item, colour);
  AdaptNeighbours(item, colour, AcGeVector3d(0, 0, 0), 0);
  preview.Invalidate();
}

void CRouteEditDlg::RemoveItemFromPreview(RouteItem& item) {
  for (RoutePreviewEntity* entity : item.Entities) entity->Suppress(true);
  item.Entities.clear();
  item.DefinitionChain.reset();
  item.DataChain.reset();
}

void CRouteEditDlg::ShowItem(RouteItem& item, int name, int colour) {
  preview.AddEntitiesMirrored(item, item.DefinitionChain.get(), name, colour);
  const RouteConnector* a = item.Connector[RouteItem::kA].get();
  const RouteConnector* b = item.Connector[RouteItem::kB].get();
  if (item.TypeCode == RouteItem::kStraightDuct && a != nullptr && b != nullptr) {
    AddItemLine(item, a->GetAxisPoint(), b->GetAxisPoint(), 2);
    AddItemLine(item, a->GetFirstEdgePoint(), b->GetFirstEdgePoint(), 0);
    AddItemLine(item, a->GetSecondEdgePoint(), b->GetSecondEdgePoint(), 1);
  }
}

void CRouteEditDlg::RebuildItemPart(RouteItem& item, int colour) {
  CRouteModuleApp* app = CRouteModuleApp::Current();
  if (app == nullptr || recordset == nullptr) return;
  recordset->GoToRecord(item.RecordId);
  resbuf_16* geometry = nullptr;
  resbuf_16* itemData = nullptr;
  int options[5] = {0, 0, 0, 0, 1};
  app->PartWizard.GetResbufEx(recordset, item.InsertionMarker, &geometry, &itemData, options, 5,
                              item.ParameterTags.c_str(), item.ParameterValues.c_str(), 0, nullptr, nullptr);
  if (geometry == nullptr) return;
  const ResbufChain insert = CopyChain(item.DataChain.get());
  RemoveItemFromPreview(item);
  item.DefinitionChain = CopyChain(geometry);
  item.UpdatePointsXdata(insert.get(), itemData);
  app->PartWizard.Free();
  qor::route::RebuildItemConnectors(item.DefinitionChain.get(), item.DataChain.get(), item,
                                    [this](RouteItem& neighbour) {
                                      RebuildItemPart(neighbour, IsPicked(neighbour.Key) ? kPicked : kNotPicked);
                                    });
  ShowItem(item, item.Key, colour);
  item.UpdateStraight(colour, scheme_);
}

bool CRouteEditDlg::AdaptNeighbours(RouteItem& item, int colour, const AcGeVector3d& offset, int flag) {
  if (item.Connector[RouteItem::kA] == nullptr) return false;
  const std::string size = item.GetSizeText();
  for (int side : {RouteItem::kA, RouteItem::kB}) {
    RouteItem* neighbour = item.Neighbour[side];
    if (neighbour == nullptr) {
      LinkNeighbours(item, false);
      continue;
    }
    if (FollowsAnySize(neighbour->TypeCode)) {
      neighbour->ApplyDimension(neighbour->ConnectorToward(&item), size);
      RebuildItemPart(*neighbour, kNotPicked);
    } else if (neighbour->TypeCode == RouteItem::kBend) {
      AcGeVector3d shift(0, 0, 0);
      AcGeVector3d beyondShift = offset;
      if (flag == 0) {
        neighbour->AdaptTransition(&item, size, shift, beyondShift);
        item.AdjustStraightLength(item.ConnectorToward(neighbour), shift);
        RebuildItemPart(item, colour);
      }
      RebuildItemPart(*neighbour, kNotPicked);
      if (RouteItem* beyond = neighbour->OtherNeighbour(&item)) {
        beyond->AdjustStraightLength(beyond->ConnectorToward(neighbour), beyondShift);
        neighbour->Unlink(beyond);
        RebuildItemPart(*beyond, kNotPicked);
      }
    }
    for (RouteItem* next : neighbour->Neighbour) {
      if (next != nullptr && next != &item) LinkNeighbours(*next, true);
    }
    LinkNeighbours(*neighbour, side == RouteItem::kA);
  }
  return true;
}

void CRouteEditDlg::Undo() {
  std::unique_ptr<UndoStep> step = undoSteps != nullptr ? undoSteps->TakeNewest() : nullptr;
  if (step == nullptr) return;
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    RemoveItemFromPreview(*static_cast<RouteItem*>(node));
  }
  routeItems.RemoveAll();
  std::vector<RouteItem*> restored;
  for (std::unique_ptr<RouteItem>& item : step->TakeItems()) {
    // The snapshot's preview entities, markers and links were its source's, which are gone.
    item->AttachPreview();
    item->Entities.clear();
    item->Entity = nullptr;
    item->Neighbour.fill(nullptr);
    for (const std::unique_ptr<RouteConnector>& connector : item->Connector) {
      if (connector != nullptr) connector->AttachMarkers(nullptr, nullptr, nullptr);
    }
    restored.push_back(item.get());
    routeItems.AddTail(std::move(item));
  }
  currentKey = step->selectedKey;
  selection = step->selectionKeys;
  const auto restore = [](CComboBox& combo, const std::string& text, std::string& last) {
    if (combo.GetCount() <= 0 || text.empty()) return;
    const int index = combo.FindStringExact(-1, text.c_str());
    if (index < 0) return;
    combo.SetCurSel(index);
    last = text;
  };
  restore(diameterCombo, step->stepDiameter, lastDiameter);
  restore(heightCombo, step->stepHeight, lastHeight);
  restore(widthCombo, step->stepWidth, lastWidth);
  step.reset();
  undoText.Format("Steps for Undo: %zu", undoSteps->GetSize());
  undoButton.EnableWindow(undoSteps->GetSize() > 0);
  for (RouteItem* item : restored) {
    const int colour = IsPicked(item->Key) ? kPicked : kNotPicked;
    ShowItem(*item, item->Key, colour);
    LinkNeighbours(*item, false);
    item->UpdateStraight(colour, scheme_);
  }
  preview.Invalidate();
  UpdateData(FALSE);
}

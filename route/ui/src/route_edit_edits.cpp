// The route editor's edits: a size, division or layer value applied to the picked pieces, each changed piece
// rebuilt with its neighbours following, and the undo steps recorded and given back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "host_api/item_recordset.h"
#include "route/item_data.h"
#include "route/number_text.h"
#include "route/route_edit_dlg.h"
#include "route/route_edit_geometry.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "settings/settings_store_ini.h"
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

namespace qor::route {

qor::OutsideReading ReadEditorSize(int kind, std::string_view text) {
  return qor::ReadOutside(kEditorSizes[kind], text, kSizeMillimetreMetres);
}

}  // namespace qor::route

bool CRouteEditDlg::IsPicked(int key) const {
  return key == currentKey || std::find(selection.begin(), selection.end(), key) != selection.end();
}

int CRouteEditDlg::ApplyEdit(int kind, const char* typed) {
  UpdateData(TRUE);
  // A size is checked before it reshapes anything: it must be a positive number.
  const bool sizeEdit = kind >= 0 && kind <= 2;
  std::string size;
  if (sizeEdit) {
    size = ChosenText(SizeCombo(kind), typed);
    if (size.empty() || size == LoadResString(kDifferentSizes)) {
      addStep = 0;
      return 0;
    }
    if (const qor::OutsideReading read = qor::route::ReadEditorSize(kind, size); !read.taken()) {
      RefuseSize(read.beyondDrawing ? kSizeNotDrawn : kSizeNotPositive, kind, size);
      return 0;
    }
  }
  auto step = std::make_unique<UndoStep>();
  step->Capture(routeItems, currentKey, selection);
  step->stepDiameter = lastDiameter;
  step->stepWidth = lastWidth;
  step->stepHeight = lastHeight;
  step->resized = routeResized_;
  // The picked keys as they stand: rebuilding a piece never changes them.
  const std::vector<int> picked = selection;
  RouteItem* item = FindItemByKey(currentKey);
  if (item == nullptr && !picked.empty()) item = FindItemByKey(picked[0]);
  bool taken = false;
  lengthLost_ = false;
  for (std::size_t next = 1; item != nullptr;) {
    taken = ApplyEditToItem(kind, typed, *item) || taken;
    item = picked.size() > 1 && next < picked.size() ? FindItemByKey(picked[next++]) : nullptr;
  }
  if (!sizeEdit || !taken) return 0;
  RelinkRoute();
  // The size reshaped the route: every straight piece must keep a length, else the route goes back as it was.
  if (lengthLost_) {
    RestoreRoute(*step);
    RefuseSize(kSizeLeavesNoLength, kind, size);
    return 0;
  }
  routeResized_ = true;
  const std::string settings = GetSettingsPath();
  const std::string key = MakeRouteIniKey(kind == 0 ? "LAST_DIAM" : kind == 1 ? "LAST_WIDTH" : "LAST_HEIGHT");
  if (!settings.empty()) {
    // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
    static_cast<void>(WritePrivateProfileStringA(kSection, key.c_str(), size.c_str(), settings.c_str()));
  }
  if (addStep == 1 && undoSteps != nullptr) {
    undoSteps->Add(std::move(step));
    undoButton.EnableWindow(undoSteps->GetSize() > 0);
    char text[96];
    std::snprintf(text, sizeof text, "Steps for Undo: %zu (edit=%d, addItem=%d)", undoSteps->GetSize(), kind, 1);
    undoText = text;
    addStep = 0;
    UpdateData(FALSE);
  }
  return 0;
}

RouteNumberCombo& CRouteEditDlg::SizeCombo(int kind) {
  return kind == 0 ? diameterCombo : kind == 1 ? widthCombo : heightCombo;
}

std::string CRouteEditDlg::ChosenText(CComboBox& combo, const char* typed) {
  if (typed != nullptr) return typed;
  const int selected = combo.m_hWnd != nullptr ? combo.GetCurSel() : CB_ERR;
  if (selected < 0) return {};
  CString text;
  combo.GetLBText(selected, text);
  return static_cast<const char*>(text);
}

void CRouteEditDlg::ShortenStraight(RouteItem& piece, RouteConnector* end, const AcGeVector3d& shift) {
  if (end == nullptr) return;
  const RouteConnector* a = piece.Connector[RouteItem::kA].get();
  const RouteConnector* b = piece.Connector[RouteItem::kB].get();
  if (piece.TypeCode == RouteItem::kStraightDuct && a != nullptr && b != nullptr) {
    // The end moves by the shift: toward the piece's other end along its direction from A, against it from B. The
    // length read afterwards is a distance, so a piece whose end passed the other reads long again: it is told here.
    AcGeVector3d along(piece.Direction.x, piece.Direction.y, piece.Direction.z);
    if (along.length() > 0.0) along.normalize();
    const double span = (b->FirstEdge - a->FirstEdge).dotProduct(along);
    const AcGeVector3d toward = end == a ? along : -along;
    const double left = span - shift.dotProduct(toward);
    if (!(left > context.PointTolerance.equalPoint())) lengthLost_ = true;
  }
  piece.AdjustStraightLength(end, shift);
}

void CRouteEditDlg::RefuseSize(UINT message, int kind, const std::string& size) {
  ShowResMessage(m_hWnd, message, MB_ICONEXCLAMATION, size.c_str());
  addStep = 0;
  // The box took the text into its history as it lost the focus: a refused size is not offered again.
  RouteNumberCombo& combo = SizeCombo(kind);
  if (const int entry = combo.FindStringExact(-1, size.c_str()); entry >= 0) combo.DeleteString(entry);
  // The size boxes show the picked pieces' sizes again.
  if (const RouteItem* item = FindItemByKey(currentKey)) {
    FillCombosFromItem(*item);
  } else if (!selection.empty()) {
    FillCombosFromSelection();
  }
}

bool CRouteEditDlg::ApplyEditToItem(int kind, const char* typed, RouteItem& item) {
  if (kind == 6) {
    ApplyComboValue(divisionCombo, item, MakeRouteIniKey("LAST_DIVIDE"), typed);
    return false;
  }
  if (kind == 7) {
    // The layer key goes to the layer combo's own history, which the editor and the route dialog load.
    const std::string settings = GetSettingsPath();
    settingsStoreIni store;
    const CRouteModuleApp* app = CRouteModuleApp::Current();
    if (!settings.empty() && store.Open(settings.c_str(), kSection)) {
      // A history list is a convenience: one not kept loses no result.
      static_cast<void>(layerCombo.SaveHistory(store, app == nullptr || app->KindIsV ? "LAYERV" : "LAYERT", true));
    }
    return false;
  }
  if (kind < 0 || kind > 2) return false;
  RouteNumberCombo& combo = SizeCombo(kind);
  const std::string key = MakeRouteIniKey(kind == 0 ? "LAST_DIAM" : kind == 1 ? "LAST_WIDTH" : "LAST_HEIGHT");
  // The size is stored once the route took it (ApplyEdit).
  if (!ApplyComboValue(combo, item, key, typed, false)) return false;
  const RouteDimensions& sizes = *item.Dimensions;
  if (kind == 0) lastDiameter = sizes.GetDiameter(0);
  if (kind == 1) lastWidth = sizes.GetWidth(0);
  if (kind == 2) lastHeight = sizes.GetHeight(0);
  ApplyItemEdit(item, kPicked);
  return true;
}

bool CRouteEditDlg::ApplyComboValue(CComboBox& combo, RouteItem& item, const std::string& key, const char* typed,
                                    bool store) {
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
  if (store && !settings.empty()) {
    // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
    static_cast<void>(WritePrivateProfileStringA(kSection, key.c_str(), value.c_str(), settings.c_str()));
  }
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
        ShortenStraight(item, item.ConnectorToward(neighbour), shift);
        RebuildItemPart(item, colour);
      }
      RebuildItemPart(*neighbour, kNotPicked);
      if (RouteItem* beyond = neighbour->OtherNeighbour(&item)) {
        ShortenStraight(*beyond, beyond->ConnectorToward(neighbour), beyondShift);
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
  RestoreRoute(*step);
  routeResized_ = step->resized;
  step.reset();
  undoText.Format("Steps for Undo: %zu", undoSteps->GetSize());
  undoButton.EnableWindow(undoSteps->GetSize() > 0);
  UpdateData(FALSE);
}

void CRouteEditDlg::RestoreRoute(UndoStep& step) {
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    RemoveItemFromPreview(*static_cast<RouteItem*>(node));
  }
  routeItems.RemoveAll();
  std::vector<RouteItem*> restored;
  for (std::unique_ptr<RouteItem>& item : step.TakeItems()) {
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
  currentKey = step.selectedKey;
  selection = step.selectionKeys;
  const auto restore = [](CComboBox& combo, const std::string& text, std::string& last) {
    if (combo.GetCount() <= 0 || text.empty()) return;
    const int index = combo.FindStringExact(-1, text.c_str());
    if (index < 0) return;
    combo.SetCurSel(index);
    last = text;
  };
  restore(diameterCombo, step.stepDiameter, lastDiameter);
  restore(heightCombo, step.stepHeight, lastHeight);
  restore(widthCombo, step.stepWidth, lastWidth);
  for (RouteItem* item : restored) {
    const int colour = IsPicked(item->Key) ? kPicked : kNotPicked;
    ShowItem(*item, item->Key, colour);
    LinkNeighbours(*item, false);
    item->UpdateStraight(colour, scheme_);
  }
  preview.Invalidate();
}

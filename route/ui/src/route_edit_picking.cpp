// The route editor's picking: by the lines of a straight piece, with Ctrl for several, by rectangle, all and none;
// the size combos follow the picked pieces.
#include <algorithm>
#include <cmath>
#include <string>

#include "route/number_text.h"
#include "route/route_edit_dlg.h"
#include "route/route_module_app.h"

namespace qor::route {

std::string JoinSizeTexts(const std::vector<std::string>& texts, const std::string& different) {
  if (texts.empty()) return "";
  const double first = TextToDouble(texts[0]);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    if (std::fabs(TextToDouble(texts[i]) - first) >= 1e-4) return different;
  }
  return texts[0];
}

bool RectangleTakes(int x0, int y0, int x1, int y1, POINT p, POINT q) {
  const int left = std::min(x0, x1), right = std::max(x0, x1);
  const int top = std::min(y0, y1), bottom = std::max(y0, y1);
  const auto inside = [&](POINT r) { return r.x >= left && r.x < right && r.y >= top && r.y < bottom; };
  return x1 > x0 ? inside(p) || inside(q) : inside(p) && inside(q);
}

}  // namespace qor::route

namespace {

// Selects the text in the combo when it has entries and one equals it; the no-choice text is taken out first.
void SelectListed(CComboBox& combo, const std::string& text) {
  const int none = combo.FindStringExact(-1, LoadResString(CRouteEditDlg::kDifferentSizes));
  if (none >= 0) combo.DeleteString(static_cast<UINT>(none));
  if (combo.GetCount() <= 0 || text.empty()) return;
  const int index = combo.FindStringExact(-1, text.c_str());
  if (index >= 0) combo.SetCurSel(index);
}

// Selects the text in the combo, added when it is not listed.
void SelectAdding(CComboBox& combo, const std::string& text) {
  int index = combo.FindStringExact(-1, text.c_str());
  if (index < 0) index = combo.AddString(text.c_str());
  combo.SetCurSel(index);
}

}  // namespace

RouteItem* CRouteEditDlg::FindItemByKey(int key) {
  if (key == -1) return nullptr;
  return static_cast<RouteItem*>(FindRouteObject(key, &routeItems));
}

RouteItem* CRouteEditDlg::MarkItem(int key, int colour, int line, int) {
  if (key == -1 && colour == kNotPicked) {
    for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
      static_cast<RouteItem*>(node)->UpdateStraight(kNotPicked, scheme_);
    }
    return nullptr;
  }
  RouteItem* item = FindItemByKey(key);
  if (item == nullptr) return nullptr;
  if (colour != kNotPicked) item->SetAlignment(line);
  item->UpdateStraight(colour, scheme_);
  return item;
}

bool CRouteEditDlg::IsItemMarked(int key) {
  const RouteItem* item = FindItemByKey(key);
  return item != nullptr && item->GetColor() == kPicked;
}

void CRouteEditDlg::EnableSizeCombos(int pipeType) {
  diameterCombo.EnableWindow(pipeType != -1 && pipeType != RouteDimensions::kRectangular);
  widthCombo.EnableWindow(pipeType == RouteDimensions::kRectangular);
  heightCombo.EnableWindow(pipeType == RouteDimensions::kRectangular);
}

void CRouteEditDlg::PickByKey(int k) {
  if (static_cast<unsigned>(k) > 9999u) return;
  const int key = (k / 3) * 3 + 1;
  const int line = k % 3;
  int pipeType = -1;
  if (ctrlHeld == 1) {
    const bool marked = IsItemMarked(key);
    selection.erase(std::remove(selection.begin(), selection.end(), key), selection.end());
    if (!marked) selection.push_back(key);
    if (!selection.empty()) {
      MarkItem(key, marked ? kNotPicked : kPicked, line, 0);
      preview.Invalidate();
      FillCombosFromSelection();
    }
    for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
      const int type = static_cast<RouteItem*>(node)->Dimensions->PipeType;
      if (node == routeItems.GetHead()) {
        pipeType = type;
      } else if (type != pipeType) {
        pipeType = -1;
        break;
      }
    }
  } else {
    if (key != currentKey) MarkItem(currentKey, kNotPicked, line, 0);
    MarkItem(key, kPicked, line, key == currentKey ? 1 : 0);
    preview.Invalidate();
    selection = {key};
    // Another line of the picked piece only changes the side that stays.
    if (key == currentKey) return;
    currentKey = key;
    if (const RouteItem* item = FindItemByKey(key)) {
      FillCombosFromItem(*item);
      pipeType = item->Dimensions->PipeType;
    }
  }
  EnableSizeCombos(pipeType);
  UpdateData(FALSE);
}

void CRouteEditDlg::SelectByRectangle(int x0, int y0, int x1, int y1) {
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* item = static_cast<RouteItem*>(node);
    const RouteConnector* a = item->Connector[RouteItem::kA].get();
    const RouteConnector* b = item->Connector[RouteItem::kB].get();
    if (item->TypeCode != RouteItem::kStraightDuct || a == nullptr || b == nullptr) continue;
    POINT p{}, q{};
    const AcGePoint3d pa = a->GetAxisPoint(), pb = b->GetAxisPoint();
    if (!preview.WorldToWindow(Point3D(pa.x, pa.y, 0.0), p) || !preview.WorldToWindow(Point3D(pb.x, pb.y, 0.0), q)) {
      continue;
    }
    if (!qor::route::RectangleTakes(x0, y0, x1, y1, p, q)) continue;
    if (std::find(selection.begin(), selection.end(), item->Key) != selection.end()) continue;
    selection.push_back(item->Key);
    item->UpdateStraight(kPicked, scheme_);
  }
  preview.Invalidate();
}

void CRouteEditDlg::FillCombosFromItem(const RouteItem& item) {
  const RouteDimensions& sizes = *item.Dimensions;
  if (item.IsRectangular()) {
    SelectListed(widthCombo, sizes.GetWidth(0));
    SelectListed(heightCombo, sizes.GetHeight(0));
  } else {
    SelectListed(diameterCombo, sizes.GetDiameter(0));
  }
  lastDiameter = sizes.GetDiameter(0);
  lastWidth = sizes.GetWidth(0);
  lastHeight = sizes.GetHeight(0);
}

void CRouteEditDlg::FillCombosFromSelection() {
  if (selection.empty()) {
    currentKey = -1;
    return;
  }
  if (selection.size() == 1) {
    if (const RouteItem* item = FindItemByKey(selection[0])) FillCombosFromItem(*item);
    return;
  }
  currentKey = -1;
  std::vector<std::string> diameters, widths, heights;
  bool rectangular = false;
  for (int key : selection) {
    const RouteItem* item = FindItemByKey(key);
    if (item == nullptr) continue;
    if (diameters.empty()) rectangular = item->IsRectangular();
    diameters.push_back(item->Dimensions->GetDiameter(0));
    widths.push_back(item->Dimensions->GetWidth(0));
    heights.push_back(item->Dimensions->GetHeight(0));
  }
  const std::string different = LoadResString(kDifferentSizes);
  if (rectangular) {
    SelectAdding(widthCombo, qor::route::JoinSizeTexts(widths, different));
    SelectAdding(heightCombo, qor::route::JoinSizeTexts(heights, different));
  } else {
    SelectAdding(diameterCombo, qor::route::JoinSizeTexts(diameters, different));
  }
}

void CRouteEditDlg::OnSelectAll() {
  selection.clear();
  currentKey = -1;
  int pipeType = -1;
  bool first = true;
  bool shared = true;
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* item = static_cast<RouteItem*>(node);
    if (first) pipeType = item->Dimensions->PipeType;
    first = false;
    if (item->Key >= kFittingKeyBase) continue;
    selection.push_back(item->Key);
    item->UpdateStraight(kPicked, scheme_);
    if (item->Dimensions->PipeType != pipeType) shared = false;
  }
  FillCombosFromSelection();
  EnableSizeCombos(shared ? pipeType : -1);
  preview.Invalidate();
}

void CRouteEditDlg::OnSelectNone() {
  selection.clear();
  currentKey = -1;
  for (NodeList* node = routeItems.GetHead(); node != nullptr; node = node->GetNext()) {
    auto* item = static_cast<RouteItem*>(node);
    if (item->Key < kFittingKeyBase) item->UpdateStraight(kNotPicked, scheme_);
  }
  EnableSizeCombos(-1);
  preview.Invalidate();
}

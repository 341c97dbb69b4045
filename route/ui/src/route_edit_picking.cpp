// The route editor's picking: a section by one of its lines, with Ctrl several, by rectangle, all and none; the
// size combos follow the picked sections.
#include <algorithm>
#include <cmath>
#include <string>

#include "route/number_text.h"
#include "route/route_edit_dlg.h"
#include "route/route_module_app.h"
#include "route/route_segment.h"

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

std::int32_t CRouteEditDlg::SectionOfKey(int key) const {
  if (key < 1 || key > 3 * Route.Sections.GetSize()) return -1;
  return (key - 1) / 3;
}

bool CRouteEditDlg::IsPicked(std::int32_t section) const {
  return std::find(selection.begin(), selection.end(), section) != selection.end();
}

void CRouteEditDlg::EnableSizeCombos() {
  // A width and height for the rectangular sections picked, a diameter for the others: a size typed goes to the
  // picked sections it measures (ApplyEdit), so a pick of both families offers every box.
  bool rectangular = false;
  bool other = false;
  for (const std::int32_t k : selection) {
    const RouteSegment* section = Route.Sections.GetAt(k);
    if (section == nullptr) continue;
    (section->Dimensions->PipeType == RouteDimensions::kRectangular ? rectangular : other) = true;
  }
  diameterCombo.EnableWindow(other);
  widthCombo.EnableWindow(rectangular);
  heightCombo.EnableWindow(rectangular);
}

void CRouteEditDlg::PickByKey(int k) {
  const std::int32_t section = SectionOfKey(k + 1);
  if (section < 0) return;
  if (ctrlHeld == 1) {
    const bool picked = IsPicked(section);
    selection.erase(std::remove(selection.begin(), selection.end(), section), selection.end());
    if (!picked) selection.push_back(section);
    currentSection = -1;
    MarkSection(section, !picked);
  } else {
    for (const std::int32_t earlier : std::vector<std::int32_t>(selection)) MarkSection(earlier, false);
    selection = {section};
    currentSection = section;
    MarkSection(section, true);
  }
  preview.Invalidate();
  FillCombosFromSelection();
  EnableSizeCombos();
  UpdateData(FALSE);
}

void CRouteEditDlg::SelectByRectangle(int x0, int y0, int x1, int y1) {
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    Point3D start, end;
    Route.Sections.GetAt(k)->CurrentAxis(start, end);
    POINT p{}, q{};
    if (!preview.WorldToWindow(Point3D(start.x, start.y, 0.0), p) ||
        !preview.WorldToWindow(Point3D(end.x, end.y, 0.0), q)) {
      continue;
    }
    if (!qor::route::RectangleTakes(x0, y0, x1, y1, p, q) || IsPicked(k)) continue;
    selection.push_back(k);
    MarkSection(k, true);
  }
  FillCombosFromSelection();
  EnableSizeCombos();
  preview.Invalidate();
}

void CRouteEditDlg::FillCombosFromSelection() {
  std::vector<std::string> diameters, widths, heights;
  for (const std::int32_t k : selection) {
    const RouteSegment* section = Route.Sections.GetAt(k);
    if (section == nullptr) continue;
    if (section->Dimensions->PipeType == RouteDimensions::kRectangular) {
      widths.push_back(section->GetWidth(RouteSegment::kEffective));
      heights.push_back(section->GetHeight(RouteSegment::kEffective));
    } else {
      diameters.push_back(section->GetDiameter(RouteSegment::kEffective));
    }
  }
  const std::string different = LoadResString(kDifferentSizes);
  // One section shows its sizes where the boxes list them; several show one text, or the no-choice entry.
  const auto show = [&](CComboBox& combo, const std::vector<std::string>& texts) {
    if (texts.empty()) return;
    if (selection.size() == 1) {
      SelectListed(combo, texts[0]);
    } else {
      SelectAdding(combo, qor::route::JoinSizeTexts(texts, different));
    }
  };
  show(widthCombo, widths);
  show(heightCombo, heights);
  show(diameterCombo, diameters);
}

void CRouteEditDlg::OnSelectAll() {
  selection.clear();
  currentSection = -1;
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    selection.push_back(k);
    MarkSection(k, true);
  }
  FillCombosFromSelection();
  EnableSizeCombos();
  preview.Invalidate();
}

void CRouteEditDlg::OnSelectNone() {
  for (const std::int32_t k : std::vector<std::int32_t>(selection)) MarkSection(k, false);
  selection.clear();
  currentSection = -1;
  EnableSizeCombos();
  preview.Invalidate();
}

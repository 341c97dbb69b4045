// The preview's labels over the laid-out profile, in the preview's millimetres relative to item 0's start level:
// the ruler and base lines, the level and label columns with their station texts and junction names, the
// comparison line, the ends' stationing and titles, and the table's row lines (the preview has no diameter row).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "info/module_context.h"
#include "preview/preview_pick_wnd.h"
#include "scene/gl_extents.h"
#include "scene/gl_scene.h"

namespace {

constexpr double kVertical = std::numbers::pi / 2;
constexpr double kMostGap = 100.0;

}  // namespace

void CQorCutDlg::AddPreviewLabels(PreviewPickWnd& preview) {
  GLScene* scene = preview.GetScene();
  if (scene == nullptr || items.tableRowMask == 0 || items.Count() == 0 || page3_ == nullptr ||
      page3_->m_hWnd == nullptr) {
    return;
  }
  CPage3& page = *page3_;
  GLExtents box;
  scene->GetExtents(box);
  Point3D low, high;
  box.GetMin(low);
  box.GetMax(high);
  // The lines across reach over the symbols and at least over the profile's stations.
  const double xEnd = items.At(items.Count() - 1)->endStation;
  if (low.x > high.x) low.x = high.x = 0.0;
  low.x = std::min({low.x, 0.0, xEnd});
  high.x = std::max({high.x, 0.0, xEnd});
  const double s = theModuleContext.scale;
  const double t = items.textHeight;
  const int last = items.Count() - 1;
  const double level0 = items.At(0)->startLevel;
  const double yC = (-height2 - level0) * 1000.0;
  const double top = items.At(last)->labelHeight;
  const double space = page.GetTableSpace() * s;
  const bool stationing = page.Checked(CPage3::kStation);
  const bool stationAll = page.Checked(CPage3::kStationAll);
  const bool titles = page.Checked(CPage3::kTitleOn);
  const double totalStation = std::fabs(items.At(last)->endStation) / 1000.0;
  // The labels go into the preview together, after the scene was measured above.
  const PreviewViewWnd::SceneBatch batch(preview);

  auto line = [&](double x1, double y1, double x2, double y2) {
    preview.AddLine({x1, y1, 0.0}, {x2, y2, 0.0}, previewLineColour, 0);
  };
  auto across = [&](double y) { line(low.x, y, high.x, y); };
  auto text = [&](const std::string& value, double x, double y, double rotation, double height) {
    if (!value.empty()) {
      preview.AddText(items.textStyle, value.c_str(), {x, y, 0.0}, previewTextColour, rotation, height, 0);
    }
  };
  auto length = [&](const std::string& value) { return static_cast<double>(value.size()) * t * s; };
  // The gap under a level text of the length v, and the lift of a label of the length h above the middle.
  auto gapUnder = [&](double v) { return std::min((top - yC - v) / 2, kMostGap); };
  auto liftOf = [&](double h) { return std::min(((top - yC) / 2 - h) / 2, kMostGap); };
  // A vertical label in the upper half with the line up to it from `columnTop`, which moves to the label's end.
  auto upperLabel = [&](const std::string& label, double x, double& columnTop) {
    if (label.empty()) return;
    const double y = yC + (top - yC) / 2 + liftOf(length(label));
    line(x, columnTop, x, y);
    text(label, x + 0.5 * s * t, y, kVertical, 2 * s * t);
    columnTop = y + length(label);
  };
  auto stationText = [&](double x) {
    text(page.FormatNumber(totalStation - std::fabs(x) / 1000.0, kStationNumber), x, yC - 2.4 * s, 0.0,
         2 * s * t);
  };
  const double titleY = yC - (stationing ? space - 0.8 * s : 2 * s + 0.5 * space);

  if (page1_ != nullptr && page1_->m_hWnd != nullptr && page1_->IsDlgButtonChecked(CPage1::kRulerShown)) {
    across((rulerLevel - items.baseLevel - level0) * 1000.0);
  }
  across(-level0 * 1000.0);

  double station = 0.0;
  int previousMark = -1;
  for (int j = 0; j <= last; ++j) {
    const CutItem& b = *items.At(j);
    if (IsStationMark(j)) {
      const bool previousBend = previousMark < 0 || items.At(previousMark)->bend != 0;
      previousMark = j;
      const std::string level = MarkLevel(j);
      const double g = gapUnder(length(level));
      if (g >= 0) {
        line(station, yC, station, yC + g);
        text(level, station, yC + g, kVertical, 2 * s * t);
        double columnTop = yC + g + length(level);
        if (j == 0) upperLabel(FormatStation(0), station, columnTop);
        line(station, columnTop, station, b.labelHeight);
        if (stationing && ((stationAll && j > 0) || (!stationAll && !previousBend))) stationText(station);
      }
    }
    if (b.bounceGroupCode != 0 || (b.typeFlags > 0 && j >= items.currentIndex)) {
      const double a = b.labelAnchorX;
      const std::string levels = FormatSlope(j, a);
      const double g = gapUnder(length(levels));
      if (g >= 0) {
        double columnTop = yC;
        if ((b.typeFlags & 0x02) != 0) {
          line(a, yC, a, yC + g);
          text(levels, a + 0.5 * s * t, yC + g, kVertical, 2 * s * t);
          columnTop = yC + g + length(levels);
        }
        if ((b.typeFlags & 0x01) != 0) {
          upperLabel(FormatStation(j), a, columnTop);
          if (stationAll || (stationing && !b.branchAtC.empty())) stationText(a);
          if (titles && !b.branchAtC.empty()) text(b.branchAtC + "'", a, titleY, 0.0, 4 * s * t);
        }
        line(a, columnTop, a, b.labelHeight);
      }
    }
    station = b.endStation;
  }
  across(yC);

  if (titles || stationing) {
    const bool flipped = page.Checked(CPage3::kOrientation0);
    if (stationing) {
      const std::string total = page.FormatNumber(totalStation, kStationNumber);
      text(flipped ? "0" : total, low.x, yC - 2.4 * s, 0.0, 2 * s * t);
      text(flipped ? total : "0", high.x, yC - 2.4 * s, 0.0, 2 * s * t);
    }
    if (titles && !items.title.empty()) {
      text(items.title, low.x, titleY, 0.0, 4 * s * t);
      text(items.title + "'", high.x, titleY, 0.0, 4 * s * t);
    }
  }

  const double yT = yC - space;
  const double r = 2 * s * t;
  double row = yT;
  across(yT);
  auto separator = [&](int i) { line(items.At(i)->endStation, row, items.At(i)->endStation, row + r); };
  if ((items.tableRowMask & 2) != 0) {
    row -= r;
    across(row);
    for (int i = 0; i < last; ++i) {
      if (items.At(i)->middleText != items.At(i + 1)->middleText) separator(i);
    }
  }
  if ((items.tableRowMask & 4) != 0 && items.currentIndex < items.Count()) {
    row -= r;
    across(row);
    double slope = items.At(items.currentIndex)->slope;
    for (int i = items.currentIndex + 1; i <= last; ++i) {
      const CutItem& item = *items.At(i);
      if (item.bend != 0 || item.slope == slope) continue;
      separator(i - 1);
      slope = item.slope;
    }
  }
  if ((items.tableRowMask & 8) != 0) {
    row -= r;
    across(row);
    char total[64];
    std::snprintf(total, sizeof total, "%.3f", items.SumLengths(0, last));
    text(total, (low.x + high.x) / 2, row + 0.2 * r, 0.0, 2 * s * t);
  }
  line(low.x, yT, low.x, row);
  line(high.x, yT, high.x, row);
}

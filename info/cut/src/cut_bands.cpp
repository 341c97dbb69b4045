// The profile drawing's columns under the profile: at each station mark and at each item's label anchor, the
// terrain, pipe-invert and excavation-depth texts standing on the comparison line, the item's label, the line up to
// the profile, the station text and the junction's name.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "info/text_writer.h"

namespace {

// Walks the cut's items once and builds text columns upward from the comparison line frame.yBase.
// An item can give two columns: one at its start if IsStationMark accepts it, and one at its label
// anchor if its flags ask for it. Each column has a cursor y that the level rows, the item label
// and the closing line move or read in turn, so their order fixes the layout. Lengths in the items
// are thousandths of a metre, hence the 0.001 factors beside units. Positions of the written texts
// are passed on to the legend.
constexpr int kAlignCentre = 1;
constexpr int kAlignMiddle = 4;
constexpr int kLevelKind = 2;
constexpr double kVertical = std::numbers::pi / 2;
constexpr int kLevelLabelAtEnd = 2;  // label flag: the item ends with its own level label

}  // namespace

bool CQorCutDlg::IsStationMark(int j) const {
  const CutItem* b = items.At(j);
  const CutItem* previous = items.At(j - 1);
  if (b == nullptr) return false;
  if (previous != nullptr && (previous->bounceGroupCode & kLevelLabelAtEnd) != 0) return false;
  // The first item and the one at currentIndex count regardless of slope. Later ones count only
  // where the slope changes between two items that both have bend 0, so the items of a bend give
  // no marks.
  return j == 0 || j == items.currentIndex ||
         (j > items.currentIndex && previous != nullptr && b->bend == 0 && previous->bend == 0 &&
          b->slope != previous->slope);
}

std::string CQorCutDlg::MarkLevel(int j) {
  const CutItem* b = items.At(j);
  if (b == nullptr || page3_ == nullptr) return {};
  // The first mark takes the level at the selection as it is; later ones add baseLevel to the
  // item's own start level.
  return page3_->FormatNumber(j > 0 ? items.baseLevel + b->startLevel : items.GetLevelAtSelection(), kLevelKind);
}

// Needs at least one item and a created page3_, as both are dereferenced without a check.
void CQorCutDlg::WriteColumns(const ProfileFrame& frame, const ProfileTexts& texts, ProfileLegend& legend) {
  CPage3& page = *page3_;
  const double u = theModuleContext.units;
  const int last = items.Count() - 1;
  const double yLast = frame.y0 + u * items.At(last)->endLevel;
  const double level0 = items.At(0)->startLevel;
  // With 44 between yBase and yLast and hT 1, this gives (20 - 7) / 2 = 6.5. The floor of 2 mm
  // keeps the gap positive in shallow profiles.
  const double gap = std::max(((yLast - frame.yBase) * 5.0 / 11.0 - 7 * frame.hT) * 0.5, 0.002 * u);
  const double absolute = page.Number(CPage3::kAbsoluteLevel);
  const double bedding = page.Number(CPage3::kBedding);
  const bool terrain = page.Checked(CPage3::kTerrain);
  const bool invert = page.Checked(CPage3::kPipeInvert);
  const bool excavation = page.Checked(CPage3::kExcavation);
  const bool relative = page.Checked(CPage3::kRelative);
  const bool stationing = page.Checked(CPage3::kStation);
  const bool stationAll = page.Checked(CPage3::kStationAll);
  const char* layer = texts.layerB.c_str();
  const double totalStation = std::fabs(items.At(last)->endStation) / 1000.0;

  auto line = [&](double x, double from, double to) {
    WriteLine(layer, {x, from, frame.z0}, {x, to, frame.z0}, descriptionColour);
  };
  // A vertical text whose middle stands n x hT / 2 above the cursor; the cursor moves past it.
  auto vertical = [&](const std::string& text, double x, double& y, int legendRow) {
    // An empty text leaves the cursor and the legend untouched.
    if (text.empty()) return y;
    const double half = static_cast<double>(text.size()) * frame.hT / 2;
    y += half;
    WriteText(layer, text.c_str(), {x, y, frame.z0}, kVertical, texts.height * 0.001, texts.width, kAlignMiddle, 0.0,
              nullptr, -1, false);
    // Legend rows used here: 0 item label, 1 pipe invert, 8 terrain, 9 excavation.
    legend.Set(legendRow, y - frame.hT / 2);
    const double centre = y;
    y += half;
    return centre;
  };
  // The terrain, pipe-invert and excavation-depth rows of a level text T; `lift` puts 0.3 x gap before the terrain
  // and excavation rows.
  auto levelRows = [&](double x, double& y, const std::string& level) {
    double rest = gap;
    if (terrain) {
      const double from = y;
      y += 0.3 * gap;
      line(x, from, y);
      // Measured from the terrain text's centre, so the invert text starts at yBase + gap + half
      // the terrain text. With gap 10 and a terrain text 8 long, the centre is at 7, the cursor at
      // 11 and rest is 3, which puts the invert at 14.
      rest = gap - (vertical(page.FormatNumber(-absolute, kLevelKind), x, y, 8) - frame.yBase);
    }
    if (invert) {
      const std::string text = relative ? level : page.FormatNumber(-absolute - ParseNumber(level.c_str()), kLevelKind);
      const double from = y;
      y += rest;
      line(x, from, y);
      vertical(text, x, y, 1);
    }
    if (excavation) {
      const double from = y;
      y += 0.3 * gap;
      line(x, from, y);
      // Computed from the formatted level, so it carries that text's rounding. Bedding is in
      // millimetres: level 2.50 with bedding 100 gives 2.40.
      vertical(page.FormatNumber(ParseNumber(level.c_str()) - bedding * 0.001, kLevelKind), x, y, 9);
    }
  };
  // An item's label in the upper half between the comparison line and the profile's end.
  auto itemLabel = [&](const std::string& label, double x, double& y) {
    const double n = static_cast<double>(label.size());
    // Centres the label in the upper half: for yBase 0, yLast 40 and a label 10 long, it runs from
    // 25 to 35.
    const double bottom =
        (frame.yBase + yLast) / 2 + std::max(((yLast - frame.yBase) / 2 - n * frame.hT) / 2, 0.002 * u);
    if (y < bottom) line(x, y, bottom);
    y = bottom;
    vertical(label, x, y, 0);
  };
  auto stationText = [&](double x) {
    // Stations count down to the profile's end: with a total of 12 m, a column 3 m from x0 reads
    // 9.
    const double distance = totalStation - std::fabs(x - frame.x0) / u;
    WriteText(layer, page.FormatNumber(distance, kStationNumber).c_str(), {x, frame.yBase - 1.2 * frame.hT, frame.z0},
              0.0, texts.height * 0.001, texts.width, kAlignCentre, 0.0, nullptr, -1, false);
  };

  double startStation = 0.0;
  int previousMark = -1;
  for (int j = 0; j <= last; ++j) {
    const CutItem& b = *items.At(j);
    if (IsStationMark(j)) {
      const double xs = frame.x0 + u * startStation * 0.001;
      const double top = frame.y0 + u * (level0 + b.labelHeight * 0.001);
      const std::string level = MarkLevel(j);
      double y = frame.yBase;
      levelRows(xs, y, level);
      if (j == 0) {
        std::string label = FormatStation(0);
        const CutItem* next = items.At(1);
        if (!label.empty() && next != nullptr && next->type == b.type && FormatStation(1) == label) {
          // Two equal items at the start share one label.
          label = "2x " + label;
        }
        itemLabel(label, xs, y);
      }
      line(xs, y, top);
      // Without a previous mark this is true, so the first column gets no station text in either
      // mode.
      const bool previousBend = previousMark < 0 || items.At(previousMark)->bend != 0;
      if (stationing && ((stationAll && j > 0) || (!stationAll && !previousBend))) stationText(xs);
      previousMark = j;
    }
    if (b.bounceGroupCode != 0 || (b.typeFlags > 0 && j >= items.currentIndex)) {
      const double ax = frame.x0 + u * b.labelAnchorX * 0.001;
      const double ay = frame.y0 + u * (level0 + b.labelHeight * 0.001);
      double y = frame.yBase;
      // The text from FormatSlope serves as the level here and is parsed as a number by levelRows.
      if ((b.typeFlags & (0x80 | 0x02)) != 0) levelRows(ax, y, FormatSlope(j, b.labelAnchorX));
      if ((b.typeFlags & 0x01) != 0) {
        itemLabel(FormatStation(j), ax, y);
      } else if (y < ay) {
        line(ax, y, ay);
      }
      if (stationing && ((stationAll && j != last) || (!stationAll && !b.branchAtC.empty()))) stationText(ax);
      if (page.Checked(CPage3::kTitleOn) && !b.branchAtC.empty()) {
        // The name moves further down when station texts are on, since those stand just under the
        // comparison line.
        const double y = frame.yBase - (stationing ? frame.tb - 0.2 * frame.hB : 0.5 * frame.hB + 0.5 * frame.tb);
        WriteText(texts.layerA.c_str(), (b.branchAtC + "'").c_str(), {ax, y, frame.z0}, 0.0,
                  texts.branchHeight * 0.001, texts.branchWidth, kAlignCentre, 0.0, nullptr, -1, false);
      }
    }
    // Must run for every item, marked or not, because the next item's mark stands at this one's
    // end.
    startStation = b.endStation;
  }
}

// The profile drawing's ends (stationing and title at both ends), the table of runs under the profile and the
// legend of what the drawing wrote.
#include <cmath>
#include <functional>
#include <string>

#include "contract/contract.h"
#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "cut/qor_ini_keys.h"
#include "cut/settings_file.h"
#include "cut/settings_lists.h"
#include "info/drawn_settings.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "info/setting_number.h"
#include "info/text_writer.h"
#include "win/codepage.h"

namespace {

constexpr int kAlignLeft = 0;
constexpr int kAlignRight = 2;
constexpr int kAlignMiddle = 4;
constexpr int kLevelKind = 2;  // FormatNumber: levels and table numbers
// String numbers of the legend's captions, indexed by the row given to ProfileLegend::Set: row 2,
// the stationing, takes string 69 and row 3, the title, takes string 72.
constexpr int kLegendCaptions[ProfileLegend::kRows] = {71, 70, 69, 72, 73, 74, 75, 76, 93, 94};

// A text size of section DESC as the profile draws with it (info/drawn_settings.h): a value outside its domain gives
// the default, told (`metresPerUnit` is what one unit of it spans in the world, see DrawnSetting).
double TextSetting(const qor::OutsideValue& value, double metresPerUnit) {
  return DrawnSetting(value, theModuleContext.iniPath, metresPerUnit);
}

}  // namespace

ProfileTexts ProfileTexts::Read(const std::string& layerA, const std::string& layerB) {
  ProfileTexts texts;
  const double sheet = SheetMillimetreMetres();
  texts.height = TextSetting(drawn_settings::kHeight, sheet);
  texts.branchHeight = TextSetting(drawn_settings::kBranchHeight, sheet);
  // A width factor multiplies the text's height, so one unit of it spans the height times sheet;
  // both heights must therefore be read before the widths.
  texts.width = TextSetting(drawn_settings::kWidthFactor, texts.height * sheet);
  texts.branchWidth = TextSetting(drawn_settings::kBranchWidthFactor, texts.branchHeight * sheet);
  texts.layerA = layerA;
  texts.layerB = layerB;
  return texts;
}

// Marks a legend row as drawn at y. The first call for a row wins, so a later one cannot move its
// caption; the row must lie in 0 to kRows - 1.
void ProfileLegend::Set(int row, double y) {
  QOR_EXPECTS(row >= 0 && row < kRows);
  if (shown[row]) return;
  shown[row] = true;
  this->y[row] = y;
}

void CQorCutDlg::WriteProfileEnds(const ProfileFrame& frame, const ProfileTexts& texts, ProfileLegend& legend) {
  CPage3& page = *page3_;
  const bool d = !page.Checked(CPage3::kOrientation0);
  const double yT = frame.yBase - 1.2 * frame.hT;
  double titleLine = frame.yBase - (0.5 * frame.hB + 0.5 * frame.tb);
  auto text = [&](const std::string& layer, const std::string& value, double x, double y, int alignment, bool branch) {
    WriteText(layer.c_str(), value.c_str(), {x, y, frame.z0}, 0.0,
              (branch ? texts.branchHeight : texts.height) * 0.001, branch ? texts.branchWidth : texts.width,
              alignment, 0.0, nullptr, -1, false);
  };
  if (page.Checked(CPage3::kStation)) {
    // The last item's endStation, taken without its sign, is the whole length, so the list must
    // hold at least one item here; -12500 gives 12.5. The total stands at x0 and the 0 at xEnd.
    const double total = std::fabs(items.At(items.Count() - 1)->endStation) / 1000.0;
    text(texts.layerB, page.FormatNumber(total, kStationNumber), frame.x0, yT, d ? kAlignLeft : kAlignRight, false);
    text(texts.layerB, "0", frame.xEnd, yT, d ? kAlignRight : kAlignLeft, false);
    legend.Set(2, yT);
    // With the stationing above it the title moves lower: for tb 10 and hB 2 its line goes from 6
    // below yBase to 9.6 below.
    titleLine = frame.yBase - (frame.tb - 0.2 * frame.hB);
  }
  if (page.Checked(CPage3::kTitleOn) && !items.title.empty()) {
    text(texts.layerA, items.title, frame.x0, titleLine, d ? kAlignLeft : kAlignRight, true);
    text(texts.layerA, items.title + "'", frame.xEnd, titleLine, d ? kAlignRight : kAlignLeft, true);
    // Lowering the caption by half the difference of hT and hB brings the middles of the two texts
    // level: 2.5 and 2 give 0.25.
    legend.Set(3, titleLine - (frame.hT - frame.hB) / 2);
  }
}

// Writes the rows from the top down. The variable row holds the y of the lowest line so far, and
// each row first moves it down by 2 * r, which is 1.6 times hT. The diameters are written whatever
// the mask; bits 2, 4 and 8 of tableRowMask add the other rows.
void CQorCutDlg::WriteTable(const ProfileFrame& frame, const ProfileTexts& texts, ProfileLegend& legend) {
  CPage3& page = *page3_;
  const char* layer = texts.layerB.c_str();
  const bool firstOrientation = page.Checked(CPage3::kOrientation0);
  const double r = 0.8 * frame.hT;
  const double lift = 0.3 * frame.hT;
  const double a = firstOrientation ? -lift : lift;
  const double units = theModuleContext.units;
  double row = frame.yBase - frame.tb;
  WriteLine(layer, {frame.x0, row, frame.z0}, {frame.xEnd, row, frame.z0}, descriptionColour);
  auto text = [&](const std::string& value, double x, double y, int alignment) {
    WriteText(layer, value.c_str(), {x, y, frame.z0}, 0.0, texts.height * 0.001, texts.width, alignment, 0.0,
              nullptr, -1, false);
  };
  // A row of runs: a run goes on while `same(run's first item, item)` holds.
  auto runs = [&](int first, const std::function<bool(int, int)>& same, const std::function<std::string(int)>& value) {
    const double top = row;
    row -= 2 * r;
    WriteLine(layer, {frame.x0, row, frame.z0}, {frame.xEnd, row, frame.z0}, descriptionColour);
    double previous = frame.x0;
    int start = first;
    for (int i = first; i < items.Count(); ++i) {
      const bool last = i == items.Count() - 1;
      // The next item is compared with the run's first one, not with its neighbour, and the last
      // item closes its run in any case. Diameters 100, 100, 150 give the runs 0 to 1 and 2 to 2.
      if (!last && same(start, i + 1)) continue;
      // The last boundary is xEnd itself, so it meets the frame's side line exactly. With units 1
      // an endStation of 3000 lies 3 from x0.
      const double boundary = last ? frame.xEnd : frame.x0 + units * items.At(i)->endStation * 0.001;
      WriteLine(layer, {boundary, row, frame.z0}, {boundary, top, frame.z0}, descriptionColour);
      const std::string length = page.FormatNumber(items.SumLengths(start, i), kLevelKind);
      // In the first orientation the two texts exchange their points.
      const double lengthX = firstOrientation ? previous + a : boundary - a;
      const double valueX = firstOrientation ? boundary - a : previous + a;
      text(length, lengthX, row + lift, kAlignRight);
      text(value(start), valueX, row + lift, kAlignLeft);
      previous = boundary;
      start = i + 1;
    }
  };
  auto diameter = [&](int i) {
    std::string size;
    items.GetItemDN(size, i);
    return size;
  };
  runs(0, [&](int i, int j) { return qor::win::EqualNoCase(diameter(i), diameter(j)); }, diameter);
  // The call above has already lowered row, so the caption gets the same y as the row's texts.
  legend.Set(4, row + lift);
  if ((items.tableRowMask & 2) != 0) {
    runs(0, [&](int i, int j) { return items.At(i)->middleText == items.At(j)->middleText; },
         [&](int i) { return items.At(i)->middleText; });
    legend.Set(5, row + lift);
  }
  if ((items.tableRowMask & 4) != 0 && items.currentIndex < items.Count()) {
    // A bend joins the run before it whatever its own slope: slope 2, a bend, then slope 3 closes
    // the first run after the bend, whose length counts in that run.
    runs(items.currentIndex,
         [&](int i, int j) { return items.At(j)->bend != 0 || items.At(j)->slope == items.At(i)->slope; },
         [&](int i) { return page.FormatNumber(items.At(i)->slope, kLevelKind) + "%"; });
    legend.Set(6, row + lift);
  }
  if ((items.tableRowMask & 8) != 0) {
    row -= 2 * r;
    WriteLine(layer, {frame.x0, row, frame.z0}, {frame.xEnd, row, frame.z0}, descriptionColour);
    text(page.FormatNumber(items.SumLengths(0, items.Count() - 1), kLevelKind), (frame.x0 + frame.xEnd) / 2, row + r,
         kAlignMiddle);
    // The total is centred on row + r, so the caption goes half a text height lower; that equals
    // row + lift, as in the other rows.
    legend.Set(7, row + r - frame.hT / 2);
  }
  const double top = frame.yBase - frame.tb;
  // The side lines come last, because only now is row the bottom of the table.
  WriteLine(layer, {frame.x0, row, frame.z0}, {frame.x0, top, frame.z0}, descriptionColour);
  WriteLine(layer, {frame.xEnd, row, frame.z0}, {frame.xEnd, top, frame.z0}, descriptionColour);
}

void CQorCutDlg::WriteLegend(const ProfileFrame& frame, const ProfileTexts& texts, const ProfileLegend& legend) {
  const bool firstOrientation = page3_->Checked(CPage3::kOrientation0);
  // The captions end 0.2 * units to the left of the drawing's left-hand end, which is xEnd in the
  // first orientation.
  const double x = (firstOrientation ? frame.xEnd : frame.x0) - 0.2 * theModuleContext.units;
  // The legend keeps its own copy of the layer's name, at most 131 characters.
  const std::string layer = texts.layerB.substr(0, 131);
  for (int row = 0; row < ProfileLegend::kRows; ++row) {
    if (!legend.shown[row]) continue;
    WriteText(layer.c_str(), ModuleString(static_cast<UINT>(kLegendCaptions[row])), {x, legend.y[row], frame.z0}, 0.0,
              texts.height * 0.001, texts.width, kAlignRight, 0.0, nullptr, -1, false);
  }
}

// The label texts of the profile's items, shared by the preview and the drawing.
#include <cstdio>
#include <string>

#include "cut/cut_dlg.h"
#include "cut/cut_pages.h"
#include "cut/settings_file.h"

namespace {

// The masks pick separate hex digits of bounceGroupCode: 0x1201 asks for the run's label and the
// run's levels, with the start bit set.
constexpr int kLabelKind = 0xF00;
constexpr int kBendLabel = 0x100;
constexpr int kRunLabel = 0x200;
constexpr int kLevelKind = 0xF000;
constexpr int kRunLevels = 0x1000;
constexpr int kLevelAtStart = 1;
constexpr int kLevelAtEnd = 2;
constexpr char kDegree = '\xB0';  // Windows-1250

bool IsBounceRun(int code) { return code == 2 || code == 5; }

}  // namespace

std::string CQorCutDlg::ItemLabel(const CutItem& item, bool bend) const {
  std::string label;
  // The sign option can be read only while the page's window exists; without it the label has no
  // prefix.
  if (page3_ != nullptr && page3_->m_hWnd != nullptr && page3_->Checked(CPage3::kSigns)) label = item.shortText + " ";
  if (!bend) return label + item.nameText;
  char text[64];
  if (item.bounceGroupCount > 1) {
    std::snprintf(text, sizeof text, "%ix", item.bounceGroupCount);
    label += text;
  }
  label += item.nameText;
  // Rounds to the nearest degree, then folds angles above 90: 134.6 becomes 135 and prints as 45,
  // while 90 stays 90.
  int angle = static_cast<int>(item.bendAngle + 0.5);
  if (angle > 90) angle -= 90;
  std::snprintf(text, sizeof text, "-%i%c", angle, kDegree);
  return label + text;
}

std::string CQorCutDlg::FormatStation(int index) {
  const CutItem* item = items.At(index);
  if (item == nullptr) return {};
  switch (item->bounceGroupCode & kLabelKind) {
    case 0: return ItemLabel(*item, false);
    case kBendLabel: return ItemLabel(*item, true);
    // The item after a run carries the label of the run's first item: with bounce codes 0, 2, 2, 0
    // and index 3, first moves from 2 to 1.
    case kRunLabel: {
      const CutItem* previous = items.At(index - 1);
      if (previous == nullptr || !IsBounceRun(previous->bounceCode)) return {};
      int first = index - 1;
      while (first > 0 && items.At(first - 1)->bounceCode == previous->bounceCode) --first;
      return ItemLabel(*items.At(first), true);
    }
    default: return {};
  }
}

double CQorCutDlg::GetLabelLevel(const CutItem& item, double baseLevel) const {
  double level = item.startLevel;
  // The start bit wins even when both bits are set. The end level needs the end bit alone, or the
  // last item with neither bit.
  if ((item.bounceGroupCode & kLevelAtStart) == 0 &&
      ((item.bounceGroupCode & kLevelAtEnd) != 0 || items.IndexOf(&item) == items.Count() - 1)) {
    level = item.endLevel;
  }
  return level + baseLevel;
}

std::string CQorCutDlg::FormatSlope(int index, double) {
  const CutItem* item = items.At(index);
  if (item == nullptr) return {};
  auto format = [&](double value) {
    if (page3_ != nullptr && page3_->m_hWnd != nullptr) return page3_->FormatNumber(value, 2);
    return FormattedNumber("%.3f", value);
  };
  const int kind = item->bounceGroupCode & kLevelKind;
  if (kind == 0) return format(GetLabelLevel(*item, items.baseLevel));
  if (kind != kRunLevels) return {};
  int first = index;
  int last = index;
  // A null item stops the walk, so a run may reach either end of the array.
  auto sameRun = [&](int i) {
    const CutItem* other = items.At(i);
    return other != nullptr && IsBounceRun(other->bounceCode) && other->bounceCode == item->bounceCode;
  };
  if (IsBounceRun(item->bounceCode)) {
    while (sameRun(first - 1)) --first;
    while (sameRun(last + 1)) ++last;
  } else {
    // The item closes or opens a run: the run's items on either side of it.
    const CutItem* before = items.At(index - 1);
    const CutItem* after = items.At(index + 1);
    // A run before the item takes precedence over one after it. With codes 2, 2, 0, 5 and index 2,
    // code is 2, first moves to 0 and last stays at 2. Code 0 means no run on either side, and the
    // item's own two levels are shown.
    const int code = before != nullptr && IsBounceRun(before->bounceCode) ? before->bounceCode
                     : after != nullptr && IsBounceRun(after->bounceCode) ? after->bounceCode
                                                                           : 0;
    auto inRun = [&](int i) {
      const CutItem* other = items.At(i);
      return other != nullptr && code != 0 && other->bounceCode == code;
    };
    while (inRun(first - 1)) --first;
    while (inRun(last + 1)) ++last;
  }
  const std::string start = format(items.At(first)->startLevel);
  const std::string end = format(items.At(last)->endLevel);
  // This option only swaps the order in the text; first and last still follow the array.
  const bool firstOrientation = page3_ != nullptr && page3_->m_hWnd != nullptr && page3_->Checked(CPage3::kOrientation0);
  return firstOrientation ? end + "/" + start : start + "/" + end;
}

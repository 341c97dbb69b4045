// The route dialog's side of the person-type table: a cell's text to the selected sections, the trial of a change
// before it is made, and the cells in which the selected sections differ.
#include <set>
#include <string>

#include "route/route_dialog.h"
#include "route/route_segment.h"
#include "route/tab_q.h"

// Takes in sections of every flow method except continued ones, so it reaches further than
// CheckTypeListChange, which tries the change on person-type sections alone.
void CQorRouteV::SetSelectedAirListText(const char* text, std::int32_t row, int list) {
  for (std::int32_t index : SelectedSections) {
    RouteSegment* section = Route.Sections.GetAt(index);
    if (section == nullptr || !section->Air || section->Air->FlowMethod == RouteAirData::kContinued) continue;
    section->SetAirListText(text, row, list);
    RefreshSectionInPages(*section);
  }
  RepaintPreview();
}

// One section whose flow would vanish refuses the change for the whole selection; with no
// person-type section selected the answer is true.
bool CQorRouteV::CheckTypeListChange(std::int32_t row, const char* text, int list) const {
  for (std::int32_t index : SelectedSections) {
    const RouteSegment* section = Route.Sections.GetAt(index);
    if (section == nullptr || !section->Air || section->Air->FlowMethod != RouteAirData::kPersonTypes) continue;
    // The text is set on a copy, so a refused change leaves the section's own air data untouched.
    RouteAirData trial(*section->Air.Get());
    trial.SetListText(text, row, list);
    trial.ComputeFlow(RouteAirData::kPersonTypes);
    if (trial.Flow() < 1e-4) return false;
  }
  return true;
}

void CQorRouteV::TypeRowsToPageQ() {
  if (!PageQ || PageQ->TypeList.m_hWnd == nullptr) return;
  const int rows = PageQ->TypeList.GetItemCount();
  for (int row = 0; row < rows; ++row) {
    for (int list : {RouteAirData::kNumberList, RouteAirData::kFlowList}) {
      std::set<std::string> texts;
      for (std::int32_t index : SelectedSections) {
        const RouteSegment* section = Route.Sections.GetAt(index);
        if (section == nullptr || !section->Air || section->Air->FlowMethod != RouteAirData::kPersonTypes) continue;
        const char* text = section->Air->GetListText(row, list);
        // A null text counts as empty, since a std::string must not be built from a null pointer.
        texts.insert(text != nullptr ? text : "");
      }
      // The set keeps distinct texts: "2", "2", "3" leave two and mark the cell, while "2", "2"
      // leave one and do not.
      if (texts.size() > 1) PageQ->SetCellNoChoice(row, list);
    }
  }
}

// The route dialog with its pages as a command runs it, in scripted sessions: sections with axis lines that show
// their selection, and hooks that run as the dialog opens and as Cancel is pressed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "preview_fakes.h"
#include "route/route_dialog.h"
#include "route/route_segment.h"
#include "route_controls_fixture.h"

namespace qor::route::test {

// The dialog as a command runs it; `whileOpen` runs as Cancel is pressed, while every window is still there.
class PagesDialog : public CQorRouteV {
 public:
  PagesDialog() : CQorRouteV(nullptr, nullptr, 1000, 1.0, "0") {}
  std::function<void(PagesDialog&)> whileOpen;
  bool pagesFail = false;
  // Run as the dialog has opened.
  std::function<void(PagesDialog&)> onOpen;
  bool CreateTabPage(int index) override { return !pagesFail && CQorRouteV::CreateTabPage(index); }
  // The sections recalculated, in order.
  std::vector<std::int32_t> recalculated;
  std::int32_t RecalcSection(RouteSegment& section, bool alone) override {
    recalculated.push_back(section.Index);
    return CQorRouteV::RecalcSection(section, alone);
  }

  // The tab control's titles.
  std::vector<std::string> TabTitles() {
    std::vector<std::string> titles;
    for (int k = 0; k < TabControl.GetItemCount(); ++k) {
      char text[64] = {};
      TCITEM item{};
      item.mask = TCIF_TEXT;
      item.pszText = text;
      item.cchTextMax = sizeof text;
      TabControl.GetItem(k, &item);
      titles.emplace_back(text);
    }
    return titles;
  }
  bool Enabled(int id) { return GetDlgItem(id)->IsWindowEnabled() != FALSE; }

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CQorRouteV::OnInitDialog();
    if (onOpen) onOpen(*this);
    return result;
  }
  void OnCancel() override {
    if (whileOpen) whileOpen(*this);
    CQorRouteV::OnCancel();
  }
};

// Every air terminal the preview made gets an own flow: the tabs of all three pages are there.
inline void Complete(CQorRouteV& dialog) {
  for (NodeList* node = dialog.Route.ObjectLists.AirData.GetHead(); node != nullptr; node = node->GetNext()) {
    if (auto* air = dynamic_cast<RouteAirData*>(node)) {
      air->FlowMethod = RouteAirData::kOwnFlow;
      air->SetFlow(100.0);
    }
  }
  dialog.UpdateOkState();
}

class RoutePagesTest : public RouteControlsTest {
 protected:
  int Run(PagesDialog& dialog, const std::string& steps = "", bool cancel = true) {
    std::string error;
    const std::string script = "dialog 1050\n" + steps + (cancel ? "click IDCANCEL\n" : "");
    EXPECT_TRUE(driver_.AppendScript(script, &error)) << error;
    return static_cast<int>(dialog.DoModal());
  }
  // A section along x from x0 to x0 + 1000, rectangular (pipe type 2) or round, with an axis line that shows its
  // selection.
  RouteSegment& AddSection(RouteDesign& design, std::int32_t pipeType = 2, std::int32_t side = 0) {
    const std::int32_t index = design.Sections.GetSize();
    RouteSegment& section = design.Sections.Emplace(&design, index, nullptr);
    section.Dimensions->PipeType = pipeType;
    section.Dimensions->FixedSide = side;
    const Point3D start{1000.0 * index, 0, 0};
    const Point3D end{1000.0 * index + 1000.0, 0, 0};
    section.AxisLine = scene_.Line("axis" + std::to_string(index), start, end, RouteSegment::kColourNormal);
    section.StartNode = section.AxisStart = start;
    section.EndNode = section.AxisEnd = end;
    return section;
  }
  static void Select(CQorRouteV& dialog, std::vector<std::int32_t> indices) {
    for (std::int32_t k = 0; k < dialog.Route.Sections.GetSize(); ++k) {
      dialog.Route.Sections.GetAt(k)->SetColor(RouteSegment::kColourNormal);
    }
    for (std::int32_t index : indices) dialog.Route.Sections.GetAt(index)->SetColor(RouteSegment::kColourSelected);
    dialog.SelectedSections = std::move(indices);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& box : driver_.MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  FakeScene scene_;  // outlives the dialogs' sections
};

}  // namespace qor::route::test

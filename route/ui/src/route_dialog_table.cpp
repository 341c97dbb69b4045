// The route dialog's calculation table: the sections' hydraulic values, the system's air state and the pressure
// losses handed to the table module as they stand (nothing is recalculated for it).
#include <cstdio>
#include <string>

#include "route/load_make_table.h"
#include "route/number_text.h"
#include "route/route_dialog.h"
#include "route/route_module_app.h"
#include "route/route_segment.h"
#include "win/message_box.h"

using qor::route::TextToDouble;

namespace {

constexpr int kSectionTab = 0;
constexpr int kSystemTab = 20;
constexpr int kLossTab = 21;
constexpr UINT kSectionsTitle = 66;
constexpr UINT kSystemTitle = 67;
constexpr UINT kSystemKinds = 58;  // 58 + the flow sense
constexpr UINT kTableModuleMissing = 92;
// The section number's buffer holds 11 characters and the terminator: a longer number is cut.
constexpr std::size_t kSectionNumberLength = 11;
// Titles of the loss tabs are handed over in a buffer of this size.
constexpr std::size_t kTitleBufferSize = 256;

// The type name of a pipe type: strings 41 to 44 for 2, 38, 54 and 70; empty for any other.
std::string TypeName(std::int32_t pipeType) {
  switch (pipeType) {
    case RouteDimensions::kRectangular:
      return LoadResString(41);
    case RouteDimensions::kRoundDuct:
      return LoadResString(42);
    case RouteDimensions::kSpiralDuct:
      return LoadResString(43);
    case RouteDimensions::kFlexibleDuct:
      return LoadResString(44);
    default:
      return std::string();
  }
}

// The title text of the command: a string that is missing leaves the one before.
void TakeTitle(std::string& title, UINT id) {
  const char* text = LoadResString(id);
  if (text != nullptr && text[0] != '\0') title = text;
}

}  // namespace

void CQorRouteV::OnCalculationTable() {
  DeriveIfStale();
  Route.UpdateRouteValues();  // the table takes the values as they stand
  std::string system;
  TakeTitle(system, kSystemKinds + static_cast<UINT>(Route.SystemIndex));
  double q = 0.0;
  LoadMakeTable table;
  if (!table.IsComplete()) {
    ShowMessage(kTableModuleMissing, MB_ICONEXCLAMATION);
    return;
  }

  std::string title;
  TakeTitle(title, kSectionsTitle);
  if (const std::intptr_t tab = table.AddTab(title.c_str(), kSectionTab)) {
    for (std::int32_t index = 0; index < Route.Sections.GetSize(); ++index) {
      const RouteSegment* section = Route.Sections.GetAt(index);
      if (section == nullptr) continue;
      if (section->Terminal) q = section->Terminal->Flow();
      std::string number = Route.LastPrefix + std::to_string(section->Index + 1);
      if (number.size() > kSectionNumberLength) number.resize(kSectionNumberLength);
      const std::string type = TypeName(section->Dimensions->PipeType);
      const std::intptr_t row = table.AddItem(tab);
      if (row == 0) continue;
      const RouteDimensions& d = *section->Dimensions;
      table.AddCellStr(row, "COLUMN_NR_SEC", number.c_str());
      table.AddCellStr(row, "COLUMN_TYPE", type.c_str());
      // A calculation that gave no numbers shows none: its cells stay empty.
      const auto figure = [&](const char* column, double value) {
        if (d.Uncomputable) {
          table.AddCellStr(row, column, "");
        } else {
          table.AddCellDbl(row, column, value);
        }
      };
      figure("COLUMN_WS", d.Velocity);
      table.AddCellDbl(row, "COLUMN_DW", d.HydraulicDiameter);
      figure("COLUMN_V", d.Viscosity);
      figure("COLUMN_RE", d.Reynolds);
      table.AddCellDbl(row, "COLUMN_E", TextToDouble(section->GetRoughness()));
      figure("COLUMN_lo", d.Lambda);
      figure("COLUMN_l", d.LambdaCorrected);
      figure("COLUMN_R", TextToDouble(section->GetLossPerMetre()));
      table.AddCellDbl(row, "COLUMN_Z", d.LocalLossSum);
    }
  }

  TakeTitle(title, kSystemTitle);
  if (const std::intptr_t tab = table.AddTab(title.c_str(), kSystemTab)) {
    if (const std::intptr_t row = table.AddItem(tab)) {
      table.AddCellStr(row, "COLUMN_SYSTEM_TYPE", system.c_str());
      table.AddCellDbl(row, "COLUMN_Q", q);
      table.AddCellDbl(row, "COLUMN_T", TextToDouble(Route.LastT));
      table.AddCellDbl(row, "COLUMN_DENSITY", TextToDouble(Route.LastRo));
    }
  }

  const double extra[5] = {TextToDouble(Route.LastLoss1), TextToDouble(Route.LastLoss2), TextToDouble(Route.LastLoss3),
                           TextToDouble(Route.LastLoss4), TextToDouble(Route.LastLoss5)};
  const double extraSum = extra[0] + extra[1] + extra[2] + extra[3] + extra[4];
  double routeFriction = 0.0, routeLocal = 0.0, pathFriction = 0.0, pathLocal = 0.0;
  Route.SumSectionLosses(&Route.Sections, routeFriction, routeLocal);
  Route.SumSectionLosses(&Route.LongestPath, pathFriction, pathLocal);
  struct Cell {
    const char* key;
    double value;
  };
  struct LossTab {
    UINT title;
    std::vector<Cell> cells;
  };
  const LossTab lossTabs[] = {
      {88, {{"COLUMN_PL_A_1", pathFriction}, {"COLUMN_PL_A_2", pathLocal}}},
      {89, {{"COLUMN_PL_B_1", routeFriction}, {"COLUMN_PL_B_2", routeLocal}}},
      {90,
       {{"COLUMN_PL_C_1", extra[0]},
        {"COLUMN_PL_C_2", extra[1]},
        {"COLUMN_PL_C_3", extra[2]},
        {"COLUMN_PL_C_4", extra[3]},
        {"COLUMN_PL_C_5", extra[4]}}},
      {91,
       {{"COLUMN_PL_ALL_1", extraSum + pathLocal + pathFriction},
        {"COLUMN_PL_ALL_2", extraSum + routeLocal + routeFriction}}},
  };
  for (const LossTab& lossTab : lossTabs) {
    TakeTitle(title, lossTab.title);
    char buffer[kTitleBufferSize] = {};
    std::snprintf(buffer, sizeof buffer, "%s", title.c_str());
    const std::intptr_t tab = table.AddTab(buffer, kLossTab);
    const std::intptr_t row = tab != 0 ? table.AddItem(tab) : 0;
    if (row == 0) continue;
    for (const Cell& cell : lossTab.cells) table.AddCellDbl(row, cell.key, cell.value);
  }
  table.CallTabs(m_hWnd);
}

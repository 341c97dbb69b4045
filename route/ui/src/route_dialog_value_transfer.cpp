// The route dialog's value pipeline: a value chosen or typed on a page (or in the dialog's own combos) goes to the
// selected sections and is remembered in [ROUTEV] of "QOR.INI"; the buttons that apply the pages to groups of
// sections (1015) and along the current path (1016).
//
// Value codes: 0 diameter, 1 width, 2 height, 3 type, 4 and 5 refresh only, 6 division, 7 label layer, 8 room
// area, 9 room height, 10 air changes, 11 persons, 12 air per person, 13 side, 14 velocity, 15 temperature,
// 16 density, 17 roughness. Edit codes: 0 diameter, 1 width, 2 height (standard sizes), 18 to 22 the extra losses,
// 23 the own flow.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <strings.h>

#include "controls/combo_list.h"
#include "host_api/decimal_text.h"
#include "page_controls.h"
#include "route/number_text.h"
#include "route/route_dialog.h"
#include "route/route_module_app.h"
#include "route/route_number_combo.h"
#include "route/route_segment.h"
#include "route/tab_dim.h"
#include "route/tab_loss.h"
#include "route/tab_q.h"

namespace {

constexpr double kZero = 1e-4;

bool SameKey(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

bool IsZero(const std::string& text) { return std::fabs(qor::route::TextToDouble(text)) < kZero; }

}  // namespace

int CQorRouteV::OnValueChanged(int code, const char* text) {
  UpdateData(TRUE);
  switch (code) {
    case 14:
      ApplyVelocityToAll(text);
      return 1;
    case 15:
    case 16:
      if (CurrentTab == kPageLoss) {
        if (code == 15) ApplyTemperatureToAll(text);
        if (code == 16) ApplyDensityToAll(text);
      }
      return 1;
    case 6:
      return ApplyComboValue(DivideCombo, nullptr, "LAST_DIVIDE", text) ? 1 : 0;
    case 7:
      return ApplyComboValue(AppLayerCombo, nullptr, "LAST_APP_LAYER", text) ? 1 : 0;
    default:
      break;
  }
  CComboBox* combo = nullptr;
  const char* key = nullptr;
  if (code >= 0 && code <= 2 && PageDim) {
    static constexpr const char* kSizeKeys[] = {"LAST_DIAM", "LAST_WIDTH", "LAST_HEIGHT"};
    CComboBox* sizes[] = {&PageDim->DiameterCombo, &PageDim->WidthCombo, &PageDim->HeightCombo};
    combo = sizes[code];
    key = kSizeKeys[code];
  } else if (code == 3) {
    combo = &TypeCombo;
    key = "LAST_TYPE";
  } else if (code >= 8 && code <= 12 && PageQ) {
    static constexpr const char* kAirKeys[] = {"LAST_ROOMA", "LAST_ROOMH", "LAST_NEXCH", "LAST_NPERSON",
                                               "LAST_QPERSON"};
    CComboBox* air[] = {&PageQ->RoomAreaCombo, &PageQ->RoomHeightCombo, &PageQ->AirChangesCombo,
                        &PageQ->PersonsCombo, &PageQ->PersonFlowCombo};
    combo = air[code - 8];
    key = kAirKeys[code - 8];
  } else if (code == 13 && PageDim) {
    combo = &PageDim->SideCombo;
    key = "LAST_AORB";
  } else if (code == 17 && PageLoss) {
    combo = &PageLoss->RoughnessCombo;
    key = "LAST_ROUGH";
  }
  const std::vector<std::int32_t> selection = SelectedSections;
  for (std::int32_t index : selection) {
    RouteSegment* section = Route.Sections.GetAt(index);
    if (section == nullptr) continue;
    if (combo != nullptr) {
      const bool taken = ApplyComboValue(*combo, section, key, text);
      if (!taken && code != 3 && code != 13) return 0;
    }
    RepaintPreview();
  }
  return 1;
}

bool CQorRouteV::ApplyComboValue(CComboBox& combo, RouteSegment* section, const char* key, const char* text) {
  // A number box takes a typed (or pasted) number whole or refuses it, as the edits do.
  const auto* numbers = dynamic_cast<const RouteNumberCombo*>(&combo);
  const bool typedNumber = text != nullptr && *text != '\0' && numbers != nullptr && numbers->IsDecimalKind() &&
                           text != NoChoiceText;
  if (typedNumber && !ReadTypedNumber(text)) return RejectTypedText(combo, PageValue(key), text);
  if (combo.m_hWnd == nullptr) return true;
  // The text a number box hands on is what it holds: it is taken though its list is empty or an entry typed over
  // (or still highlighted in a dropped list) stays selected; that entry no longer stands for the box.
  if (!typedNumber && combo.GetCount() <= 0) return true;
  std::string value;
  if (typedNumber) {
    value = text;
    const int equal = qor::controls::FindEntryExact(combo, text);
    if (equal >= 0) {
      combo.SetCurSel(equal);
    } else if (combo.GetCurSel() >= 0) {
      combo.SetCurSel(-1);
      combo.SetWindowText(text);
    }
  } else if (combo.GetCurSel() >= 0) {
    value = qor::route::SelectedText(combo);
  } else if (text != nullptr) {
    value = text;
    const int equal = qor::controls::FindEntryExact(combo, text);
    if (equal >= 0) combo.SetCurSel(equal);
  }
  if (value.empty()) return true;
  // The no-choice entry stands for differing sections: it is no value.
  if (value == NoChoiceText) return false;
  if (text != nullptr && IsZero(value) && !RejectLastValue(combo, key)) return false;
  // Typed, or chosen from a list that a settings file filled.
  if (!RejectOutsideDomain(combo, PageValue(key), key, value)) return false;
  const int sizeVariant = Route.DimensionsOnly ? 1 : 0;
  const bool bulk = PageDim && PageDim->ApplyingDefaults;
  if (SameKey(key, "LAST_WIDTH") || SameKey(key, "LAST_HEIGHT")) {
    if (section == nullptr) return true;
    const bool width = SameKey(key, "LAST_WIDTH");
    // The side the section is sized from, given again as it holds it, is no change: the standard size typed for its
    // other side stays.
    const std::int32_t side = width ? RouteDimensions::kWidthGiven : RouteDimensions::kHeightGiven;
    const std::string held = width ? section->GetWidth(RouteSegment::kEffective) : section->GetHeight(RouteSegment::kEffective);
    if (!bulk && section->Dimensions->FixedSide == side && held == value) return true;
    if (!bulk) (width ? section->HeightByUser : section->WidthByUser) = false;
    if (width) {
      section->SizeFromWidth(value.c_str(), Route.LastW, sizeVariant);
    } else {
      section->SizeFromHeight(value.c_str(), Route.LastW, sizeVariant);
    }
    SectionToPage(*section);
    RecalcSection(*section, false);
  } else if (SameKey(key, "LAST_DIAM")) {
    if (section == nullptr) return true;
    section->SizeDiameter(value.c_str(), Route.LastW, RouteDimensions::kChosen);
    SectionToPage(*section);
    RecalcSection(*section, false);
  } else if (SameKey(key, "LAST_ROUGH")) {
    Route.LastRough = value;
    if (section != nullptr) {
      section->SetRoughness(value.c_str());
      Route.SectionChanged(*section);
      ShowLossTotals(section);
    }
  } else if (SameKey(key, "LAST_TYPE")) {
    const int selected = combo.GetCurSel();
    const auto type = static_cast<std::int32_t>(selected >= 0 ? combo.GetItemData(selected) : CurrentItemType);
    if (section != nullptr && section->SetPipeType(type)) {
      if (type == 2 && PageDim) {
        const bool byHeight = section->Dimensions->FixedSide == RouteDimensions::kHeightGiven;
        ApplyComboValue(byHeight ? static_cast<CComboBox&>(PageDim->HeightCombo) : PageDim->WidthCombo, section,
                        byHeight ? "LAST_HEIGHT" : "LAST_WIDTH", nullptr);
      }
      Route.BuildFamilyFilter(*section);
      if (PageDim && PageDim->m_hWnd != nullptr) PageDim->SyncSectionSide(*section);
      Route.SectionChanged(*section);
      Route.UpdateSectionValues();
      RecalcSection(*section, false);
      ShowLossTotals(section);
    }
    CurrentItemType = type;
    if (!FirstShow) {
      EnablePositionButtons(type == 2);
      if (type != 2) OnPosition1();
    }
  } else if (SameKey(key, "LAST_ROOMA") || SameKey(key, "LAST_ROOMH") || SameKey(key, "LAST_NEXCH") ||
             SameKey(key, "LAST_NPERSON") || SameKey(key, "LAST_QPERSON")) {
    if (section == nullptr) return true;
    static constexpr const char* kAirKeys[] = {"LAST_ROOMA", "LAST_ROOMH", "LAST_NEXCH", "LAST_NPERSON",
                                               "LAST_QPERSON"};
    int field = 5;
    while (!SameKey(key, kAirKeys[field - 5])) ++field;
    section->SetAirText(field, value.c_str());
    if (!FirstShow && section->Air) {
      TakeShownFlowMethod(*section);
      section->SetFlowMethod(Route.SystemIndex, section->Air->FlowMethod);
      ShowFlowOfShownSection(*section);
      UpdateOkState();  // the flow may be the last one OK waited for
    }
  } else if (SameKey(key, "LAST_W")) {
    Route.LastW = value;
  } else if (SameKey(key, "LAST_T")) {
    Route.LastT = value;
  } else if (SameKey(key, "LAST_RO")) {
    Route.LastRo = value;
  }
  // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
  static_cast<void>(WriteRouteSetting(key, value.c_str()));
  return true;
}

bool CQorRouteV::ApplyEditValue(CWnd& edit, RouteSegment& section, const char* key) {
  const std::string text = qor::route::ItemText(edit);
  if (edit.m_hWnd == nullptr || text.empty()) {
    UpdateData(FALSE);
    return true;
  }
  if (text == NoChoiceText) return false;
  const bool ownFlow = SameKey(key, "LAST_OWNQ");
  // A value typed is the section's whatever the box showed before (the box may show another section's value, or
  // the size worked out that the section does not hold as chosen): only a section that holds it already, as its
  // own flow or as the size chosen for it, is left as it is.
  if (ownFlow && section.Air && section.Air->FlowMethod == RouteAirData::kOwnFlow &&
      section.Air->GetOwnFlow() == text) {
    return true;
  }
  if (!ownFlow && HoldsChosenSize(section, key, text)) return true;
  // A typed number is taken whole or refused: "1 500", "5OO" or "1.500,0" is no number, never its leading digits.
  const std::optional<double> number = ReadTypedNumber(text);
  if (!number) return RejectTypedText(edit, EditValue(key), text);
  const bool size = SameKey(key, "LAST_WIDTH") || SameKey(key, "LAST_HEIGHT") || SameKey(key, "LAST_DIAM");
  if (std::fabs(*number) < kZero && (size || ownFlow)) return RejectLastSize(edit, key);
  // A flow runs one way: an own flow below zero is refused as one of zero is.
  if (ownFlow && *number < 0.0) return RejectLastSize(edit, key);
  if (size && !RejectOutsideDomain(edit, EditValue(key), key, text)) return false;
  if (size) {
    CString* pageText = nullptr;
    if (PageDim) {
      pageText = SameKey(key, "LAST_WIDTH")    ? &PageDim->StdWidthText
                 : SameKey(key, "LAST_HEIGHT") ? &PageDim->StdHeightText
                                               : &PageDim->StdDiamText;
    }
    const bool diameter = SameKey(key, "LAST_DIAM");
    {
      if (diameter) {
        section.SizeDiameter(text.c_str(), Route.LastW, RouteDimensions::kChosen);
      } else if (SameKey(key, "LAST_WIDTH")) {
        section.SizeFromWidth(text.c_str(), Route.LastW, RouteDimensions::kChosen);
      } else {
        section.SizeFromHeight(text.c_str(), Route.LastW, RouteDimensions::kChosen);
      }
      Route.SectionChanged(section);
      Route.UpdateSectionValues();
      if (!FirstShow) {
        ShowLossTotals(&section);
        if (pageText != nullptr) *pageText = text.c_str();
      }
      RecalcSection(section, true);
    }
  } else if (strncasecmp(key, "LAST_LOSS", 9) == 0) {
    std::string* losses[] = {&Route.LastLoss1, &Route.LastLoss2, &Route.LastLoss3, &Route.LastLoss4, &Route.LastLoss5};
    const int number = key[9] - '1';
    if (number >= 0 && number < 5) {
      *losses[number] = text;
      ShowLossTotals(&section);
      // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
      static_cast<void>(WriteRouteSetting(key, text.c_str()));
    }
  } else if (SameKey(key, "LAST_OWNQ")) {
    // Every section of the selection takes the flow; it is remembered once.
    const bool changed = text != Route.LastOwnQ;
    Route.LastOwnQ = text;
    if (section.Air) {
      section.Air->SetOwnFlow(text.c_str());
      if (!FirstShow) {
        TakeShownFlowMethod(section);
        section.SetFlowMethod(Route.SystemIndex, section.Air->FlowMethod);
        ShowFlowOfShownSection(section);
        UpdateOkState();  // the flow may be the last one OK waited for
      }
    }
    if (changed) {
      // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
      static_cast<void>(WriteRouteSetting(key, text.c_str()));
    }
  }
  UpdateData(FALSE);
  return true;
}

int CQorRouteV::OnEditKillFocus(int code) {
  UpdateData(TRUE);
  CWnd* edit = nullptr;
  std::string key;
  if (code >= 0 && code <= 2 && PageDim) {
    static constexpr const char* kKeys[] = {"LAST_DIAM", "LAST_WIDTH", "LAST_HEIGHT"};
    CWnd* edits[] = {&PageDim->StdDiameterEdit, &PageDim->StdWidthEdit, &PageDim->StdHeightEdit};
    edit = edits[code];
    key = kKeys[code];
  } else if (code >= 18 && code <= 22 && PageLoss) {
    edit = &PageLoss->ExtraLossEdits[code - 18];
    key = "LAST_LOSS" + std::to_string(code - 17);
  } else if (code == 23 && PageQ) {
    edit = &PageQ->OwnFlowEdit;
    key = "LAST_OWNQ";
  }
  if (edit == nullptr) return 1;
  // An own flow is air given where a section's air enters the route; a section that carries the air of others
  // takes none. Where no lit section takes one, the flow is refused, naming the sections.
  if (code == 23 && !RefuseOwnFlowWithoutInlet(*edit)) return 0;
  const bool stopsOnRefusal = code <= 2 || code == 23;
  const std::vector<std::int32_t> lit = SelectedSections;
  for (std::int32_t k : lit) {
    RouteSegment* section = Route.Sections.GetAt(k);
    if (section == nullptr) continue;
    if (code == 23 && !TakesOwnFlow(*section)) continue;
    if (!ApplyEditValue(*edit, *section, key.c_str()) && stopsOnRefusal) return 0;
  }
  return 1;
}

void CQorRouteV::ApplyVelocityToAll(const char* text) {
  if (PageDim) ApplyComboValue(PageDim->VelocityCombo, nullptr, "LAST_W", text);
  // Every sized section is sized again at the new velocity.
  Route.RouteChanged();
  for (std::int32_t k = 0; k < Route.Sections.GetSize(); ++k) {
    RouteSegment& section = *Route.Sections.GetAt(k);
    if (section.Dimensions->FixedSide == RouteDimensions::kNoSizedSide) continue;
    SectionToPage(section);
  }
  SelectionToPageDim();
}

void CQorRouteV::ApplyTemperatureToAll(const char* text) {
  if (PageLoss) ApplyComboValue(PageLoss->TemperatureCombo, nullptr, "LAST_T", text);
  Route.RouteChanged();
  ShowLossTotals(Route.Sections.GetAt(CurrentSection));
  SelectionToPageLoss();
}

void CQorRouteV::ApplyDensityToAll(const char* text) {
  if (PageLoss) ApplyComboValue(PageLoss->DensityCombo, nullptr, "LAST_RO", text);
  Route.RouteChanged();
  ShowLossTotals(Route.Sections.GetAt(CurrentSection));
  SelectionToPageLoss();
}

void CQorRouteV::ApplyFixedSide(int side) {
  const std::vector<std::int32_t> selection = SelectedSections;
  for (std::int32_t index : selection) {
    RouteSegment* section = Route.Sections.GetAt(index);
    if (section == nullptr) continue;
    const bool rectangular = section->Dimensions->PipeType == RouteDimensions::kRectangular;
    const bool fits = rectangular ? side == 0 || side == 1 : side == 2;
    if (!fits) {
      if (PageDim) {
        PageDim->FixedSide = section->Dimensions->FixedSide;
        PageDim->SideCombo.SetCurSel(PageDim->FixedSide);
      }
      return;
    }
    if (section->Dimensions->FixedSide != side) {
      section->Dimensions->FixedSide = side;
      Route.SectionChanged(*section);
      Route.UpdateSectionValues();
      RecalcSection(*section, false);
    }
    ShowSectionType(*section);
  }
  SelectionToPageDim();
  SelectionToPageLoss();
  if (side == 0 || side == 1) {
    Route.LastAorB = side;  // the side a section made rectangular takes from now on
    // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
    static_cast<void>(WriteRouteSetting("LAST_AORB", std::to_string(side).c_str()));
  }
}

void CQorRouteV::ShowSectionType(RouteSegment& section) {
  if (section.Dimensions->PipeType == -1) {
    ApplyComboValue(TypeCombo, &section, "LAST_TYPE", nullptr);
  } else if (const int entry = FindTypeEntry(section); entry >= 0) {
    TypeCombo.SetCurSel(entry);
    CurrentItemType = section.Dimensions->PipeType;
  }
  if (PageQ && PageQ->m_hWnd != nullptr) PageQ->ShowSection(section);
  if (PageDim && PageDim->m_hWnd != nullptr) PageDim->ShowSection(section);
  if (PageLoss && PageLoss->m_hWnd != nullptr) PageLoss->ShowSection(section);
}

// Nothing to do while the route has no objects. Otherwise the section's sizes go to its route objects, and unless
// alone to those of the sections after it in the flow sense; the parts standing on the route are placed again with
// the new sizes before the route is next looked at, picked in or written.
std::int32_t CQorRouteV::RecalcSection(RouteSegment& segment, bool alone) {
  if (Route.ObjectLists.Objects.GetCount() == 0) return 0;
  Route.PropagateSegmentDims(segment);
  if (Route.ObjectLists.Parts.GetCount() > 0) partsStale_ = true;
  if (alone) return 1;
  const RouteSegmentArray& after = Route.SystemIndex == 0 ? segment.Next : segment.Previous;
  for (std::int32_t i = 0; i < after.GetSize(); ++i) {
    if (RouteSegment* next = after.GetAt(i)) Route.PropagateSegmentDims(*next);
  }
  return 1;
}

RouteLossPage* CQorRouteV::LossPage() {
  return PageLoss && PageLoss->m_hWnd != nullptr ? static_cast<RouteLossPage*>(PageLoss.get()) : nullptr;
}

void CQorRouteV::ApplyPagesToGroups(const std::vector<std::vector<std::int32_t>>& groups, bool withType) {
  UpdateData(TRUE);
  const RouteSegment* current = Route.Sections.GetAt(CurrentSection);
  const std::int32_t side = current != nullptr ? current->Dimensions->FixedSide : -1;
  bool keeps = false;
  if (current != nullptr) {
    keeps = side == 0 ? current->HeightByUser : side == 1 ? current->WidthByUser : current->DiameterByUser;
  }
  if (PageDim) PageDim->ApplyingDefaults = true;
  if (PageLoss) PageLoss->SkipAirState = true;
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    std::vector<std::int32_t> order = *group;
    if (Route.SystemIndex == 0) std::reverse(order.begin(), order.end());
    for (std::size_t k = 0; k < order.size(); ++k) {
      RouteSegment* section = Route.Sections.GetAt(order[k]);
      if (section == nullptr) continue;
      if (withType) {
        section->SetPipeType(CurrentItemType);
        Route.BuildFamilyFilter(*section);
      }
      if (PageDim) {
        if (side != -1) {
          section->Dimensions->FixedSide = side;
          (side == 0 ? section->HeightByUser : side == 1 ? section->WidthByUser : section->DiameterByUser) = keeps;
        }
        PageDim->ApplyToSection(*section);
        if (k + 1 == order.size()) {
          SectionToPage(*section);
          RecalcSection(*section, false);
        }
      } else if (PageLoss) {
        PageLoss->ApplyToSection(*section);
      }
    }
  }
  if (PageDim) PageDim->ApplyingDefaults = false;
  if (PageLoss) PageLoss->SkipAirState = false;
  if (CurrentTab == kPageDim && CurrentSection >= 0) SelectSection(CurrentSection);
  RepaintPreview();
}

void CQorRouteV::OnApplyToSelection() {
  ApplyTypeSelection(false);
  std::vector<std::vector<std::int32_t>> groups;
  for (const std::vector<std::int32_t>& run : Route.SectionGroups) {
    std::vector<std::int32_t> selected;
    for (std::int32_t index : run) {
      if (std::find(SelectedSections.begin(), SelectedSections.end(), index) != SelectedSections.end()) {
        selected.push_back(index);
      }
    }
    if (!selected.empty()) groups.push_back(std::move(selected));
  }
  // Without runs (the route was not checked yet) the selection is one group.
  if (Route.SectionGroups.empty() && !SelectedSections.empty()) groups.push_back(SelectedSections);
  ApplyPagesToGroups(groups, false);
}

void CQorRouteV::OnApplyToPath() {
  std::vector<std::vector<std::int32_t>> runs;
  CollectRunsOfCurrent(runs);
  if (runs.empty()) {
    RepaintPreview();
    return;
  }
  ApplyPagesToGroups(runs, true);
}

bool CQorRouteV::TakesOwnFlow(const RouteSegment& section) {
  return section.Air && section.Air->FlowMethod != RouteAirData::kContinued;
}

bool CQorRouteV::RefuseOwnFlowWithoutInlet(CWnd& edit) {
  const std::string text = qor::route::ItemText(edit);
  if (text.empty() || text == NoChoiceText || SelectedSections.empty()) return true;
  std::vector<bool> summed(static_cast<std::size_t>(std::max<std::int32_t>(Route.Sections.GetSize(), 0)), false);
  for (std::int32_t k : SelectedSections) {
    const RouteSegment* section = Route.Sections.GetAt(k);
    if (section == nullptr) continue;
    if (TakesOwnFlow(*section)) return true;
    summed[static_cast<std::size_t>(k)] = true;
  }
  edit.SetWindowText("");
  ShowResMessage(m_hWnd, kSummedFlow, MB_ICONWARNING, SectionNumbers(summed).c_str());
  return false;
}

bool CQorRouteV::HoldsChosenSize(const RouteSegment& section, const char* key, const std::string& text) const {
  if (SameKey(key, "LAST_DIAM")) return section.DiameterByUser && section.GetDiameter(RouteDimensions::kChosen) == text;
  if (SameKey(key, "LAST_WIDTH")) return section.WidthByUser && section.GetWidth(RouteDimensions::kChosen) == text;
  if (SameKey(key, "LAST_HEIGHT")) return section.HeightByUser && section.GetHeight(RouteDimensions::kChosen) == text;
  return false;
}

RouteSegment* CQorRouteV::ShownSection() const {
  return SelectedSections.empty() ? nullptr : Route.Sections.GetAt(SelectedSections.back());
}

void CQorRouteV::ShowFlowOfShownSection(RouteSegment& section) {
  if (&section != ShownSection() || !PageQ || PageQ->m_hWnd == nullptr) return;
  PageQ->ShowFlow(section);
}

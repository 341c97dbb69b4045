// CTabLoss: the route dialog's losses page (template 1048, tab 2): the air state (temperature, density), the
// roughness of the selected sections, five extra losses added to the route's totals, and the hydraulic results the
// dialog computes (the page is the design's RouteLossPage). Like the dimensions page it keeps no model: every value
// goes at once to the dialog, which applies and remembers it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "controls/in_place_edit.h"
#include "mfc/string.h"
#include "route/page_scroller.h"
#include "route/route_dialog_hooks.h"
#include "route/route_number_combo.h"
#include "route/route_small_controls.h"

class CQorRouteV;
class RouteSegment;

class CTabLoss : public RouteScrolledPage, public RouteLossPage {
  DECLARE_DYNCREATE(CTabLoss)

 public:
  static constexpr UINT kTemplateId = 1048;
  static constexpr int kTemperatureCombo = 1139;
  static constexpr int kDensityCombo = 1140;
  static constexpr int kRoughnessCombo = 1143;
  static constexpr int kHelpLosses = 1181;
  static constexpr int kHelpRoughness = 1182;
  static constexpr UINT kHelpLossesText = 87;
  static constexpr char kLossesTopic[] = "::/zdroje/vzt-trasa-tlak_ztraty.htm";
  static constexpr char kRoughnessTopic[] = "::/zdroje/vzt-trasa-drsnosti_sten.htm";

  CTabLoss();
  ~CTabLoss() override;

  // Temperature and density (unless SkipAirState), then the roughness, to one section.
  void ApplyToSection(RouteSegment& section);
  // Selects the section's roughness when the combo lists it.
  void ShowSection(RouteSegment& section);

  // RouteLossPage.
  bool IsCurrentTab() const override;
  ValueDisplay* Control(int id) override;
  void UpdateControls() override;

  // Enter goes to the focused control; Enter or the focus leaving an extra-loss edit applies it.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CQorRouteV* Dialog = nullptr;
  CString RoughText;
  // Set while the dialog applies the pages to several sections: temperature and density stay.
  bool SkipAirState = false;

  RouteNumberCombo TemperatureCombo{15, 0};
  RouteNumberCombo DensityCombo{16, 1};
  RouteNumberCombo RoughnessCombo{17, 2};
  CInPlaceEdit ExtraLossEdits[5] = {CInPlaceEdit{2}, CInPlaceEdit{2}, CInPlaceEdit{2}, CInPlaceEdit{2},
                                    CInPlaceEdit{2}};
  HelpLink LossesHelp;
  HelpLink RoughnessHelp;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSelChangeT();
  afx_msg void OnSelChangeRo();
  afx_msg void OnSelChangeRough();
  afx_msg void OnExtraLoss1();
  afx_msg void OnExtraLoss2();
  afx_msg void OnExtraLoss3();
  afx_msg void OnExtraLoss4();
  afx_msg void OnExtraLoss5();
  afx_msg void OnHelpLosses();
  afx_msg void OnHelpRoughness();
  DECLARE_MESSAGE_MAP()

 private:
  class Display;
  void OnExtraLoss(int index);
  // The value displays handed out by Control, made on first use.
  std::map<int, std::unique_ptr<Display>> displays_;
};

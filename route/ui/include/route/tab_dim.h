// CTabDim: the route dialog's dimensions page (template 1055, tab 1). It keeps no model: every choice goes at once
// to the route dialog (its Dialog), which applies it to the selected sections and remembers it in [ROUTEV] of
// "QOR.INI" (keys through MakeRouteIniKey).
//
// Two modes, by the dialog's DimensionsOnly: in sizing mode the user gives the velocity and one side of a
// rectangular duct (or a round duct) and the page shows the computed and the standard sizes, which may be typed
// over; in dimensions-only mode width, height and diameter are given directly. The template holds the sizing
// layout; ArrangeForMode builds the other one from the positions of the template's controls.
//
// Side flags (SideFlags): FixedSide 0 -> 1 (width given), 1 -> 2 (height given), 2 -> 4 (round), 3 -> 8 (the
// selected sections differ), else 0. The dialog builds the same set over its selection.
#pragma once

#include <string>

#include "controls/in_place_edit.h"
#include "mfc/combo_box.h"
#include "mfc/string.h"
#include "route/page_scroller.h"
#include "route/route_number_combo.h"
#include "route/route_small_controls.h"

class CQorRouteV;
class RouteSegment;

class CTabDim : public RouteScrolledPage {
  DECLARE_DYNCREATE(CTabDim)

 public:
  static constexpr UINT kTemplateId = 1055;
  static constexpr int kSideCombo = 1107;
  static constexpr int kVelocityCombo = 1108;
  static constexpr int kWidthCombo = 1110;
  static constexpr int kHeightCombo = 1053;
  static constexpr int kDiameterCombo = 1156;
  static constexpr int kStdWidth = 1124;
  static constexpr int kStdHeight = 1125;
  static constexpr int kStdDiameter = 1126;
  static constexpr int kVelocity = 1115;
  static constexpr int kHydraulicDiameter = 1117;
  static constexpr int kComputedWidth = 1127;
  static constexpr int kComputedHeight = 1128;
  static constexpr int kComputedDiameter = 1116;
  static constexpr int kFirstSizingControl = 1157;
  static constexpr int kDiameterLabel = 1160;
  static constexpr int kWidthLabel = 1158;
  static constexpr int kHeightLabel = 1159;
  static constexpr int kUnitLabels[3] = {1174, 1175, 1176};
  static constexpr int kFittingPositions = 1166;
  static constexpr int kHelpVelocities = 1182;
  static constexpr char kHelpTopic[] = "::/zdroje/vzt-trasa-rychlosti_proudeni.htm";
  // The side combo's entry that stands for "the selected sections differ"; it can never be chosen.
  static constexpr int kMixedSides = 3;

  CTabDim();

  int SideFlags() const;
  // Hands the page's current choices to one section.
  void ApplyToSection(RouteSegment& section);
  // Shows one section's choices in the combos.
  void ShowSection(RouteSegment& section);
  // Enables (dimensions-only mode) or shows and enables (sizing mode) the size controls for a flag set.
  void ShowSideControls(bool dimensionsOnly, int flags);
  // A section without a fixed side takes FixedSide, otherwise FixedSide takes the section's; combo 1107 shows it.
  void SyncSectionSide(RouteSegment& section);
  // Shows the sizing layout of the template, or moves the size controls into the dimensions-only layout.
  void ArrangeForMode(bool dimensionsOnly);
  // Enter goes to the focused control, never to a default button; Enter in a standard-size edit applies it.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CQorRouteV* Dialog = nullptr;  // the owning dialog; set before the window is made
  CString WidthText;
  CString StdWidthText;
  CString HeightText;
  CString StdHeightText;
  CString DiamText;
  CString StdDiamText;
  // Set while the dialog applies the page's start values to every section.
  bool ApplyingDefaults = false;
  int FixedSide = 1;

  CComboBox SideCombo;
  RouteNumberCombo VelocityCombo{14, 0};
  RouteNumberCombo WidthCombo{1, 0};
  RouteNumberCombo HeightCombo{2, 0};
  RouteNumberCombo DiameterCombo{0, 0};
  CInPlaceEdit StdWidthEdit{2};
  CInPlaceEdit StdHeightEdit{2};
  CInPlaceEdit StdDiameterEdit{2};
  HelpLink VelocityHelp;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnPipeTypeChange();
  afx_msg void OnSelChange1108();
  afx_msg void OnSelChange1110();
  afx_msg void OnSelChange1053();
  afx_msg void OnSelChange1156();
  afx_msg void OnKillFocusWidth();
  afx_msg void OnKillFocusHeight();
  afx_msg void OnKillFocusDiameter();
  afx_msg void OnFittingPositions();
  afx_msg void OnHelpVelocities();
  DECLARE_MESSAGE_MAP()
};

// CTabQ: the route dialog's air quantity page (template 1047, tab 0). For the selected sections of an air route it
// collects how the air is given (the flow method: 0 room, 1 persons, 2 person-type table, 3 own flow; entry 4 is
// the dialog's no-choice entry while the selection differs, never chosen) and that method's inputs, and shows the
// current section's flow. The room area and height may be picked in the drawing: the dialog closes with 4 and the
// command opens it again with the picked value.
//
// Method flags (MethodFlags): MethodIndex 0..4 -> 1, 2, 4, 8, 16; else 0.
#pragma once

#include "controls/in_place_edit.h"
#include "mfc/combo_box.h"
#include "mfc/string.h"
#include "route/page_scroller.h"
#include "route/route_number_combo.h"
#include "route/route_small_controls.h"
#include "route/type_list_ctrl.h"
#include "route/type_rows.h"

class CQorRouteV;
class RouteSegment;

class CTabQ : public RouteScrolledPage {
  DECLARE_DYNCREATE(CTabQ)

 public:
  static constexpr UINT kTemplateId = 1047;
  static constexpr int kMethodCombo = 1129;
  static constexpr int kRoomAreaCombo = 1097;
  static constexpr int kRoomHeightCombo = 1098;
  static constexpr int kAirChangesCombo = 1099;
  static constexpr int kPersonsCombo = 1104;
  static constexpr int kPersonFlowCombo = 1106;
  static constexpr int kPickRoomArea = 1158;
  static constexpr int kPickRoomHeight = 1059;
  static constexpr int kTypeList = 1137;
  static constexpr int kOwnFlowEdit = 1173;
  static constexpr int kFlow = 1118;
  static constexpr int kFlowPerSecond = 1119;
  static constexpr int kHelpLinks[2] = {1183, 1184};
  static constexpr char kHelpTopic[] = "::/zdroje/vzt-trasa-mnozstvi_vzd.htm";
  static constexpr int kMixedMethods = 4;

  CTabQ();

  int MethodFlags() const;
  // Enables the method's inputs for a flag set (16, the selection differing, leaves only the method combo).
  void EnableMethodControls(int flags);
  // The page's inputs to one section (a route read from the drawing keeps those of the section's own method).
  void ApplyToSection(RouteSegment& section);
  // The section's inputs of its method into the page.
  void ShowSection(RouteSegment& section);
  // The person-type rows become the section's air lists (type, count, air per person).
  void ApplyTypeRows(RouteSegment& section) const;
  // The section's air lists become the person-type rows; the first free row stays.
  void RebuildTypeRows(const RouteSegment& section);
  // The dialog's no-choice text into a cell of the person-type list.
  void SetCellNoChoice(int row, int column);
  // Computes the section's flow with its method and shows it.
  void ShowFlow(RouteSegment& section);
  // Enter goes to the focused control; Enter in the own-flow edit applies it.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CQorRouteV* Dialog = nullptr;
  CString RoomAText;
  CString RoomHText;
  CString AirChangesText;
  CString PersonsText;
  CString PersonFlowText;
  CString OwnFlowText;
  // The person-type table: the rows of "ROUTEV.INI", or those of the section shown with the table's method.
  TypeRows PersonTypes;
  int FirstFreeRow = -1;
  // Set by the dialog once the page's window is made.
  bool Created = false;
  int MethodIndex = 0;

  CComboBox MethodCombo;
  RouteNumberCombo RoomAreaCombo{8, 1};
  RouteNumberCombo RoomHeightCombo{9, 1};
  RouteNumberCombo AirChangesCombo{10, 0};
  RouteNumberCombo PersonsCombo{11, 0};
  RouteNumberCombo PersonFlowCombo{12, 0};
  CInPlaceEdit OwnFlowEdit{1};
  TypeListCtrl TypeList;
  HelpLink Help[2];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnFlowMethodChange();
  afx_msg void OnPickRoomArea();
  afx_msg void OnPickRoomHeight();
  afx_msg void OnRoomAreaChange();
  afx_msg void OnRoomHeightChange();
  afx_msg void OnAirChangesChange();
  afx_msg void OnPersonsChange();
  afx_msg void OnPersonFlowChange();
  afx_msg void OnKillFocusOwnFlow();
  afx_msg void OnHelpAirQuantity();
  DECLARE_MESSAGE_MAP()

 private:
  void OnValueCombo(int code, CComboBox& combo, CString& text);
  // A cell of the person-type list was edited: its text to the selected rows; 0 refuses it.
  LRESULT OnTypeCellChanged(int column, int item);
};

// CQorRouteV: the route dialog (template 1050). It owns the route of one command run (its RouteDesign: sections,
// route objects, parts, air data, the entity copies and the run's settings) and shows it in the preview (control
// 1020); it is also the design's window side (RouteDialogHooks).
//
// Life cycle: a command constructs it, runs it modally one or more times and destroys it. Result 4 is a pick in the
// drawing: the command picks and runs the same object again, so while PickMode is set OnDestroy keeps the model, the
// entity lists and the points module. Results 1 (OK) and 2 (Cancel) free them when the window goes. Cancel first
// hands the axis and route entities back to the drawing unchanged.
//
// Settings: the remembered values of [ROUTEV] in "QOR.INI" (route/route_dialog_values.h), the combo boxes' histories
// there, the layout under "windowPosition" (restored on opening, saved when the window goes) and the placement as
// "Placement" under HKEY_CURRENT_USER "Software\Norvel\VELMOR LT\CQorRouteV" (written on Cancel and before each
// pick, never read).
//
// Ownership: the entity lists and the preview's scene belong to the dialog; the record set and the host record are
// borrowed from the command. The route objects borrow the preview's entities, so the dialog drops the objects and
// sections before the preview's scene goes (see ReleaseModel).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/combo_layer_keys.h"
#include "controls/dialog_layout.h"
#include "mfc/combo_box.h"
#include "mfc/dialog.h"
#include "route/entity_data.h"
#include "route/route_design.h"
#include "route/route_dialog_hooks.h"
#include "route/route_number_combo.h"
#include "route/route_preview_wnd.h"

struct ItemRecordset;
class PartWizardLibrary;

// The item walk's callback that fills the route type combo box (the context): the current item's name, with the
// item data 38, 54 or 70 when it is the text of string 42, 43 or 44 (round duct, pipe, flexible duct), else 2 (a
// rectangular duct). A failing name read stops the walk with its error, an empty name with 3; otherwise 0.
int AddItemNameToCombo(ItemRecordset* database, void* combo);

class CQorRouteV : public CDialog, public RouteDesign, public RouteDialogHooks {
  DECLARE_DYNAMIC(CQorRouteV)

 public:
  static constexpr UINT kTemplateId = 1050;
  static constexpr UINT kIconId = 1013;
  static constexpr int kPreview = 1020;
  static constexpr int kApplyToSelection = 1015;
  static constexpr int kDeletePline = 1052;
  static constexpr int kSystemCombo = 1054;
  static constexpr int kDivideCombo = 1112;
  static constexpr int kTypeCombo = 1113;
  static constexpr int kLayerCombo = 1114;
  static constexpr int kTabControl = 1131;
  static constexpr int kAppLayerCombo = 1153;
  static constexpr int kOwnFlowSwitch = 1167;
  static constexpr int kApplyToPath = 1016;
  static constexpr int kPosition0 = 1034;
  static constexpr int kPosition1 = 1035;
  static constexpr int kPosition2 = 1036;
  static constexpr int kSelectAll = 1037;
  static constexpr int kSelectNone = 1038;
  static constexpr int kReverse = 1186;
  static constexpr int kDrawDim = 1046;
  static constexpr int kBaseColor = 1084;
  // Titles: the air route, the dimensions only of an air route, a heating route.
  static constexpr UINT kTitle = 29;
  static constexpr UINT kDimensionsTitle = 47;
  static constexpr UINT kHeatingTitle = 48;
  // The default layer key of an air and of a heating route; the "none" entry of the pages' combo boxes.
  static constexpr UINT kAirLayer = 25;
  static constexpr UINT kHeatingLayer = 49;
  static constexpr UINT kNoChoice = 17;
  static constexpr int kMinimumWidth = 550;
  static constexpr int kMinimumHeight = 470;
  static constexpr std::int32_t kFirstPartKey = 10000;
  static constexpr char kPlacementKey[] = "Software\\Norvel\\VELMOR LT\\CQorRouteV";

  // The route kind is the module's (CRouteModuleApp::KindIsV); the layer text is copied.
  CQorRouteV(CWnd* parent, ItemRecordset* recordset, std::int32_t unitsPerMetre, double drawingScale,
             const char* currentLayer, const RouteContext* context = nullptr);
  ~CQorRouteV() override;

  // RouteDialogHooks.
  void SectionToPage(RouteSegment& segment) override;
  std::int32_t RecalcSection(RouteSegment& segment, bool alone) override;
  RouteLossPage* LossPage() override;
  void ShowMessage(std::uint32_t id, std::uint32_t type) override;
  RoutePreviewEntity* AddPositionMarker(const Point3D& point) override;
  void RebuildPreview() override;
  void FittingPositionsMade() override;
  std::int32_t AddSourceEntity(const resbuf_16* chain, std::int32_t colour, double lineWidth) override;

  // Reads the remembered values and fills the controls from them (on opening and after a pick); 1.
  int LoadSettings();
  // Selects the section: alone, or with Ctrl held toggled in and out of the selection (a section of a pipe type
  // other than the route's cannot join while the route has no problem). The last section left selected is shown;
  // it becomes the current one when it is the only one.
  void SelectSection(std::int32_t index);
  // CurrentItemType := the item data of the type combo's selected entry (when it has a non-empty one); with apply
  // every section takes it. The position buttons are for rectangular ducts (2) only; other types put every
  // section in position 1.
  void ApplyTypeSelection(bool apply);
  // Enables or disables the position and selection buttons 1034 to 1038.
  void EnablePositionButtons(bool enable);
  // The help topic of the route dialog.
  static constexpr char kHelpTopic[] = "::/zdroje/vzt-trasa.htm";
  void SavePlacement();
  void SaveRestoreLayout(bool save);

  ItemRecordset* Recordset = nullptr;  // borrowed from the command
  double DrawingScale = 1.0;
  double TextHeight = 0.0;
  HICON Icon = nullptr;  // a shared resource icon: never destroyed
  HMODULE PointsModule = nullptr;
  // 0 none, 1 room outline, 2 room height: a pick in the drawing is under way (result 4).
  int PickMode = 0;
  bool FirstShow = true;
  bool CtrlDown = false;
  std::int32_t CurrentSection = -1;
  int CurrentTab = -1;
  std::int32_t CurrentItemType = 2;
  std::int32_t PartKeyCounter = kFirstPartKey;
  std::string NoChoiceText;
  std::string LayerKey;
  std::vector<std::int32_t> SelectedSections;
  EntityDataArray AxisEntities;
  EntityDataArray RouteEntities;

  CComboBox SystemCombo;
  CComboBox TypeCombo;
  comboLayerKeys LayerCombo{20, 374, 0x63};
  RouteNumberCombo AppLayerCombo{7, 0};
  RouteNumberCombo DivideCombo{6, 0};
  RoutePreviewPickWnd Preview;
  dialogLayout Layout;

  // ---- Writing the route and the calculation table (qor_route_v_ok.cpp, qor_route_v_ducts.cpp,
  // qor_route_v_table.cpp) ------------------------------------------------------------------------------------
  static constexpr int kCalculationTable = 1168;
  // The layer of the route's parts, taken from the layer combo by the last OK.
  std::string LayerCopy;
  // 1 for RouteT and for RouteV called with a positive first argument: OK then writes no labels; it gives the
  // source axes back (DELETE_PLINE off) or drops them (on).
  bool CommandFlag = false;
  // The wizard that draws the parts (borrowed; null: parts cannot be made).
  const PartWizardLibrary* Wizard = nullptr;
  // OK: the layer combo must hold a layer (else it takes the focus and nothing happens); then the new route
  // objects become straight ducts or flexible ducts, every part with a drawing is written as a block reference,
  // the dimension texts (DRAW_DIM), the placement, the dialog ends with 1, then the labels or the source axes.
  void OnOK() override;
  // The straight duct at the start of a new route object: the first item of its family (Type 387) drawn by the
  // wizard as long as the division allows (see RouteDesign::StraightDuctLength), put at the object's start and
  // joined to the part list under the next part key. Nothing when any step fails.
  void PlaceStraightDuct(RouteObject& object);
  // The rectangular-to-round transition "VPH0000-0006" at a route object: the caller's parameter names and values
  // get "/#d" and the object's diameter. Joined to the part list under the next part key.
  void PlaceRoundTransition(RouteObject& object, std::string& names, std::string& values);
  // Button 1168: the calculation table through the table module; a message when the module or one of its
  // functions is missing.
  afx_msg void OnCalculationTable();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  // Ctrl down and up set CtrlDown and are eaten; every other key goes its way.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnDestroy();
  afx_msg void OnHelp();
  afx_msg void OnSelectAll();
  afx_msg void OnSelectNone();
  afx_msg void OnPosition0();
  afx_msg void OnPosition1();
  afx_msg void OnPosition2();
  afx_msg void OnReverseSelected();
  // The switches: each takes its check box and is remembered (DRAW_DIM, BASE_COLOR, DELETE_PLINE).
  afx_msg void OnDrawDim();
  afx_msg void OnBaseColor();
  afx_msg void OnDeletePline();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg LRESULT OnQuery7101(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // Drops the route: the objects and the source previews (which borrow the preview's entities), then the sections,
  // the longest path and the entity lists.
  void ReleaseModel();
  void LoadLayerCombo();
  void LoadTypeCombo();
  // Every section of pipe type 2 (rectangular) takes the position, the selected ones only.
  void SetRectangularPosition(std::int32_t position);
  void RepaintPreview();
};

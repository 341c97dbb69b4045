// CQorRouteV: the route dialog (template 1050). It holds the route of one command run (its RouteDesign, Route:
// sections, route objects, parts, air data and the run's settings) with the entity copies, and shows it in the
// preview (control 1020); it is the route's window side (RouteDialogHooks).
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
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acge/point3d.h"
#include "acge/tol.h"
#include "controls/combo_layer_keys.h"
#include "controls/dialog_layout.h"
#include "mfc/combo_box.h"
#include "mfc/dialog.h"
#include "mfc/tab_ctrl.h"
#include "route/entity_data.h"
#include "route/part_connections.h"
#include "route/part_list.h"
#include "route/route_air_data.h"
#include "route/route_design.h"
#include "route/route_dialog_hooks.h"
#include "route/route_number_combo.h"
#include "route/route_preview_wnd.h"
#include "route/route_stage.h"
#include "route/part_wizard_library.h"
#include "route/route_value_targets.h"

struct ItemRecordset;
class CPropertyPage;
class CTabDim;
class CTabLoss;
class CTabQ;
class PartWizardLibrary;

// The item walk's callback that fills the route type combo box (the context): the current item's name, with the
// item data 38, 54 or 70 when it is the text of string 42, 43 or 44 (round ducts, spiral ducts, flexible ducts),
// else 2 (a rectangular duct). A failing name read stops the walk with its error, an empty name with 3; otherwise 0.
int AddItemNameToCombo(ItemRecordset* database, void* combo);


class CQorRouteV : public CDialog, public RouteDialogHooks, public RouteValueTarget {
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
  static constexpr std::int32_t kFirstPartKey = RouteDesign::kFirstPartKey;
  static constexpr char kPlacementKey[] = "Software\\Norvel\\VELMOR LT\\CQorRouteV";

  // The route kind is the module's (CRouteModuleApp::KindIsV); the layer text is copied.
  CQorRouteV(CWnd* parent, ItemRecordset* recordset, double unitsPerMetre, double drawingScale,
             const char* currentLayer, const RouteContext* context = nullptr);
  ~CQorRouteV() override;

  // The route of the command run: sections, route objects, parts, air data and the run's settings. Declared first,
  // so it outlives the preview whose entities its objects borrow until ReleaseModel drops them.
  RouteDesign Route;

  // RouteDialogHooks.
  void SectionToPage(RouteSegment& segment) override;
  std::int32_t RecalcSection(RouteSegment& segment, bool alone) override;
  RouteLossPage* LossPage() override;
  void ShowMessage(std::uint32_t id, std::uint32_t type, const char* argument) override;
  void ShowMessage(std::uint32_t id, std::uint32_t type) { ShowMessage(id, type, nullptr); }
  RoutePreviewEntity* AddPositionMarker(const Point3D& point) override;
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
  // Enables or disables the position and selection buttons 1034 to 1038 (the selection buttons stay enabled on a
  // dimensions-only or heating route).
  void EnablePositionButtons(bool enable);
  // The help topic of the route dialog.
  static constexpr char kHelpTopic[] = "::/zdroje/vzt-trasa.htm";
  void SavePlacement();
  void SaveRestoreLayout(bool save);

  ItemRecordset* Recordset = nullptr;  // borrowed from the command
  double DrawingScale = 1.0;
  double TextHeight = 0.0;
  HICON Icon = nullptr;  // a shared resource icon: never destroyed
  // The module beside the host that measures a picked room outline (getPointsArea).
  static constexpr char kPointsModuleName[] = "VM_9_ms.CRX";
  HMODULE PointsModule = nullptr;
  // 0 none, 1 room outline, 2 room height: a pick in the drawing is under way (result 4).
  int PickMode = 0;
  bool FirstShow = true;
  bool CtrlDown = false;
  std::int32_t CurrentSection = -1;
  int CurrentTab = -1;
  std::int32_t CurrentItemType = 2;
  std::string NoChoiceText;
  std::string LayerKey;
  std::vector<std::int32_t> SelectedSections;
  EntityDataArray AxisEntities;
  EntityDataArray RouteEntities;

  CComboBox SystemCombo;
  CComboBox TypeCombo;
  // ---- The route preview, the problem indicators and the route check (route_dialog_preview.cpp) ----
  // Pick kinds of the preview's markers: a section's select point, an air terminal, a section's label anchor.
  static constexpr int kSectionPoint = 3;
  static constexpr int kTerminalPoint = 501;
  static constexpr int kLabelAnchor = 503;
  static constexpr int kCheckRoute = 1185;
  // Makes the sections' preview entities, kept out of the scene until DrawPreview puts them in (so a route can be
  // read before the window exists). Without a pending pick, section i is made from the points 2i and 2i + 1 and
  // appended; with a pick pending the existing sections get new entities along their axes. With edit, section i
  // takes a copy of the chain of axis entity i. A section is drawn selected (6) when SelectedSections holds it,
  // else 4; its length sum becomes its axis length. New sections set the route objects' keys to follow theirs.
  void BuildPreviewEntities(const std::vector<Point3D>& points, bool edit);
  // Puts the whole route into the preview: the source entities, every section (named by its index + 1) with, on a
  // valid route, its label anchor and position arrows; for an air route that is valid, the air terminals at its
  // ends; after a pick, the route objects and parts. Without a pick the first section with an air input of its own
  // becomes the current and only selected one (section 0 on an invalid route). Fits the view.
  void DrawPreview();
  // Takes the parts' and route objects' entities out of the preview, draws the route again and repaints (after the
  // flow sense turned).
  void RebuildPreview();
  // What the preview's name stands for, in words (a section with its size and flow, a fitting position with its
  // node kind, a placed part): for a script's "picknames" step.
  std::string DescribePreviewName(std::int32_t name);
  // The label anchor of a section whose size differs from its previous section's of the same pipe type is shown
  // (size 20), else not (0).
  void MarkSizeChange(std::int32_t index);
  // Shows the reverse and check buttons while the route has a problem, hides them otherwise.
  void ShowProblemIndicators();
  // The source entities in the base colour 9 while BaseColor is set, else each in its own colour.
  void RecolourSourceEntities();
  // After the pages exist: the sections of a route read from the drawing take the type combo's entry and their
  // stored values again (from the last to the first); an end section whose air input was continued gets an own
  // flow.
  void RereadSections();
  // The route read from the drawing taken into the dialog as it opens, once its pages are made: each section of a
  // route read back reads its axis' item data again and shows on the pages, a room picked in the drawing applies,
  // and a route read back carries its end terminals' flows along and takes the losses of the fittings read with
  // it.
  void TakeRouteAsRead();
  // The route was read from the drawing (its sections carry stored values); set by the reader.
  bool EditMode = false;
  // The room area (m2) and height (m) the last pick in the drawing gave.
  std::string LastRoomA;
  std::string LastRoomH;
  // The flow method the air-quantity page shows (-1 while there is none); a new air terminal takes it.
  std::int32_t PageFlowMethod = RouteAirData::kNoMethod;
  // The preview's text style and the height its texts are given (DrawPreview).
  int TextStyle = -1;
  double LabelHeight = 0.0;
  // The source entities' preview entities (borrowed from the preview), in the order of SourceColours.
  std::vector<RoutePreviewEntity*> SourcePreview;
  // ---- end of the route preview's members ----

  // ---- Placing fittings (route_dialog_fittings.cpp) ----
  // The preview's pick (index = the picked name - 1): a section other than the current one is selected; a fitting
  // position or a placed part offers the items of its kind in the item picker and inserts the one chosen (a part
  // may also be taken off again). Picking the current section does nothing at all.
  void OnSelectionChanged(std::int32_t index);
  // Inserts the item (record id) at the route object with the key, in place of the part when one is given: the
  // part dialog of the wizard makes it, it is placed and its loss added to the section. 1 placed; 0 nothing placed
  // (the part dialog cancelled, no connection "A" (message 3), no connections); -1 the placement failed. facing
  // and point are the position's (GetFittingPlacement); point receives the part's placement point.
  int InsertFitting(RoutePart* part, std::int32_t key, std::int32_t segmentIndex, int recordId, int definition,
                    Vector3D& facing, Point3D& point, std::int32_t kind);
  // The part list of the item being inserted (remade for each insertion).
  std::unique_ptr<PartList> Parameters;
  // The route stage over the route, the item database and the part wizard (route/route_stage.h): placing a part,
  // and the route made again from its sections and written on OK.
  RouteStage Stage();
  // The part wizard as the stage reaches it.
  WizardPartMaker Maker;
  // The marker of a connection position (a short line across its direction, sized by its duct).
  RoutePreviewEntity* DrawConnectionMarker(const RouteObject& object);
  // RouteDialogHooks: the stage's connection markers and parts in the preview.
  RoutePreviewEntity* AddConnectionMarker(const RouteObject& object) override;
  void ShowPart(RoutePart& part) override;
  void Repaint() override;
  // ---- end of the fitting members ----

  // ---- Reading the route and the picks in the drawing (route_dialog_read.cpp) ----
  // Reads the host's handed-over selection: the LINE (not when editing) and LWPOLYLINE axes (when editing only
  // those with the axis item data), and when editing the TEXT and INSERT entities carrying the axes' creation stamp.
  // Every other selected entity is written back unchanged. Splits the axes where they cross (problems: the problem
  // view), builds the sections (each with the item data of the axis its points came from) and checks the route.
  // 0 when nothing usable was read (the dialog must not run; the axes are written back), else the route check's
  // result (1: the dialog may run).
  int ReadRouteFromDrawing(int edit);
  // The LINE, ARC, CIRCLE and LWPOLYLINE entities of the host's current pick become SourceEntities; 1.
  int PickSourceEntities();
  // The room's outline (three points at least, then more until another answer): its area in m2 becomes LastRoomA
  // ("%.1f") and LAST_ROOMA; 1. 0 when one of the first three points is not given; 3 when the pick is cancelled
  // after them or the points module has no getPointsArea (LastRoomA unchanged).
  int PickRoomOutline();
  // The room's height from a floor and a ceiling point: LastRoomH ("%.1f", m) and LAST_ROOMH; 2, or 3 when a point
  // is not given.
  int PickRoomHeight();
  // The axis entity the section's points came from; null when none. Before a reading (no SectionAxes) section i
  // is axis entity i.
  const EntityData* AxisOfSection(std::int32_t index) const;
  // For each section, the index in AxisEntities of the axis it came from (-1: none).
  std::vector<std::int32_t> SectionAxes;
  // The axis entities that gave no section are written back unchanged and leave AxisEntities; SectionAxes follows.
  void HandBackAxesWithoutSection();
  // ---- end of the reading members ----

  // ---- The parts of a route read for editing (route_dialog_read_parts.cpp) ----
  // The block references read with the route (RouteEntities) that are parts the user chose (not its ducts) become
  // the route's choices: as the dialog first opens, the stage places them again on the route as read, so that the
  // sections take their reach and losses; from then on they are the route's parts like any placed in the dialog.
  void TakeReadParts();
  bool readPartsTaken_ = false;
  // The sections whose parts the stage could not place again (a mark each), named by the message after OK.
  std::vector<bool> LostSections;
  // The message after OK: the fittings of these sections must be placed again.
  static constexpr UINT kFittingsToPlaceAgain = 134;
  // The families (their item-ID patterns) that have no straight duct in the item database, each with the sections
  // that OK could therefore write no ducts on; told after OK.
  std::map<std::string, std::vector<bool>> MissingStraightDucts;
  // The message after OK that names them.
  static constexpr UINT kStraightDuctMissing = 141;
  // The route as the stage derives it again from its sections and the parts chosen (on OK with its ducts, and
  // without them after a section's size changed while parts stand on the route); the sections that lost parts go
  // to LostSections.
  void DeriveRoute(bool withDucts);
  // A section's size changed while parts stood on the route: they are placed again before the route is next looked
  // at, picked in or written.
  bool partsStale_ = false;
  void DeriveIfStale();

  comboLayerKeys LayerCombo{20, 374, 0x63};
  RouteNumberCombo AppLayerCombo{7, 0};
  RouteNumberCombo DivideCombo{6, 0};
  RoutePreviewPickWnd Preview;
  dialogLayout Layout;

  // ---- The pages and the value transfer --------------------------------------------------------------------
  // The pages of tab control 1131: 0 the air quantity (CTabQ), 1 the dimensions (CTabDim), 2 the losses
  // (CTabLoss), each made when its tab is inserted. A sizing route starts with page 0 alone and gets pages 1 and
  // 2 once every air terminal has a flow (UpdateOkState); a dimensions-only route has page 1 alone. CurrentTab is
  // the page shown. The pages live as long as the window: OnDestroy destroys them.
  static constexpr int kPageQ = 0;
  static constexpr int kPageDim = 1;
  static constexpr int kPageLoss = 2;
  static constexpr int kTableButton = 1168;
  static constexpr int kDescButton = 1169;
  // The tabs' titles are strings 51 + the page index; the message when the pages cannot be made.
  static constexpr UINT kFirstTabTitle = 51;
  static constexpr UINT kPagesFailed = 31;
  // The standard size lists (named in the text) are in neither the profile's "ROUTEV.INI" nor the module's
  // default settings.
  static constexpr UINT kSizeListsMissing = 132;
  // Standard sizes of the settings that cannot be used, with the sizes used instead: "%s", one line each.
  static constexpr UINT kSizeListsUnusable = 145;
  // Stored values (remembered ones, ones of the route read) that cannot be used, with those used: "%s", one a line.
  static constexpr UINT kStoredValuesUnusable = 147;
  // The flow sense combo's entries: toward one end (0), from one start (1).
  static constexpr UINT kFlowSenseNames[2] = {58, 59};

  // Appends the page's tab and makes the page; false when it cannot be made.
  bool InsertTab(int index);
  // Makes the page of the index when it is missing and places it when it has no window.
  virtual bool CreateTabPage(int index);
  // Makes the page's window (a child of the dialog) when needed and moves it onto the tab control's display area.
  bool PlacePage(CPropertyPage& page);
  // Shows the page of the index (0 to 2) and hides the others; other indices do nothing.
  void ShowPage(int index);
  CPropertyPage* Page(int index) const;
  // OK and the table button are enabled exactly when every air terminal has a flow method and a flow; the first
  // time they do, the dimensions and losses tabs are added. The terminals are looked at from the one that was
  // missing its flow the last time, so that flows given one after another cost no walk of the whole route.
  void UpdateOkState();
  // Fill a page from the selected sections: a field with one value among them shows it, with more the no-choice
  // entry.
  void SelectionToPageQ();
  void SelectionToPageDim();
  void SelectionToPageLoss();
  // The air quantity page, the dimensions page's side and the section's sizes take the section; then OK's state.
  void RefreshSectionInPages(RouteSegment& section);
  // SectionToPage for every section, the current one last, then the losses of the current one.
  void SectionsToPages();
  // The route's values brought up to date (UpdateRouteValues), then shown on the losses page with the section's.
  // While the losses page is not shown only the sections' values are: the longest path and the totals wait until it
  // is (ShowPage), so that a change costs what it changes, not a walk of the whole route.
  void ShowLossTotals(RouteSegment* section);
  // After a selection: the pages show the last selected section and are filled from the selection.
  void ShowSelectionInPages();
  // The index of the type combo's entry with the section's pipe type; -1 when none.
  int FindTypeEntry(const RouteSegment& section) const;
  // LAST_QBY := the method; every selected section whose air is not continued takes it.
  void ApplyFlowMethod(int method);
  // A section that has no flow method yet takes the one the air page shows (none while the page shows the selection's
  // methods differ): a value typed on the page is typed for it, whatever it showed before.
  void TakeShownFlowMethod(RouteSegment& section);
  // Every section takes the dimensions page's sizes and the roughness.
  void ApplyPageDefaults();
  // The runs (SectionGroups) that hold the current section, when the route check and the runs succeed.
  void CollectRunsOfCurrent(std::vector<std::vector<std::int32_t>>& runs);
  // text := the combo's selected text; 0 when it is the no-choice text, else the combo loses its no-choice entry
  // (the result of the deletion: -1 when it had none).
  int TakeComboSelection(CComboBox& combo, CString& text);
  // Adds the no-choice entry when missing and selects it; text (when given) takes it.
  void SelectNoChoice(CComboBox& combo, CString* text);
  // Put the page's remembered value for the key back into the control and warn with the key's message; false.
  // True for a key they do not know.
  bool RejectLastValue(CWnd& control, const char* key);
  bool RejectLastSize(CWnd& control, const char* key);
  // A typed text that is no whole number: the control's value as it was (`previous`) goes back into it and message
  // kNotANumber names the text; false.
  bool RejectTypedText(CWnd& control, const CString& previous, const std::string& text);
  static constexpr UINT kNotANumber = 146;
  // A typed number outside what the key's value measures (a size, a velocity, a density or a room or person value
  // below 0, a temperature at or below absolute zero, a roughness below 0): `previous` goes back into the control
  // and kOutsideWhatItMeasures names the text and what it must be; false. True for a number inside it, for a text
  // that is no number and for a key that measures nothing.
  bool RejectOutsideDomain(CWnd& control, const CString& previous, const char* key, const std::string& text);
  static constexpr UINT kOutsideWhatItMeasures = 160;
  // The value an edit of the key (a size, an extra loss, the own flow) shows as the dialog holds it.
  CString EditValue(const char* key) const;

  // Values from the pages and the dialog's combos (codes: route/route_value_targets.h's receivers).
  int OnValueChanged(int code, const char* text) override;
  // The combo applier: the combo's selected text (or the typed text) to the section (or to the dialog) by key;
  // false when refused.
  bool ApplyComboValue(CComboBox& combo, RouteSegment* section, const char* key, const char* text);
  // The edit applier: the edit's text to the section by key; false when refused.
  bool ApplyEditValue(CWnd& edit, RouteSegment& section, const char* key);
  // An edit lost the focus: its value to every lit section (SelectedSections), whatever the edit showed before. An
  // own flow goes to the lit sections whose air enters the route there (TakesOwnFlow); where none does it is refused
  // (message kSummedFlow names the sections) and the edit emptied.
  int OnEditKillFocus(int code);
  static bool TakesOwnFlow(const RouteSegment& section);
  bool RefuseOwnFlowWithoutInlet(CWnd& edit);
  static constexpr UINT kSummedFlow = 283;
  // The section holds the text as the size chosen for it (typed, so kept when its flow changes).
  bool HoldsChosenSize(const RouteSegment& section, const char* key, const std::string& text) const;
  // The section the pages show: the last one lit (null while none is). Every page shows it; every value typed on a
  // page goes to it and to the other lit sections.
  RouteSegment* ShownSection() const;
  // The air page's flow (1118, 1119) shows the section's flow again when the section is the one shown.
  void ShowFlowOfShownSection(RouteSegment& section);
  void ApplyVelocityToAll(const char* text);
  void ApplyTemperatureToAll(const char* text);
  void ApplyDensityToAll(const char* text);
  // Sets the fixed side of the selected sections; a side that does not fit a section's shape is refused.
  void ApplyFixedSide(int side);
  // Shows the section's type in the type combo and its values on the pages.
  void ShowSectionType(RouteSegment& section);
  // The remembered value of the key, as the pages keep it ("" for a key they do not keep).
  CString PageValue(const char* key) const;

  // The person-type table: a cell's text (list 0 type, 1 count, 2 air per person) to the row of every selected
  // section with its own air input, each refreshed, then the preview repainted.
  void SetSelectedAirListText(const char* text, std::int32_t row, int list);
  // False when a selected section using the table would be left without air by the change.
  bool CheckTypeListChange(std::int32_t row, const char* text, int list) const;
  // The count and air cells of the person-type list in which the selected sections using the table differ show
  // the no-choice text.
  void TypeRowsToPageQ();

  std::unique_ptr<CTabQ> PageQ;
  std::unique_ptr<CTabDim> PageDim;
  std::unique_ptr<CTabLoss> PageLoss;
  CTabCtrl TabControl;
  // The air quantity page's pick buttons: PickMode 1 (area) or 2 (height), the sections' route points kept from
  // their axes, the placement saved, the dialog ended with 4.
  void RequestRoomAreaPick();
  void RequestRoomHeightPick();
  // ---- Writing the route and the calculation table (route_dialog_ok.cpp, route_dialog_table.cpp) ----
  // The layer of the route's parts, taken from the layer combo by the last OK.
  std::string LayerCopy;
  // 1 for RouteT and for RouteV called with a positive first argument: OK then writes no labels; it gives the
  // source axes back (DELETE_PLINE off) or drops them (on).
  bool CommandFlag = false;
  // The wizard that draws the parts (borrowed; null: parts cannot be made).
  const PartWizardLibrary* Wizard = nullptr;
  // Wizard when set, else the module's own part wizard (null when neither is there).
  const PartWizardLibrary* ActiveWizard() const;
  // OK: the layer combo must hold a layer (else it takes the focus and nothing happens) and every section a size
  // (else message 135 names the sections without one and nothing happens); then the stage derives the route again
  // from its sections and the parts chosen and writes it (route/route_stage.h): parts and ducts, flexible ducts, the
  // dimension texts (DRAW_DIM), the axes and the labels (not with the command flag); the placement is saved and the
  // dialog ends with 1. With the command flag the source axes go back (DELETE_PLINE off).
  void OnOK() override;
  // The numbers of the sections without a size to write ("1, 3": a rectangular section without its width or
  // height, any other without its diameter); empty when every section has one.
  std::string SectionsWithoutSize() const;
  static constexpr UINT kSectionsWithoutSize = 135;
  // The numbers of the sections without a duct type (family): never picked while the Type box had no entry, they
  // have no size to write; OK names them (message 284) and writes nothing.
  std::string SectionsWithoutType() const;
  static constexpr UINT kSectionsWithoutType = 284;
  // The numbers of the sections whose calculation gave a figure that is no number (RouteDimensions::Uncomputable);
  // while there is one, OK names them (message 282) and writes nothing.
  std::string SectionsUncomputable() const;
  static constexpr UINT kSectionsUncomputable = 282;
  // The note beside OK (static 1189, text 133): ducts are written only from the route objects placed fittings
  // made (OnOK), so while a section has none that OK would turn into a duct, the note names how many of the
  // sections keep their axis only ("1 of 2 sections"); it is hidden when every section gets its duct.
  static constexpr int kDuctNote = 1189;
  static constexpr UINT kDuctNoteText = 133;
  void UpdateDuctNote();
  // The number of sections without a route object that OnOK would turn into a duct.
  std::int32_t SectionsWithoutDucts() const;
  // The index of each section on which a shown route object made since the fitting positions lies, once for each
  // object (in the objects' order).
  std::vector<std::int32_t> NewDuctSections() const;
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
  // The pages' handlers (route_dialog_pages.cpp).
  afx_msg void OnTabSelChange(NMHDR* header, LRESULT* result);
  afx_msg void OnRouteKindChange();
  afx_msg void OnTypeChange();
  afx_msg void OnDescSettings();
  afx_msg void OnAppLayerFocus();
  afx_msg void OnDivideFocus();
  afx_msg void OnAppLayerChange();
  afx_msg void OnDivideChange();
  afx_msg void OnApplyToSelection();
  afx_msg void OnApplyToPath();
  // The route check with its messages; a route that passes it and its runs is loaded again (LoadSettings).
  afx_msg void OnCheckRoute();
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
  // The pages' part of LoadSettings: the first tab, or message 31 and the end (the entities handed back); false
  // when the pages could not be made.
  bool LoadPages();
  // The tab part of OnSize: every page onto the tab control's display area, the page of the mode shown.
  void PlacePages();
  void FillFlowSenseCombo();
  // Destroys the pages' windows and drops them.
  void DestroyPages();
  void RequestRoomPick(int mode);
  // A pending room pick: every selected section takes the picked area (1) or height (2) and its flow again.
  void ApplyRoomPick();
  // The groups the page values go to by 1015 and 1016, and applying them.
  void ApplyPagesToGroups(const std::vector<std::vector<std::int32_t>>& groups, bool withType);
  // The preview: one section's entities, its air terminals, the route objects and parts after a pick.
  void MakeSectionEntities(RouteSegment& segment, const Point3D& start, const Point3D& end);
  void DrawSection(RouteSegment& segment, std::int32_t name);
  void DrawTerminals(RouteSegment& segment, std::int32_t name);
  void DrawObjectsAndParts();
  void PrepareTextStyle();
  // Control 1015 and every control after it enabled; or all of them disabled but those usable on a route with a
  // problem (reverse, check, Cancel, Help).
  void EnableFromApply(bool enable);
  // The air record that was missing its flow when OK's state was last worked out (one of ObjectLists.AirData).
  const NodeList* missingFlow_ = nullptr;
  // The losses page's totals wait for the page to be shown, for the section index (-1 none).
  bool lossTotalsWaiting_ = false;
  std::int32_t lossTotalsSection_ = -1;
};

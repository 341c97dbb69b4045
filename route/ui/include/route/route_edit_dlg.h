// CRouteEditDlg: the route editor (template 1041). It takes over a route drawn by the route module, shows it with
// the underlay in a preview, lets the user pick its sections and change their sizes, the division length and the
// layer key, with undo, and on OK writes the route again.
//
// The route is a RouteDesign read back from the drawing, as the route dialog holds one: the sections from the
// route's axes with their item data (family, size, flow, position), the parts the user chose from their block
// references. The editor changes the sections only; the route stage (route/route_stage.h) derives from them every
// part's ends, the ducts, the calculation, the labels and the size texts, exactly as it does for RouteV. The preview
// shows what the stage derived, and OK writes it, replacing all the route owns in the drawing.
//
// Calling order (the route editor command):
//   construct -> Export2D::BeginChanges -> ReadRouteFromDrawing (must give 1; on 0 the dialog is deleted unshown)
//   -> the underlay picked by the user -> ReadUnderlay -> DoModal -> Export2D::EndChanges(1) -> delete.
//
// Entities: the picked entities that are the route's (a block reference of the kind's items, a TEXT, a route axis)
// name the route by the stamp they carry (kCreationStampApp); every entity of the drawing with that stamp is the
// route's, whatever the pick took, and is taken out with it (the host's SelectByItemData). What is not the route's
// is written back at once; the route's entities come back on Cancel, and OK writes the route in their place, under
// the route's own stamp.
//
// Preview keys: section i (from 0) shows three pickable lines along its ducts, named 3i + 1 (first edge), 3i + 2
// (second edge) and 3i + 3 (axis); the parts are named from 10000 on and never picked, as the underlay (10000).
// Colours: 6 picked, 7 not picked; the line of a rectangular section on the side its position keeps (the side
// that stays when its size changes) 4; the underlay its own colour, or 9 while basisColour is set.
//
// Ownership: the dialog owns its route, the entity lists and the undo steps; the item database (recordset) and the
// host record are borrowed. The route's objects borrow the preview's entities (sketches the preview keeps out of
// its scene), so the route is declared after the preview and goes before it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/combo_layer_keys.h"
#include "controls/dialog_layout.h"
#include "host_api/host_interface.h"
#include "host_api/outside_value.h"
#include "mfc/button.h"
#include "mfc/dialog.h"
#include "mfc/static.h"
#include "route/entity_data.h"
#include "route/part_wizard_library.h"
#include "route/route_context.h"
#include "route/route_design.h"
#include "route/route_dialog_hooks.h"
#include "route/route_dimensions.h"
#include "route/route_number_combo.h"
#include "route/route_preview_wnd.h"
#include "route/route_small_controls.h"
#include "route/route_stage.h"
#include "route/route_value_targets.h"

struct ItemRecordset;
class GLEntity;

class CRouteEditDlg : public CDialog,
                      public RouteDialogHooks,
                      public RouteEditTarget,
                      public RouteRectangleTarget {
  DECLARE_DYNAMIC(CRouteEditDlg)

 public:
  static constexpr UINT kTemplateId = 1041;
  static constexpr UINT kIconId = 1013;
  // Controls.
  static constexpr int kSelectAll = 1037;
  static constexpr int kSelectNone = 1188;
  static constexpr int kUndo = 1085;
  static constexpr int kDivisionCombo = 1051;
  static constexpr int kWidthCombo = 1044;
  static constexpr int kHeightCombo = 1045;
  static constexpr int kDiameterCombo = 1043;
  static constexpr int kLayerCombo = 1032;
  static constexpr int kPickedSample = 1021;
  static constexpr int kFreeSample = 1019;
  static constexpr int kStaysSample = 1018;
  static constexpr int kBasisColour = 1084;
  static constexpr int kDrawDim = 1046;
  static constexpr int kUndoCount = 1092;
  static constexpr int kPreview = 1020;
  static constexpr int kLayoutAnchor = 1024;
  // Preview keys and colours.
  static constexpr int kPartKeyBase = 10000;
  static constexpr int kUnderlayKey = 10000;
  static constexpr int kPicked = 6;
  static constexpr int kNotPicked = 7;
  static constexpr int kStays = 4;
  static constexpr int kBasis = 9;
  // Messages 10 and 57: the route holds no straight piece (kind T, kind V); 17: sizes that differ.
  static constexpr UINT kNoPipeMessage = 10;
  static constexpr UINT kNoDuctMessage = 57;
  static constexpr UINT kDifferentSizes = 17;
  // Message 147: stored values that cannot be used as they stand, and what is used instead.
  static constexpr UINT kStoredValuesUnusable = 147;
  // The route picked has no axes with their item data in the drawing: it cannot be derived from its sections.
  static constexpr UINT kNoSections = 200;
  // The route's axes give no route that can be checked (crossing lines, no single start or end): named.
  static constexpr UINT kSectionsUnusable = 201;
  // The parts that could not be placed again on the route as read: the sections they stood at.
  static constexpr UINT kPartsNotPlaced = 202;
  // Messages after OK: the fittings of these sections must be placed again; a family without a straight duct.
  static constexpr UINT kFittingsToPlaceAgain = 134;
  static constexpr UINT kStraightDuctMissing = 141;
  // The standard size lists.
  static constexpr UINT kSizeListsMissing = 132;
  static constexpr UINT kSizeListsUnusable = 145;

  // The dialog over the parent for the route kind's item database (borrowed), the drawing's units per metre and
  // scale; binds the host.
  CRouteEditDlg(CWnd* parent, ItemRecordset* recordset, double unitsPerMetre, double drawingScale);
  ~CRouteEditDlg() override;

  // ---- Reading the drawing (route_edit_read.cpp) -------------------------------------------------------------
  // Reads the picked route (the argument is not used) with every entity its stamp gives it; the rest of the pick
  // is written back at once. 1 when the route was read and the stage derived it; otherwise the message of what is
  // missing (57 (kind V) or 10 without a straight piece, kNoSections without axes, kSectionsUnusable when the axes
  // make no route, 132 without standard sizes), everything read written back, 0.
  int ReadRouteFromDrawing(int unused);
  // Reads the picked underlay: the LINE, ARC, CIRCLE and LWPOLYLINE entities. Always 1.
  int ReadUnderlay();
  // Gives every entity of the list back to the drawing (the list keeps them).
  void WriteBackEntities(const EntityDataArray* list);
  // Every entity read with the route back to the drawing (Cancel, or a route that cannot be edited).
  void WriteBackRoute();

  // ---- The route and the stage (route_edit_route.cpp) --------------------------------------------------------
  // The sections made from the route's axes, with their item data, air records and flows: false (the message
  // shown) when they make no route.
  bool BuildSections();
  // The route stage over the route, the item database and the part wizard.
  RouteStage Stage();
  // Everything derived again from the sections and the parts chosen (route/route_stage.h); the sections whose parts
  // no longer stood, each marked (those where a part refused a size the route gave it in valuesRefused).
  std::vector<bool> Derive();
  // RouteDialogHooks: the route's objects take state-keeping sketches of the preview (never shown); messages as
  // the module's.
  void SectionToPage(RouteSegment&) override {}
  std::int32_t RecalcSection(RouteSegment& segment, bool alone) override;
  RouteLossPage* LossPage() override { return nullptr; }
  void ShowMessage(std::uint32_t id, std::uint32_t type, const char* argument) override;
  RoutePreviewEntity* AddPositionMarker(const Point3D& point) override;
  void FittingPositionsMade() override {}
  std::int32_t AddSourceEntity(const resbuf_16*, std::int32_t, double) override { return 0; }
  RoutePreviewEntity* AddConnectionMarker(const RouteObject& object) override;

  // ---- Preview and picking (route_edit_preview.cpp, route_edit_picking.cpp) ----------------------------------
  // The underlay (once), the parts the stage derived and each section's three lines; the picked sections marked.
  void BuildPreview();
  // The parts and the sections' lines drawn again after the stage derived the route anew.
  void ShowDerivedRoute();
  // The section a pick key names (3i + 1 to 3i + 3: section i); -1 for any other key.
  std::int32_t SectionOfKey(int key) const;
  // Colours the section's lines: 6 picked, 7 not; the side that stays 4.
  void MarkSection(std::int32_t section, bool picked);
  bool IsPicked(std::int32_t section) const;
  // A click on pickable name k + 1 of the preview: the section of key k + 1 alone, or with Ctrl added to or taken
  // from the picks.
  void PickByKey(int k);
  // A rectangle pick of the preview (window pixels of the two clicks): the sections whose ends it takes join.
  void SelectByRectangle(int x0, int y0, int x1, int y1) override;
  void FillCombosFromSelection();
  // The size boxes the picked sections take: the diameter for round ones, width and height for rectangular ones;
  // none while nothing is picked.
  void EnableSizeCombos();
  afx_msg void OnSelectAll();
  afx_msg void OnSelectNone();

  // ---- Edits and undo (route_edit_edits.cpp) ------------------------------------------------------------------
  // RouteEditTarget: the size combos' hand-over (kinds 0 diameter, 1 width, 2 height; 6 division and 7 layer from
  // their combos). A size goes to every picked section of the family it measures (a diameter to round ones, a
  // width or height to rectangular ones), as the section's own size (the user's), and the stage derives the route
  // again: the parts meeting those sections take it at their ends, nothing else changes. With addStep set the
  // sections' sizes as they were become an undo step (one per edit at most). The result is not used (0).
  void MarkEditPending() override { addStep = 1; }
  int ApplyEdit(int kind, const char* text) override;
  // A size (kinds 0 to 2) outside its declaration (kEditorSizes) is refused before it changes anything, naming it
  // (message kSizeNotPositive; kSizeNotDrawn for one too large to be drawn); one with which a part no longer fits
  // its sections is refused after the trial and the route given back as it was: kSizeOutsideParts where a part
  // takes no such size (outside its catalogue's ranges), else kSizeLeavesNoLength (a part longer than its section
  // and the run beyond). A refused size writes no settings key and makes no undo step; the size boxes show the
  // picked sections' sizes again.
  static constexpr UINT kSizeNotPositive = 130;
  static constexpr UINT kSizeLeavesNoLength = 131;
  static constexpr UINT kSizeOutsideParts = 220;
  static constexpr UINT kSizeNotDrawn = 281;
  // The sizes of every section, as an undo step keeps them.
  struct SectionSizes {
    RouteDimensions dimensions;
    bool diameterByUser = false;
    bool widthByUser = false;
    bool heightByUser = false;
  };
  struct UndoStep {
    std::vector<SectionSizes> sections;
    std::vector<std::int32_t> picked;
  };
  static constexpr std::size_t kMaxUndoSteps = 5;
  std::vector<SectionSizes> CaptureSizes() const;
  // The sections take the sizes kept, and the stage derives the route again.
  void RestoreSizes(const std::vector<SectionSizes>& sizes);
  // Gives the route back as the newest undo step holds it.
  void Undo();
  // The message with the size, no undo step pending, the size left out of the kind's box and the size boxes filled
  // from the picked sections.
  void RefuseSize(UINT message, int kind, const std::string& size);

  // ---- Output (route_edit_output.cpp) ------------------------------------------------------------------------
  // Message: the part wizard cannot draw every item of the route.
  static constexpr UINT kWizardMissing = 93;
  // Whether the part wizard draws every part the route chose (what is drawn is freed at once).
  bool WizardDrawsEveryPart();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL DestroyWindow() override;

  // ---- Members -------------------------------------------------------------------------------------------------
  CButton selectAllButton;
  CButton selectNoneButton;
  CButton undoButton;
  RouteNumberCombo divisionCombo;
  RouteNumberCombo widthCombo;
  RouteNumberCombo heightCombo;
  RouteNumberCombo diameterCombo;
  comboLayerKeys layerCombo;
  ColorSample pickedSample;
  ColorSample freeSample;
  ColorSample staysSample;
  int basisColour = 0;
  int drawDim = 0;
  CString layerKeyText;
  CString undoText;
  CStatic undoCountStatic;
  dialogLayout layout;
  CWnd* parentWnd;
  RoutePreviewPickWnd preview;
  // The picked sections, in picking order; the one picked alone by a click (-1 none).
  std::vector<std::int32_t> selection;
  std::int32_t currentSection = -1;
  int addStep = 0;
  ItemRecordset* recordset;
  std::vector<UndoStep> undoSteps;
  double drawingScale;
  double unitsPerMetre;
  int ctrlHeld = 0;
  HICON icon = nullptr;
  // The route's entities as read: its block references, its texts, its axes and whatever else carries its stamp
  // (the lines of flexible ducts).
  EntityDataArray routeEntities;
  EntityDataArray textEntities;
  EntityDataArray axisEntities;
  EntityDataArray ownedEntities;
  std::unique_ptr<EntityDataArray> underlayEntities;
  // For each section, the index in axisEntities of the axis it came from.
  std::vector<std::int32_t> sectionAxes;
  // The parts the user chose, read from their block references, and the sections whose parts the stage could not
  // place again (a mark each).
  std::vector<PartChoice> choices;
  std::vector<bool> lostSections;
  std::vector<bool> valuesRefused;
  // The families without a straight duct in the item database, with the sections left without ducts.
  std::map<std::string, std::vector<bool>> missingStraightDucts;
  // The route was written with its labels (its texts hold one beyond the size texts).
  bool withLabels = false;
  // The route was written with its size texts (DRAW_DIM): the switch starts so.
  bool hadSizeTexts = false;
  // The layer of the route's axes as read.
  std::string axisLayer;
  Export2D* host;
  std::vector<GLEntity*> underlayGL;
  std::vector<int> underlayColours;
  // The preview's drawing of the derived route: each section's three lines, the parts' entities.
  std::vector<std::array<RoutePreviewEntity*, 3>> sectionLines;
  std::vector<RoutePreviewEntity*> shownParts;
  WizardPartMaker maker;
  // The tolerances of the editor (equal point units per metre x 1e-4, equal vector 0.01).
  RouteContext context;
  // The route: sections, route objects, parts and air data. Declared last, so that it goes before the preview
  // whose entities its objects borrow (see Ownership).
  RouteDesign Route;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // OK: the layer combo must hold a layer (else it takes the focus), and the part wizard must draw every part
  // (else message kWizardMissing): in either case the dialog stays open and the drawing is untouched. Then the stage
  // derives the route with the division chosen and writes it (parts and ducts on the layer chosen, the axes on
  // theirs, the labels when the route had them, the size texts with DRAW_DIM); the placement is saved and the dialog
  // ends with IDOK, then the messages of fittings that did not stand and of families without a straight duct.
  void OnOK() override;
  void OnCancel() override;
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnDrawDim();
  afx_msg void OnBasisColor();
  afx_msg void OnHelp();
  afx_msg void OnComboSetFocus(UINT id);
  afx_msg void OnSizeComboChange(UINT id);
  afx_msg void OnDivisionChange();
  afx_msg void OnLayerChange();
  afx_msg void OnUndo();
  afx_msg LRESULT OnQuery7101(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // "V" or "T": the first character of the route kind's item IDs.
  static const char* KindLetter();
  // Fetches every picked entity's chain (without its header node) into new entity data, in order.
  std::vector<std::unique_ptr<EntityData>> FetchPicked();
  // Files one entity read: a block reference of the kind's items, a TEXT, a route axis, or (when `owned`) any
  // other entity of the route; false for an entity that is not the route's.
  bool FileRouteEntity(std::unique_ptr<EntityData>& data, bool owned);
  // The size combo of the kind (0 diameter, 1 width, 2 height).
  RouteNumberCombo& SizeCombo(int kind);
  // The typed text, else the combo's selected entry; empty with neither.
  static std::string ChosenText(CComboBox& combo, const char* typed);
  // The division combo's length (mm), as the stage divides the ducts.
  std::string DivisionText() const;
  // Saves the dialog's WINDOWPLACEMENT under the editor's registry key.
  void SavePlacement();
  void DrawUnderlay();
  // The scheme of the preview's background (BGCOLOR).
  int scheme_ = 0;
};

namespace qor::route {
// The editor's size boxes (diameter, width, height), declared (host_api/outside_value.h): a size typed or pasted is
// one number above 0, in millimetres, that a drawing can hold (the whole text: "1 60" and "16O" are none; a text of
// blanks is none either). A box left with nothing in it hands no size: ApplyEdit does nothing then.
inline constexpr qor::OutsideValue kEditorSizes[] = {
    qor::Box("the route editor", "diameter").Within(qor::Above(0).Drawn()),
    qor::Box("the route editor", "width").Within(qor::Above(0).Drawn()),
    qor::Box("the route editor", "height").Within(qor::Above(0).Drawn())};
// What a millimetre of a size spans in metres.
inline constexpr double kSizeMillimetreMetres = 0.001;
// The size typed into a size box (kind 0 diameter, 1 width, 2 height) read through its declaration.
qor::OutsideReading ReadEditorSize(int kind, std::string_view text);
// The editor's Division box, declared as the sizes are: the length of the ducts' pieces in millimetres, above 0
// and within what a drawing holds. One outside is refused with the sizes' messages and the route stays divided as
// it was.
inline constexpr qor::OutsideValue kEditorDivision =
    qor::Box("the route editor", "division").Within(qor::Above(0).Drawn());
qor::OutsideReading ReadEditorDivision(std::string_view text);
// The sizes of several picked sections as one text: the first one's text, or `different` when any other differs
// from it by 1e-4 or more as a number.
std::string JoinSizeTexts(const std::vector<std::string>& texts, const std::string& different);
// Whether a rectangle pick takes a section whose axis ends lie at p and q (window pixels): dragged to the right
// (the second click right of the first) either end inside the normalised rectangle is enough, else both must be.
bool RectangleTakes(int x0, int y0, int x1, int y1, POINT p, POINT q);
// What label of a route a text (on its layer) is, as RouteDesign::WriteSegmentLabels writes them: a section number
// (on the number layer: its prefix is the text before the digits), a velocity (" m/s"), a flow of the section's own
// ("+" or "-" before "m3/h") or a summed one, or a loss total ("Pa": kLabelPathTotal stands for either total). Flag
// 0 for a text that is none of them (a size text).
struct LabelKind {
  std::uint32_t flag = 0;
  std::string prefix;
};
LabelKind KindOfLabel(const std::string& text, const std::string& layer);
}  // namespace qor::route

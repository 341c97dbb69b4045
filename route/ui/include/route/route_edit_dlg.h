// CRouteEditDlg: the route editor (template 1041). It takes over a route drawn by the route module, shows it with
// the underlay in a 3-D preview, lets the user pick straight pieces and change their sizes, the layer key and the
// division length, and draws the route again on OK.
//
// Calling order (the route editor command):
//   construct -> Export2D::BeginChanges -> ReadRouteFromDrawing (must give 1; on 0 the dialog is deleted unshown)
//   -> the underlay picked by the user -> ReadUnderlay -> DoModal -> Export2D::EndChanges(1) -> delete.
//
// Entities: reading the route takes its entities out of the drawing (the host's transfer pick). Those that are
// neither route items nor texts are written back at once, route items and texts on Cancel. The underlay is only
// read. The route kind is the module's (CRouteModuleApp::KindIsV): "V" items and "LAYERV" for kind V, "T" and
// "LAYERT" otherwise.
//
// Preview keys: a straight piece k (k = 1, 4, 7, ...) shows three pickable lines k, k + 1, k + 2 (first edges,
// second edges, axis); a fitting's key is its running number + 10000 and is never picked; the underlay is 10000.
// Colours: 6 picked, 7 not picked; the underlay its own colour, or 9 while basisColour is set.
//
// Ownership: the dialog owns the entity lists, the route items (routeItems), the part list and the undo steps; the
// item database (recordset) and the host record are borrowed. The route items borrow the preview's entities, so
// they are dropped before the preview window goes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/combo_layer_keys.h"
#include "controls/dialog_layout.h"
#include "host_api/host_interface.h"
#include "host_api/node_list.h"
#include "host_api/outside_value.h"
#include "mfc/button.h"
#include "mfc/dialog.h"
#include "mfc/static.h"
#include "route/entity_data.h"
#include "route/part_connections.h"
#include "route/part_list.h"
#include "route/route_context.h"
#include "route/route_design.h"
#include "route/route_item.h"
#include "route/route_number_combo.h"
#include "route/route_preview_wnd.h"
#include "route/route_small_controls.h"
#include "route/route_undo_steps.h"
#include "route/route_value_targets.h"

struct ItemRecordset;
class GLEntity;

class CRouteEditDlg : public CDialog, public RouteEditTarget, public RouteRectangleTarget {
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
  static constexpr int kFittingKeyBase = 10000;
  static constexpr int kUnderlayKey = 10000;
  static constexpr int kPicked = 6;
  static constexpr int kNotPicked = 7;
  static constexpr int kBasis = 9;
  // Messages 10 and 57: the route holds no straight piece (kind T, kind V); 17: sizes that differ.
  static constexpr UINT kNoPipeMessage = 10;
  static constexpr UINT kNoDuctMessage = 57;
  static constexpr UINT kDifferentSizes = 17;
  // Message 147: stored values that cannot be used as they stand, and what is used instead.
  static constexpr UINT kStoredValuesUnusable = 147;

  // The dialog over the parent for the route kind's item database (borrowed), the drawing's units per metre and
  // scale; binds the host.
  CRouteEditDlg(CWnd* parent, ItemRecordset* recordset, double unitsPerMetre, double drawingScale);
  ~CRouteEditDlg() override;

  // ---- Reading the drawing -------------------------------------------------------------------------------------
  // Reads the picked route (the argument is not used): route items of the kind and texts are kept, everything
  // else is written back at once. 1 when the route holds a straight piece; otherwise message 57 (kind V) or 10,
  // the route items and texts written back, 0.
  int ReadRouteFromDrawing(int unused);
  // Appends to the INSERT's entity data the records of its block definition: BLOCK, its entities and ENDBLK.
  void ReadBlockContents(EntityData& insert);
  // Reads the picked underlay: the LINE, ARC, CIRCLE and LWPOLYLINE entities. Always 1.
  int ReadUnderlay();
  // Gives every entity of the list back to the drawing (the list keeps them).
  void WriteBackEntities(const EntityDataArray* list);

  // ---- Item identity and geometry ------------------------------------------------------------------------------
  // The item's insertion marker, ID, type and preview key from its INSERT, and its record in the item database;
  // false for an ID outside the families or not found.
  bool LoadItemFromInsert(const resbuf_16* insert, RouteItem& item);
  // The item's connectors from its INSERT, their parameter names from the parameter table and the item's parts
  // (the size combos take its sizes); false without a parameter table or part list.
  bool LoadItemParts(const resbuf_16* insert, RouteItem& item);
  // The connectors of the database's current item for the variant, and each connector's parameter names; false
  // without a parameter table.
  bool ParseParameterTable(int variant, RouteItem& item, PartConnectionArray& connections);
  // Links the item with every other route item (after emptying its links when `clear`).
  void LinkNeighbours(RouteItem& item, bool clear);
  // Every item's links made anew from where the pieces meet now, as reading the route makes them: a change cuts
  // links on its way (a bend's far neighbour while it follows), and the next change starts from the route as this
  // one left it.
  void RelinkRoute();

  // ---- Preview and picking -------------------------------------------------------------------------------------
  // The route items of the block references read (MakeItem), each linked with those before it, in the order read;
  // the references that give no item are written back to the drawing at once.
  void ReadRouteItems();
  // The items read (ReadRouteItems), the underlay and the items drawn, the first straight piece picked.
  void BuildPreview();
  // The first route item with the preview key; null for -1 or none.
  RouteItem* FindItemByKey(int key);
  // Colours the item of the key (key -1 with colour 7: every item unmarked, null).
  RouteItem* MarkItem(int key, int colour, int line, int flag);
  bool IsItemMarked(int key);
  // A click on pickable name k + 1 of the preview.
  void PickByKey(int k);
  // A rectangle pick of the preview (window pixels of the two clicks).
  void SelectByRectangle(int x0, int y0, int x1, int y1) override;
  void FillCombosFromItem(const RouteItem& item);
  void FillCombosFromSelection();
  void EnableSizeCombos(int pipeType);
  afx_msg void OnSelectAll();
  afx_msg void OnSelectNone();

  // ---- Edits and undo ---------------------------------------------------------------------------------------
  // RouteEditTarget: the size combos' hand-over (kinds 0 diameter, 1 width, 2 height; 6 division and 7 layer
  // from their combos). The value of the combo (or the typed text) goes to the picked pieces, each rebuilt with its
  // neighbours; with addStep set the route as it was becomes an undo step (one per edit at most). The result is
  // not used (0).
  void MarkEditPending() override { addStep = 1; }
  int ApplyEdit(int kind, const char* text) override;
  // A size (kinds 0 to 2) outside its declaration (kEditorSizes) is refused before it changes anything, naming it
  // (message kSizeNotPositive; kSizeNotDrawn for one too large to be drawn); one that leaves a straight piece without a length (an end at or past its other end) is
  // refused after the trial and the route given back as it was (kSizeLeavesNoLength). A refused size writes no
  // settings key and makes no undo step; the size boxes show the picked pieces' sizes again.
  static constexpr UINT kSizeNotPositive = 130;
  static constexpr UINT kSizeLeavesNoLength = 131;
  static constexpr UINT kSizeNotDrawn = 281;
  // Applies the combo's value (or the typed text, selected when listed) to the item by the key: LAST_DIAM (with
  // the kind's suffix) the diameter at A and B, LAST_WIDTH and LAST_HEIGHT (as they stand) side A at A and B and
  // side B; with store the value is stored under the key. Whether the item took it; false for an empty combo or
  // value.
  bool ApplyComboValue(CComboBox& combo, RouteItem& item, const std::string& key, const char* typed,
                       bool store = true);
  // Rebuilds the changed item and lets its neighbours follow.
  void ApplyItemEdit(RouteItem& item, int colour);
  // The item made again by the part wizard, its connectors rebuilt and its drawing shown again in the colour.
  void RebuildItemPart(RouteItem& item, int colour);
  // The neighbours at A and B follow the item's new size: fittings take it, a bend is re-shaped and what lies
  // beyond it moved; the links are made again. False without connector A.
  bool AdaptNeighbours(RouteItem& item, int colour, const AcGeVector3d& offset, int flag);
  // Takes the item's drawing out of the preview and releases its chains.
  void RemoveItemFromPreview(RouteItem& item);
  // Gives the route back as the newest undo step holds it.
  void Undo();
  // The route as the step holds it (its items taken from it), the picks and the size boxes with it.
  void RestoreRoute(UndoStep& step);
  // Moves the piece's end by the shift (RouteItem::AdjustStraightLength); a straight piece left with no length
  // (its end at or past its other end) sets lengthLost_, which ApplyEdit clears before an edit and reads after it.
  void ShortenStraight(RouteItem& piece, RouteConnector* end, const AcGeVector3d& shift);
  bool lengthLost_ = false;
  // A size was taken since the route was read (an undo step gives back whether it had been before): the texts
  // read with the route no longer tell its sizes.
  bool routeResized_ = false;

  // ---- Output (route_edit_output.cpp) -------------------------------------------------------------------------
  // Message: the part wizard cannot draw every item of the route.
  static constexpr UINT kWizardMissing = 93;
  // Block names are RouteDesign::PartBlockName(counter), counted from 0 on each OK over the straight pieces first,
  // then the other items.
  //
  // Writes a straight piece divided by the division w (the selected entry of the division combo in millimetres;
  // none, or not above 0, is no division) into whole pieces of w and a last piece, each a block reference through
  // the writer; a piece whose "L" is not positive is not written. The whole pieces' block is defined even when
  // none is written, so each piece takes two block names. The item is left at its last piece, with "L" of it.
  void DivideAndWrite(RouteItem& item, RouteDesign& writer, long& counter);
  // Writes the entity the item was read from back into the drawing unchanged (a straight piece whose "L" is
  // missing or not positive, which OK cannot divide).
  void WriteBackAsRead(const RouteItem& item);
  // The size texts of the route, one per connector: straight pieces at their open ends; branch fittings at A, B, c
  // and C; transitions and offsets at A and B; inline pieces at A. Each is the size of the connector across its
  // end: "%%c" and the diameter for a round end, else the first size on the baseline and the second, top-aligned,
  // on the other side.
  struct SizeText {
    std::string first;
    std::string second;
    AcGePoint3d at;
    AcGeVector3d along;
  };
  std::vector<SizeText> SizeTexts();
  static SizeText SizeTextOf(const RouteConnector& connector);
  void WriteDimensions(const RouteDesign& writer, const std::vector<SizeText>& texts,
                       const RouteDesign::LabelStyle& style);
  // One connector's size texts.
  void WriteDimensionText(const RouteDesign& writer, const SizeText& text, const RouteDesign::LabelStyle& style);
  // The texts read with the route go back as they were, but for those that a size text written at its connector
  // (the same text, within the text height of the connector's axis point) replaces.
  void WriteBackTexts(const std::vector<SizeText>& written, const RouteDesign::LabelStyle& style);
  // Whether the part wizard draws every item as its parameters stand (what is drawn is freed at once).
  bool WizardDrawsEveryItem();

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
  std::optional<std::string> routeLayer;
  int currentKey = -1;
  std::vector<int> selection;
  int nextKey = 1;
  int addStep = 0;
  ItemRecordset* recordset;
  NodeList routeItems;
  std::unique_ptr<PartList> partList;
  std::unique_ptr<UndoStepArray> undoSteps;
  double drawingScale;
  double unitsPerMetre;
  int ctrlHeld = 0;
  HICON icon = nullptr;
  std::unique_ptr<EntityDataArray> routeEntities;
  std::unique_ptr<EntityDataArray> textEntities;
  std::unique_ptr<EntityDataArray> underlayEntities;
  int labelFontIndex = 0;
  double labelFontHeight = 0.0;
  Export2D* host;
  std::vector<GLEntity*> underlayGL;
  std::vector<int> underlayColours;
  std::string lastDiameter;
  std::string lastWidth;
  std::string lastHeight;
  // The tolerances of the editor (equal point units per metre x 1e-4, equal vector 0.01).
  RouteContext context;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // OK: the layer combo must hold a layer (else it takes the focus), and the part wizard must draw every item
  // (else message kWizardMissing): in either case the dialog stays open and the drawing is untouched. Then the
  // straight pieces (divided; one whose "L" is missing or not positive goes back as it was read), the other items
  // and, with DRAW_DIM, the dimension texts are written, the placement saved and the dialog ended with IDOK. The
  // rest of the route read at the start is not written back.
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
  // Applies the edit of the kind to one picked item; true when it took a size.
  bool ApplyEditToItem(int kind, const char* typed, RouteItem& item);
  // The size combo of the kind (0 diameter, 1 width, 2 height).
  RouteNumberCombo& SizeCombo(int kind);
  // The typed text, else the combo's selected entry; empty with neither.
  static std::string ChosenText(CComboBox& combo, const char* typed);
  // The message with the size, no undo step pending, the size left out of the kind's box and the size boxes filled
  // from the picked pieces.
  void RefuseSize(UINT message, int kind, const std::string& size);
  // Shows the item in the preview: its drawing under the name and colour and, for a straight piece, its three
  // lines (colour 7, named by the item's key).
  void ShowItem(RouteItem& item, int name, int colour);
  bool IsPicked(int key) const;
  // Saves the dialog's WINDOWPLACEMENT under the editor's registry key.
  void SavePlacement();
  // The route item of an entity data, its drawing and its three lines.
  std::unique_ptr<RouteItem> MakeItem(const EntityData& data);
  void AddItemLine(RouteItem& item, const AcGePoint3d& p, const AcGePoint3d& q, int line);
  void DrawUnderlay();
  void InitialMarks();
  // The scheme of the preview's background (BGCOLOR).
  int scheme_ = 0;
  // For each route item, its key and the index in routeEntities of the entity it was read from.
  std::vector<std::pair<int, std::int32_t>> readEntities_;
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
// The sizes of several picked items as one text: the first item's text, or `different` when any other differs
// from it by 1e-4 or more as a number.
std::string JoinSizeTexts(const std::vector<std::string>& texts, const std::string& different);
// Whether a rectangle pick takes a piece whose axis ends lie at p and q (window pixels): dragged to the right (the
// second click right of the first) either end inside the normalised rectangle is enough, else both must be.
bool RectangleTakes(int x0, int y0, int x1, int y1, POINT p, POINT q);
}  // namespace qor::route

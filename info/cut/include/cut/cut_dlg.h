// The sewer cut window (template 5000): a resizable dialog whose tab control shows three pages (the preview, the
// item list, the options of the drawn profile). It owns the cut's data: the ordered profile items and the other
// picked entities, the second height, the ruler level, the dirty word and the selected item. It keeps its
// placement in the registry (the module's cut key, value "Placement") and its options in "QOR.INI" section CUT,
// and writes both, with the registry histories of its number boxes, only on OK.
//
// The dirty word: bit 0 the preview must be rebuilt, bit 1 the orientation changed (the next page switch also
// returns the preview to its standard view). The pages set bits; a full preview build clears them.
//
// Ownership: the window owns both item arrays and its pages (made when the window initialises, destroyed with its
// window). The item database and the layer name are the caller's and outlive the window.
#pragma once

#include <memory>
#include <string>

#include "controls/dialog_layout.h"
#include "cut/borrowed_chain.h"
#include "cut/cut_item_array.h"
#include "mfc/button.h"
#include "mfc/dialog.h"
#include "mfc/message_map.h"
#include "mfc/tab_ctrl.h"

// What the profile drawing measures by (drawing units): the start point, the comparison line, the profile's end,
// the text heights and the band of station and title texts.
struct ProfileFrame {
  double x0 = 0.0, y0 = 0.0, z0 = 0.0;
  double yBase = 0.0;
  double xEnd = 0.0;
  double hT = 0.0;  // text height
  double hB = 0.0;  // branch text height
  double tb = 0.0;  // band height
};

// The text settings of the drawing ("QOR.INI" section DESC) and its two layers: A for titles and junction names,
// B for everything else of the bands, table, level mark and legend.
struct ProfileTexts {
  double height = 2.5, branchHeight = 2.5, width = 0.8, branchWidth = 0.8;  // mm and width factors
  std::string layerA, layerB;
  static ProfileTexts Read(const std::string& layerA, const std::string& layerB);
};

// The legend's rows: shown, and where, once their first text was written.
struct ProfileLegend {
  static constexpr int kRows = 10;
  bool shown[kRows] = {};
  double y[kRows] = {};
  // The first y given for a row (0 to kRows - 1) is kept.
  void Set(int row, double y);
};

class CPage1;
class PreviewPickWnd;
class CPage2;
class CPage3;
struct ItemRecordset;

class CQorCutDlg : public CDialog {
 public:
  static constexpr int kTemplate = 5000;
  static constexpr int kTabs = 5001;
  static constexpr int kHelpButton = 9;
  static constexpr int kPageCount = 3;
  // Dirty bits.
  static constexpr int kRebuild = 1;
  static constexpr int kOrientationChanged = 2;
  // The preview's popup commands.
  static constexpr UINT kMouseNoneCommand = 32771;
  static constexpr UINT kMousePanCommand = 32772;
  static constexpr UINT kMouseZoomCommand = 32773;
  static constexpr UINT kMouseTurnCommand = 32774;
  static constexpr UINT kStandardViewCommand = 32775;

  CQorCutDlg(const char* layerName, CWnd* parent);
  ~CQorCutDlg() override;

  // Inserts tab i with its caption (string 77 + i).
  void AddTab(int index);
  // Makes the page of tab i (-1: the tab control's selection) on first use, as a child laid over the tab's display
  // area; false when the page object cannot be made. Other indexes do nothing.
  bool ShowPage(int index);
  // Takes the options page's values into the cut data (marking what changed), then shows page `selection`.
  void ApplyPage(int selection);
  // The items' flags word from the options page's two fixed-end boxes.
  void UpdateEndFlags();
  // Says where the last level computation made the line rise along the flow because the fixed levels ask for it
  // (string 100, with the rows); nothing when it did not.
  void TellForcedRise();
  // The box of the cut's word (string `textId` formatted with the argument, caption "Sewer profile"); so are told,
  // as the window opens, the items left out of the profile and the items whose ID the item database lacks.
  void Tell(int textId, const std::string& argument);
  // Saves or restores the placement under the module's cut key.
  void SavePlacement(bool save);
  void LoadSettings();
  void SaveSettings();

  // The profile's preview and drawing. SetUpPreview prepares the preview window once and fills it; BuildPreview
  // fills it (mode 0 the plan, 1 the profile; fit: zoom to the extents) and a profile build computes each item's
  // place in the profile (while the window initialises and once OK closes it, a profile build only does that);
  // DrawProfile writes the profile into the drawing (0; -1 when no item lies in the profile).
  virtual void SetUpPreview();
  virtual void BuildPreview(int mode, int fit);
  // Each item's place in the profile, as a full profile build computes it, with the preview left as it stands.
  void LayOutProfile();
  // Whether the window's initialisation is still to list the items on page 2 (the preview's set-up lists them with
  // their levels).
  bool ListsItemsLater() const { return initialising_; }
  virtual int DrawProfile();

  // The item's label by its label kind (label flags & 0xF00): its size text, after its name with the options page's
  // item names ticked; a bend with its count of like items and its angle; after a bounce run, the run's label.
  std::string FormatStation(int index);
  // The item's level label by its level-label kind (label flags & 0xF000): its level, or the levels of the bounce
  // run around it ("start/end", "end/start" in the first orientation). `station` is the label's place (mm).
  std::string FormatSlope(int index, double station);
  // The level the item's label shows: its start, its end (label flag 2, or the last item), plus the base level.
  double GetLabelLevel(const CutItem& item, double baseLevel) const;

  CPage1* page1() const { return page1_.get(); }
  CPage2* page2() const { return page2_.get(); }
  CPage3* page3() const { return page3_.get(); }
  const dialogLayout& layout() const { return layout_; }

  ItemRecordset* database = nullptr;  // borrowed; may be null
  // Whether OK drew the profile: only then were the picked entities taken out of the drawing, to be written back.
  bool profileDrawn = false;
  double height2 = 0.0;
  double rulerLevel = 0.0;
  int dirty = kRebuild;
  int selectedItem = -1;
  CutItemArray items;
  CutItemArray rest;
  int previewLineColour = 3;
  int previewTextColour = 3;
  int descriptionColour = 0;  // LineColorCutDesc of the colour list's selected entry
  std::string layerName;      // the command's layer

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDestroy();
  afx_msg void OnTabChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnMouseNone();
  afx_msg void OnMousePan();
  afx_msg void OnMouseTurn();
  afx_msg void OnMouseZoom();
  afx_msg void OnStandardView();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnHelpButton();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);

  DECLARE_MESSAGE_MAP()

 private:
  CDialog* Page(int index) const;
  // The item's profile symbol as an anonymous block and its reference at the item's start in the profile.
  // `chain` is scratch room for the records written, kept from one item to the next.
  void WriteProfileBlock(const CutItem& item, const InfoPoint& start, bool firstOrientation, BorrowedChain& chain);
  // The level mark at the profile's start: the base level (and the absolute level) beside a small triangle.
  void WriteLevelMark(const InfoPoint& start, bool firstOrientation, const ProfileTexts& texts);
  void WriteColumns(const ProfileFrame& frame, const ProfileTexts& texts, ProfileLegend& legend);
  void WriteProfileEnds(const ProfileFrame& frame, const ProfileTexts& texts, ProfileLegend& legend);
  void WriteTable(const ProfileFrame& frame, const ProfileTexts& texts, ProfileLegend& legend);
  void WriteLegend(const ProfileFrame& frame, const ProfileTexts& texts, const ProfileLegend& legend);
  // The layer, or the command's layer where it is the product data's default description layer.
  std::string ProfileLayer(const std::string& layer) const;
  // Whether row j begins a column at its start station: the first row, the first profile row, and after it a
  // straight item whose slope differs from the straight item before it; never after an item labelled at its end.
  bool IsStationMark(int j) const;
  // The level text of row j's station mark: its start level with the base level (row 0: the level at the
  // selection), in the table precision.
  std::string MarkLevel(int j);
  // The preview's labels over the laid-out profile: ruler and base lines, the columns, the comparison line, the
  // ends and the table's lines (mm, relative to item 0's start level).
  void AddPreviewLabels(PreviewPickWnd& preview);
  // The profile laid out item after item (each item's rotation, mirror, label anchor, end station; the dirty word
  // cleared), with the items' symbols into `preview` when given. `symbolAnchors`: items with drawing flag 0x20
  // take their label anchor from their symbol's circle (where the window has its preview page).
  void LayOut(bool symbolAnchors, PreviewPickWnd* preview, int fit);
  // An item's label of kind 0, or of kind 0x100 with `bend`.
  std::string ItemLabel(const CutItem& item, bool bend) const;
  void SetMouseMode(int mode);
  // The table-row mask of the options page's table boxes.
  int TableRowMask() const;
  // Stores a number box's value into `value`, marking the profile dirty when it changed.
  void TakeNumber(int id, double& value);

  dialogLayout layout_;
  CButton ok_;
  CButton help_;
  CTabCtrl tabs_;
  std::unique_ptr<CPage1> page1_;
  std::unique_ptr<CPage2> page2_;
  std::unique_ptr<CPage3> page3_;
  // While the window initialises, up to the preview's set-up, and once OK closes it, profile builds only lay the
  // profile out; while it initialises, the items are listed once, with their levels, by the set-up (or after it).
  bool initialising_ = false;
  bool closing_ = false;
};

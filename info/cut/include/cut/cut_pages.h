// The three pages of the sewer cut window (cut_dlg.h), each made from its template as a child of the window when
// its tab is first shown, and each working directly on the window's cut data:
//
// - CPage1 (template 102): the profile preview (PreviewPickWnd on control 1003), the choice of plan (1001) or
//   profile (1002), and the reference level (3001, registry history "ComboRuler") with its switch 1008;
// - CPage2 (template 5001): the ordered items in an editable list (1000) of nine columns; levels and slopes are
//   edited in place, and the fixed-level marks of the item ends (columns 7 and 8) are switched by a click;
// - CPage3 (template 5002): the options of the drawn profile. The window loads and saves most of them (section CUT
//   of "QOR.INI"); the page keeps the table spacing, the table precision and the layer history itself.
//
// A fixed level always belongs to a joint: the end of one item and the start of the next are set and cleared
// together, an item never has both ends fixed, and the first start and last end follow the options page's boxes
// 5017 and 5018.
#pragma once

#include <string>

#include "controls/combo_layer_keys.h"
#include "controls/dialog_layout.h"
#include "controls/edit_list_ctrl.h"
#include "controls/enter_tab_edit.h"
#include "controls/number_combo.h"
#include "controls/reg_history_combo.h"
#include "cut/number_format.h"
#include "mfc/combo_box_ex.h"
#include "mfc/message_map.h"
#include "mfc/property_page.h"
#include "preview/preview_pick_wnd.h"

class CQorCutDlg;

class CPage1 : public CPropertyPage {
 public:
  static constexpr int kTemplate = 102;
  static constexpr int kPreview = 1003;
  static constexpr int kPlan = 1001;
  static constexpr int kProfile = 1002;
  static constexpr int kRulerShown = 1008;
  static constexpr int kRuler = 3001;

  CPage1();
  ~CPage1() override;

  void SetWindow(CQorCutDlg* window) { window_ = window; }
  PreviewPickWnd& preview() { return preview_; }
  RegHistoryCombo& ruler() { return ruler_; }
  bool ProfileShown() const { return IsDlgButtonChecked(kProfile) == BST_CHECKED; }

  // The reference level box was left (or Enter was pressed in it): its text formatted and remembered, the level
  // taken, the profile rebuilt, the history saved; a text no drawing can use is refused with a message and the
  // level stays.
  void TakeRuler();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPlan();
  afx_msg void OnProfile();
  afx_msg void OnRulerShown();
  afx_msg void OnRulerSetFocus();
  afx_msg void OnRulerKillFocus();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);

  DECLARE_MESSAGE_MAP()

 private:
  void Highlight();

  CQorCutDlg* window_ = nullptr;  // borrowed: the window owns the page
  PreviewPickWnd preview_;
  RegHistoryCombo ruler_;
  std::string focusText_;  // the reference level's text when its box got the focus
  EnterTabEdit planButton_;
  EnterTabEdit profileButton_;
  dialogLayout layout_;
};

class CPage2 : public CPropertyPage {
 public:
  static constexpr int kTemplate = 5001;
  static constexpr int kList = 1000;
  static constexpr int kStartColumn = 7;
  static constexpr int kEndColumn = 8;
  // The end of SetFixed.
  static constexpr int kStart = 0;
  static constexpr int kEnd = 1;
  // SetFixed's value that switches the mark.
  static constexpr int kToggle = 2;

  CPage2();
  ~CPage2() override;

  void SetWindow(CQorCutDlg* window) { window_ = window; }
  CEditListCtrl& list() { return list_; }

  // Sets (1), clears (0) or switches (2) the fixed mark of a row's start or end, with the marks linked to it.
  // Nothing for a row outside the list.
  void SetFixed(int row, int end, int value);
  // Rewrites the levels and slopes of every row and sets the marks of the items' fixed flags.
  void RefreshLevels();
  // Lists the window's items anew.
  void Refill();
  // Whether the items have been listed since the page was made.
  bool Listed() const { return listed_; }
  // Whether the row's mark is set.
  bool IsFixed(int row, int end);

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT draw);
  afx_msg void OnPaint();
  afx_msg void OnListClick(NMHDR* header, LRESULT* result);
  afx_msg void OnSize(UINT type, int cx, int cy);

  DECLARE_MESSAGE_MAP()

 private:
  void AddRows();
  // Each item's length in the list's units, which the levels are worked out with.
  void TakeLengths();
  // An in-place edit of a level or slope ended.
  void TakeEdit(int column, int row);

  CQorCutDlg* window_ = nullptr;  // borrowed
  bool listed_ = false;
  CEditListCtrl list_;
  dialogLayout layout_;
};

class CPage3 : public CPropertyPage {
 public:
  static constexpr int kTemplate = 5002;
  static constexpr int kTitle = 3007;
  static constexpr int kTitleOn = 5009;
  static constexpr int kTable = 5010;
  static constexpr int kTableMaterial = 5014;
  static constexpr int kTableLength = 5015;
  static constexpr int kTableSlope = 5016;
  static constexpr int kExcavation = 1045;
  static constexpr int kPipeInvert = 1046;
  static constexpr int kTerrain = 1047;
  static constexpr int kStation = 1042;
  static constexpr int kStationAll = 1067;
  static constexpr int kStationSample = 1029;
  static constexpr int kStationSpin = 1044;
  static constexpr int kLegend = 1043;
  static constexpr int kRelative = 1003;
  static constexpr int kAbsolute = 1004;
  static constexpr int kSigns = 1011;
  static constexpr int kAltitude = 5022;
  static constexpr int kOrientation0 = 1001;
  static constexpr int kOrientation1 = 1002;
  static constexpr int kColour = 1012;
  static constexpr int kTableSpace = 1027;
  static constexpr int kTablePrecision = 1028;
  static constexpr int kHeight1 = 3009;
  static constexpr int kHeight2 = 3010;
  static constexpr int kBedding = 3013;
  static constexpr int kAbsoluteLevel = 1048;
  static constexpr int kLayer = 1030;
  static constexpr int kStartFixed = 5017;
  static constexpr int kEndFixed = 5018;

  CPage3();
  ~CPage3() override;

  void SetWindow(CQorCutDlg* window) { window_ = window; }
  NumberCombo& title() { return title_; }
  CComboBoxEx& colour() { return colour_; }
  RegHistoryCombo& heightBox(int id);
  comboLayerKeys& layerBox() { return layer_; }

  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void Check(int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
  std::string Text(int id) const;

  // Tick or untick 5017 / 5018 and pass the value to the item list's first start or last end.
  void SetStartFixed(int value);
  void SetEndFixed(int value);
  // Shows the items as they stand after the levels were recomputed: 5017 ticked when the first item's start is
  // fixed, 5018 when the last item's end is; the page is repainted.
  void Refresh();
  void ApplyEnableRules();
  void UpdateStationControls();
  // Selects the station sample, appending it when it is not listed.
  void SelectStationFormat(const char* text);
  void TakeColour();
  // The number of a number box (the table spacing 1027, the levels 3009 and 3010, the bedding depth 3013, the
  // absolute level 1048): its text when the box would take it, else its setting's default. A drawing never gets a
  // number that is not finite from a box.
  double Number(int id) const;
  // The number of a number box as the profile draws with it: Number, unless the value times `metresPerUnit` (what
  // one unit spans in the world) lies beyond what the module draws; then the user is told (string 114, naming the
  // box's setting and its text) and the setting's default is taken.
  double DrawnNumber(int id, double metresPerUnit);
  double GetTableSpace() const;
  // True when every number box holds a number it takes; otherwise false, and with `refuse` the first box that does
  // not is refused with its message and gets the focus.
  bool TakeNumbers(bool refuse);
  // The levels' and the bedding depth's boxes show their settings of section CUT, each its default for a stored
  // value they would not take.
  void ShowStoredLevels();
  // Kind 1 a station number, other kinds levels and table numbers (see cut/number_format.h).
  std::string FormatNumber(double value, int kind);
  void SaveTableSettings();
  // The layer the profile is drawn on: the layer box's value, or the command's layer for the current-layer entry.
  const std::string& LayerText() const { return layerText_; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnTitleOn();
  afx_msg void OnTable();
  afx_msg void OnStation();
  afx_msg void OnOrientation(UINT id);
  afx_msg void OnOptionChanged();
  afx_msg void OnColourChanged();
  afx_msg void OnStartFixed();
  afx_msg void OnEndFixed();
  afx_msg void OnSetFocus(UINT id);
  afx_msg void OnKillFocus(UINT id);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);

  DECLARE_MESSAGE_MAP()

 private:
  void MarkDirty(int bits);
  // The rule a box follows when it is left.
  void LeaveBox(int id);
  // The layer box's value becomes the layer text when it is a layer; else the box shows the layer text again.
  void TakeLayer();

  CQorCutDlg* window_ = nullptr;  // borrowed
  NumberCombo title_;
  CComboBoxEx colour_;
  RegHistoryCombo tableSpace_;
  RegHistoryCombo tablePrecision_;
  RegHistoryCombo height1_;
  RegHistoryCombo height2_;
  RegHistoryCombo bedding_;
  RegHistoryCombo absoluteLevel_;
  comboLayerKeys layer_;
  EnterTabEdit enterMovesOn_[9];
  std::string layerText_;
  std::string focusText_;  // the text the number box with the focus had when it got it
  int decimalsIndex_ = 3;
  HICON orientationIcons_[2] = {};
};

// The heights dialog (template 1023): the item's top, axis and bottom levels, coupled through its vertical size, and
// the removal of its level; and QOR_ZLEVEL2, which runs it on the picked item and writes the item back.
#pragma once

#include <string>

#include "controls/in_place_edit.h"
#include "host_api/resbuf.h"
#include "mfc/button.h"
#include "mfc/dialog.h"

class HeightsDialog : public CDialog {
 public:
  explicit HeightsDialog(CWnd* parent) : CDialog(1023, parent) {}

  static constexpr int kNoLevel = 0;
  static constexpr int kHasLevel = 1;
  static constexpr int kRemove = 99;

  int m_state = kNoLevel;
  double m_size = 0.0;   // d, metres
  double m_level = 0.0;  // z, metres: the axis
  std::string m_levelAsRead;  // the item's "_ZLEVEL" as stored (with state kHasLevel)
  // Output of OK: the "_ZLEVEL" text to write: the stored one while the user typed no level, else the level typed
  // ("%.4f"). OK refuses a typed text that is no number or a level too large to be written as the number it is.
  std::string m_levelText;
  const resbuf_16* m_item = nullptr;  // the picked item (the host's)
  CButton m_remove;
  CInPlaceEdit m_bottom{4};
  CInPlaceEdit m_top{4};
  CInPlaceEdit m_axis{0};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnTopChanged();
  afx_msg void OnBottomChanged();
  afx_msg void OnAxisChanged();
  afx_msg void OnRemove();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnHelpTopic();
  afx_msg void OnTopDone();
  afx_msg void OnBottomDone();
  afx_msg void OnAxisDone();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  enum class Edited { kTop, kBottom, kAxis };
  // Takes the value typed into one edit and shows the others "%.2f"; a text that is no number changes nothing.
  void Couple(Edited edited, CInPlaceEdit& edit);
  void Changed(Edited edited, CInPlaceEdit& edit);
  void Done(Edited edited, CInPlaceEdit& edit);
  bool coupling_ = false;
  CInPlaceEdit* typed_ = nullptr;  // the edit the user typed a level into last; null while none
};

// QOR_ZLEVEL2: the heights dialog for the one picked item; on OK the item is written back with its new "_ZLEVEL"
// (as the dialog gives it) or without it, the other picked entities as they were. Refusals: messages 105 and 48.
// Always 0.
int EditItemHeights(HWND owner);

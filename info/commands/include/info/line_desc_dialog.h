// CLineDescDlg: what the two line-description dialogs share (CQorLin1Dlg of every discipline but E, CQorLin2Dlg of
// discipline E): the caller's line layer, item data and total length; the height box with its registry history and
// the underline box with its history in QOR.INI; the module's icon; a double click that asks whether the
// description is to be removed; the help button, the context help and the host's keep-focus message.
//
// History keys: the underline box keeps its history in QOR.INI section "DIM_DESC_" + the discipline letter, key
// "UNDERLINE_DESC_SL"; the height box in the registry, "ComboHeight" under the module's registry root + the
// dialog's own key (its class name).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "controls/combo_edit_box.h"
#include "controls/reg_history_combo.h"
#include "host_api/resbuf_chain.h"
#include "info/context_help.h"
#include "info/item_number.h"
#include "mfc/dialog.h"
#include "mfc/string.h"
#include "settings/profile_section.h"
#include "settings/reg_key_helper.h"

class CLineDescDlg : public CDialog {
  DECLARE_DYNAMIC(CLineDescDlg)

 public:
  static constexpr const char* kHelpTopic = "::/zdroje\\potrubi-prirazeni_vlastnosti.htm";
  static constexpr const char* kHeightHistory = "ComboHeight";

  const char* m_lineLayer = nullptr;  // borrowed
  ResbufChain* m_itemData = nullptr;  // borrowed: the command's chain (empty when the line has none)
  profileSection m_descSettings;
  double m_totalLength = 0.0;  // drawing units
  RegHistoryCombo m_heightBox{0, RegHistoryCombo::inputSignedDecimal};
  comboEditBox m_underlineBox{100};
  CString m_lengthText;
  // The line's "_HEIGHT" as stored, and what the height box showed of it; empty when the line had none.
  std::string m_heightAsRead;
  std::string m_heightShown;

 protected:
  // How a dialog differs: its template, its dialog key in the registry, its longest underline (-1: no limit), and
  // its context help (the controls' contexts, and the dialog's own for any other place).
  struct Kind {
    UINT templateId;
    const char* registryKey;
    int underlineLength;
    const ControlHelpContext* helpContexts;
    std::size_t helpContextCount;
    DWORD dialogContext;
  };
  CLineDescDlg(const Kind& kind, CWnd* parent);

  // The set-up both share: the module's icon on the window, and the underline history of the discipline (the
  // application object's, `fallbackDiscipline` without one).
  void SetUpShared(char fallbackDiscipline);
  // Writes the underline box's history back.
  void SaveUnderlineHistory();
  // Opens the dialog's registry key under the module's root.
  bool OpenHistoryKey(RegKeyHelper& keys) const;

  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
  afx_msg void OnHelpButton();
  afx_msg void OnHeightKillFocus();
  afx_msg LRESULT OnKeepFocus(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  Kind kind_;
};

// The height box of the line dialogs: its number (a decimal comma read as a point) as "%.3f", also put at the top of
// its list unless listed. A text that is no number, or a number too large to be written, stays as typed.
void FormatLineHeight(RegHistoryCombo& box);
// The item-data text (whole millimetres, "%.0f") of a length the user gives in metres in a box of the line dialogs:
// the stored text `asRead` while the box still shows `shown`, what the dialog put there of it; else the box's
// number (0 for an empty box), which the box then shows as "%.3f". None for a text that is no number or a length
// too large to be written as the number it is: with `refuseIn` set, that dialog says why and the focus goes back to
// the box.
std::optional<std::string> LengthForItemData(CComboBox& box, const std::string& asRead, const std::string& shown,
                                             HWND refuseIn);
// A length in millimetres kept in the line's item data (the height, the length of a line without geometry) as the
// line dialogs show it: missing without item data or the key; a text that is no number is read as missing and told
// in a box owned by `dialog`. A number is written back as read while the user leaves its box.
ItemNumber StoredLength(const std::string& key, const ResbufChain* itemData, HWND dialog);
// The line dialogs' question whether the description is to be removed (string 30); true for Yes.
bool AskRemoveDescription(HWND dialog);

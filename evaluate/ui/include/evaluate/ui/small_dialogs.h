// The evaluation library's three small dialogs:
// - CDlgWait (template 14016): the modeless wait window shown while an export runs (CQvDatItemsEvaluate::callWait);
// - CSaveEvaluationDlg (template 14012): the name and note of an evaluation saved to an "itab" file;
// - COtherColorDlg (template 2011): a colour number 0 to 256 typed into a history box (digits only), its history
//   "ComboIndex" and last value "ComboIndex_LastVal" kept in the evaluation's key + "COtherColorDlg". A number out
//   of range (a long run of digits included) is refused with resource strings 7 and 8; an empty box counts as 0.
#pragma once

#include "evaluate/items_evaluate.h"
#include "evaluate/ui/colour_box.h"
#include "evaluate/ui/reg_history_combo_ex.h"
#include "mfc/dialog.h"
#include "mfc/message_map.h"
#include "mfc/string.h"

class CDlgWait : public CDialog {
 public:
  static constexpr UINT IDD = 14016;
  CDlgWait() : CDialog(IDD) {}
  BOOL OnInitDialog() override;
};

class CSaveEvaluationDlg : public CDialog {
 public:
  static constexpr UINT IDD = 14012;
  explicit CSaveEvaluationDlg(CWnd* parent) : CDialog(IDD, parent) {}

  CString m_name;
  CString m_note;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class COtherColorDlg : public CDialog {
 public:
  static constexpr UINT IDD = 2011;
  COtherColorDlg(CQvDatItemsEvaluate* evaluate, CWnd* parent);

  CString m_colour;  // the box's text; its number is the colour chosen

  // The colour number of a text as the dialog reads it: 0 for a text that is no number, -1 for a negative one, and
  // a value above 256 (capped, never overflowing) for one too large.
  static int ColourNumber(const char* text);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  // False, after telling the user, when the text is out of range.
  bool CheckRange(const CString& text);

  CQvDatItemsEvaluate* evaluate_;
  qor::evaluate::ui::RegHistoryComboEx box_;
};

namespace qor::evaluate::ui {

// The pages' other-colour question answered by COtherColorDlg for the evaluation.
OtherColourAsk AskOtherColour(CQvDatItemsEvaluate* evaluate);

}  // namespace qor::evaluate::ui

/*
 * Runs the settings page for three rounding values and a length addition, which is shown as a
 * whole percentage but stored as a factor. OnInitDialog loads the boxes, their histories and the
 * offered additions. While the user edits, focusText_ holds the text to return to, and Normalise
 * accepts or reverts an entry when the box loses focus or Ctrl+Enter arrives. Save takes the texts
 * as they stand, so TakeNumbers has to pass before it.
 */
#include "cut/page_quantities.h"

#include <cstdio>
#include <string>

#include "cut/context_help.h"
#include "cut/qor_ini_keys.h"
#include "cut/settings_file.h"
#include "cut/settings_history.h"
#include "cut/settings_numbers.h"
#include "host_api/number_text.h"
#include "host_api/separated_list.h"
#include "info/item_data.h"
#include "win/control_combobox.h"

namespace {

// The position in this array is also the position in boxes_, and Box relies on that to turn an id
// into its combo box. An id added here gets its box from the constructor's loop.
constexpr int kIds[] = {3001, 3005, 3007, 3009};  // the three rounding values, the length addition
constexpr int kLengthAdd = 3009;
// The rounding values are whole numbers, as is the length addition's percentage (its factor "%.2f" of a whole
// percentage always fits the 254 characters its reader takes).
constexpr NumberForm kWholeNumber{NumberForm::kWhole, 15};
constexpr NumberForm kFactor{2, 254};

constexpr HelpContextRange kHelp[] = {{1008, 1008, 30}, {3001, 3001, 30}, {3004, 3008, 30},
                                      {3009, 3009, 31}, {3015, 3015, 31}, {5021, 5021, 31}};

}  // namespace

// The range 3001 to 3009 covers more ids than there are boxes. Both handlers therefore look the id
// up with Box and ignore those that yield null.
BEGIN_MESSAGE_MAP(CPage02, CPropertyPage)
  ON_CONTROL_RANGE(CBN_SETFOCUS, 3001, 3009, &CPage02::OnComboSetFocus)
  ON_CONTROL_RANGE(CBN_KILLFOCUS, 3001, 3009, &CPage02::OnComboKillFocus)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

CPage02::CPage02() : CPropertyPage(2001) {
  // The objects exist from construction on, but have no window until OnInitDialog attaches them.
  for (std::size_t i = 0; i < std::size(kIds); ++i) {
    boxes_.push_back(std::make_unique<RegHistoryCombo>(0, RegHistoryCombo::inputDigits));
  }
}

RegHistoryCombo* CPage02::Box(int id) {
  for (std::size_t i = 0; i < std::size(kIds); ++i) {
    if (kIds[i] == id) return boxes_[i].get();
  }
  return nullptr;
}

BOOL CPage02::OnInitDialog() {
  for (std::size_t i = 0; i < std::size(kIds); ++i) boxes_[i]->SubclassDlgItem(kIds[i], this);
  CPropertyPage::OnInitDialog();
  // Only the rounding boxes have a history; the length addition gets its list from "QOR_SET.DAT"
  // below.
  LoadSettingsHistories({{Box(3001), "P2Combo1"}, {Box(3005), "P2Combo2"}, {Box(3007), "P2Combo3"}});
  for (const auto& [id, key] : {std::pair{3001, &kBudgetUnitsRound}, std::pair{3005, &kBudgetLengthRound},
                                std::pair{3007, &kBudgetOtherRound}}) {
    SetDlgItemText(id, NumberOrDefault(ReadKey(*key), kWholeNumber, key->defaultText).c_str());
  }
  // Every addition of the comma list is offered, with or without a comma after the last one.
  for (const std::string& add : SplitSeparatedList(QorSetDat().Text("BUDGET", "DefLengthAdd", "0", 255), ',')) {
    Box(kLengthAdd)->AddString(add.c_str());
  }
  // Turns the stored factor into a percentage: 1.05 gives (1.05 - 1.0) * 100, about 5, and "%.0f"
  // removes the binary remainder, so the box shows "5". Save does the reverse.
  const double factor =
      ParseNumber(NumberOrDefault(ReadKey(kBudgetLengthAdd), kFactor, kBudgetLengthAdd.defaultText).c_str());
  SetDlgItemText(kLengthAdd, FormattedNumber("%.0f", (factor - 1.0) * 100.0).c_str());
  return TRUE;
}

void CPage02::OnComboSetFocus(UINT id) {
  if (Box(static_cast<int>(id)) == nullptr) return;
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  focusText_ = static_cast<const char*>(text);
}

void CPage02::OnComboKillFocus(UINT id) { Normalise(static_cast<int>(id)); }

// Settles one box after editing. An accepted value is written back in the form TakeNumber returns
// and also handed to the box's history; a refused one gives way to focusText_.
void CPage02::Normalise(int id) {
  RegHistoryCombo* box = Box(id);
  if (box == nullptr) return;
  CString text;
  GetDlgItemText(id, text);
  // This has to come before TakeNumber, which is given the window and not the text: an emptied box
  // gets its earlier text back and that is what is then checked.
  if (text.IsEmpty()) SetDlgItemText(id, focusText_.c_str());
  const std::optional<std::string> value = TakeNumber(m_hWnd, box->m_hWnd, kWholeNumber, false);
  if (!value) {
    SetDlgItemText(id, focusText_.c_str());  // refused: the stored setting stays
    return;
  }
  SetDlgItemText(id, value->c_str());
  box->InsertFirst(value->c_str(), 0);
}

// Stops at the first box that does not hold a whole number. With refuse false nothing but the
// result tells of it; with true, TakeNumber is run on that box with its last argument set.
bool CPage02::TakeNumbers(bool refuse) {
  for (int id : kIds) {
    if (WrittenNumber(TextOf(id), kWholeNumber, nullptr)) continue;
    if (refuse) TakeNumber(m_hWnd, Box(id)->m_hWnd, kWholeNumber, true);
    return false;
  }
  return true;
}

std::string CPage02::TextOf(int id) const {
  CString text;
  GetDlgItemText(id, text);
  return static_cast<const char*>(text);
}

BOOL CPage02::PreTranslateMessage(MSG* pMsg) {
  // Ctrl+Enter settles the box as losing the focus would, then selects its text. The message is
  // consumed on this page even when it comes from a control without a box.
  if (pMsg->message == WM_CTRL_ENTER) {
    const int id = ::GetDlgCtrlID(pMsg->hwnd);
    if (RegHistoryCombo* box = Box(id)) {
      Normalise(id);
      box->SetEditSel(0, -1);
    }
    return TRUE;
  }
  return CPropertyPage::PreTranslateMessage(pMsg);
}

BOOL CPage02::OnHelpInfo(HELPINFO* info) {
  return ShowContextHelp(info, kHelp, HelpPoint::kCursor, true) ? TRUE : CPropertyPage::OnHelpInfo(info);
}

bool CPage02::Save() {
  bool written = true;
  CString text;
  GetDlgItemText(3001, text);
  written &= WriteKey(kBudgetUnitsRound, static_cast<const char*>(text));
  GetDlgItemText(3005, text);
  written &= WriteKey(kBudgetLengthRound, static_cast<const char*>(text));
  GetDlgItemText(3007, text);
  written &= WriteKey(kBudgetOtherRound, static_cast<const char*>(text));
  GetDlgItemText(kLengthAdd, text);
  // The percentage goes back to a factor with two decimals: "5" gives 5 * 0.01 + 1.0 and is
  // written as "1.05", "0" as "1.00".
  written &= WriteKey(kBudgetLengthAdd, FormattedNumber("%.2f", ParseNumber(text) * 0.01 + 1.0));
  SaveSettingsHistories({{Box(3001), "P2Combo1"}, {Box(3005), "P2Combo2"}, {Box(3007), "P2Combo3"}}, 4);
  return written;
}

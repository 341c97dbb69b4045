/*
 * Checks a combo box's selected entry, asks the user and removes the entry only after a Yes.
 */
#include "delete_entry.h"

#include "evaluate/number_text.h"
#include "mfc/string.h"
#include "win/message_box.h"

namespace qor::evaluate::ui {

namespace {
// An entry's text is looked at up to this many characters.
constexpr int kEntryText = 249;
}  // namespace

int AskAndDeleteSelected(CComboBox& box, const char* title) {
  const int selected = box.GetCurSel();
  if (selected < 0 || box.GetItemData(selected) != 0) return 0;
  CString full;
  box.GetLBText(selected, full);
  full = full.Left(kEntryText);
  CString name = full;
  // Only this copy loses its remark, for the comparison with "*"; the question shows the entry
  // with it.
  CutAtParenthesis(name);
  if (name == "*") return 0;
  if (box.GetCount() <= 1 || full.Left(1) == "(") return 0;

  CString question;
  CString format;
  format.LoadString(kStringDeleteEntry);
  question.Format(format, full.GetString());
  if (box.MessageBox(question, title, MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) != IDYES) return 0;

  box.DeleteString(static_cast<UINT>(selected));
  // The count is now one lower: deleting index 2 of 3 leaves 2, so the first entry is selected.
  box.SetCurSel(selected < box.GetCount() ? selected : 0);
  return 1;
}

}  // namespace qor::evaluate::ui

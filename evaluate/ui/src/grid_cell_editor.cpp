/*
 * Edits one property of a grid column in place, with a combo box or an edit field laid over the
 * cell. BeginEdit remembers grid, column, cell and kind, then opens the control that suits the
 * kind and fills it from the column. EndEdit writes the choice or text back if asked to, destroys
 * the control and returns the focus to the grid. One editor is open at a time, and the kind picks
 * the branch both when filling and when committing.
 */
#include "evaluate/ui/grid_cell_editor.h"

#include <optional>
#include <string>
#include <string_view>

#include "evaluate/library_functions.h"
#include "evaluate/number_text.h"
#include "evaluate/ui/column_grid.h"
#include "combo_entries.h"
#include "grid_texts.h"
#include "host_api/decimal_text.h"
#include "number_box.h"
#include "win/control_combobox.h"
#include "win/control_edit.h"
#include "win/window_styles.h"

namespace qor::evaluate::ui {

namespace {

// A drop-down editor reaches this far below its cell.
constexpr int kDropDownHeight = 300;
constexpr int kMostDecimals = 9;
// The headings of the width and rounding columns, and the name of a cell: the heading and the column's title.
constexpr UINT kStringWidthHeading = 102;
constexpr UINT kStringRoundingHeading = 111;
constexpr UINT kStringColumnField = 117;

// Together with IsEditKind this decides which cells can be edited at all. A new kind needs an
// entry in one of the two and a case in the matching open and commit methods.
bool IsComboKind(int kind) {
  return kind == kGridGroup || kind == kGridMerge || kind == kGridUnit || kind == kGridDecimals ||
         kind == kGridAlignment;
}

bool IsEditKind(int kind) { return kind == kGridCaption || kind == kGridWidth || kind == kGridRounding; }

}  // namespace

GridCellEditor::~GridCellEditor() = default;

void GridCellEditor::BeginEdit(CColumnGrid* grid, CQvDatTableColumn* column, const CRect& cell, int kind) {
  if (grid == nullptr || column == nullptr || kind < 0) return;
  if (!IsComboKind(kind) && !IsEditKind(kind)) return;
  // Has to come before the members are overwritten, since EndEdit still works on the old grid and
  // column. The unfinished input is dropped; a call turned away above leaves the open editor
  // alone.
  if (IsEditing()) EndEdit(false);
  // A column without a unit has nothing to choose from, so no list opens.
  if (kind == kGridUnit && column->m_columnUnit == QvDatTableType::unitNone) {
    grid->SetFocus();
    return;
  }
  grid_ = grid;
  column_ = column;
  cell_ = cell;
  kind_ = kind;
  if (IsComboKind(kind)) {
    OpenCombo(kind);
  } else {
    OpenEdit(kind);
  }
}

void GridCellEditor::OpenCombo(int kind) {
  combo_ = std::make_unique<CEnterCombo>();
  CRect place = cell_;
  // Windows counts the dropped list in the height a combo box is created with: a cell 20 high asks
  // for a window of 320.
  place.bottom += kDropDownHeight;
  // Group and merge names may be new ones, so these boxes accept typing. The others only offer
  // their list, and CommitCombo reads the item data of the selected entry.
  const bool typing = kind == kGridGroup || kind == kGridMerge;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | (typing ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
  if (!combo_->Create(style, place, grid_, kEditorId)) {
    Close();
    return;
  }
  combo_->SetFont(grid_->GetFont());
  CComboBox& box = *combo_;
  switch (kind) {
    case kGridGroup:
    case kGridMerge: {
      const bool group = kind == kGridGroup;
      // The blank entry lets the user take the column out of its group or merge.
      box.AddString("");
      const CQvDatTable* table = grid_->m_table;
      for (int i = 0; table != nullptr && i < table->GetColumnCount(); ++i) {
        const CQvDatTableColumn* other = table->GetColumn(i);
        if (other == nullptr) continue;
        const std::string& name = group ? other->m_groupName : other->m_mergeName;
        if (!name.empty() && box.FindStringExact(-1, name.c_str()) < 0) box.AddString(name.c_str());
      }
      box.SetWindowText((group ? column_->m_groupName : column_->m_mergeName).c_str());
      break;
    }
    case kGridUnit:
      for (int i = 0; i < column_->GetColumnUnitsCount(); ++i) {
        const QvDatTableType::QvColumnUnit unit = column_->GetColumnUnits(i);
        // The unit travels as item data, so its place in the list does not matter when it is read
        // back.
        AddEntryWithData(box, UnitText(unit, false), static_cast<DWORD_PTR>(unit));
      }
      SelectEntryWithData(box, static_cast<DWORD_PTR>(column_->m_columnUnit));
      break;
    case kGridDecimals:
      for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
        AddEntryWithData(box, ZeroWithDecimals(decimals), static_cast<DWORD_PTR>(decimals));
      }
      SelectEntryWithData(box, column_->m_columnDimDec);
      break;
    case kGridAlignment:
      for (int alignment = 0; alignment <= 2; ++alignment) {
        AddEntryWithData(box, AlignmentText(alignment), static_cast<DWORD_PTR>(alignment));
      }
      SelectEntryWithData(box, static_cast<DWORD_PTR>(column_->m_alignment));
      break;
    default:
      break;
  }
  box.ShowDropDown(TRUE);
  box.SetFocus();
}

void GridCellEditor::OpenEdit(int kind) {
  edit_ = std::make_unique<CEnterEdit>();
  if (!edit_->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell_, grid_, kEditorId)) {
    Close();
    return;
  }
  edit_->SetFont(grid_->GetFont());
  CString text;
  switch (kind) {
    case kGridCaption:
      // The field holds a single line, so line breaks are shown escaped; CommitEdit turns them
      // back.
      text = Escaped(column_->m_caption);
      break;
    case kGridWidth:
      text = DoubleToText(column_->m_width);
      break;
    case kGridRounding:
      text = RoundingStepText(column_->m_columnDimRnd);
      break;
    default:
      break;
  }
  edit_->SetWindowText(text);
  edit_->SetSel(0, -1);
  edit_->SendMessage(EM_SCROLLCARET);
  edit_->SetFocus();
}

void GridCellEditor::EndEdit(bool commit) {
  if (grid_ == nullptr || column_ == nullptr) return;
  // Values are read while the controls still exist. A refused number closes the editor all the
  // same, and the column keeps its old value.
  if (commit && combo_ != nullptr) CommitCombo();
  CString refusal;
  if (commit && edit_ != nullptr) refusal = CommitEdit();
  if (combo_ != nullptr) combo_->DestroyWindow();
  if (edit_ != nullptr) edit_->DestroyWindow();
  grid_->SetFocus();
  CColumnGrid* grid = grid_;
  Close();
  // Told once the editor is gone, so that the box takes no focus from a field that would end its edit again.
  if (!refusal.IsEmpty()) {
    const char* title = grid->m_evaluate != nullptr ? grid->m_evaluate->m_messageTitle.c_str() : "";
    grid->MessageBox(refusal, title, MB_OK | MB_ICONWARNING);
  }
}

void GridCellEditor::CommitCombo() {
  CComboBox& box = *combo_;
  const int selected = box.GetCurSel();
  switch (kind_) {
    case kGridGroup:
    case kGridMerge: {
      CString text;
      box.GetWindowText(text);
      // SpanIncluding returns the leading run of spaces. For three spaces both lengths are 3 and
      // the name is cleared; for " a" they are 1 and 2, and the text is kept with its space.
      if (text.SpanIncluding(" ").GetLength() == text.GetLength()) text.Empty();
      (kind_ == kGridGroup ? column_->m_groupName : column_->m_mergeName) = text.GetString();
      break;
    }
    case kGridUnit:
      if (column_->m_columnUnit != QvDatTableType::unitNone && selected >= 0) {
        column_->SetColumnUnit(static_cast<QvDatTableType::QvColumnUnit>(box.GetItemData(selected)));
      }
      break;
    case kGridDecimals:
      // With nothing selected the index is negative and the column stays as it is.
      if (selected >= 0) column_->m_columnDimDec = static_cast<unsigned int>(box.GetItemData(selected));
      break;
    case kGridAlignment:
      if (selected >= 0) column_->m_alignment = static_cast<int>(box.GetItemData(selected));
      break;
    default:
      break;
  }
}

CString GridCellEditor::CommitEdit() {
  CString text;
  edit_->GetWindowText(text);
  if (kind_ == kGridCaption) {
    std::string caption;
    UnescapeNewlines(text.GetString(), caption);
    column_->m_caption = caption;
    return CString();
  }
  if (kind_ != kGridWidth && kind_ != kGridRounding) return CString();
  CString heading;
  heading.LoadString(kind_ == kGridWidth ? kStringWidthHeading : kStringRoundingHeading);
  CString format;
  format.LoadString(kStringColumnField);
  CString field;
  // If the format cannot be loaded, the built-in one gives the heading followed by the title in
  // brackets. A loaded format must take two strings in that same order.
  field.Format(format.IsEmpty() ? "%s (%s)" : format.GetString(), heading.GetString(), column_->m_title.c_str());
  // A column is wider than nothing; a rounding step of 0 rounds nothing.
  CString refusal;
  const std::optional<double> number =
      ReadNumber(field, text, kind_ == kGridWidth ? NumberRange::kAboveZero : NumberRange::kZeroOrMore, refusal);
  // The column is written only once a number has been read; otherwise the refusal goes back to
  // EndEdit, which shows it.
  if (!number) return refusal;
  (kind_ == kGridWidth ? column_->m_width : column_->m_columnDimRnd) = *number;
  return CString();
}

void GridCellEditor::Close() {
  combo_.reset();
  edit_.reset();
  // Clearing the column is what makes a further EndEdit return at once, as grid_ keeps its value.
  // A failed Create ends here too, leaving no half-open editor.
  column_ = nullptr;
  kind_ = -1;
}

}  // namespace qor::evaluate::ui

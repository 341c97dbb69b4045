/*
 * Lets the user choose one database record from a list with a drawing preview. The rows live in
 * two parallel vectors, recordIds and names, where record id 0 marks a separator that cannot be
 * chosen. They are filled before DoModal, either by CollectFittingItems, which queries by
 * selection kind and drops what does not fit, or by SelectDatabaseItem from the caller's ids. A
 * choice ends the dialog with kChosen plus the record id, so whoever runs it must take the offset
 * off again. Previews and checks move the shared recordset's current record, so code that reads
 * from it must go to its record first.
 */
#include "route/item_select_dialog.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <optional>

#include "host_api/item_recordset.h"
#include "host_api/resbuf.h"
#include "mfc/data_exchange.h"
#include "mfc/message_map.h"
#include "route/item_ids.h"
#include "route/item_query_text.h"
#include "route/part_connections.h"
#include "route/route_messages.h"
#include "route/route_module_app.h"
#include "win/control_button.h"

using qor::route::QuotedPattern;
using qor::route::TakeText;

namespace {

constexpr char kSeparatorName[] = "------------------------------------";
// String resources: "nothing fits", and the title of kind k is kTitleBase + k.
constexpr UINT kNothingFitsId = 8;
constexpr UINT kTitleBase = 31;
constexpr double kPi = 3.14159265358979323846;

// The direction of the first connection of that name: its first point minus its second.
bool ConnectionDirection(const PartConnectionArray& connections, const char* name, Vector3D& direction) {
  const PartConnection* c = connections.Find(name);
  if (c == nullptr) return false;
  direction = Vector3D(c->start.x - c->end.x, c->start.y - c->end.y, c->start.z - c->end.z);
  return true;
}

}  // namespace

IMPLEMENT_DYNAMIC(CItemSelectDlg, CDialog)

BEGIN_MESSAGE_MAP(CItemSelectDlg, CDialog)
  ON_LBN_SELCHANGE(CItemSelectDlg::kList, &CItemSelectDlg::OnListSelChange)
  ON_LBN_DBLCLK(CItemSelectDlg::kList, &CItemSelectDlg::OnListDblClk)
  ON_BN_CLICKED(CItemSelectDlg::kNoneButton, &CItemSelectDlg::OnNoneButton)
  ON_CONTROL_RANGE(BN_CLICKED, CItemSelectDlg::kDefinitionA, CItemSelectDlg::kDefinitionC,
                   &CItemSelectDlg::OnPreviewMode)
END_MESSAGE_MAP()

CItemSelectDlg::CItemSelectDlg(CWnd* owner, ItemRecordset* recordset, int kind, bool noneButton)
    : CDialog(kTemplateId, owner), selectionKind(kind), showNoneButton(noneButton ? 1 : 0), recordset_(recordset) {}

void CItemSelectDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kList, List);
  DDX_Control(pDX, kPreview, Preview);
}

BOOL CItemSelectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(title.c_str());
  Preview.SetPanCursors(RoutePreviewPickWnd::kPanCursorId, RoutePreviewPickWnd::kPanCursorId);
  Preview.SetZoomCursors(RoutePreviewPickWnd::kZoomCursorId, RoutePreviewPickWnd::kZoomCursorId);
  ShowPreview(selectedId);
  // Row 0 stands in when the preselected id is not among the rows.
  int selected = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    List.AddString(names[i].c_str());
    if (recordIds[i] == selectedId) selected = static_cast<int>(i);
  }
  // A preselection that is not listed gives way to the row shown.
  if (!recordIds.empty() && recordIds[static_cast<std::size_t>(selected)] != selectedId) {
    selectedId = recordIds[static_cast<std::size_t>(selected)];
    ShowPreview(selectedId);
  }
  List.SetCurSel(selected);
  // Without the "none" button OK moves into its place. The rectangle is turned into client
  // coordinates because MoveWindow places a child relative to its parent.
  if (showNoneButton == 0) {
    CWnd* none = GetDlgItem(kNoneButton);
    CWnd* ok = GetDlgItem(IDOK);
    if (none != nullptr && ok != nullptr) {
      CRect place;
      none->GetWindowRect(&place);
      ScreenToClient(&place);
      none->EnableWindow(FALSE);
      none->ShowWindow(SW_HIDE);
      ok->MoveWindow(&place);
    }
  }
  for (int id : {kDefinitionA, kDefinitionB, kDefinitionC}) {
    if (CWnd* radio = GetDlgItem(id)) radio->ShowWindow(SW_HIDE);
  }
  Preview.Invalidate();
  return TRUE;
}

void CItemSelectDlg::OnOK() {
  // Only a record row can be chosen: OK on a separator (or with nothing listed) chooses nothing.
  if (selectedId == 0) return;
  EndDialog(kChosen + selectedId);
}

// The row number indexes recordIds directly, so the list box has to keep the rows in the order
// they were added. No selection (-1) counts as id 0, like a separator.
void CItemSelectDlg::OnListSelChange() {
  const int row = List.GetCurSel();
  selectedId = row >= 0 && static_cast<std::size_t>(row) < recordIds.size() ? recordIds[static_cast<std::size_t>(row)]
                                                                            : 0;
  ShowPreview(selectedId);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(selectedId != 0);
}

void CItemSelectDlg::OnListDblClk() {
  if (selectedId != 0) EndDialog(kChosen + selectedId);
}

void CItemSelectDlg::OnNoneButton() { EndDialog(kNoFitting); }

// ShowPreview switches on 0, 1 and 2, so the three button ids must be consecutive and in this
// order.
void CItemSelectDlg::OnPreviewMode(UINT id) {
  definitionIndex = static_cast<int>(id) - kDefinitionA;
  for (int other : {kDefinitionA, kDefinitionB, kDefinitionC}) {
    if (other != static_cast<int>(id)) CheckDlgButton(other, BST_UNCHECKED);
  }
  ShowPreview(selectedId);
}

// Id 0 shows the empty cross and returns early, leaving the recordset and the OK button as they
// were.
void CItemSelectDlg::ShowPreview(int recordId) {
  Preview.Clear(false);
  if (const std::optional<int> scheme = ReadPreviewScheme()) Preview.SetBackgroundScheme(*scheme, false);
  if (recordId == 0) {
    Preview.ShowEmptyCross();
    return;
  }
  Preview.SetDisplayMode(0);
  // Stays null when the record cannot be reached, the index is outside 0 to 2 or the record yields
  // no definition; each of these ends in the empty cross.
  BSTR block = nullptr;
  if (recordset_ != nullptr && recordset_->GoToRecord(recordId) == kItemDbOk) {
    switch (definitionIndex) {
      case 0: recordset_->GetDefinitionA(&block); break;
      case 1: recordset_->GetDefinitionB(&block); break;
      case 2: recordset_->GetDefinitionC(&block); break;
      default: break;
    }
  }
  CWnd* ok = m_hWnd != nullptr ? GetDlgItem(IDOK) : nullptr;
  if (block != nullptr) {
    // The string is only a container: its bytes are read as a resbuf_16 list, so it may be freed
    // only after the entities are loaded.
    Preview.LoadEntities(reinterpret_cast<const resbuf_16*>(block), true);
    SysFreeString(block);
  } else {
    Preview.ShowEmptyCross();
  }
  if (ok != nullptr) ok->EnableWindow(block != nullptr);
}

// Appends the matches in the order the recordset finds them, which becomes the row order. A record
// whose id cannot be read is skipped.
void CItemSelectDlg::AddFoundRecords(const std::string& filter) {
  for (int found = recordset_->FindFirst(filter.c_str()); found == kItemDbOk;
       found = recordset_->FindNext(filter.c_str())) {
    int id = 0;
    if (recordset_->GetRecordId(&id) == kItemDbOk) recordIds.push_back(id);
  }
}

// The type is compared for equality, not by bits, so a kind that takes several types needs one
// call for each.
void CItemSelectDlg::AddType(const std::string& pattern, int type) {
  AddFoundRecords("ID LIKE " + QuotedPattern(pattern) + " AND (Type=" + std::to_string(type) + ")");
}

// Accepts a part whose connection "c" runs the same way as "A" or at a right angle to it, in the
// definition chosen by definitionIndex. A part without "c" fits; one with "c" but no "A" does not.
// The names differ in case.
bool CItemSelectDlg::BranchFits(int recordId) {
  PartConnectionArray connections;
  if (recordset_->GoToRecord(recordId) != kItemDbOk ||
      !ReadPartConnections(recordset_, definitionIndex, nullptr, connections)) {
    return false;
  }
  Vector3D a, c;
  if (!ConnectionDirection(connections, "c", c)) return true;
  if (!ConnectionDirection(connections, "A", a)) return false;
  const double lengths = a.Length() * c.Length();
  // A connection whose two points coincide has no direction, and would make the division below one
  // by zero.
  if (lengths <= 0.0) return false;
  // The cosine clamped: rounding may carry it just past 1.
  const double angle = std::acos(std::clamp(a.Dot(c) / lengths, -1.0, 1.0));
  // For A (1,0,0) and c (0,2,0) the cosine is 0 and the angle pi/2, which fits; 45 degrees (0.785)
  // is refused, and so are opposite directions (pi).
  return angle < 1e-6 || std::fabs(angle - kPi / 2) <= 1e-4;
}

// Both vectors lose the same row, or names would no longer match their ids.
void CItemSelectDlg::RemoveRow(std::size_t row) {
  recordIds.erase(recordIds.begin() + static_cast<std::ptrdiff_t>(row));
  names.erase(names.begin() + static_cast<std::ptrdiff_t>(row));
}

// Returns 1 when the dialog is to be shown, else 0. The preselection comes in as a plain record id
// (0 for none) but goes out as kChosen plus the id when exactly one row is left; a caller that
// gets 0 tells a sole match from no match by it.
int CItemSelectDlg::CollectFittingItems(const std::string& pattern, int& preselection, bool withBranch) {
  recordIds.clear();
  names.clear();
  const bool vph = pattern == "VPH*";
  const auto separator = [this] { recordIds.push_back(0); };
  // Terminals are looked up by their own id pattern, whatever pattern was passed in.
  const auto terminals = [this] { AddFoundRecords("ID LIKE \"VTO*\" AND (Type=65923)"); };
  // Without a recordset nothing is collected, and the call ends in the message that nothing fits.
  if (recordset_ != nullptr) {
    switch (selectionKind) {
      case 1: AddType(pattern, 1411); break;
      case 2:
        for (int type : {387, 8579, 16771}) AddType(pattern, type);
        if (withBranch) AddType(pattern, 899);
        separator();
        AddType(pattern, 33155);
        if (vph) {
          separator();
          terminals();
        }
        break;
      case 3:
        // With roundOnly set, only type 8579 is queried here, and the loop below then keeps just
        // its round ids.
        if (roundOnly == 0) AddType(pattern, 387);
        AddType(pattern, 8579);
        if (roundOnly == 0) {
          AddType(pattern, 16771);
          if (vph) {
            separator();
            terminals();
          }
        }
        break;
      case 4: AddType(pattern, 899); break;
      case 5: AddType(pattern, 3459); break;
      case 6: AddType(pattern, 5507); break;
      case 7: AddType(pattern, 263555); break;
      case 8: AddType(pattern, 132483); break;
      case 9: AddType(pattern, 1073807489); break;
      default: break;
    }
  }
  title = LoadResString(kTitleBase + static_cast<UINT>(selectionKind));
  if (recordIds.empty()) {
    ShowResMessage(nullptr, kNothingFitsId, MB_ICONERROR);
    return 0;
  }

  names.resize(recordIds.size());
  for (std::size_t i = 0; i < recordIds.size(); ++i) {
    const int id = recordIds[i];
    if (id == 0) {
      names[i] = kSeparatorName;
      continue;
    }
    BSTR text = nullptr;
    int type = 0;
    recordset_->GoToRecord(id);
    recordset_->GetName(&text);
    names[i] = TakeText(text);
    recordset_->GetType(&type);
    bool keep = true;
    // Type 8579 covers both shapes, so the item id decides: round ids stay only when roundOnly is
    // set, the others only when it is not.
    if (type == 8579) {
      recordset_->GetItemId(&text);
      keep = IsRoundDuctId(TakeText(text)) == (roundOnly != 0);
    } else if (type == 1411 || type == 3459 || type == 1073807489) {
      keep = BranchFits(id);
    }
    // The row after the removed one moves into its index, so i steps back to visit it. At row 0
    // the unsigned i wraps round and the loop's increment brings it back to 0.
    if (!keep) RemoveRow(i--);
  }
  while (!recordIds.empty() && recordIds.back() == 0) RemoveRow(recordIds.size() - 1);

  // The checks may have removed every record; separators left alone at the end are gone too, so
  // such a list counts as empty.
  if (recordIds.empty()) {
    ShowResMessage(nullptr, kNothingFitsId, MB_ICONERROR);
    return 0;
  }
  // Separators count as rows: one record below a separator makes two and still opens the dialog. A
  // sole row is a record, and is taken without asking unless the user may also answer "none".
  if (recordIds.size() == 1) {
    preselection = kChosen + recordIds.front();
    if (showNoneButton == 0) return 0;
    selectedId = recordIds.front();
    return 1;
  }
  // An id that is not among the rows is corrected in OnInitDialog.
  selectedId = preselection != 0 ? preselection : recordIds.front();
  return 1;
}

int SelectDatabaseItem(HWND parent, const char* title, ItemRecordset* recordset, const int* ids, int count) {
  if (recordset == nullptr || (ids == nullptr && count > 0)) return 0;
  CItemSelectDlg dialog(CWnd::FromHandle(parent), recordset, 0, false);
  dialog.title = title != nullptr ? title : "";
  for (int i = 0; i < count; ++i) {
    BSTR name = nullptr;
    // An id that cannot be read gets no row at all, which keeps ids and names in step.
    if (recordset->GoToRecord(ids[i]) == kItemDbOk && recordset->GetName(&name) == kItemDbOk) {
      dialog.recordIds.push_back(ids[i]);
      dialog.names.push_back(TakeText(name));
    }
    SysFreeString(name);
  }
  if (dialog.recordIds.empty()) return 0;
  dialog.selectedId = dialog.recordIds.front();
  const INT_PTR result = dialog.DoModal();
  // Only codes above kChosen carry a record id; any other way of closing gives 0.
  return result > CItemSelectDlg::kChosen ? static_cast<int>(result - CItemSelectDlg::kChosen) : 0;
}

// Turns the text ids into record ids, leaving out null and unknown ones, and lets
// SelectDatabaseItem ask. The caller's buffer is written only when the result is true.
bool SelectDatabaseItemId(HWND parent, const char* title, ItemRecordset* recordset, char* textId,
                          const char* const* textIds, unsigned count) {
  if (recordset == nullptr || textId == nullptr || textIds == nullptr) return false;
  std::vector<int> ids;
  for (unsigned i = 0; i < count; ++i) {
    int id = 0;
    if (textIds[i] != nullptr && recordset->GoToItemById(textIds[i]) == kItemDbOk &&
        recordset->GetRecordId(&id) == kItemDbOk) {
      ids.push_back(id);
    }
  }
  if (ids.empty()) return false;
  const int chosen = SelectDatabaseItem(parent, title, recordset, ids.data(), static_cast<int>(ids.size()));
  // The previews have moved the recordset, so it must return to the chosen record before its id is
  // read.
  if (chosen == 0 || recordset->GoToRecord(chosen) != kItemDbOk) return false;
  BSTR text = nullptr;
  if (recordset->GetItemId(&text) != kItemDbOk) {
    SysFreeString(text);
    return false;
  }
  const std::string id = TakeText(text);
  // The caller's buffer holds an item text ID: a longer one is not copied.
  if (id.size() >= kItemIdSize) return false;
  std::memcpy(textId, id.c_str(), id.size() + 1);
  return true;
}

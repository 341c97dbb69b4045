/*
 * Builds a modal dialog around an editable report list and records what the list tells its owner,
 * so that tests can check it afterwards. Initialisation fills three rows and attaches a row object
 * to each. From then on, private messages reaching PreTranslateMessage are logged in calls and
 * answered from the answers map, while cancelling captures the list's final state.
 */
#include "edit_list_fixture.h"

#include "controls/edit_list_messages.h"
#include "support/window_cleanup.h"
#include "win/ui_driver.h"

namespace qor::test {
namespace {

void FillMaterials(CListBox* list, std::uint32_t context) {
  if (context == CGridDialog::kLongValues) {
    for (int i = 0; i < 10; ++i) list->AddString(("DN " + std::to_string(100 + i)).c_str());
  } else {
    for (const std::string& material : CGridDialog::Materials()) list->AddString(material.c_str());
  }
  list->SetItemHeight(0, 16);
}

// Both ranges include their end points, so the test depends on the numeric order of the message
// constants.
bool IsPrivate(UINT message) {
  return (message >= kInPlaceEnter && message <= kInPlaceTabNext) ||
         (message >= kPopupEntryChosen && message <= kContextMenuOpening);
}

}  // namespace

// Windows are destroyed before MFC's temporary handle maps are emptied.
void EditListTest::TearDown() {
  win::SetUiDriver(nullptr);
  DestroyAllWindows();
  AfxDeleteTempMaps();
}

const std::vector<std::string>& CGridDialog::Materials() {
  // OnInitDialog indexes this with rows 0 to 2, so it needs at least three entries.
  static const std::vector<std::string> materials = {"Steel", "Copper", "PVC"};
  return materials;
}

CGridDialog::CGridDialog() {
  record_.caption = "Grid";
  record_.cx = 220;
  record_.cy = 150;
  record_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  record_.fontFace = "MS Shell Dlg";
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  record_.controls = {
      {IDC_EDIT_LIST, WC_LISTVIEWA, "", 5, 5, 210, 120,
       child | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
      {IDOK, "BUTTON", "OK", 5, 130, 50, 14, child | BS_DEFPUSHBUTTON, 0},
  };
  InitModalIndirect(&record_);
}

void CGridDialog::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_EDIT_LIST, list); }

BOOL CGridDialog::OnInitDialog() {
  // The base call runs DoDataExchange, which binds list to its control; the list calls below need
  // that binding.
  CDialog::OnInitDialog();
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  list.InsertColumn(0, "Size", LVCFMT_LEFT, 70);
  list.InsertColumn(1, "Count", LVCFMT_LEFT, 60);
  list.InsertColumn(2, "Material", LVCFMT_LEFT, 80);
  const char* sizes[] = {"10", "20", "30"};
  for (int row = 0; row < 3; ++row) {
    list.InsertItem(row, sizes[row]);
    list.SetItemText(row, 1, std::to_string(row + 1).c_str());
    list.SetItemText(row, 2, Materials()[static_cast<size_t>(row)].c_str());
    auto* object = new CountedRow(&freedRows, kCellTyped, 4);
    object->AddTail(std::make_unique<EditListCell>(kCellTyped, 1, 1));
    object->AddTail(std::make_unique<EditListCell>(kCellDropList, 2, 0, &FillMaterials, kMaterialValues));
    list.SetItemData(row, reinterpret_cast<DWORD_PTR>(object));
  }
  return TRUE;
}

// The list is read before the base class ends the dialog, and both vectors are cleared first so a
// repeated cancel leaves no stale entries.
void CGridDialog::OnCancel() {
  columnAtEnd.clear();
  selectedAtEnd.clear();
  for (int row = 0; row < list.GetItemCount(); ++row) {
    columnAtEnd.push_back(list.GetItemText(row, 0).GetString());
    if (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) selectedAtEnd.push_back(row);
  }
  CDialog::OnCancel();
}

BOOL CGridDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Records ids 500 to 599; recorded commands still go on to the base class.
  if (LOWORD(wParam) >= 500 && LOWORD(wParam) < 600) menuCommands.push_back(LOWORD(wParam));
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CGridDialog::PreTranslateMessage(MSG* pMsg) {
  if (!IsPrivate(pMsg->message)) return CDialog::PreTranslateMessage(pMsg);
  OwnerCall call{pMsg->message, pMsg->hwnd, pMsg->wParam, pMsg->lParam, pMsg->time, {}, -1, pMsg->hwnd == list.m_hWnd};
  // For this message lParam carries the row and wParam the column.
  if (pMsg->message == kCellChanged) {
    call.cellText = list.GetItemText(static_cast<int>(pMsg->lParam), static_cast<int>(pMsg->wParam)).GetString();
  } else if (pMsg->message == kCellValidate ||
             (pMsg->message == kDeleteRequest && pMsg->hwnd != list.m_hWnd)) {
    // Here lParam is a pointer to a text structure. A delete request from the list itself is
    // excluded, so its lParam is never cast.
    call.cellText = reinterpret_cast<EditListCellText*>(pMsg->lParam)->text.GetString();
  }
  if (list.Popup().IsOpen()) {
    CRect popup;
    list.Popup().GetWindowRect(&popup);
    call.popupHeight = popup.Height();
  }
  calls.push_back(call);
  auto answer = answers.find(pMsg->message);
  // With no scripted answer the result is TRUE, which marks the message as handled.
  return answer == answers.end() ? TRUE : static_cast<BOOL>(answer->second);
}

CPoint CGridDialog::CellCentre(int row, int column) {
  CRect cell;
  list.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
  // For column 0, LVIR_BOUNDS yields the whole row. With widths 70, 60 and 80, its centre would be
  // x = 105, inside column 1; narrowing gives 35.
  if (column == 0) cell.right = cell.left + list.GetColumnWidth(0);
  return cell.CenterPoint();
}

CPoint CGridDialog::CellRightEnd(int row, int column) {
  CRect cell;
  list.GetSubItemRect(row, column, LVIR_BOUNDS, cell);
  return CPoint(cell.right - 4, cell.CenterPoint().y);
}

std::vector<UINT> CGridDialog::Messages() const {
  std::vector<UINT> messages;
  for (const OwnerCall& call : calls) messages.push_back(call.message);
  return messages;
}

}  // namespace qor::test

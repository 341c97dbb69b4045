// The tree's group and item commands: delete, new group, new item and the part wizard's edit (see db_tree_view.h).
#include <cstring>
#include <string>

#include "bstr_text.h"
#include "busy_scope.h"
#include "db_doc.h"
#include "db_list_view.h"
#include "db_tree_view.h"
#include "definition_choice.h"
#include "enter_id_dlg.h"
#include "main_frame.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "win/module.h"
#include "wizard/part_wizard_exports.h"
#include "wizard_library.h"

namespace {

constexpr DWORD_PTR kRecordMask = 0x7FFFFFFFu;
constexpr std::uint32_t kDefinitionBits = 0xF0000000u;

// The part wizard's number of the definition shown.
int WizardDefinition(int definition) {
  switch (definition) {
    case qor::manager::kDefinitionC: return 2;
    case qor::manager::kDefinitionB: return 1;
    case qor::manager::kDefinitionD: return 3;
    default: return 0;
  }
}

// Icon and owner code of the record the database stands on; false when either cannot be read.
bool ReadIconAndOwner(ItemRecordset* db, int& icon, char (&ownerCode)[5]) {
  BSTR code = nullptr;
  if (db->GetIcon(&icon) != 0 || db->GetOwnerCode(&code) != 0) {
    SysFreeString(code);
    return false;
  }
  std::string bytes = qor::manager::TakeBstr(code);
  std::memset(ownerCode, 0, sizeof ownerCode);
  std::memcpy(ownerCode, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
  return true;
}

void ReportStoreFailure() { ShowManagerMessage(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, MB_ICONHAND); }

}  // namespace

void DbTreeView::OnUpdateDeleteItem(CCmdUI* pCmdUI) {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  pCmdUI->Enable(doc != nullptr && doc->m_currentRecord != 0 && !doc->m_readOnly);
}

void DbTreeView::OnUpdateWizard(CCmdUI* pCmdUI) {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  bool enable = doc != nullptr && doc->m_currentRecord != 0 && doc->m_currentKind >= 0 &&
                (doc->m_currentFlags & kDefinitionBits) != 0 &&
                (!doc->m_readOnly || (doc->m_currentFlags & kItemEditedInWizard) != 0);
  pCmdUI->Enable(enable);
}

void DbTreeView::OnDeleteItem() {
  BusyScope busy(m_busy);
  CTreeCtrl& tree = GetTreeCtrl();
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  HTREEITEM selected = tree.GetSelectedItem();
  if (selected == nullptr || doc->m_currentRecord == 0 || db == nullptr) return;
  if (m_confirmDelete &&
      ShowManagerMessage(IDS_DELETE_CAPTION, IDS_DELETE_QUESTION, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
    return;
  }
  if (db->GoToRecord(doc->m_currentRecord) != 0 || db->DeleteItem() != 0) {
    ReportStoreFailure();
    return;
  }
  m_deleting = 1;  // the property frame is not asked to store the record that went
  tree.DeleteItem(selected);
  m_deleting = 0;
}

bool DbTreeView::FindNewRecordPlace(bool item, NewRecordPlace& place) {
  CTreeCtrl& tree = GetTreeCtrl();
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  HTREEITEM selected = tree.GetSelectedItem();
  const int record = static_cast<int>(tree.GetItemData(selected) & kRecordMask);
  place.node = selected;
  if (record == 0) {
    place.parent = 0;
    place.icon = doc->m_defaultIcon;
    std::memcpy(place.ownerCode, doc->m_databaseCode.data(), 4);
    place.ownerCode[1] = 0;
  } else {
    int kind = 0;
    int parentId = 0;
    if (db->GoToRecord(record) != 0 || db->GetKind(&kind) != 0 || db->GetParentId(&parentId) != 0 ||
        !ReadIconAndOwner(db, place.icon, place.ownerCode)) {
      if (item) ReportStoreFailure();
      return false;
    }
    parentId = static_cast<int>(static_cast<DWORD_PTR>(parentId) & kRecordMask);
    if (kind < 0) {
      place.parent = record;
    } else {
      place.parent = parentId;
      place.node = tree.GetParentItem(selected);
      if (parentId != 0) {
        BSTR itemId = nullptr;
        bool read = (!item || db->GetItemId(&itemId) == 0) && db->GoToRecord(parentId) == 0 &&
                    ReadIconAndOwner(db, place.icon, place.ownerCode);
        SysFreeString(itemId);
        if (!read) {
          ReportStoreFailure();
          return false;
        }
      }
    }
  }
  if (place.icon == -1) place.icon = 0x7FFF;
  return true;
}

void DbTreeView::AddRecordNode(const NewRecordPlace& place, bool group, const char* name, int recordId) {
  CTreeCtrl& tree = GetTreeCtrl();
  const DWORD_PTR data = static_cast<DWORD_PTR>(recordId) | (group ? kItemGroupNodeBit : 0);
  // A group's first opening fills it from the database, the new record included: open it first, and add the node
  // only when the filling did not.
  tree.Expand(place.node, TVE_EXPAND);
  for (HTREEITEM child = tree.GetChildItem(place.node); child != nullptr; child = tree.GetNextSiblingItem(child)) {
    if (tree.GetItemData(child) == data) {
      tree.SelectItem(child);
      return;
    }
  }
  const int image = GetDocument()->m_pDatabase->GetImageIndex(place.icon);
  UINT mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | (group ? TVIF_CHILDREN : 0);
  TVINSERTSTRUCT insert{};
  insert.hParent = place.node;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = mask;
  insert.item.pszText = const_cast<char*>(name);
  insert.item.iImage = image;
  insert.item.iSelectedImage = image;
  insert.item.cChildren = group ? 1 : 0;
  insert.item.lParam = static_cast<LPARAM>(data);
  HTREEITEM node = tree.InsertItem(&insert);
  if (node != nullptr) tree.SelectItem(node);
}

void DbTreeView::OnNewGroup() {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  if (db == nullptr || GetTreeCtrl().GetSelectedItem() == nullptr) return;
  NewRecordPlace place;
  if (!FindNewRecordPlace(false, place)) return;
  CString name;
  name.LoadString(IDS_NEW_GROUP_NAME);
  int recordId = 0;
  if (db->AddNewItem(place.parent, kItemTableGroup) != 0 || db->SetName(name) != 0 ||
      db->SetOwnerCode(place.ownerCode) != 0 || db->SetIcon(place.icon) != 0 ||
      db->SetType(kItemNewGroupType) != 0 || db->SetKind(kItemGroupKind) != 0 || db->GetRecordId(&recordId) != 0 ||
      db->Update(kItemTableGroup) != 0) {
    ReportStoreFailure();
    return;
  }
  AddRecordNode(place, true, name, recordId);
}

void DbTreeView::OnNewItem() {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  if (db == nullptr || GetTreeCtrl().GetSelectedItem() == nullptr) return;
  NewRecordPlace place;
  if (!FindNewRecordPlace(true, place)) return;
  CString name;
  name.LoadString(IDS_NEW_ITEM_NAME);
  EnterIDDlg prefixDialog(db, place.parent, doc->m_idSeries, this);
  if (!prefixDialog.Run()) return;
  const std::string prefix(prefixDialog.m_prefix, strnlen(prefixDialog.m_prefix, 3));
  BSTR newId = nullptr;
  if (db->NewItemId(prefix.c_str(), &newId, doc->m_idSeries, '-') != 0) {
    SysFreeString(newId);
    ReportStoreFailure();
    return;
  }
  const std::string itemId = qor::manager::TakeBstr(newId);
  int recordId = 0;
  if (db->AddNewItem(place.parent, kItemTableItem) != 0 || db->SetName(name) != 0 ||
      db->SetOwnerCode(place.ownerCode) != 0 || db->SetIcon(place.icon) != 0 || db->SetType(kItemNewItemType) != 0 ||
      db->SetKind(0) != 0 || db->SetItemId(itemId.c_str()) != 0 || db->SetFlags(0) != 0 ||
      db->GetRecordId(&recordId) != 0 || db->Update(kItemTableItem) != 0) {
    ReportStoreFailure();
    return;
  }
  AddRecordNode(place, false, name, recordId);
}

void DbTreeView::OnWizard() {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  if (db == nullptr || doc->m_currentRecord == 0 || doc->m_currentKind < 0 ||
      (doc->m_currentFlags & kDefinitionBits) == 0) {
    return;
  }
  HMODULE library = qor::manager::PartWizardLibrary();
  if (library == nullptr) {
    ShowManagerMessage(IDS_MANAGER_CAPTION, IDS_NO_WIZARD_LIBRARY, MB_ICONHAND);
    return;
  }
  auto wizardDialog = reinterpret_cast<WizardDialogFn>(::GetProcAddress(library, "WizardDialog"));
  if (wizardDialog == nullptr) {
    ShowManagerMessage(IDS_MANAGER_CAPTION, IDS_NO_WIZARD_DIALOG, MB_ICONHAND);
    return;
  }
  if (db->GoToRecord(doc->m_currentRecord) != 0) {
    ReportStoreFailure();
    return;
  }
  const int definition = WizardDefinition(doc->m_currentDefinition);
  if (doc->m_readOnly) {
    wizardDialog(m_hWnd, db, definition, 1);
  } else {
    int opened = db->LacksWizardRecord() != 0 ? db->AddNew(kItemTableWizard) : db->Edit(kItemTableWizard);
    if (opened == 0 && wizardDialog(m_hWnd, db, definition, 0) == 1 && db->Edit(kItemTableDefinitions) == 0) {
      const std::uint32_t flags = doc->m_currentFlags | kItemEditedInWizard;
      if (db->SetFlags(static_cast<int>(flags)) == 0 && db->Update(kItemTableDefinitionsAndWizard) == 0) {
        doc->m_currentFlags = flags;
      }
    }
  }
  auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
  DbListView* list = frame != nullptr ? frame->GetListView() : nullptr;
  if (list != nullptr && list->Preview().GetSafeHwnd() != nullptr) {
    list->Preview().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

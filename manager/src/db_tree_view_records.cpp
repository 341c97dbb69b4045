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
#include "refusal_words.h"
#include "waiting_database.h"
#include "win/module.h"
#include "wizard/part_wizard_exports.h"
#include "wizard_library.h"

namespace {

using qor::manager::StoppedWaiting;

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

// Icon and owner code of the record the database stands on: 0, or the code of the read that failed.
int ReadIconAndOwner(ItemRecordset* db, int& icon, char (&ownerCode)[5]) {
  BSTR code = nullptr;
  int read = db->GetIcon(&icon);
  if (read == kItemDbOk) read = db->GetOwnerCode(&code);
  std::string bytes = qor::manager::TakeBstr(code);
  if (read != kItemDbOk) return read;
  std::memset(ownerCode, 0, sizeof ownerCode);
  std::memcpy(ownerCode, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
  return kItemDbOk;
}

// How often a new item's text ID is proposed again when other programs store items of the IDs proposed.
constexpr int kIdProposals = 10;

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The text `textId` with the reason, in the manager's error box.
void Tell(UINT textId, const CString& reason) {
  CString text;
  text.Format(Loaded(textId), reason.GetString());
  CWnd* main = AfxGetMainWnd();
  ::MessageBoxA(main != nullptr ? main->GetSafeHwnd() : nullptr, text, Loaded(IDS_MANAGER_CAPTION), MB_ICONHAND);
}

// A new record or a delete the database did not store, told with the reason its code gives (`itemId`: the last
// text ID proposed for a new item).
void TellNotStored(UINT textId, int result, const std::string& itemId = {}) {
  CString reason;
  switch (result) {
    case kItemDbConflict: reason.Format(Loaded(IDS_REASON_IDS_TAKEN), itemId.c_str()); break;
    case kItemDbNotFound: reason = Loaded(IDS_REASON_GROUP_GONE); break;
    default: reason = qor::manager::RefusalReason(result); break;
  }
  Tell(textId, reason);
}

// A new item's place that could not be read.
void TellPlaceNotRead(UINT textId) { Tell(textId, Loaded(IDS_NOT_STORED_RECORD)); }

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
  int deleted = db->GoToRecord(doc->m_currentRecord);
  if (deleted == kItemDbOk) deleted = db->DeleteItem();
  if (StoppedWaiting(deleted)) return;
  // A record another program deleted already is gone as the user wanted: its node goes too.
  if (deleted != kItemDbOk && deleted != kItemDbNotFound) {
    TellNotStored(IDS_NOT_DELETED, deleted);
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
    int read = db->GoToRecord(record);
    if (read == kItemDbOk) read = db->GetKind(&kind);
    if (read == kItemDbOk) read = db->GetParentId(&parentId);
    if (read == kItemDbOk) read = ReadIconAndOwner(db, place.icon, place.ownerCode);
    if (read != kItemDbOk) {
      if (item && !StoppedWaiting(read)) TellPlaceNotRead(IDS_NEW_ITEM_NOT_STORED);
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
        if (item) read = db->GetItemId(&itemId);
        SysFreeString(itemId);
        if (read == kItemDbOk) read = db->GoToRecord(parentId);
        if (read == kItemDbOk) read = ReadIconAndOwner(db, place.icon, place.ownerCode);
        if (read != kItemDbOk) {
          if (!StoppedWaiting(read)) TellPlaceNotRead(item ? IDS_NEW_ITEM_NOT_STORED : IDS_NEW_GROUP_NOT_STORED);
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
  if (recordId == 0) {
    // Stored under an id that could not be read: the place shows what the database holds.
    tree.Expand(place.node, TVE_COLLAPSE | TVE_COLLAPSERESET);
    tree.Expand(place.node, TVE_EXPAND);
    return;
  }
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
  int stored = db->AddNewItem(place.parent, kItemTableGroup);
  if (stored == kItemDbOk) stored = db->SetName(name);
  if (stored == kItemDbOk) stored = db->SetOwnerCode(place.ownerCode);
  if (stored == kItemDbOk) stored = db->SetIcon(place.icon);
  if (stored == kItemDbOk) stored = db->SetType(kItemNewGroupType);
  if (stored == kItemDbOk) stored = db->SetKind(kItemGroupKind);
  if (stored == kItemDbOk) stored = db->Update(kItemTableGroup);
  // The id the group was stored under (another program may have taken the one given at first); 0 when it cannot
  // be read.
  if (stored == kItemDbOk && db->GetRecordId(&recordId) != kItemDbOk) recordId = 0;
  if (stored != kItemDbOk) {
    if (!StoppedWaiting(stored)) TellNotStored(IDS_NEW_GROUP_NOT_STORED, stored);
    db->GoToRecord(-1);  // the group begun and not stored is dropped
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
  std::string itemId;
  int recordId = 0;
  int stored = db->AddNewItem(place.parent, kItemTableItem);
  if (stored == kItemDbOk) stored = db->SetName(name);
  if (stored == kItemDbOk) stored = db->SetOwnerCode(place.ownerCode);
  if (stored == kItemDbOk) stored = db->SetIcon(place.icon);
  if (stored == kItemDbOk) stored = db->SetType(kItemNewItemType);
  if (stored == kItemDbOk) stored = db->SetKind(0);
  if (stored == kItemDbOk) stored = db->SetFlags(0);
  // The next free text ID; when another program stores an item of it first (several managers making items in one
  // group at once), the next one after that.
  for (int proposal = 1; stored == kItemDbOk; ++proposal) {
    BSTR newId = nullptr;
    stored = db->NewItemId(prefix.c_str(), &newId, doc->m_idSeries, '-');
    itemId = qor::manager::TakeBstr(newId);
    if (stored == kItemDbOk) stored = db->SetItemId(itemId.c_str());
    if (stored == kItemDbOk) stored = db->Update(kItemTableItem);
    if (stored != kItemDbConflict || proposal == kIdProposals) break;
    stored = kItemDbOk;
  }
  if (stored == kItemDbOk && db->GetRecordId(&recordId) != kItemDbOk) recordId = 0;
  if (stored != kItemDbOk) {
    if (!StoppedWaiting(stored)) TellNotStored(IDS_NEW_ITEM_NOT_STORED, stored, itemId);
    db->GoToRecord(-1);  // the item begun and not stored is dropped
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
  if (const int reached = db->GoToRecord(doc->m_currentRecord); reached != kItemDbOk) {
    if (!StoppedWaiting(reached)) {
      qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, reached, MB_ICONHAND);
    }
    return;
  }
  const int definition = WizardDefinition(doc->m_currentDefinition);
  if (doc->m_readOnly) {
    wizardDialog(m_hWnd, db, definition, 1);
  } else {
    int opened = db->LacksWizardRecord() != 0 ? db->AddNew(kItemTableWizard) : db->Edit(kItemTableWizard);
    if (opened == kItemDbOk && wizardDialog(m_hWnd, db, definition, 0) == 1) {
      // The wizard's edit, stored with the item's mark of it; a store the database refuses is told.
      const std::uint32_t flags = doc->m_currentFlags | kItemEditedInWizard;
      int stored = db->Edit(kItemTableDefinitions);
      if (stored == kItemDbOk) stored = db->SetFlags(static_cast<int>(flags));
      if (stored == kItemDbOk) stored = db->Update(kItemTableDefinitionsAndWizard);
      if (stored == kItemDbOk) {
        doc->m_currentFlags = flags;
      } else if (!StoppedWaiting(stored)) {
        qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, stored, MB_ICONHAND);
      }
    }
  }
  auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
  DbListView* list = frame != nullptr ? frame->GetListView() : nullptr;
  if (list != nullptr && list->Preview().GetSafeHwnd() != nullptr) {
    list->Preview().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

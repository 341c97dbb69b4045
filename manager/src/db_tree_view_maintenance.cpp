// The tree's maintenance commands (see db_tree_view.h): repairing, compressing and converting the definitions of
// the current item or of every item, the definition dump, the database's own maintenance, its version, text and
// discipline, and the colour change of definitions. Each runs with the tree busy, so that a peer's open request
// cannot replace the database under it (or under its dialogs).
#include <memory>
#include <string>
#include <utility>

#include "bstr_text.h"
#include "busy_scope.h"
#include "colour_change_dlg.h"
#include "colour_change_walk.h"
#include "db_doc.h"
#include "db_text_dlg.h"
#include "db_tree_view.h"
#include "db_version_dlg.h"
#include "definition_choice.h"
#include "definition_dump_dlg.h"
#include "discipline_dlg.h"
#include "frame_modal_state.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "message_pump.h"
#include "refusal_words.h"
#include "waiting_database.h"
#include "wizard/part_wizard_exports.h"
#include "wizard_library.h"
#include "win/module.h"

namespace {

using qor::manager::StoppedWaiting;
using qor::manager::kDefinitionA;
using qor::manager::kDefinitionB;
using qor::manager::kDefinitionC;

constexpr DWORD_PTR kRecordMask = 0x7FFFFFFFu;
constexpr std::uint32_t kDefinitionBits = 0xF0000000u;
constexpr std::uint32_t kEditedInWizard = 1u << 27;

constexpr const char* kRepairQuestion =
    "This will remove unwanted entities and codes from DXF definition and also sort connection points\r\n"
    "On macros you should first run macro conversion, otherwise macro will be corrupted\r\nContinue ?";
constexpr const char* kConversionQuestion =
    "This is for one-time conversion from old definition style to new one. \r\n"
    "Running this more than once will cause invalid definitions\r\nContinue ?";
constexpr const char* kWarning = "Warning";
constexpr const char* kFailed = "Failed";
constexpr const char* kNotRepaired = "DXF definition was not repaired";
constexpr const char* kNotCompressed = "DXF definition was not compressed";
constexpr const char* kNotConverted = "Macro was not converted";
constexpr const char* kNoWizard = "Wizard.dll not found or incorrect version";
constexpr const char* kRepairStopped = "Error in DXF repair";
constexpr const char* kConversionStopped = "Error in macro conversion";

// The definition number of a definition command id: A 0, B 1, C 2, anything else (D or none) 3.
int DefinitionNumber(int definition) {
  switch (definition) {
    case kDefinitionA: return 0;
    case kDefinitionB: return 1;
    case kDefinitionC: return 2;
    default: return 3;
  }
}

int Message(const char* text, const char* caption, UINT style) {
  CWnd* main = AfxGetMainWnd();
  return ::MessageBoxA(main != nullptr ? main->GetSafeHwnd() : nullptr, text, caption, style);
}

bool Confirmed(const char* question) { return Message(question, kWarning, MB_YESNO | MB_ICONEXCLAMATION) == IDYES; }

// A current-item command's failure, told with its text under "Failed" and the reason the database gave (for the
// part wizard's conversion, which answers codes of its own too, only a refusal of the storage is the database's to
// word); a user who stopped waiting for a file another program holds knows why it was not done
// (waiting_database.h).
void TellIfFailed(int result, const char* text, bool byThePartWizard = false) {
  if (result == kItemDbOk || StoppedWaiting(result)) return;
  if (byThePartWizard && !qor::manager::IsStorageRefusal(result)) {
    Message(text, kFailed, MB_ICONHAND);
  } else {
    qor::manager::ShowRefusal(kFailed, text, result, MB_ICONHAND);
  }
}

// The part wizard's conversion, null when the library or its export is missing.
ModifyDBParamFn FindModifyDbParam() {
  HMODULE library = qor::manager::PartWizardLibrary();
  if (library == nullptr) return nullptr;
  return reinterpret_cast<ModifyDBParamFn>(::GetProcAddress(library, "ModifyDBParam"));
}

// The document's current definition as a block (null: none); freed by the caller.
BSTR CurrentDefinitionBlock(ItemRecordset& db, int definition) {
  BSTR block = nullptr;
  switch (definition) {
    case kDefinitionA: db.GetDefinitionA(&block); break;
    case kDefinitionB: db.GetDefinitionB(&block); break;
    case kDefinitionC: db.GetDefinitionC(&block); break;
    default: db.GetDefinitionD(&block); break;
  }
  return block;
}

struct BlockFree {
  void operator()(OLECHAR* block) const { ::SysFreeString(block); }
};
using OwnedBlock = std::unique_ptr<OLECHAR, BlockFree>;

const resbuf_16* ChainOf(const OwnedBlock& block) { return reinterpret_cast<const resbuf_16*>(block.get()); }

// One pass over every record in the database's order: for each item (of the wizard only, when asked) `operation`
// runs with the number of each definition it has, A to D. The first failing call ends the walk, telling the
// record's text ID under `caption`, and the reason the database gave (unless the user stopped waiting for a file
// another program holds, which ends it silently); what was done before stays. With a caption frame, the frame shows
// the number of each record reached (from 0).
template <typename Operation>
void WalkDefinitions(ItemRecordset& db, bool wizardItemsOnly, const char* caption, CWnd* counterFrame,
                     Operation operation) {
  // (the part wizard's conversion answers codes of its own too: only a refusal of the storage is worded for it)
  const bool byThePartWizard = wizardItemsOnly;
  int result = db.MoveFirst();
  int counter = 0;
  for (; result == 0 && db.IsEOF() == 0; ++counter) {
    int kind = 0;
    result = db.GetKind(&kind);
    if (result == 0 && kind >= 0) {
      int flags = 0;
      result = db.GetFlags(&flags);
      const auto bits = static_cast<std::uint32_t>(flags);
      if (result == 0 && (!wizardItemsOnly || (bits & kEditedInWizard) != 0)) {
        for (int definition = 0; definition < 4 && result == 0; ++definition) {
          if ((bits & (0x80000000u >> definition)) != 0) result = operation(definition);
        }
      }
    }
    if (result != 0) break;
    if (counterFrame != nullptr) counterFrame->SetWindowText(std::to_string(counter).c_str());
    result = db.MoveNext();
  }
  if (result == 0 || StoppedWaiting(result)) return;
  BSTR id = nullptr;
  db.GetItemId(&id);
  const std::string itemId = qor::manager::TakeBstr(id);
  if (byThePartWizard && !qor::manager::IsStorageRefusal(result)) {
    Message(itemId.c_str(), caption, MB_ICONHAND);
  } else {
    qor::manager::ShowRefusal(caption, itemId.c_str(), result, MB_ICONHAND);
  }
}

// How the colour change ended: done, told with the count of items treated; stopped at an item the database refused
// (or while another program held the file), or at a walk of a group that failed, told with the item and the reason
// the database gave.
void TellColourChangeEnd(const ColourChangeDlg& dialog) {
  CString format;
  CString text;
  CString caption;
  caption.LoadString(IDS_MANAGER_CAPTION);
  UINT icon = MB_ICONHAND;
  if (dialog.m_failure == kItemDbOk) {
    format.LoadString(IDS_COLOURS_CHANGED);
    text.Format(format, dialog.m_itemsTreated);
    icon = MB_ICONINFORMATION;
  } else if (dialog.m_notChanged.empty()) {
    format.LoadString(IDS_COLOURS_NOT_CHANGED);
    text.Format(format, qor::manager::RefusalReason(dialog.m_failure).GetString());
  } else if (dialog.m_failure == kItemDbBusy) {
    format.LoadString(IDS_COLOURS_STOPPED);
    text.Format(format, dialog.m_notChanged.c_str());
    icon = MB_ICONEXCLAMATION;
  } else {
    format.LoadString(IDS_ITEM_COLOURS_NOT_CHANGED);
    text.Format(format, dialog.m_notChanged.c_str(), qor::manager::RefusalReason(dialog.m_failure).GetString());
  }
  Message(text, caption, icon);
}

// Runs a dialog that sets a database-wide value, with the tree busy while it is open; true when the dialog stored
// its value, which it tells by clearing its database member (the database is then to be closed).
template <typename Dialog>
bool ChangedByDialog(int& busy, ItemRecordset* db) {
  BusyScope scope(busy);
  Dialog dialog(AfxGetMainWnd());
  dialog.m_pDatabase = db;
  dialog.DoModal();
  return dialog.m_pDatabase == nullptr;
}

}  // namespace

int DbTreeView::MakeDocumentRecordCurrent() {
  DbDoc* doc = GetDocument();
  return doc->m_pDatabase != nullptr ? doc->m_pDatabase->GoToRecord(doc->m_currentRecord) : kItemDbNoCurrent;
}

void DbTreeView::OnRepairDefinition() {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  if (doc->m_pDatabase == nullptr || !Confirmed(kRepairQuestion)) return;
  int result = MakeDocumentRecordCurrent();
  if (result == kItemDbOk) result = doc->m_pDatabase->RepairDefinition(DefinitionNumber(doc->m_currentDefinition));
  TellIfFailed(result, kNotRepaired);
}

void DbTreeView::OnUpdateRepairDefinition(CCmdUI* pCmdUI) {
  DbDoc* doc = GetDocument();
  pCmdUI->Enable(doc != nullptr && !doc->m_readOnly && (doc->m_currentFlags & kDefinitionBits) != 0);
}

void DbTreeView::OnRepairAllDefinitions() {
  BusyScope busy(m_busy);
  ItemRecordset* db = GetDocument()->m_pDatabase;
  if (db == nullptr || !Confirmed(kRepairQuestion)) return;
  WalkDefinitions(*db, false, kRepairStopped, nullptr, [db](int definition) { return db->RepairDefinition(definition); });
}

void DbTreeView::OnCompressDefinition() {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  if (doc->m_pDatabase == nullptr) return;
  int result = MakeDocumentRecordCurrent();
  if (result == kItemDbOk) result = doc->m_pDatabase->CompressDefinition(DefinitionNumber(doc->m_currentDefinition));
  TellIfFailed(result, kNotCompressed);
}

void DbTreeView::OnCompressAllDefinitions() {
  BusyScope busy(m_busy);
  ItemRecordset* db = GetDocument()->m_pDatabase;
  if (db == nullptr) return;
  WalkDefinitions(*db, false, kRepairStopped, AfxGetMainWnd(),
                  [db](int definition) { return db->CompressDefinition(definition); });
}

void DbTreeView::OnConvertMacro() {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  if (doc->m_pDatabase == nullptr || !Confirmed(kConversionQuestion)) return;
  ModifyDBParamFn convert = FindModifyDbParam();
  int result = convert != nullptr ? MakeDocumentRecordCurrent() : kItemDbNotAvailable;
  if (result == kItemDbOk) result = convert(doc->m_pDatabase, DefinitionNumber(doc->m_currentDefinition));
  TellIfFailed(result, kNotConverted, true);
}

void DbTreeView::OnUpdateConvertMacro(CCmdUI* pCmdUI) {
  DbDoc* doc = GetDocument();
  pCmdUI->Enable(doc != nullptr && !doc->m_readOnly && (doc->m_currentFlags & kEditedInWizard) != 0 &&
                 (doc->m_currentFlags & kDefinitionBits) != 0);
}

void DbTreeView::OnConvertAllMacros() {
  BusyScope busy(m_busy);
  ItemRecordset* db = GetDocument()->m_pDatabase;
  if (db == nullptr || !Confirmed(kConversionQuestion)) return;
  ModifyDBParamFn convert = FindModifyDbParam();
  if (convert == nullptr) {
    Message(kNoWizard, kFailed, MB_ICONHAND);
    return;
  }
  WalkDefinitions(*db, true, kConversionStopped, nullptr, [db, convert](int definition) { return convert(db, definition); });
}

void DbTreeView::OnDumpDefinition() {
  BusyScope busy(m_busy);
  DbDoc* doc = GetDocument();
  if (MakeDocumentRecordCurrent() != kItemDbOk) return;
  OwnedBlock block(CurrentDefinitionBlock(*doc->m_pDatabase, doc->m_currentDefinition));
  DefinitionDumpDlg dump(AfxGetMainWnd());
  dump.AddChain(ChainOf(block));
  dump.DoModal();
}

void DbTreeView::DatabaseMaintenance() {
  BusyScope busy(m_busy);
  ItemRecordset* db = GetDocument()->m_pDatabase;
  if (db == nullptr) return;
  char report[256] = {};
  const int result = db->Maintenance(report);
  if (result != kItemDbOk && !StoppedWaiting(result)) {
    qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, result, MB_ICONHAND);
  }
}

void DbTreeView::OnDatabaseVersion() {
  ItemRecordset* db = GetDocument()->m_pDatabase;
  if (db == nullptr) return;
  db->GetDatabaseName();
  if (ChangedByDialog<DbVersionDlg>(m_busy, db)) CloseChangedDatabase();
}

void DbTreeView::OnDatabaseText() {
  ItemRecordset* db = GetDocument()->m_pDatabase;
  if (db != nullptr && ChangedByDialog<DbTextDlg>(m_busy, db)) CloseChangedDatabase();
}

void DbTreeView::OnDiscipline() {
  BusyScope busy(m_busy);
  ItemRecordset* db = GetDocument()->m_pDatabase;
  if (db == nullptr) return;
  DisciplineDlg dialog(AfxGetMainWnd());
  dialog.m_pDatabase = db;
  dialog.DoModal();
}

void DbTreeView::CloseChangedDatabase() {
  // The document lets go of the database, which is freed here, once; closing the documents then ends the program
  // (its one document is the main window's), and this view with it: nothing of it may be used after.
  DbDoc* doc = GetDocument();
  if (ItemRecordset* db = std::exchange(doc->m_pDatabase, nullptr)) db->Release();
  AfxGetApp()->CloseAllDocuments(TRUE);
}

void DbTreeView::OnChangeColours() {
  BusyScope busy(m_busy);
  CTreeCtrl& tree = GetTreeCtrl();
  HTREEITEM node = tree.GetSelectedItem();
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  if (node == nullptr || db == nullptr) return;
  const int record = static_cast<int>(tree.GetItemData(node) & kRecordMask);
  ColourChangeDlg dialog(AfxGetMainWnd());
  if (db->GoToRecord(record) == 0) {
    OwnedBlock block(CurrentDefinitionBlock(*db, doc->m_currentDefinition));
    qor::manager::CollectColours(ChainOf(block), dialog.m_colourMap, dialog.m_maskList);
  }
  if (dialog.DoModal() != IDOK || db->GoToRecord(record) != 0) return;
  {
    // The count of items treated in the main window's caption after each commit, as compress-all counts its
    // records; the windows run meanwhile, taking no input.
    qor::manager::FrameModalState modal(*this);
    CFrameWnd* frame = modal.frame();
    CString caption;
    if (frame != nullptr) frame->GetWindowText(caption);
    dialog.m_progress = [frame](int treated) {
      if (frame != nullptr) frame->SetWindowText(std::to_string(treated).c_str());
      qor::manager::PumpWaitingMessages();
    };
    ApplyColourMap(db, &dialog);
    CString counted;
    if (frame != nullptr) frame->GetWindowText(counted);
    if (frame != nullptr && counted != caption) frame->SetWindowText(caption);  // the document's caption again
  }
  TellColourChangeEnd(dialog);
  doc->UpdateAllViews(this, 0, nullptr);
}

void DbTreeView::OnUpdateChangeColours(CCmdUI* pCmdUI) {
  DbDoc* doc = GetDocument();
  pCmdUI->Enable(doc != nullptr && !doc->m_readOnly && doc->m_currentRecord != 0);
}

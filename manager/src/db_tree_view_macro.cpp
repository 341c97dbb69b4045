// Handing the current item to the CAD's macro editor (see macro_editor.h and db_tree_view.h).
#include <optional>
#include <string>
#include <utility>

#include "bstr_text.h"
#include "cad_link.h"
#include "db_doc.h"
#include "db_tree_view.h"
#include "macro_editor.h"
#include "manager_app.h"
#include "manager_ids.h"
#include "refusal_words.h"
#include "waiting_database.h"
#include "window_settings.h"
#include "win/registry.h"

namespace qor::manager {

// Passes the current item's ID to the macro editor of the CAD that the product key names.
// OnMacroEditor reads the ID from the document's current record and SendToMacroEditor picks the
// route: the full CAD is sent a command string over a link, while LT gets a command number in its
// registry profile. Both routes store the ID before the command, which the ID's first letter
// chooses; an empty ID or another letter gives ME_V.
MacroEditorCommand MacroEditorCommandFor(char first) {
  switch (first) {
    case 'Z': return {"ME_Z", 2139};
    case 'T': return {"ME_T", 2141};
    case 'E': return {"ME_E", 2140};
    default: return {"ME_V", 2142};
  }
}

// An ID starting with Z gives the escape character, ME_Z and a newline.
std::string MacroEditorExecuteString(char first) {
  return std::string("\x1b") + MacroEditorCommandFor(first).text + "\n";
}

}  // namespace qor::manager

namespace {

using namespace qor::manager;

// A text value of an open key (window_settings.h); false when it is missing.
bool ReadText(HKEY key, const char* name, std::string* text) {
  std::optional<std::string> value = ReadTextValue(key, name);
  // A null text only asks whether the value exists; a missing value leaves the caller's string as
  // it was.
  if (value && text != nullptr) *text = std::move(*value);
  return value.has_value();
}

// Sets a REG_SZ value (with its NUL) in an existing key of HKEY_CURRENT_USER.
bool WriteText(const std::string& path, const char* name, const std::string& text) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_WRITE, &key) != ERROR_SUCCESS) return false;
  LONG result = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

int HandOverToLt(const std::string& itemId) {
  const std::string number = std::to_string(MacroEditorCommandFor(itemId.empty() ? '\0' : itemId[0]).number);
  // Both roots must yield a profile key: a miss or a failed write in either round returns 0, and
  // what was already written stays.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    const std::optional<std::string> profileKey = ReadLtProfileKey(root);
    if (!profileKey) return 0;
    if (!WriteText(kMacroEditorKey, "ItemID", itemId)) return 0;
    if (!WriteText(*profileKey, "IDCMD", number)) return 0;
  }
  return 1;
}

int HandOverToFullCad(const std::string& itemId) {
  CadLink link;
  if (!link.Connect(CadLink::kFullCad)) return 0;
  if (!WriteText(kMacroEditorKey, "ItemID", itemId)) return 0;  // the link disconnects with its scope
  // The string names only the command, so the ID has to be in the registry before it is sent.
  link.Execute(MacroEditorExecuteString(itemId.empty() ? '\0' : itemId[0]));
  return 1;
}

}  // namespace

int DbTreeView::SendToMacroEditor(const std::string& itemId) {
  HKEY product = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &product) != ERROR_SUCCESS) return 0;
  // Existence alone decides here, and the full CAD wins when both values are there.
  bool full = ReadText(product, "VM2DDir", nullptr);
  bool lt = !full && ReadText(product, "VMLTDir", nullptr);
  RegCloseKey(product);
  if (full) return HandOverToFullCad(itemId);
  if (lt) return HandOverToLt(itemId);
  return 0;
}

void DbTreeView::OnMacroEditor() {
  DbDoc* doc = GetDocument();
  ItemRecordset* db = doc->m_pDatabase;
  BSTR id = nullptr;
  // The recordset is first moved to the document's record; having no database ends in the same
  // refusal as a failed read.
  int read = db != nullptr ? db->GoToRecord(doc->m_currentRecord) : kItemDbNoCurrent;
  if (read == kItemDbOk) read = db->GetItemId(&id);
  if (read != kItemDbOk) {
    if (id != nullptr) SysFreeString(id);
    // A user who stopped waiting for a file another program holds knows why (waiting_database.h).
    if (!qor::manager::StoppedWaiting(read)) {
      qor::manager::ShowManagerRefusal(IDS_MANAGER_CAPTION, IDS_STORE_FAILED, read, MB_ICONHAND);
    }
    return;
  }
  SendToMacroEditor(TakeBstr(id));
}

void DbTreeView::OnUpdateMacroEditor(CCmdUI* pCmdUI) {
  DbDoc* doc = GetDocument();
  bool enable = false;
  if (doc != nullptr && doc->m_currentRecord != 0 && doc->m_currentKind >= 0) {
    HKEY product = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_READ, &product) == ERROR_SUCCESS) {
      std::string dir;
      // VM2DDir is read only when VMLTDir is missing, and the command is enabled only for a
      // non-empty directory.
      if (!ReadText(product, "VMLTDir", &dir)) ReadText(product, "VM2DDir", &dir);
      enable = !dir.empty() && dir[0] != '\0';
      RegCloseKey(product);
    }
  }
  pCmdUI->Enable(enable);
}

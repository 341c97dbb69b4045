// The part wizard's definition editor as the item database manager calls it: WizardDialog
// (wizard/part_wizard_exports.h). Its dialog ("WIZARDDIALOG" of the library's own resources, Wizard.vmr beside it)
// shows the current item's part list; OK in a writable call hands the edited list (its last row ended by CR LF) to
// SetPartList, inside the edit (AddNew or Edit of the part-wizard table) the caller opened, and answers 1. A
// read-only call shows the list read-only and changes nothing.
#include <string>

#include "host_api/item_recordset.h"
#include "win/control_edit.h"
#include "win/dialog.h"
#include "win/module.h"
#include "win/path.h"
#include "win/window.h"
#include "wizard/part_wizard_exports.h"

#define WIZARD_EXPORT extern "C" __attribute__((visibility("default")))

namespace qor::wizard {
namespace {

constexpr int kDefinitionText = 1001;
constexpr int kPartListEdit = 1002;
constexpr char kDefinitionNames[] = "ABCD";

struct EditorCall {
  ItemRecordset* database;
  int definition;
  bool readOnly;
  bool changed = false;
};

// The library's resources, loaded from its own folder for the time of one call.
class WizardResources {
 public:
  WizardResources() {
    char path[1024] = {};
    HMODULE self = win::ModuleOfAddress(&kDefinitionNames);
    if (self == nullptr || GetModuleFileNameA(self, path, sizeof path) == 0) return;
    module_ = LoadLibraryA((std::string(win::FolderOf(path)) + "\\Wizard.vmr").c_str());
  }
  ~WizardResources() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  WizardResources(const WizardResources&) = delete;
  WizardResources& operator=(const WizardResources&) = delete;

  HMODULE Module() const { return module_; }

 private:
  HMODULE module_ = nullptr;
};

std::string PartList(ItemRecordset* database) {
  BSTR text = nullptr;
  if (database->GetPartList(&text) != 0 || text == nullptr) return {};
  std::string list(reinterpret_cast<const char*>(text), SysStringByteLen(text));
  SysFreeString(text);
  return list;
}

INT_PTR EditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    const auto* call = reinterpret_cast<const EditorCall*>(lParam);
    const std::string definition = std::string("Definition ") + kDefinitionNames[call->definition] +
                                   (call->readOnly ? " (read only)" : "");
    SetDlgItemTextA(dialog, kDefinitionText, definition.c_str());
    SetDlgItemTextA(dialog, kPartListEdit, PartList(call->database).c_str());
    if (call->readOnly) SendDlgItemMessageA(dialog, kPartListEdit, EM_SETREADONLY, TRUE, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    auto* call = reinterpret_cast<EditorCall*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!call->readOnly) {
      const int length = GetWindowTextLengthA(GetDlgItem(dialog, kPartListEdit));
      std::string list(static_cast<std::size_t>(length) + 1, '\0');
      GetDlgItemTextA(dialog, kPartListEdit, list.data(), length + 1);
      list.resize(static_cast<std::size_t>(length));
      if (!list.empty() && list.back() != '\n') list += "\r\n";  // every row ends with CR LF
      call->changed = call->database->SetPartList(list.c_str()) == 0;
    }
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace
}  // namespace qor::wizard

WIZARD_EXPORT int WizardDialog(HWND owner, ItemRecordset* database, int definition, int readOnly) {
  using namespace qor::wizard;
  if (database == nullptr || definition < 0 || definition > 3) return 0;
  WizardResources resources;
  if (resources.Module() == nullptr) return 0;
  EditorCall call{database, definition, readOnly != 0};
  const INT_PTR result = DialogBoxParamA(resources.Module(), "WIZARDDIALOG", owner, &EditorProc,
                                         reinterpret_cast<LPARAM>(&call));
  return result == IDOK && call.changed ? 1 : 0;
}

// The library's dialogs behind the evaluation's dialog entry points (see items_evaluate.h): the main dialogs with
// the table-style rounds, the wait window and the name and note of a saved evaluation; and their installation.
#include <memory>
#include <string>

#include "evaluate/items_evaluate.h"
#include "evaluate/items_evaluate_app.h"
#include "evaluate/ui/evaluate_main_dlg.h"
#include "evaluate/ui/small_dialogs.h"
#include "library_dialogs.h"
#include "mfc/string.h"
#include "mfc/wnd.h"

namespace {

constexpr INT_PTR kTableStyleRequest = 100;

// Tells in a warning box that `what` could not be kept for the next evaluation in `path`.
void WarnNotKept(const CQvDatItemsEvaluate& evaluate, const char* what, const std::string& path) {
  const std::string text = std::string(what) + " could not be kept for the next evaluation:\n" + path;
  ::MessageBoxA(nullptr, text.c_str(), evaluate.m_messageTitle.c_str(), MB_OK | MB_ICONWARNING);
}

// Runs the dialog until it ends with anything but the table-style request; on OK the last templates and settings
// are kept.
int RunMainDialog(CQvDatItemsEvaluate& evaluate, qor::evaluate::ui::CEvaluateDlgBase& dialog) {
  dialog.m_dialogTitle = evaluate.m_dialogTitle.c_str();
  INT_PTR result = 0;
  for (;;) {
    evaluate.setAcadTableStyleActual();
    result = dialog.DoModal();
    if (result != kTableStyleRequest) break;
    evaluate.callAcadTableStyleDlg();
  }
  if (result == IDOK) {
    // Kept for the next evaluation; what was not written is told, and this evaluation goes on.
    if (!evaluate.SaveTemplateLast()) {
      std::string folder = evaluate.m_filePath + CQvDatLastTemp::m_dir_TemplateInital + evaluate.GetDirectoryTemplate();
      if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
      WarnNotKept(evaluate, "The tables' last templates", folder);
    }
    if (!evaluate.SaveLastToFile()) {
      WarnNotKept(evaluate, "The settings",
                  evaluate.m_settingsPath + evaluate.m_pathSeting + evaluate.m_fileNameSaveSeting);
    }
  }
  CQvDatItemsEvaluate::showPreviewDialog(nullptr, false);
  return static_cast<int>(result);
}

// The module's dialogs, installed for the engine while the module starts.
const qor::evaluate::ui::LibraryDialogs kLibraryDialogs{};
[[maybe_unused]] const bool kLibraryDialogsInstalled =
    (qor::evaluate::InstallEvaluationDialogs(kLibraryDialogs), true);

}  // namespace

namespace qor::evaluate::ui {

int LibraryDialogs::RunBuildingServicesDialog(CQvDatItemsEvaluate& evaluation, HWND parent) const {
  auto dialog = std::make_unique<CEvaluateMainDlg>(&evaluation, CWnd::FromHandle(parent));
  return RunMainDialog(evaluation, *dialog);
}

int LibraryDialogs::RunRoomDialog(CQvDatItemsEvaluate& evaluation, HWND parent) const {
  auto dialog = std::make_unique<CEvaluateRoomMainDlg>(&evaluation, CWnd::FromHandle(parent));
  return RunMainDialog(evaluation, *dialog);
}

int LibraryDialogs::ToggleWaitWindow(HWND parent) const {
  ScopedLibraryResources resources;
  CDlgWait*& wait = CQvDatItemsEvaluate::m_pDlgWait;
  if (parent != nullptr && wait == nullptr) {
    wait = new CDlgWait;
    wait->Create(CDlgWait::IDD, CWnd::FromHandle(parent));
    return 1;
  }
  if (wait != nullptr) {
    wait->DestroyWindow();
    delete wait;
    wait = nullptr;
  }
  return 0;
}

bool LibraryDialogs::AskNameAndNote(CQvDatItemsEvaluate& evaluation, HWND parent) const {
  CSaveEvaluationDlg dialog(CWnd::FromHandle(parent));
  if (dialog.DoModal() != IDOK) return false;
  evaluation.m_name = dialog.m_name.GetString();
  evaluation.m_note = dialog.m_note.GetString();
  return true;
}

}  // namespace qor::evaluate::ui

/*
 * Sets a dialog's window icon and passes its requests for help to a callback in
 * CQvDatItemsEvaluate.
 */
#include "dialog_support.h"

#include "mfc/app.h"
#include "win/resource.h"

namespace qor::evaluate::ui {

namespace {
constexpr UINT kLibraryIcon = 3006;
}  // namespace

void SetLibraryIcon(CWnd& dialog) {
  // LoadIcon returns a shared icon, so it must not be destroyed after use.
  HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kLibraryIcon));
  dialog.SetIcon(icon, TRUE);
  dialog.SetIcon(icon, FALSE);
}

void AskForHelp(const CWnd& dialog, QvDatTableType::QvTabHelp help, QvDatTableType::QvItemsEvaluateType type) {
  if (CQvDatItemsEvaluate::CallBackHelp != nullptr) CQvDatItemsEvaluate::CallBackHelp(dialog.m_hWnd, help, type);
}

}  // namespace qor::evaluate::ui

// The evaluation's dialog entry points and preview members (items_evaluate.h), handed to the dialogs installed in
// the module (evaluation_dialogs.h); without them each answers as without a dialog.
#include "evaluate/evaluation_dialogs.h"
#include "evaluate/items_evaluate.h"
#include "evaluate/items_evaluate_app.h"
#include "mfc/string.h"

namespace qor::evaluate {
namespace {

// Written once while the module starts, before any of its threads runs; read from then on.
constinit const EvaluationDialogs* installedDialogs = nullptr;

constexpr UINT kStringOwnEvaluation = 14;

}  // namespace

// Keeps only the address, so the object must outlive the dialog calls made through it. A second
// call replaces the first.
void InstallEvaluationDialogs(const EvaluationDialogs& dialogs) { installedDialogs = &dialogs; }

const EvaluationDialogs* InstalledEvaluationDialogs() { return installedDialogs; }

}  // namespace qor::evaluate

using qor::evaluate::InstalledEvaluationDialogs;

int CQvDatItemsEvaluate::RunDialog(HWND parent) {
  // Must come before LoadString, which reads from the current resource module, and stays in force
  // until the chosen dialog returns.
  qor::evaluate::ScopedLibraryResources resources;
  callWait(nullptr);
  CString ownEvaluation;
  ownEvaluation.LoadString(qor::evaluate::kStringOwnEvaluation);
  // The file name is replaced even when the call then ends with -1.
  m_fileName = ownEvaluation.GetString();
  // The cast turns a negative type into a large number, -1 into 4294967295, so one comparison
  // rejects both ends.
  if (static_cast<unsigned int>(m_type) > QvDatTableType::eval2dConcrete) return -1;
  if (m_type == QvDatTableType::evalBuildingServices || m_type == QvDatTableType::evalBuildingServicesSeparate)
    return RunDialog_QOR(parent);
  return RunDialog_Room(parent);
}

int CQvDatItemsEvaluate::RunDialog_QOR(HWND parent) {
  const auto* dialogs = InstalledEvaluationDialogs();
  return dialogs != nullptr ? dialogs->RunBuildingServicesDialog(*this, parent) : -1;
}

int CQvDatItemsEvaluate::RunDialog_Room(HWND parent) {
  // The room dialog takes exactly one table: none or two give -1, the same answer as without
  // installed dialogs.
  if (GetTableCount() != 1) return -1;
  const auto* dialogs = InstalledEvaluationDialogs();
  return dialogs != nullptr ? dialogs->RunRoomDialog(*this, parent) : -1;
}

int CQvDatItemsEvaluate::callWait(HWND parent) {
  const auto* dialogs = InstalledEvaluationDialogs();
  // Answers 0 without dialogs, unlike the -1 of the run methods and reloadPreviewDialog.
  return dialogs != nullptr ? dialogs->ToggleWaitWindow(parent) : 0;
}

bool CQvDatItemsEvaluate::InputItemsEvaluateDataDlg(HWND parent) {
  // Nothing is asked for a type past the last one, and true lets the caller go on with the name
  // and note as they are. The same holds without installed dialogs.
  if (static_cast<unsigned int>(m_type) > QvDatTableType::eval2dConcrete) return true;
  const auto* dialogs = InstalledEvaluationDialogs();
  return dialogs != nullptr ? dialogs->AskNameAndNote(*this, parent) : true;
}

void CQvDatItemsEvaluate::removeAllEntPreviewDialog() {
  // Without dialogs the preview calls that return nothing simply have no effect, so drawing code
  // needs no check of its own.
  if (const auto* dialogs = InstalledEvaluationDialogs()) dialogs->RemoveAllFromPreview();
}

void CQvDatItemsEvaluate::addLineToPreviewDialog(double x1, double y1, double x2, double y2, int penStyle,
                                                 float penWidth, int colour) {
  if (const auto* dialogs = InstalledEvaluationDialogs())
    dialogs->AddLineToPreview(x1, y1, x2, y2, penStyle, penWidth, colour);
}

void CQvDatItemsEvaluate::addTextToPreviewDialog(double x, double y, const char* text, double textHeight,
                                                 double widthFactor, int penStyle, float penWidth, int colour,
                                                 QvDatTableType::QvTabAlignment alignment) {
  if (const auto* dialogs = InstalledEvaluationDialogs())
    dialogs->AddTextToPreview(x, y, text, textHeight, widthFactor, penStyle, penWidth, colour, alignment);
}

void CQvDatItemsEvaluate::setStatusPreviewDialog(bool free) {
  if (const auto* dialogs = InstalledEvaluationDialogs()) dialogs->SetPreviewStatus(free);
}

bool CQvDatItemsEvaluate::statusPreviewDialog() {
  const auto* dialogs = InstalledEvaluationDialogs();
  // Without dialogs the preview counts as not free, so a caller waiting for true would wait
  // without end.
  return dialogs != nullptr && dialogs->PreviewStatusIsFree();
}

void CQvDatItemsEvaluate::showPreviewDialog(HWND parent, bool show) {
  if (const auto* dialogs = InstalledEvaluationDialogs()) dialogs->ShowPreview(parent, show);
}

int CQvDatItemsEvaluate::reloadPreviewDialog(CQvDatItemsEvaluate* evaluate) {
  const auto* dialogs = InstalledEvaluationDialogs();
  return dialogs != nullptr ? dialogs->QueuePreviewRebuild(evaluate) : -1;
}

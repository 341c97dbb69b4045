// EvaluationDialogs: what the evaluation needs of its dialogs and of its preview window. The engine declares it and
// the dialogs library implements it (evaluate/ui), so that the engine neither includes nor links the dialogs.
//
// The dialog entry points and the preview members of CQvDatItemsEvaluate (items_evaluate.h) hand their work to the
// dialogs installed in the module. The dialogs library installs its own while the module starts (its static
// initialisation, before any thread of the module runs), once; nothing changes them afterwards. A program that
// links the engine alone has none installed: there is no dialog then, and the members answer as without one
// (RunDialog_QOR and RunDialog_Room -1, callWait 0, InputItemsEvaluateDataDlg true with the name and note
// unchanged, the preview members nothing, false or -1).
#pragma once

#include "evaluate/table_type.h"
#include "win/types.h"

class CQvDatItemsEvaluate;

namespace qor::evaluate {

class EvaluationDialogs {
 public:
  // RunDialog_QOR and RunDialog_Room: the main dialog of the building-services types and of the other types, run
  // until it ends with anything but the table-style request; its end code, or -1 without a dialog.
  virtual int RunBuildingServicesDialog(CQvDatItemsEvaluate& evaluation, HWND parent) const = 0;
  virtual int RunRoomDialog(CQvDatItemsEvaluate& evaluation, HWND parent) const = 0;
  // callWait: opens the wait window (1) or closes it (0).
  virtual int ToggleWaitWindow(HWND parent) const = 0;
  // InputItemsEvaluateDataDlg: the name and note of a saved evaluation; false when cancelled.
  virtual bool AskNameAndNote(CQvDatItemsEvaluate& evaluation, HWND parent) const = 0;

  // The preview window's drawing interface and switches (the preview members of CQvDatItemsEvaluate).
  virtual void RemoveAllFromPreview() const = 0;
  virtual void AddLineToPreview(double x1, double y1, double x2, double y2, int penStyle, float penWidth,
                                int colour) const = 0;
  virtual void AddTextToPreview(double x, double y, const char* text, double textHeight, double widthFactor,
                                int penStyle, float penWidth, int colour,
                                QvDatTableType::QvTabAlignment alignment) const = 0;
  virtual void SetPreviewStatus(bool free) const = 0;
  virtual bool PreviewStatusIsFree() const = 0;
  virtual void ShowPreview(HWND parent, bool show) const = 0;
  virtual int QueuePreviewRebuild(CQvDatItemsEvaluate* evaluation) const = 0;
  // A preview run on the worker has ended (reloadPreviewDlg), failed or not: the preview window is told.
  virtual void PreviewRunEnded() const = 0;

 protected:
  ~EvaluationDialogs() = default;
};

// Installs the module's dialogs; the object lives as long as the module.
void InstallEvaluationDialogs(const EvaluationDialogs& dialogs);
// The module's dialogs; null when none were installed.
const EvaluationDialogs* InstalledEvaluationDialogs();

}  // namespace qor::evaluate

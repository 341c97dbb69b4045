// LibraryDialogs: the library's dialogs and preview window as the engine reaches them (evaluation_dialogs.h): the
// main dialogs with the table-style rounds, the wait window and the name and note of a saved evaluation
// (dialog_entry_points.cpp), and the preview window's drawing interface and switches (preview_statics.cpp). The one
// object is installed while the module starts (dialog_entry_points.cpp).
#pragma once

#include "evaluate/evaluation_dialogs.h"

namespace qor::evaluate::ui {

class LibraryDialogs final : public EvaluationDialogs {
 public:
  int RunBuildingServicesDialog(CQvDatItemsEvaluate& evaluation, HWND parent) const override;
  int RunRoomDialog(CQvDatItemsEvaluate& evaluation, HWND parent) const override;
  int ToggleWaitWindow(HWND parent) const override;
  bool AskNameAndNote(CQvDatItemsEvaluate& evaluation, HWND parent) const override;

  void RemoveAllFromPreview() const override;
  void AddLineToPreview(double x1, double y1, double x2, double y2, int penStyle, float penWidth,
                        int colour) const override;
  void AddTextToPreview(double x, double y, const char* text, double textHeight, double widthFactor, int penStyle,
                        float penWidth, int colour, QvDatTableType::QvTabAlignment alignment) const override;
  void SetPreviewStatus(bool free) const override;
  bool PreviewStatusIsFree() const override;
  void ShowPreview(HWND parent, bool show) const override;
  int QueuePreviewRebuild(CQvDatItemsEvaluate* evaluation) const override;
  void PreviewRunEnded() const override;
};

}  // namespace qor::evaluate::ui

// What the tests of the evaluation's dialogs and pages share: a column of a fixture table, and a stand-in for the
// main dialog that records the evaluation messages (0x8800 to 0x88FF) posted to it.
#pragma once

#include <memory>
#include <vector>

#include "evaluate/column.h"
#include "mfc/dialog.h"
#include "resources/dialog_template.h"

namespace qor::evaluate::ui::test {

inline std::unique_ptr<CQvDatTableColumn> FixtureColumn(unsigned int id, const char* title,
                                                        QvDatTableType::QvCellType type) {
  auto column = std::make_unique<CQvDatTableColumn>(id, 0);
  column->m_title = title;
  column->m_caption = title;
  column->m_cellType = type;
  return column;
}

struct Posted {
  UINT message;
  WPARAM wParam;
  bool operator==(const Posted&) const = default;
};

class RecordingOwner : public CDialog {
 public:
  RecordingOwner() {
    record_.caption = "Evaluation";
    record_.cx = 500;
    record_.cy = 260;
    record_.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
    record_.fontFace = "MS Shell Dlg";
  }
  BOOL Make() { return CreateIndirect(&record_); }
  std::vector<UINT> Messages() const {
    std::vector<UINT> messages;
    for (const Posted& p : posted) messages.push_back(p.message);
    return messages;
  }

  std::vector<Posted> posted;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= 0x8800 && message <= 0x88FF) posted.push_back({message, wParam});
    return CDialog::WindowProc(message, wParam, lParam);
  }
  void OnOK() override {}
  void OnCancel() override {}

 private:
  qor::res::DialogTemplate record_;
};

}  // namespace qor::evaluate::ui::test

// Shared helpers of the editable list view's tests: a fixture that leaves no window behind, and a dialog holding an
// editable list of three columns and three rows whose owner side records the list's private messages and answers
// them as the test says.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "controls/edit_list_ctrl.h"
#include "mfc/afxwin.h"
#include "resources/dialog_template.h"

namespace qor::test {

constexpr int IDC_EDIT_LIST = 1000;

class EditListTest : public ::testing::Test {
 protected:
  // Destroys every window left, empties the queue, frees the temporary objects and restores the driver.
  void TearDown() override;

  CWinApp app_{"Route"};
};

// One private message as the owner got it, with the cell's text at that moment.
struct OwnerCall {
  UINT message;
  HWND hwnd;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  std::string cellText;  // kCellChanged: the list's text of the cell; kCellValidate / kDeleteRequest of a pop-up
                         // entry: the record's text
  int popupHeight = -1;  // the pop-up's height while the owner is told (-1: none open)
  bool fromList = false;  // the record names the list's window
};

// A row object that counts its deletion.
class CountedRow : public EditListCell {
 public:
  CountedRow(int* freed, std::uint32_t flags, std::int32_t mode) : EditListCell(flags, 0, mode), freed_(freed) {}
  ~CountedRow() override { ++*freed_; }

 private:
  int* freed_;
};

// Columns "Size" (0: typed, signed decimal), "Count" (1: typed, digits) and "Material" (2: drop-down list of
// "Steel", "Copper", "PVC", entries 16 pixels high); rows "10", "20", "30".
class CGridDialog : public CDialog {
 public:
  CGridDialog();
  ~CGridDialog() override { DestroyWindow(); }
  // Modeless.
  BOOL Make() { return CreateIndirect(&record_); }

  CEditListCtrl list;
  std::vector<OwnerCall> calls;
  std::map<UINT, LRESULT> answers;  // the answer per message; 1 when not given
  int freedRows = 0;
  // The materials the drop-down cells offer (their fill context kMaterialValues); a cell given the fill context
  // kLongValues offers ten pipe sizes "DN 100" to "DN 109" instead.
  static const std::vector<std::string>& Materials();
  static constexpr std::uint32_t kMaterialValues = 7;
  static constexpr std::uint32_t kLongValues = 10;
  // Filled by OnCancel, while the list still exists.
  std::vector<std::string> columnAtEnd;
  std::vector<int> selectedAtEnd;
  std::vector<UINT> menuCommands;  // commands 500..599 that reached the dialog

  // The centre of a cell in the list's client coordinates, and a point a few pixels inside its right edge.
  CPoint CellCentre(int row, int column);
  CPoint CellRightEnd(int row, int column);
  std::vector<UINT> Messages() const;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  qor::res::DialogTemplate record_;
};

}  // namespace qor::test

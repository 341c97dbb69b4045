// The list port over a list view window ("SysListView32"), through its messages (Windows-1250 texts).
//
// Rows and columns are added at the end. A row without an image (image -1: the module lacks the icon) gets
// I_IMAGENONE, so that the view draws none instead of asking its parent for one (-1 is I_IMAGECALLBACK to the view).
#pragma once

#include <string>

#include "views.h"

namespace qor::itemdb {

class WindowList : public ListControl {
 public:
  // The caller checks the handle first (IsListView).
  explicit WindowList(HWND view) : view_(view) {}

  static bool IsListView(HWND window);

  void Clear() override;
  void AddColumn(const std::string& title, int width) override;
  int AddRow(const std::string& text, int image, LPARAM data) override;
  void SetCell(int row, int column, const std::string& text) override;

 private:
  int ColumnCount();

  HWND view_;
};

}  // namespace qor::itemdb

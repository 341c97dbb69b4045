// A row of square push buttons, one per shown column of a table in the table's column order, that the user
// reorders by dragging a button to another place in the row; a horizontal scroll bar under the buttons pages
// through rows wider than the bar. The bar only reorders its own buttons and reports to its parent window, which maps
// the new order back onto the table's columns:
//   kButtonPressed (0x8015)  wParam: the pressed button's ID   a button was pressed
//   kOrderChanged  (0x8014)                                    a drop changed (or confirmed) the order
// Owner's calling order: Clear, SetCaptions, Fill; after kOrderChanged, GetOrder.
//
// The buttons tell the bar about the left mouse button with kButtonMouse (0x8001, wParam WM_LBUTTONDOWN or
// WM_LBUTTONUP, lParam the button). A button follows the cursor horizontally while dragged; the right button, Esc
// or the loss of the focus put it back where the drag began, and its release then keeps the order. A button never
// takes the default-button style, so the dialog's Enter never lands on it.
#pragma once

#include <memory>
#include <vector>

#include "mfc/arrays.h"
#include "mfc/button.h"
#include "mfc/message_map.h"
#include "mfc/scroll_bar.h"
#include "mfc/wnd.h"

namespace qor::evaluate::ui {

constexpr UINT kButtonMouse = 0x8001;
constexpr UINT kOrderChanged = 0x8014;
constexpr UINT kButtonPressed = 0x8015;

class CColumnOrderButton : public CButton {
 public:
  explicit CColumnOrderButton(int id) : m_id(id) {}

  int m_id;  // the owner's identifier of the button

  bool IsDragging() const { return dragging_; }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  void PostToBar(UINT mouseMessage);
  void PutBack();

  bool dragging_ = false;
  WINDOWPLACEMENT saved_{};
};

class CColumnOrderBar : public CWnd {
 public:
  // The window class a dialog template names for the bar.
  static constexpr const char* kClassName = "ColumnOrderBar";
  // IDs from this on never become buttons.
  static constexpr UINT kIdLimit = 200;

  CColumnOrderBar();
  ~CColumnOrderBar() override;

  // Registers kClassName (a plain window) once for the process.
  static bool RegisterWindowClass();

  void SetCaptions(const CStringArray& captions);
  void Fill(const CUIntArray& ids);
  void GetOrder(CUIntArray& ids) const;
  void Clear();

  int ButtonSize() const { return buttonSize_; }
  int ButtonCount() const { return static_cast<int>(buttons_.size()); }
  CColumnOrderButton& Button(int index) const { return *buttons_[static_cast<size_t>(index)]; }
  CScrollBar& ScrollBar() const { return *scrollBar_; }

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnButtonMouse(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  void CreateButtonWindow(CColumnOrderButton& button, int controlId, const RECT& rect);
  void UpdateScrollRange();
  void Layout();
  void Drop(CColumnOrderButton* dragged);
  // The horizontal centre of a button's client rectangle in the bar's coordinates.
  int CentreOf(const CColumnOrderButton& button) const;

  int buttonSize_ = 40;
  std::unique_ptr<CScrollBar> scrollBar_;
  CStringArray captions_;
  std::vector<std::unique_ptr<CColumnOrderButton>> buttons_;  // display order
};

}  // namespace qor::evaluate::ui

// Small controls of the route module's dialogs: a colour sample (the legend of the preview colours), a help link
// (an underlined blue "?" with a cursor of its own), and a list box whose tooltip shows the text of the item under
// the mouse.
#pragma once

#include "mfc/list_box.h"
#include "mfc/message_map.h"
#include "mfc/static.h"
#include "mfc/string.h"
#include "mfc/tool_tip_ctrl.h"

// A static control filled with one colour.
class ColorSample : public CStatic {
 public:
  explicit ColorSample(COLORREF colour) : Color(colour) {}

  COLORREF Color;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

// An owner-drawn static (its page adds SS_OWNERDRAW) that draws LinkText underlined in blue in its parent's font,
// and shows cursor 1173 of the module's resources.
class HelpLink : public CStatic {
 public:
  // The cursor of the link in the module's resources.
  static constexpr UINT kCursorId = 1173;

  HelpLink();

  void DrawItem(LPDRAWITEMSTRUCT item) override;

  CString LinkText;
  HCURSOR LinkCursor = nullptr;  // a shared resource cursor: never destroyed

 protected:
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};

// A list box with a tooltip (owned by the list box) that shows the text of the item under the mouse. The tooltip is
// made when the list box gets its window (created or subclassed): activated, with the list box as its one tool.
class ToolTipListBox : public CListBox {
 public:
  ToolTipListBox() = default;

  // Relays every message to the tooltip; a mouse move onto an item other than the selected one registers the tool
  // again with that item's text.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CToolTipCtrl ToolTip;
  int LastItem = 0;
  int Reserved = 0;

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void RegisterTool(LPCTSTR text);
};

/*
 * Paints a colour swatch, a link-style help label and a list box whose tooltip shows the text of
 * the item under the mouse. The link does its drawing in DrawItem, which Windows requests once the
 * control has the SS_OWNERDRAW style; the pages add that style as they open. The list box creates
 * its tooltip when it is attached to a window and then feeds it mouse messages from
 * PreTranslateMessage.
 */
#include "route/route_small_controls.h"

#include "mfc/dc.h"
#include "mfc/message_map.h"
#include "mfc/gdi_object.h"
#include "route/route_module_app.h"
#include "win/cursor.h"
#include "win/messages.h"
#include "win/resource.h"

BEGIN_MESSAGE_MAP(ColorSample, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void ColorSample::OnPaint() {
  // CPaintDC validates the update region; without it Windows would go on sending WM_PAINT.
  CPaintDC dc(this);
  CRect rect;
  GetWindowRect(&rect);
  ScreenToClient(&rect);
  dc.FillSolidRect(&rect, Color);
}

BEGIN_MESSAGE_MAP(HelpLink, CStatic)
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

HelpLink::HelpLink() : LinkText("?") {
  const CRouteModuleApp* app = CRouteModuleApp::Current();
  const HINSTANCE resources = app != nullptr && app->ResourceModule != nullptr ? app->ResourceModule
                                                                                : AfxGetResourceHandle();
  LinkCursor = LoadCursorA(resources, MAKEINTRESOURCEA(kCursorId));
}

void HelpLink::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  CWnd* parent = GetParent();
  CFont* base = parent != nullptr ? parent->GetFont() : nullptr;
  if (base == nullptr) base = dc->GetCurrentFont();
  if (base == nullptr) return;
  LOGFONT face{};
  if (base->GetLogFont(&face) == 0) return;
  // The parent's font keeps its face and size; the underline is what marks the text as a link.
  face.lfItalic = FALSE;
  face.lfUnderline = TRUE;
  face.lfStrikeOut = FALSE;
  CFont font;
  if (!font.CreateFontIndirect(&face)) return;
  CFont* old = dc->SelectObject(&font);
  dc->SetTextColor(RGB(0, 0, 255));
  CRect rect(item->rcItem);
  dc->DrawText(LinkText, &rect, DT_LEFT | DT_TOP | DT_SINGLELINE);
  // The old font goes back first, since a font still selected into a device context must not be
  // deleted.
  dc->SelectObject(old);
  font.DeleteObject();
}

BOOL HelpLink::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(LinkCursor);
  // TRUE ends the cursor handling, so the default processing does not put the arrow back.
  return TRUE;
}

BEGIN_MESSAGE_MAP(ToolTipListBox, CListBox)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void ToolTipListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  // A tooltip that already has a window is kept; if creation fails, m_hWnd stays null and
  // PreTranslateMessage skips the tooltip work.
  if (ToolTip.m_hWnd != nullptr || !ToolTip.Create(this)) return;
  ToolTip.Activate(TRUE);
  RegisterTool("");
}

void ToolTipListBox::RegisterTool(LPCTSTR text) { ToolTip.AddTool(this, text); }

BOOL ToolTipListBox::PreTranslateMessage(MSG* pMsg) {
  if (ToolTip.m_hWnd != nullptr) {
    ToolTip.RelayEvent(pMsg);
    if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd == m_hWnd && GetCount() > 0) {
      BOOL outside = FALSE;
      const int item = static_cast<int>(ItemFromPoint(CPoint(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)),
                                                      outside));
      if (item != GetCurSel()) {
        CString text;
        GetText(item, text);
        // The old tool is removed before the new text is registered, so the list box does not
        // gather one tool per item passed over.
        ToolTip.DelTool(this);
        RegisterTool(text);
        LastItem = item;
      }
    }
  }
  return CListBox::PreTranslateMessage(pMsg);
}

void ToolTipListBox::OnLButtonDown(UINT nFlags, CPoint point) { CListBox::OnLButtonDown(nFlags, point); }

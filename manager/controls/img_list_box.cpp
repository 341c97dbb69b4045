/*
 * Paints list entries from the colours of their state and an optional image list whose image size
 * is cached. SetImageList resets that cache and measures; DrawItem measures again while a size is
 * still 0, so a list filled after it was set still gets its images. Each draw goes background,
 * focus rectangle, image, text, and leaves the device context's text colours as it found them.
 */
#include "img_list_box.h"

#include <string>

#include "mfc/dc.h"
#include "win/control_listbox.h"
#include "win/gdi.h"
#include "win/imagelist.h"
#include "win/messages.h"

namespace {

// The longest entry text drawn.
constexpr size_t kTextLimit = 1023;

}  // namespace

IMPLEMENT_DYNCREATE(CImgListBox, CListBox)

CImageList* CImgListBox::SetImageList(CImageList* pImageList) {
  CImageList* previous = m_pImageList;
  m_pImageList = pImageList;
  // Cleared before measuring, since MeasureImages returns early for a missing or empty list and
  // would otherwise leave the previous list's size in use.
  m_imageWidth = 0;
  m_imageHeight = 0;
  MeasureImages();
  return previous;
}

void CImgListBox::MeasureImages() {
  if (m_pImageList == nullptr || m_pImageList->GetSafeHandle() == nullptr) return;
  if (m_pImageList->GetImageCount() <= 0) return;
  CSize size;
  if (!m_pImageList->GetImageSize(&size)) return;
  m_imageWidth = size.cx;
  m_imageHeight = size.cy;
}

void CImgListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  DRAWITEMSTRUCT& item = *lpDrawItemStruct;
  CDC* dc = CDC::FromHandle(item.hDC);
  COLORREF background;
  COLORREF text;
  UINT style;
  if ((item.itemState & ODS_DISABLED) || !IsWindowEnabled()) {
    background = ::GetSysColor(COLOR_INACTIVEBORDER);
    text = ::GetSysColor(COLOR_GRAYTEXT);
    style = ILD_BLEND50;
  } else if (item.itemState & ODS_SELECTED) {
    background = ::GetSysColor(COLOR_HIGHLIGHT);
    text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    style = ILD_TRANSPARENT;
  } else {
    background = ::GetSysColor(COLOR_WINDOW);
    text = ::GetSysColor(COLOR_BTNTEXT);
    style = ILD_NORMAL;
  }
  CRect rect(item.rcItem);
  CBrush brush;
  brush.CreateSolidBrush(background);
  dc->FillRect(&rect, &brush);
  if (item.itemState & ODS_FOCUS) {
    dc->DrawFocusRect(&rect);
    if (!(item.itemState & ODS_SELECTED)) style = ILD_TRANSPARENT;
  }
  // Tested only after the background and focus rectangle are drawn, so an empty box can still show
  // that it has the focus.
  if (static_cast<int>(item.itemID) == -1) return;

  int textLeft = rect.left + 3;
  if (m_pImageList != nullptr && (m_imageWidth == 0 || m_imageHeight == 0)) MeasureImages();
  if (m_pImageList != nullptr && m_imageWidth != 0 && m_imageHeight != 0) {
    const int entryHeight = rect.Height();
    int top = rect.top + 1;
    int height = entryHeight - 2;
    // In an entry 16 pixels high, an image of 10 starts 3 pixels down at full height, while one of
    // 16 starts 1 pixel down and gets a height of 14.
    if (m_imageHeight < entryHeight - 2) {
      top = rect.top + (entryHeight - m_imageHeight) / 2;
      height = m_imageHeight;
    }
    m_pImageList->DrawEx(dc, static_cast<int>(item.itemData), CPoint(rect.left + 3, top),
                         CSize(m_imageWidth, height), background, background, style);
    textLeft = rect.left + m_imageWidth + 6;
  }
  // Without LBS_HASSTRINGS the box stores no text for an entry, so there is nothing to fetch.
  if (!(GetStyle() & LBS_HASSTRINGS) || textLeft >= rect.right) return;
  CString entry;
  GetText(static_cast<int>(item.itemID), entry);
  std::string shown = static_cast<LPCTSTR>(entry);
  if (shown.size() > kTextLimit) shown.resize(kTextLimit);
  const COLORREF oldText = dc->SetTextColor(text);
  const COLORREF oldBack = dc->SetBkColor(background);
  CRect textRect(textLeft, rect.top, rect.right, rect.bottom);
  dc->DrawText(shown.c_str(), static_cast<int>(shown.size()), &textRect,
               DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

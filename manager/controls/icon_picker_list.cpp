/*
 * Draws each entry by loading its icon from the database's module on demand, keeping no icons
 * between draws; without a document or database nothing is painted.
 */
#include "icon_picker_list.h"

#include "db_doc.h"
#include "win/gdi.h"
#include "win/icon.h"
#include "win/metrics.h"
#include "win/resource.h"

IMPLEMENT_DYNAMIC(IconPickerList, CListBox)

BEGIN_MESSAGE_MAP(IconPickerList, CListBox)
  ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

void IconPickerList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  lpMeasureItemStruct->itemWidth = static_cast<UINT>(::GetSystemMetrics(SM_CXICON));
  lpMeasureItemStruct->itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYICON));
}

void IconPickerList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (m_pDocument == nullptr || m_pDocument->m_pDatabase == nullptr) return;
  // An empty list box with the focus asks for entry -1, which has no item data to read.
  if (static_cast<int>(lpDrawItemStruct->itemID) < 0) return;
  HMODULE module = m_pDocument->m_pDatabase->GetResourceModule();
  const WORD id = static_cast<WORD>(lpDrawItemStruct->itemData);
  // Loaded without LR_SHARED, so this copy is owned here and must be destroyed after drawing, or
  // each repaint would leak one.
  HICON icon = static_cast<HICON>(::LoadImageA(module, MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  if (icon == nullptr) return;
  const bool marked = (lpDrawItemStruct->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
  HBRUSH background = ::GetSysColorBrush(marked ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  ::DrawIconEx(lpDrawItemStruct->hDC, lpDrawItemStruct->rcItem.left, lpDrawItemStruct->rcItem.top, icon, 0, 0, 0,
               background, DI_NORMAL);
  ::DestroyIcon(icon);
}

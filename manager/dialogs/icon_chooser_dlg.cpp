/*
 * Shows the icons of the database's resource module by discipline and returns the chosen resource
 * id in m_icon. Fill tests each id in the ranges of the discipline and keeps the ones found as
 * item data, from which the other handlers read the id back. m_icon works both ways: Fill
 * preselects it and OnOK replaces it. Code that refills the list must call OnIconChanged
 * afterwards, because a list box sends no LBN_SELCHANGE for a selection made by SetCurSel.
 */
#include "icon_chooser_dlg.h"

#include "db_doc.h"
#include "dialog_icon.h"
#include "manager_app.h"
#include "mfc/data_exchange.h"
#include "win/metrics.h"
#include "win/resource.h"
#include "win/thread.h"

namespace {

constexpr UINT kTemplate = 144;
constexpr int kDisciplineList = 1056;
constexpr int kIconList = 1054;
constexpr int kCaptionText = 1004;
constexpr int kIdText = 1072;
// Room reserved before a fill: entries and bytes.
constexpr int kReservedEntries = 2000;
constexpr UINT kReservedBytes = 16000;

bool HasIcon(HMODULE module, int id) {
  // An icon loaded by id is stored as a group resource, so that type is looked up; finding it does
  // not load the image.
  return ::FindResourceA(module, MAKEINTRESOURCE(static_cast<WORD>(id)), RT_GROUP_ICON) != nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(IconChooserDlg, CDialog)

BEGIN_MESSAGE_MAP(IconChooserDlg, CDialog)
  ON_CBN_SELCHANGE(kDisciplineList, &IconChooserDlg::OnDisciplineChanged)
  ON_LBN_SELCHANGE(kIconList, &IconChooserDlg::OnIconChanged)
  ON_LBN_DBLCLK(kIconList, &IconChooserDlg::OnIconDoubleClick)
  ON_WM_MEASUREITEM()
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

IconChooserDlg::IconChooserDlg(CWnd* pParentWnd) : CDialog(MAKEINTRESOURCEA(kTemplate), pParentWnd) {}

void IconChooserDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kDisciplineList, m_disciplines);
  DDX_Control(pDX, kIconList, m_icons);
}

// The result is both a position in the discipline list and a case of IdRanges, so all three must
// keep the same order. An unknown letter, or '\0' without a document, gives 4, the widest choice.
int IconChooserDlg::DisciplineOf(char letter) {
  switch (letter) {
    case 'Z': return 0;
    case 'T': return 1;
    case 'V': return 2;
    case 'E': return 3;
    default: return 4;
  }
}

std::vector<std::pair<int, int>> IconChooserDlg::IdRanges(int discipline) {
  switch (discipline) {
    case 0: return {{5000, 5999}};
    case 1: return {{6000, 6999}};
    case 2: return {{7000, 7999}};
    case 3: return {{8000, 9999}};
    default: return {{0, 499}, {5000, 9999}, {32500, 32767}};
  }
}

std::string IconChooserDlg::IconCaption(HMODULE module, int iconId) {
  char text[256] = {};
  if (::LoadStringA(module, static_cast<UINT>(iconId), text, sizeof text) > 0) return text;
  // Without a string of its own, an icon takes the one of its thousand: 6123 / 1000 * 1000 is
  // 6000.
  if (::LoadStringA(module, static_cast<UINT>(iconId / 1000 * 1000), text, sizeof text) > 0) return text;
  return "";
}

HMODULE IconChooserDlg::IconModule() const {
  if (m_pDocument == nullptr || m_pDocument->m_pDatabase == nullptr) return nullptr;
  return m_pDocument->m_pDatabase->GetResourceModule();
}

BOOL IconChooserDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  qor::manager::SetManagerDialogIcon(*this);
  m_icons.m_pDocument = m_pDocument;
  m_icons.SetColumnWidth(::GetSystemMetrics(SM_CXICON));
  const int discipline = DisciplineOf(m_pDocument != nullptr ? m_pDocument->m_databaseCode[0] : '\0');
  m_disciplines.SetCurSel(discipline);
  Fill(discipline);
  OnIconChanged();
  return TRUE;
}

void IconChooserDlg::Fill(int discipline) {
  m_icons.ResetContent();
  HMODULE module = IconModule();
  if (module == nullptr) return;
  m_icons.InitStorage(kReservedEntries, kReservedBytes);
  HANDLE thread = ::GetCurrentThread();
  // The old priority is put back after the loop, so an early return added between the two calls
  // would leave the thread raised. The return for a missing module comes before the change.
  const int priority = ::GetThreadPriority(thread);
  ::SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
  // Redrawing is held back so that the list does not repaint for each of the many entries added.
  m_icons.SetRedraw(FALSE);
  for (const auto& [first, last] : IdRanges(discipline)) {
    for (int id = first; id <= last; ++id) {
      if (!HasIcon(module, id)) continue;
      const int at = m_icons.AddString("");
      if (at >= 0) m_icons.SetItemData(at, static_cast<DWORD_PTR>(id));
      // If m_icon lies outside the ranges shown, nothing is selected and OnIconChanged clears both
      // texts.
      if (id == m_icon) m_icons.SetCurSel(at);
    }
  }
  m_icons.SetRedraw(TRUE);
  ::SetThreadPriority(thread, priority);
}

void IconChooserDlg::OnDisciplineChanged() {
  Fill(m_disciplines.GetCurSel());
  OnIconChanged();
}

void IconChooserDlg::OnIconChanged() {
  const int caret = m_icons.GetCurSel();
  if (caret < 0) {
    SetDlgItemText(kCaptionText, "");
    SetDlgItemText(kIdText, "");
    return;
  }
  const int id = static_cast<int>(m_icons.GetItemData(caret));
  SetDlgItemText(kCaptionText, IconCaption(IconModule(), id).c_str());
  SetDlgItemText(kIdText, std::to_string(id).c_str());
}

void IconChooserDlg::OnIconDoubleClick() {
  CPoint cursor;
  ::GetCursorPos(&cursor);
  m_icons.ScreenToClient(&cursor);
  // ItemFromPoint names the nearest item even for a point beside the list, so the flag decides
  // whether the double click counts as OK.
  BOOL outside = TRUE;
  m_icons.ItemFromPoint(cursor, outside);
  if (!outside) OnOK();
}

// The icon list is measured while the dialog makes it, before it is bound to its object.
void IconChooserDlg::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (nIDCtl == kIconList) {
    m_icons.MeasureItem(lpMeasureItemStruct);
    return;
  }
  CDialog::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
}

void IconChooserDlg::OnOK() {
  const int caret = m_icons.GetCurSel();
  // With nothing selected, m_icon keeps the value it came with, though the dialog still ends with
  // IDOK.
  if (caret >= 0) m_icon = static_cast<int>(m_icons.GetItemData(caret));
  EndDialog(IDOK);
}

BOOL IconChooserDlg::OnHelpInfo(HELPINFO* info) { return HelpOnDialog(info); }

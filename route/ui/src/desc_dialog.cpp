/*
 * Lets the user tick six description options and pick a prefix from a history list. Flags carries
 * the ticks in and, after OK, out again; the prefix goes through the caller's string, which the
 * dialog holds by reference, so that string must outlive it. OnOK stores only the ticks: the
 * prefix is stored by SaveLastPrefix, which neither closing handler calls.
 */
#include "route/desc_dialog.h"

#include <algorithm>
#include <string>

#include "controls/combo_list.h"
#include "route/route_module_app.h"
#include "route/route_settings.h"
#include "win/control_button.h"
#include "win/resource.h"

IMPLEMENT_DYNAMIC(CDescDlg, CDialog)

BEGIN_MESSAGE_MAP(CDescDlg, CDialog)
  ON_BN_CLICKED(CDescDlg::kPrefixCheck, &CDescDlg::OnPrefixCheck)
END_MESSAGE_MAP()

CDescDlg::CDescDlg(CWnd* routeDialog, std::string& lastPrefix)
    : CDialog(kTemplateId, routeDialog), lastPrefix_(lastPrefix) {
  Icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kIconId));
}

BOOL CDescDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(Icon, TRUE);
  SetIcon(Icon, FALSE);
  // Bit n of Flags belongs to check box n, counted from 0: Flags 5 (binary 101) ticks the first
  // and the third.
  for (int bit = 0; bit < 6; ++bit) CheckDlgButton(kChecks[bit], (Flags >> bit) & 1u);
  if (PrefixBox.m_hWnd == nullptr) PrefixBox.SubclassDlgItem(kPrefixBox, this);
  PrefixBox.AttachHistory(GetSettingsPath().c_str(), MakeRouteIniKey("HIST_PREFIX").c_str(), kPrefixHistoryCount);
  PrefixBox.InsertString(0, "");
  SelectIniValueInCombo("LAST_PREFIX", PrefixBox);
  PrefixBox.EnableWindow(IsDlgButtonChecked(kPrefixCheck) != 0);
  return TRUE;
}

void CDescDlg::OnPrefixCheck() { PrefixBox.EnableWindow(IsDlgButtonChecked(kPrefixCheck) != 0); }

// A selected list entry wins over text, which counts only when nothing is selected; with neither,
// an empty prefix is stored.
void CDescDlg::SaveLastPrefix(const char* text) {
  lastPrefix_.clear();
  int selected = PrefixBox.GetCurSel();
  if (selected >= 0 && PrefixBox.GetCount() > 0) {
    selected = std::min(selected, PrefixBox.GetCount() - 1);
    CString entry;
    PrefixBox.GetLBText(selected, entry);
    lastPrefix_ = static_cast<LPCSTR>(entry);
  } else if (text != nullptr) {
    lastPrefix_ = text;
    const int equal = qor::controls::FindEntryExact(PrefixBox, text);
    if (equal >= 0) PrefixBox.SetCurSel(equal);
  }
  // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
  static_cast<void>(WriteRouteSetting("LAST_PREFIX", lastPrefix_.c_str()));
}

void CDescDlg::OnOK() {
  std::uint32_t flags = 0;
  for (int bit = 0; bit < 6; ++bit) {
    // The keys count from 1 and the bits from 0: bit 0 is kept as DESC_CHECK1.
    const bool checked = IsDlgButtonChecked(kChecks[bit]) == BST_CHECKED;
    // Kept with the command's settings, whose commit tells the user of a failure (RouteSettingsOnce).
    static_cast<void>(WriteRouteSetting("DESC_CHECK" + std::to_string(bit + 1), checked ? "1" : "0"));
    if (checked) flags |= 1u << bit;
  }
  Flags = flags;
  EndDialog(1);
}

void CDescDlg::OnCancel() { EndDialog(2); }

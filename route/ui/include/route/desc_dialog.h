// CDescDlg: the description settings of the route's section labels (template 105, opened by the route dialog's
// button 1169). Six options (check boxes 1171, 1172, 1173, 1174, 1175 and 1184: bits 0 to 5 of Flags, stored as
// DESC_CHECK1 .. DESC_CHECK6 by OK) and the label prefix (box 1177, a free-text RouteNumberCombo with the history
// HIST_PREFIX of 10 entries; stored as LAST_PREFIX each time the box loses the focus, so Cancel keeps a prefix that
// was typed and left). All keys are in [ROUTEV] of "QOR.INI", through MakeRouteIniKey.
//
// The route dialog sets Flags, runs the dialog modally and takes Flags back on 1 (OK); Cancel ends with 2. The
// prefix text it is given is borrowed: the route dialog's own LastPrefix, which must outlive the dialog.
#pragma once

#include <cstdint>
#include <string>

#include "mfc/dialog.h"
#include "route/route_number_combo.h"
#include "route/route_value_targets.h"

class CDescDlg : public CDialog, public RoutePrefixTarget {
  DECLARE_DYNAMIC(CDescDlg)

 public:
  static constexpr UINT kTemplateId = 105;
  static constexpr UINT kIconId = 1013;
  static constexpr int kPrefixBox = 1177;
  static constexpr int kPrefixCheck = 1184;
  // The check boxes of bits 0 to 5.
  static constexpr int kChecks[6] = {1171, 1172, 1173, 1174, 1175, kPrefixCheck};
  static constexpr int kPrefixHistoryCount = 10;

  CDescDlg(CWnd* routeDialog, std::string& lastPrefix);

  // Stores the prefix: the selected entry of the prefix box (an index beyond the list is its last entry), else the
  // typed text (selecting an equal entry); then LAST_PREFIX.
  void SaveLastPrefix(const char* text) override;

  std::uint32_t Flags = 0;
  RouteNumberCombo PrefixBox{24, -1};
  HICON Icon = nullptr;  // a shared resource icon: never destroyed

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnPrefixCheck();
  DECLARE_MESSAGE_MAP()

 private:
  std::string& lastPrefix_;
};

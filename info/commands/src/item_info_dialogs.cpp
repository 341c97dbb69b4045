/*
 * Runs the item information dialog and the item text list, and opens the module's help for them.
 * The information dialog lists the pairs it was given in a drawing view or a database view; Fill
 * rebuilds the list from the pairs and the radio buttons at the start and on each change of view.
 * The buttons end the dialog with a result for the caller, and the edit button also sends the
 * follow-up command for the ID in theItemInfo.
 */
#include "info/item_info_dialogs.h"

#include <string>

#include "host_api/host_binding.h"
#include "host_api/host_interface.h"
#include "info/context_help.h"
#include "info/edit_item_handover.h"
#include "info/info_module_app.h"
#include "info/module_context.h"
#include "info/setting_number.h"
#include "mfc/data_exchange.h"
#include "mfc/message_map.h"
#include "win/codepage.h"
#include "win/help.h"
#include "win/profile.h"

namespace {

constexpr int kList = 1000;
constexpr int kDrawingView = 1001;
constexpr int kDatabaseView = 1002;
constexpr int kEditButton = 1003;
constexpr int kHelpButton = 1005;
constexpr int kNextButton = 3013;
constexpr UINT kKeyColumn = 18;
constexpr UINT kValueColumn = 19;
constexpr char kHelpTopic[] = "::/zdroje\\informace_o_prvku.htm";

void SetModuleIcon(CDialog& dialog) {
  if (const CInfoModuleApp* app = CInfoModuleApp::Current(); app != nullptr && app->m_moduleIcon != nullptr) {
    dialog.SetIcon(app->m_moduleIcon, TRUE);
    dialog.SetIcon(app->m_moduleIcon, FALSE);
  }
}

// The name a key is listed under; empty when the pair is not listed.
std::string DisplayName(const std::string& key) {
  // The default "." stands for a missing entry, which keeps it apart from an entry that is present
  // but empty.
  auto info = [&] {
    char name[120] = {};
    GetPrivateProfileStringA("INFO", key.c_str(), ".", name, sizeof name, theModuleContext.setPath.c_str());
    return std::string(name);
  };
  // Keys with a leading underscore are listed only if the settings name them. Other keys of up to
  // two characters fall back to themselves, and longer ones are shown without a lookup: with no
  // entries "_DIM" is hidden, while "AB" and "ABC" appear as they are. An empty entry hides a key
  // that is looked up.
  if (!key.empty() && key[0] == '_') {
    std::string name = info();
    return name == "." ? std::string() : name;
  }
  if (key.size() > 2) return key;
  std::string name = info();
  return name == "." ? key : name;
}

}  // namespace

bool ShowHelpPopup(HWND window, UINT context, POINT at) {
  const std::string& help = theModuleContext.helpPath;
  if (help.empty()) return false;
  ShowHelpPopup(help, context, window, window, at);
  return true;
}

bool ShowHelpTopic(HWND window, const char* topic) {
  const std::string& help = theModuleContext.helpPath;
  if (help.empty()) return false;
  // The topic begins with "::/", so appending it to the help file's path addresses a page inside
  // that file.
  HtmlHelpA(window, (help + topic).c_str(), HH_DISPLAY_TOPIC, 0);
  return true;
}

bool ShowHelpFile(HWND window, UINT winHelpContext) {
  const std::string& help = theModuleContext.helpPath;
  if (help.empty()) return false;
  // The context number is used for WinHelp files only; an HTML help file opens without it.
  if (IsHtmlHelpFile(help)) {
    HtmlHelpA(window, help.c_str(), HH_DISPLAY_TOPIC, 0);
  } else {
    WinHelpA(window, help.c_str(), HELP_CONTEXT, winHelpContext);
  }
  return true;
}

// --- The information dialog ---

BEGIN_MESSAGE_MAP(ItemInfoDialog, CDialog)
  ON_BN_CLICKED(kDatabaseView, &ItemInfoDialog::OnDatabaseView)
  ON_BN_CLICKED(kDrawingView, &ItemInfoDialog::OnDrawingView)
  ON_BN_CLICKED(kEditButton, &ItemInfoDialog::OnEditItem)
  ON_WM_HELPINFO()
  ON_BN_CLICKED(kHelpButton, &ItemInfoDialog::OnHelpPage)
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &ItemInfoDialog::OnKeepFocus)
  ON_BN_CLICKED(IDOK, &ItemInfoDialog::OnClose1)
  ON_BN_CLICKED(kNextButton, &ItemInfoDialog::OnNextItem)
  ON_NOTIFY(LVN_ITEMCHANGED, kList, &ItemInfoDialog::OnItemChanged)
END_MESSAGE_MAP()

void ItemInfoDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
  DDX_Radio(pDX, kDrawingView, m_drawingView);
  DDX_Radio(pDX, kDatabaseView, m_databaseView);
}

BOOL ItemInfoDialog::OnInitDialog() {
  // The base class runs the data exchange that attaches m_list to its control, so the list cannot
  // be used before this call.
  CDialog::OnInitDialog();
  SetModuleIcon(*this);
  m_list.SetExtendedStyle(LVS_EX_INFOTIP | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
  CString key, value;
  key.LoadString(kKeyColumn);
  value.LoadString(kValueColumn);
  m_list.InsertColumn(0, key, LVCFMT_LEFT, 145);
  m_list.InsertColumn(1, value, LVCFMT_LEFT, 280);
  if (CWnd* edit = GetDlgItem(kEditButton); edit != nullptr) edit->EnableWindow(!m_editUnavailable);
  Fill();
  return TRUE;
}

void ItemInfoDialog::Fill() {
  // Fetches the radio buttons into the members, so a handler has to set the buttons before it
  // calls Fill.
  UpdateData(TRUE);
  m_list.DeleteAllItems();
  // DDX_Radio stores the index of the checked button within its group, or -1 for none; 0 therefore
  // means that this button is on.
  const bool databaseView = m_databaseView == 0;
  const int showAll = WholeSetting("PROPS", "SHOW_ALL", 1, theModuleContext.iniPath);
  bool databasePart = false;
  int written = 0;
  for (const KeyValue& pair : pairs_.pairs()) {
    if (pair.key == "*") {
      databasePart = true;
      continue;
    }
    // The first two rows written appear in both views, so the item stays recognisable. With the
    // pairs ID, A, B, *, N, all named and filled, the database view shows ID, A and N. Pairs that
    // were skipped do not count towards the two.
    if (written >= 2 && databasePart != databaseView) continue;
    const std::string name = DisplayName(pair.key);
    if (name.empty()) continue;
    if (showAll == 0 && pair.value.empty()) continue;
    const int row = m_list.InsertItem(written, name.c_str());
    m_list.SetItemText(row, 1, pair.value.c_str());
    ++written;
  }
}

void ItemInfoDialog::OnDrawingView() {
  // Clears the other view's button as well; Fill then reads the new state back from the controls.
  CheckRadioButton(kDrawingView, kDatabaseView, kDrawingView);
  Fill();
}

void ItemInfoDialog::OnDatabaseView() {
  CheckRadioButton(kDrawingView, kDatabaseView, kDatabaseView);
  Fill();
}

void ItemInfoDialog::OnEditItem() {
  // EndDialog only marks the dialog as finished, so the rest of this handler still runs before
  // DoModal returns.
  EndDialog(kEditItem);
  const Export2D* host = GetHostExports();
  std::string& id = theItemInfo.editItemId;
  if (host == nullptr) return;
  if (id.size() >= 8) id[7] = '-';
  // Row 4 is the edit row. An empty ID passes '\0', which has no column and yields no command.
  const std::optional<int> code = FollowUpCode(4, id.empty() ? '\0' : id[0], host->IsLT != 0);
  // The ID has to be written before the command is sent, and a failed write holds the command
  // back.
  if (!WriteEditItemId(id.c_str()) || !code) return;
  if (host->IsLT != 0) {
    if (theModuleContext.WriteAcadEnvStr != nullptr) {
      theModuleContext.WriteAcadEnvStr("IDCMD", std::to_string(*code).c_str());
    }
  } else if (theModuleContext.VMCommand != nullptr) {
    theModuleContext.VMCommand(*code);
  }
}

BOOL ItemInfoDialog::OnHelpInfo(HELPINFO* info) {
  // Without a help file the request goes to the base class.
  if (theModuleContext.helpPath.empty() || info == nullptr) return CDialog::OnHelpInfo(info);
  UINT context = 0;
  switch (info->iCtrlId) {
    case kDrawingView: context = 132; break;
    case kDatabaseView: context = 133; break;
    case kEditButton: context = 134; break;
    default: break;
  }
  // The three controls with a topic of their own get a popup at the mouse position; elsewhere the
  // help file is opened.
  if (context != 0) return ShowHelpPopup(m_hWnd, context, info->MousePos);
  return ShowHelpFile(m_hWnd, 135);
}

void ItemInfoDialog::OnHelpPage() { ShowHelpTopic(m_hWnd, kHelpTopic); }

LRESULT ItemInfoDialog::OnKeepFocus(WPARAM, LPARAM) { return 1; }

void ItemInfoDialog::OnClose1() { EndDialog(IDOK); }

void ItemInfoDialog::OnNextItem() { EndDialog(kNextItem); }

void ItemInfoDialog::OnItemChanged(NMHDR*, LRESULT* result) { *result = 0; }

// --- The item text list ---

BEGIN_MESSAGE_MAP(CItemTextListDlg, CDialog)
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &CItemTextListDlg::OnKeepFocus)
END_MESSAGE_MAP()

void CItemTextListDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 1022, m_list);
  // On OK the selected line is copied into m_text, where ReadEntity picks it up after the window
  // is gone.
  DDX_LBString(pDX, 1022, m_text);
}

BOOL CItemTextListDlg::PreTranslateMessage(MSG* msg) { return CDialog::PreTranslateMessage(msg); }

BOOL CItemTextListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetModuleIcon(*this);
  return TRUE;
}

LRESULT CItemTextListDlg::OnKeepFocus(WPARAM, LPARAM) { return 1; }

/*
 * Runs the settings page for the view: hardware use, line type, colour, background and two check
 * boxes. OnInitDialog turns stored names and numbers into list selections, and Save turns the
 * selections back into stored values. lineTypeRead_ carries the stored line type from one to the
 * other, so that a name the list lacks is not lost. The page has no number boxes, so the dialog
 * saves it without a check beforehand.
 */
#include "cut/page_view.h"

#include "cut/context_help.h"
#include "cut/qor_ini_keys.h"
#include "cut/settings_lists.h"
#include "info/info_module_app.h"
#include "info/module_context.h"
#include "scene/use_hardware.h"
#include "win/codepage.h"
#include "win/control_button.h"
#include "win/control_combobox.h"

namespace {

constexpr int kLineType = 1013;
constexpr int kColour = 1012;
constexpr int kBackground = 1034;
constexpr int kCatalogue = 1036;
constexpr int kHardware = 5009;
constexpr int kDimDialog = 1037;
constexpr int kNoColourEntry = 8;
constexpr int kProfileBuffer = 260;

constexpr HelpContextRange kHelp[] = {{1008, 1008, 50}, {5009, 5009, 50}, {1012, 1013, 51},
                                      {3004, 3004, 51}, {3006, 3006, 51}, {3008, 3008, 51}};

// A negative entry, meaning no selection, gives an empty text without asking the list.
CString EntryText(CComboBoxEx& list, int entry) {
  CString text;
  if (entry >= 0) list.GetLBText(entry, text);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPage4Set, CPropertyPage)
  ON_CBN_SELCHANGE(kColour, &CPage4Set::OnListChanged)
  ON_CBN_SELCHANGE(kLineType, &CPage4Set::OnListChanged)
  ON_WM_HELPINFO()
END_MESSAGE_MAP()

BOOL CPage4Set::OnInitDialog() {
  lineType_.SubclassDlgItem(kLineType, this);
  colour_.SubclassDlgItem(kColour, this);
  background_.SubclassDlgItem(kBackground, this);
  hardwareBox_.SubclassDlgItem(kHardware, this);
  CPropertyPage::OnInitDialog();

  CheckDlgButton(kHardware, ReadUseHardware() ? BST_CHECKED : BST_UNCHECKED);
  CInfoModuleApp* app = CInfoModuleApp::Current();
  if (app != nullptr) colour_.SetImageList(&app->m_colourImages);
  FillColorList(colour_, 1);
  colour_.SetCurSel(0);
  if (app != nullptr) lineType_.SetImageList(&app->m_lineTypeImages);
  FillLineTypeList(lineType_);
  lineType_.SetCurSel(0);

  // The two special names are matched without regard to case and sit at entries 0 and 1; other
  // names are looked up in the list. For an unknown name FindStringExact gives -1, which clears
  // the selection, and Save then writes lineTypeRead_ back unchanged.
  lineTypeRead_ = ReadKey(kOverLineType);
  if (qor::win::EqualNoCase(lineTypeRead_, "ByLayer")) {
    lineType_.SetCurSel(0);
  } else if (qor::win::EqualNoCase(lineTypeRead_, "ByBlock")) {
    lineType_.SetCurSel(1);
  } else {
    lineType_.SetCurSel(lineType_.FindStringExact(-1, lineTypeRead_.c_str()));
  }
  const int colour = ReadKeyInt(kOverLineColor);
  // Two stored numbers are not list positions: "no colour" sits at entry 8 and by-layer at entry
  // 0. Any other number is its own entry index, so 3 selects entry 3.
  colour_.SetCurSel(colour == kNoColourNumber ? kNoColourEntry : colour == kColourByLayer ? 0 : colour);

  if (app != nullptr) background_.SetImageList(&app->m_colourImages);
  FillBackgroundList(background_);
  // Here -1 is a usable value: it clears the selection, and Save writes -1 again when nothing is
  // selected.
  background_.SetCurSel(ReadKeyInt(kViewBgColor));
  CheckDlgButton(kCatalogue, ReadKeyInt(kPluvekCat) != 0 ? BST_CHECKED : BST_UNCHECKED);

  // The profile's "Dat" folder; none when the host gives no profile folder.
  char profile[kProfileBuffer] = {};
  if (theModuleContext.GetProfilePath != nullptr) theModuleContext.GetProfilePath(0, profile, kProfileBuffer);
  std::string folder = profile;
  // The separator is added only when it is absent: both "D:\Prof" and "D:\Prof\" become
  // "D:\Prof\Dat\". An empty profile stays empty, so that "Dat\" is never passed on as a relative
  // folder.
  if (!folder.empty()) {
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    folder += "Dat\\";
  }
  dimDialog_.SetFolder(folder.c_str());
  CheckDlgButton(kDimDialog, dimDialog_.IsShown() != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// After a pick in the colour or line type list the focus moves from the list to the page. The
// background list is not in the message map and keeps it.
void CPage4Set::OnListChanged() { SetFocus(); }

BOOL CPage4Set::OnHelpInfo(HELPINFO* info) {
  return ShowContextHelp(info, kHelp, HelpPoint::kCursor, true) ? TRUE : CPropertyPage::OnHelpInfo(info);
}

bool CPage4Set::Save() {
  bool written = true;
  WriteUseHardware(IsDlgButtonChecked(kHardware) == BST_CHECKED ? 1 : 0);
  const int type = lineType_.GetCurSel();
  // Entries 0 and 1 are written under their fixed names, not under the text the list displays;
  // later entries are written by their text. With no selection the name read at the start is kept.
  written &= WriteKey(kOverLineType, type == 0   ? std::string("ByLayer")
                          : type == 1 ? std::string("ByBlock")
                          : type > 1  ? std::string(EntryText(lineType_, type))
                                      : lineTypeRead_);
  const int colour = colour_.GetCurSel();
  written &=
      WriteKey(kOverLineColor, std::to_string(static_cast<int>(colour_.GetItemData(colour >= 0 ? colour : 0))));
  const int background = background_.GetCurSel();
  written &= WriteKey(kViewBgColor,
                      std::to_string(background >= 0 ? static_cast<int>(background_.GetItemData(background)) : -1));
  written &= WriteKey(kPluvekCat, IsDlgButtonChecked(kCatalogue) == BST_CHECKED ? "1" : "0");
  written &= dimDialog_.SetShown(IsDlgButtonChecked(kDimDialog) == BST_CHECKED ? 1 : 0);
  return written;
}

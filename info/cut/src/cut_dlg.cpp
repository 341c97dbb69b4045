#include "cut/cut_dlg.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cut/color_number_dlg.h"
#include "cut/cut_pages.h"
#include "cut/page_item_texts.h"
#include "cut/qor_ini_keys.h"
#include "cut/settings_history.h"
#include "cut/settings_lists.h"
#include "host_api/host_interface.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "mfc/data_exchange.h"
#include "settings/settings_store_reg.h"
#include "win/codepage.h"
#include "win/help.h"

namespace {

constexpr int kTabCaption = 77;
constexpr int kForcedRise = 100;
constexpr int kLeftOut = 111;
constexpr int kUnknownItems = 112;
constexpr int kUnusableValues = 113;
constexpr int kWithoutParts = 125;
constexpr int kJoining = 135;
constexpr int kNoInlet = 136;
constexpr int kNoLine = 137;
// How much of a list of items a message names (the text of a message box holds 1023 characters).
constexpr std::size_t kListLength = 800;
constexpr int kCutCaption = 90;
constexpr int kErrorCaption = 1;
constexpr const char* kPlacement = "Placement";
constexpr const char* kHelpTopic = "::/zdroje\\kanalizace-rez.htm";
constexpr int kTitleLength = 7;
constexpr int kHistoryEntries = 4;
constexpr int kNumberBoxes[] = {CPage3::kHeight1, CPage3::kHeight2, CPage3::kBedding, CPage3::kAbsoluteLevel};
constexpr const char* kNumberHistories[] = {"ComboHeight1", "ComboHeight2", "HloubkaPodsypu", "AbsolutniVyska"};

// The options ticked by a key's flag and written back as "%d" of their state, in the order they are written. The
// level kind (the first button of its radio pair) is read by its lowest bit apart.
constexpr std::pair<const IniKey*, int> kOptionBoxes[] = {
    {&kCutTitleOn, CPage3::kTitleOn},       {&kCutTable, CPage3::kTable},
    {&kCutTableMaterial, CPage3::kTableMaterial}, {&kCutTableLength, CPage3::kTableLength},
    {&kCutTableSlope, CPage3::kTableSlope}, {&kCutExcavation, CPage3::kExcavation},
    {&kCutPipeInvert, CPage3::kPipeInvert}, {&kCutTerrain, CPage3::kTerrain},
    {&kCutRelativeHeight, CPage3::kRelative}, {&kCutSigns, CPage3::kSigns},
    {&kCutAltitude, CPage3::kAltitude},
};

bool IsHtmlHelp(const std::string& file) {
  return file.size() >= 3 && qor::win::EqualNoCase(std::string_view(file).substr(file.size() - 3), "CHM");
}

const char* Flag(bool on) { return on ? "1" : "0"; }

// The names joined by ", "; a list longer than a message holds names the rest by their count ("and 12 more").
std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0 && list.size() + names[i].size() > kListLength) {
      return list + ", and " + std::to_string(names.size() - i) + " more";
    }
    list += (i > 0 ? ", " : "") + names[i];
  }
  return list;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQorCutDlg, CDialog)
  ON_WM_DESTROY()
  ON_NOTIFY(TCN_SELCHANGE, CQorCutDlg::kTabs, &CQorCutDlg::OnTabChanged)
  ON_COMMAND(CQorCutDlg::kMouseNoneCommand, &CQorCutDlg::OnMouseNone)
  ON_COMMAND(CQorCutDlg::kMousePanCommand, &CQorCutDlg::OnMousePan)
  ON_COMMAND(CQorCutDlg::kMouseTurnCommand, &CQorCutDlg::OnMouseTurn)
  ON_COMMAND(CQorCutDlg::kMouseZoomCommand, &CQorCutDlg::OnMouseZoom)
  ON_COMMAND(CQorCutDlg::kStandardViewCommand, &CQorCutDlg::OnStandardView)
  ON_WM_HELPINFO()
  ON_BN_CLICKED(CQorCutDlg::kHelpButton, &CQorCutDlg::OnHelpButton)
  ON_WM_SIZE()
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &CQorCutDlg::OnKeepFocus)
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CQorCutDlg::CQorCutDlg(const char* layer, CWnd* parent)
    : CDialog(kTemplate, parent), layerName(layer != nullptr ? layer : "") {}

CQorCutDlg::~CQorCutDlg() = default;

void CQorCutDlg::DoDataExchange(CDataExchange* exchange) {
  CDialog::DoDataExchange(exchange);
  DDX_Control(exchange, IDOK, ok_);
  DDX_Control(exchange, kHelpButton, help_);
  DDX_Control(exchange, kTabs, tabs_);
}

CDialog* CQorCutDlg::Page(int index) const {
  switch (index) {
    case 0: return page1_.get();
    case 1: return page2_.get();
    case 2: return page3_.get();
    default: return nullptr;
  }
}

void CQorCutDlg::AddTab(int index) { tabs_.InsertItem(index, ModuleString(kTabCaption + index)); }

bool CQorCutDlg::ShowPage(int index) {
  if (index == -1) index = tabs_.GetCurSel();
  CPropertyPage* page = nullptr;
  switch (index) {
    case 0:
      if (page1_ == nullptr) (page1_ = std::make_unique<CPage1>())->SetWindow(this);
      page = page1_.get();
      break;
    case 1:
      if (page2_ == nullptr) (page2_ = std::make_unique<CPage2>())->SetWindow(this);
      page = page2_.get();
      break;
    case 2:
      if (page3_ == nullptr) (page3_ = std::make_unique<CPage3>())->SetWindow(this);
      page = page3_.get();
      break;
    default: return true;
  }
  if (page->m_hWnd != nullptr) return true;
  if (!page->Create(this)) return true;
  page->ModifyStyle(WS_CAPTION, 0);
  page->ModifyStyleEx(WS_EX_DLGMODALFRAME, 0);
  CRect area;
  tabs_.GetWindowRect(&area);
  ScreenToClient(&area);
  tabs_.AdjustRect(FALSE, &area);
  page->MoveWindow(&area);
  return true;
}

BOOL CQorCutDlg::OnInitDialog() {
  initialising_ = true;
  CDialog::OnInitDialog();
  // Without a line nothing can be drawn: OK, which would report it done, stays greyed and the window says why.
  ok_.EnableWindow(items.startGiven && !items.NoLine());
  if (const int error = items.ResolveItems(database); error != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "Error %d /GetIndexIDI (-1)/", error);
    ShowMessage(m_hWnd, text, ModuleString(kErrorCaption), 0);
  }
  if (items.NoLine()) Tell(kNoLine, "");
  if (!items.LeftOut().empty()) Tell(kLeftOut, NameList(items.LeftOut()));
  if (!items.Joining().empty()) Tell(kJoining, NameList(items.Joining()));
  if (!items.NoInlet().empty()) Tell(kNoInlet, NameList(items.NoInlet()));
  if (!items.UnknownItems().empty()) Tell(kUnknownItems, NameList(items.UnknownItems()));
  if (!items.UnusableValues().empty()) Tell(kUnusableValues, NameList(items.UnusableValues()));
  if (!items.WithoutParts().empty()) Tell(kWithoutParts, NameList(items.WithoutParts()));
  SetModuleIcon(*this);
  for (int i = 0; i < kPageCount; ++i) {
    AddTab(i);
    ShowPage(i);
  }
  LoadSettings();
  tabs_.SetCurSel(0);
  ApplyPage(0);

  layout_.CaptureInitialSize(this);
  layout_.AddItem(&tabs_, anchorTop | anchorLeft | anchorBottom | anchorRight, false);
  for (int id : {IDOK, IDCANCEL, kHelpButton}) layout_.AddItem(GetDlgItem(id), anchorBottom | anchorRight, false);
  for (int i = 0; i < kPageCount; ++i) {
    if (CDialog* page = Page(i); page != nullptr && page->m_hWnd != nullptr) {
      layout_.AddItem(page, anchorTop | anchorLeft | anchorBottom | anchorRight, false);
    }
  }
  SavePlacement(false);

  tabs_.SetCurSel(0);
  ApplyPage(0);
  initialising_ = false;
  SetUpPreview();
  TellForcedRise();
  // The set-up lists the items with their levels; where it did not, they are listed now.
  if (page2_ != nullptr && page2_->m_hWnd != nullptr && !page2_->Listed()) page2_->Refill();
  if (items.Count() > 0 && items.At(items.Count() - 1)->connectors.size() > 2 && page3_ != nullptr) {
    page3_->SetEndFixed(1);
  }
  UpdateEndFlags();
  return TRUE;
}

void CQorCutDlg::TellForcedRise() {
  const std::optional<CutItemArray::Stretch>& rise = items.ForcedRise();
  if (!rise) return;
  // The rows as the item list numbers them.
  std::string rows = std::to_string(rise->first + 1);
  if (rise->last != rise->first) rows += "-" + std::to_string(rise->last + 1);
  Tell(kForcedRise, rows);
}

void CQorCutDlg::Tell(int textId, const std::string& argument) {
  const std::string text =
      FormatMessageArg(static_cast<const char*>(ModuleString(static_cast<UINT>(textId))), argument.c_str(), 1023);
  ShowMessage(m_hWnd, text.c_str(), ModuleString(kCutCaption), 1);
}

int CQorCutDlg::TableRowMask() const {
  if (page3_ == nullptr || !page3_->Checked(CPage3::kTable)) return 0;
  static constexpr std::pair<int, int> kRows[] = {
      {CPage3::kTableMaterial, 2}, {CPage3::kTableSlope, 4},  {CPage3::kTableLength, 8},
      {CPage3::kExcavation, 16},   {CPage3::kPipeInvert, 32}, {CPage3::kTerrain, 64},
  };
  int mask = 1;
  for (const auto& [id, bit] : kRows) mask += page3_->Checked(id) ? bit : 0;
  return mask;
}

void CQorCutDlg::TakeNumber(int id, double& value) {
  const double number = page3_->Number(id);
  if (number != value) {
    value = number;
    dirty |= kRebuild;
  }
}

void CQorCutDlg::ApplyPage(int selection) {
  if (page2_ != nullptr && page2_->m_hWnd != nullptr && page2_->IsWindowVisible() && page2_->list().IsEditing()) {
    page2_->list().EndEdit();
  }
  for (int i = 0; i < kPageCount; ++i) {
    if (CDialog* page = Page(i); page != nullptr && page->m_hWnd != nullptr) page->ShowWindow(SW_HIDE);
  }
  if (page3_ != nullptr && page3_->m_hWnd != nullptr) {
    if (const int mask = TableRowMask(); mask != items.tableRowMask) {
      items.tableRowMask = mask;
      dirty |= kRebuild;
    }
    const std::string title = page3_->Text(CPage3::kTitle).substr(0, kTitleLength);
    if (title != items.title) {
      dirty |= kRebuild;
      items.title = title;
    }
    TakeNumber(CPage3::kHeight2, height2);
    TakeNumber(CPage3::kHeight1, items.baseLevel);
    TakeNumber(CPage3::kBedding, items.beddingDepth);
    TakeNumber(CPage3::kAbsoluteLevel, items.absoluteLevel);
  }
  const bool orientationChanged = (dirty & kOrientationChanged) != 0;
  const bool profileShown = page1_ != nullptr && page1_->m_hWnd != nullptr && page1_->ProfileShown();
  switch (selection) {
    case 0:
      if (page2_ != nullptr && page2_->m_hWnd != nullptr) selectedItem = page2_->list().GetNextItem(-1, LVNI_SELECTED);
      if (profileShown && dirty != 0) BuildPreview(1, 0);
      if (page1_ != nullptr && page1_->m_hWnd != nullptr) {
        page1_->preview().HighlightName(selectedItem + 1, true);
        if (orientationChanged) OnStandardView();
        page1_->ShowWindow(SW_SHOW);
      }
      break;
    case 1:
      if (dirty != 0) {
        BuildPreview(1, 0);
        if (!profileShown) BuildPreview(0, 0);
      }
      if (orientationChanged) OnStandardView();
      if (page2_ != nullptr && page2_->m_hWnd != nullptr) {
        page2_->ShowWindow(SW_SHOW);
        page2_->RefreshLevels();
        CEditListCtrl& list = page2_->list();
        if (list.SetItemState(selectedItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED)) {
          list.EnsureVisible(selectedItem, FALSE);
          list.RedrawItems(selectedItem, selectedItem);
          list.UpdateWindow();
        }
      }
      break;
    case 2:
      if (page3_ != nullptr && page3_->m_hWnd != nullptr) page3_->ShowWindow(SW_SHOW);
      break;
    default: break;
  }
}

void CQorCutDlg::UpdateEndFlags() {
  if (page3_ == nullptr || page3_->m_hWnd == nullptr) return;
  items.word = (page3_->Checked(CPage3::kStartFixed) ? 1 : 0) + (page3_->Checked(CPage3::kEndFixed) ? 2 : 0);
}

void CQorCutDlg::SavePlacement(bool save) {
  settingsStoreReg store;
  if (!store.Open(HKEY_CURRENT_USER, theModuleContext.cutRegistryKey.c_str(), save)) return;
  if (save) {
    layout_.SaveWindowSize(this, store, kPlacement);
  } else {
    layout_.RestoreWindowSize(this, store, kPlacement);
  }
}

void CQorCutDlg::LoadSettings() {
  if (page3_ == nullptr || page3_->m_hWnd == nullptr) return;
  CPage3& page = *page3_;
  page.title().AttachHistory(theModuleContext.iniPath.c_str(), "CUT", "C4P3H_", kHistoryEntries);
  page.Check(CPage3::kStationAll, ReadKeyInt(kCutStationAll) != 0);
  page.Check(CPage3::kStation, ReadKeyInt(kCutStation) != 0);
  page.ApplyEnableRules();
  page.SelectStationFormat(ReadKey(kCutStationPrecision).c_str());
  page.Check(CPage3::kLegend, ReadKeyInt(kCutLegend) != 0);
  if (page1_ != nullptr && page1_->m_hWnd != nullptr) {
    CString ruler;
    page1_->GetDlgItemText(CPage1::kRuler, ruler);
    rulerLevel = ParseNumber(ruler);
    page1_->preview().SetBackgroundScheme(ReadKeyInt(kViewBgColor), false);
  }
  for (const auto& [key, id] : kOptionBoxes) {
    if (key != &kCutRelativeHeight) page.Check(id, ReadKeyInt(*key) != 0);
  }
  const bool relative = (ReadKeyInt(kCutRelativeHeight) & 1) != 0;
  page.Check(CPage3::kRelative, relative);
  page.Check(CPage3::kAbsolute, !relative);
  page.ShowStoredLevels();

  if (CInfoModuleApp* app = CInfoModuleApp::Current()) page.colour().SetImageList(&app->m_colourImages);
  FillColorList(page.colour(), 0);
  const int colour = ReadKeyInt(kCutLineColor);
  page.colour().SetCurSel(colour == kColourByLayer ? 0 : colour);
  if (const int entry = page.colour().GetCurSel(); entry >= 0) {
    descriptionColour = static_cast<int>(page.colour().GetItemData(entry));
  }
  page.Check(CPage3::kOrientation0, ReadKeyInt(kCutOrientation) == 0);
  page.ApplyEnableRules();

  if (const std::optional<std::string> branch = BranchTitle(items, kTitleLength)) items.title = *branch;
  if (!items.title.empty()) page.SetDlgItemText(CPage3::kTitle, items.title.c_str());
}

void CQorCutDlg::SaveSettings() {
  if (page3_ == nullptr || page3_->m_hWnd == nullptr) return;
  CPage3& page = *page3_;
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutTitle, page.Text(CPage3::kTitle).substr(0, kCutTitle.limit)));
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(page.title().SaveHistory());
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutHeight1, page.Text(CPage3::kHeight1).substr(0, kCutHeight1.limit)));
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutHeight2, page.Text(CPage3::kHeight2).substr(0, kCutHeight2.limit)));
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutBeddingDepth, page.Text(CPage3::kBedding).substr(0, kCutBeddingDepth.limit)));
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutAbsoluteLevel, page.Text(CPage3::kAbsoluteLevel).substr(0, kCutAbsoluteLevel.limit)));
  SaveSettingsHistories({{&page.heightBox(kNumberBoxes[0]), kNumberHistories[0]},
                         {&page.heightBox(kNumberBoxes[1]), kNumberHistories[1]},
                         {&page.heightBox(kNumberBoxes[2]), kNumberHistories[2]},
                         {&page.heightBox(kNumberBoxes[3]), kNumberHistories[3]}},
                        kHistoryEntries, kCutHistoryKey);
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutStationAll, Flag(page.Checked(CPage3::kStationAll))));
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutStation, Flag(page.Checked(CPage3::kStation))));
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutStationPrecision, page.Text(CPage3::kStationSample)));
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutLegend, Flag(page.Checked(CPage3::kLegend))));
  for (const auto& [key, id] : kOptionBoxes) {
    // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
    static_cast<void>(WriteKey(*key, Flag(page.Checked(id))));
  }
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutOrientation, Flag(page.Checked(CPage3::kOrientation1))));
  const int entry = page.colour().GetCurSel();
  // Kept with the command's settings, whose commit tells the user of a failure (RunCut).
  static_cast<void>(WriteKey(kCutLineColor, std::to_string(static_cast<int>(page.colour().GetItemData(entry >= 0 ? entry : 0)))));
  page.SaveTableSettings();
  SavePlacement(true);
}

void CQorCutDlg::OnOK() {
  // A number box holding a text no drawing can use (put there without its being left) is refused, on its page,
  // and the window stays open.
  if (page3_ != nullptr && page3_->m_hWnd != nullptr && !page3_->TakeNumbers(false)) {
    tabs_.SetCurSel(2);
    ApplyPage(2);
    page3_->TakeNumbers(true);
    return;
  }
  // The drawing takes each item's place in the profile; the preview is not looked at again.
  closing_ = true;
  ApplyPage(tabs_.GetCurSel());
  BuildPreview(1, 0);
  profileDrawn = DrawProfile() == 0;
  SaveSettings();
  EndDialog(IDOK);
}

void CQorCutDlg::OnDestroy() {
  for (int i = 0; i < kPageCount; ++i) {
    if (CDialog* page = Page(i); page != nullptr && page->m_hWnd != nullptr) page->DestroyWindow();
  }
  page1_.reset();
  page2_.reset();
  page3_.reset();
  CDialog::OnDestroy();
}

void CQorCutDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  ApplyPage(tabs_.GetCurSel());
  *result = 0;
}

void CQorCutDlg::SetMouseMode(int mode) {
  if (page1_ != nullptr) page1_->preview().SetMouseMode(mode);
}

void CQorCutDlg::OnMouseNone() { SetMouseMode(PreviewViewWnd::kMouseNone); }
void CQorCutDlg::OnMousePan() { SetMouseMode(PreviewViewWnd::kMousePan); }
void CQorCutDlg::OnMouseTurn() { SetMouseMode(PreviewViewWnd::kMouseTurn); }
void CQorCutDlg::OnMouseZoom() { SetMouseMode(PreviewViewWnd::kMouseZoom); }

void CQorCutDlg::OnStandardView() {
  if (page1_ == nullptr) return;
  PreviewPickWnd& preview = page1_->preview();
  preview.SetViewAxes({1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0});
  preview.ApplyViewAxes(false);
  preview.ZoomExtents(true, 1.0);
}

BOOL CQorCutDlg::OnHelpInfo(HELPINFO* info) {
  const std::string& file = theModuleContext.helpPath;
  if (file.empty()) return CDialog::OnHelpInfo(info);
  if (IsHtmlHelp(file)) {
    HtmlHelpA(static_cast<HWND>(info->hItemHandle), file.c_str(), HH_DISPLAY_TOPIC, 0);
  } else {
    WinHelpA(m_hWnd, file.c_str(), HELP_FINDER, 0);
  }
  return TRUE;
}

// The cut's topic is in the HTML help; a WinHelp file gets the same request (and shows nothing of use).
void CQorCutDlg::OnHelpButton() {
  const std::string& file = theModuleContext.helpPath;
  if (file.empty()) return;
  HtmlHelpA(m_hWnd, (file + kHelpTopic).c_str(), HH_DISPLAY_TOPIC, 0);
}

void CQorCutDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Resize(this, cx, cy, true, nullptr);
}

LRESULT CQorCutDlg::OnKeepFocus(WPARAM, LPARAM) { return 1; }

void CQorCutDlg::OnGetMinMaxInfo(MINMAXINFO* info) {
  layout_.OnGetMinMaxInfo(info);
  CDialog::OnGetMinMaxInfo(info);
}

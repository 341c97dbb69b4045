/*
 * Runs the dialog that asks for a description's text, height and layer. OnInitDialog fills the
 * boxes from m_text and the settings; the handlers then keep the height well formed and the OK
 * button in step with the text. OnOK checks the input, stores it for the next run and leaves the
 * result in m_text, m_height and m_layer. The preset button rebuilds the text from m_record or
 * from the two entities, which must be set before the dialog opens.
 */
#include "info/item_desc_dialog.h"

#include <optional>
#include <string>
#include <string_view>

#include "host_api/decimal_text.h"
#include "host_api/host_binding.h"
#include "host_api/host_interface.h"
#include "host_api/number_text.h"
#include "info/context_help.h"
#include "info/info_module_app.h"
#include "info/item_data.h"
#include "info/module_context.h"
#include "info/module_messages.h"
#include "info/setting_number.h"
#include "info/texts.h"
#include "info/token_array.h"
#include "info/typed_number.h"
#include "mfc/data_exchange.h"
#include "settings/settings_store_ini.h"
#include "win/help.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/window.h"
#include "wizard/mask_def_preset.h"

IMPLEMENT_DYNAMIC(CItemDescDlg, CDialog)

BEGIN_MESSAGE_MAP(CItemDescDlg, CDialog)
  ON_WM_HELPINFO()
  ON_BN_CLICKED(CItemDescDlg::kHelpButton, &CItemDescDlg::OnHelpButton)
  ON_CBN_SETFOCUS(CItemDescDlg::kHeightBox, &CItemDescDlg::OnHeightSetFocus)
  ON_CBN_KILLFOCUS(CItemDescDlg::kHeightBox, &CItemDescDlg::OnHeightKillFocus)
  ON_CBN_EDITCHANGE(CItemDescDlg::kTextBox, &CItemDescDlg::OnTextEditChange)
  ON_CBN_SELENDOK(CItemDescDlg::kTextBox, &CItemDescDlg::OnTextSelEndOk)
  ON_MESSAGE(WM_HOST_KEEPFOCUS, &CItemDescDlg::OnKeepFocus)
  ON_BN_CLICKED(CItemDescDlg::kPresetButton, &CItemDescDlg::OnMaskPreset)
END_MESSAGE_MAP()

namespace {

constexpr const char* kSection = "DESC";
constexpr const char* kWizardLibrary = "Wizard.dll";
constexpr UINT kNoWizard = 123;
constexpr UINT kNoMaskPresets = 124;
constexpr int kOfferedHeights = 20;
constexpr const char* kFallbackHeight = "2.5";
// The height is stored as shown, "%.1f", and read back by the settings' readers in 119 characters.
constexpr std::size_t kHeightLength = 119;

// The text the height box shows and stores for a typed text: "%.1f" of its number; none for a text that is no number,
// or whose number is too large to be written in kHeightLength characters (*tooLarge then set).
std::optional<std::string> HeightText(std::string_view typed, bool* tooLarge = nullptr) {
  // "2.46" gives "2.5". A number such as 1e200 would need 203 characters and counts as too large.
  const std::optional<double> value = ReadTypedNumber(typed, tooLarge);
  if (!value) return std::nullopt;
  std::string text = qor::FormatFixed(*value, 1);
  if (text.size() <= kHeightLength) return text;
  if (tooLarge != nullptr) *tooLarge = true;
  return std::nullopt;
}

// A value the dialog remembers for its next run. The dialog runs within its command's settings batch: a value not
// kept makes the batch's commit fail, which the command tells as it ends; this run goes on with what was typed.
void WriteSetting(const char* key, const char* value) {
  static_cast<void>(WritePrivateProfileStringA(kSection, key, value, theModuleContext.iniPath.c_str()));
}

constexpr ControlHelpContext kHelpContexts[] = {
    {CItemDescDlg::kHeightLabel, 312}, {CItemDescDlg::kHeightBox, 312}, {CItemDescDlg::kLayerBox, 313},
    {CItemDescDlg::kLayerLabel, 313},  {CItemDescDlg::kTextBox, 311},   {CItemDescDlg::kNoDialogCheck, 314},
};

}  // namespace

CItemDescDlg::CItemDescDlg(CWnd* parent) : CDialog(kTemplateId, parent) {}

std::string CItemDescDlg::CurrentLayerName() {
  return ReadSetting("DESC_LAYERS", "0", "0", theModuleContext.setPath);
}

void CItemDescDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_ok);
  DDX_Control(pDX, kNoDialogCheck, m_noDialog);
  DDX_Control(pDX, kTextBox, m_textBox);
  DDX_Control(pDX, kHeightBox, m_heightBox);
  DDX_Control(pDX, kLayerBox, m_layerBox);
}

BOOL CItemDescDlg::OnInitDialog() {
  // Must come first: it runs DoDataExchange, which attaches the control members used below.
  CDialog::OnInitDialog();
  if (const CInfoModuleApp* app = CInfoModuleApp::Current()) {
    SetIcon(app->m_moduleIcon, TRUE);
    SetIcon(app->m_moduleIcon, FALSE);
  }

  CTokenArray variants;
  variants.Split(m_text, "\n");
  for (int i = 0; i < variants.GetSize(); ++i) m_textBox.AddString(variants[i]);
  // Each line of m_text is offered in the list, and the last one is shown: "A\nB" lists both and
  // starts with B.
  if (variants.GetSize() > 0) m_textBox.SetWindowText(variants[variants.GetSize() - 1]);

  for (int i = 0; i < kOfferedHeights; ++i) {
    // The heights stand under the keys "0" to "19". An unset key reads as "0", which the test
    // below leaves out.
    const std::string height = ReadSetting("TEXT_HEIGHTS", std::to_string(i).c_str(), "0", theModuleContext.setPath);
    if (ParseNumber(height.c_str()) > 0.0) m_heightBox.AddString(height.c_str());
  }
  m_heightBox.SetWindowText(SettingNumberText(kSection, "HEIGHT", kFallbackHeight, theModuleContext.iniPath).c_str());

  settingsStoreIni store;
  if (store.Open(theModuleContext.iniPath.c_str(), kSection)) m_layerBox.LoadHistory(store, "LAYERHISTORY", false);
  const std::string layer = ReadSetting(kSection, "LAYER", "POP1", theModuleContext.iniPath);
  // The setting holds a plain layer name. If it is the name of the current layer, the box's own
  // entry for that is selected, the reverse of what OnOK does when it stores the name.
  if (layer != CurrentLayerName()) {
    m_layerBox.SetValue(layer.c_str(), true);
  } else {
    m_layerBox.SelectCurrentLayer();
  }

  // The preset button needs a source to rebuild the text from, the same two that OnMaskPreset
  // uses.
  GetDlgItem(kPresetButton)
      ->EnableWindow(m_record != nullptr || (m_typeEntity != nullptr && m_valueEntity != nullptr));
  CString text;
  m_textBox.GetWindowText(text);
  // Text set by the program sends no edit notification, so the OK button is updated by hand.
  UpdateOkState(text);
  return TRUE;
}

// Checks the height and then the layer before anything is written, so a refusal leaves the
// settings and the result members as they were. It ends the dialog itself and doesn't call the
// base class.
void CItemDescDlg::OnOK() {
  CString height;
  m_heightBox.GetWindowText(height);
  // A height no drawing can use (put into the box without its being left) is refused; the dialog stays open.
  if (bool tooLarge = false; !HeightText(static_cast<const char*>(height), &tooLarge)) {
    RefuseTypedNumber(m_hWnd, m_heightBox.m_hWnd, static_cast<const char*>(height), tooLarge);
    return;
  }
  CString layer;
  WORD code = 0;
  if (!m_layerBox.GetValue(&layer, &code)) {
    m_layerBox.SetFocus();
    return;
  }
  // Written only when checked; an unchecked box leaves the setting alone.
  if (m_noDialog.GetCheck() == BST_CHECKED) WriteSetting("DIALOG", "0");
  settingsStoreIni store;
  // A history list is a convenience: one not kept loses no result.
  if (store.Open(theModuleContext.iniPath.c_str(), kSection)) {
    static_cast<void>(m_layerBox.SaveHistory(store, "LAYERHISTORY", false));
  }
  // The entry for the current layer is replaced by that layer's name, so that both m_layer and the
  // setting hold a name.
  if (code == comboLayerKeys::kCurrentLayerCode) layer = CurrentLayerName().c_str();
  m_layer = layer;
  WriteSetting("LAYER", m_layer);

  // The member holds a thousandth of the number in the box, 0.0025 for "2.5", while the setting
  // keeps the box's text.
  m_height = ParseNumber(height) * 0.001;
  WriteSetting("HEIGHT", height);

  m_textBox.GetWindowText(m_text);
  EndDialog(IDOK);
}

// This message for the height box formats the number and selects it without the box losing the
// focus; TRUE ends its handling here.
BOOL CItemDescDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_CTRL_ENTER && pMsg->hwnd == m_heightBox.m_hWnd) {
    ReformatHeight();
    m_heightBox.SetEditSel(0, -1);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(pMsg);
}

// Kept as the value ReformatHeight returns to when the new entry is unusable.
void CItemDescDlg::OnHeightSetFocus() { m_heightBox.GetWindowText(m_heightOnFocus); }

void CItemDescDlg::OnHeightKillFocus() { ReformatHeight(); }

void CItemDescDlg::ReformatHeight() {
  CString text;
  m_heightBox.GetWindowText(text);
  const std::string typed = static_cast<const char*>(text);
  bool tooLarge = false;
  std::optional<std::string> shown = HeightText(typed, &tooLarge);
  // An emptied box is a height of 0, which gives way quietly.
  if (!shown && !IsBlankNumber(typed)) RefuseTypedNumber(m_hWnd, nullptr, typed, tooLarge);
  // The test is on the rounded text, so "0.04", shown as "0.0", also counts as zero. The text from
  // before the edit is tried next and then the constant 2.5, which always formats, so `shown` has
  // a value at the end.
  if (!shown || ParseNumber(shown->c_str()) == 0.0) {
    shown = HeightText(static_cast<const char*>(m_heightOnFocus));
    if (!shown || ParseNumber(shown->c_str()) == 0.0) shown = HeightText(kFallbackHeight);
  }
  m_heightBox.SetWindowText(shown->c_str());
}

void CItemDescDlg::OnTextEditChange() {
  CString text;
  m_textBox.GetWindowText(text);
  UpdateOkState(text);
}

void CItemDescDlg::OnTextSelEndOk() {
  CString text;
  const int selected = m_textBox.GetCurSel();
  // The edit field doesn't yet hold the new choice when this notification arrives, so the text is
  // taken from the list.
  if (selected >= 0) m_textBox.GetLBText(selected, text);
  UpdateOkState(text);
}

void CItemDescDlg::UpdateOkState(const CString& text) { m_ok.EnableWindow(!text.IsEmpty()); }

LRESULT CItemDescDlg::OnKeepFocus(WPARAM, LPARAM) { return 1; }

void CItemDescDlg::OnMaskPreset() {
  // The presets are the part wizard's: without it (or its export) the button says so.
  HMODULE wizard = LoadModuleBesideHost(kWizardLibrary);
  const auto preset =
      wizard != nullptr ? reinterpret_cast<MaskDefPresetFn>(GetProcAddress(wizard, kMaskDefPresetName)) : nullptr;
  if (preset == nullptr) {
    if (wizard != nullptr) FreeLibrary(wizard);
    const UINT why = wizard == nullptr ? kNoWizard : kNoMaskPresets;
    ShowMessage(m_hWnd, FormatMessageArg(static_cast<const char*>(ResourceText(why)), kWizardLibrary, 1023).c_str(),
                nullptr, 2);
    return;
  }
  // The cast keeps a letter above 127 from arriving as a negative number.
  const int chosen = preset(0, 1, static_cast<unsigned char>(m_letter), m_hWnd);
  // The library is needed only for this one call, and `preset` must not be used after this line. A
  // result of 0 leaves the text as it is.
  FreeLibrary(wizard);
  if (chosen == 0) return;

  std::string text;
  // The record takes precedence over the entities when both are set.
  if (m_record != nullptr) {
    text = BuildRecordDescText(*m_record);
  } else if (m_typeEntity != nullptr && m_valueEntity != nullptr) {
    text = BuildItemDescText(m_typeEntity, m_valueEntity, nullptr, nullptr, 0, nullptr);
  }
  m_textBox.SetWindowText(text.c_str());
  m_textBox.SetEditSel(0, -1);
  UpdateOkState(text.c_str());
}

void CItemDescDlg::OnHelpButton() {
  const std::string topic = theModuleContext.helpPath + kHelpTopic;
  HtmlHelpA(m_hWnd, topic.c_str(), HH_DISPLAY_TOPIC, 0);
}

// Help goes from the specific to the general: a popup for a control listed in kHelpContexts,
// otherwise the help file itself, opened by the viewer that fits its kind. Without a help file the
// base class answers.
BOOL CItemDescDlg::OnHelpInfo(HELPINFO* pHelpInfo) {
  const std::string& file = theModuleContext.helpPath;
  if (file.empty() || pHelpInfo == nullptr) return CDialog::OnHelpInfo(pHelpInfo);
  const DWORD context =
      pHelpInfo->iContextType == HELPINFO_WINDOW
          ? FindHelpContext(kHelpContexts, std::size(kHelpContexts), DialogControlOf(m_hWnd, pHelpInfo->hItemHandle))
          : 0;
  if (context != 0) {
    ShowHelpPopup(file, context, m_hWnd, static_cast<HWND>(pHelpInfo->hItemHandle), pHelpInfo->MousePos);
  } else if (IsHtmlHelpFile(file)) {
    HtmlHelpA(m_hWnd, file.c_str(), HH_DISPLAY_TOPIC, 0);
  } else {
    WinHelpA(m_hWnd, file.c_str(), HELP_CONTEXT, kDialogContext);
  }
  return TRUE;
}

/*
 * Turns the history combo box into a list of layer keys, shown with the layer names the host gives
 * for them. Fixed entries for the current layer and for a chooser can be added; their texts, and
 * the choice itself, come from a procedure in a separately loaded module. TextToEntry packs the
 * place of the key within the display into the code, and EntryToValue cuts the key out again by
 * that code. The constructor binds the module first, as PreSubclassWindow already asks it for
 * texts.
 */
#include "controls/combo_layer_keys.h"

#include <cstring>
#include <string>
#include <string_view>

#include "host_api/host_binding.h"
#include "host_api/separated_list.h"
#include "win/codepage.h"
#include "win/message_box.h"
#include "win/module.h"
#include "win/path.h"
#include "win/window.h"

IMPLEMENT_DYNAMIC(comboLayerKeys, comboHistory)

BEGIN_MESSAGE_MAP(comboLayerKeys, comboHistory)
  ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &comboLayerKeys::OnSelChange)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kNeedsLayerModule = comboLayerKeys::kCurrentLayerEntry | comboLayerKeys::kChooserEntry |
                                    comboLayerKeys::kAskDisplayOption | comboLayerKeys::kReportInput;
// The two-part display: the first part, two blanks, the second part in parentheses.
constexpr const char* kTwoPartFormat = "%s  (%s)";
// Two blanks and the opening parenthesis stand between the end of the first part and the start of
// the second.
constexpr int kTwoPartOffset = 3;

// The folder whose "LYRSET.CRX" is taken: the host's own as its record tells, else the folder of the module this
// code is linked into. Empty when the file name cannot be had.
std::string LayerModuleFolder() {
  HMODULE folderModule = nullptr;
  if (const Export2D* record = GetHostExports()) {
    folderModule = GetModuleHandleA(record->IsLT != 0 ? kHostModuleLT : kHostModuleFull);
  }
  if (folderModule == nullptr) {
    folderModule = qor::win::ModuleOfAddress(reinterpret_cast<const void*>(&LayerModuleFolder));
  }
  char path[1024];
  // A path that does not fit is cut and reported with the full buffer size, so that length counts
  // as a failure too.
  const DWORD length = GetModuleFileNameA(folderModule, path, sizeof path);
  if (length == 0 || length >= sizeof path) return {};
  return std::string(qor::win::FolderOf(std::string_view(path, length)));
}

CString TwoPart(const char* first, const char* second) {
  CString text;
  text.Format(kTwoPartFormat, first, second);
  return text;
}

}  // namespace

comboLayerKeys::comboLayerKeys(int maxCount, DWORD historyFlags, DWORD layerFlags)
    : comboHistory(maxCount, historyFlags), layerFlags_(layerFlags) {
  if ((layerFlags_ & kNeedsLayerModule) != 0) BindLayerModule();
  host_ = GetHostExports();
}

comboLayerKeys::~comboLayerKeys() {
  // The window goes first, while the procedure it may call is still loaded.
  DestroyWindow();
  if (layerModule_ != nullptr) FreeLibrary(layerModule_);
}

void comboLayerKeys::BindLayerModule() {
  const std::string folder = LayerModuleFolder();
  const std::string path = folder.empty() ? std::string(kLayerModuleName) : folder + "\\" + kLayerModuleName;
  layerModule_ = LoadLibraryA(path.c_str());
  if (layerModule_ != nullptr) {
    layerProc_ = reinterpret_cast<ExtensionLayerProcFn>(GetProcAddress(layerModule_, kLayerProcName));
    if (layerProc_ == nullptr) {
      FreeLibrary(layerModule_);
      layerModule_ = nullptr;
    }
  }
  // Without the procedure the flags that depend on it are cleared, so the control goes on as a
  // plain list of keys.
  if (layerProc_ == nullptr) layerFlags_ &= ~kNeedsLayerModule;
}

bool comboLayerKeys::ProcText(int code, CString& text) const {
  if (layerProc_ == nullptr) return false;
  char buffer[kLayerTextSize] = {};
  // Just the low byte of the answer tells success; the higher bits are ignored. On failure text
  // keeps its old content.
  if ((layerProc_(code, buffer) & 0xFF) == 0) return false;
  buffer[kLayerTextSize - 1] = '\0';
  text = buffer;
  return true;
}

void comboLayerKeys::AskDisplayOption() {
  if ((layerFlags_ & kAskDisplayOption) == 0) return;
  // Cleared before the call, so the question is put at most once, even if it fails.
  layerFlags_ &= ~kAskDisplayOption;
  int nameFirst = 0;
  if (layerProc_ != nullptr && (layerProc_(layerNameFirst, &nameFirst) & 0xFF) != 0 && nameFirst != 0) {
    layerFlags_ |= kNameFirst;
  }
}

void comboLayerKeys::Report(int code) {
  CString message;
  if (!ProcText(code, message)) return;
  CWnd* parent = GetParent();
  CString caption;
  if (parent != nullptr) parent->GetWindowText(caption);
  ::MessageBoxA(parent != nullptr ? parent->GetSafeHwnd() : nullptr, message, caption, MB_OK | MB_ICONINFORMATION);
}

bool comboLayerKeys::IsLayerKey(const char* text) {
  if (text == nullptr) return false;
  const std::size_t length = std::strlen(text);
  return length > 0 && length <= static_cast<std::size_t>(kMaxKeyLength) &&
         std::strpbrk(text, kForbiddenKeyCharacters) == nullptr;
}

bool comboLayerKeys::TextToEntry(const char* text, CString& display, WORD& code, int report) {
  if (text == nullptr || *text == '\0') {
    if ((layerFlags_ & kReportInput) != 0 && report > 0) Report(layerEmptyText);
    return false;
  }
  CString fixed;
  // The fixed texts are tested before IsLayerKey, because they need not be valid keys. A "*" is
  // the form in which EntryToValue saves the current layer entry, so loading it brings that entry
  // back.
  if ((layerFlags_ & kCurrentLayerEntry) != 0 && ProcText(layerCurrentText, fixed) &&
      (qor::win::EqualNoCase(text, fixed.GetString()) || std::strcmp(text, "*") == 0)) {
    display = fixed;
    code = kCurrentLayerCode;
    return true;
  }
  if ((layerFlags_ & kChooserEntry) != 0 && ProcText(layerChooserText, fixed) &&
      qor::win::EqualNoCase(text, fixed.GetString())) {
    display = fixed;
    code = kChooserCode;
    return true;
  }
  if (!IsLayerKey(text)) {
    if ((layerFlags_ & kReportInput) != 0 && report > 0) Report(layerInvalidText);
    return false;
  }
  const int keyLength = static_cast<int>(std::strlen(text));
  display = text;
  // The high byte is the key's length, the low byte its offset in the display. A key alone or in
  // front has offset 0, so "WALLS" gives 0x0500; code 0 is left for text without a code.
  code = static_cast<WORD>(keyLength << 8);
  char name[kLayerTextSize] = {};
  if (host_ == nullptr || host_->LayerFromKey == nullptr || host_->LayerFromKey(text, name, sizeof name, 0) == 0) {
    return true;
  }
  name[sizeof name - 1] = '\0';
  AskDisplayOption();
  if (std::strcmp(name, text) == 0) return true;
  const int keyOffset = static_cast<int>(std::strlen(name)) + kTwoPartOffset;
  // Name "Walls" and key "12" give "Walls  (12)" with the key at 5 + 3 = 8, so the code is 0x0208.
  // An offset above 255 would not fit its byte, and the key is then put first.
  if ((layerFlags_ & kNameFirst) != 0 && keyOffset <= 0xFF) {
    display = TwoPart(name, text);
    code = static_cast<WORD>((keyLength << 8) | keyOffset);
  } else {
    display = TwoPart(text, name);
  }
  return true;
}

bool comboLayerKeys::EntryToValue(const char* display, CString& value, DWORD data, int report) {
  if (display == nullptr || *display == '\0') return false;
  AskDisplayOption();
  const WORD code = LOWORD(data);
  // For a fixed entry report decides the value: below 0 there is none, 0 gives the "*" to be
  // saved, and above 0 gives the name of the layer current at this moment. The chooser has no
  // value in any case.
  if ((code & kFixedEntryBit) != 0) {
    if (report < 0) return false;
    if (report == 0) {
      if (code != kCurrentLayerCode) return false;
      value = "*";
      return true;
    }
    if (code == kChooserCode) return false;
    const char* current = nullptr;
    if (code == kCurrentLayerCode && host_ != nullptr && host_->GetVarText != nullptr) {
      current = host_->GetVarText("CLAYER");
    }
    value = current != nullptr ? current : "";
    return true;
  }
  if (code == 0) {
    value = display;
    return true;
  }
  const std::size_t length = code >> 8;
  const std::size_t offset = code & 0xFF;
  // A code that does not lie inside its text (a hand-made entry) has no value.
  if (offset + length > std::strlen(display)) return false;
  value = CString(display + offset, static_cast<int>(length));
  return true;
}

int comboLayerKeys::Compare(const char* newDisplay, const char* listedDisplay, DWORD newData, DWORD listedData,
                            WORD newWord, WORD listedWord) {
  const WORD newCode = LOWORD(newData);
  const WORD listedCode = LOWORD(listedData);
  const bool newFixed = (newCode & kFixedEntryBit) != 0;
  const bool listedFixed = (listedCode & kFixedEntryBit) != 0;
  // Fixed entries stand after all keys, ordered by code. Equal codes give 0, so a loaded "*" does
  // not add the current layer entry twice.
  if (newFixed && listedFixed) return static_cast<int>(newCode) - static_cast<int>(listedCode);
  if (newFixed) return 1;
  if (listedFixed) return -1;
  return comboHistory::Compare(newDisplay, listedDisplay, newData, listedData, newWord, listedWord);
}

void comboLayerKeys::PreSubclassWindow() {
  CString text;
  // AddToHistory passes the text through TextToEntry, which recognises it and supplies the fixed
  // code.
  if ((layerFlags_ & kCurrentLayerEntry) != 0 && ProcText(layerCurrentText, text)) AddToHistory(text, false);
  if ((layerFlags_ & kChooserEntry) != 0 && ProcText(layerChooserText, text)) AddToHistory(text, false);
  comboHistory::PreSubclassWindow();
}

void comboLayerKeys::SelectCurrentLayer() {
  if ((layerFlags_ & kCurrentLayerEntry) == 0) return;
  const int index = FindByCode(kCurrentLayerCode);
  if (index >= 0) SetCurSel(index);
}

BOOL comboLayerKeys::OnSelChange() {
  const int selected = GetCurSel();
  if (selected != CB_ERR && LOWORD(GetItemData(selected)) == kChooserCode && layerProc_ != nullptr) {
    char keys[kLayerTextSize] = {};
    bool added = false;
    if ((layerProc_(layerChoose, m_hWnd, keys) & 0xFF) != 0) {
      keys[kLayerTextSize - 1] = '\0';
      // Every key chosen, whether a '?' ends the answer or not, and past an empty key.
      for (const std::string& key : SplitSeparatedList(keys, '?')) {
        // The first key that is accepted becomes the selection; later ones are just listed.
        if (AddToHistory(key.c_str(), !added)) added = true;
      }
    }
    // With nothing added the selection leaves the chooser for the next entry that has a value, or
    // is cleared if there is none.
    if (!added && !SelectValidFrom(selected)) SetCurSel(-1);
  }
  // This class's CBN_SELCHANGE entry takes the place of the one in comboHistory, whose handler
  // would have refreshed the tool tip.
  UpdateToolTip();
  return FALSE;
}

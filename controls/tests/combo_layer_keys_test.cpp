// The layer combo box: its fixed entries from the layer-settings module, keys checked and shown with their layer
// names from the host, the current layer saved as "*", and the layer chooser.
#include "controls/combo_layer_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combo_dialog.h"
#include "settings/settings_store_ini.h"
#include "support/ini_value.h"
#include "support/temp_dir.h"
#include "win/codepage.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/ui_script.h"

namespace qor::test {
namespace {

// Runs the layer combo box against a fake CAD host and a layer module loaded from disk. The
// fixture resets the one host object, fills its layer table and registers it as a loaded module,
// whose GetExport2D hands out a record of function pointers. Through that record the combo looks
// up layer names and the current layer, while the host's folder leads it to the layer module with
// the fixed entries. Tests that swap the registration or set the display option do so before Show;
// the current layer may change later and still takes effect.
constexpr const char* kCurrent = "<current layer>";
// Both texts must equal what the layer module supplies, since whole lists are compared with them.
// Blanks and "<" are refused in keys, so a typed key can never look like either.
constexpr const char* kChooser = "<choose layers...>";
constexpr DWORD kDialogHistoryFlags = comboHistory::kDialogFlags;

// The host the process stands in for: a record whose layer table and current layer the test sets. There is one
// host per process, as there is one CAD; the fixture resets it.
struct FakeHost {
  std::map<std::string, std::string> layers;  // upper-case key -> layer name
  std::string currentLayer = "0-Walls";
  // When false, the variable query answers null, as for a host that has no current layer to give.
  bool hasCurrentLayer = true;
  // Value-initialised, so function pointers that the fixture does not set are null.
  Export2D record{};
};

// The functions in the record take no context argument, so they need one object that they can
// reach from anywhere. It is built on the first call.
FakeHost& Host() {
  static FakeHost host;
  return host;
}

// The key is looked up in upper case, so "duct" finds "DUCT". An unknown key or a buffer without
// room answers 0 and leaves the buffer alone; a name that is too long is cut and still terminated.
int FakeLayerFromKey(const char* key, char* buffer, int size, int) {
  auto found = Host().layers.find(win::ToUpper(key));
  if (found == Host().layers.end() || size <= 0) return 0;
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", found->second.c_str());
  return 1;
}

// Only CLAYER is known, in any case. The answer points into the host's own string, so it holds
// only until `currentLayer` changes or the host is reset.
const char* FakeGetVarText(const char* name) {
  if (!win::EqualNoCase(name, "CLAYER") || !Host().hasCurrentLayer) return nullptr;
  return Host().currentLayer.c_str();
}

Export2D* FakeGetExport2D() { return &Host().record; }

// The fake host registered as a loaded module, its file in `folder`, while the object lives.
class RegisteredHost {
 public:
  // `lt` sets only what the record says. The module is registered under the LT name in both cases,
  // which lets a test describe a full host that is not loaded.
  RegisteredHost(const std::string& folder, bool lt) {
    Host().record.IsLT = lt ? 1 : 0;
    module_ = win::RegisterModule(kHostModuleLT, folder + "/VELMORLT.EXE",
                                  {{"GetExport2D", reinterpret_cast<FARPROC>(&FakeGetExport2D)}});
  }
  ~RegisteredHost() { win::UnregisterModule(module_); }
  // A copy would unregister the same module a second time.
  RegisteredHost(const RegisteredHost&) = delete;
  RegisteredHost& operator=(const RegisteredHost&) = delete;

 private:
  HMODULE module_;
};

class LayerTest : public ComboTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetModuleHandleA(kHostModuleLT), nullptr) << "another test left a host loaded";
    // Must come before the pointers are set, because the assignment clears the record along with
    // the layers.
    Host() = FakeHost{};
    Host().record.LayerFromKey = &FakeLayerFromKey;
    Host().record.GetVarText = &FakeGetVarText;
    // The keys are in upper case because the look-up converts to it. "WALL" is named like its key
    // to cover the display without brackets.
    Host().layers = {{"PIPE", "Pipes"}, {"WALL", "WALL"}, {"DUCT", "Ducts supply"}};
    ASSERT_TRUE(store_.Open((profile_.path() + "/Layers.ini").c_str(), "Route"));
    // The folder of the test binaries also holds the layer module, so by default the combo box
    // finds its fixed entries there.
    host_.emplace(BinDir(), true);
  }

  // A dialog's layer combo box in a modeless "History" dialog.
  comboLayerKeys& Show(DWORD layerFlags = comboLayerKeys::kDialogLayerFlags,
                       DWORD historyFlags = kDialogHistoryFlags) {
    // Made before the dialog, which takes a reference to it. Both are held by pointer, so the
    // returned reference outlives later calls of Show.
    combos_.push_back(std::make_unique<comboLayerKeys>(comboLayerKeys::kDialogMaxCount, historyFlags, layerFlags));
    dialogs_.push_back(std::make_unique<HistoryDialog>(*combos_.back()));
    EXPECT_TRUE(dialogs_.back()->Make());
    return *combos_.back();
  }
  // Sets the layer module's display option for the current user, creating the key if need be. A
  // nonzero value puts the layer name in front of the key.
  static void SetNameFirst(DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Norvel\\LYRSET", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "NameFirst", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }

  settingsStoreIni store_;
  // The LT host beside the tests and the layer module; a test may drop it or put another in its place.
  std::optional<RegisteredHost> host_;
  // Dialogs go before their combo boxes.
  std::vector<std::unique_ptr<comboLayerKeys>> combos_;
  std::vector<std::unique_ptr<HistoryDialog>> dialogs_;
};

// ---- binding and fixed entries ----

TEST(LayerComboClass, IsKnownByNameAsAHistoryCombo) {
  EXPECT_STREQ(RUNTIME_CLASS(comboLayerKeys)->m_lpszClassName, "comboLayerKeys");
  // The link to the base class is what makes MFC's run-time type checks accept a layer combo box
  // as a comboHistory.
  EXPECT_EQ(RUNTIME_CLASS(comboLayerKeys)->m_pBaseClass, RUNTIME_CLASS(comboHistory));
  EXPECT_STREQ(RUNTIME_CLASS(comboHistory)->m_lpszClassName, "comboHistory");
  EXPECT_EQ(RUNTIME_CLASS(comboHistory)->m_pBaseClass, RUNTIME_CLASS(CComboBox));
}


TEST_F(LayerTest, FixedEntriesComeFromTheLayerModuleAndEndTheList) {
  comboLayerKeys& combo = Show();
  ASSERT_TRUE(combo.HasLayerModule());
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{kCurrent, kChooser}));
  EXPECT_EQ(LOWORD(combo.GetItemData(0)), comboLayerKeys::kCurrentLayerCode);
  EXPECT_EQ(LOWORD(combo.GetItemData(1)), comboLayerKeys::kChooserCode);
  for (const char* key : {"zz", "Abc", "PIPE"}) ASSERT_TRUE(combo.AddToHistory(key, false));
  // Keys sort among themselves ignoring case and stay ahead of the fixed entries, although "<"
  // would come before every letter. The current layer therefore moves from index 0 to 3 as three
  // keys are added.
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"Abc", "PIPE  (Pipes)", "zz", kCurrent, kChooser}));
  combo.SelectCurrentLayer();
  EXPECT_EQ(combo.GetCurSel(), 3);
}

TEST_F(LayerTest, WithoutTheLayerModuleThereAreNoFixedEntries) {
  // The default registration has to go first, since its folder would lead to the layer module.
  host_.reset();
  TempDir hostFolder;
  RegisteredHost host(hostFolder.path(), true);
  comboLayerKeys& combo = Show();
  EXPECT_FALSE(combo.HasLayerModule());
  // Without the module all layer flags are cleared, including those passed to the constructor.
  EXPECT_EQ(combo.LayerFlags(), 0u);
  EXPECT_EQ(combo.GetCount(), 0);
  CString display;
  WORD code = 0;
  EXPECT_FALSE(combo.TextToEntry("*", display, code, 1)) << "no current-layer entry; no message either";
  ASSERT_TRUE(combo.TextToEntry("pipe", display, code, 1));
  EXPECT_STREQ(display, "pipe  (Pipes)") << "keys are still shown with their names";
}

TEST_F(LayerTest, TheLayerModuleIsTakenFromTheHostFolderTheRecordNames) {
  host_.reset();
  TempDir hostFolder;
  // A copy in an otherwise empty folder shows that the host's folder is searched.
  std::filesystem::copy_file(BinDir() + "/LYRSET.so", hostFolder.path() + "/LYRSET.so");
  {
    RegisteredHost host(hostFolder.path(), true);
    EXPECT_TRUE(Show().HasLayerModule()) << "the LT host's folder";
  }
  TempDir emptyFolder;
  // The record now says full host, while only the LT name is registered, with an empty folder. The
  // module can then come only from the fallback folder.
  RegisteredHost host(emptyFolder.path(), false);
  EXPECT_TRUE(Show().HasLayerModule()) << "the full host is not loaded: this module's own folder";
}

// ---- typed texts ----

struct TypedCase {
  const char* name;
  const char* typed;
  bool accepted;
  // Read only for accepted rows, as is `code`; refused rows fill both with placeholders.
  const char* display;
  // For a key, the high byte is its length and the low byte its offset in the display text: "PIPE"
  // at the start gives 0x0400.
  WORD code;
};

class LayerTyped : public LayerTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(LayerTyped, TextBecomesTheEntryOrIsRefused) {
  const TypedCase& row = GetParam();
  comboLayerKeys& combo = Show();
  // Both results start with values that no row expects, so an accepted text that fails to set them
  // is noticed.
  CString display = "untouched";
  WORD code = 0x1234;
  ASSERT_EQ(combo.TextToEntry(row.typed, display, code, 0), row.accepted);
  if (!row.accepted) return;
  EXPECT_STREQ(display, row.display);
  EXPECT_EQ(code, row.code);
}

// The table rows keep only the c_str() pointers, so these strings must live as long as the
// program. 32 characters is the longest key accepted.
const std::string kKey32(32, 'K');
const std::string kKey33(33, 'K');

// The display keeps the key as it was typed, "duct" and not "DUCT". A key of 32 characters gives
// 0x20 as the high byte, hence 0x2000.
INSTANTIATE_TEST_SUITE_P(
    Texts, LayerTyped,
    ::testing::Values(TypedCase{"Star", "*", true, kCurrent, 0xFE00},
                      TypedCase{"CurrentTextInOtherCase", "<CURRENT Layer>", true, kCurrent, 0xFE00},
                      TypedCase{"ChooserText", "<Choose Layers...>", true, kChooser, 0xFF00},
                      TypedCase{"KnownKeyFirst", "PIPE", true, "PIPE  (Pipes)", 0x0400},
                      TypedCase{"KnownKeyAnyCase", "duct", true, "duct  (Ducts supply)", 0x0400},
                      TypedCase{"KeyEqualToItsName", "WALL", true, "WALL", 0x0400},
                      TypedCase{"UnknownKeyAlone", "X-9_a", true, "X-9_a", 0x0500},
                      TypedCase{"Key32", kKey32.c_str(), true, kKey32.c_str(), 0x2000},
                      TypedCase{"Key33", kKey33.c_str(), false, "", 0},
                      TypedCase{"Blank", "A B", false, "", 0},
                      TypedCase{"FullStop", "A.B", false, "", 0},
                      TypedCase{"Empty", "", false, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, EveryForbiddenCharacterIsRefused) {
  comboLayerKeys& combo = Show();
  const std::string forbidden = " <>/\\\":?*|,='&$.!~#^+()[]";
  // Guards the literal itself: a slip in its escapes would otherwise drop a character from the
  // test unnoticed.
  ASSERT_EQ(forbidden.size(), 25u);
  for (char c : forbidden) {
    // "AB" alone is a valid key, so the added character is the only possible cause of the refusal.
    const std::string key = std::string("AB") + c;
    CString display;
    WORD code = 0;
    EXPECT_FALSE(combo.TextToEntry(key.c_str(), display, code, 0)) << key;
  }
  for (const char* fine : {"A-B", "A_B", "a@b", "A%B", "A;B", "A{B}", "A`B"}) {
    CString display;
    WORD code = 0;
    EXPECT_TRUE(combo.TextToEntry(fine, display, code, 0)) << fine;
  }
}

TEST_F(LayerTest, TheDisplayOptionPutsTheNameFirstAndLocatesTheKey) {
  // Written before the combo box exists, because the option has already been read when the flags
  // are checked below.
  SetNameFirst(1);
  comboLayerKeys& combo = Show();
  CString display;
  WORD code = 0;
  ASSERT_TRUE(combo.TextToEntry("PIPE", display, code, 0));
  EXPECT_STREQ(display, "Pipes  (PIPE)");
  EXPECT_EQ(code, 0x0408) << "4 characters at offset 5 + 3";
  // The flag that asks for the option is gone and its answer stands in the other flag, so both are
  // masked and compared together.
  EXPECT_EQ(combo.LayerFlags() & (comboLayerKeys::kNameFirst | comboLayerKeys::kAskDisplayOption),
            comboLayerKeys::kNameFirst);
  CString value;
  // Cuts 4 characters at offset 8 out of "Pipes  (PIPE)", which gives back the bare key.
  ASSERT_TRUE(combo.EntryToValue(display, value, code, 1));
  EXPECT_STREQ(value, "PIPE");
}

TEST_F(LayerTest, ALayerNameTooLongToLocateTheKeyBehindItIsShownAfterTheKey) {
  SetNameFirst(1);
  // With the name first, the key would start at 300 + 3 = 303, more than the 255 that the offset
  // byte can hold. The combo then falls back to the key first, at offset 0.
  Host().layers["LONG"] = std::string(300, 'n');
  comboLayerKeys& combo = Show();
  CString display;
  WORD code = 0;
  ASSERT_TRUE(combo.TextToEntry("LONG", display, code, 0));
  EXPECT_EQ(std::string(display.GetString()).substr(0, 7), "LONG  (");
  EXPECT_EQ(code, 0x0400);
  CString value;
  ASSERT_TRUE(combo.EntryToValue(display, value, code, 1));
  EXPECT_STREQ(value, "LONG");
}

TEST_F(LayerTest, WithoutAHostRecordKeysAreShownAloneAndTheCurrentLayerHasNoName) {
  host_.reset();
  comboLayerKeys& combo = Show();
  CString display;
  WORD code = 0;
  ASSERT_TRUE(combo.TextToEntry("PIPE", display, code, 0));
  EXPECT_STREQ(display, "PIPE");
  // The current-layer entry counts as valid even though no host can name the layer.
  ASSERT_TRUE(combo.SelectValidFrom(0));
  CString value = "untouched";
  // An empty value with the answer true differs from no value at all; the preset text proves that
  // the value was really written.
  EXPECT_TRUE(combo.GetValue(&value, &code));
  EXPECT_STREQ(value, "");
  EXPECT_EQ(code, 0xFE00);
}

// ---- values ----

TEST_F(LayerTest, ValuesOfTheEntriesDependOnTheReport) {
  comboLayerKeys& combo = Show();
  struct Row {
    const char* display;
    WORD code;
    int report;
    const char* value;  // null: no value
  };
  // Report 1 gives the current layer's name, 0 the "*" used for saving, and -1 nothing. The
  // chooser never has a value. Code 0 takes the whole text, while 0x0408 on "AB" asks for 4
  // characters at offset 8 and is refused.
  const Row rows[] = {
      {kCurrent, 0xFE00, 1, "0-Walls"}, {kCurrent, 0xFE00, 0, "*"},    {kCurrent, 0xFE00, -1, nullptr},
      {kChooser, 0xFF00, 1, nullptr},   {kChooser, 0xFF00, 0, nullptr}, {kChooser, 0xFF00, -1, nullptr},
      {"fixed", 0x8100, 1, ""},         {"fixed", 0x8100, 0, nullptr},
      {"PIPE  (Pipes)", 0x0400, 0, "PIPE"}, {"Pipes  (PIPE)", 0x0408, 1, "PIPE"},
      {"typed text", 0, 1, "typed text"},   {"", 0, 1, nullptr},
      {"AB", 0x0408, 1, nullptr},  // a code that lies outside its text
  };
  for (const Row& row : rows) {
    CString value;
    // The 7 is a use sequence in the high word, as real entries carry it; it must not disturb the
    // reading of the code.
    const bool has = combo.EntryToValue(row.display, value, MAKELONG(row.code, 7), row.report);
    EXPECT_EQ(has, row.value != nullptr) << row.display << " report " << row.report;
    if (has && row.value != nullptr) {
      EXPECT_STREQ(value, row.value) << row.display << " report " << row.report;
    }
  }
  // Changed after the combo box was made, so this also shows that the current layer is asked for
  // on each call and not remembered.
  Host().hasCurrentLayer = false;
  CString value = "untouched";
  EXPECT_TRUE(combo.EntryToValue(kCurrent, value, 0xFE00, 1));
  EXPECT_STREQ(value, "") << "the host gives no current layer";
}

TEST_F(LayerTest, GetValueOnATypedStarAnswersTheStarAndOnTheEntryTheLayerName) {
  comboLayerKeys& combo = Show();
  // With no selection the "*" counts as typed text and comes back as it is. Selecting the entry
  // instead gives the layer's name, although typed star and entry stand for the same thing.
  combo.SetCurSel(-1);
  combo.SetWindowText("*");
  CString value;
  WORD code = 0;
  ASSERT_TRUE(combo.GetValue(&value, &code));
  EXPECT_STREQ(value, "*");
  EXPECT_EQ(code, 0xFE00);
  combo.SelectCurrentLayer();
  ASSERT_TRUE(combo.GetValue(&value, &code));
  EXPECT_STREQ(value, "0-Walls");
}

TEST_F(LayerTest, RefusedInputIsReportedInTheDialogsNameOnlyWhenAsked) {
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  comboLayerKeys& combo = Show();
  combo.SetWindowText("A.B");
  EXPECT_FALSE(combo.GetValue(nullptr, nullptr));
  combo.SetWindowText("");
  EXPECT_FALSE(combo.GetValue(nullptr, nullptr));
  EXPECT_FALSE(combo.SetValue("A.B", false)) << "no report asked";
  // Fatal on purpose, since the lines below index the two recorded boxes. The call with the report
  // off must not have added a third.
  ASSERT_EQ(driver.MessageBoxes().size(), 2u) << driver.TranscriptText();
  EXPECT_EQ(driver.MessageBoxes()[0].caption, "History");
  EXPECT_EQ(driver.MessageBoxes()[0].text, "The layer key is not valid.");
  EXPECT_EQ(driver.MessageBoxes()[0].type & MB_ICONMASK, MB_ICONINFORMATION);
  EXPECT_EQ(driver.MessageBoxes()[1].text, "Enter a layer key.");

  // Takes away just the reporting bit: the bad key is still refused, but the number of boxes stays
  // at 2.
  comboLayerKeys& quiet = Show(comboLayerKeys::kDialogLayerFlags & ~comboLayerKeys::kReportInput);
  quiet.SetWindowText("A.B");
  EXPECT_FALSE(quiet.GetValue(nullptr, nullptr));
  EXPECT_EQ(driver.MessageBoxes().size(), 2u);
}

// ---- saving and loading ----

TEST_F(LayerTest, TheCurrentLayerIsSavedAsAStarAndLoadsAsItsEntry) {
  {
    comboLayerKeys& combo = Show();
    ASSERT_TRUE(combo.AddToHistory("PIPE", false));
    combo.SelectCurrentLayer();
    EXPECT_TRUE(combo.SaveHistory(store_, "Layer", true));
  }
  EXPECT_EQ(IniValue(profile_.path() + "/Layers.ini", "Route", "Layer_CB_ACT"), "*");
  std::unique_ptr<char*[]> texts;
  int count = 0;
  // Reads the raw list, because loading it through a combo box would already turn "*" back into
  // its entry.
  ASSERT_TRUE(store_.ReadStringList("Layer", texts, count));
  EXPECT_EQ(std::vector<std::string>(texts.get(), texts.get() + count), (std::vector<std::string>{"*", "PIPE"}))
      << "the chooser is left out; the fixed entries were used first";

  comboLayerKeys& combo = Show();
  // The stored "*" meets the fixed entry that is already there, so the list ends up with one
  // current-layer entry and not two.
  EXPECT_TRUE(combo.LoadHistory(store_, "Layer", true));
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"PIPE  (Pipes)", kCurrent, kChooser}));
  EXPECT_EQ(combo.GetCurSel(), 1);
}

// ---- the chooser ----

// The chooser's answer is a list of keys separated by '?': every key is added, in whatever shape the list comes.
TEST_F(LayerTest, ChoosingLayersAddsEachKeyAndSelectsTheFirst) {
  const struct {
    const char* answer;
    std::vector<std::string> entries;
  } cases[] = {
      {"A?B?C", {"A", "B", "C", kCurrent, kChooser}},     // no separator at the end
      {"A?B?C?", {"A", "B", "C", kCurrent, kChooser}},    // one after the last key
      {"A??C", {"A", "C", kCurrent, kChooser}},           // an empty key ends nothing
      {"\" A ? B\"", {"A", "B", kCurrent, kChooser}},     // blanks around keys
      {"B", {"B", kCurrent, kChooser}},                   // one key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    win::ScriptedDriver driver;
    // Queued before the selection message below, because the chooser runs as a modal dialog inside
    // that message and has to find its answers waiting.
    ASSERT_TRUE(driver.AppendScript(std::string("dialog caption:Layers\nset 1001 ") + c.answer + "\nclick IDOK\n"));
    win::ScopedUiDriver scoped(driver);
    comboLayerKeys& combo = Show();
    combo.SetCurSel(combo.FindByCode(comboLayerKeys::kChooserCode));
    // SetCurSel sends no notification, so the test sends the parent the message that a pick by the
    // user would cause.
    combo.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HISTORY, CBN_SELCHANGE),
                                   reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    EXPECT_EQ(Entries(combo), c.entries);
    EXPECT_EQ(combo.GetCurSel(), 0);
    EXPECT_EQ(WindowText(combo), c.entries.front());
  }
}

TEST_F(LayerTest, AChooserPickedByTheUserInADialogLeavesTheChosenKeySelected) {
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog caption:History\nselect 1001 \"<choose layers...>\"\n"
                                  "dialog caption:Layers\nset 1001 \"B?A\"\nclick IDOK\n"));
  win::ScopedUiDriver scoped(driver);
  // Declared before the dialog that refers to it, so it is destroyed after it.
  comboLayerKeys combo(20, kDialogHistoryFlags, comboLayerKeys::kDialogLayerFlags);
  HistoryDialog dialog(combo);
  std::vector<std::string> entries;
  // GetCurSel answers -1 for no selection, so -2 can remain only if the closing handler never ran.
  int selected = -2;
  // The state is taken while the dialog closes, because after DoModal the windows are gone and the
  // list can no longer be read.
  dialog.onClose = [&] {
    entries = Entries(combo);
    selected = combo.GetCurSel();
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
  EXPECT_EQ(entries, (std::vector<std::string>{"A", "B", kCurrent, kChooser}));
  // The keys are listed as A, B, but the answer was "B?A". The selection follows the order of
  // choice, so it is index 1.
  EXPECT_EQ(selected, 1) << "B, the first chosen";
}

TEST_F(LayerTest, ACancelledChooserMovesTheSelectionToTheNextEntryWithAValue) {
  win::ScriptedDriver driver;
  ASSERT_TRUE(driver.AppendScript("dialog caption:Layers\nclick IDCANCEL\n"));
  win::ScopedUiDriver scoped(driver);
  comboLayerKeys& combo = Show();
  ASSERT_TRUE(combo.AddToHistory("PIPE", false));
  // The list is PIPE, current layer, chooser. From index 2 the search goes forward and wraps to 0,
  // so it does not settle on the nearer current layer at 1.
  combo.SetCurSel(2);
  combo.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_HISTORY, CBN_SELCHANGE),
                                 reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  EXPECT_EQ(combo.GetCount(), 3);
  EXPECT_EQ(combo.GetCurSel(), 0) << "wrapped round to the top";
}

TEST_F(LayerTest, DeleteOnTheChooserEntryOnlyBeeps) {
  win::ScriptedDriver driver;
  win::ScopedUiDriver scoped(driver);
  comboLayerKeys& combo = Show();
  combo.SetFocus();
  combo.ShowDropDown(TRUE);
  // Index 1 is the chooser in a list of only the two fixed entries. It has no value, so Delete
  // must leave it in place.
  combo.SetCurSel(1);
  EXPECT_TRUE(win::input::PressKey(VK_DELETE));
  EXPECT_EQ(combo.GetCount(), 2);
  EXPECT_NE(driver.TranscriptText().find("beep information"), std::string::npos) << driver.TranscriptText();
}

}  // namespace
}  // namespace qor::test

// The layer-settings module stand-in as the layer combo box calls it.
#include <gtest/gtest.h>

#include <string>

#include "layer_settings/layer_extension.h"
#include "support/profile_folder.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/ui_script.h"

namespace {

// Loads the module and looks up its one procedure for each test. The procedure takes different
// arguments depending on the code, and its answer is true when the low byte is not zero.
class LayerSettingsModule : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA(kLayerModuleName);
    ASSERT_NE(module_, nullptr) << "LYRSET.CRX beside the tests";
    proc_ = reinterpret_cast<ExtensionLayerProcFn>(GetProcAddress(module_, kLayerProcName));
    ASSERT_NE(proc_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when the module may be missing.
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // The text a code gives, or "<false>".
  std::string Text(int code) {
    char buffer[kLayerTextSize] = {};
    // Just the low byte of the answer carries the truth value, so the rest is masked off before
    // the test.
    return (proc_(code, buffer) & 0xFF) != 0 ? std::string(buffer) : "<false>";
  }
  std::string Choose(const char* script) {
    qor::win::ScriptedDriver driver;
    EXPECT_TRUE(driver.AppendScript(script));
    // The chooser is modal and the call below returns when it closes, so the script has to be
    // installed beforehand.
    qor::win::ScopedUiDriver installed(driver);
    // The starting text would show up in the result if the procedure answered true without writing
    // a choice.
    char buffer[kLayerTextSize] = "untouched";
    const bool chosen = (proc_(layerChoose, static_cast<HWND>(nullptr), buffer) & 0xFF) != 0;
    EXPECT_TRUE(driver.Errors().empty()) << driver.TranscriptText();
    return chosen ? std::string(buffer) : "<false>";
  }

  qor::test::ScopedProfileFolder profile_;
  HMODULE module_ = nullptr;
  ExtensionLayerProcFn proc_ = nullptr;
};

TEST_F(LayerSettingsModule, GivesTheTextsOfTheFixedEntriesAndMessages) {
  EXPECT_EQ(Text(layerCurrentText), "<current layer>");
  EXPECT_EQ(Text(layerChooserText), "<choose layers...>");
  EXPECT_EQ(Text(layerInvalidText), "The layer key is not valid.");
  EXPECT_EQ(Text(layerEmptyText), "Enter a layer key.");
  EXPECT_EQ(Text(4), "<false>") << "codes not listed answer false";
}

TEST_F(LayerSettingsModule, DisplayOptionComesFromItsSettingsKey) {
  // The start value -1 is neither answer, so the 0 below proves that the procedure wrote the flag.
  int flag = -1;
  ASSERT_TRUE(proc_(layerNameFirst, &flag) & 0xFF);
  EXPECT_EQ(flag, 0);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Norvel\\LYRSET", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const DWORD one = 1;
  ASSERT_EQ(RegSetValueExA(key, "NameFirst", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // The same loaded module sees the new value, so the setting must be read again on a later call
  // and not kept from the first.
  ASSERT_TRUE(proc_(layerNameFirst, &flag) & 0xFF);
  EXPECT_EQ(flag, 1);
}

TEST_F(LayerSettingsModule, ChooserIsADialogTheScriptAnswers) {
  // The text of field 1001 comes back unchanged, question marks included.
  EXPECT_EQ(Choose("dialog caption:Layers\nset 1001 A?B?C\nclick IDOK\n"), "A?B?C");
  EXPECT_EQ(Choose("dialog caption:Layers\nset 1001 A\nclick IDCANCEL\n"), "<false>");
  EXPECT_EQ(Choose("dialog caption:Layers\nclick IDOK\n"), "<false>") << "nothing chosen";
  EXPECT_EQ(Choose(""), "<false>") << "with no step the chooser is cancelled";
}

}  // namespace

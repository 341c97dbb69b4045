// The info module's dialogs from its resource library, run by UI scripts in a profile folder of the test's own
// (settings files and registry), optionally beside the host stand-in (whose folder holds the layer-settings module
// and the part wizard).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/host_control.h"
#include "info/module_context.h"
#include "mfc/dialog.h"
#include "mfc/module_state.h"
#include "mfc/string.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/ui_script.h"

namespace info_test {

class InfoDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedIni_ = theModuleContext.iniPath;
    savedSet_ = theModuleContext.setPath;
    savedLin_ = theModuleContext.linPath;
    savedHelp_ = theModuleContext.helpPath;
    savedRoot_ = theModuleContext.registryRoot;
    profile_.folder().Write("DAT/QOR.INI", "");
    theModuleContext.iniPath = ModuleContext::DataFilePath(profile_.path(), "QOR.INI");
    theModuleContext.setPath = ModuleContext::DataFilePath(profile_.path(), "QOR_SET.DAT");
    theModuleContext.linPath = ModuleContext::DataFilePath(profile_.path(), "QOR_LIN.DAT");
    theModuleContext.helpPath.clear();
    theModuleContext.ChooseRegistryRoots(true);
    resources_ = LoadLibraryA((qor::test::BinDir() + "/QOR_INFO.vmr").c_str());
    ASSERT_NE(resources_, nullptr) << qor::win::LastLoadError();
    previousResources_ = AfxGetResourceHandle();
    AfxSetResourceHandle(resources_);
  }
  void TearDown() override {
    if (host_ != nullptr) FreeLibrary(host_);
    AfxSetResourceHandle(previousResources_);
    if (resources_ != nullptr) FreeLibrary(resources_);
    theModuleContext.iniPath = savedIni_;
    theModuleContext.setPath = savedSet_;
    theModuleContext.linPath = savedLin_;
    theModuleContext.helpPath = savedHelp_;
    theModuleContext.registryRoot = savedRoot_;
  }

  // The host stand-in beside the binaries, whose current layer is "WALLS".
  void LoadHost() {
    host_ = LoadLibraryA("VELMORLT.EXE");
    ASSERT_NE(host_, nullptr) << qor::win::LastLoadError();
    auto control = reinterpret_cast<QorHostControlFn>(GetProcAddress(host_, "QorHostControl"))();
    control->drawing().SetCurrentLayer("WALLS");
  }

  // Runs the dialog modally under the script; the script must be followed to its end.
  INT_PTR Run(CDialog& dialog, const std::string& script) {
    qor::win::ScriptedDriver driver;
    EXPECT_TRUE(driver.AppendScript(script));
    INT_PTR result = 0;
    {
      qor::win::ScopedUiDriver scoped(driver);
      result = dialog.DoModal();
    }
    transcript_ = driver.TranscriptText();
    EXPECT_TRUE(driver.RemainingSteps().empty()) << transcript_;
    EXPECT_TRUE(driver.Errors().empty()) << transcript_;
    return result;
  }

  // A null value removes the key.
  static void WriteIni(const char* section, const char* key, const char* value) {
    EXPECT_TRUE(WritePrivateProfileStringA(section, key, value, theModuleContext.iniPath.c_str()))
        << section << " " << key;
  }
  static void WriteSet(const char* section, const char* key, const char* value) {
    EXPECT_TRUE(WritePrivateProfileStringA(section, key, value, theModuleContext.setPath.c_str()))
        << section << " " << key;
  }
  static std::string ReadIni(const char* section, const char* key) {
    char value[1024] = {};
    GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, theModuleContext.iniPath.c_str());
    return value;
  }
  static std::string Text(const CWnd& window) {
    CString text;
    window.GetWindowText(text);
    return static_cast<LPCSTR>(text);
  }

  qor::test::ScopedProfileFolder profile_;
  HMODULE host_ = nullptr;
  std::string transcript_;

 private:
  HINSTANCE resources_ = nullptr;
  HINSTANCE previousResources_ = nullptr;
  std::string savedIni_;
  std::string savedSet_;
  std::string savedLin_;
  std::string savedHelp_;
  std::string savedRoot_;
};

}  // namespace info_test

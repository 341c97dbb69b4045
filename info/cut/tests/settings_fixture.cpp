/*
 * Puts the process into a known state for one settings test and puts it back afterwards. The
 * constructor loads the resource library, makes the DAT folder and redirects the module context's
 * paths and registry root; the destructor restores what was saved. The Write and Read helpers go
 * through the profile folder while Ini() asks the Windows profile reader, and both reach the same
 * QOR.INI.
 */
#include "settings_fixture.h"

#include <filesystem>

#include "info/module_context.h"
#include "mfc/module_state.h"
#include "win/profile.h"

namespace cut_test {

// The old values are copied in the initialiser list, before the body overwrites them.
SettingsTest::SettingsTest()
    : library_(LoadLibraryA((qor::test::BinDir() + "/QOR_INFO.vmr").c_str())),
      previousResources_(AfxGetResourceHandle()),
      savedIni_(theModuleContext.iniPath),
      savedSet_(theModuleContext.setPath),
      savedRoot_(theModuleContext.registryRoot),
      savedHelp_(theModuleContext.helpPath) {
  AfxSetResourceHandle(library_);
  std::filesystem::create_directories(profile_.path() + "/DAT");
  theModuleContext.iniPath = ModuleContext::DataFilePath(profile_.path(), "QOR.INI");
  theModuleContext.setPath = ModuleContext::DataFilePath(profile_.path(), "QOR_SET.DAT");
  theModuleContext.registryRoot = "Software\\Norvel\\Velmor lt\\";
  theModuleContext.helpPath.clear();
}

SettingsTest::~SettingsTest() {
  // The old handle goes back before the library is freed, so the resource handle never names an
  // unloaded module.
  AfxSetResourceHandle(previousResources_);
  FreeLibrary(library_);
  theModuleContext.iniPath = savedIni_;
  theModuleContext.setPath = savedSet_;
  theModuleContext.registryRoot = savedRoot_;
  theModuleContext.helpPath = savedHelp_;
}

void SettingsTest::WriteIni(const std::string& text) const { profile_.folder().Write("DAT/QOR.INI", text); }
void SettingsTest::WriteSet(const std::string& text) const { profile_.folder().Write("DAT/QOR_SET.DAT", text); }

std::string SettingsTest::Ini(const char* section, const char* key) const {
  char value[256] = {};
  GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, theModuleContext.iniPath.c_str());
  return value;
}

std::string SettingsTest::IniBytes() const { return profile_.folder().Read("DAT/QOR.INI"); }
std::string SettingsTest::RegistryBytes() const { return profile_.folder().Read("HKCU.reg"); }

}  // namespace cut_test

// The settings window's tests: a fresh profile folder (and so a registry of its own) with the module's settings
// files in its DAT folder, the module's resource library as the resource handle, and the module context pointing at
// them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/profile_folder.h"
#include "win/types.h"

namespace cut_test {

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest();
  ~SettingsTest() override;

  void WriteIni(const std::string& text) const;
  void WriteSet(const std::string& text) const;
  // A value of "QOR.INI" as the reader gives it; "<none>" when the key is missing.
  std::string Ini(const char* section, const char* key) const;
  std::string IniBytes() const;
  std::string RegistryBytes() const;

  qor::test::ScopedProfileFolder profile_;
  HMODULE library_ = nullptr;

 private:
  HINSTANCE previousResources_ = nullptr;
  std::string savedIni_, savedSet_, savedRoot_, savedHelp_;
};

}  // namespace cut_test

// The process path for the OpenOffice.org plug-in: the runtime's folder from the machine's registry, put first in
// PATH once.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "evaluate/library_functions.h"
#include "support/temp_dir.h"
#include "win/registry.h"

namespace {

class UreBinPath : public ::testing::Test {
 protected:
  UreBinPath() : path_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
    setenv("QOR_PROFILE", profile_.path().c_str(), 1);
  }
  ~UreBinPath() override {
    setenv("PATH", path_.c_str(), 1);
    unsetenv("QOR_PROFILE");
  }
  static void SetMachineText(const char* keyPath, const char* name, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>(value.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  qor::test::TempDir profile_;
  std::string path_;
};

TEST_F(UreBinPath, WithoutTheRuntimeNothingChanges) {
  EXPECT_FALSE(PrependUreBinToPath());
  EXPECT_EQ(std::getenv("PATH"), path_);
}

TEST_F(UreBinPath, RuntimeFolderIsPutFirstOnlyOnce) {
  SetMachineText("SOFTWARE\\OpenOffice.org\\Layers_\\URE\\1", "UREINSTALLLOCATION", "C:\\OOo\\URE\\");
  EXPECT_TRUE(PrependUreBinToPath());
  EXPECT_EQ(std::getenv("PATH"), "C:\\OOo\\URE\\bin;" + path_);
  EXPECT_TRUE(PrependUreBinToPath());
  EXPECT_EQ(std::getenv("PATH"), "C:\\OOo\\URE\\bin;" + path_);
}

TEST_F(UreBinPath, InstallPathIsTheFallback) {
  SetMachineText("Software\\OpenOffice.org\\UNO\\InstallPath", nullptr, "D:\\Office\\program");
  EXPECT_TRUE(PrependUreBinToPath());
  EXPECT_EQ(std::getenv("PATH"), "D:\\Office\\program;" + path_);
}

}  // namespace

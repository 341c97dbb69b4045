// The process path for the OpenOffice.org plug-in: the runtime's folder from the machine's registry, put first in
// PATH once.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "evaluate/library_functions.h"
#include "support/temp_dir.h"
#include "win/path.h"
#include "win/registry.h"

namespace {

// Checks what PrependUreBinToPath does to the process's PATH. A test stores the registry values it
// needs through SetMachineText, calls the function and compares PATH with the copy in path_. PATH
// and QOR_PROFILE belong to the whole process, so the destructor restores one and removes the
// other before the next test.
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
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating null, which REG_SZ data includes.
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

// The folders of PATH, split where this operating system splits them.
std::vector<std::string> Folders(const std::string& path) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  // Empty folders are kept: with ':' as separator, "/a::/b" gives "/a", "" and "/b".
  for (std::size_t end; (end = path.find(qor::win::kHostPathListSeparator, start)) != std::string::npos;
       start = end + 1) {
    folders.push_back(path.substr(start, end - start));
  }
  folders.push_back(path.substr(start));
  return folders;
}

TEST_F(UreBinPath, RuntimeFolderIsPutFirstOnlyOnceAsAFolderOfTheSystemsList) {
  // The value ends in a backslash, yet the expected folder has single forward slashes throughout.
  SetMachineText("SOFTWARE\\OpenOffice.org\\Layers_\\URE\\1", "UREINSTALLLOCATION", profile_.path() + "\\URE\\");
  EXPECT_TRUE(PrependUreBinToPath());
  std::vector<std::string> expected = Folders(path_);
  expected.insert(expected.begin(), profile_.path() + "/URE/bin");
  EXPECT_EQ(Folders(std::getenv("PATH")), expected);
  // The second call still answers true, though PATH already starts with the folder and must not
  // grow.
  EXPECT_TRUE(PrependUreBinToPath());
  EXPECT_EQ(Folders(std::getenv("PATH")), expected);
}

TEST_F(UreBinPath, InstallPathIsTheFallback) {
  // A null name sets the key's default value; its folder is expected unchanged, with no "bin"
  // added.
  SetMachineText("Software\\OpenOffice.org\\UNO\\InstallPath", nullptr, "/opt/office/program");
  EXPECT_TRUE(PrependUreBinToPath());
  EXPECT_EQ(std::getenv("PATH"), "/opt/office/program" + std::string(1, qor::win::kHostPathListSeparator) + path_);
}

}  // namespace

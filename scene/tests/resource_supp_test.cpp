// Finding the resource file: by name, and the path in the shared folder named by the registry.
#include <gtest/gtest.h>

#include <cstring>

#include "scene/gl_exception.h"
#include "scene/gl_resource_supp.h"
#include "scoped_profile.h"
#include "win/registry.h"

namespace {

// Opens a resource file by name to load a resource with its size, and builds a path from a
// registry value. The later tests set up a ScopedProfile before touching the registry, and the
// last one adds key and value step by step, because each missing piece must give no path.
TEST(ResourceSupp, LoadsTheColourTableByName) {
  GLResourceSupp resources("GLORBIT.GLR");
  DWORD size = 0;
  EXPECT_NE(resources.LoadResource(107, "Binary", size), nullptr);
  EXPECT_EQ(size, 12u + 16u * 256u);
  EXPECT_EQ(resources.LoadResource(999, "Binary", size), nullptr);
  // The failed lookup must write the size too: otherwise the 12 + 16 * 256 = 4108 from the first
  // call would still stand here.
  EXPECT_EQ(size, 0u);
}

TEST(ResourceSupp, FileFoundNowhereThrows1005) {
  scene_test::ScopedProfile profile;  // no shared folder in the registry
  try {
    GLResourceSupp resources("NOSUCH.GLR");
    FAIL() << "no exception";
  } catch (const GLException& e) {
    EXPECT_EQ(e.GetCode(), GLException::kNoResourceFile);
  }
}

TEST(ResourceSupp, SharedFolderComesFromTheCommonFilesValue) {
  scene_test::ScopedProfile profile;
  EXPECT_FALSE(GLResourceSupp::FindInSharedFolder("GLORBIT.GLR")) << "no key";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", &key), ERROR_SUCCESS);
  EXPECT_FALSE(GLResourceSupp::FindInSharedFolder("GLORBIT.GLR")) << "no value";
  const char value[] = "C:\\Program Files\\Common Files";
  // The size passed includes the terminating zero, as REG_SZ data requires.
  ASSERT_EQ(RegSetValueExA(key, "CommonFilesDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(GLResourceSupp::FindInSharedFolder("GLORBIT.GLR"),
            "C:\\Program Files\\Common Files\\Norvel Shared\\GLORBIT.GLR");
  EXPECT_FALSE(GLResourceSupp::FindInSharedFolder(nullptr));
}

}  // namespace

#include "scene/use_hardware.h"

#include <gtest/gtest.h>

#include <vector>

#include "scoped_profile.h"
#include "win/registry.h"

namespace {

// A registry of its own for each test.
class UseHardwareTest : public ::testing::Test {
 protected:
  static void Store(DWORD type, std::vector<BYTE> bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Norvel\\OpenGL", 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "UseHardware", 0, type, bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

 private:
  scene_test::ScopedProfile profile_;
};

TEST_F(UseHardwareTest, MissingKeyOrValueReadsAsSoftware) {
  EXPECT_FALSE(ReadUseHardware());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Norvel\\OpenGL", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_FALSE(ReadUseHardware());
}

TEST_F(UseHardwareTest, OneNonZeroByteSelectsTheAcceleratedFormat) {
  struct Row {
    const char* what;
    DWORD type;
    std::vector<BYTE> bytes;
    bool expected;
  } rows[] = {
      {"one", REG_BINARY, {1}, true},
      {"any non-zero byte", REG_BINARY, {0x80}, true},
      {"zero", REG_BINARY, {0}, false},
      {"longer than a byte", REG_BINARY, {1, 0, 0, 0}, false},
      {"empty", REG_BINARY, {}, false},
  };
  for (const Row& row : rows) {
    Store(row.type, row.bytes);
    EXPECT_EQ(ReadUseHardware(), row.expected) << row.what;
  }
}

}  // namespace

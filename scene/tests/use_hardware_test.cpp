/*
 * Checks the stored flag that chooses between software and accelerated drawing. Each test works in
 * a registry of its own, so it starts without the key and leaves the user's settings alone. One
 * side stores raw bytes and reads them through ReadUseHardware; the other writes through
 * WriteUseHardware and inspects the raw value.
 */
#include "scene/use_hardware.h"

#include <gtest/gtest.h>

#include <vector>

#include "scoped_profile.h"
#include "win/registry.h"

namespace {

// A registry of its own for each test.
class UseHardwareTest : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros need it. Creating a key that exists just opens it, so
  // repeated calls replace the same value.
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
  // The key now exists but holds no value, which is the second way for the flag to be missing.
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
  // The length counts as well as the content: {1, 0, 0, 0} starts with a non-zero byte but reads
  // as false.
  for (const Row& row : rows) {
    Store(row.type, row.bytes);
    EXPECT_EQ(ReadUseHardware(), row.expected) << row.what;
  }
}

TEST_F(UseHardwareTest, WrittenFlagKeepsOnlyItsLowByte) {
  struct Row {
    int flag;
    // 256 is 0x100 with a low byte of 0, so it reads back as false although the flag is non-zero;
    // 257 keeps 1.
    bool expected;
  } rows[] = {{1, true}, {256, false}, {0, false}, {257, true}};
  for (const Row& row : rows) {
    WriteUseHardware(row.flag);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Norvel\\OpenGL", 0, KEY_READ, &key), ERROR_SUCCESS);
    // No row expects 0xAA, so a query that left the byte untouched would show.
    BYTE value = 0xAA;
    DWORD size = 4;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExA(key, "UseHardware", nullptr, &type, &value, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(value, static_cast<BYTE>(row.flag & 0xFF)) << row.flag;
    EXPECT_EQ(ReadUseHardware(), row.expected) << row.flag;
  }
}

}  // namespace

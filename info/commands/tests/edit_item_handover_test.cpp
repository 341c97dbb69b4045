/*
 * Stores an item id with WriteEditItemId and reads it back through plain registry calls, under a
 * ScopedProfileFolder set up before the first write; an empty or null id is answered with false.
 */
#include "info/edit_item_handover.h"

#include <gtest/gtest.h>

#include "support/profile_folder.h"
#include "win/registry.h"

namespace {

TEST(EditItemHandoverTest, TheIdIsWrittenWithoutItsTerminator) {
  qor::test::ScopedProfileFolder profile;
  EXPECT_FALSE(WriteEditItemId(""));
  EXPECT_FALSE(WriteEditItemId(nullptr));
  ASSERT_TRUE(WriteEditItemId("V010000-0001"));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Norvel\\VELMOR LT\\Makroeditor", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  char value[32] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  ASSERT_EQ(RegQueryValueExA(key, "ITEMID", nullptr, &type, reinterpret_cast<BYTE*>(value), &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // Stored without its terminator, the value reads back terminated and counted as Windows reads such strings.
  EXPECT_STREQ(value, "V010000-0001");
  // The id has 12 characters, so 13 counts the terminator added on reading.
  EXPECT_EQ(size, 13u);
}

}  // namespace

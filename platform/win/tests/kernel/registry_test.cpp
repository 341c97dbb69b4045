/*
 * Exercises the Windows registry calls on a POSIX host, where the keys of each root live in a text
 * file of the profile folder, such as HKCU.reg. The tests reach the code in two ways: through the
 * Reg and SHDelete calls with real handles, and through the file itself, which they read, write by
 * hand or check for absence. A shared fixture supplies the profile folder and small helpers that
 * create keys and store or read values. Tables of rows drive the cases where many inputs obey one
 * rule. Later tests inject write failures, compare inodes and fork two writers, to show that a
 * change is stored whole or not at all.
 */
#include "win/registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/profile_folder.h"
#include "win/atomic_file.h"

namespace {

namespace atomic_file = qor::win::atomic_file;

// The handles the helpers give out are plain HKEYs with no owner, so a test closes them itself. A
// failed helper call is recorded as a test failure, but the test goes on.
class Registry : public qor::test::ProfileFolderTest {
 protected:
  // Creates (or opens) a key under the current user with every right; fails the test when it cannot.
  HKEY Create(const char* path, DWORD* disposition = nullptr) {
    // Starts as null so that a failed creation returns a null handle instead of an indeterminate
    // one.
    HKEY key = nullptr;
    // EXPECT is used because the fatal ASSERT form returns without a value and does not compile in
    // a function that returns a handle.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &key, disposition),
              ERROR_SUCCESS)
        << path;
    return key;
  }
  // Stores exactly the bytes given. The length comes from the string object, so embedded zeros
  // count and a missing terminator stays missing in the call.
  static LONG SetBytes(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    return RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size()));
  }
  // Adds the terminating zero and counts it, as Windows callers are meant to: "abc" is passed as 4
  // bytes.
  static LONG SetText(HKEY key, const char* name, const std::string& text) {
    return SetBytes(key, name, REG_SZ, text + std::string(1, '\0'));
  }
  // Passes the number's memory as it lies, so on a little-endian machine 42 goes in as the bytes
  // 2a 00 00 00.
  static LONG SetDword(HKEY key, const char* name, DWORD number) {
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  }
  // The value's type and bytes, found by probing its size first as careful callers do.
  static LONG Get(HKEY key, const char* name, DWORD& type, std::string& bytes) {
    DWORD size = 0;
    // A failed probe returns here with bytes untouched; a missing value therefore leaves the
    // caller's string as it was.
    if (LONG error = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size)) return error;
    bytes.assign(size, '\0');
    LONG error = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    // The second call writes the size again, and the string is cut or grown to it, so a difference
    // between probe and read shows up in the caller's comparison.
    bytes.resize(size);
    return error;
  }
  static DWORD GetDword(HKEY key, const char* name) {
    // A recognisable start value: if the read fails or writes nothing, the caller's comparison
    // fails as well instead of matching a chance zero.
    DWORD number = 0xDEADBEEF;
    DWORD size = sizeof number;
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size), ERROR_SUCCESS)
        << name;
    return number;
  }
};

// Follows one key through several spellings. Lookup ignores case, while enumeration gives back the
// spelling used when the key was made.
TEST_F(Registry, CreateReportsWhetherTheKeyIsNewAndKeepsItsFirstCase) {
  DWORD disposition = 0;
  HKEY first = Create("Software\\Norvel\\VELMOR LT\\RouteVEdit", &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // Differs from the first path in case and by a trailing backslash, and still has to open the
  // same key.
  HKEY second = Create("SOFTWARE\\norvel\\velmor lt\\routevedit\\", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // Two opens of one key give two handles, and each must be closed on its own.
  EXPECT_NE(first, second);
  HKEY parent = Create("software", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  char name[32];
  // "Software" was created by the first call, so the later "SOFTWARE" and "software" must not have
  // renamed it.
  ASSERT_EQ(RegEnumKeyA(HKEY_CURRENT_USER, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Software");
  ASSERT_EQ(RegEnumKeyA(parent, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Norvel");

  HKEY opened = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\NORVEL", 0, KEY_READ, &opened), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(opened), ERROR_INVALID_HANDLE) << "a handle is closed once";
  EXPECT_EQ(RegOpenKeyA(parent, "Norvel", &opened), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyA(parent, nullptr, &opened), ERROR_SUCCESS);
  EXPECT_NE(opened, parent) << "a null subkey still gives a handle of its own";
  EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
  HKEY viaOldForm = nullptr;
  EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Other", &viaOldForm), ERROR_SUCCESS);
  for (HKEY key : {first, second, parent, viaOldForm}) EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // Closing a predefined root is accepted, although no call opened it.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

// Covers arguments that must be turned down before anything is stored, each with its own error
// code.
TEST_F(Registry, BadPathsAndHandlesAreRefused) {
  HKEY key = reinterpret_cast<HKEY>(0x1234);
  // One character more than the 255 that Windows allows in a key name.
  std::string longName(256, 'k');
  struct Row {
    const char* name;
    const char* path;
    LONG expected;
  } rows[] = {
      {"missing key", "Software\\None", ERROR_FILE_NOT_FOUND},
      {"leading backslash", "\\Software", ERROR_BAD_PATHNAME},
      {"doubled backslash leads to a missing key", "Software\\\\X", ERROR_FILE_NOT_FOUND},
      {"name too long", longName.c_str(), ERROR_INVALID_PARAMETER},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, row.path, 0, KEY_READ, &key), row.expected) << row.name;
    // The rows for missing keys are left out of the create call: creating them would succeed and
    // write HKCU.reg, which the last check wants absent.
    if (row.expected != ERROR_FILE_NOT_FOUND) {
      EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, row.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                row.expected)
          << row.name;
    }
  }
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "x", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
  HKEY unknown = reinterpret_cast<HKEY>(0x4321);
  DWORD size = 0;
  // The handle is judged before the value name: an unknown handle gives ERROR_INVALID_HANDLE, not
  // ERROR_FILE_NOT_FOUND. A null handle is treated the same way.
  EXPECT_EQ(RegQueryValueExA(unknown, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExA(nullptr, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValueExA(unknown, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(unknown), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(std::filesystem::exists(profile_ / "HKCU.reg")) << "nothing was written";
}

// Leading backslashes are refused; doubled and trailing ones separate nothing, so every accepted form names one key.
TEST_F(Registry, KeyPathFormsAsWindowsParsesThem) {
  // The value stored in this key serves as its mark. Reading "leaf" through another spelling
  // proves that the spelling reached this key and not a new one.
  HKEY made = Create("Software\\Forms\\Leaf");
  ASSERT_EQ(SetText(made, "v", "leaf"), ERROR_SUCCESS);
  RegCloseKey(made);
  struct Row {
    const char* path;
    LONG expected;
  } rows[] = {
      {"Software\\Forms\\Leaf", ERROR_SUCCESS},
      {"Software\\Forms\\Leaf\\", ERROR_SUCCESS},
      {"Software\\Forms\\Leaf\\\\\\", ERROR_SUCCESS},
      {"Software\\\\Forms\\\\\\Leaf", ERROR_SUCCESS},
      {"software\\FORMS\\leaf", ERROR_SUCCESS},
      {"\\Software\\Forms\\Leaf", ERROR_BAD_PATHNAME},
      {"\\\\Software\\Forms\\Leaf", ERROR_BAD_PATHNAME},
      {"\\", ERROR_BAD_PATHNAME},
      {"Software\\Forms\\Leaf\\None", ERROR_FILE_NOT_FOUND},
  };
  for (const Row& row : rows) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, row.path, 0, KEY_READ, &key), row.expected) << row.path;
    if (row.expected == ERROR_SUCCESS) {
      DWORD type = 0;
      std::string bytes;
      EXPECT_EQ(Get(key, "v", type, bytes), ERROR_SUCCESS) << row.path;
      // The length 5 takes in the literal's own terminating zero, which SetText stored with the
      // text.
      EXPECT_EQ(bytes, std::string("leaf", 5)) << row.path;
      RegCloseKey(key);
    }
    // Create must agree with open on accepted and refused forms. The missing key is skipped
    // because create would make it rather than report it.
    if (row.expected != ERROR_FILE_NOT_FOUND) {
      DWORD disposition = 0;
      EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, row.path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                &disposition),
                row.expected)
          << row.path;
      if (row.expected == ERROR_SUCCESS) {
        // Had a spelling been taken for another key, the disposition would say that a new key was
        // made.
        EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY) << row.path;
        RegCloseKey(key);
      }
    }
  }
  HKEY deep = nullptr;
  DWORD disposition = 0;
  // Makes two missing levels, New and Deep, in one call. The disposition speaks of the last one.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\\\Forms\\New\\\\Deep\\", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &deep, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  RegCloseKey(deep);
  HKEY check = nullptr;
  // The plain spelling must find what the spelling with extra backslashes created, so no empty
  // level was stored between them.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Forms\\New\\Deep", 0, KEY_READ, &check), ERROR_SUCCESS);
  RegCloseKey(check);
}

// What each too-small buffer of RegQueryValueExA and RegEnumValueA writes and leaves alone. The value is the only
// one of its key: "Test" = "foobar" with its zero (7 bytes).
TEST_F(Registry, TooSmallBuffersWriteWhatWindowsWrites) {
  HKEY key = Create("Software\\Small");
  ASSERT_EQ(SetText(key, "Test", "foobar"), ERROR_SUCCESS);
  // Marks an output that the call must not write. It equals none of the sizes or types expected
  // here.
  constexpr DWORD kUntouched = 1234;
  // One call and everything it may leave behind: the result, both sizes, both buffers and the
  // type. The query rows reuse it with the name columns idle.
  struct Row {
    const char* name;
    DWORD nameSize;    // 0 means no name buffer (RegQueryValueExA)
    DWORD dataSize;    // the data buffer's size; kNoData means a null data buffer
    bool sizePointer;  // whether a data size is passed at all
    LONG expected;
    DWORD nameSizeAfter;
    std::string nameAfter;
    DWORD dataSizeAfter;
    std::string dataAfter;
    DWORD typeAfter;
  };
  constexpr DWORD kNoData = 0xFFFFFFFF;
  // Both buffers start with this text, so an unchanged buffer compares equal to it.
  const std::string x10 = "xxxxxxxxxx";
  // A call that lacks room for either part writes neither buffer and leaves the name size as
  // passed, but still reports the type and the full data size of 7. The name needs room for its
  // zero, so a size of 4 is too small for "Test", while on success the size comes back as 4
  // without the zero.
  const Row enumRows[] = {
      {"both fit", 20, 20, true, ERROR_SUCCESS, 4, "Test", 7, std::string("foobar\0xxx", 10), REG_SZ},
      {"name too small", 3, 20, true, ERROR_MORE_DATA, 3, x10, 7, x10, REG_SZ},
      {"name without room for its zero", 4, 20, true, ERROR_MORE_DATA, 4, x10, 7, x10, REG_SZ},
      {"empty name buffer", 0, 20, true, ERROR_MORE_DATA, 0, x10, 7, x10, REG_SZ},
      {"data too small", 20, 2, true, ERROR_MORE_DATA, 20, x10, 7, x10, REG_SZ},
      {"data one byte short", 20, 6, true, ERROR_MORE_DATA, 20, x10, 7, x10, REG_SZ},
      {"both too small", 2, 2, true, ERROR_MORE_DATA, 2, x10, 7, x10, REG_SZ},
      {"size probe", 20, kNoData, true, ERROR_SUCCESS, 4, "Test", 7, x10, REG_SZ},
      {"size probe, name too small", 2, kNoData, true, ERROR_MORE_DATA, 2, x10, 7, x10, REG_SZ},
      {"name only", 20, kNoData, false, ERROR_SUCCESS, 4, "Test", kUntouched, x10, REG_SZ},
  };
  for (const Row& row : enumRows) {
    char name[16];
    char data[16];
    // The zero is copied too, because the name is later read as a C string even when the call left
    // it alone.
    std::memcpy(name, x10.c_str(), x10.size() + 1);
    std::memcpy(data, x10.c_str(), x10.size() + 1);
    // Without a data buffer the size starts at the marker, so a probe must replace it with 7, and
    // a call given no size pointer must leave it at 1234.
    DWORD nameSize = row.nameSize, dataSize = row.dataSize == kNoData ? kUntouched : row.dataSize;
    DWORD type = kUntouched;
    BYTE* dataBuffer = row.dataSize == kNoData ? nullptr : reinterpret_cast<BYTE*>(data);
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, dataBuffer, row.sizePointer ? &dataSize : nullptr),
              row.expected)
        << row.name;
    EXPECT_EQ(nameSize, row.nameSizeAfter) << row.name;
    EXPECT_EQ(std::string(name), row.nameAfter) << row.name;
    EXPECT_EQ(dataSize, row.dataSizeAfter) << row.name;
    // Compares ten bytes, not only the seven stored: on success the three x characters after the
    // zero must still be there.
    EXPECT_EQ(std::string(data, row.dataAfter.size()), row.dataAfter) << row.name;
    EXPECT_EQ(type, row.typeAfter) << row.name;
  }

  // A buffer of exactly 7 bytes is enough and 6 is not. A buffer of size 0 is a real buffer that
  // is too small and gives ERROR_MORE_DATA, while a null buffer is a probe and succeeds.
  const Row queryRows[] = {
      {"fits", 0, 20, true, ERROR_SUCCESS, 0, "", 7, std::string("foobar\0xxx", 10), REG_SZ},
      {"exact", 0, 7, true, ERROR_SUCCESS, 0, "", 7, std::string("foobar\0xxx", 10), REG_SZ},
      {"one byte short", 0, 6, true, ERROR_MORE_DATA, 0, "", 7, x10, REG_SZ},
      {"empty buffer", 0, 0, true, ERROR_MORE_DATA, 0, "", 7, x10, REG_SZ},
      {"size probe", 0, kNoData, true, ERROR_SUCCESS, 0, "", 7, x10, REG_SZ},
      {"type only", 0, kNoData, false, ERROR_SUCCESS, 0, "", kUntouched, x10, REG_SZ},
  };
  for (const Row& row : queryRows) {
    char data[16];
    std::memcpy(data, x10.c_str(), x10.size() + 1);
    DWORD dataSize = row.dataSize == kNoData ? kUntouched : row.dataSize;
    DWORD type = kUntouched;
    BYTE* dataBuffer = row.dataSize == kNoData ? nullptr : reinterpret_cast<BYTE*>(data);
    EXPECT_EQ(RegQueryValueExA(key, "Test", nullptr, &type, dataBuffer, row.sizePointer ? &dataSize : nullptr),
              row.expected)
        << row.name;
    EXPECT_EQ(dataSize, row.dataSizeAfter) << row.name;
    EXPECT_EQ(std::string(data, row.dataAfter.size()), row.dataAfter) << row.name;
    EXPECT_EQ(type, row.typeAfter) << row.name;
  }

  // A missing value: a size probe answers 0; a buffer's size and the type are left alone.
  DWORD type = kUntouched, size = kUntouched;
  EXPECT_EQ(RegQueryValueExA(key, "None", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(type, kUntouched);
  char data[8];
  // With a buffer present the same missing value must leave the size at 8, unlike the probe above,
  // which sets it to 0.
  size = sizeof data;
  EXPECT_EQ(RegQueryValueExA(key, "None", nullptr, &type, reinterpret_cast<BYTE*>(data), &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(size, sizeof data);
  RegCloseKey(key);
}

// Strings stored without their terminating zero (a length taken with strlen) read back terminated, counted.
TEST_F(Registry, UnterminatedStringsReadBackTerminated) {
  HKEY key = Create("Software\\Bare");
  // Pairs what is stored with what a read returns. REG_SZ and REG_EXPAND_SZ gain a zero only when
  // they lack one, so "%TEMP%" goes from 6 to 7 bytes; REG_MULTI_SZ and REG_BINARY come back
  // unchanged.
  struct Row {
    const char* name;
    DWORD type;
    std::string stored;
    std::string read;
  } rows[] = {
      {"sz", REG_SZ, "abc", std::string("abc\0", 4)},
      {"sz with zero", REG_SZ, std::string("abc\0", 4), std::string("abc\0", 4)},
      {"empty sz", REG_SZ, "", std::string(1, '\0')},
      {"expand_sz", REG_EXPAND_SZ, "%TEMP%", std::string("%TEMP%\0", 7)},
      {"multi_sz", REG_MULTI_SZ, std::string("a\0b", 3), std::string("a\0b", 3)},
      {"binary", REG_BINARY, "abc", "abc"},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(SetBytes(key, row.name, row.type, row.stored), ERROR_SUCCESS) << row.name;
    DWORD type = 0, size = 0;
    ASSERT_EQ(RegQueryValueExA(key, row.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << row.name;
    // The probe must already count the added zero; otherwise a caller that allocates by it would
    // be one byte short on the read.
    EXPECT_EQ(size, row.read.size()) << row.name;
    std::string bytes;
    ASSERT_EQ(Get(key, row.name, type, bytes), ERROR_SUCCESS) << row.name;
    EXPECT_EQ(bytes, row.read) << row.name;
    EXPECT_EQ(type, row.type) << row.name;
  }
  // Three bytes would hold "abc" as it was stored, but the read needs 4 with the zero, so it fails
  // and reports 4.
  DWORD size = 3;
  char three[3];
  EXPECT_EQ(RegQueryValueExA(key, "sz", nullptr, nullptr, reinterpret_cast<BYTE*>(three), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  DWORD longest = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  // The longest data is also measured as read: "%TEMP%" and its added zero make 7.
  EXPECT_EQ(longest, 7u);
  RegCloseKey(key);
}

// The rights of a parent's handle do not matter for opening and creating subkeys, as on Windows.
TEST_F(Registry, ANarrowHandleStillOpensAndCreatesSubkeys) {
  // Closing the handle keeps the key; only the path is needed below.
  RegCloseKey(Create("Software\\Narrow\\Existing"));
  // None of these masks contains the right to create subkeys, and the first three lack the right
  // to enumerate them too.
  for (REGSAM access : {KEY_NOTIFY, KEY_QUERY_VALUE, KEY_SET_VALUE, KEY_READ}) {
    HKEY parent = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Narrow", 0, access, &parent), ERROR_SUCCESS);
    HKEY child = nullptr;
    EXPECT_EQ(RegOpenKeyExA(parent, "Existing", 0, KEY_ALL_ACCESS, &child), ERROR_SUCCESS) << access;
    RegCloseKey(child);
    // The access mask becomes part of the name, so each round makes a key of its own and the
    // disposition can be checked as new.
    std::string name = "Made" + std::to_string(access);
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExA(parent, name.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &child, &disposition),
              ERROR_SUCCESS)
        << access;
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY) << access;
    // The child was asked for with KEY_SET_VALUE, so this write shows that its rights come from
    // its own request and not from the parent's handle.
    EXPECT_EQ(SetText(child, "v", "1"), ERROR_SUCCESS) << "the new handle has the rights asked for";
    RegCloseKey(child);
    RegCloseKey(parent);
  }
}

// Stores awkward names, types and bytes, then reads them back through a new handle. Type and data
// must survive quoting, escaping, odd lengths and unknown type numbers.
TEST_F(Registry, EveryTypeRoundTripsByteForByte) {
  std::string everyByte;
  // The counter is an int because a char cannot reach 256 and the loop would not end.
  for (int c = 0; c < 256; ++c) everyByte.push_back(static_cast<char>(c));
  // Starts at 1, so the only zero in the text value is the terminator added in its row.
  std::string textBytes;
  for (int c = 1; c < 256; ++c) textBytes.push_back(static_cast<char>(c));
  struct Row {
    const char* name;
    DWORD type;
    std::string bytes;
    std::string read = {};  // what a read gives when it is not the bytes stored
  } rows[] = {
      {"Text", REG_SZ, std::string("C:\\Program Files\\\"Qor\"\0", 24)},
      {"Every text byte", REG_SZ, textBytes + std::string(1, '\0')},
      {"No terminator", REG_SZ, "abc", std::string("abc\0", 4)},  // reads back terminated
      {"Empty text", REG_SZ, std::string(1, '\0')},
      {"Expand", REG_EXPAND_SZ, std::string("%TEMP%\\x\0", 9)},
      {"Multi", REG_MULTI_SZ, std::string("one\0two\0\0", 9)},
      {"Number", REG_DWORD, std::string("\x2A\x00\x00\x80", 4)},
      {"Short number", REG_DWORD, std::string("\x01\x02", 2)},
      {"Big endian", REG_DWORD_BIG_ENDIAN, std::string("\x00\x00\x00\x01", 4)},
      {"Placement", REG_BINARY, everyByte},
      {"Nothing", REG_BINARY, ""},
      {"Large", REG_QWORD, std::string("\x01\x00\x00\x00\x00\x00\x00\xFF", 8)},
      {"None", REG_NONE, std::string("\0", 1)},
      {"Odd type", 0x12345, "xyz"},
      {"\x8A" "koda \"quoted\" \\ = ; [x]", REG_SZ, std::string("\xE8\0", 2)},
  };
  HKEY key = Create("Software\\Types");
  for (const Row& row : rows) ASSERT_EQ(SetBytes(key, row.name, row.type, row.bytes), ERROR_SUCCESS) << row.name;
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  HKEY reopened = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Types", 0, KEY_READ, &reopened), ERROR_SUCCESS);
  for (const Row& row : rows) {
    DWORD type = 0;
    std::string bytes;
    ASSERT_EQ(Get(reopened, row.name, type, bytes), ERROR_SUCCESS) << row.name;
    EXPECT_EQ(type, row.type) << row.name;
    // An empty read column means that the stored bytes are expected. For the row with no data both
    // are empty, which gives the same comparison.
    EXPECT_EQ(bytes, row.read.empty() ? row.bytes : row.read) << row.name;
  }
  RegCloseKey(reopened);
  // The file holds only printable ASCII, so no editor or transfer can damage a value.
  std::string file = profile_.Read("HKCU.reg");
  // Bytes from 0x80 up fail this test whether char is signed or not. The cast makes the message
  // show 200, for example, and not -56.
  for (char c : file)
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << "byte " << int(static_cast<unsigned char>(c));
}

// Goes through the usual caller's pattern of asking for the size and then reading, along with the
// ways in which it goes wrong.
TEST_F(Registry, SizeIsProbedAndShortBuffersAskForMore) {
  HKEY key = Create("Software\\Sizes");
  ASSERT_EQ(SetText(key, "Name", "abc"), ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(key, "Bare", REG_SZ, "xyz"), ERROR_SUCCESS);

  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 4u) << "the terminating zero counts";

  char buffer[8] = "#######";
  // Too small by two: the call fails but stores the needed 4, which is exactly the size that
  // succeeds next.
  size = 2;
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "abc");

  // Clears out the earlier "abc" and its zero. Otherwise the old zero at index 3 would end "xyz"
  // and hide a terminator that was not written.
  std::fill(std::begin(buffer), std::end(buffer), '#');
  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExA(key, "Bare", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u) << "a string stored without its zero reads back with it, counted";
  EXPECT_STREQ(buffer, "xyz");

  // A 4-byte read of a longer value fails and leaves the caller's variable alone.
  DWORD number = 7;
  size = sizeof number;
  ASSERT_EQ(SetText(key, "Long", "longer than four"), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "Long", nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size), ERROR_MORE_DATA);
  EXPECT_EQ(number, 7u);
  // "longer than four" has 16 characters, and the zero makes 17.
  EXPECT_EQ(size, 17u);

  // Starts at a value other than 0, so the 0 below has to come from the call.
  size = 99;
  EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(size, 0u) << "a size probe of a missing value answers 0";
  // A buffer without a size is refused, since the call cannot know how much it may write. With
  // both missing, the call only tests that the value exists.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(buffer), nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS) << "only asks whether";
  RegCloseKey(key);
}

// The default value is reached by a null or an empty name, and other names match without regard to
// case.
TEST_F(Registry, DefaultValueAndNamesWithoutCase) {
  HKEY key = Create("Software\\Names");
  std::string bytes;
  DWORD type;
  EXPECT_EQ(Get(key, nullptr, type, bytes), ERROR_FILE_NOT_FOUND) << "no default value yet";
  ASSERT_EQ(SetText(key, nullptr, "default"), ERROR_SUCCESS);
  ASSERT_EQ(Get(key, "", type, bytes), ERROR_SUCCESS);
  EXPECT_EQ(bytes, std::string("default\0", 8));
  // The file writes the default value as a bare @, so a value really named "@" has to be kept
  // apart from it.
  EXPECT_EQ(Get(key, "@", type, bytes), ERROR_FILE_NOT_FOUND) << "a value named @ is not the default";

  ASSERT_EQ(SetDword(key, "UserCode", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, "Second", 2), ERROR_SUCCESS);
  // Matches "UserCode" without case and replaces its number 1 with 3; no third named value
  // appears.
  ASSERT_EQ(SetDword(key, "USERCODE", 3), ERROR_SUCCESS);
  EXPECT_EQ(GetDword(key, "usercode"), 3u);
  char name[32];
  DWORD nameSize = sizeof name;
  // The default value was set first and holds index 0, so "UserCode" is at 1 and "Second" after
  // it.
  ASSERT_EQ(RegEnumValueA(key, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "UserCode") << "set again, a value keeps its name and its place";
  ASSERT_EQ(RegDeleteValueA(key, "USERcode"), ERROR_SUCCESS);
  // Finds nothing, which also shows that the differently cased writes had left only one value.
  EXPECT_EQ(RegDeleteValueA(key, "UserCode"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// Subkeys come in order of name without case, values in the order they were first set. The names
// are created out of order so that the two rules give different results.
TEST_F(Registry, EnumerationOrderIsStableAndEndsWithNoMoreItems) {
  HKEY key = Create("Software\\Enum");
  for (const char* sub : {"beta", "Alpha", "gamma", "\xC8" "ist\xE9"}) {
    HKEY child = nullptr;
    ASSERT_EQ(RegCreateKeyA(key, sub, &child), ERROR_SUCCESS);
    RegCloseKey(child);
  }
  for (const char* value : {"Zeta", "alpha", "Mid"}) ASSERT_EQ(SetText(key, value, value), ERROR_SUCCESS);

  std::vector<std::string> keys;
  char name[64];
  for (DWORD i = 0;; ++i) {
    // Set anew in each round, because the call replaces the buffer's size with the length of the
    // name it found.
    DWORD size = sizeof name;
    LONG result = RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(result, ERROR_SUCCESS);
    // The returned length leaves out the terminating zero, unlike the size that goes in.
    EXPECT_EQ(size, std::string(name).size());
    keys.push_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "gamma", "\xC8" "ist\xE9"}));

  std::vector<std::string> values;
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name, type = 0, dataSize = 0;
    LONG result = RegEnumValueA(key, i, name, &size, nullptr, &type, nullptr, &dataSize);
    if (result == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(result, ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Each value holds its own name as text, so its data is one byte longer than the name: "Zeta"
    // gives 5.
    EXPECT_EQ(dataSize, std::string(name).size() + 1);
    values.push_back(name);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"Zeta", "alpha", "Mid"}));

  DWORD small = 5;  // "Alpha" needs 6 with its zero
  EXPECT_EQ(RegEnumKeyExA(key, 0, name, &small, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(RegEnumKeyA(key, 0, name, 5), ERROR_MORE_DATA);
  // "Zeta" has 4 characters and needs 5 with its zero, so a size of 4 is one short.
  small = 4;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &small, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // The name fits here and only the data does not: "Zeta" with its zero needs 5 bytes, and that is
  // the size reported.
  BYTE data[2];
  DWORD nameSize = sizeof name, dataSize = sizeof data;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &nameSize, nullptr, nullptr, data, &dataSize), ERROR_MORE_DATA);
  EXPECT_EQ(dataSize, 5u);
  EXPECT_EQ(nameSize, sizeof name) << "the name's size is left alone when the data does not fit";

  DWORD subKeys = 0, longestKey = 0, valueCount = 0, longestName = 0, longestData = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr, &valueCount, &longestName,
                             &longestData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 4u);
  // Name lengths leave out the zero and data lengths include it: "Alpha" counts as 5, while the
  // data of the value "alpha" counts as 6.
  EXPECT_EQ(longestKey, 5u);
  EXPECT_EQ(valueCount, 3u);
  EXPECT_EQ(longestName, 5u);
  EXPECT_EQ(longestData, 6u);
  RegCloseKey(key);
}

// RegDeleteKeyA takes one key without subkeys, RegDeleteTreeA and SHDeleteKeyA take everything
// below as well. The order matters, since each step relies on what the one before left.
TEST_F(Registry, DeletingKeysAndTrees) {
  // Creates Tree and Branch on the way, so Branch has a subkey when its deletion is tried below.
  HKEY leaf = Create("Software\\Tree\\Branch\\Leaf");
  ASSERT_EQ(SetText(leaf, "v", "1"), ERROR_SUCCESS);
  RegCloseKey(leaf);
  HKEY tree = Create("Software\\Tree");
  ASSERT_EQ(SetText(tree, "own", "1"), ERROR_SUCCESS);
  HKEY other = Create("Software\\Tree\\Other");
  RegCloseKey(other);

  EXPECT_EQ(RegDeleteKeyA(tree, "Branch"), ERROR_ACCESS_DENIED) << "a key with subkeys stays";
  EXPECT_EQ(RegDeleteKeyA(tree, "Branch\\LEAF"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyA(tree, "Branch\\Leaf"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(tree, nullptr), ERROR_INVALID_PARAMETER);
  // An empty subkey means the key of the handle itself, which for a root cannot be deleted.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED) << "a root stays";

  // Puts the leaf back, so that the tree deletion has something below Branch to remove.
  Create("Software\\Tree\\Branch\\Leaf");
  EXPECT_EQ(RegDeleteTreeA(tree, "branch"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTreeA(tree, "branch"), ERROR_FILE_NOT_FOUND);

  // A null subkey empties the key and keeps it.
  EXPECT_EQ(RegDeleteTreeA(tree, nullptr), ERROR_SUCCESS);
  // Starts at 9 so that the zeros below must come from the call. Before the tree was emptied, it
  // held the value "own" and the subkey "Other".
  DWORD subKeys = 9, values = 9;
  ASSERT_EQ(RegQueryInfoKeyA(tree, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 0u);
  EXPECT_EQ(values, 0u);

  Create("Software\\Tree\\A\\B\\C");
  EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\tree"), ERROR_SUCCESS);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  // A null subkey does not mean "empty the root" here, as it did for a plain key in
  // RegDeleteTreeA; it is refused.
  EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(tree);
}

// Deleting a key leaves its open handles in place, but calls through them answer ERROR_KEY_DELETED
// until they are closed.
TEST_F(Registry, AHandleToADeletedKeySaysSo) {
  HKEY held = Create("Software\\Gone\\Deep");
  ASSERT_EQ(SetText(held, "v", "1"), ERROR_SUCCESS);
  HKEY other = Create("Software");
  // Deletes the parent of the held key, so the handle must notice a deletion made higher up and
  // through another handle.
  ASSERT_EQ(SHDeleteKeyA(other, "Gone"), ERROR_SUCCESS);

  DWORD size = 0;
  HKEY child = nullptr;
  EXPECT_EQ(RegQueryValueExA(held, "v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(SetText(held, "v", "2"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteValueA(held, "v"), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCreateKeyA(held, "Child", &child), ERROR_KEY_DELETED);
  EXPECT_EQ(RegOpenKeyExA(held, "", 0, KEY_READ, &child), ERROR_KEY_DELETED);
  char name[8];
  EXPECT_EQ(RegEnumKeyA(held, 0, name, sizeof name), ERROR_KEY_DELETED);
  // The same key asked for by path is merely missing, because a live root handle is used and not
  // the stale one.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Gone\\Deep", 0, KEY_READ, &child), ERROR_FILE_NOT_FOUND);
  // Closing has to work even now, or the handle could not be given back.
  EXPECT_EQ(RegCloseKey(held), ERROR_SUCCESS);

  // Deleting the key itself through its own handle.
  HKEY self = Create("Software\\Self");
  // The empty subkey names the key behind the handle, which is allowed here because this key is
  // not a root.
  EXPECT_EQ(RegDeleteKeyA(self, ""), ERROR_SUCCESS);
  EXPECT_EQ(SetText(self, "v", "1"), ERROR_KEY_DELETED);
  RegCloseKey(self);
  RegCloseKey(other);
}

// Rights are fixed when a handle is opened and limit what it may do with values and enumeration,
// even if another handle to the same key may do more.
TEST_F(Registry, RightsOfTheHandleAreChecked) {
  HKEY writer = Create("Software\\Rights\\Sub");
  ASSERT_EQ(SetText(writer, "v", "1"), ERROR_SUCCESS);
  RegCloseKey(writer);

  HKEY reader = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights", 0, KEY_READ, &reader), ERROR_SUCCESS);
  EXPECT_EQ(SetText(reader, "v", "2"), ERROR_ACCESS_DENIED);
  // The value "v" is in Sub and not in this key, so the answer also shows that rights are checked
  // before the value is looked up.
  EXPECT_EQ(RegDeleteValueA(reader, "v"), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyA(reader, "Sub", &sub), ERROR_SUCCESS) << "opening an existing key creates nothing";
  RegCloseKey(sub);
  char name[8];
  EXPECT_EQ(RegEnumKeyA(reader, 0, name, sizeof name), ERROR_SUCCESS);

  HKEY setOnly = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Rights\\Sub", 0, KEY_SET_VALUE, &setOnly), ERROR_SUCCESS);
  DWORD size = 0;
  // KEY_SET_VALUE permits writing without reading, so the same handle fails here and succeeds on
  // the next write.
  EXPECT_EQ(RegQueryValueExA(setOnly, "v", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetText(setOnly, "v", "3"), ERROR_SUCCESS);
  EXPECT_EQ(RegEnumKeyA(setOnly, 0, name, sizeof name), ERROR_ACCESS_DENIED);
  RegCloseKey(setOnly);
  RegCloseKey(reader);
}

// Pins the file's text exactly, since users may read and edit it and existing files must stay
// readable. A change to the layout shows up here.
TEST_F(Registry, TheFileIsReadableTextInAFixedLayout) {
  HKEY key = Create("Software\\Norvel\\OpenGL");
  ASSERT_EQ(SetBytes(key, "UseHardware", REG_BINARY, std::string("\x01", 1)), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, nullptr, "default"), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, "Count", 42), ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(key, "Path", REG_EXPAND_SZ, std::string("%TEMP%\\q\0", 9)), ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(key, "Names", REG_MULTI_SZ, std::string("a\0b\0\0", 5)), ERROR_SUCCESS);
  // REG_QWORD is type 11 and has no word of its own in the file, so it is written as hex(11) with
  // the bytes in stored order.
  ASSERT_EQ(SetBytes(key, "Large", REG_QWORD, std::string("\0\0\0\0\1\0\0\0", 8)), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, "Czech", "\xC8" "\x01"), ERROR_SUCCESS);
  RegCloseKey(key);
  // In key names the percent sign starts an escape and so is written as %25, and bytes outside
  // ASCII become lowercase codes such as %e8.
  RegCloseKey(Create("Software\\100% \xE8ist\xFD"));
  HKEY root = HKEY_CURRENT_USER;
  // The root has an empty path, so its values stand under the header [] ahead of the other keys.
  ASSERT_EQ(SetDword(root, "AtRoot", 1), ERROR_SUCCESS);
  // Keys follow one another by name, with a header even for those that hold no values, while
  // values keep the order in which they were set. Text keeps its terminator as a visible \0, and
  // 42 is written as the eight digits 0000002a.
  EXPECT_EQ(profile_.Read("HKCU.reg"),
            "; HKEY_CURRENT_USER\n"
            "[]\n"
            "\"AtRoot\"=dword:00000001\n"
            "[Software]\n"
            "[Software\\100%25 %e8ist%fd]\n"
            "[Software\\Norvel]\n"
            "[Software\\Norvel\\OpenGL]\n"
            "\"UseHardware\"=hex:01\n"
            "@=sz:\"default\\0\"\n"
            "\"Count\"=dword:0000002a\n"
            "\"Path\"=expand_sz:\"%TEMP%\\\\q\\0\"\n"
            "\"Names\"=multi_sz:\"a\\0b\\0\\0\"\n"
            "\"Large\"=hex(11):00,00,00,00,01,00,00,00\n"
            "\"Czech\"=sz:\"\\xc8\\x01\\0\"\n");
}

// The reader accepts more than the writer produces: comments, blank lines, both kinds of line
// ending, a header given twice and parent keys without a header.
TEST_F(Registry, AHandWrittenFileIsRead) {
  profile_.Write("HKLM.reg",
                 "; written by hand\r\n"
                 "\r\n"
                 "[SOFTWARE\\OpenOffice.org\\Layers_\\URE\\1]\r\n"
                 "\"UREINSTALLLOCATION\"=sz:\"C:\\\\Program Files\\\\URE\\\\\\0\"\r\n"
                 "[Software\\Norvel\\Velmor LT]\n"
                 "\"VM2DDir\"=sz:\"D:\\\\V\\x8a\\0\"\n"
                 "[Software\\Norvel\\Velmor LT]\n"
                 "\"Second\"=hex:\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\OpenOffice.org\\Layers_\\URE\\1", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  char text[260];
  DWORD size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "UREINSTALLLOCATION", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  // The file's text ends in three backslashes and a 0: the first two stand for one backslash, and
  // the third with the 0 makes the terminator.
  EXPECT_STREQ(text, "C:\\Program Files\\URE\\");
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Norvel\\Velmor LT", 0, KEY_READ, &key), ERROR_SUCCESS);
  size = sizeof text;
  ASSERT_EQ(RegQueryValueExA(key, "VM2DDir", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "D:\\V\x8A");
  // This value stands under the second header for the same key, while "VM2DDir" stands under the
  // first, so the two sections must be joined. Its hex list is empty, which gives a value of 0
  // bytes.
  EXPECT_EQ(RegQueryValueExA(key, "Second", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  RegCloseKey(key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Norvel", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND)
      << "each root has its own file";
}

// Any write replaces the file with what was parsed, so writing after a failed parse would lose the
// user's text. Reads and changes therefore both answer ERROR_BADDB.
TEST_F(Registry, AFileThatCannotBeParsedIsNeverOverwritten) {
  // Each text has a single flaw. For example, a dword needs eight digits and "2a" has two, each
  // hex byte needs two digits and "1" has one, and a percent escape needs two digits and "%4" has
  // one.
  struct Row {
    const char* name;
    std::string text;
  } rows[] = {
      {"value before any key", "\"v\"=sz:\"x\\0\"\n"},
      {"unknown type", "[K]\n\"v\"=text:\"x\"\n"},
      {"open quote", "[K]\n\"v\"=sz:\"x\n"},
      {"bad escape", "[K]\n\"v\"=sz:\"\\q\"\n"},
      {"short dword", "[K]\n\"v\"=dword:2a\n"},
      {"bad hex", "[K]\n\"v\"=hex:1,02\n"},
      {"header without bracket", "[K\n"},
      {"empty key name", "[A\\\\B]\n"},
      {"bad percent escape", "[A%4]\n"},
      {"text after value", "[K]\n\"v\"=sz:\"x\" junk\n"},
  };
  for (const Row& row : rows) {
    profile_.Write("HKCU.reg", row.text);
    HKEY key = nullptr;
    // Several of the texts do contain a valid header for K, yet the key is not opened: a file with
    // one bad line is refused as a whole.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "K", 0, KEY_READ, &key), ERROR_BADDB) << row.name;
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, "v", 1), ERROR_BADDB) << row.name;
    EXPECT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "New", &key), ERROR_BADDB) << row.name;
    EXPECT_EQ(profile_.Read("HKCU.reg"), row.text) << row.name;
  }
}

// Makes each step of the atomic write fail in turn and checks that neither the file nor the
// visible values move.
TEST_F(Registry, AFailedWriteChangesNothing) {
  HKEY key = Create("Software\\Safe");
  ASSERT_EQ(SetDword(key, "Kept", 1), ERROR_SUCCESS);
  const std::string before = profile_.Read("HKCU.reg");
  for (int step = 0; step < atomic_file::kStepCount; ++step) {
    {
      // The fault ends with this inner block, so the checks after it run with writing intact.
      // ENOSPC must reach the caller as ERROR_DISK_FULL.
      atomic_file::ScopedFault fault(static_cast<atomic_file::Step>(step), ENOSPC);
      EXPECT_EQ(SetDword(key, "Kept", 2), static_cast<LONG>(ERROR_DISK_FULL)) << step;
      EXPECT_EQ(SetDword(key, "New", 2), static_cast<LONG>(ERROR_DISK_FULL)) << step;
      HKEY sub = nullptr;
      EXPECT_EQ(RegCreateKeyA(key, "Sub", &sub), static_cast<LONG>(ERROR_DISK_FULL)) << step;
      EXPECT_EQ(RegDeleteValueA(key, "Kept"), static_cast<LONG>(ERROR_DISK_FULL)) << step;
      EXPECT_EQ(SHDeleteKeyA(HKEY_CURRENT_USER, "Software"), static_cast<LONG>(ERROR_DISK_FULL)) << step;
      EXPECT_EQ(RegDeleteValueA(key, "None"), ERROR_FILE_NOT_FOUND) << "nothing to write, nothing fails";
    }
    EXPECT_EQ(profile_.Read("HKCU.reg"), before) << step;
    // Looks through the handle as well as at the file: a value of 2 would mean that the failed
    // change had stayed in memory. The next step also relies on starting from the same state.
    EXPECT_EQ(GetDword(key, "Kept"), 1u) << step;
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(profile_.path())) {
    files.push_back(entry.path().filename().string());
  }
  // The directory iterator gives no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"HKCU.lock", "HKCU.reg"})) << "no temporary file is left";
  RegCloseKey(key);
}

// A change that leaves the keys as they are (a value set to what it holds, a key made that exists) does not
// replace the file: it keeps its inode; a real change replaces it.
TEST_F(Registry, AChangeThatChangesNothingLeavesTheFileAlone) {
  HKEY key = Create("Software\\Same");
  ASSERT_EQ(SetDword(key, "Width", 80), ERROR_SUCCESS);
  // Equal bytes alone would not reveal that the file had been rewritten with the same content; the
  // inode number does.
  const auto inode = [this] {
    struct stat st {};
    EXPECT_EQ(::stat((profile_ / "HKCU.reg").c_str(), &st), 0);
    return st.st_ino;
  };
  const auto before = inode();
  const std::string bytes = profile_.Read("HKCU.reg");
  EXPECT_EQ(SetDword(key, "Width", 80), ERROR_SUCCESS);
  HKEY again = Create("Software\\Same");
  RegCloseKey(again);
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(profile_.Read("HKCU.reg"), bytes);
  EXPECT_EQ(SetDword(key, "Width", 81), ERROR_SUCCESS);
  EXPECT_NE(inode(), before);
  EXPECT_EQ(GetDword(key, "Width"), 81u);
  RegCloseKey(key);
}

// Reading must work without a profile folder and must not make one; the first change makes it with
// any parents it lacks.
TEST_F(Registry, TheProfileFolderIsMadeAtTheFirstChange) {
  // Two levels are missing, so creating only the last directory would not be enough.
  std::string folder = profile_ / "not/yet";
  qor::test::ScopedVariable variable("QOR_PROFILE", folder.c_str());
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists(folder));
  key = Create("Software");
  EXPECT_TRUE(std::filesystem::exists(folder + "/HKCU.reg"));
  RegCloseKey(key);
}

// Two processes - as the manager and a module do - write into one key at once. Each keeps its own counter there
// and both bump a shared one with a read and a write of their own (not one atomic step): the file must stay whole,
// neither process may lose a value of its own, and the shared counter holds one of the values written.
TEST_F(Registry, TwoProcessesShareOneKey) {
  constexpr int kRounds = 60;
  std::vector<pid_t> children;
  for (int writer = 0; writer < 2; ++writer) {
    // Both children start from the same state, before any of them has made the key, so they may
    // also race to create the key and the file.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string own = "Writer" + std::to_string(writer);
      // Errors are counted because a failed EXPECT in the child would not be seen by the parent's
      // test run. The exit status carries the result, and _exit keeps the child from going on into
      // the rest of the test.
      int failures = 0;
      for (int round = 1; round <= kRounds; ++round) {
        HKEY key = nullptr;
        if (RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Shared", &key) != ERROR_SUCCESS) {
          ++failures;
          continue;
        }
        DWORD counter = 0, size = sizeof counter;
        LONG read = RegQueryValueExA(key, "Counter", nullptr, nullptr, reinterpret_cast<BYTE*>(&counter), &size);
        // A missing counter is normal in the first round and leaves the number at 0, so the first
        // value written is 1.
        if (read != ERROR_SUCCESS && read != ERROR_FILE_NOT_FOUND) ++failures;
        ++counter;
        if (SetDword(key, "Counter", counter) != ERROR_SUCCESS) ++failures;
        if (SetDword(key, own.c_str(), static_cast<DWORD>(round)) != ERROR_SUCCESS) ++failures;
        if (RegCloseKey(key) != ERROR_SUCCESS) ++failures;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  // Waits for both writers before looking, so the checks below see the final state.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer saw an error";
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_READ, &key), ERROR_SUCCESS);
  // Only one process writes this name, so its last round must stand. A smaller number would mean
  // that the other process had put back an older copy of the file.
  EXPECT_EQ(GetDword(key, "Writer0"), static_cast<DWORD>(kRounds));
  EXPECT_EQ(GetDword(key, "Writer1"), static_cast<DWORD>(kRounds));
  DWORD counter = GetDword(key, "Counter");
  // Updates may be lost: if both read 5, both write 6. Every value written is at least 1, and 120
  // is reached only when no step is lost.
  EXPECT_GE(counter, 1u);
  EXPECT_LE(counter, 2u * kRounds);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  // Counter, Writer0 and Writer1, with no duplicates and no strays from the interleaved writes.
  EXPECT_EQ(values, 3u);
  RegCloseKey(key);
}

}  // namespace

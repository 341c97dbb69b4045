// The library's resource file as the library reads it: the texts of its errors and the colour table.
#include <gtest/gtest.h>

#include <cstring>

#include "scene/gl_exception.h"
#include "scene/gl_istream.h"
#include "win/module.h"
#include "win/resource.h"

namespace {

TEST(OrbitResources, ErrorsTakeTheirTextsFromTheResourceFile) {
  const GLException e(GLException::kIndexOutOfRange, "GetAt", "", "", 12);
  ASSERT_NE(e.GetCaption(), nullptr);
  EXPECT_STREQ(e.GetCaption(), "OrbitGL Error");
  ASSERT_NE(e.GetFormat(), nullptr);
  EXPECT_STREQ(e.GetFormat(), "%s\n%s\n%s\n%s\nValue: %d");
  EXPECT_EQ(e.GetMessage(), "Index out of range: no object at that place of an object array.");
  // The message fills the first %s and the three string arguments the rest. Empty strings keep
  // their line breaks, hence three in a row after GetAt.
  EXPECT_EQ(e.GetText(), "Index out of range: no object at that place of an object array.\nGetAt\n\n\nValue: 12");
  for (std::int32_t code : {GLException::kNoMemory, GLException::kBadClass, GLException::kNoResourceFile}) {
    EXPECT_FALSE(GLException(code).GetMessage().empty()) << code;
  }
  // The file is freed again after each look-up.
  EXPECT_EQ(GetModuleHandleA("GLORBIT.GLR"), nullptr);
}

TEST(OrbitResources, ColourTableHoldsTwoHundredFiftySixColours) {
  HMODULE library = LoadLibraryA("GLORBIT.GLR");
  ASSERT_NE(library, nullptr) << qor::win::LastLoadError();
  HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(107), "Binary");
  ASSERT_NE(found, nullptr);
  const DWORD size = SizeofResource(library, found);
  // Three 32-bit integers make 12 bytes, and each colour is four floats of 4 bytes: 12 + 16 * 256
  // = 4108.
  EXPECT_EQ(size, 12u + 16u * 256u);
  const void* data = LockResource(LoadResource(library, found));
  ASSERT_NE(data, nullptr);
  GLIstream stream(data, size);
  std::uint32_t count = 0;
  std::uint32_t unused = 0;
  ASSERT_TRUE(stream.ReadUInt32(count));
  // These two values are not checked, but they must be read to bring the stream to the first
  // colour.
  ASSERT_TRUE(stream.ReadUInt32(unused));
  ASSERT_TRUE(stream.ReadUInt32(unused));
  ASSERT_EQ(count, 256u);
  float colours[256][4];
  // The colours are copied as raw bytes, so the resource has to hold floats exactly as they lie in
  // memory.
  ASSERT_TRUE(stream.ReadBytes(colours, sizeof colours));
  EXPECT_EQ(stream.GetRemaining(), 0u);
  const float cyan[4] = {0, 1, 1, 1};
  // memcmp compares bits, so a -0.0 in the table would fail here although it equals 0.
  EXPECT_EQ(std::memcmp(colours[4], cyan, sizeof cyan), 0);
  const float red[4] = {1, 0, 0, 1};
  EXPECT_EQ(std::memcmp(colours[1], red, sizeof red), 0);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(colours[i][3], 1.0f) << i;
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(colours[i][c] >= 0.0f && colours[i][c] <= 1.0f) << i;
  }
  // The stream reads memory that belongs to the loaded module, so the module is freed only after
  // the last read.
  FreeLibrary(library);
}

}  // namespace

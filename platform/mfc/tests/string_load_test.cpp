/*
 * Writes a string table to a temporary script, loads it as a library and makes it the current
 * resource handle, then reads an ordinary, a 700-byte and an absent entry through
 * CString::LoadString. The earlier handle goes back before the library is freed.
 */
#include <gtest/gtest.h>

#include <string>

#include "mfc/module_state.h"
#include "mfc/string.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace {

// CString::LoadString reads from the current module's resource handle, whatever the string's length.
TEST(CStringLoad, ReadsFromTheCurrentResourceHandle) {
  qor::test::TempDir dir;
  const std::string longText(700, 'x');
  const std::string path = dir.Write("strings.vmr", "STRINGTABLE\r\nBEGIN\r\n  101 \"Route \x8A" "achta\"\r\n  102 \"" +
                                                         longText + "\"\r\nEND\r\n");
  HMODULE library = LoadLibraryA(path.c_str());
  ASSERT_NE(library, nullptr);
  HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(library);

  CString text;
  EXPECT_TRUE(text.LoadString(101));
  EXPECT_EQ(std::string(static_cast<LPCSTR>(text)), "Route \x8A" "achta");
  EXPECT_TRUE(text.LoadString(102));
  EXPECT_EQ(text.GetLength(), 700);
  // A failed load also empties the string, which still held the 700 bytes.
  EXPECT_FALSE(text.LoadString(999));
  EXPECT_TRUE(text.IsEmpty());

  AfxSetResourceHandle(previous);
  FreeLibrary(library);
}

}  // namespace

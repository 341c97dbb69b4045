/*
 * Checks the resource side of the Windows layer: how resource scripts are parsed, and how the
 * platform's resource functions answer from the result. The fixture tests load a probe library
 * from the data folder, ask for its strings, raw bytes, dialogs, menus and images, and compare
 * them with values written out by hand. The script tests skip the loader and hand text straight to
 * the parser, with a map standing in for the files a script names, so that faults and limits can
 * be provoked line by line. The last test joins both halves by loading a broken script from a
 * temporary folder and then its mended form. Many checks read the thread's last error, so it must
 * be read before another call can replace it.
 */
#include "win/resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "resources/resource_script.h"
#include "support/temp_dir.h"
#include "win/gdi_objects.h"
#include "win/menu.h"
#include "win/module.h"

namespace {

using qor::res::DialogControl;
using qor::res::ImageKind;

// Written out here so that the expected styles do not come from the code under test. The type is
// unsigned because WS_POPUP needs the top bit. WS_CAPTION already contains the WS_BORDER bit
// (0x00C00000 includes 0x00800000), so adding WS_BORDER to a caption changes nothing.
constexpr std::uint32_t WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_TABSTOP = 0x00010000,
                        WS_GROUP = 0x00020000, WS_BORDER = 0x00800000, WS_VSCROLL = 0x00200000,
                        WS_POPUP = 0x80000000, WS_CAPTION = 0x00C00000, WS_SYSMENU = 0x00080000;
// The two bits a control has unless its statement takes one away; the "Flag" row below shows
// WS_VISIBLE removed.
constexpr std::uint32_t kChild = WS_CHILD | WS_VISIBLE;

std::string DataDir() { return qor::test::SourceDir() + "/platform/win/tests/kernel/data"; }

// Goes through the same find, load, lock and size calls a program makes, and copies the bytes out.
// A resource that is not found gives an empty vector, so comparing it with non-empty expected
// bytes fails the test instead of reading through a null handle.
std::vector<std::uint8_t> Bytes(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResourceA(module, name, type);
  if (found == nullptr) return {};
  auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found)));
  return std::vector<std::uint8_t>(data, data + SizeofResource(module, found));
}

// Stores each value as two bytes, low byte first: 32834 is 0x8042 and becomes 0x42, 0x80. Values
// must fit in 16 bits, since higher bits are dropped without notice.
std::vector<std::uint8_t> Words(std::initializer_list<unsigned> words) {
  std::vector<std::uint8_t> out;
  for (unsigned w : words) {
    out.push_back(static_cast<std::uint8_t>(w & 0xFF));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  return out;
}

// The probe library, loaded once per test through the path rule (backslashes, another case).
class ProbeLibrary : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body but still run TearDown, so the tests
  // may use module_ without testing it.
  void SetUp() override {
    std::string path = DataDir() + "\\PROBE.VMR";
    module_ = LoadLibraryA(path.c_str());
    ASSERT_NE(module_, nullptr) << qor::win::LastLoadError();
  }
  // module_ is null here when the load failed or when a test has freed the library itself and
  // cleared the field. Otherwise the one load made in SetUp is matched by one free.
  void TearDown() override {
    if (module_) {
      EXPECT_TRUE(FreeLibrary(module_));
    }
  }
  // Builds the result from the returned count and not from the terminator, so a wrong count shows
  // up as missing text or as stray '#' characters. A missing string reads as "", the same as an
  // empty one; only the last error tells them apart.
  std::string String(UINT id, int bufferMax = 256) {
    std::vector<char> buffer(static_cast<std::size_t>(bufferMax) + 1, '#');
    int n = LoadStringA(module_, id, buffer.data(), bufferMax);
    return std::string(buffer.data(), static_cast<std::size_t>(n));
  }
  HMODULE module_ = nullptr;
};

TEST_F(ProbeLibrary, StringTableTextsAreTheScriptsBytes) {
  EXPECT_EQ(String(1), "Probe");
  EXPECT_EQ(String(2), "Say \"hello\"\tnow\n");
  EXPECT_EQ(String(3), "\x8A" "koda \x8A\xE8");  // Windows-1250 bytes: an escape and the raw bytes alike
  EXPECT_EQ(String(16), "first second");           // adjacent strings join; the id came from an expression
  EXPECT_EQ(String(40), "else branch");            // the #else branch was read
  EXPECT_EQ(String(61263), "Error");
  // Cleared first, so that the error read below can only come from the failed lookup.
  SetLastError(0);
  EXPECT_EQ(String(999), "");
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

// The buffer size includes the terminator but the returned count does not: a size of 5 has room
// for "Prob" and a zero, and the answer is 4.
TEST_F(ProbeLibrary, LoadStringTruncatesAndTerminates) {
  struct Row {
    int bufferMax;
    int expectedCount;
    std::string expectedText;
  } rows[] = {
      {1, 0, ""},          // room for the terminator only
      {2, 1, "P"},         //
      {5, 4, "Prob"},      // one short of the whole text
      {6, 5, "Probe"},     // exactly enough
      {100, 5, "Probe"},   //
  };
  for (const Row& r : rows) {
    // Four guard bytes follow the size the function is told about, all filled with '#'. The byte
    // at index bufferMax is the first one it must not touch.
    std::vector<char> buffer(static_cast<std::size_t>(r.bufferMax) + 4, '#');
    int n = LoadStringA(module_, 1, buffer.data(), r.bufferMax);
    EXPECT_EQ(n, r.expectedCount) << "bufferMax " << r.bufferMax;
    // Read as a C string, so the terminator is checked as well: without it the text would run on
    // into the '#' filling.
    EXPECT_EQ(std::string(buffer.data()), r.expectedText) << "bufferMax " << r.bufferMax;
    EXPECT_EQ(buffer[static_cast<std::size_t>(r.bufferMax)], '#') << "wrote past the buffer, bufferMax " << r.bufferMax;
  }
}

// A size of 0 leaves no room even for a terminator, so the call must fail and leave the buffer
// alone. That differs from a missing string, which is an ordinary answer of 0 with an error set.
TEST_F(ProbeLibrary, LoadStringRefusesAnEmptyBufferAndReportsMissingStrings) {
  char buffer[8] = "keep";
  SetLastError(0);
  EXPECT_EQ(LoadStringA(module_, 1, buffer, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_STREQ(buffer, "keep");

  // An empty string and a missing one both read as 0 characters; only the missing one sets an error.
  SetLastError(0);
  EXPECT_EQ(LoadStringA(module_, 41, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(LoadStringA(module_, 42, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  // After the two lookups the buffer reads as empty, whereas the refused call above left "keep" in
  // it.
  EXPECT_STREQ(buffer, "");

  // A null module has an error of its own here, different from the ERROR_INVALID_HANDLE that an
  // unknown or freed handle gives.
  EXPECT_EQ(LoadStringA(nullptr, 1, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
}

TEST_F(ProbeLibrary, StringBlocksHaveThePlatformsLayout) {
  // Strings 16..31 form block 2: a length word and UTF-16 units per string, empty slots as length 0.
  std::vector<std::uint8_t> block = Bytes(module_, MAKEINTRESOURCE(2), RT_STRING);
  // String 16 is in block 16 / 16 + 1 = 2, at slot 16 % 16 = 0, so its text comes first in the
  // block. The length word counts the 12 characters and no terminator.
  std::vector<std::uint8_t> expected = Words({12, 'f', 'i', 'r', 's', 't', ' ', 's', 'e', 'c', 'o', 'n', 'd'});
  // The other 15 slots are one zero word each, which makes the block 26 + 30 = 56 bytes.
  for (int i = 0; i < 15; ++i) expected.insert(expected.end(), {0, 0});
  EXPECT_EQ(block, expected);
  // Block 1 holds string 3 in UTF-16: 0x8A is U+0160.
  std::vector<std::uint8_t> first = Bytes(module_, MAKEINTRESOURCE(1), RT_STRING);
  ASSERT_GE(first.size(), 30u);
  // The 8 is the length word, and 0xE8 of the script has become U+010D. The sequence is searched
  // for because strings 1 and 2 lie before it and their lengths decide where it starts.
  std::vector<std::uint8_t> czech = Words({8, 0x160, 'k', 'o', 'd', 'a', ' ', 0x160, 0x10D});
  EXPECT_NE(std::search(first.begin(), first.end(), czech.begin(), czech.end()), first.end());
}

// The rows show that a number and its "#" text name the same resource, and that names and types
// match in any case. Numbers are stored low byte first, so the long 0x04050607 appears as 7, 6, 5,
// 4.
TEST_F(ProbeLibrary, BinaryResourcesByNumberNameAndCustomType) {
  struct Row {
    const char* what;
    LPCSTR name;
    LPCSTR type;
    std::vector<std::uint8_t> bytes;
  } rows[] = {
      {"RCDATA: words, a long, narrow and wide strings", MAKEINTRESOURCE(200), RT_RCDATA,
       {1, 0, 3, 2, 7, 6, 5, 4, 'a', 'b', 'c', 0, 0xFF, 0xFF}},
      {"custom type by name, inline longs", MAKEINTRESOURCE(107), "Binary", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"custom type named by text in another case", "#107", "BINARY", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a resource named by a string", "namedDATA", RT_RCDATA, {0x41, 0x42}},
  };
  for (const Row& r : rows) EXPECT_EQ(Bytes(module_, r.name, r.type), r.bytes) << r.what;

  // A custom resource read from a file beside the script: the colour table's layout.
  std::vector<std::uint8_t> colors = Bytes(module_, MAKEINTRESOURCE(108), "Binary");
  // The table takes 44 bytes: 12 ahead of the first float, then two entries of 16. The size is
  // asserted first because the copy below reads bytes 12 to 15.
  ASSERT_EQ(colors.size(), 12u + 2 * 16);
  float red = 0;
  // Copied rather than read through a cast pointer, because a byte buffer may not be accessed as a
  // float object.
  std::memcpy(&red, colors.data() + 12, 4);
  EXPECT_EQ(colors[0], 2);
  EXPECT_FLOAT_EQ(red, 1.0f);
}

// The type is judged before the name: 109 under a type the module has is a missing name, while 107
// under "Text" is a missing type, although 107 exists elsewhere.
TEST_F(ProbeLibrary, FindResourceTellsAMissingTypeFromAMissingName) {
  SetLastError(0);
  EXPECT_EQ(FindResourceA(module_, MAKEINTRESOURCE(109), "Binary"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(FindResourceA(module_, MAKEINTRESOURCE(107), "Text"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(0x12345678), MAKEINTRESOURCE(107), "Binary"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A resource handle of another origin is refused rather than read.
  int foreign = 0;
  // The address of a local variable can be read without a crash, so only the null and the 0
  // returned show that the handle was turned down.
  EXPECT_EQ(LoadResource(module_, reinterpret_cast<HRSRC>(&foreign)), nullptr);
  EXPECT_EQ(SizeofResource(module_, reinterpret_cast<HRSRC>(&foreign)), 0u);
}

// What EnumResourceNamesA hands out, each name as a text ("#12" for a number).
struct Listed {
  // Filled in the order of the callbacks, which is what the listing tests compare.
  std::vector<std::string> names;
  int stopAfter = -1;  // the callback stops after this many names; -1 never
};

// The callback given to EnumResourceNamesA; param carries the address of the caller's Listed,
// which must outlive the call. Returning FALSE ends the walk.
BOOL ListName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
  auto* listed = reinterpret_cast<Listed*>(param);
  // A name is either a number held in the pointer's low word or a real string. The test must come
  // first, because a number used as a pointer would be read as an address.
  listed->names.push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(name)))
                                               : std::string(name));
  // The name is counted before the decision: with stopAfter 1 the first name is stored, 1 < 1 is
  // false, and the walk ends with one name.
  return listed->stopAfter < 0 || static_cast<int>(listed->names.size()) < listed->stopAfter;
}

// The order is part of the contract checked here: names given as text come before numbers, and
// numbers rise. ListName turns both kinds into text so that one comparison covers them.
TEST_F(ProbeLibrary, EnumResourceNamesListsATypesNamesThenItsNumbers) {
  // The script's RCDATA: IDR_TABLE (200) and "NamedData", kept upper case; the name comes first.
  Listed data;
  EXPECT_TRUE(EnumResourceNamesA(module_, RT_RCDATA, &ListName, reinterpret_cast<LONG_PTR>(&data)));
  EXPECT_EQ(data.names, (std::vector<std::string>{"NAMEDDATA", "#200"}));
  // A custom type named in another case: 107 and 108, from the lowest.
  Listed custom;
  EXPECT_TRUE(EnumResourceNamesA(module_, "binary", &ListName, reinterpret_cast<LONG_PTR>(&custom)));
  EXPECT_EQ(custom.names, (std::vector<std::string>{"#107", "#108"}));
  // Icons are listed under RT_GROUP_ICON only, as FindResourceA probing each number finds them.
  Listed icons;
  EXPECT_TRUE(EnumResourceNamesA(module_, RT_GROUP_ICON, &ListName, reinterpret_cast<LONG_PTR>(&icons)));
  EXPECT_EQ(icons.names, (std::vector<std::string>{"#1013"}));
  // A listed name in its "#1013" form must be usable as it stands to find the resource again.
  for (const std::string& name : icons.names) EXPECT_NE(FindResourceA(module_, name.c_str(), RT_GROUP_ICON), nullptr);

  // The callback stops the walk; a type the module lacks, a missing callback and an unknown module fail.
  Listed first{{}, 1};
  SetLastError(0);
  // The stop is reported as a failure with its own error, so a caller can tell a walk it ended
  // from one that could not start. The type has two names, but just the first arrives.
  EXPECT_FALSE(EnumResourceNamesA(module_, RT_RCDATA, &ListName, reinterpret_cast<LONG_PTR>(&first)));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_ENUM_USER_STOP);
  EXPECT_EQ(first.names, (std::vector<std::string>{"NAMEDDATA"}));
  Listed none;
  EXPECT_FALSE(EnumResourceNamesA(module_, "Text", &ListName, reinterpret_cast<LONG_PTR>(&none)));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  // Enumerating RT_ICON reports a missing type, although FindResourceA does find icon 1013 under
  // RT_ICON, as the image test shows. The two functions differ on purpose here, so a change to one
  // must not be carried over to the other.
  EXPECT_FALSE(EnumResourceNamesA(module_, RT_ICON, &ListName, reinterpret_cast<LONG_PTR>(&none)));
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
  EXPECT_TRUE(none.names.empty());
  EXPECT_FALSE(EnumResourceNamesA(module_, RT_RCDATA, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(EnumResourceNamesA(reinterpret_cast<HMODULE>(0x12345678), RT_RCDATA, &ListName,
                                  reinterpret_cast<LONG_PTR>(&none)));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// Reads the parsed record directly. The controls stay in the order of the script, which is the tab
// order, and their styles include the bits the script leaves unsaid.
TEST_F(ProbeLibrary, DialogTemplateKeepsTabOrderAndImpliedStyles) {
  const qor::res::DialogTemplate* d = qor::win::FindDialogTemplate(module_, MAKEINTRESOURCE(1041));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->cx, 200);
  EXPECT_EQ(d->cy, 120);
  EXPECT_EQ(d->caption, "Probe dialog");
  EXPECT_EQ(d->fontFace, "MS Sans Serif");
  EXPECT_EQ(d->fontPointSize, 8);
  EXPECT_EQ(d->style, 0x80u | WS_POPUP | WS_CAPTION | WS_SYSMENU | 0x40u);  // DS_MODALFRAME, and DS_SETFONT
  // A reference to another resource by number is kept as "#" text; this is the menu the next test
  // opens.
  EXPECT_EQ(d->menu, "#1014");

  // Each row gives id, class, text, position, size, style and extended style. The styles are whole
  // values, so a changed default for one kind of control shows in its row. The id -1 occurs
  // several times, so a control is identified by its place and not by its id.
  const DialogControl expected[] = {
      {-1, "STATIC", "Name:", 7, 7, 40, 8, kChild | WS_GROUP | 0x0 /*SS_LEFT*/, 0},
      {1000, "EDIT", "", 50, 7, 100, 14, kChild | WS_BORDER | WS_TABSTOP | 0x80 /*ES_AUTOHSCROLL*/, 0},
      {1001, "COMBOBOX", "", 50, 25, 100, 60, kChild | WS_TABSTOP | WS_VSCROLL | 0x3 /*CBS_DROPDOWNLIST*/, 0},
      {1002, "BUTTON", "&Visible", 7, 45, 60, 10, kChild | WS_TABSTOP | 0x3 /*BS_AUTOCHECKBOX*/, 0},
      {1003, "BUTTON", "&Round", 7, 60, 60, 10, kChild | WS_TABSTOP | WS_GROUP | 0x9 /*BS_AUTORADIOBUTTON*/, 0},
      {1004, "BUTTON", "&Square", 7, 72, 60, 10, kChild | WS_TABSTOP | 0x9, 0},
      {-1, "BUTTON", "Shape", 3, 40, 150, 50, kChild | 0x7 /*BS_GROUPBOX*/, 0},
      {1005, "LISTBOX", "", 160, 7, 35, 40, kChild | WS_BORDER | WS_VSCROLL | 0x1 /*LBS_NOTIFY*/ | 0x2 /*LBS_SORT*/, 0},
      {-1, "STATIC", "#1013", 160, 50, 0, 0, kChild | 0x3 /*SS_ICON*/, 0},
      {1006, "SysListView32", "", 7, 95, 100, 20, kChild | 0x1 /*LVS_REPORT*/ | WS_BORDER | WS_TABSTOP,
       0x200 /*WS_EX_CLIENTEDGE*/},
      {1007, "BUTTON", "Flag", 110, 95, 40, 10, WS_CHILD | 0x3 | WS_TABSTOP, 0},  // NOT WS_VISIBLE
      {1008, "SCROLLBAR", "", 160, 95, 35, 8, kChild | 0x0 /*SBS_HORZ*/, 0},
      {1, "BUTTON", "OK", 150, 100, 45, 14, kChild | WS_TABSTOP | 0x1 /*BS_DEFPUSHBUTTON*/, 0},
      {2, "BUTTON", "Cancel", 100, 100, 45, 14, kChild | 0x0 /*BS_PUSHBUTTON, NOT WS_TABSTOP*/, 0},
  };
  // Must stop the test on a mismatch, since the loop indexes both lists by the length of the
  // expected one.
  ASSERT_EQ(d->controls.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const DialogControl& a = d->controls[i];
    const DialogControl& e = expected[i];
    // Adds the control's place and text to each failure in this turn of the loop.
    SCOPED_TRACE("control " + std::to_string(i) + " (" + e.text + ")");
    EXPECT_EQ(a.id, e.id);
    EXPECT_EQ(a.className, e.className);
    EXPECT_EQ(a.text, e.text);
    // Compared as one list so that a failure prints the whole rectangle.
    EXPECT_EQ((std::vector<int>{a.x, a.y, a.cx, a.cy}), (std::vector<int>{e.x, e.y, e.cx, e.cy}));
    EXPECT_EQ(a.style, e.style) << std::hex << a.style << " != " << e.style;
    EXPECT_EQ(a.exStyle, e.exStyle);
  }

  // The same record through the resource functions, and by a name that is no dialog.
  HRSRC r = FindResourceA(module_, MAKEINTRESOURCE(1041), RT_DIALOG);
  // For a dialog the locked pointer is the parsed DialogTemplate itself and not the platform's
  // packed binary template, so code that locks RT_DIALOG must not read it as packed bytes.
  EXPECT_EQ(LockResource(LoadResource(module_, r)), d);
  EXPECT_EQ(qor::win::FindDialogTemplate(module_, "#1040"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

// Checks the parsed tree first, then the menu made from it. Each count is asserted before the
// items are indexed.
TEST_F(ProbeLibrary, MenuTemplateAndLoadMenu) {
  const qor::res::MenuTemplate* menu = qor::win::FindMenuTemplate(module_, MAKEINTRESOURCE(1014));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 1u);
  const qor::res::MenuItem& popup = menu->items[0];
  EXPECT_EQ(popup.text, "&Item");
  EXPECT_EQ(popup.flags, qor::res::kMenuPopup);
  ASSERT_EQ(popup.items.size(), 5u);
  EXPECT_EQ(popup.items[0].text, "&Open\tCtrl+O");
  // 32834 is above 32767, so the id must not be held in a signed 16-bit field, where it would turn
  // negative.
  EXPECT_EQ(popup.items[0].id, 32834);
  EXPECT_EQ(popup.items[1].flags, qor::res::kMenuSeparator);
  EXPECT_EQ(popup.items[2].flags, qor::res::kMenuGrayed);
  EXPECT_EQ(popup.items[3].flags, qor::res::kMenuGrayed | qor::res::kMenuChecked);
  ASSERT_EQ(popup.items[4].items.size(), 1u);
  EXPECT_EQ(popup.items[4].items[0].id, 32838);

  // The template's own handle names it; LoadMenuA hands out a live menu the window layer's menu maker built.
  EXPECT_EQ(qor::win::MenuTemplateOfHandle(reinterpret_cast<HMENU>(const_cast<qor::res::MenuTemplate*>(menu))), menu);
  HMENU loaded = LoadMenuA(module_, MAKEINTRESOURCE(1014));
  EXPECT_TRUE(IsMenu(loaded));
  EXPECT_EQ(qor::win::MenuTemplateOfHandle(loaded), nullptr);
  // The count includes the separator and the nested popup. A live menu belongs to the caller, who
  // destroys it.
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(loaded, 0)), 5);
  EXPECT_TRUE(DestroyMenu(loaded));
}

// Icons and cursors are shared records reached through their handles, while each bitmap load makes
// an object the caller must delete. The test checks both rules, and then the raw bytes behind each
// kind.
TEST_F(ProbeLibrary, IconsCursorsAndBitmapsAreTheirFiles) {
  HICON icon = LoadIconA(module_, MAKEINTRESOURCE(1013));
  const qor::res::ImageResource* image = qor::win::ImageOfHandle(icon);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->kind, ImageKind::Icon);
  // The frames keep their order in the file, here the 32-bit one before the 4-bit one.
  ASSERT_EQ(image->frames.size(), 2u);
  EXPECT_EQ(image->frames[0].width, 16);
  EXPECT_EQ(image->frames[0].bitCount, 32);
  EXPECT_EQ(image->frames[1].bitCount, 4);
  EXPECT_EQ(image->file, "probe.ico");
  // RT_ICON and RT_GROUP_ICON both find the icon's file.
  EXPECT_EQ(Bytes(module_, MAKEINTRESOURCE(1013), RT_ICON), image->bytes);
  EXPECT_EQ(Bytes(module_, MAKEINTRESOURCE(1013), RT_GROUP_ICON), image->bytes);

  // The 64 by 64 size asked for does not select or make another object: LoadCursorA below gives
  // the same record.
  const qor::res::ImageResource* cursor =
      qor::win::ImageOfHandle(LoadImageA(module_, MAKEINTRESOURCE(1173), IMAGE_CURSOR, 64, 64, 0));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->kind, ImageKind::Cursor);
  EXPECT_EQ(cursor->frames.at(0).hotspotX, 3);
  EXPECT_EQ(cursor->frames.at(0).hotspotY, 5);
  EXPECT_EQ(qor::win::ImageOfHandle(LoadCursorA(module_, MAKEINTRESOURCE(1173))), cursor);

  // LoadImageA makes a bitmap of its own (the graphics layer's bitmap maker), not the record's handle.
  HANDLE bitmap = LoadImageA(module_, MAKEINTRESOURCE(101), IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(qor::win::ImageOfHandle(bitmap), nullptr);
  BITMAP bm{};
  // For a bitmap GetObjectA answers the number of bytes it stored, so the full structure size
  // means that every field was filled.
  ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 3);
  EXPECT_EQ(bm.bmHeight, 2);
  HANDLE again = LoadImageA(module_, MAKEINTRESOURCE(101), IMAGE_BITMAP, 0, 0, 0);
  EXPECT_NE(again, bitmap) << "each load makes a new bitmap";
  EXPECT_TRUE(DeleteObject(bitmap)) << "the caller owns it";
  EXPECT_TRUE(DeleteObject(again));
  // A bitmap resource is the file without its 14-byte file header.
  std::ifstream file(DataDir() + "/probe.bmp", std::ios::binary);
  // The extra brackets round the first argument keep this from being read as a function
  // declaration.
  std::vector<std::uint8_t> bmp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Keeps begin() + 14 below within the data, and also catches a file that could not be opened,
  // which would read as empty.
  ASSERT_GT(bmp.size(), 14u);
  std::vector<std::uint8_t> dib = Bytes(module_, MAKEINTRESOURCE(101), RT_BITMAP);
  EXPECT_EQ(dib, std::vector<std::uint8_t>(bmp.begin() + 14, bmp.end()));

  // Not there, or of the wrong kind.
  EXPECT_EQ(LoadIconA(module_, MAKEINTRESOURCE(1173)), nullptr);
  // Refused for the flag alone: bitmap 101 is in the module and loads without it.
  EXPECT_EQ(LoadImageA(module_, MAKEINTRESOURCE(101), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  int foreign = 0;
  EXPECT_EQ(qor::win::ImageOfHandle(&foreign), nullptr);
}

// With a null module the number picks one of the system's own images, which has a record like a
// module's but carries its number in stockId.
TEST(StockImages, NullModuleGivesTheSystemsIconsAndCursors) {
  const qor::res::ImageResource* arrow = qor::win::ImageOfHandle(LoadCursorA(nullptr, IDC_ARROW));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->kind, ImageKind::Cursor);
  EXPECT_EQ(arrow->stockId, 32512);
  const qor::res::ImageResource* error = qor::win::ImageOfHandle(LoadIconA(nullptr, IDI_ERROR));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind, ImageKind::Icon);
  // Both constants are the same number on the platform, and asking twice gives the same handle, so
  // stock images are shared and not made anew.
  EXPECT_EQ(LoadIconA(nullptr, IDI_HAND), LoadIconA(nullptr, IDI_ERROR));
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCE(5)), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCE(32754), IMAGE_BITMAP, 0, 0, 0), nullptr);  // no system bitmaps
}

// The toolbar is a version, the button width and height, a count of 3, then the command ids with 0
// for a separator. An accelerator entry is four words, 8 bytes. Ctrl+O is stored as the control
// character 'O' & 0x1F = 15, with no VIRTKEY flag, and the 0x80 on the last entry is how a reader
// finds the end.
TEST_F(ProbeLibrary, ToolbarAndAcceleratorsHaveTheirBinaryLayouts) {
  EXPECT_EQ(Bytes(module_, MAKEINTRESOURCE(128), RT_TOOLBAR), Words({1, 16, 15, 3, 32834, 0, 32836}));
  // flags, key, command, padding; the last entry's flags carry 0x80.
  EXPECT_EQ(Bytes(module_, MAKEINTRESOURCE(128), RT_ACCELERATOR),
            Words({0x00, 15 /*^O*/, 32834, 0,                      //
                   0x03 /*VIRTKEY|NOINVERT*/, 0x2E, 32836, 0,      //
                   0x80 | 0x0D /*VIRTKEY|SHIFT|CONTROL*/, 'S', 32837, 0}));
}

TEST_F(ProbeLibrary, FreedLibraryHandleNoLongerResolves) {
  ASSERT_TRUE(FreeLibrary(module_));
  HMODULE stale = module_;
  // Cleared so that TearDown does not free the library a second time; the old value is kept in
  // stale to show that the handle is refused.
  module_ = nullptr;
  char buffer[8];
  EXPECT_EQ(LoadStringA(stale, 1, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The name is forgotten together with the handle, since the single free dropped the last
  // reference.
  EXPECT_EQ(GetModuleHandleA("probe.vmr"), nullptr);
}

// Scripts parsed in memory, with the files they name in a map.
qor::res::ResourceLibrary Parse(const std::string& text, std::map<std::string, std::string> files = {}) {
  // The callback owns a copy of the map, and answers nullopt for a name it lacks, which the parser
  // reports as a file it cannot open. Names must match exactly, backslashes included. "test.rc" is
  // the name that faults in the main text carry.
  return qor::res::ParseResourceScript(text, "test.rc", [files](const std::string& name) -> std::optional<std::string> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
}

// Macros E (empty), A0 = E E, and A<n> = A<n-1> A<n-1> up to A<levels>: an expansion of A<levels> gives no token.
std::string DoublingToNothing(int levels) {
  std::string script = "#define E\n#define A0 E E\n";
  for (int n = 1; n <= levels; ++n) {
    script += "#define A" + std::to_string(n) + " A" + std::to_string(n - 1) + " A" + std::to_string(n - 1) + "\n";
  }
  return script;
}
TEST(ResourceScript, FaultsNameTheirFileAndLine) {
  struct Row {
    const char* what;
    std::string script;
    std::string file;
    int line;
    std::string fragment;
  } rows[] = {
      {"unclosed string", "STRINGTABLE\nBEGIN\n 1 \"abc\nEND\n", "test.rc", 3, "string not closed"},
      {"missing END", "STRINGTABLE\nBEGIN\n 1 \"a\"\n", "test.rc", 4, "expected END of the string table"},
      {"undefined identifier", "1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", IDC_NOWHERE, 0, 0, 1, 1\nEND\n",
       "test.rc", 3, "undefined identifier 'IDC_NOWHERE'"},
      {"unknown control", "1 DIALOG 0, 0, 10, 10\nBEGIN\n\n  SLIDER \"x\", 1, 0, 0, 1, 1\nEND\n", "test.rc", 4,
       "unknown control statement 'SLIDER'"},
      {"duplicate string", "STRINGTABLE\nBEGIN\n 7 \"a\"\n 7 \"b\"\nEND\n", "test.rc", 4, "string 7 is defined twice"},
      {"duplicate resource", "5 RCDATA { 1 }\n5 RCDATA { 2 }\n", "test.rc", 2, "defined twice"},
      {"missing comma", "1 DIALOG 0, 0, 10 10\nBEGIN\nEND\n", "test.rc", 1, "expected ','"},
      {"missing file", "\n1 ICON \"none.ico\"\n", "test.rc", 2, "cannot open file \"none.ico\""},
      {"not an icon", "1 ICON \"bad.ico\"\n", "test.rc", 1, "not a valid .ico file"},
      {"missing include", "#include \"ids.h\"\n", "test.rc", 1, "cannot open include file \"ids.h\""},
      {"fault inside an include", "#include \"bad.rc2\"\n", "bad.rc2", 2, "unexpected character '@'"},
      {"function-like macro used", "#define F(x) x\n1 RCDATA { F(1) }\n", "test.rc", 2, "function-like"},
      {"unclosed #if", "#ifdef X\n1 RCDATA { 1 }\n", "test.rc", 1, "#if without #endif"},
      {"#else without #if", "\n#else\n", "test.rc", 2, "#else without #if"},
      {"binary content", std::string("1 RCDATA { 1 }\n\0\x01", 17), "test.rc", 2, "not a resource script"},
      {"identifier too large", "1 DIALOG 0,0,1,1\nBEGIN\n PUSHBUTTON \"a\", 70000, 0,0,1,1\nEND\n", "test.rc", 3,
       "does not fit in 16 bits"},
      {"wrong menu option", "1 MENU\nBEGIN\n MENUITEM \"a\", 1, BOLD\nEND\n", "test.rc", 3, "expected a menu option"},
      {"unsupported type", "1 VERSIONINFO\n", "test.rc", 1, "not supported"},
      {"division by zero", "1 RCDATA { 4 / (2 - 2) }\n", "test.rc", 1, "division by zero"},
      {"standard type by number", "\n\n1 5 { 1 }\n", "test.rc", 3, "must be written with its keyword"},
      {"data items without comma", "1 RCDATA { 1 2 }\n", "test.rc", 1, "expected ',' between data items"},
      {"^ key as VIRTKEY", "1 ACCELERATORS\nBEGIN\n \"^C\", 5, VIRTKEY\nEND\n", "test.rc", 3, "cannot be VIRTKEY"},
      // A damaged library must fail its load, not run the stack out or fill the memory.
      {"brackets nested too deeply", "1 RCDATA { " + std::string(100000, '(') + "1 }\n", "test.rc", 1,
       "nested too deeply"},
      {"a long run of unary minus", "\n1 RCDATA { " + std::string(100000, '-') + "1 }\n", "test.rc", 2,
       "nested too deeply"},
      {"a macro that doubles at every level",
       "#define A0 1+1\n#define A1 A0 A0\n#define A2 A1 A1\n#define A3 A2 A2\n#define A4 A3 A3\n#define A5 A4 A4\n"
       "#define A6 A5 A5\n#define A7 A6 A6\n#define A8 A7 A7\n#define A9 A8 A8\n#define A10 A9 A9\n"
       "#define A11 A10 A10\n#define A12 A11 A11\n#define A13 A12 A12\n#define A14 A13 A13\n#define A15 A14 A14\n"
       "#define A16 A15 A15\n#define A17 A16 A16\n#define A18 A17 A17\n#define A19 A18 A18\n#define A20 A19 A19\n"
       "#define A21 A20 A20\n#define A22 A21 A21\n#define A23 A22 A22\n#define A24 A23 A23\n#define A25 A24 A24\n"
       "#define A26 A25 A25\n#define A27 A26 A26\n#define A28 A27 A27\n#define A29 A28 A28\n#define A30 A29 A29\n"
       "#define A31 A30 A30\n#define A32 A31 A31\n#define A33 A32 A32\n#define A34 A33 A33\n#define A35 A34 A34\n"
       "#define A36 A35 A35\n#define A37 A36 A36\n#define A38 A37 A37\n#define A39 A38 A38\n#define A40 A39 A39\n"
       "1 RCDATA { A40 }\n#if A40\n#endif\n",
       "test.rc", 42, "expands to too many tokens"},
      {"a macro that doubles at every level down to nothing", DoublingToNothing(40) + "1 RCDATA { A40 }\n", "test.rc",
       43, "expands to too many tokens"},
  };
  // "bad.ico" and "bad.rc2" can be opened but have faulty contents, whereas "none.ico" and "ids.h"
  // are left out so that opening them fails.
  std::map<std::string, std::string> files = {{"bad.ico", "not an icon"}, {"bad.rc2", "// fine\n@\n"}};
  for (const Row& r : rows) {
    try {
      Parse(r.script, files);
      // Reached only when the parser did not throw, which is a failure for each row.
      ADD_FAILURE() << r.what << ": accepted";
    } catch (const qor::res::ScriptError& e) {
      EXPECT_EQ(e.file(), r.file) << r.what << ": " << e.what();
      EXPECT_EQ(e.line(), r.line) << r.what << ": " << e.what();
      // Only a fragment is compared, so the rest of the message may change freely.
      EXPECT_NE(e.message().find(r.fragment), std::string::npos) << r.what << ": " << e.what();
    }
  }
}

// B0 = +1 and B<n> = B<n-1> B<n-1> up to B10: one use of B10 gives 2 x 2^10 = 2,048 tokens ("0 B10" reads as
// 0+1+1...) and visits 2 + 4 + ... + 1,024 = 2,046 names and 2,048 tokens, 4,094 steps; the definitions are 14 +
// 9 x 17 + 18 = 185 bytes.
std::string DoublingTenTimes() {
  std::string script = "#define B0 +1\n";
  for (int n = 1; n <= 10; ++n) {
    script += "#define B" + std::to_string(n) + " B" + std::to_string(n - 1) + " B" + std::to_string(n - 1) + "\n";
  }
  return script;
}

// Each use of a macro is bounded, and so are all the uses of a script together, by the bytes it holds: a script
// cannot make its reader work far beyond its size by using one large macro many times.
TEST(ResourceScript, AllTheExpansionsOfAScriptAreBoundedByItsSize) {
  const std::string defines = DoublingTenTimes();
  // The sums below rest on this size: another byte in the definitions would move the lines at
  // which the limit is met.
  ASSERT_EQ(defines.size(), 185u);
  const auto uses = [&defines](int count) {
    std::string script = defines;
    for (int use = 0; use < count; ++use) script += "#if 0 B10\n#endif\n";
    return script;
  };
  // Gives the line of the fault, or 0 when the script loads, which no real line can be since they
  // count from 1. A fault for another reason is reported here, so a matching line alone cannot
  // pass the test.
  const auto faultLine = [](const std::string& script) {
    try {
      Parse(script);
    } catch (const qor::res::ScriptError& e) {
      EXPECT_NE(e.message().find("too many tokens for the size of the script"), std::string::npos) << e.what();
      return e.line();
    }
    return 0;
  };
  // 1,000 uses in "#if 0 B10\n#endif\n" (17 bytes each): 185 + 17,000 = 17,185 bytes, an allowance of 65,536 +
  // 16 x 17,185 = 340,496 steps. 83 uses take 339,802; the 84th goes beyond, on its "#if" at line 11 + 2 x 84 - 1.
  EXPECT_EQ(faultLine(uses(1000)), 178);
  // 100 uses take 409,400 steps. In a script of 185 + 1,700 = 1,885 bytes the allowance is 65,536 + 30,160 =
  // 95,696, which the 24th passes (98,256). With a comment line that makes the script 21,492 bytes the allowance is
  // 65,536 + 343,872 = 409,408 and the uses load; a byte less, 409,392, and the 100th use goes beyond.
  const std::string few = uses(100);
  EXPECT_EQ(faultLine(few), 11 + 2 * 24 - 1);
  // The 4 is "// " and the line end, so the script is exactly 21,492 bytes. The comment stands
  // after the last use and still raises the allowance for the uses before it, so the size must be
  // known before expansion starts.
  EXPECT_EQ(faultLine(few + "// " + std::string(21492 - 1885 - 4, 'x') + "\n"), 0);
  EXPECT_EQ(faultLine(few + "// " + std::string(21491 - 1885 - 4, 'x') + "\n"), 11 + 2 * 100 - 1);
  // A script of names and numbers uses a step per name: 20,000 uses of one name load.
  std::string names = "#define ID 7\n1 RCDATA {";
  // Each ", ID" is 4 bytes and so adds 16 x 4 = 64 steps to the allowance, far more than the name
  // uses. The first item goes without a comma, which the parser would not accept there.
  for (int use = 0; use < 20000; ++use) names += use == 0 ? " ID" : ", ID";
  qor::res::ResourceLibrary lib = Parse(names + " }\n");
  const qor::res::Resource* data =
      lib.Find(qor::res::TypeId(qor::res::ResourceType::RcData), qor::res::ResourceId::Number(1));
  ASSERT_NE(data, nullptr);
  // 20,000 numbers of two bytes each.
  EXPECT_EQ(data->bytes.size(), 40000u);
}

TEST(ResourceScript, PreprocessorKeepsWhatTheResourceCompilerKeeps) {
  // The headers hold what a resource reader has to pass over: C code with a '#' inside quotes, a
  // definition inside a comment, and a function-like macro, which is accepted as long as nothing
  // uses it. "deeper.h" is named without a folder but listed under "sub\", so an include is looked
  // up beside the file that asks for it.
  std::map<std::string, std::string> files = {
      {"ids.h", "#pragma once\nint code(void) { return '#'; } /* #define HIDDEN 1\n */\n#define ID_A 10\n"
                "#define ID_B (ID_A * 2 + 1) // comment\n#define TWICE(x) (2 * (x))\n"},
      {"sub\\more.h", "#include \"deeper.h\"\n"},
      {"sub\\deeper.h", "#define ID_DEEP 77\n"},
  };
  // All three branches define the same string, 21 (10 * 2 + 1), with different texts, so the text
  // tells which branch was read. <commctrl.h> is not in the map and must not fail the script.
  qor::res::ResourceLibrary lib = Parse(
      "#include \"ids.h\"\n#include \"sub\\more.h\"\n#include <commctrl.h>\n"
      "#if defined(ID_A) && ID_B == 21 && !defined(HIDDEN)\n"
      "STRINGTABLE BEGIN ID_B \"yes\" END\n"
      "#elif 1\nSTRINGTABLE BEGIN ID_B \"elif\" END\n#else\nSTRINGTABLE BEGIN ID_B \"else\" END\n#endif\n"
      "STRINGTABLE BEGIN ID_DEEP \"deep\" \\\n  \" continued\" END\n"
      "#undef ID_A\n#ifndef ID_A\nSTRINGTABLE BEGIN 5 \"undefined\" END\n#endif\n",
      files);
  ASSERT_NE(lib.String(21), nullptr);
  EXPECT_EQ(*lib.String(21), "yes");
  ASSERT_NE(lib.String(77), nullptr);
  // Neither the backslash at the line end nor the break itself enters the text; the two literals
  // simply join.
  EXPECT_EQ(*lib.String(77), "deep continued");
  // Present only if #undef really removed ID_A.
  EXPECT_NE(lib.String(5), nullptr);
}

// Raw literals bring the backslashes to the parser unchanged. Octal and hexadecimal escapes give
// single bytes, so \101 is 'A', and a zero may stand inside a text, for which the expected string
// needs its explicit length.
TEST(ResourceScript, StringEscapes) {
  struct Row {
    const char* literal;
    std::string text;
  } rows[] = {
      {R"("a""b")", "a\"b"},
      {R"("tab\there")", "tab\there"},
      {R"("line\nbreak\r")", "line\nbreak\r"},
      {R"("back\\slash")", "back\\slash"},
      {R"("\x41\x4a\x8a")", "AJ\x8A"},
      {R"("\101\0x")", std::string("A\0x", 3)},
      {R"("C:\Temp")", "C:\\Temp"},  // an unknown escape keeps its backslash
  };
  for (const Row& r : rows) {
    // Each literal gets a library of its own, so id 1 can be used again without counting as a
    // duplicate.
    qor::res::ResourceLibrary lib = Parse(std::string("STRINGTABLE BEGIN 1 ") + r.literal + " END\n");
    ASSERT_NE(lib.String(1), nullptr) << r.literal;
    EXPECT_EQ(*lib.String(1), r.text) << r.literal;
  }
}

// Numbers in raw data are 16-bit words unless marked L, which makes them 32-bit, and a comma may
// follow the last item.
TEST(ResourceScript, RawDataOfDialogInitAndNumberedCustomTypes) {
  qor::res::ResourceLibrary lib = Parse(
      "#define IDC_KIND 1067\n"
      "100 DLGINIT\nBEGIN\n  IDC_KIND, 0x403, 5, 0, \"PROD\\0\", 0\nEND\n"
      "7 256 { 1L, }\n"
      "8 RCDATA \"data.bin\"\n",
      {{"data.bin", std::string("\0\xFF", 2)}});
  const qor::res::Resource* init = lib.Find(qor::res::TypeId(qor::res::ResourceType::DialogInit),
                                            qor::res::ResourceId::Number(100));
  ASSERT_NE(init, nullptr);
  // 1067 is 0x042B and is stored as 0x2B, 0x04. The text adds five bytes, its own \0 included, and
  // no terminator or padding follows: four words, five bytes and one word make 15.
  EXPECT_EQ(init->bytes, (std::vector<std::uint8_t>{0x2B, 0x04, 0x03, 0x04, 5, 0, 0, 0, 'P', 'R', 'O', 'D', 0, 0, 0}));
  // Find takes the type before the name, the reverse of the script, where "7 256" is resource 7 of
  // type 256.
  const qor::res::Resource* custom = lib.Find(qor::res::ResourceId::Number(256), qor::res::ResourceId::Number(7));
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->bytes, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  const qor::res::Resource* file = lib.Find(qor::res::TypeId(qor::res::ResourceType::RcData),
                                            qor::res::ResourceId::Number(8));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->bytes, (std::vector<std::uint8_t>{0, 0xFF}));
}

// The conditions matter here: AFX_RESOURCE_DLL is not defined, so the outer block is read, and
// APSTUDIO_INVOKED is not defined, so the editor's blocks are skipped. "afxres.h" is not in the
// map, and names such as IDOK and WS_POPUP have no definition in the test's files, yet the script
// must load.
TEST(ResourceScript, ReadsAScriptAsTheResourceEditorWritesIt) {
  std::map<std::string, std::string> files = {{"resource.h", "#define IDD_ABOUT 100\n#define IDC_VERSION 1000\n"}};
  qor::res::ResourceLibrary lib = Parse(
      "//Microsoft Developer Studio generated resource script.\n"
      "//\n#include \"resource.h\"\n\n#define APSTUDIO_READONLY_SYMBOLS\n#include \"afxres.h\"\n"
      "#undef APSTUDIO_READONLY_SYMBOLS\n\n"
      "#if !defined(AFX_RESOURCE_DLL) || defined(AFX_TARG_ENU)\n#ifdef _WIN32\n"
      "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n#pragma code_page(1252)\n#endif //_WIN32\n\n"
      "#ifdef APSTUDIO_INVOKED\n1 TEXTINCLUDE DISCARDABLE\nBEGIN\n    \"resource.h\\0\"\nEND\n"
      "GUIDELINES DESIGNINFO DISCARDABLE\nBEGIN\n    IDD_ABOUT, DIALOG\n    BEGIN\n        LEFTMARGIN, 7\n"
      "    END\nEND\n#endif    // APSTUDIO_INVOKED\n\n"
      "IDD_ABOUT DIALOG DISCARDABLE  0, 0, 235, 55\nSTYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
      "CAPTION \"About\"\nFONT 8, \"MS Sans Serif\"\nBEGIN\n"
      "    LTEXT           \"Version 1.0\",IDC_VERSION,40,10,119,8,SS_NOPREFIX\n"
      "    DEFPUSHBUTTON   \"OK\",IDOK,178,7,50,14,WS_GROUP\nEND\n"
      "#endif    // English (U.S.) resources\n",
      files);
  const qor::res::DialogTemplate* d = lib.Dialog(qor::res::ResourceId::Number(100));
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->controls.size(), 2u);
  EXPECT_EQ(d->controls[0].id, 1000);
  // WS_TABSTOP and the 0x1 of a default button come from DEFPUSHBUTTON itself; the script adds
  // only WS_GROUP.
  EXPECT_EQ(d->controls[1].style, kChild | WS_TABSTOP | WS_GROUP | 0x1);
  EXPECT_EQ(lib.resourceCount(), 1u);  // nothing of the editor's own blocks
}

// Without a STYLE statement the dialog gets a default style, to which CAPTION adds its own bits.
// With no FONT statement the face stays empty and the 0x40 bit seen on the probe dialog is absent.
TEST(ResourceScript, DialogDefaultsWithoutStyleStatement) {
  qor::res::ResourceLibrary lib = Parse(
      "\"Page\" DIALOG DISCARDABLE 1, 2, 30, 40\nCAPTION \"Page\"\nBEGIN\n"
      "  CTEXT \"c\", 5, 0, 0, 10, 10, SS_NOPREFIX\n"
      "  CONTROL 3, 6, STATIC, SS_BITMAP, 0, 0, 1, 1\n"
      "  CONTROL \"\", 7, WC_TREEVIEW, TVS_HASLINES, 0, 0, 1, 1\nEND\n");
  const qor::res::DialogTemplate* d = lib.Dialog(qor::res::ResourceId::FromText("page"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->style, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION);
  EXPECT_EQ(d->fontFace, "");
  ASSERT_EQ(d->controls.size(), 3u);
  EXPECT_EQ(d->controls[0].style, kChild | WS_GROUP | 0x1 /*SS_CENTER*/ | 0x80 /*SS_NOPREFIX*/);
  // A number in place of the text is kept as "#3", the form the probe dialog's icon has too.
  EXPECT_EQ(d->controls[1].text, "#3");
  EXPECT_EQ(d->controls[1].className, "STATIC");
  // WC_TREEVIEW is a constant for a class name and is replaced by the name itself, while STATIC
  // may be written without quotes.
  EXPECT_EQ(d->controls[2].className, "SysTreeView32");
}

// A load is all or nothing: string 1 is well formed, but the fault after it must leave no module
// behind, neither by name nor by path.
TEST(ResourceLibraryLoad, AFaultyScriptFailsTheLoadAndLeavesNothing) {
  qor::test::TempDir dir;
  dir.Write("Broken.vmr", "STRINGTABLE\r\nBEGIN\r\n  1 \"fine\"\r\n  2 oops\r\nEND\r\n");
  std::string path = dir / "Broken.vmr";
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  EXPECT_NE(qor::win::LastLoadError().find("Broken.vmr(4): "), std::string::npos) << qor::win::LastLoadError();
  EXPECT_EQ(GetModuleHandleA("Broken.vmr"), nullptr);
  EXPECT_EQ(GetModuleHandleA(path.c_str()), nullptr);

  // Mended, the same file loads.
  dir.Write("Broken.vmr", "STRINGTABLE\r\nBEGIN\r\n  1 \"fine\"\r\n  2 \"mended\"\r\nEND\r\n");
  // The earlier failure is not remembered for the path: the file is read again.
  HMODULE module = LoadLibraryA(path.c_str());
  ASSERT_NE(module, nullptr) << qor::win::LastLoadError();
  // A load that succeeds clears the text the failed one left, so an old message cannot be taken
  // for a new fault.
  EXPECT_EQ(qor::win::LastLoadError(), "");
  char buffer[16];
  EXPECT_EQ(LoadStringA(module, 2, buffer, 16), 6);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace

// The windows' values in the registry as the windows get them (window_settings.h): what a sound value gives, and
// what a value another program or a damaged registry file left gives instead of reaching the window.
#include "window_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "macro_editor.h"
#include "support/profile_folder.h"
#include "win/control_listview.h"

namespace qor::test {
namespace {

using namespace qor::manager;

// The readers are handed this key already open, so where it lies makes no difference to them. The
// LT test goes by paths under HKEY_CURRENT_USER instead.
constexpr char kKey[] = "Software\\Qor\\Window Settings Test";

// Lays the words out low byte first, the order in which Windows keeps a DWORD: 0x8003 becomes 03
// 80 00 00. The tests can so state a binary value as numbers and then cut it to a wrong length
// byte by byte.
std::vector<BYTE> Words(const std::vector<std::uint32_t>& words) {
  std::vector<BYTE> bytes;
  for (std::uint32_t word : words) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(word >> (8 * i)));
  }
  return bytes;
}

// The conversion wraps modulo 2^32, so -1 becomes 0xFFFFFFFF, the same bits as the signed field.
// The cast has to be explicit, since a braced list refuses a narrowing int that is not a constant.
std::uint32_t U(int value) { return static_cast<std::uint32_t>(value); }

// "FramePos" as the main frame writes it: the placement's 11 words, the tree's width, 0.
std::vector<BYTE> FramePos(std::uint32_t showCmd, std::uint32_t width, RECT normal) {
  // The first 11 words follow WINDOWPLACEMENT: its length of 44 bytes, flags, show command, the
  // minimized and maximized corners (two words each) and the normal rectangle. With the last two
  // words the value is 13 words, 52 bytes.
  return Words({44, 0, showCmd, U(-1), U(-1), U(-1), U(-1), U(normal.left), U(normal.top), U(normal.right),
                U(normal.bottom), width, 0});
}

// Opens the key for each test and closes it afterwards. Tests that begin by reading a missing
// value need the key to start without it.
class WindowSettingsTest : public ::testing::Test {
 protected:
  WindowSettingsTest() {
    // EXPECT_ and not ASSERT_, because a fatal assertion returns from its function and GoogleTest
    // does not allow that in a constructor.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  ~WindowSettingsTest() override { RegCloseKey(key_); }
  // Replaces both data and type of an earlier value of that name, which lets a loop reuse one name
  // for all its cases. The bytes are stored as given, even when their number does not fit the
  // type. A failed assertion here ends only this function, not the test that called it.
  void Put(const char* name, DWORD type, const std::vector<BYTE>& bytes) {
    ASSERT_EQ(RegSetValueExA(key_, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
  }
  // A REG_SZ under HKEY_CURRENT_USER, the key created.
  static void PutText(const std::string& path, const char* name, const std::string& text) {
    HKEY key = nullptr;
    // Creates the missing keys along the path too, and opens the key if it is already there.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size counts the terminating null, which belongs to the data of a REG_SZ.
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
    RegCloseKey(key);
  }

  // Declared before key_, so it is set up before the constructor body creates the key and torn
  // down only after the destructor has closed it.
  ScopedProfileFolder profile_;
  HKEY key_ = nullptr;
};

// The three parts are judged apart. A show command up to 11 (SW_FORCEMINIMIZE) is kept and 12
// becomes SW_SHOWNORMAL; a width from 0 to 32767 is kept and 32768 gives the default; a bad
// rectangle drops the placement but not the width.
TEST_F(WindowSettingsTest, FramePosGivesAShowCommandAndTreeWidthTheWindowCanTake) {
  const RECT sound{10, 20, 810, 620};
  struct Case {
    std::uint32_t showCmd, width;
    RECT normal;
    bool placed;
    UINT showGot;
    int widthGot;
  };
  const Case cases[] = {
      {SW_SHOWMAXIMIZED, 220, sound, true, SW_SHOWMAXIMIZED, 220},  // as written
      {SW_SHOWMINIMIZED, 0, sound, true, SW_SHOWMINIMIZED, 0},
      {SW_HIDE, 32767, sound, true, SW_HIDE, 32767},  // the widest the splitter is given
      {SW_FORCEMINIMIZE, 32768, sound, true, SW_FORCEMINIMIZE, kDefaultTreeWidth},
      {12, U(-1), sound, true, SW_SHOWNORMAL, kDefaultTreeWidth},  // no SW_ value; a negative width
      {0xFFFFFFFFu, 0x80000000u, sound, true, SW_SHOWNORMAL, kDefaultTreeWidth},
      {SW_SHOWNORMAL, 300, {-32768, -32768, 32767, 32767}, true, SW_SHOWNORMAL, 300},
      // A normal rectangle whose size is no int: no placement, the width still used.
      {SW_SHOWNORMAL, 250, {INT_MIN, 0, INT_MAX, 100}, false, 0, 250},
      {SW_SHOWNORMAL, 250, {0, 0, 100, 32768}, false, 0, 250},
      {SW_SHOWNORMAL, 250, {0, -32769, 100, 100}, false, 0, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "show " << c.showCmd << " width " << c.width << " left "
                                    << c.normal.left << " bottom " << c.normal.bottom);
    Put("FramePos", REG_BINARY, FramePos(c.showCmd, c.width, c.normal));
    const std::optional<StoredFrame> stored = ReadFramePos(key_);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->treeWidth, c.widthGot);
    // Fatal, since the lines below dereference the placement.
    ASSERT_EQ(stored->placement.has_value(), c.placed);
    if (!c.placed) continue;
    EXPECT_EQ(stored->placement->showCmd, c.showGot);
    // SetWindowPlacement requires the length to be set to the size of the structure.
    EXPECT_EQ(stored->placement->length, sizeof(WINDOWPLACEMENT));
    const RECT& got = stored->placement->rcNormalPosition;
    // RECT has no operator==, and as vectors all four edges are printed when they differ.
    EXPECT_EQ(std::vector<LONG>({got.left, got.top, got.right, got.bottom}),
              std::vector<LONG>({c.normal.left, c.normal.top, c.normal.right, c.normal.bottom}));
  }
}

TEST_F(WindowSettingsTest, FramePosOfAnotherLengthIsMissing) {
  EXPECT_FALSE(ReadFramePos(key_).has_value());
  // An empty value, then one byte less and one byte more than the 52 that are accepted. resize
  // cuts the sound value or pads it with zeros, so only the length is wrong.
  for (std::size_t size : {0u, 51u, 53u}) {
    std::vector<BYTE> bytes = FramePos(SW_SHOWNORMAL, 220, {0, 0, 100, 100});
    bytes.resize(size);
    Put("FramePos", REG_BINARY, bytes);
    EXPECT_FALSE(ReadFramePos(key_).has_value()) << size;
  }
}

// "ProductDlgPos" is the first 11 words of "FramePos": the same placement, or none where "FramePos" has none.
TEST_F(WindowSettingsTest, ProductDlgPosIsAPlacementTheDialogCanTake) {
  const auto productDlgPos = [](std::uint32_t showCmd, RECT normal) {
    // The width is 0 because the cut to the dialog's size removes it anyway.
    std::vector<BYTE> bytes = FramePos(showCmd, 0, normal);
    bytes.resize(kProductDlgPosSize);
    return bytes;
  };
  struct Case {
    std::uint32_t showCmd;
    RECT normal;
    bool placed;
    UINT showGot;
  };
  const Case cases[] = {
      {SW_SHOWNORMAL, {40, 30, 740, 530}, true, SW_SHOWNORMAL},  // as the dialog writes it
      {SW_SHOWMAXIMIZED, {-32768, -32768, 32767, 32767}, true, SW_SHOWMAXIMIZED},
      {0xFFFFFFFFu, {40, 30, 740, 530}, true, SW_SHOWNORMAL},  // no SW_ value
      {SW_SHOWNORMAL, {INT_MIN, 0, INT_MAX, 100}, false, 0},   // a rectangle whose size is no int
      {SW_SHOWNORMAL, {0, 0, 100, 32768}, false, 0},
  };
  EXPECT_FALSE(ReadProductDlgPos(key_).has_value());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "show " << c.showCmd << " left " << c.normal.left << " bottom "
                                    << c.normal.bottom);
    Put("ProductDlgPos", REG_BINARY, productDlgPos(c.showCmd, c.normal));
    const std::optional<WINDOWPLACEMENT> placement = ReadProductDlgPos(key_);
    ASSERT_EQ(placement.has_value(), c.placed);
    if (!c.placed) continue;
    EXPECT_EQ(placement->showCmd, c.showGot);
    const RECT& got = placement->rcNormalPosition;
    EXPECT_EQ(std::vector<LONG>({got.left, got.top, got.right, got.bottom}),
              std::vector<LONG>({c.normal.left, c.normal.top, c.normal.right, c.normal.bottom}));
  }
  // One byte to either side of the 44 accepted, and 52, the size of a whole "FramePos", which is
  // not taken here even though it starts with a sound placement.
  for (std::size_t size : {0u, 43u, 45u, 52u}) {
    std::vector<BYTE> bytes = FramePos(SW_SHOWNORMAL, 0, {0, 0, 100, 100});
    bytes.resize(size);
    Put("ProductDlgPos", REG_BINARY, bytes);
    EXPECT_FALSE(ReadProductDlgPos(key_).has_value()) << size;
  }
}

// A value of exactly four bytes is masked with LVS_TYPEMASK, so 0x100 | LVS_LIST gives LVS_LIST.
// With three or five bytes the result is empty rather than 0, which would itself be a view style.
TEST_F(WindowSettingsTest, ListModeKeepsTheViewStyleBitsOfFourBytes) {
  struct Case {
    std::vector<BYTE> bytes;
    std::optional<DWORD> got;
  };
  const Case cases[] = {
      {Words({LVS_REPORT}), LVS_REPORT},
      {Words({LVS_SMALLICON}), LVS_SMALLICON},
      {Words({0xFFFFFFFFu}), LVS_TYPEMASK},  // bits beyond the view style dropped
      {Words({0x100u | LVS_LIST}), LVS_LIST},
      {{1, 0, 0}, std::nullopt},
      {{1, 0, 0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    Put("ListMode", REG_DWORD, c.bytes);
    EXPECT_EQ(ReadListMode(key_), c.got) << c.bytes.size();
  }
}

// Type and length both count: the four bytes that give 0x8003 as REG_DWORD give nothing as
// REG_BINARY. Unlike "ListMode", no bits are masked off.
TEST_F(WindowSettingsTest, SettingsAreADwordOfFlags) {
  struct Case {
    DWORD type;
    std::vector<BYTE> bytes;
    std::optional<std::uint32_t> got;
  };
  const Case cases[] = {
      {REG_DWORD, Words({0x8003u}), 0x8003u},
      {REG_DWORD, Words({0xFFFFFFFFu}), 0xFFFFFFFFu},  // kept whole, as before; the tree writes back its own bits
      {REG_BINARY, Words({0x8003u}), std::nullopt},
      {REG_DWORD, {3, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    Put("Settings", c.type, c.bytes);
    EXPECT_EQ(ReadTreeSettings(key_), c.got) << c.type << " " << c.bytes.size();
  }
}

// Eight bytes, x before y, read as signed words. Both limits, -32768 and 32767, are still
// accepted; one step beyond either of them, in one coordinate alone, rejects the whole corner.
TEST_F(WindowSettingsTest, PropsPosIsACornerInTheStoredCoordinates) {
  struct Case {
    std::vector<BYTE> bytes;
    std::optional<std::pair<LONG, LONG>> got;
  };
  const Case cases[] = {
      {Words({100, U(-50)}), std::pair<LONG, LONG>{100, -50}},
      {Words({U(-32768), 32767}), std::pair<LONG, LONG>{-32768, 32767}},
      // Moving the frame's rectangle there would take it past what an int holds.
      {Words({0x80000000u, 0}), std::nullopt},
      {Words({0, 32768}), std::nullopt},
      {Words({U(-32769), 0}), std::nullopt},
      {{1, 2, 3, 4, 5, 6, 7}, std::nullopt},
  };
  for (const Case& c : cases) {
    Put("PropsPos", REG_BINARY, c.bytes);
    const std::optional<POINT> corner = ReadPropsPos(key_);
    // Fatal, so that inside the branch below c.got is known to hold a value as well.
    ASSERT_EQ(corner.has_value(), c.got.has_value()) << c.bytes.size();
    if (corner) {
      EXPECT_EQ(std::make_pair(corner->x, corner->y), *c.got);
    }
  }
}

// "CurVer" of the LT key names the release, and "CurVer" of that release's key names the profile;
// the result is built from both. Each must be a single subkey name, neither empty nor holding a
// backslash.
TEST_F(WindowSettingsTest, LtProfileKeyIsNamedByTwoSubkeyNames) {
  // Has to come before the first PutText, which creates the LT key.
  EXPECT_EQ(ReadLtProfileKey(HKEY_CURRENT_USER), std::nullopt);  // no CAD LT
  struct Case {
    std::string release, profile;
    std::optional<std::string> got;
  };
  const std::string lt = kLtKey;
  const Case cases[] = {
      {"R9", "Profile1", lt + "\\R9\\Profile1\\FixedProfile\\General"},
      {"R 16.2", "<<Unnamed Profile>>", lt + "\\R 16.2\\<<Unnamed Profile>>\\FixedProfile\\General"},
      {"", "Profile1", std::nullopt},  // would name the LT key itself
      {"R9\\Other", "Profile1", std::nullopt},
      {"R9", "", std::nullopt},
      {"R9", "..\\..\\Other", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release + " / " + c.profile);
    PutText(lt, "CurVer", c.release);
    // Creates the release's key even for a name such as "R9\Other", so there the refusal comes
    // from the name and not from a key that is absent.
    PutText(lt + "\\" + c.release, "CurVer", c.profile);
    EXPECT_EQ(ReadLtProfileKey(HKEY_CURRENT_USER), c.got);
  }
  // The key of "R9" is still there from the loop, so this also shows that the reader does not fall
  // back to another release.
  PutText(lt, "CurVer", "R10");  // a release without its key
  EXPECT_EQ(ReadLtProfileKey(HKEY_CURRENT_USER), std::nullopt);
  PutText(lt + "\\R10", "Other", "x");  // its key without "CurVer"
  EXPECT_EQ(ReadLtProfileKey(HKEY_CURRENT_USER), std::nullopt);
}

}  // namespace
}  // namespace qor::test

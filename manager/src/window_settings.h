// The manager's windows' own values in the registry, read and made safe for the window that uses them: the main
// frame's "FramePos" and "ListMode", the tree's "Settings", the property frame's "PropsPos" and the product dialog's
// "ProductDlgPos" in the manager's key
// (manager_key.h), and the CAD LT's "CurVer" chain that names the profile key the macro hand-over writes into
// (macro_editor.h). Another program or a damaged registry file may have left any of them: a value that is missing
// or that the window cannot use reads as missing, a part of one that is out of range as its default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "win/registry.h"
#include "win/window.h"

namespace qor::manager {

// The tree column's width without a stored one, and the widest the splitter is given.
inline constexpr int kDefaultTreeWidth = 300;
inline constexpr int kMaxTreeWidth = 32767;
// The coordinates a stored window position may have (those of the window system's 16-bit positions).
inline constexpr int kMinStoredCoordinate = -32768;
inline constexpr int kMaxStoredCoordinate = 32767;

// "FramePos": 52 bytes, 13 little-endian words: the placement's length, flags, show command, minimised and
// maximised positions and normal rectangle, the tree column's width, 0.
inline constexpr DWORD kFramePosSize = 52;

struct StoredFrame {
  // None when the normal rectangle has a coordinate out of the stored range; its show command is an SW_ value
  // (SW_SHOWNORMAL for one that is none).
  std::optional<WINDOWPLACEMENT> placement;
  // 0..kMaxTreeWidth; kDefaultTreeWidth for a stored one out of that range.
  int treeWidth = kDefaultTreeWidth;
};

// "FramePos" of the manager's key; none when it is missing or not exactly 52 bytes long.
std::optional<StoredFrame> ReadFramePos(HKEY key);
// "ProductDlgPos": 44 bytes, the product dialog's placement as the first 11 words of "FramePos".
inline constexpr DWORD kProductDlgPosSize = 44;
// "ProductDlgPos" of the manager's key; none when it is missing, not exactly 44 bytes long or when its normal
// rectangle has a coordinate out of the stored range. Its show command is an SW_ value (SW_SHOWNORMAL for one that
// is none).
std::optional<WINDOWPLACEMENT> ReadProductDlgPos(HKEY key);
// "ListMode": the list's view style (of LVS_TYPEMASK); none when it is missing or not exactly 4 bytes long.
std::optional<DWORD> ReadListMode(HKEY key);
// "Settings": the tree's flags; none unless it is a REG_DWORD of 4 bytes.
std::optional<std::uint32_t> ReadTreeSettings(HKEY key);
// "PropsPos": the property frame's top-left corner, two little-endian int32 words; none when it is not exactly
// 8 bytes long or a coordinate is out of the stored range.
std::optional<POINT> ReadPropsPos(HKEY key);

// A text value of an open key up to its first NUL (at most 1024 bytes); none when it is missing or longer.
std::optional<std::string> ReadTextValue(HKEY key, const char* name);
// The CAD LT's profile key under a root: "CurVer" of kLtKey names the release, "CurVer" of kLtKey\<release> the
// profile, and the key is kLtKey\<release>\<profile>\FixedProfile\General. None when a key or a "CurVer" is
// missing, or a name is empty or holds a backslash (it would name another key than one subkey).
std::optional<std::string> ReadLtProfileKey(HKEY root);

}  // namespace qor::manager

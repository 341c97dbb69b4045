// The manager's windows' values in the registry (see window_settings.h).
#include "window_settings.h"

#include <array>
#include <cstring>

#include "win/control_listview.h"
#include "macro_editor.h"

namespace qor::manager {

namespace {

constexpr DWORD kPropsPosSize = 8;
// Counts stored bytes, so a terminating NUL kept in the registry uses one of them.
constexpr DWORD kTextLimit = 1024;

// The little-endian word at word index `index`.
std::uint32_t Word(const BYTE* bytes, int index) {
  std::uint32_t value = 0;
  // Goes from the highest byte down, so 2C 01 00 00 gives 0x12C, which is 300, whatever the
  // alignment of the buffer.
  for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[index * 4 + i];
  return value;
}

// The step through int32 brings the sign back: FF FF FF FF reads as -1, as positions left of or
// above the primary monitor need.
LONG Signed(const BYTE* bytes, int index) { return static_cast<LONG>(static_cast<std::int32_t>(Word(bytes, index))); }

bool StoredCoordinate(LONG value) { return value >= kMinStoredCoordinate && value <= kMaxStoredCoordinate; }

// A longer value makes the query itself fail, as it does not fit `size`; a shorter one succeeds
// and is caught only by comparing `read`. `type` may stay null when the caller accepts any
// registry type.
bool ReadExactly(HKEY key, const char* name, BYTE* data, DWORD size, DWORD* type = nullptr) {
  DWORD read = size;
  return RegQueryValueExA(key, name, nullptr, type, data, &read) == ERROR_SUCCESS && read == size;
}

// A name of one subkey: not empty, no backslash.
bool OneKeyName(const std::string& name) { return !name.empty() && name.find('\\') == std::string::npos; }

std::optional<std::string> ReadCurVer(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  std::optional<std::string> name = ReadTextValue(key, "CurVer");
  // Closed before the name is judged, so neither return below leaves the key open.
  RegCloseKey(key);
  if (name && !OneKeyName(*name)) return std::nullopt;
  return name;
}

// The placement of 11 little-endian words (its length, flags, show command, minimised and maximised positions and
// normal rectangle); none when the normal rectangle has a coordinate out of the stored range.
std::optional<WINDOWPLACEMENT> PlacementOf(const BYTE* bytes) {
  // Word 0, the stored length, is never used; the rectangle is checked first because a bad one
  // discards the whole placement.
  const RECT normal{Signed(bytes, 7), Signed(bytes, 8), Signed(bytes, 9), Signed(bytes, 10)};
  if (!StoredCoordinate(normal.left) || !StoredCoordinate(normal.top) || !StoredCoordinate(normal.right) ||
      !StoredCoordinate(normal.bottom)) {
    return std::nullopt;
  }
  WINDOWPLACEMENT placement{};
  // Windows expects the structure's own size here, so it is set from the type and not from the
  // stored bytes.
  placement.length = sizeof placement;
  placement.flags = Word(bytes, 1);
  const std::uint32_t show = Word(bytes, 2);
  // The comparison is unsigned, so a stored -1 becomes 0xFFFFFFFF and falls back to SW_SHOWNORMAL
  // like any other value above SW_FORCEMINIMIZE.
  placement.showCmd = show <= static_cast<std::uint32_t>(SW_FORCEMINIMIZE) ? show : SW_SHOWNORMAL;
  placement.ptMinPosition = {Signed(bytes, 3), Signed(bytes, 4)};
  placement.ptMaxPosition = {Signed(bytes, 5), Signed(bytes, 6)};
  placement.rcNormalPosition = normal;
  return placement;
}

}  // namespace

std::optional<StoredFrame> ReadFramePos(HKEY key) {
  std::array<BYTE, kFramePosSize> bytes{};
  if (!ReadExactly(key, "FramePos", bytes.data(), kFramePosSize)) return std::nullopt;
  StoredFrame stored;
  // Word 11 follows the placement's words 0 to 10. The width is judged apart from the placement,
  // so a rejected rectangle still leaves a usable width, and the reverse.
  const LONG width = Signed(bytes.data(), 11);
  // A stored -1 or 40000 is skipped here, which leaves the 300 that StoredFrame starts with.
  if (width >= 0 && width <= kMaxTreeWidth) stored.treeWidth = static_cast<int>(width);
  stored.placement = PlacementOf(bytes.data());
  return stored;
}

std::optional<WINDOWPLACEMENT> ReadProductDlgPos(HKEY key) {
  std::array<BYTE, kProductDlgPosSize> bytes{};
  if (!ReadExactly(key, "ProductDlgPos", bytes.data(), kProductDlgPosSize)) return std::nullopt;
  return PlacementOf(bytes.data());
}

std::optional<DWORD> ReadListMode(HKEY key) {
  std::array<BYTE, 4> bytes{};
  if (!ReadExactly(key, "ListMode", bytes.data(), 4)) return std::nullopt;
  // Style bits outside the view type are dropped, so the caller can combine the result with its
  // own styles.
  return Word(bytes.data(), 0) & LVS_TYPEMASK;
}

std::optional<std::uint32_t> ReadTreeSettings(HKEY key) {
  std::array<BYTE, 4> bytes{};
  DWORD type = 0;
  // Unlike "ListMode", the type counts here: four bytes of REG_BINARY are refused.
  if (!ReadExactly(key, "Settings", bytes.data(), 4, &type) || type != REG_DWORD) return std::nullopt;
  return Word(bytes.data(), 0);
}

std::optional<POINT> ReadPropsPos(HKEY key) {
  std::array<BYTE, kPropsPosSize> bytes{};
  if (!ReadExactly(key, "PropsPos", bytes.data(), kPropsPosSize)) return std::nullopt;
  const POINT corner{Signed(bytes.data(), 0), Signed(bytes.data(), 1)};
  if (!StoredCoordinate(corner.x) || !StoredCoordinate(corner.y)) return std::nullopt;
  return corner;
}

std::optional<std::string> ReadTextValue(HKEY key, const char* name) {
  // One byte more than the query may fill, and zeroed, so a full 1024-byte value still ends in a
  // NUL.
  char buffer[kTextLimit + 1] = {};
  DWORD size = kTextLimit;
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Registry text may be stored without its NUL, so the search for one is bounded by the bytes
  // actually read.
  return std::string(buffer, strnlen(buffer, size));
}

std::optional<std::string> ReadLtProfileKey(HKEY root) {
  const std::optional<std::string> release = ReadCurVer(root, kLtKey);
  if (!release) return std::nullopt;
  const std::string releaseKey = std::string(kLtKey) + "\\" + *release;
  // The second lookup depends on the first: its path is built from the release name, which
  // ReadCurVer has already confirmed to be a single subkey.
  const std::optional<std::string> profile = ReadCurVer(root, releaseKey);
  if (!profile) return std::nullopt;
  return releaseKey + "\\" + *profile + "\\FixedProfile\\General";
}

}  // namespace qor::manager

// The named constants a script may use without defining them, as if the platform's headers were included: window,
// dialog and control styles (WS_, WS_EX_, DS_, ES_, BS_, SS_, CBS_, LBS_, SBS_, LVS_, TVS_, TCS_, UDS_, PBS_, TBS_,
// HDS_, CCS_, TBSTYLE_, SBARS_, TTS_), dialog result identifiers (IDOK .. IDHELP, IDC_STATIC) and virtual keys
// (VK_). Also the common control class names (WC_LISTVIEW and the like), which stand for strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qor::res::script {

std::optional<std::uint32_t> BuiltinConstant(std::string_view name);
std::optional<std::string_view> BuiltinClassName(std::string_view name);

// Window style bits the parser itself needs.
constexpr std::uint32_t kWsPopup = 0x80000000u;
constexpr std::uint32_t kWsChild = 0x40000000u;
constexpr std::uint32_t kWsVisible = 0x10000000u;
constexpr std::uint32_t kWsCaption = 0x00C00000u;
constexpr std::uint32_t kWsBorder = 0x00800000u;
constexpr std::uint32_t kWsVScroll = 0x00200000u;
constexpr std::uint32_t kWsSysMenu = 0x00080000u;
constexpr std::uint32_t kWsGroup = 0x00020000u;
constexpr std::uint32_t kWsTabStop = 0x00010000u;
constexpr std::uint32_t kDsSetFont = 0x40u;

}  // namespace qor::res::script

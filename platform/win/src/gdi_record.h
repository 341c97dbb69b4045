// The text of transcript lines (the format is described in win/dc_record.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/types.h"

namespace qor::win::gdi {

std::string ColorText(COLORREF color);
std::string QuoteText(std::string_view text);
std::string PointText(LONG x, LONG y);
std::string RectText(const RECT& r);
// The object behind a graphics handle ("pen PS_SOLID 1 #000000", "brush ...", "font ...", "bitmap WxHxB", ...).
std::string DescribeObject(const void* handle);

struct FlagName {
  UINT value;
  const char* name;
};
// Names of the set flags joined by '|' (each entry's value must be fully present; entries with value 0 are
// skipped); `zero` when nothing matched; unnamed leftover bits are appended in hex.
std::string FlagsText(UINT value, const std::vector<FlagName>& names, const char* zero);
std::string RopText(DWORD rop);
std::string TextAlignText(UINT align);
std::string DrawTextFormatText(UINT format);
std::string EdgeText(UINT edge);
std::string BorderFlagsText(UINT flags);
std::string FrameControlText(UINT type, UINT state);
std::string ImageListStyleText(UINT style);
std::string IconFlagsText(UINT flags);

}  // namespace qor::win::gdi

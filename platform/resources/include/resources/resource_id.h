// The type or the name of a resource: a 16-bit number or a name. Names compare without regard to case (Windows-1250
// case rules) and are kept upper-case, as the resource compiler keeps them.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace qor::res {

class ResourceId {
 public:
  ResourceId() = default;
  static ResourceId Number(std::uint16_t number);
  static ResourceId Name(std::string_view name);
  // "#12" (a '#' followed by decimal digits only) names the number 12; any other text is a name.
  static ResourceId FromText(std::string_view text);

  bool isNumber() const { return isNumber_; }
  std::uint16_t number() const { return number_; }
  const std::string& name() const { return name_; }
  // "#12" for a number, the upper-case name otherwise.
  std::string Text() const;

  friend bool operator==(const ResourceId&, const ResourceId&) = default;
  friend std::strong_ordering operator<=>(const ResourceId&, const ResourceId&) = default;

 private:
  bool isNumber_ = true;
  std::uint16_t number_ = 0;
  std::string name_;
};

// The standard resource types by number, as the resource functions name them.
enum class ResourceType : std::uint16_t {
  Cursor = 1,
  Bitmap = 2,
  Icon = 3,
  Menu = 4,
  Dialog = 5,
  String = 6,
  Accelerator = 9,
  RcData = 10,
  GroupCursor = 12,
  GroupIcon = 14,
  DialogInit = 240,
  Toolbar = 241,
};

inline ResourceId TypeId(ResourceType type) { return ResourceId::Number(static_cast<std::uint16_t>(type)); }

}  // namespace qor::res

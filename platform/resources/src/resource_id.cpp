/*
 * Makes resource identifiers that are either a 16-bit number or an upper-cased name, and converts
 * them to and from text. Text writes the number 12 as "#12", and FromText reads that back as the
 * number.
 */
#include "resources/resource_id.h"

#include "resources/code_page.h"

namespace qor::res {

ResourceId ResourceId::Number(std::uint16_t number) {
  ResourceId id;
  id.isNumber_ = true;
  id.number_ = number;
  return id;
}

ResourceId ResourceId::Name(std::string_view name) {
  ResourceId id;
  id.isNumber_ = false;
  id.name_ = qor::res::ToUpper(name);
  return id;
}

ResourceId ResourceId::FromText(std::string_view text) {
  if (text.size() >= 2 && text.size() <= 6 && text[0] == '#') {
    std::uint32_t value = 0;
    bool digits = true;
    for (char c : text.substr(1)) {
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      // At most five digits follow the '#', so value cannot overflow; "#70000" is above 65535 and
      // ends up as a name.
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (digits && value <= 0xFFFF) return Number(static_cast<std::uint16_t>(value));
  }
  return Name(text);
}

std::string ResourceId::Text() const { return isNumber_ ? "#" + std::to_string(number_) : name_; }

}  // namespace qor::res

// The colour change of one definition (see definition_colours.h).
#include "definition_colours.h"

#include <cstdint>
#include <cstring>

#include "host_api/resbuf.h"
#include "win/codepage.h"

namespace qor::manager {
namespace {

constexpr std::string_view kMagic = "QDF1";
constexpr std::size_t kHeaderSize = 8;  // the magic and the group count
constexpr std::size_t kNone = std::string_view::npos;
constexpr std::int16_t kTypeCode = 0;
constexpr std::int16_t kLayerCode = 8;
constexpr std::int16_t kColourCode = 62;

// A little-endian value at `at`; false when the bytes end before it does.
template <typename T>
bool Read(std::string_view bytes, std::size_t at, T& value) {
  if (at > bytes.size() || bytes.size() - at < sizeof(T)) return false;
  std::memcpy(&value, bytes.data() + at, sizeof(T));  // the machines we build for are little-endian
  return true;
}

template <typename T>
void Append(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// The size of the value of a group of that code that starts at `at`; kNone when the code has no kind or the
// value does not fit in the bytes.
std::size_t ValueSize(std::string_view bytes, std::size_t at, std::int16_t code) {
  std::size_t size = 0;
  switch (ResbufKindOf(DxfValueType(code))) {
    case kResbufText: {
      std::uint32_t length = 0;
      if (!Read(bytes, at, length)) return kNone;
      size = sizeof length + length;
      break;
    }
    case kResbufBinary: {
      std::uint16_t length = 0;
      if (!Read(bytes, at, length)) return kNone;
      size = sizeof length + length;
      break;
    }
    case kResbufInt16:
    case kResbufSmallInt:
    case kResbufFlag16: size = 2; break;
    case kResbufInt32: size = 4; break;
    case kResbufReal:
    case kResbufEntityName:
    case kResbufInt64: size = 8; break;
    case kResbufPoint: size = 24; break;
    default: return kNone;
  }
  return at <= bytes.size() && size <= bytes.size() - at ? size : kNone;
}

// Where an entity's colour is, or where one goes: offsets into the bytes.
struct EntityPlaces {
  std::string_view type;
  std::size_t colour = kNone;     // the value of its first group 62
  std::size_t afterLayer = kNone;  // the end of its first group 8
  std::size_t afterType = kNone;   // the end of its group 0
};

bool Matches(std::string_view type, std::string_view mask) { return mask == "*" || win::EqualNoCase(type, mask); }

}  // namespace

std::optional<std::string> RecolourDefinition(std::string_view bytes, const std::vector<ColourMapEntry>& map,
                                              std::string_view mask) {
  std::uint32_t count = 0;
  if (bytes.substr(0, kMagic.size()) != kMagic || !Read(bytes, kMagic.size(), count)) return std::nullopt;
  std::vector<EntityPlaces> entities;
  std::size_t at = kHeaderSize;
  for (std::uint32_t group = 0; group < count; ++group) {
    std::int16_t code = 0;
    if (!Read(bytes, at, code)) return std::nullopt;
    const std::size_t value = at + sizeof code;
    const std::size_t size = ValueSize(bytes, value, code);
    if (size == kNone) return std::nullopt;
    at = value + size;
    if (code == kTypeCode) {
      EntityPlaces& entity = entities.emplace_back();
      entity.type = bytes.substr(value + sizeof(std::uint32_t), size - sizeof(std::uint32_t));
      entity.afterType = at;
    } else if (!entities.empty() && code == kColourCode && entities.back().colour == kNone) {
      entities.back().colour = value;
    } else if (!entities.empty() && code == kLayerCode && entities.back().afterLayer == kNone) {
      entities.back().afterLayer = at;
    }
  }
  if (at != bytes.size()) return std::nullopt;

  std::string out;
  out.reserve(bytes.size() + 4 * entities.size());
  std::size_t copied = 0;
  std::uint32_t added = 0;
  for (const EntityPlaces& entity : entities) {
    if (!Matches(entity.type, mask)) continue;
    std::int16_t stored = kColourByLayer;
    if (entity.colour != kNone) Read(bytes, entity.colour, stored);
    const int colour = MappedColour(map, stored);
    if (colour < 0 || colour == stored) continue;
    if (entity.colour != kNone) {
      out.append(bytes.substr(copied, entity.colour - copied));
      Append(out, static_cast<std::int16_t>(colour));
      copied = entity.colour + sizeof(std::int16_t);
    } else {
      const std::size_t insert = entity.afterLayer != kNone ? entity.afterLayer : entity.afterType;
      out.append(bytes.substr(copied, insert - copied));
      Append(out, kColourCode);
      Append(out, static_cast<std::int16_t>(colour));
      copied = insert;
      ++added;
    }
  }
  out.append(bytes.substr(copied));
  if (added != 0) {
    const std::uint32_t total = count + added;
    std::memcpy(out.data() + kMagic.size(), &total, sizeof total);
  }
  return out;
}

}  // namespace qor::manager

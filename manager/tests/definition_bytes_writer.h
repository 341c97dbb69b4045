// A definition's bytes in the database library's stored form (GetDefinitionBytes, SetDefinition), group by group:
// "QDF1", the group count, then each group's code and value, little-endian.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace qor::test {

class DefinitionBytesWriter {
 public:
  DefinitionBytesWriter& Text(std::int16_t code, const std::string& text) {
    Put(code, 2);
    Put(static_cast<std::uint32_t>(text.size()), 4);
    bytes_ += text;
    ++groups_;
    return *this;
  }
  DefinitionBytesWriter& Int16(std::int16_t code, std::int16_t value) {
    Put(code, 2);
    Put(value, 2);
    ++groups_;
    return *this;
  }
  DefinitionBytesWriter& Point(std::int16_t code, double x, double y, double z) {
    Put(code, 2);
    for (double value : {x, y, z}) {
      char bytes[sizeof value];
      std::memcpy(bytes, &value, sizeof value);
      bytes_.append(bytes, sizeof value);
    }
    ++groups_;
    return *this;
  }
  std::string Bytes() const {
    std::string count;
    for (int i = 0; i < 4; ++i) count += static_cast<char>((groups_ >> (8 * i)) & 0xFF);
    return "QDF1" + count + bytes_;
  }

 private:
  void Put(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  std::string bytes_;
  std::uint32_t groups_ = 0;
};

}  // namespace qor::test

// The user's code: the registry value "UserCode" (REG_BINARY of 12 bytes: ID series, user number, check word, each
// a little-endian 32-bit word) under the manager's key. The code counts only when its check word is the ID series
// XOR the user number XOR the check constant of the manager's settings (0 when it has none); otherwise the user
// is user 1 with ID series 9999.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor::manager {

struct UserCode {
  int userNumber = 1;
  int idSeries = 9999;
  bool operator==(const UserCode&) const = default;
};

// The code the value's bytes give (null or anything but 12 bytes: the default user).
UserCode DecodeUserCode(const unsigned char* bytes, std::size_t size, std::uint32_t checkConstant);
// The code of the value under the manager's key (manager_key.h): the default user when the key or a REG_BINARY
// value "UserCode" of 12 bytes is missing.
UserCode ReadUserCode(std::uint32_t checkConstant);

}  // namespace qor::manager

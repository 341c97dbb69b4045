/*
 * Reads the user's code from the registry and checks it; each failure on the way gives the default
 * user.
 */
#include "user_code.h"

#include "manager_key.h"
#include "win/registry.h"

namespace qor::manager {
namespace {

// Widening each byte before the shift keeps the top byte out of a sign bit, and the result does
// not depend on the host's byte order.
std::uint32_t Word(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

UserCode DecodeUserCode(const unsigned char* bytes, std::size_t size, std::uint32_t checkConstant) {
  if (bytes == nullptr || size != 12) return {};
  std::uint32_t series = Word(bytes);
  std::uint32_t user = Word(bytes + 4);
  std::uint32_t check = Word(bytes + 8);
  // With constant 0, series 9999 and user 1 need the check word 9998.
  if (check != (series ^ user ^ checkConstant)) return {};
  return {static_cast<int>(user), static_cast<int>(series)};
}

UserCode ReadUserCode(std::uint32_t checkConstant) {
  HKEY key = OpenManagerKey(KEY_READ);
  if (key == nullptr) return {};
  // Larger than the 12 bytes wanted, so a value of 13 to 16 bytes is read with its true size and
  // refused by DecodeUserCode; a longer one fails the query.
  unsigned char bytes[16] = {};
  DWORD type = 0;
  DWORD size = sizeof bytes;
  LONG result = RegQueryValueExA(key, "UserCode", nullptr, &type, bytes, &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_BINARY) return {};
  return DecodeUserCode(bytes, size, checkConstant);
}

}  // namespace qor::manager

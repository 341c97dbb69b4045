#include "settings/settings_store_ini.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "hex_digits.h"
#include "win/profile.h"

namespace {

using qor::settings::HexValue;
using qor::settings::kHexDigits;

constexpr const char* kAbsent = "$EMPTY$";
constexpr DWORD kFirstReadSize = 1024;
constexpr int kCountDigits = 8;

}  // namespace

settingsStoreIni::~settingsStoreIni() { settingsStoreIni::Close(); }

bool settingsStoreIni::Open(const char* file, const char* section) {
  Close();
  if (file == nullptr || section == nullptr) return false;
  file_ = file;
  section_ = section;
  open_ = true;
  return true;
}

void settingsStoreIni::Close() {
  open_ = false;
  file_.clear();
  section_.clear();
}

bool settingsStoreIni::ReadString(const char* name, std::unique_ptr<char[]>& text) {
  text.reset();
  if (!open_) return false;
  DWORD size = kFirstReadSize;
  std::vector<char> buffer;
  DWORD length;
  for (;;) {
    buffer.assign(size, '\0');
    length = GetPrivateProfileStringA(section_.c_str(), name, kAbsent, buffer.data(), size, file_.c_str());
    if (length < size - 1) break;
    size *= 2;
  }
  if (std::strcmp(buffer.data(), kAbsent) == 0) return false;
  auto copy = std::make_unique<char[]>(length + 1);
  std::memcpy(copy.get(), buffer.data(), length + 1);
  text = std::move(copy);
  return true;
}

bool settingsStoreIni::WriteString(const char* name, const char* text) {
  if (!open_ || text == nullptr) return false;
  return WritePrivateProfileStringA(section_.c_str(), name, text, file_.c_str()) != FALSE;
}

bool settingsStoreIni::WriteBinary(const char* name, const BYTE* bytes, int size) {
  if (!open_ || size < 0 || size > kMaxBinarySize || (bytes == nullptr && size > 0)) return false;
  std::string text;
  text.reserve(kCountDigits + 2 * static_cast<size_t>(size));
  for (int shift = 28; shift >= 0; shift -= 4) text += kHexDigits[(static_cast<unsigned>(size) >> shift) & 0xF];
  for (int i = 0; i < size; ++i) {
    text += kHexDigits[bytes[i] >> 4];
    text += kHexDigits[bytes[i] & 0xF];
  }
  return WriteString(name, text.c_str());
}

bool settingsStoreIni::ReadBinary(const char* name, std::unique_ptr<BYTE[]>& bytes, int& size) {
  bytes.reset();
  size = 0;
  if (!open_) return false;
  // The byte count first: exactly eight upper-case digits come back into nine bytes.
  char head[kCountDigits + 1];
  if (GetPrivateProfileStringA(section_.c_str(), name, "", head, sizeof head, file_.c_str()) != kCountDigits) {
    return false;
  }
  unsigned count = 0;
  for (char c : std::string_view(head, kCountDigits)) {
    const int digit = HexValue(c);
    if (digit < 0) return false;
    count = count * 16 + static_cast<unsigned>(digit);
  }
  if (count > static_cast<unsigned>(kMaxBinarySize)) return false;
  // Then the whole text, which must be exactly as long as the count says.
  const DWORD wanted = 2 * count + kCountDigits;
  std::vector<char> text(wanted + 2);
  if (GetPrivateProfileStringA(section_.c_str(), name, "", text.data(), static_cast<DWORD>(text.size()),
                               file_.c_str()) != wanted) {
    return false;
  }
  auto block = std::make_unique<BYTE[]>(count);
  for (unsigned i = 0; i < count; ++i) {
    const int high = HexValue(text[kCountDigits + 2 * i], true);
    const int low = HexValue(text[kCountDigits + 2 * i + 1], true);
    if (high < 0 || low < 0) return false;
    block[i] = static_cast<BYTE>(high * 16 + low);
  }
  bytes = std::move(block);
  size = static_cast<int>(count);
  return true;
}

/*
 * Keeps settings as entries of one section in an INI file. Open only records the file and section
 * names and sets up a reader; reads go through that reader, while writes go straight to the
 * Windows profile API. Binary data is stored as hexadecimal text by way of WriteString, and the
 * entry "$EMPTY$" reads as if the string were missing. Once Close has run, reads and writes fail
 * until the next Open.
 */
#include "settings/settings_store_ini.h"

#include <cstring>
#include <string>
#include <string_view>

#include "hex_digits.h"

namespace {

using qor::settings::HexValue;
using qor::settings::kHexDigits;

constexpr const char* kAbsent = "$EMPTY$";
constexpr int kCountDigits = 8;

}  // namespace

settingsStoreIni::~settingsStoreIni() { settingsStoreIni::Close(); }

bool settingsStoreIni::Open(const char* file, const char* section) {
  Close();
  if (file == nullptr || section == nullptr) return false;
  file_ = file;
  section_ = section;
  reader_.emplace(file_);
  // Set only after reader_ exists; Value relies on this when it uses the reader without a check of
  // its own.
  open_ = true;
  return true;
}

void settingsStoreIni::Close() {
  open_ = false;
  file_.clear();
  section_.clear();
  reader_.reset();
}

std::optional<std::string> settingsStoreIni::Value(const char* name) {
  if (!open_ || name == nullptr) return std::nullopt;
  return reader_->Value(section_.c_str(), name);
}

bool settingsStoreIni::ReadString(const char* name, std::unique_ptr<char[]>& text) {
  text.reset();
  const std::optional<std::string> value = Value(name);
  if (!value || std::strcmp(value->c_str(), kAbsent) == 0) return false;  // up to a zero byte, as it was read
  auto copy = std::make_unique<char[]>(value->size() + 1);
  std::memcpy(copy.get(), value->c_str(), value->size() + 1);
  text = std::move(copy);
  return true;
}

bool settingsStoreIni::WriteString(const char* name, const char* text) {
  // A null text is refused because the profile API would take it as an order to delete the key.
  if (!open_ || text == nullptr) return false;
  return WritePrivateProfileStringA(section_.c_str(), name, text, file_.c_str()) != FALSE;
}

bool settingsStoreIni::WriteBinary(const char* name, const BYTE* bytes, int size) {
  if (!open_ || size < 0 || size > kMaxBinarySize || (bytes == nullptr && size > 0)) return false;
  std::string text;
  text.reserve(kCountDigits + 2 * static_cast<size_t>(size));
  // Eight digits of the byte count come first, highest digit first, then each byte with its high
  // digit first: the single byte 0x1F is stored as "000000011F".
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
  const std::optional<std::string> value = Value(name);
  // Eight upper-case digits of the byte count, then exactly as many bytes as it says.
  if (!value || value->size() < kCountDigits) return false;
  unsigned count = 0;
  for (char c : std::string_view(*value).substr(0, kCountDigits)) {
    const int digit = HexValue(c);
    if (digit < 0) return false;
    count = count * 16 + static_cast<unsigned>(digit);
  }
  // The upper limit is tested first so that 2 * count cannot wrap: "80000000" would otherwise
  // double to 0, and the expected length of 8 would match the text.
  if (count > static_cast<unsigned>(kMaxBinarySize) || value->size() != 2 * count + kCountDigits) return false;
  auto block = std::make_unique<BYTE[]>(count);
  for (unsigned i = 0; i < count; ++i) {
    const int high = HexValue((*value)[kCountDigits + 2 * i], true);
    const int low = HexValue((*value)[kCountDigits + 2 * i + 1], true);
    if (high < 0 || low < 0) return false;
    block[i] = static_cast<BYTE>(high * 16 + low);
  }
  bytes = std::move(block);
  size = static_cast<int>(count);
  return true;
}

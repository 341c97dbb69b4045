#include "settings/settings_store.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host_api/outside_value.h"
#include "win/codepage.h"

namespace {

// A stored number is an outside value (a file or key another program may have written): read whole through its
// declaration (host_api/outside_value.h), a decimal comma taken for the point, blanks around it aside; "nan", "inf",
// a hexadecimal number, one beyond a double ("1e400") or beyond an int, and a leading number with more after it
// are none.
constexpr qor::OutsideValue kStoredWhole = qor::Setting({}, "a stored whole number").Whole().Longest(1023);
constexpr qor::OutsideValue kStoredNumber = qor::Setting({}, "a stored number").Longest(1023);

bool ParseWhole(std::string_view text, int& value) {
  const qor::OutsideReading read = qor::ReadOutside(kStoredWhole, text);
  if (!read.taken()) return false;
  value = static_cast<int>(read.number);
  return true;
}

bool ParseWhole(std::string_view text, double& value) {
  const qor::OutsideReading read = qor::ReadOutside(kStoredNumber, text);
  if (!read.taken()) return false;
  value = read.number;
  return true;
}

void Format(char (&buffer)[1024], int value) { std::snprintf(buffer, sizeof buffer, "%i", value); }
void Format(char (&buffer)[1024], double value) { std::snprintf(buffer, sizeof buffer, "%g", value); }

// Reads a single number in the order the mode gives: a binary block of exactly sizeof(T) bytes is the value,
// otherwise the text must be one whole number.
template <typename T>
bool ReadNumber(settingsStore& store, const char* name, T& value) {
  std::unique_ptr<char[]> text;
  std::unique_ptr<BYTE[]> bytes;
  int size = 0;
  if (store.TextMode()) {
    if (!store.ReadString(name, text)) store.ReadBinary(name, bytes, size);
  } else {
    if (!store.ReadBinary(name, bytes, size)) store.ReadString(name, text);
  }
  if (bytes && size == static_cast<int>(sizeof(T))) {
    std::memcpy(&value, bytes.get(), sizeof(T));
    return true;
  }
  return text && ParseWhole(text.get(), value);
}

template <typename T>
bool WriteNumber(settingsStore& store, const char* name, T value) {
  if (!store.TextMode()) return store.WriteBinary(name, reinterpret_cast<const BYTE*>(&value), sizeof(T));
  char buffer[1024];
  Format(buffer, value);
  return store.WriteString(name, buffer);
}

template <typename T>
bool ReadNumberList(settingsStore& store, const char* name, std::unique_ptr<T[]>& values, int& count) {
  std::unique_ptr<BYTE[]> bytes;
  int size = 0;
  if (store.ReadBinary(name, bytes, size) && size % static_cast<int>(sizeof(T)) == 0) {
    const int n = size / static_cast<int>(sizeof(T));
    auto list = std::make_unique<T[]>(static_cast<size_t>(n));
    if (n > 0) std::memcpy(list.get(), bytes.get(), static_cast<size_t>(size));
    values = std::move(list);
    count = n;
    return true;
  }
  std::unique_ptr<char[]> text;
  if (!store.ReadString(name, text)) return false;
  // Every number of the list, with or without a ';' after the last, blanks around each one aside; anything else
  // between two separators (an empty entry among them) makes the list unreadable.
  std::vector<T> parsed;
  std::string_view rest(text.get());
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  while (!rest.empty()) {
    const std::size_t separator = rest.find(';');
    T value{};
    if (!ParseWhole(rest.substr(0, separator), value)) return false;
    parsed.push_back(value);
    if (separator == std::string_view::npos) break;
    rest.remove_prefix(separator + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  }
  auto list = std::make_unique<T[]>(parsed.size());
  std::copy(parsed.begin(), parsed.end(), list.get());
  values = std::move(list);
  count = static_cast<int>(parsed.size());
  return true;
}

template <typename T>
bool WriteNumberList(settingsStore& store, const char* name, const T* values, int count) {
  if (count < 0 || (values == nullptr && count > 0)) return false;
  if (!store.TextMode()) {
    return store.WriteBinary(name, reinterpret_cast<const BYTE*>(values), count * static_cast<int>(sizeof(T)));
  }
  std::string text;
  for (int i = 0; i < count; ++i) {
    char buffer[1024];
    Format(buffer, values[i]);
    if (i > 0) text += ';';
    text += buffer;
  }
  return store.WriteString(name, text.c_str());
}

}  // namespace

bool settingsStore::ReadInt(const char* name, int& value) { return ReadNumber(*this, name, value); }

bool settingsStore::WriteInt(const char* name, int value) { return WriteNumber(*this, name, value); }

bool settingsStore::ReadIntList(const char* name, std::unique_ptr<int[]>& values, int& count) {
  return ReadNumberList(*this, name, values, count);
}

bool settingsStore::WriteIntList(const char* name, const int* values, int count) {
  return WriteNumberList(*this, name, values, count);
}

bool settingsStore::ReadDouble(const char* name, double& value) {
  return ReadNumber(*this, name, value);
}

bool settingsStore::WriteDouble(const char* name, double value) { return WriteNumber(*this, name, value); }

bool settingsStore::ReadDoubleList(const char* name, std::unique_ptr<double[]>& values, int& count) {
  return ReadNumberList(*this, name, values, count);
}

bool settingsStore::WriteDoubleList(const char* name, const double* values, int count) {
  return WriteNumberList(*this, name, values, count);
}

bool settingsStore::WriteStringList(const char* name, const char* const* texts, int count) {
  if (count < 0 || (texts == nullptr && count > 0)) return false;
  std::string block;
  for (int i = 0; i < count; ++i) {
    if (texts[i] != nullptr) block += texts[i];
    block += '\0';
  }
  return WriteBinary(name, reinterpret_cast<const BYTE*>(block.data()), static_cast<int>(block.size()));
}

bool settingsStore::ReadStringList(const char* name, std::unique_ptr<char*[]>& texts, int& count) {
  std::unique_ptr<BYTE[]> bytes;
  int size = 0;
  if (!ReadBinary(name, bytes, size)) return false;
  const char* data = reinterpret_cast<const char*>(bytes.get());
  // The texts end at every NUL; a double-byte character is stepped over whole, so its trail byte never ends one.
  std::vector<int> starts;
  int used = 0;  // bytes up to and with the last NUL
  int start = 0;
  for (int at = 0; at < size;) {
    if (data[at] == '\0') {
      starts.push_back(start);
      start = ++at;
      used = at;
    } else {
      at += (IsDBCSLeadByte(static_cast<BYTE>(data[at])) && at + 1 < size) ? 2 : 1;
    }
  }
  // One block: the pointers first, then a copy of the texts.
  const size_t pointers = starts.size();
  const size_t textSlots = (static_cast<size_t>(used) + sizeof(char*) - 1) / sizeof(char*);
  auto block = std::make_unique<char*[]>(pointers + textSlots);
  char* copy = reinterpret_cast<char*>(block.get() + pointers);
  if (used > 0) std::memcpy(copy, data, static_cast<size_t>(used));
  for (size_t i = 0; i < pointers; ++i) block[i] = copy + starts[i];
  texts = std::move(block);
  count = static_cast<int>(pointers);
  return true;
}

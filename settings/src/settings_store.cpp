#include "settings/settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "win/codepage.h"

namespace {

// Whole-text number parsers: the text must be one number in base 10 and nothing else (a trailing blank fails).
bool ParseWholeInt(const char* text, int& value) {
  errno = 0;
  char* end = nullptr;
  long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ParseWholeDouble(const char* text, double& value) {
  char* end = nullptr;
  double parsed = std::strtod(text, &end);
  if (end == text || *end != '\0') return false;
  value = parsed;
  return true;
}

const char* SkipBlanks(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  return text;
}

// One number at `text`; false when none begins there.
bool ParseInt(const char* text, const char*& end, int& value) {
  errno = 0;
  char* stop = nullptr;
  long parsed = std::strtol(text, &stop, 10);
  if (stop == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  end = stop;
  return true;
}

bool ParseDouble(const char* text, const char*& end, double& value) {
  char* stop = nullptr;
  double parsed = std::strtod(text, &stop);
  if (stop == text) return false;
  value = parsed;
  end = stop;
  return true;
}

void Format(char (&buffer)[1024], int value) { std::snprintf(buffer, sizeof buffer, "%i", value); }
void Format(char (&buffer)[1024], double value) { std::snprintf(buffer, sizeof buffer, "%g", value); }

// Reads a single number in the order the mode gives: a binary block of exactly sizeof(T) bytes is the value,
// otherwise the text must be one whole number.
template <typename T, typename Parse>
bool ReadNumber(settingsStore& store, const char* name, T& value, Parse parse) {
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
  return text && parse(text.get(), value);
}

template <typename T>
bool WriteNumber(settingsStore& store, const char* name, T value) {
  if (!store.TextMode()) return store.WriteBinary(name, reinterpret_cast<const BYTE*>(&value), sizeof(T));
  char buffer[1024];
  Format(buffer, value);
  return store.WriteString(name, buffer);
}

template <typename T, typename Parse>
bool ReadNumberList(settingsStore& store, const char* name, std::unique_ptr<T[]>& values, int& count, Parse parse) {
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
  const char* at = SkipBlanks(text.get());
  while (*at != '\0') {
    T value{};
    if (!parse(at, at, value)) return false;
    parsed.push_back(value);
    at = SkipBlanks(at);
    if (*at == ';') {
      at = SkipBlanks(at + 1);
    } else if (*at != '\0') {
      return false;
    }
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

bool settingsStore::ReadInt(const char* name, int& value) { return ReadNumber(*this, name, value, ParseWholeInt); }

bool settingsStore::WriteInt(const char* name, int value) { return WriteNumber(*this, name, value); }

bool settingsStore::ReadIntList(const char* name, std::unique_ptr<int[]>& values, int& count) {
  return ReadNumberList(*this, name, values, count, ParseInt);
}

bool settingsStore::WriteIntList(const char* name, const int* values, int count) {
  return WriteNumberList(*this, name, values, count);
}

bool settingsStore::ReadDouble(const char* name, double& value) {
  return ReadNumber(*this, name, value, ParseWholeDouble);
}

bool settingsStore::WriteDouble(const char* name, double value) { return WriteNumber(*this, name, value); }

bool settingsStore::ReadDoubleList(const char* name, std::unique_ptr<double[]>& values, int& count) {
  return ReadNumberList(*this, name, values, count, ParseDouble);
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

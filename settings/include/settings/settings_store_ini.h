// A settings store on one section of an INI file (the private-profile functions of win/profile.h).
//
// Strings are the keys' values as they stand. Binary blocks are hexadecimal texts: 8 upper-case digits of the byte
// count, most significant first, then 2 digits per byte, high nibble first (0x01 0xAB 0xFF is "0000000301ABFF").
// A block is at most 32767 bytes long; a longer one is refused when written, since it could not be read back.
//
// Every value is a text here, so in text mode (which reads the text form first) the digits of a 4- or 8-byte block
// written in binary mode are taken as a decimal number when they parse as one: read with the mode that wrote.
//
// The store reads the file once and answers every value from that reading, until the file changes (its own writes
// and any other writer's, see qor::win::ProfileFileReader): a value reads as the profile functions would read it.
//
// What the INI format cannot keep: a value that is exactly "$EMPTY$" reads as absent; blanks around a value and
// one pair of equal quotes around it are dropped by the reader; texts with a line break are refused by the writer.
#pragma once

#include <optional>
#include <string>

#include "settings/settings_store.h"
#include "win/profile.h"

class settingsStoreIni : public settingsStore {
 public:
  // The longest binary block the text form can give back.
  static constexpr int kMaxBinarySize = 0x7FFF;

  settingsStoreIni() = default;
  ~settingsStoreIni() override;

  // Closes, then keeps copies of both; false (and nothing kept) when either is null.
  bool Open(const char* file, const char* section);
  void Close() override;
  bool IsOpen() const { return open_; }

  bool ReadString(const char* name, std::unique_ptr<char[]>& text) override;
  [[nodiscard]] bool WriteString(const char* name, const char* text) override;
  bool ReadBinary(const char* name, std::unique_ptr<BYTE[]>& bytes, int& size) override;
  [[nodiscard]] bool WriteBinary(const char* name, const BYTE* bytes, int size) override;

 private:
  // The value of the section's key; nullopt when it is missing.
  std::optional<std::string> Value(const char* name);

  bool open_ = false;
  std::string file_;
  std::string section_;
  std::optional<qor::win::ProfileFileReader> reader_;
};

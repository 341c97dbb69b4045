// A settings store on one registry key.
//
// Strings are REG_SZ values written with their NUL (REG_EXPAND_SZ is read too, not expanded); binary blocks are
// REG_BINARY; in binary mode an integer is a REG_DWORD. A value of another type reads as absent.
#pragma once

#include "settings/settings_store.h"
#include "win/registry.h"

class settingsStoreReg : public settingsStore {
 public:
  settingsStoreReg() = default;
  ~settingsStoreReg() override;

  // Closes any open key, then opens `path` below `root`: with `create`, created when missing (non-volatile,
  // KEY_ALL_ACCESS with the extra rights), else opened for reading (KEY_READ with the extra rights). Writers open
  // with `create`, readers without it. False, and no key, on failure.
  bool Open(HKEY root, const char* path, bool create, REGSAM extraAccess = 0);
  void Close() override;
  bool IsOpen() const { return key_ != nullptr; }

  // In binary mode a REG_DWORD is taken first; otherwise (and in text mode) as the shared rule.
  bool ReadInt(const char* name, int& value) override;
  [[nodiscard]] bool WriteInt(const char* name, int value) override;
  bool ReadString(const char* name, std::unique_ptr<char[]>& text) override;
  [[nodiscard]] bool WriteString(const char* name, const char* text) override;
  bool ReadBinary(const char* name, std::unique_ptr<BYTE[]>& bytes, int& size) override;
  [[nodiscard]] bool WriteBinary(const char* name, const BYTE* bytes, int size) override;

 private:
  // The value's bytes when its type is one of the two given; false otherwise.
  bool Query(const char* name, DWORD type1, DWORD type2, std::unique_ptr<BYTE[]>& data, DWORD& size);

  HKEY key_ = nullptr;  // owned: closed by Close and by the destructor
};

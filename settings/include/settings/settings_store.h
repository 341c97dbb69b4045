// A typed settings store: integers, doubles, lists of them, strings, lists of strings and binary blocks kept under
// a value name, on top of four primitives (read and write a string, read and write a binary block) that a concrete
// store supplies (settingsStoreReg: one registry key; settingsStoreIni: one section of an INI file).
//
// Stored forms (read back from what earlier runs left, so they are fixed):
// - text mode (the default): an integer is "%i", a double "%g" (six significant digits), a list of numbers the
//   values joined by ";" with nothing after the last one ("1;-2;30"), all written as strings;
// - binary mode: an integer is its 4 bytes, a double its 8 bytes (little-endian IEEE), a list the values packed one
//   after another, all written as binary blocks;
// - a list of strings is always a binary block of the texts, each followed by its NUL, in either mode.
// Readers accept both forms whatever the mode; the mode only decides which is tried first.
//
// Ownership: every block a read returns is new and belongs to the caller, through the unique_ptr it is returned
// in. A failed primitive read leaves its pointer null and its count 0; a failed list read leaves its outputs as
// they were. Reads answer false when the value is absent or does not decode; nothing else is reported.
#pragma once

#include <memory>

#include "win/types.h"

class settingsStore {
 public:
  settingsStore() = default;
  virtual ~settingsStore() = default;
  settingsStore(const settingsStore&) = delete;
  settingsStore& operator=(const settingsStore&) = delete;

  bool TextMode() const { return textMode_; }
  void SetTextMode(bool textMode) { textMode_ = textMode; }

  // Releases the key or the file and section; every operation then answers false.
  virtual void Close() = 0;

  virtual bool ReadInt(const char* name, int& value);
  [[nodiscard]] virtual bool WriteInt(const char* name, int value);
  // The list read checks the binary form first (a block whose length is a multiple of 4 bytes), then the text
  // form: an empty text is an empty list; a ";" at the very end ends the list; anything else that is not a number
  // fails the whole read.
  virtual bool ReadIntList(const char* name, std::unique_ptr<int[]>& values, int& count);
  // The text form of an empty list is an empty text.
  [[nodiscard]] virtual bool WriteIntList(const char* name, const int* values, int count);
  virtual bool ReadDouble(const char* name, double& value);
  [[nodiscard]] virtual bool WriteDouble(const char* name, double value);
  virtual bool ReadDoubleList(const char* name, std::unique_ptr<double[]>& values, int& count);
  [[nodiscard]] virtual bool WriteDoubleList(const char* name, const double* values, int count);
  // A new NUL-terminated text.
  virtual bool ReadString(const char* name, std::unique_ptr<char[]>& text) = 0;
  [[nodiscard]] virtual bool WriteString(const char* name, const char* text) = 0;
  // One new block: the `count` text pointers, followed by the texts they point to. An empty block gives 0 texts;
  // bytes after the last NUL are ignored.
  virtual bool ReadStringList(const char* name, std::unique_ptr<char*[]>& texts, int& count);
  [[nodiscard]] virtual bool WriteStringList(const char* name, const char* const* texts, int count);
  virtual bool ReadBinary(const char* name, std::unique_ptr<BYTE[]>& bytes, int& size) = 0;
  [[nodiscard]] virtual bool WriteBinary(const char* name, const BYTE* bytes, int size) = 0;

 private:
  bool textMode_ = true;
};

// Fixtures for the evaluation's files and settings: a byte builder that writes the evaluation file's encoding by
// hand (independently of the engine's writer), a small evaluation to store, a profile folder of the test's own
// (for the registry stand-in), and Windows-style paths in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine_fixture.h"
#include "evaluate/items_evaluate.h"
#include "host_api/resbuf.h"
#include "support/profile_folder.h"
#include "support/temp_dir.h"

namespace qor::evaluate::test {

// Little-endian bytes, one field at a time.
class Bytes {
 public:
  Bytes& I32(std::int32_t value) { return Le(static_cast<std::uint32_t>(value), 4); }
  Bytes& U32(std::uint32_t value) { return Le(value, 4); }
  Bytes& I16(std::int16_t value) { return Le(static_cast<std::uint16_t>(value), 2); }
  Bytes& U8(std::uint8_t value) { return Le(value, 1); }
  Bytes& B(bool value) { return U8(value ? 1 : 0); }
  Bytes& F64(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, 8);
    return Le(bits, 8);
  }
  // int n = length + 1, the text, one zero byte.
  Bytes& Str(std::string_view text) {
    I32(static_cast<std::int32_t>(text.size() + 1));
    bytes_.append(text);
    bytes_.push_back('\0');
    return *this;
  }
  // Bytes written out in hexadecimal.
  Bytes& Hex(std::initializer_list<int> values) {
    for (int value : values) bytes_.push_back(static_cast<char>(value));
    return *this;
  }
  Bytes& Raw(std::string_view raw) {
    bytes_.append(raw);
    return *this;
  }
  const std::string& str() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  Bytes& Le(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  std::string bytes_;
};

// Text file lines, each ended by CR LF.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The text with its first occurrence of `from` replaced by `to`.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

using qor::test::ScopedVariable;

// A temporary folder whose paths are written as Windows code writes them (backslashes), and a profile folder of
// its own for the registry stand-in.
class FilesTest : public ::testing::Test {
 protected:
  // The folder's path with backslashes and a closing backslash ("\tmp\qor-x\").
  std::string Folder() const {
    std::string path = folder_.path() + "/";
    for (char& ch : path) {
      if (ch == '/') ch = '\\';
    }
    return path;
  }
  std::string PathOf(const std::string& relative) const { return Folder() + relative; }
  // The bytes of a file by its Windows-style path below the folder; empty when missing.
  std::string ReadBytes(const std::string& relative) const {
    std::string path = relative;
    for (char& ch : path) {
      if (ch == '\\') ch = '/';
    }
    return folder_.Read(path);
  }
  void WriteBytes(const std::string& relative, const std::string& bytes) const {
    std::string path = relative;
    for (char& ch : path) {
      if (ch == '\\') ch = '/';
    }
    folder_.Write(path, bytes);
  }

  qor::test::TempDir folder_;
  qor::test::TempDir profile_;
  ScopedVariable profileVariable_{"QOR_PROFILE", profile_.path().c_str()};
};

// An evaluation with all paths set (so that the constructor has nothing to warn about).
inline std::unique_ptr<CQvDatItemsEvaluate> NewEvaluation(QvDatTableType::QvItemsEvaluateType type,
                                                          const char* profession, const std::string& folder = "C:\\") {
  const std::string templates = folder + "Templates\\";
  return std::make_unique<CQvDatItemsEvaluate>(type, profession, "Software\\Qor\\Tabs\\", "Software\\Qor\\List\\",
                                               templates.c_str(), folder.c_str(), "Filter");
}

inline std::string SaveBytes(const CQvDatItemsEvaluate& evaluate) {
  std::ostringstream out;
  EXPECT_TRUE(evaluate.SaveObj(out));
  return out.str();
}

inline bool LoadBytes(CQvDatItemsEvaluate& evaluate, const std::string& bytes) {
  std::istringstream in(bytes);
  return evaluate.LoadObj(in);
}

}  // namespace qor::evaluate::test

// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

namespace qor::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // A path inside the folder, joined with '/'.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes a file inside the folder (bytes as given) and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Reads a file inside the folder, or an absolute path; empty when missing.
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

// The source tree's root (set by the build for every test) and the folder of the built binaries.
std::string SourceDir();
std::string BinDir();

}  // namespace qor::test

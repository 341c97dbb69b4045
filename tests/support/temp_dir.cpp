/*
 * Creates a uniquely named folder under the system's temporary path, reads and writes files in it,
 * and finds the source and binary folders.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qor::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qor-test-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern itself, so afterwards pattern holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  // An absolute name is used as it stands; missing parent folders are made below.
  std::string full = name.starts_with('/') ? name : *this / name;
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream(full, std::ios::binary) << bytes;
  return full;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(name.starts_with('/') ? name : *this / name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string SourceDir() {
  const char* dir = std::getenv("QOR_SOURCE_DIR");
  // The environment wins over the path compiled in.
  return dir ? dir : QOR_DEFAULT_SOURCE_DIR;
}

std::string BinDir() {
  const char* dir = std::getenv("QOR_BIN_DIR");
  return dir ? dir : QOR_DEFAULT_BIN_DIR;
}

}  // namespace qor::test

// The small files the modules keep between sessions, read as the modules read them. The first byte picks the file:
// - "templateInital.ini" (a table's recent templates) and "lastSeting.ini" (the recent last-settings files and the
//   chosen one): the list read, written to the same folder and read again, is the same list;
// - "VARIABLE.DAT" (the user's variables): every variable reads within the caller's buffer, closed with a zero
//   byte, and a variable written reads back as written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "evaluate/last_temp.h"
#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "profile_document.h"
#include "variables_file.h"

namespace {

std::string scratch;  // a folder of this run's own, with a closing "/"

// A list the INI file can hold again: a value with a line break inside (a damaged file's stray carriage return) is
// refused by the writer, which the lists ignore; one with blanks at either end, or in quotes, reads back without them.
bool Writable(const std::vector<std::string>& paths) {
  using qor::win::profile::IsBlank;
  for (const std::string& path : paths) {
    if (path.find_first_of("\r\n") != std::string::npos) return false;
    if (path.empty()) continue;
    if (IsBlank(path.front()) || IsBlank(path.back())) return false;
    if (qor::win::profile::StripQuotes(path).size() != path.size()) return false;
  }
  return true;
}

void RecentTemplates(std::string_view bytes) {
  qor::fuzz::PutFile(scratch + "Template/templateInital.ini", bytes);
  CQvDatLastTemp read;
  read.loadPathArray(scratch.c_str(), "Items");
  if (!Writable(read.m_paths)) return;
  read.savePathArray(scratch.c_str(), "Items");
  CQvDatLastTemp again;
  again.loadPathArray(scratch.c_str(), "Items");
  FUZZ_CHECK(again.m_paths == read.m_paths);
}

void LastSettings(std::string_view bytes) {
  qor::fuzz::PutFile(scratch + "lastSeting.ini", bytes);
  CQvDatLastTemp read;
  FUZZ_CHECK(read.loadLastFilesName(scratch.c_str()));
  if (!Writable(read.m_paths) || !Writable({read.m_selectedPath})) return;
  FUZZ_CHECK(read.saveLastFilesName(scratch.c_str()));
  CQvDatLastTemp again;
  FUZZ_CHECK(again.loadLastFilesName(scratch.c_str()));
  FUZZ_CHECK(again.m_paths == read.m_paths);
  FUZZ_CHECK(again.m_selectedPath == read.m_selectedPath);
}

void Variables(std::string_view bytes) {
  using qor::entry::kVariableBufferSize;
  const std::string path = scratch + "DAT/VARIABLE.DAT";
  qor::fuzz::PutFile(path, bytes);
  const qor::win::profile::Document document(bytes);
  std::vector<std::string> keys;
  for (std::string_view key : document.KeyNames(qor::entry::kVariablesSection)) {
    if (keys.size() == 50) break;
    keys.emplace_back(key);
  }
  for (const std::string& key : keys) {
    char buffer[kVariableBufferSize];
    std::memset(buffer, 'x', sizeof buffer);
    const int n = qor::entry::ReadOrWriteVariable(path, key.c_str(), buffer, 1);
    FUZZ_CHECK(n >= 0 && n < static_cast<int>(kVariableBufferSize));
    FUZZ_CHECK(buffer[n] == '\0');  // a value holding a zero byte reads shorter than the count
  }
  const std::string key = keys.empty() ? "FUZZ" : keys.front();
  char value[] = "written value";
  if (qor::entry::ReadOrWriteVariable(path, key.c_str(), value, 0) == 0) return;
  char back[kVariableBufferSize] = {};
  qor::entry::ReadOrWriteVariable(path, key.c_str(), back, 1);
  FUZZ_CHECK(std::string_view(back) == value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("settings");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || scratch.empty()) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: RecentTemplates(rest); break;
    case 1: LastSettings(rest); break;
    default: Variables(rest); break;
  }
  return 0;
}

// The small files the modules keep between sessions, read as the modules read them. The first byte picks the file:
// - "templateInital.ini" (a table's recent templates) and "lastSeting.ini" (the recent last-settings files and the
//   chosen one): every path read is absolute (one the file names relative to its folder lies in it, without a
//   ".." part), and the list read, written to the same folder and read again, is the same list;
// - "VARIABLE.DAT" (the user's variables): every variable reads within the caller's buffer, closed with a zero
//   byte, and a variable written reads back as written;
// - the route module's settings file: the standard size lists (section [ROUTEV]) round any size to an entry of the
//   list, and the bend radius of a rectangular and a round bend (section [DESC]) is read from it without fault;
// - the manager's "qormgr.ini" (mode 0600): each password it gives is a nonempty text of one line;
// - the info module's "QOR.INI" and "QOR_SET.DAT" as the sewer cut and its settings window read them: every key of
//   "QOR.INI" they read, and the numbered lists and defaults of "QOR_SET.DAT", read as the file holds the value, cut
//   to the reader's buffer, or the reader's default when the key is missing; numbers are read from every value.
// reads: entry/variables/variables_file.cpp
// reads: entry/variables/variables_file.h
// reads: evaluate/engine/src/last_temp.cpp
// reads: info/cut/src/qor_ini_keys.cpp
// reads: info/cut/src/settings_file.cpp
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cut/qor_ini_keys.h"
#include "cut/settings_file.h"
#include "evaluate/last_temp.h"
#include "info/module_context.h"
#include "manager_settings.h"
#include "route/bend_radius.h"
#include "route/route_context.h"
#include "route/route_design.h"
#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "profile_document.h"
#include "variables_file.h"
#include "win/path.h"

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

// A path read from the INI file in `folder` is absolute: what the file names relative to its folder lies in it,
// with no ".." part that could lead out (an absolute path the file names elsewhere stands as written).
bool Settled(const std::string& path, const std::string& folder) {
  if (path.empty()) return true;
  if (!qor::win::IsAbsolutePath(path)) return false;
  if (path.rfind(folder, 0) != 0) return true;
  std::string rest = path.substr(folder.size());
  std::replace(rest.begin(), rest.end(), '\\', '/');
  const std::filesystem::path parts(rest);
  return std::find(parts.begin(), parts.end(), std::filesystem::path("..")) == parts.end();
}

bool Settled(const std::vector<std::string>& paths, const std::string& folder) {
  for (const std::string& path : paths) {
    if (!Settled(path, folder)) return false;
  }
  return true;
}

void RecentTemplates(std::string_view bytes) {
  qor::fuzz::PutFile(scratch + "Template/templateInital.ini", bytes);
  CQvDatLastTemp read;
  read.loadPathArray(scratch.c_str(), "Items");
  FUZZ_CHECK(Settled(read.m_paths, scratch + "Template\\"));
  if (!Writable(read.m_paths)) return;
  FUZZ_CHECK(read.savePathArray(scratch.c_str(), "Items"));
  CQvDatLastTemp again;
  again.loadPathArray(scratch.c_str(), "Items");
  FUZZ_CHECK(again.m_paths == read.m_paths);
}

void LastSettings(std::string_view bytes) {
  qor::fuzz::PutFile(scratch + "lastSeting.ini", bytes);
  CQvDatLastTemp read;
  FUZZ_CHECK(read.loadLastFilesName(scratch.c_str()));
  FUZZ_CHECK(Settled(read.m_paths, scratch) && Settled(read.m_selectedPath, scratch));
  if (!Writable(read.m_paths) || !Writable({read.m_selectedPath})) return;
  // A masked or relative chosen file lies in the folder; saving makes the chosen file's folders, so one the file
  // names elsewhere (an absolute path) is left out of the round trip, and nothing is made outside the folder.
  if (read.m_selectedPath.rfind(scratch, 0) != 0) read.m_selectedPath.clear();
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

bool InList(const StandardSizeList& list, const std::string& size) {
  for (const std::string& entry : list) {
    if (entry == size) return true;
  }
  return list.empty() && size == StandardSizeList::kFallback.text;
}

void RouteSettings(std::string_view bytes) {
  const std::string path = scratch + "route.ini";
  qor::fuzz::PutFile(path, bytes);
  RouteContext context;
  context.SettingsPath = path;
  RouteDesign design(1000, &context);
  design.LoadStandardSizes(path);
  for (int kind : {0, 2}) {
    for (double value : {0.0, 99.5, 315.0, 1e300, -1.0}) {
      std::string size;
      design.RoundToStandardSize(kind, value, size);
      FUZZ_CHECK(InList(kind == 0 ? design.RectSizes : design.RoundSizes, size));
    }
  }
  for (int pipeType : {2, 38}) {
    for (const char* size : {"100", "500", "1200", "x"}) {
      std::string radius = "unchanged";
      BendRadius(pipeType == RouteDimensions::kRectangular, size, context.SettingsPath, radius);
      FUZZ_CHECK(!radius.empty());
    }
  }
}

void ManagerSettings(std::string_view bytes) {
  const std::string path = scratch + "DAT/qormgr.ini";
  qor::fuzz::PutFile(path, bytes);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const qor::manager::ManagerSettings settings = qor::manager::ReadManagerSettings(path);
  for (const std::optional<std::string>& password : settings.passwords) {
    if (password) FUZZ_CHECK(!password->empty() && password->find_first_of("\r\n") == std::string::npos);
  }
}

// The value as the INI file holds it (quotes taken off), cut to `limit` characters and at a zero byte; the default
// when missing.
std::string Stored(const qor::win::profile::Document& document, const char* section, const char* key,
                   const char* defaultText, std::size_t limit) {
  const std::optional<std::string_view> value = document.Value(section, key);
  if (!value) return std::string(defaultText).substr(0, limit);
  const std::string_view text = qor::win::profile::StripQuotes(*value).substr(0, limit);
  return std::string(text.substr(0, text.find('\0')));  // the readers' texts end at a zero byte
}

void CutSettings(std::string_view bytes) {
  theModuleContext.iniPath = scratch + "QOR.INI";
  theModuleContext.setPath = scratch + "QOR_SET.DAT";
  qor::fuzz::PutFile(theModuleContext.iniPath, bytes);
  qor::fuzz::PutFile(theModuleContext.setPath, bytes);
  const qor::win::profile::Document document(bytes);
  for (const IniKey& key : QorIniKeys()) {
    const std::string value = ReadKey(key);
    FUZZ_CHECK(value == Stored(document, key.section, key.key, key.defaultText, static_cast<std::size_t>(key.limit)));
    ReadKeyInt(key);
    AtofNumber(value);
  }
  // The numbered lists of "QOR_SET.DAT" (section, buffer): table spaces, text heights, oblique lengths, layers.
  const SettingsFile set = QorSetDat();
  struct List {
    const char* section;
    int size;
  };
  for (const List& list : {List{"TAB_CUT_SPACE", 250}, List{"TEXT_HEIGHTS", 120}, List{"OBLIQUE_LENGTH", 250},
                           List{"DESC_LAYERS", 256}, List{"BUBBLE_DIAMETER", 120}}) {
    for (int i = 0; i < 12; ++i) {
      const std::string key = std::to_string(i);
      const std::string value = set.Text(list.section, key.c_str(), "0", list.size);
      FUZZ_CHECK(value == Stored(document, list.section, key.c_str(), "0", static_cast<std::size_t>(list.size - 1)));
      AtofNumber(value);
    }
  }
  FUZZ_CHECK(set.Text("BUDGET", "DefLengthAdd", "0", 255) == Stored(document, "BUDGET", "DefLengthAdd", "0", 254));
  FUZZ_CHECK(set.Text("DEFAULTS", "OBLIQUE_LENGTH", "", 250) ==
             Stored(document, "DEFAULTS", "OBLIQUE_LENGTH", "", 249));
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
  switch (data[0] % 6) {
    case 0: RecentTemplates(rest); break;
    case 1: LastSettings(rest); break;
    case 2: Variables(rest); break;
    case 3: RouteSettings(rest); break;
    case 4: ManagerSettings(rest); break;
    default: CutSettings(rest); break;
  }
  return 0;
}

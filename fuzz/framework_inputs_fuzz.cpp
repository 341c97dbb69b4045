// What the class framework and the window layer read from outside for an application: its settings (the settings
// file, or the current user's registry under the registry key), its command line and the files dropped on its
// windows. The first byte picks the reader:
// - the settings file (an INI file): each value reads whole, as the file holds it (the default where the key is
//   missing), as a number as the profile functions read it, and a value written reads back;
// - the registry (the current user's registry file): under "Software\Norvel\FuzzApp", each value of a section reads
//   as a text when it is one (up to its first zero byte) and as a number when it is a 4-byte number, else as the
//   default; a text and a number written read back;
// - the command line: the arguments handed to ParseParam, joined and given again, are handed over the same; the
//   file to open is the first argument that is neither a flag nor empty;
// - dropped files (paths separated by zero bytes, after two bytes of the point): the window that takes them gets
//   them all, each whole and cut to a small buffer as asked, and the point, in its client area or not;
// - the recent-file list, from the settings file or from the registry as above: the list the application loads
//   holds each entry as the settings give it, and a file opened after it goes first, the entries read following it
//   in their order (the one the file repeats, compared without regard to case, taken out, the last let go), as the
//   settings then give them back.
// reads: platform/mfc/src/app_profile.cpp
// reads: platform/mfc/src/command_line_info.cpp
// reads: platform/mfc/src/app_documents.cpp
// reads: platform/mfc/src/command_line_text.cpp
// reads: platform/mfc/src/recent_file_list.cpp
// reads: platform/win/src/drop_files.cpp
// reader functions: GetProfile|OpenSectionFor|AppKeyPath|ParseParam|ParseCommandLine|SplitCommandLine|JoinCommandLine|AppendQuoted|IsFlag|DragQuery
// reader functions: LoadStdProfileSettings|CRecentFileList::(ReadList|Add|operator)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "mfc/app.h"
#include "mfc/command_line_info.h"
#include "mfc/command_line_text.h"
#include "mfc/recent_file_list.h"
#include "profile_document.h"
#include "registry_tree.h"
#include "win/codepage.h"
#include "win/drop_files.h"
#include "win/message_queue.h"
#include "win/messages.h"
#include "win/profile.h"
#include "win/profile_folder.h"
#include "win/rect.h"
#include "win/window.h"
#include "win/window_styles.h"

namespace {

std::string scratch;  // a folder of this run's own, with a closing "/"
CWinApp* app = nullptr;

std::string Text(const CString& text) {
  return std::string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

// The application's settings file: the input as it stands.
bool SettingsFile(std::string_view bytes) {
  const std::string path = scratch + "FUZZAPP.INI";
  qor::fuzz::PutFile(path, bytes);
  std::free(const_cast<char*>(app->m_pszProfileName));
  app->m_pszProfileName = strdup(path.c_str());
  std::free(const_cast<char*>(app->m_pszRegistryKey));
  app->m_pszRegistryKey = nullptr;
  const qor::win::profile::Document document(bytes);
  qor::win::ProfileFileReader file(path);
  int read = 0;
  for (std::string_view sectionName : document.SectionNames()) {
    const std::string section(sectionName);
    for (std::string_view keyName : document.KeyNames(section)) {
      if (++read > 64) break;
      const std::string key(keyName);
      const std::string value = file.Value(section.c_str(), key.c_str()).value_or("(default)");
      FUZZ_CHECK(Text(app->GetProfileString(section.c_str(), key.c_str(), "(default)")) == value);
      FUZZ_CHECK(app->GetProfileInt(section.c_str(), key.c_str(), 7) ==
                 GetPrivateProfileIntA(section.c_str(), key.c_str(), 7, path.c_str()));
    }
  }
  const std::string section = document.SectionNames().empty() ? "Settings" : std::string(document.SectionNames()[0]);
  // A name the writer refuses, or one a C string cannot carry, is not written.
  const bool writable = section.find_first_of(std::string_view("]\r\n\0", 4)) == std::string::npos;
  if (!writable || qor::win::profile::Trim(section).empty()) return true;
  FUZZ_CHECK(app->WriteProfileString(section.c_str(), "FuzzText", "written"));
  FUZZ_CHECK(app->WriteProfileInt(section.c_str(), "FuzzNumber", -12));
  FUZZ_CHECK(Text(app->GetProfileString(section.c_str(), "FuzzText")) == "written");
  FUZZ_CHECK(static_cast<int>(app->GetProfileInt(section.c_str(), "FuzzNumber", 0)) == -12);
  return true;
}

constexpr char kAppKey[] = "Software\\Norvel\\FuzzApp";

// The current user's registry file: the input as it stands.
bool Registry(std::string_view text) {
  namespace registry = qor::win::registry;
  std::optional<registry::Key> tree = registry::Parse(text);
  if (!tree) return false;
  qor::fuzz::PutFile(qor::win::ProfileFolder() + "/HKCU.reg", text);
  app->SetRegistryKey("Norvel");
  const registry::Key* appKey = tree->Walk({"Software", "Norvel", "FuzzApp"});
  if (appKey == nullptr) return true;
  int read = 0;
  auto carried = [](const std::string& name) { return name.find('\0') == std::string::npos; };  // by a C string
  for (const auto& [section, key] : appKey->subkeys) {
    if (!carried(section)) continue;
    for (const registry::Value& value : key->values) {
      if (++read > 64) break;
      if (value.name.empty() || !carried(value.name)) continue;
      const std::string expected =
          value.type == REG_SZ ? value.data.substr(0, value.data.find('\0')) : std::string("(default)");
      FUZZ_CHECK(Text(app->GetProfileString(section.c_str(), value.name.c_str(), "(default)")) == expected);
      std::uint32_t number = 7;
      if (value.type == REG_DWORD && value.data.size() == 4) std::memcpy(&number, value.data.data(), 4);
      FUZZ_CHECK(app->GetProfileInt(section.c_str(), value.name.c_str(), 7) == number);
    }
    if (read > 64) break;
  }
  if (appKey->subkeys.empty()) return true;
  const std::string section = appKey->subkeys.begin()->first;
  if (!carried(section)) return true;
  if (!app->WriteProfileString(section.c_str(), "FuzzText", "written")) return true;  // a key the registry may refuse
  FUZZ_CHECK(app->WriteProfileInt(section.c_str(), "FuzzNumber", -12));
  FUZZ_CHECK(Text(app->GetProfileString(section.c_str(), "FuzzText")) == "written");
  FUZZ_CHECK(static_cast<int>(app->GetProfileInt(section.c_str(), "FuzzNumber", 0)) == -12);
  return true;
}

// Every argument handed over, as ParseParam gets it.
class RecordedCommandLine : public CCommandLineInfo {
 public:
  struct Argument {
    std::string text;
    bool flag;
    bool last;
    bool operator==(const Argument&) const = default;
  };
  void ParseParam(LPCTSTR param, BOOL flag, BOOL last) override {
    arguments.push_back({param, flag != FALSE, last != FALSE});
    CCommandLineInfo::ParseParam(param, flag, last);
  }
  std::vector<Argument> arguments;
};

void Parse(const std::string& line, RecordedCommandLine& info) {
  std::string copy = line;
  app->m_lpCmdLine = copy.data();
  app->ParseCommandLine(info);
  app->m_lpCmdLine = nullptr;
}

void CommandLine(std::string_view text) {
  const std::string line(text.substr(0, text.find('\0')));
  RecordedCommandLine info;
  Parse(line, info);
  std::vector<std::string> given;
  std::optional<std::string> file;
  for (std::size_t i = 0; i < info.arguments.size(); ++i) {
    const RecordedCommandLine::Argument& argument = info.arguments[i];
    FUZZ_CHECK(argument.last == (i + 1 == info.arguments.size()));
    if (!argument.flag && !argument.text.empty() && !file) file = argument.text;
    given.push_back(std::string(argument.flag ? "-" : "") + argument.text);
  }
  const std::string again = qor::mfc::JoinCommandLine(given);
  FUZZ_CHECK(info.m_nShellCommand == (file ? CCommandLineInfo::FileOpen : CCommandLineInfo::FileNew));
  FUZZ_CHECK(Text(info.m_strFileName) == file.value_or(""));
  RecordedCommandLine back;
  Parse(again, back);
  FUZZ_CHECK(back.arguments == info.arguments);
}

HWND dropWindow = nullptr;           // takes the drops, made once
std::vector<std::string> dropped;    // what the window got
std::optional<POINT> droppedAt;      // where, when in its client area
bool dropSeen = false;

LRESULT DropWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DROPFILES) return DefWindowProcA(hwnd, message, wParam, lParam);
  HDROP drop = reinterpret_cast<HDROP>(wParam);
  dropSeen = true;
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileA(drop, i, nullptr, 0);
    std::vector<char> path(length + 1, 'x');
    FUZZ_CHECK(DragQueryFileA(drop, i, path.data(), length + 1) == length && path[length] == '\0');
    char small[4];
    const UINT cut = DragQueryFileA(drop, i, small, sizeof small);
    FUZZ_CHECK(cut == std::min<UINT>(length, 3) && small[cut] == '\0' && std::memcmp(small, path.data(), cut) == 0);
    dropped.emplace_back(path.data(), length);
  }
  FUZZ_CHECK(DragQueryFileA(drop, count, nullptr, 0) == 0);
  POINT point{};
  if (DragQueryPoint(drop, &point)) droppedAt = point;
  DragFinish(drop);
  FUZZ_CHECK(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) == 0);  // released
  return 0;
}

void DroppedFiles(std::string_view bytes) {
  if (bytes.size() < 2) return;
  const POINT point{static_cast<unsigned char>(bytes[0]) - 20, static_cast<unsigned char>(bytes[1]) - 20};
  std::vector<std::string> paths;
  for (std::string_view rest = bytes.substr(2); !rest.empty() && paths.size() < 64;) {
    const std::size_t end = std::min(rest.find('\0'), rest.size());
    paths.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  dropped.clear();
  droppedAt.reset();
  dropSeen = false;
  FUZZ_CHECK(qor::win::input::DropFiles(dropWindow, point, paths));
  FUZZ_CHECK(dropSeen && dropped == paths);
  RECT client{};
  GetClientRect(dropWindow, &client);
  FUZZ_CHECK(droppedAt.has_value() == (PtInRect(&client, point) != FALSE));
  if (droppedAt) FUZZ_CHECK(droppedAt->x == point.x && droppedAt->y == point.y);
}

// The settings' entries of the recent-file list, as the application reads them.
constexpr int kRecentFiles = 4;
std::vector<std::string> RecentEntries() {
  std::vector<std::string> entries;
  for (int i = 1; i <= kRecentFiles; ++i) {
    entries.push_back(Text(app->GetProfileString("Recent File List", ("File" + std::to_string(i)).c_str(), "")));
  }
  return entries;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return qor::win::ToUpper(x) == qor::win::ToUpper(y);
         });
}

// The recent-file list of the settings the input gave (the settings file or the registry, set up by the reader
// before), loaded as a program loads it, then a file opened.
void RecentFiles() {
  const std::vector<std::string> read = RecentEntries();
  app->LoadStdProfileSettings(kRecentFiles);
  const CRecentFileList* list = app->GetRecentFileList();
  FUZZ_CHECK(list != nullptr && list->GetSize() == kRecentFiles);
  for (int i = 0; i < kRecentFiles; ++i) FUZZ_CHECK(Text((*list)[i]) == read[static_cast<std::size_t>(i)]);
  // The file opened goes first; the entries read follow in order, without the first one it repeats or else the
  // last.
  if (std::count(read.begin(), read.end(), std::string()) > 0) return;  // an entry the settings lack: a gap
  const std::string opened = read[1];
  std::vector<std::string> expected = read;
  auto repeated = std::find_if(expected.begin(), expected.end(),
                               [&opened](const std::string& entry) { return SameNoCase(entry, opened); });
  expected.erase(repeated != expected.end() ? repeated : expected.end() - 1);
  expected.insert(expected.begin(), opened);
  const auto writable = [](const std::string& entry) {
    using qor::win::profile::IsBlank;
    return entry.find_first_of(std::string("\r\n\0", 3)) == std::string::npos && !IsBlank(entry.front()) &&
           !IsBlank(entry.back()) && qor::win::profile::StripQuotes(entry).size() == entry.size();
  };
  if (!std::all_of(read.begin(), read.end(), writable)) return;  // a value the settings cannot give back as it is
  app->AddToRecentFileList(opened.c_str());
  FUZZ_CHECK(RecentEntries() == expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("framework");
  app = new CWinApp("FuzzApp");  // lives as long as the process
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DropWindowProc;
  windowClass.lpszClassName = "FuzzDrop";
  FUZZ_CHECK(RegisterClassA(&windowClass) != 0);
  dropWindow = CreateWindowExA(WS_EX_ACCEPTFILES, "FuzzDrop", "Drop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                               150, nullptr, nullptr, nullptr, nullptr);
  FUZZ_CHECK(dropWindow != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || scratch.empty()) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 6) {
    case 0: SettingsFile(rest); break;
    case 1: Registry(rest); break;
    case 2: CommandLine(rest); break;
    case 3: DroppedFiles(rest); break;
    case 4:
      if (SettingsFile(rest)) RecentFiles();
      break;
    default:
      if (Registry(rest)) RecentFiles();
      break;
  }
  return 0;
}

#include "win/profile.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "file_stat.h"
#include "profile_document.h"
#include "settings_batch_files.h"
#include "win/atomic_file.h"
#include "win/file_system.h"
#include "win/path.h"
#include "win/profile_folder.h"

namespace {

using qor::win::profile::Document;
namespace atomic_file = qor::win::atomic_file;

constexpr const char* kWinIni = "win.ini";

std::string HostFile(LPCSTR fileName) {
  std::string_view name = fileName != nullptr ? fileName : kWinIni;
  if (name.find_first_of("\\/") == std::string_view::npos) {
    return qor::win::HostPath(qor::win::ProfileFolder() + "/" + std::string(name));
  }
  return qor::win::HostPath(name);
}

bool EmptyName(LPCSTR fileName) { return fileName != nullptr && *fileName == '\0'; }

// A single value cut to the buffer: a null after it, nSize - 1 and ERROR_MORE_DATA when it did not fit.
DWORD CopyText(std::string_view text, LPSTR returned, DWORD size) {
  size_t count = std::min<size_t>(text.size(), size - 1);
  std::memcpy(returned, text.data(), count);
  returned[count] = '\0';
  if (count < text.size()) SetLastError(ERROR_MORE_DATA);
  return static_cast<DWORD>(count);
}

// A list of null-terminated strings ending in an empty one. It counts as complete only when the buffer has room
// beyond its final null (Windows reports an exact fit as cut); a cut list has its last string cut and two nulls
// after it, returns nSize - 2 and sets ERROR_MORE_DATA. An empty list is a single null.
// A string of a damaged file that holds a zero byte ends at it, and one that is then empty is left out: either
// would end the list early and hide the strings after it.
template <typename Strings>
DWORD CopyList(const Strings& strings, LPSTR returned, DWORD size) {
  std::string list;
  for (const auto& text : strings) {
    const std::string_view string(text.data(), std::min(text.size(), std::string_view(text).find('\0')));
    if (string.empty()) continue;
    list.append(string);
    list.push_back('\0');
  }
  if (list.empty()) {
    returned[0] = '\0';
    return 0;
  }
  list.push_back('\0');
  if (list.size() < size) {
    std::memcpy(returned, list.data(), list.size());
    return static_cast<DWORD>(list.size() - 1);
  }
  SetLastError(ERROR_MORE_DATA);
  if (size < 2) {
    returned[0] = '\0';
    return 0;
  }
  std::memcpy(returned, list.data(), size - 2);
  returned[size - 2] = '\0';
  returned[size - 1] = '\0';
  return size - 2;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool ValidSection(LPCSTR section) {
  std::string_view name = qor::win::profile::Trim(section);
  return !name.empty() && !HasLineBreak(section) && name.find(']') == std::string_view::npos;
}

bool ValidKey(LPCSTR key) {
  std::string_view name = qor::win::profile::Trim(key);
  return !name.empty() && !HasLineBreak(key) && name.find('=') == std::string_view::npos && name.front() != ';' &&
         name.front() != '[';
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// A value that cannot be set (see EditFile).
BOOL RefuseValue(DWORD error) {
  if (qor::win::settings_batch::Gathering()) qor::win::settings_batch::NoteRefusedWrite(error);
  return Fail(error);
}

bool ReadOnly(const std::string& hostPath) {
  qor::win::kernel::FileStat stat;
  return qor::win::kernel::StatPath(hostPath, &stat) && (stat.attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// An edit of a file's lines; it answers whether it changed the file's bytes.
using Edit = std::function<bool(Document&)>;

std::string FolderOfFile(const std::string& path) {
  std::string folder(qor::win::FolderOf(path));
  if (folder.empty()) folder = path.starts_with('/') ? "/" : ".";
  return folder;
}

// Locks the file's folder of that kind (`lock` holds it afterwards): ERROR_SUCCESS, or the error of the lock (a
// missing folder: ERROR_PATH_NOT_FOUND).
DWORD LockFolder(const std::string& path, atomic_file::Lock::Kind kind, atomic_file::Lock& lock) {
  const DWORD error = atomic_file::Lock::OnFolder(FolderOfFile(path), kind, lock);
  return error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error;
}

// Rewrites the file under an exclusive lock of its folder: `rewrite` gets its bytes (empty for a missing file, with
// `exists` false) and gives the new ones, written when they differ. A missing file is created only when
// `mayCreate`. ERROR_SUCCESS or why the file was left as it was.
DWORD RewriteUnderLock(const std::string& path, bool mayCreate,
                       const std::function<std::string(const std::string& bytes, bool exists)>& rewrite) {
  atomic_file::Lock lock;
  if (DWORD error = LockFolder(path, atomic_file::Lock::Kind::Exclusive, lock)) return error;
  std::string bytes;
  const DWORD read = atomic_file::ReadAll(path, bytes);
  // Never overwrite what could not be read.
  if (read != ERROR_SUCCESS && read != ERROR_FILE_NOT_FOUND) return read;
  const bool exists = read == ERROR_SUCCESS;
  const std::string result = rewrite(bytes, exists);
  if (result == bytes && (exists || !mayCreate)) return ERROR_SUCCESS;
  // A file with the read-only attribute is never replaced, as Windows refuses to write it.
  if (exists && ReadOnly(path)) return ERROR_ACCESS_DENIED;
  return atomic_file::Replace(path, result);
}

// Runs `edit` on the file under an exclusive lock of its folder and writes the result when it differs.
DWORD EditUnderLock(const std::string& path, bool mayCreate, const Edit& edit) {
  return RewriteUnderLock(path, mayCreate, [&edit](const std::string& bytes, bool) {
    Document document(bytes);
    return edit(document) ? document.Bytes() : bytes;
  });
}

// A file that the thread's settings batch uses: read once, at the batch's first read or write of it, and held with
// every edit the batch gathered applied, so that neither a read nor an edit reads or parses the file again. The
// edits are kept as well: at the commit they are written at once when the file is still as it was read, and
// applied to the file as it is then when another writer changed it meanwhile.
class PendingProfile final : public qor::win::settings_batch::PendingFile {
 public:
  explicit PendingProfile(std::string path) : path_(std::move(path)) {}

  static std::string NameOf(const std::string& path) { return "profile:" + path; }
  static PendingProfile& FindOrAdd(const std::string& path) {
    return static_cast<PendingProfile&>(qor::win::settings_batch::FindOrAdd(
        NameOf(path), [&path] { return std::make_unique<PendingProfile>(path); }));
  }

  // The file as the batch sees it, and the error of its reading: ERROR_SUCCESS; ERROR_FILE_NOT_FOUND for a missing
  // file (ERROR_SUCCESS when a gathered edit creates it); or why it could not be read (it then reads as empty).
  const Document& Held(DWORD& error) {
    Hold();
    error = readError_ == ERROR_FILE_NOT_FOUND && creates_ ? ERROR_SUCCESS : readError_;
    return document_;
  }

  // An edit checked as EditUnderLock checks it, on the file with the edits gathered before, and kept when it changes
  // something: ERROR_SUCCESS, or why the write is refused (nothing is gathered then).
  DWORD Gather(bool mayCreate, Edit edit) {
    atomic_file::Lock lock;
    if (DWORD error = LockFolder(path_, atomic_file::Lock::Kind::Shared, lock)) return error;
    Hold();
    if (readError_ != ERROR_SUCCESS && readError_ != ERROR_FILE_NOT_FOUND) return readError_;
    if (exists_ && ReadOnly(path_)) {
      // Refused only when it would change the file: tried on a copy, which a read-only file seldom needs.
      Document copy = document_;
      return edit(copy) ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
    }
    const bool willExist = exists_ || creates_;
    if (!edit(document_) && (willExist || !mayCreate)) return ERROR_SUCCESS;
    creates_ = creates_ || mayCreate;
    edits_.push_back(std::move(edit));
    return ERROR_SUCCESS;
  }

  DWORD Commit() override {
    if (edits_.empty()) return ERROR_SUCCESS;  // only read
    return RewriteUnderLock(path_, creates_, [this](const std::string& bytes, bool exists) {
      if (exists == exists_ && bytes == bytes_) return document_.Bytes();
      Document now(bytes);
      for (const Edit& edit : edits_) edit(now);
      return now.Bytes();
    });
  }

 private:
  void Hold() {
    if (held_) return;
    readError_ = atomic_file::ReadAll(path_, bytes_);
    exists_ = readError_ == ERROR_SUCCESS;
    document_ = Document(bytes_);
    held_ = true;
  }

  std::string path_;
  bool held_ = false;
  DWORD readError_ = ERROR_SUCCESS;
  bool exists_ = false;
  std::string bytes_;       // as read
  Document document_{""};  // as read, with the gathered edits applied
  std::vector<Edit> edits_;
  bool creates_ = false;  // an edit gathered may create the file (so that it exists once they are written)
};

// Calls `use` with the file as this thread sees it: while a settings batch gathers on the thread, as the batch holds
// it (read once, with the batch's edits); otherwise as it is on the disk. A file that cannot be read (or an empty
// file name) reads as empty. The last error is the file's (see PendingProfile::Held) when `use` is called.
template <class Use>
auto WithDocument(LPCSTR fileName, Use use) {
  if (EmptyName(fileName)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return use(Document(""));
  }
  const std::string path = HostFile(fileName);
  if (qor::win::settings_batch::Gathering()) {
    DWORD error = ERROR_SUCCESS;
    const Document& held = PendingProfile::FindOrAdd(path).Held(error);
    SetLastError(error);
    return use(held);
  }
  std::string bytes;
  const DWORD error = atomic_file::ReadAll(path, bytes);
  const Document document(bytes);
  SetLastError(error);
  return use(document);
}

// One value of the file as this thread sees it, the last error as WithDocument leaves it. Outside a settings batch
// the value is found in the file's bytes, without holding its lines: one read of a value costs no more than a look
// through the file.
std::optional<std::string> ReadValue(LPCSTR fileName, LPCSTR section, LPCSTR key) {
  if (EmptyName(fileName) || qor::win::settings_batch::Gathering()) {
    return WithDocument(fileName, [&](const Document& document) {
      const std::optional<std::string_view> value = document.Value(section, key);
      return value ? std::optional<std::string>(*value) : std::nullopt;
    });
  }
  std::string bytes;
  SetLastError(atomic_file::ReadAll(HostFile(fileName), bytes));
  const std::optional<std::string_view> value = Document::FindValue(bytes, section, key);
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

// Edits the file, or gathers the edit while a settings batch gathers on this thread.
BOOL EditFile(LPCSTR fileName, bool mayCreate, Edit edit) {
  const std::string path = HostFile(fileName);
  const bool gathering = qor::win::settings_batch::Gathering();
  const DWORD error = gathering ? PendingProfile::FindOrAdd(path).Gather(mayCreate, std::move(edit))
                                : EditUnderLock(path, mayCreate, edit);
  // A value that cannot be set is told at the batch's commit too (a deletion from a file or section that is not
  // there is no loss).
  if (error != ERROR_SUCCESS && gathering && mayCreate) qor::win::settings_batch::NoteRefusedWrite(error);
  if (error != ERROR_SUCCESS) return Fail(error);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText, LPSTR returned, DWORD size,
                               LPCSTR fileName) {
  if (returned == nullptr || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (appName == nullptr || keyName == nullptr) {
    // The last error is the file's: 0, or why it could not be read.
    return WithDocument(fileName, [&](const Document& document) {
      if (appName == nullptr) return CopyList(document.SectionNames(), returned, size);
      if (!document.HasSection(appName)) SetLastError(ERROR_FILE_NOT_FOUND);
      return CopyList(document.KeyNames(appName), returned, size);
    });
  }
  std::optional<std::string> value;
  if (!qor::win::profile::Trim(keyName).empty()) value = ReadValue(fileName, appName, keyName);
  if (value) {
    SetLastError(ERROR_SUCCESS);
    return CopyText(qor::win::profile::StripQuotes(*value), returned, size);
  }
  std::string_view fallback = defaultText != nullptr ? defaultText : "";
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.remove_suffix(1);
  DWORD length = CopyText(fallback, returned, size);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return length;
}

UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue, LPCSTR fileName) {
  if (appName == nullptr || keyName == nullptr) return static_cast<UINT>(defaultValue);
  const std::optional<std::string> value = ReadValue(fileName, appName, keyName);
  std::string_view text = value ? qor::win::profile::StripQuotes(*value) : std::string_view();
  if (text.empty()) return static_cast<UINT>(defaultValue);
  size_t at = 0;
  while (at < text.size() && qor::win::profile::IsBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  UINT number = 0;  // wraps as the system's conversion does
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) number = number * 10 + (text[at] - '0');
  return negative ? 0u - number : number;
}

DWORD GetPrivateProfileSectionA(LPCSTR appName, LPSTR returned, DWORD size, LPCSTR fileName) {
  if (returned == nullptr || size == 0 || appName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return WithDocument(fileName, [&](const Document& document) {
    if (!document.HasSection(appName)) SetLastError(ERROR_FILE_NOT_FOUND);
    return CopyList(document.SectionEntries(appName), returned, size);
  });
}

DWORD GetPrivateProfileSectionNamesA(LPSTR returned, DWORD size, LPCSTR fileName) {
  if (returned == nullptr || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return GetPrivateProfileStringA(nullptr, nullptr, nullptr, returned, size, fileName);
}

BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR text, LPCSTR fileName) {
  if (appName == nullptr) return Fail(keyName == nullptr && text == nullptr ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  if (EmptyName(fileName)) return Fail(ERROR_ACCESS_DENIED);
  if (!ValidSection(appName)) return Fail(ERROR_INVALID_PARAMETER);
  const std::string section = appName;
  if (keyName == nullptr) {
    return EditFile(fileName, false, [section](Document& document) { return document.DeleteSection(section); });
  }
  if (!ValidKey(keyName)) return Fail(ERROR_INVALID_PARAMETER);
  const std::string key = keyName;
  if (text == nullptr) {
    return EditFile(fileName, false,
                    [section, key](Document& document) { return document.DeleteKey(section, key); });
  }
  if (HasLineBreak(text)) return RefuseValue(ERROR_INVALID_PARAMETER);
  return EditFile(fileName, true,
                  [section, key, value = std::string(text)](Document& document) {
                    return document.Set(section, key, value);
                  });
}

BOOL WritePrivateProfileSectionA(LPCSTR appName, LPCSTR text, LPCSTR fileName) {
  if (appName == nullptr) return Fail(ERROR_FILE_NOT_FOUND);
  if (EmptyName(fileName)) return Fail(ERROR_ACCESS_DENIED);
  if (!ValidSection(appName)) return Fail(ERROR_INVALID_PARAMETER);
  const std::string section = appName;
  if (text == nullptr) {
    return EditFile(fileName, false, [section](Document& document) { return document.DeleteSection(section); });
  }
  std::vector<std::string> lines;
  for (LPCSTR line = text; *line != '\0'; line += std::strlen(line) + 1) {
    std::string_view trimmed = qor::win::profile::Trim(line);
    if (HasLineBreak(line) || trimmed.empty() || trimmed.front() == '[') return Fail(ERROR_INVALID_PARAMETER);
    lines.emplace_back(line);
  }
  return EditFile(fileName, true,
                  [section, lines = std::move(lines)](Document& document) {
                    return document.ReplaceSection(section, lines);
                  });
}

DWORD GetProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultText, LPSTR returned, DWORD size) {
  return GetPrivateProfileStringA(appName, keyName, defaultText, returned, size, kWinIni);
}

UINT GetProfileIntA(LPCSTR appName, LPCSTR keyName, INT defaultValue) {
  return GetPrivateProfileIntA(appName, keyName, defaultValue, kWinIni);
}

BOOL WriteProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR text) {
  return WritePrivateProfileStringA(appName, keyName, text, kWinIni);
}

namespace qor::win {

std::vector<std::string> GetPrivateProfileStrings(LPCSTR section, const std::vector<std::string>& keys,
                                                  LPCSTR fileName) {
  return WithDocument(fileName, [&](const Document& document) {
    std::vector<std::string> values;
    values.reserve(keys.size());
    for (const std::string& key : keys) {
      std::optional<std::string_view> value;
      if (section != nullptr && !profile::Trim(key).empty()) value = document.Value(section, key);
      values.emplace_back(value ? profile::StripQuotes(*value) : std::string_view());
    }
    return values;
  });
}

BOOL WritePrivateProfileStrings(LPCSTR section, const std::vector<std::pair<std::string, std::string>>& entries,
                                LPCSTR fileName) {
  if (section == nullptr) return Fail(ERROR_FILE_NOT_FOUND);
  if (EmptyName(fileName)) return Fail(ERROR_ACCESS_DENIED);
  if (!ValidSection(section)) return Fail(ERROR_INVALID_PARAMETER);
  std::vector<std::pair<std::string, std::string>> taken;
  bool refused = false;
  for (const auto& entry : entries) {
    if (ValidKey(entry.first.c_str()) && !HasLineBreak(entry.second)) {
      taken.push_back(entry);
    } else {
      refused = true;
    }
  }
  if (!taken.empty() && !EditFile(fileName, true, [name = std::string(section), taken](Document& document) {
        bool changed = false;
        for (const auto& [key, text] : taken) changed = document.Set(name, key, text) || changed;
        return changed;
      })) {
    return FALSE;
  }
  return refused ? Fail(ERROR_INVALID_PARAMETER) : TRUE;
}

namespace {

// How long before a reading the file's last change must lie for a change after the reading to show in its times:
// file systems keep times in ticks of their own (two seconds the coarsest).
constexpr time_t kTimeTickSeconds = 2;

bool Before(const timespec& time, const timespec& limit) {
  return time.tv_sec < limit.tv_sec || (time.tv_sec == limit.tv_sec && time.tv_nsec < limit.tv_nsec);
}

std::optional<std::string> ValueIn(const Document& document, LPCSTR section, LPCSTR key) {
  if (section == nullptr || key == nullptr || qor::win::profile::Trim(key).empty()) return std::nullopt;
  const std::optional<std::string_view> value = document.Value(section, key);
  if (!value) return std::nullopt;
  return std::string(qor::win::profile::StripQuotes(*value));
}

}  // namespace

struct ProfileFileReader::Reading {
  // What tells one state of a file on the disk from another: its place, size and times.
  struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Identity& other) const {
      auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
      };
      return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
             same(modified, other.modified) && same(changed, other.changed);
    }
  };

  static Identity IdentityOf(const std::string& hostPath) {
    Identity identity;
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0) return identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modified = info.st_mtim;
    identity.changed = info.st_ctim;
    return identity;
  }

  std::string path;  // the host file
  bool held = false;
  Identity identity;     // as it was just before the bytes were read
  bool settled = false;  // its last change lay a tick or more before the reading
  std::string bytes;
  Document document{""};
};

ProfileFileReader::ProfileFileReader(std::string fileName) : fileName_(std::move(fileName)) {
  reading_ = std::make_unique<Reading>();
  if (!fileName_.empty()) reading_->path = HostFile(fileName_.c_str());
}

ProfileFileReader::~ProfileFileReader() = default;
ProfileFileReader::ProfileFileReader(ProfileFileReader&&) noexcept = default;
ProfileFileReader& ProfileFileReader::operator=(ProfileFileReader&&) noexcept = default;

std::optional<std::string> ProfileFileReader::Value(LPCSTR section, LPCSTR key) {
  if (fileName_.empty()) return std::nullopt;
  Reading& reading = *reading_;
  // While a settings batch gathers, the file reads as the batch holds it, with the edits it gathered.
  if (settings_batch::Gathering()) {
    return WithDocument(fileName_.c_str(), [&](const Document& document) { return ValueIn(document, section, key); });
  }
  const Reading::Identity now = Reading::IdentityOf(reading.path);
  if (!reading.held || !reading.settled || !(now == reading.identity)) {
    timespec readAt{};
    ::clock_gettime(CLOCK_REALTIME, &readAt);
    readAt.tv_sec -= kTimeTickSeconds;
    std::string bytes;
    atomic_file::ReadAll(reading.path, bytes);  // a file that cannot be read reads as empty, as the functions read it
    if (!reading.held || bytes != reading.bytes) {
      reading.document = Document(bytes);
      reading.bytes = std::move(bytes);
    }
    reading.held = true;
    reading.identity = now;
    reading.settled = !now.exists || (Before(now.modified, readAt) && Before(now.changed, readAt));
  }
  return ValueIn(reading.document, section, key);
}

}  // namespace qor::win

#include "win/registry.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "registry_tree.h"
#include "settings_batch_files.h"
#include "win/atomic_file.h"
#include "win/profile_folder.h"

namespace {

using qor::win::registry::Key;
using qor::win::registry::Value;
namespace atomic_file = qor::win::atomic_file;

constexpr size_t kMaxKeyName = 255;
constexpr size_t kMaxValueName = 16383;
constexpr REGSAM kMaximumAllowed = 0x02000000;
constexpr REGSAM kGenericAll = 0x10000000;
constexpr REGSAM kGenericWrite = 0x40000000;
constexpr REGSAM kGenericRead = 0x80000000;

enum class Root { CurrentUser, LocalMachine };

// What a handle stands for: a key named by its path from a root, and the rights it was opened with.
struct OpenKey {
  Root root;
  std::vector<std::string> path;
  REGSAM rights;
};

// The process's open keys. Handle values are never used twice, so a closed handle stays invalid.
class HandleTable {
 public:
  HKEY Add(OpenKey key) {
    std::lock_guard<std::mutex> guard(mutex_);
    ULONG_PTR value = next_;
    next_ += 4;
    keys_.emplace(value, std::move(key));
    return reinterpret_cast<HKEY>(value);
  }
  std::optional<OpenKey> Find(HKEY handle) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto found = keys_.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == keys_.end()) return std::nullopt;
    return found->second;
  }
  bool Remove(HKEY handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    return keys_.erase(reinterpret_cast<ULONG_PTR>(handle)) == 1;
  }

 private:
  mutable std::mutex mutex_;
  std::map<ULONG_PTR, OpenKey> keys_;
  ULONG_PTR next_ = 0x10000;
};

// Never destroyed, so that keys closed by the destructors of other static objects at exit still find it.
HandleTable& Handles() {
  static HandleTable* const table = new HandleTable;
  return *table;
}

REGSAM Rights(REGSAM access) {
  REGSAM rights = access;
  if (access & (kMaximumAllowed | kGenericAll)) rights |= KEY_ALL_ACCESS;
  if (access & kGenericRead) rights |= KEY_READ;
  if (access & kGenericWrite) rights |= KEY_WRITE;
  return rights;
}

bool Allows(const OpenKey& key, REGSAM right) { return (key.rights & right) == right; }

LONG Resolve(HKEY handle, OpenKey& out) {
  if (handle == HKEY_CURRENT_USER || handle == HKEY_LOCAL_MACHINE) {
    out = OpenKey{handle == HKEY_CURRENT_USER ? Root::CurrentUser : Root::LocalMachine, {}, KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  std::optional<OpenKey> found = Handles().Find(handle);
  if (!found) return ERROR_INVALID_HANDLE;
  out = std::move(*found);
  return ERROR_SUCCESS;
}

// The names of a subkey path; a null or empty path is the key itself. A path may not begin with a backslash;
// doubled and trailing ones separate nothing, as Windows parses them.
LONG SplitPath(LPCSTR subKey, std::vector<std::string>& names) {
  names.clear();
  if (subKey == nullptr || *subKey == '\0') return ERROR_SUCCESS;
  std::string_view path(subKey);
  if (path.front() == '\\') return ERROR_BAD_PATHNAME;
  while (!path.empty()) {
    size_t slash = path.find('\\');
    std::string_view name = path.substr(0, slash);
    if (name.size() > kMaxKeyName) return ERROR_INVALID_PARAMETER;
    if (!name.empty()) names.emplace_back(name);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return ERROR_SUCCESS;
}

std::vector<std::string> Joined(const std::vector<std::string>& path, const std::vector<std::string>& more) {
  std::vector<std::string> joined = path;
  joined.insert(joined.end(), more.begin(), more.end());
  return joined;
}

struct HiveFiles {
  std::string folder;
  std::string data;
  std::string lock;
  const char* title;
};

HiveFiles FilesOf(Root root) {
  HiveFiles files;
  files.folder = qor::win::ProfileFolder();
  const char* name = root == Root::CurrentUser ? "HKCU" : "HKLM";
  files.data = files.folder + "/" + name + ".reg";
  files.lock = files.folder + "/" + name + ".lock";
  files.title = root == Root::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
  return files;
}

using Change = std::function<LONG(Key&)>;

// The root's file as it is on the disk: its bytes (empty for a missing file, `exists` false) and its keys.
LONG LoadFile(const HiveFiles& files, std::string& bytes, bool& exists, Key& tree) {
  bytes.clear();
  DWORD error = atomic_file::ReadAll(files.data, bytes);
  exists = error == ERROR_SUCCESS;
  if (error == ERROR_FILE_NOT_FOUND) {
    tree = Key();
    return ERROR_SUCCESS;
  }
  if (error != ERROR_SUCCESS) return static_cast<LONG>(error);
  std::optional<Key> parsed = qor::win::registry::Parse(bytes);
  if (!parsed) return static_cast<LONG>(ERROR_BADDB);
  tree = std::move(*parsed);
  return ERROR_SUCCESS;
}

// Reads, changes and writes the root's file under its exclusive lock; the file is replaced only when the changes
// change it. A change that fails stops the rest (`keepGoing` false: nothing is written) or is left out (true: the
// others are written and its error is answered).
LONG WriteChanges(const HiveFiles& files, const std::vector<const Change*>& changes, bool keepGoing) {
  std::error_code failed;
  std::filesystem::create_directories(files.folder, failed);
  if (failed) return static_cast<LONG>(atomic_file::ErrorFromErrno(failed.value()));
  atomic_file::Lock lock;
  if (DWORD error = atomic_file::Lock::OnFile(files.lock, atomic_file::Lock::Kind::Exclusive, lock)) {
    return static_cast<LONG>(error);
  }
  std::string bytes;
  bool exists = false;
  Key tree;
  if (LONG error = LoadFile(files, bytes, exists, tree)) return error;
  LONG leftOut = ERROR_SUCCESS;
  for (const Change* change : changes) {
    if (LONG error = (*change)(tree)) {
      if (!keepGoing) return error;
      if (leftOut == ERROR_SUCCESS) leftOut = error;
    }
  }
  std::string text = qor::win::registry::Format(tree, files.title);
  if (exists && text == bytes) return leftOut;  // nothing changes: the file stays as it is
  if (LONG error = static_cast<LONG>(atomic_file::Replace(files.data, text))) return error;
  return leftOut;
}

// The changes of one root gathered by the thread's settings batch, written together at its commit.
class PendingHive final : public qor::win::settings_batch::PendingFile {
 public:
  explicit PendingHive(HiveFiles files) : files_(std::move(files)) {}

  static std::string NameOf(const HiveFiles& files) { return "registry:" + files.data; }
  static PendingHive* Find(const HiveFiles& files) {
    return static_cast<PendingHive*>(qor::win::settings_batch::Find(NameOf(files)));
  }
  static PendingHive& FindOrAdd(const HiveFiles& files) {
    return static_cast<PendingHive&>(qor::win::settings_batch::FindOrAdd(
        NameOf(files), [&files] { return std::make_unique<PendingHive>(files); }));
  }

  // The changes on a tree read from the file: a change that no longer applies is passed over.
  void Apply(Key& tree) const {
    for (const Change& change : changes_) change(tree);
  }
  void Add(Change change) { changes_.push_back(std::move(change)); }

  DWORD Commit() override {
    std::vector<const Change*> changes;
    for (const Change& change : changes_) changes.push_back(&change);
    return static_cast<DWORD>(WriteChanges(files_, changes, true));
  }

 private:
  HiveFiles files_;
  std::vector<Change> changes_;
};

// The root's keys as this thread sees them: the file as it holds them now (a missing file is an empty root), with
// the changes a settings batch gathered for it.
LONG Load(const HiveFiles& files, Key& tree) {
  std::string bytes;
  bool exists = false;
  if (LONG error = LoadFile(files, bytes, exists, tree)) return error;
  if (const PendingHive* pending = PendingHive::Find(files)) pending->Apply(tree);
  return ERROR_SUCCESS;
}

// Changes the root's file (see WriteChanges), or, while a settings batch gathers on this thread, checks the change
// on the keys as the thread sees them and gathers it when it changes something. `change` owns what it uses: a
// gathered one runs again at the commit.
LONG Modify(Root root, Change change) {
  HiveFiles files = FilesOf(root);
  if (!qor::win::settings_batch::Gathering()) return WriteChanges(files, {&change}, false);
  Key tree;
  if (LONG error = Load(files, tree)) return error;
  const std::string before = qor::win::registry::Format(tree, files.title);
  if (LONG error = change(tree)) return error;
  if (qor::win::registry::Format(tree, files.title) != before) PendingHive::FindOrAdd(files).Add(std::move(change));
  return ERROR_SUCCESS;
}

// A handle's key as the file holds it now, checked for the right the call needs.
struct Current {
  OpenKey open;
  Key tree;
  Key* key = nullptr;
};

LONG Read(HKEY handle, REGSAM right, Current& current) {
  if (LONG error = Resolve(handle, current.open)) return error;
  if (!Allows(current.open, right)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
  if (LONG error = Load(FilesOf(current.open.root), current.tree)) return error;
  current.key = current.tree.Walk(current.open.path);
  return current.key != nullptr ? ERROR_SUCCESS : static_cast<LONG>(ERROR_KEY_DELETED);
}

bool Terminated(const std::string& data) { return !data.empty() && data.back() == '\0'; }

// The bytes a read hands out: a REG_SZ or REG_EXPAND_SZ stored without its terminating zero reads back with it
// (counted in the size), as Windows stores one that its caller forgot to count.
std::string Delivered(const Value& value) {
  if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && !Terminated(value.data)) {
    return value.data + std::string(1, '\0');
  }
  return value.data;
}

bool Fits(const std::string& bytes, LPBYTE data, LPDWORD size) { return data == nullptr || *size >= bytes.size(); }

// Copies the data that fits (see Fits) and reports its size; a REG_MULTI_SZ stored without its final zero gets one
// after it when the buffer has room (not counted).
void CopyData(const Value& value, const std::string& bytes, LPBYTE data, LPDWORD size) {
  if (data != nullptr) {
    std::memcpy(data, bytes.data(), bytes.size());
    if (value.type == REG_MULTI_SZ && !Terminated(bytes) && *size > bytes.size()) data[bytes.size()] = 0;
  }
  if (size != nullptr) *size = static_cast<DWORD>(bytes.size());
}

bool NameFits(const std::string& name, LPDWORD outSize) { return name.size() + 1 <= *outSize; }

void CopyName(const std::string& name, LPSTR out, LPDWORD outSize) {
  std::memcpy(out, name.c_str(), name.size() + 1);
  *outSize = static_cast<DWORD>(name.size());
}

// Deletes the key `names` leads to below the handle's key: with `wholeTree` everything below it too, else only a
// key without subkeys; with `keepKey` only its values and subkeys.
LONG Delete(HKEY handle, const std::vector<std::string>& names, bool wholeTree, bool keepKey) {
  OpenKey base;
  if (LONG error = Resolve(handle, base)) return error;
  std::vector<std::string> path = Joined(base.path, names);
  if (path.empty() && !keepKey) return static_cast<LONG>(ERROR_ACCESS_DENIED);
  Change change = [basePath = base.path, path, wholeTree, keepKey](Key& root) -> LONG {
    if (root.Walk(basePath) == nullptr) return static_cast<LONG>(ERROR_KEY_DELETED);
    Key* target = root.Walk(path);
    if (target == nullptr) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    if (keepKey) {
      *target = Key();
      return ERROR_SUCCESS;
    }
    if (!wholeTree && !target->subkeys.empty()) return static_cast<LONG>(ERROR_ACCESS_DENIED);
    Key* parent = root.Walk(std::vector<std::string>(path.begin(), path.end() - 1));
    parent->subkeys.erase(parent->subkeys.find(path.back()));
    return ERROR_SUCCESS;
  };
  // Look first, so that a delete with nothing to delete writes nothing.
  Key tree;
  if (LONG error = Load(FilesOf(base.root), tree)) return error;
  if (LONG error = change(tree)) return error;
  return Modify(base.root, std::move(change));
}

}  // namespace

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, const SECURITY_ATTRIBUTES*,
                        PHKEY result, LPDWORD disposition) {
  if (result == nullptr) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  OpenKey base;
  if (LONG error = Resolve(key, base)) return error;
  std::vector<std::string> names;
  if (LONG error = SplitPath(subKey, names)) return error;
  Key tree;
  if (LONG error = Load(FilesOf(base.root), tree)) return error;
  Key* parent = tree.Walk(base.path);
  if (parent == nullptr) return static_cast<LONG>(ERROR_KEY_DELETED);
  // The rights of the parent's handle do not matter, as on Windows, which checks the key itself.
  const bool made = parent->Walk(names) == nullptr;
  if (made) {
    LONG error = Modify(base.root, [basePath = base.path, names](Key& root) -> LONG {
      Key* at = root.Walk(basePath);
      if (at == nullptr) return static_cast<LONG>(ERROR_KEY_DELETED);
      for (const std::string& name : names) at = &at->Subkey(name);
      return ERROR_SUCCESS;
    });
    if (error != ERROR_SUCCESS) return error;
  }
  *result = Handles().Add(OpenKey{base.root, Joined(base.path, names), Rights(access)});
  if (disposition != nullptr) *disposition = made ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegCreateKeyExA(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  if (result == nullptr) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  std::vector<std::string> names;
  if (LONG error = SplitPath(subKey, names)) return error;
  Current current;
  if (LONG error = Read(key, 0, current)) return error;
  if (current.key->Walk(names) == nullptr) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  *result = Handles().Add(OpenKey{current.open.root, Joined(current.open.path, names), Rights(access)});
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyExA(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LSTATUS RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  return Handles().Remove(key) ? ERROR_SUCCESS : static_cast<LONG>(ERROR_INVALID_HANDLE);
}

LSTATUS RegFlushKey(HKEY key) {
  OpenKey open;
  return Resolve(key, open);
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (data != nullptr && size == nullptr) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  Current current;
  if (LONG error = Read(key, KEY_QUERY_VALUE, current)) return error;
  const Value* value = current.key->FindValue(valueName != nullptr ? valueName : "");
  if (value == nullptr) {
    if (data == nullptr && size != nullptr) *size = 0;
    return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
  }
  std::string bytes = Delivered(*value);
  if (type != nullptr) *type = value->type;
  if (!Fits(bytes, data, size)) {
    *size = static_cast<DWORD>(bytes.size());
    return static_cast<LONG>(ERROR_MORE_DATA);
  }
  CopyData(*value, bytes, data, size);
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (data == nullptr && size > 0) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  std::string name = valueName != nullptr ? valueName : "";
  if (name.size() > kMaxValueName) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  OpenKey open;
  if (LONG error = Resolve(key, open)) return error;
  if (!Allows(open, KEY_SET_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
  std::string bytes(reinterpret_cast<const char*>(data), data != nullptr ? size : 0);
  return Modify(open.root, [path = open.path, name, type, bytes](Key& root) -> LONG {
    Key* target = root.Walk(path);
    if (target == nullptr) return static_cast<LONG>(ERROR_KEY_DELETED);
    if (Value* value = target->FindValue(name)) {
      value->type = type;
      value->data = bytes;
    } else {
      target->values.push_back(Value{name, type, bytes});
    }
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR valueName) {
  std::string name = valueName != nullptr ? valueName : "";
  OpenKey open;
  if (LONG error = Resolve(key, open)) return error;
  if (!Allows(open, KEY_SET_VALUE)) return static_cast<LONG>(ERROR_ACCESS_DENIED);
  Change change = [path = open.path, name](Key& root) -> LONG {
    Key* target = root.Walk(path);
    if (target == nullptr) return static_cast<LONG>(ERROR_KEY_DELETED);
    Value* value = target->FindValue(name);
    if (value == nullptr) return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    target->values.erase(target->values.begin() + (value - target->values.data()));
    return ERROR_SUCCESS;
  };
  Key tree;
  if (LONG error = Load(FilesOf(open.root), tree)) return error;
  if (LONG error = change(tree)) return error;
  return Modify(open.root, std::move(change));
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  if (subKey == nullptr) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  std::vector<std::string> names;
  if (LONG error = SplitPath(subKey, names)) return error;
  return Delete(key, names, false, false);
}

LSTATUS RegDeleteTreeA(HKEY key, LPCSTR subKey) {
  std::vector<std::string> names;
  if (LONG error = SplitPath(subKey, names)) return error;
  return Delete(key, names, true, names.empty());
}

LSTATUS SHDeleteKeyA(HKEY key, LPCSTR subKey) {
  std::vector<std::string> names;
  if (LONG error = SplitPath(subKey, names)) return error;
  return Delete(key, names, true, false);
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR keyClass,
                      LPDWORD classSize, FILETIME* lastWriteTime) {
  if (name == nullptr || nameSize == nullptr) return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  Current current;
  if (LONG error = Read(key, KEY_ENUMERATE_SUB_KEYS, current)) return error;
  if (index >= current.key->subkeys.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
  const std::string& found = std::next(current.key->subkeys.begin(), index)->first;
  if (!NameFits(found, nameSize)) return static_cast<LONG>(ERROR_MORE_DATA);
  CopyName(found, name, nameSize);
  if (keyClass != nullptr && classSize != nullptr && *classSize > 0) keyClass[0] = '\0';
  if (classSize != nullptr) *classSize = 0;
  if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LSTATUS RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
  return RegEnumKeyExA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD, LPDWORD type,
                      LPBYTE data, LPDWORD dataSize) {
  if (valueName == nullptr || valueNameSize == nullptr || (data != nullptr && dataSize == nullptr)) {
    return static_cast<LONG>(ERROR_INVALID_PARAMETER);
  }
  Current current;
  if (LONG error = Read(key, KEY_QUERY_VALUE, current)) return error;
  if (index >= current.key->values.size()) return static_cast<LONG>(ERROR_NO_MORE_ITEMS);
  const Value& value = current.key->values[index];
  // Too small a name buffer, too small a data buffer or both: the type and the data size needed are written, the
  // name, its size and the data are left as they were.
  std::string bytes = Delivered(value);
  if (type != nullptr) *type = value.type;
  if (!NameFits(value.name, valueNameSize) || !Fits(bytes, data, dataSize)) {
    if (dataSize != nullptr) *dataSize = static_cast<DWORD>(bytes.size());
    return static_cast<LONG>(ERROR_MORE_DATA);
  }
  CopyName(value.name, valueName, valueNameSize);
  CopyData(value, bytes, data, dataSize);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptorSize, FILETIME* lastWriteTime) {
  Current current;
  if (LONG error = Read(key, KEY_QUERY_VALUE, current)) return error;
  const Key& found = *current.key;
  DWORD longestKey = 0, longestName = 0, longestData = 0;
  for (const auto& [name, subkey] : found.subkeys) longestKey = std::max(longestKey, static_cast<DWORD>(name.size()));
  for (const Value& value : found.values) {
    longestName = std::max(longestName, static_cast<DWORD>(value.name.size()));
    longestData = std::max(longestData, static_cast<DWORD>(Delivered(value).size()));
  }
  if (keyClass != nullptr && classSize != nullptr && *classSize > 0) keyClass[0] = '\0';
  if (classSize != nullptr) *classSize = 0;
  if (subKeys != nullptr) *subKeys = static_cast<DWORD>(found.subkeys.size());
  if (maxSubKeyLength != nullptr) *maxSubKeyLength = longestKey;
  if (maxClassLength != nullptr) *maxClassLength = 0;
  if (values != nullptr) *values = static_cast<DWORD>(found.values.size());
  if (maxValueNameLength != nullptr) *maxValueNameLength = longestName;
  if (maxValueLength != nullptr) *maxValueLength = longestData;
  if (securityDescriptorSize != nullptr) *securityDescriptorSize = 0;
  if (lastWriteTime != nullptr) *lastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

// The shell's folder chooser, answered through the UI driver, the "folder" script step, and the item identifier
// lists it answers with.
#include <cstring>
#include <string>

#include "common_dialog_internal.h"
#include "win/common_dialogs.h"
#include "win/message_queue.h"
#include "win/ole.h"
#include "win/path.h"
#include "win/ui_driver.h"
#include "win/ui_script.h"

namespace qor::win::user {
namespace {

// Asks the UI driver for a folder and returns it as an item identifier list that holds the path
// itself. SHBrowseForFolderA repeats the prompt until the answer names an existing folder, the
// driver cancels or the attempts run out; MakeList then packs the path. SHGetPathFromIDListA reads
// it back through PathOf, and the caller releases the list with ILFree.
constexpr int kMaxAttempts = 64;
// Every list this layer makes starts its one item with these bytes, then the path and its null.
constexpr char kTag[4] = {'Q', 'O', 'R', 'P'};

// "folder <path>"; "folder cancel" cancels.
[[maybe_unused]] const bool kStepRegistered = [] {
  RegisterUiStepKind("folder", {1, 1, nullptr});
  return true;
}();

PIDLIST_ABSOLUTE MakeList(const std::string& path) {
  // The item is its own size, the tag, the path and the path's null: "C:\a" takes 2 + 4 + 4 + 1 =
  // 11 bytes, and the end mark makes the block 13.
  size_t item = sizeof(USHORT) + sizeof kTag + path.size() + 1;
  // The size field has 16 bits, so a longer path cannot be described.
  if (item > 0xFFFF) return nullptr;
  // CoTaskMemAlloc is the pair of the CoTaskMemFree in ILFree; memory from elsewhere must not be
  // put in its place.
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(item + sizeof(USHORT)));
  if (!bytes) return nullptr;
  auto cb = static_cast<USHORT>(item);
  std::memcpy(bytes, &cb, sizeof cb);
  std::memcpy(bytes + sizeof cb, kTag, sizeof kTag);
  std::memcpy(bytes + sizeof cb + sizeof kTag, path.c_str(), path.size() + 1);
  // An item of size zero ends the list.
  USHORT end = 0;
  std::memcpy(bytes + item, &end, sizeof end);
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

// The path a list of this layer holds; false for any other list.
bool PathOf(PCIDLIST_ABSOLUTE pidl, std::string* path) {
  if (!pidl) return false;
  const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
  USHORT cb = 0;
  std::memcpy(&cb, bytes, sizeof cb);
  // The size is tested before the tag, so the comparison reads only bytes the item claims to have.
  // The 1 is room for the null of an empty path.
  if (cb < sizeof cb + sizeof kTag + 1 || std::memcmp(bytes + sizeof cb, kTag, sizeof kTag) != 0) return false;
  const auto* text = reinterpret_cast<const char*>(bytes + sizeof cb + sizeof kTag);
  size_t room = cb - sizeof cb - sizeof kTag;
  size_t length = strnlen(text, room);
  // No null was found inside the item, so the text has no end there and the list is refused.
  if (length == room) return false;
  path->assign(text, length);
  return true;
}

}  // namespace
}  // namespace qor::win::user

PIDLIST_ABSOLUTE SHBrowseForFolderA(LPBROWSEINFOA info) {
  using namespace qor::win;
  using namespace qor::win::user;
  if (!info) return nullptr;
  PromptRequest request;
  request.kind = "folder";
  request.owner = info->hwndOwner;
  request.title = info->lpszTitle ? info->lpszTitle : "Browse For Folder";
  // A root list made elsewhere is not an error; the prompt just does not mention a root.
  if (std::string root; PathOf(info->pidlRoot, &root)) request.details.push_back("root " + root);
  PumpMessages();
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    PromptAnswer answer = AskDriver(request);
    if (!answer.accepted || answer.values.empty()) return nullptr;
    std::string path = JoinPath(CurrentFolder(), answer.values[0]);
    if (!IsFolder(path)) {
      RefuseAnswer(request, "no such folder");
      continue;
    }
    if (info->pszDisplayName) {
      std::string trimmed = path;
      while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/')) trimmed.pop_back();
      std::string name(FileNameOf(trimmed));
      // A root such as "\" has no last part, so the root itself is shown.
      if (name.empty()) name = trimmed;
      size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
      std::memcpy(info->pszDisplayName, name.data(), n);
      info->pszDisplayName[n] = '\0';
    }
    return MakeList(path);
  }
  return nullptr;
}

BOOL SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR path) {
  if (!path) return FALSE;
  std::string text;
  // The API gives no buffer size, so the caller's buffer must hold MAX_PATH characters, null
  // included. On failure it gets an empty string.
  if (!qor::win::user::PathOf(pidl, &text) || text.size() >= MAX_PATH) {
    path[0] = '\0';
    return FALSE;
  }
  std::memcpy(path, text.c_str(), text.size() + 1);
  return TRUE;
}

void ILFree(ITEMIDLIST* pidl) { CoTaskMemFree(pidl); }

#include "win/settings_batch.h"

#include <string>
#include <utility>
#include <vector>

#include "settings_batch_files.h"

namespace qor::win {
namespace settings_batch {

// The gathered files in the order they were first written.
class Files {
 public:
  std::vector<std::pair<std::string, std::unique_ptr<PendingFile>>> files;
  DWORD refused = ERROR_SUCCESS;  // the first write refused at once since the last commit
};

namespace {

// The files of the batch that gathers this thread's writes (the outermost one that lives), or null.
thread_local Files* gathering = nullptr;

}  // namespace

bool Gathering() { return gathering != nullptr; }

void NoteRefusedWrite(DWORD error) {
  if (gathering != nullptr && gathering->refused == ERROR_SUCCESS) gathering->refused = error;
}

PendingFile* Find(const std::string& name) {
  if (gathering == nullptr) return nullptr;
  for (auto& [fileName, file] : gathering->files) {
    if (fileName == name) return file.get();
  }
  return nullptr;
}

PendingFile& FindOrAdd(const std::string& name, const std::function<std::unique_ptr<PendingFile>()>& make) {
  if (PendingFile* found = Find(name)) return *found;
  gathering->files.emplace_back(name, make());
  return *gathering->files.back().second;
}

}  // namespace settings_batch

SettingsWriteBatch::SettingsWriteBatch() {
  if (settings_batch::gathering != nullptr) return;  // joins the batch that gathers already
  files_ = std::make_unique<settings_batch::Files>();
  settings_batch::gathering = files_.get();
}

SettingsWriteBatch::~SettingsWriteBatch() {
  if (files_ == nullptr) return;
  Commit();
  settings_batch::gathering = nullptr;
}

DWORD SettingsWriteBatch::Commit() {
  if (files_ == nullptr) return ERROR_SUCCESS;
  // The files leave the batch before they are written: their own reads see the disk, and nothing they do is
  // gathered again.
  auto files = std::move(files_->files);
  files_->files.clear();
  settings_batch::gathering = nullptr;
  DWORD first = files_->refused;
  files_->refused = ERROR_SUCCESS;
  for (auto& [name, file] : files) {
    const DWORD error = file->Commit();
    if (first == ERROR_SUCCESS) first = error;
  }
  settings_batch::gathering = files_.get();
  return first;
}

}  // namespace qor::win

// The files a settings batch gathers changes for (private to the platform library): the profile functions and the
// registry each keep their own kind of pending file in the batch that gathers on the calling thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win/types.h"

namespace qor::win::settings_batch {

// One file's gathered changes.
class PendingFile {
 public:
  virtual ~PendingFile() = default;
  // Applies the changes to the file as it is now and replaces it once when they change it: ERROR_SUCCESS, or why
  // the file was left as it was (or, for a change left out, that change's error).
  virtual DWORD Commit() = 0;
};

// True while a batch gathers the calling thread's writes.
bool Gathering();
// A write of a value that was refused at once while the thread's batch gathers (a file that cannot be made, read
// or written, a text the file cannot hold): the batch's Commit answers its error when nothing worse came after.
void NoteRefusedWrite(DWORD error);
// The pending file named `name` (its kind and its host path) in the batch gathering on this thread; null when there
// is none, or no batch gathers.
PendingFile* Find(const std::string& name);
// The same, made by `make` (and kept after the files gathered before) when missing. Only while Gathering().
PendingFile& FindOrAdd(const std::string& name, const std::function<std::unique_ptr<PendingFile>()>& make);

}  // namespace qor::win::settings_batch

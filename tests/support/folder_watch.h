// What a program does to the files of a folder, watched from outside while it runs (Linux inotify): how often each
// file is opened, replaced (another file renamed onto it) and written in place. For the tests that a command reads
// each settings file once and writes it once, whatever its size.
#pragma once

#include <map>
#include <string>

namespace qor::test {

struct FileUse {
  int opened = 0;
  int replaced = 0;
  int writtenInPlace = 0;
};

class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool watching() const { return fd_ >= 0 && watch_ >= 0; }
  // Whether the watch lost events (its queue ran over): the counts are then not whole.
  bool overflowed() const { return overflowed_; }

  // The events queued since the watch began (or since the last call), by file name.
  std::map<std::string, FileUse> Take();

 private:
  int fd_;
  int watch_ = -1;
  bool overflowed_ = false;
};

// Each file named in the folder `namesFrom` (a profile's own files: a replacement's new file and lock files are
// others) that `uses` holds was, for each of the `dialogs` a command showed one after another, opened at most twice
// (the dialog's one reading, and the reading under the lock of its one replacement) and replaced at most once; and
// never written in place.
void ExpectEachFileReadOnceAndWrittenOnce(const std::map<std::string, FileUse>& uses, const std::string& namesFrom,
                                          int dialogs = 1);

}  // namespace qor::test

/*
 * Counts what inotify reports for the entries of one folder: the constructor opens the queue, Take
 * drains it into counts by file name, and the last function holds such counts against a limit per
 * dialog.
 */
#include "support/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace qor::test {

// Non-blocking, so that the read in Take ends once the queue is empty instead of waiting for
// another event.
FolderWatch::FolderWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ >= 0) watch_ = inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_MOVED_TO | IN_CLOSE_WRITE);
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

std::map<std::string, FileUse> FolderWatch::Take() {
  std::map<std::string, FileUse> uses;
  alignas(inotify_event) std::array<char, 64 * 1024> buffer{};
  for (ssize_t got; (got = read(fd_, buffer.data(), buffer.size())) > 0;) {
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      // Events vary in size: len is the room the name takes, 0 for one without a name, such as an
      // overflow.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) overflowed_ = true;
      if (event->len == 0) continue;
      FileUse& use = uses[event->name];
      if ((event->mask & IN_OPEN) != 0) ++use.opened;
      if ((event->mask & IN_MOVED_TO) != 0) ++use.replaced;
      if ((event->mask & IN_CLOSE_WRITE) != 0) ++use.writtenInPlace;
    }
  }
  return uses;
}

void ExpectEachFileReadOnceAndWrittenOnce(const std::map<std::string, FileUse>& uses, const std::string& namesFrom,
                                          int dialogs) {
  for (const auto& file : std::filesystem::directory_iterator(namesFrom)) {
    const std::string name = file.path().filename();
    const auto use = uses.find(name);
    if (use == uses.end()) continue;
    // With dialogs = 2 a file may be opened four times.
    EXPECT_LE(use->second.opened, 2 * dialogs) << name;
    EXPECT_LE(use->second.replaced, dialogs) << name;
    EXPECT_EQ(use->second.writtenInPlace, 0) << name;
  }
}

}  // namespace qor::test

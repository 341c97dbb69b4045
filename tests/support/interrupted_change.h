// A database file holding an interrupted change, as a writer killed in the middle of a long change leaves it: its
// journal (the "-journal" file beside it, with the pages as they were) is "hot", and the file already holds some of
// the change's pages. The next connection that may write the file takes the change back from the journal before it
// reads anything; one that may not cannot read the file at all. Made by a forked child that changes every
// definition with a cache too small to hold the change (so that SQLite writes changed pages into the file before
// the commit) and ends without a commit. Header only; the caller links SQLite.
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace qor::test {

// Leaves an interrupted change in the database file; true when its journal is there and hot (its first byte, the
// journal's magic, is not zero: SQLite writes it once it has synced the journal, before the file's first page).
inline bool LeaveInterruptedChange(const std::string& path) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    sqlite3* db = nullptr;
    const bool changed = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                         sqlite3_exec(db,
                                      "PRAGMA cache_size = 1; BEGIN; "
                                      "UPDATE definitions SET groups = zeroblob(length(groups)); "
                                      "UPDATE records SET name = 'interrupted'",
                                      nullptr, nullptr, nullptr) == SQLITE_OK;
    // Ended as a killed writer ends: no commit, no rollback, the journal left.
    ::_exit(changed ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  std::ifstream journal(path + "-journal", std::ios::binary);
  char first = 0;
  return journal.get(first) && first != 0;
}

}  // namespace qor::test

// Who has a database file open. Every object of the library marks its file open for as long as it has it: a shared
// lock on one byte of the file (kMarkByte, beyond the bytes SQLite locks), an open file description lock of Linux
// (F_OFD_SETLK) on a descriptor of the mark's own, which only that descriptor's close or an unlock ends. A program
// that would replace the file (a product export renames its new file over it) takes that byte for itself first:
// it gets it only while no object of the library has the file open, however idle, in this process or another,
// and of any user; while it holds it, no object opens the file (an open waits for it, as for a file another
// program writes, and opens the file that replaced it once it is free).
//
// Closing any descriptor of a file lets go of every POSIX record lock this process holds on it, which is how SQLite
// locks: a mark's descriptor closed while a connection of this process is in a transaction on the file would take
// that connection's locks away. So a mark lets go of its byte at once but closes its descriptor only when this
// process holds no lock on SQLite's bytes of the file (the kernel's list of locks, /proc/locks; without it, no lock
// of anyone, a look with F_OFD_GETLK); until then the descriptor waits, without a lock, in this process's list of
// descriptors to close, which each later mark's start and end goes through again (meanwhile a replace sees the
// file open in this process).
//
// Not done: a program that is no object of this library (the sqlite3 shell) marks nothing: it is seen by its locks
// on SQLite's bytes while it reads or writes, and, idle, by its descriptor of the file only when it is a process of
// this user (OpenInAnotherProcess); a file system without open file description locks marks nothing either (an open
// goes on unmarked, a replace finds no mark); another thread of this process taking SQLite's lock on the file
// between the look and the close of a descriptor.
#pragma once

#include <memory>
#include <string>

namespace qor::itemdb {

class OpenMark {
 public:
  // The byte marked: the first after SQLite's lock bytes (its pending, reserved and shared bytes take the 512 bytes
  // from 0x40000000). A lock is advisory: it reads and writes nothing there.
  static constexpr long kMarkByte = 0x40000000L + 512;

  // Marks the file at the host path open. While a program replacing the file holds it, tries again every few
  // milliseconds for at most `waitMs` (real time); once it has the mark it checks that the path still names the
  // file marked, and marks the file now there when it does not. Null with the errno in `error` when the file cannot
  // be opened to be marked (ENOENT, EACCES, ...), EAGAIN when the replacing program held it throughout.
  static std::unique_ptr<OpenMark> Share(const std::string& hostPath, int waitMs, int& error);

  // Takes the file at the host path for replacing it, without waiting: null with `error` EAGAIN while an object of
  // the library has the file open, or the errno of a file that cannot be opened (ENOENT: none there). A file this
  // process may only read is looked at and not held (nothing keeps an object from opening it between the look and
  // the replace).
  static std::unique_ptr<OpenMark> TakeForReplacing(const std::string& hostPath, int& error);

  // How other processes hold the file through SQLite's locks now (a look at its lock bytes; this process's own
  // locks are not seen): a writer (its reserved, pending or exclusive lock), a reader (a shared lock only: a program
  // in a read transaction, whose end a commit waits for), or none. None for a file system without such locks.
  enum class Hold { kNone, kReading, kWriting };
  Hold OthersHold() const;

  // Whether another process of this user has the file open (a descriptor of it, however idle: the sqlite3 shell
  // between two queries), as the process table shows it; processes of other users are not seen.
  bool OpenInAnotherProcess() const;

  // Whether the path still names the file marked; false when it names another file or none (removed, moved).
  bool Names(const std::string& hostPath) const;

  // Lets go of the byte; the descriptor is closed as the header says.
  ~OpenMark();
  OpenMark(const OpenMark&) = delete;
  OpenMark& operator=(const OpenMark&) = delete;

 private:
  explicit OpenMark(int descriptor) : descriptor_(descriptor) {}

  int descriptor_;
};

}  // namespace qor::itemdb

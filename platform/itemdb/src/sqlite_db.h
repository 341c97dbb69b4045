// A thin owner of an SQLite connection and its statements. Every failure of SQLite is thrown as SqlError, which
// the operations of the item database turn into their result codes at their boundary.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "itemdb/bytes.h"

namespace qor::itemdb {

class Connection;

// How long an operation waits for a file another program holds before it answers that it is busy (milliseconds).
constexpr int kBusyWaitMs = 2000;

class SqlError : public std::runtime_error {
 public:
  // `connection`: the connection whose call failed (null: none, a failure of the program's own); `path` its file.
  SqlError(int code, const std::string& message, const Connection* connection = nullptr, std::string path = {})
      : std::runtime_error(message), code_(code), connection_(connection), path_(std::move(path)) {}
  // The primary SQLite result code (SQLITE_CONSTRAINT, SQLITE_NOTADB, ...).
  int code() const { return code_ & 0xFF; }
  int extendedCode() const { return code_; }
  // Which connection failed, where two take part (a transfer between two files). Compared only: a connection that
  // failed as it was made is gone by the time its error is read.
  const Connection* connection() const { return connection_; }
  // The file of that connection (host path); empty for none.
  const std::string& path() const { return path_; }

 private:
  int code_;
  const Connection* connection_;
  std::string path_;
};

// Whether the failure is another connection's hold on the file (a writer's lock), outlasting the busy wait.
inline bool IsBusy(const SqlError& e) { return e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED; }

// A prepared statement in use: binds, steps and reads columns. Reset (and its bindings cleared) when it goes out of
// scope, so a cached statement is ready for its next use.
class Statement {
 public:
  Statement(Connection& connection, sqlite3_stmt* statement, bool cached);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;

  // Parameters count from 1.
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  Statement& Bind(int index, double value);
  Statement& BindText(int index, std::string_view utf8);
  Statement& BindBlob(int index, const void* data, std::size_t size);
  Statement& BindBlob(int index, const Bytes& bytes) { return BindBlob(index, bytes.data(), bytes.size()); }
  Statement& BindNull(int index);
  // An id where 0 stands for none (a top-level record's parent, a product with no MQUE entry): NULL for 0.
  Statement& BindIdOrNull(int index, int id) { return id == 0 ? BindNull(index) : Bind(index, id); }

  // True while a row is there; false when the statement is done.
  bool Step();
  // Runs a statement that gives no rows.
  void Run();

  int ColumnCount() const { return sqlite3_column_count(statement_); }
  bool IsNull(int column) const;
  std::int64_t Int64(int column) const;
  int Int(int column) const { return static_cast<int>(Int64(column)); }
  double Real(int column) const;
  std::string Text(int column) const;  // as stored (UTF-8)
  Bytes Blob(int column) const;

 private:
  Connection* connection_;
  sqlite3_stmt* statement_;
  bool cached_;
};

class Connection {
 public:
  // Opens the file with the given sqlite3_open_v2 flags; throws SqlError when it cannot be opened.
  Connection(const std::string& path, int flags);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return db_; }
  bool readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }
  // The file, as the connection was given it.
  const std::string& path() const { return path_; }

  // A statement from the cache (prepared once per text); a second use while the first runs gets its own.
  Statement Prepare(const char* sql);
  // Runs one or more statements that give no rows.
  void Exec(const char* sql);
  // Outside a transaction of this connection: waits (the busy wait) for the file to be free for writing, and lets
  // it go at once; throws SqlError (busy) while another connection holds it. Inside one it does nothing.
  void WaitUntilWritable();
  // After a change that failed outside any transaction of this connection: reads the file once, so that SQLite
  // takes back from its journal what the change had written into the file before it failed (a full disk part way
  // through a commit leaves the file changed, with its journal "hot" beside it, until a connection reads it). Does
  // nothing inside a transaction or when there is no journal.
  void TakeBackInterrupted() const;
  // Whether the file was removed, moved or replaced under the connection since it was opened (its name now reaches
  // another file, or none).
  bool FileMoved() const;
  std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int Changes() const { return sqlite3_changes(db_); }

  // Throws SqlError for a result other than SQLITE_OK, SQLITE_ROW and SQLITE_DONE.
  void Check(int result) const;

 private:
  friend class Statement;
  void Return(sqlite3_stmt* statement);

  sqlite3* db_ = nullptr;
  std::string path_;
  struct CacheEntry {
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
  };
  std::map<std::string, CacheEntry, std::less<>> cache_;
};

// A savepoint: rolled back and released when it goes out of scope without Release, which leaves the connection in
// no transaction of its making (the outermost one, a transaction of its own, is rolled back whole).
class Savepoint {
 public:
  // When the lock is taken: at the first write (kAtFirstWrite), or at once (kWriteNow: the outermost one begins its
  // transaction with the write lock, waiting for it as any write does, and throws SqlError (busy) while another
  // program holds the file; inside a transaction of the caller's the lock is taken at its first write).
  enum class Lock { kAtFirstWrite, kWriteNow };
  explicit Savepoint(Connection& connection, Lock lock = Lock::kAtFirstWrite);
  ~Savepoint();
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  // Releases it: for the outermost one, the commit of its transaction (throws SqlError when the file is busy; the
  // destructor then rolls it back).
  void Release();

 private:
  Connection& connection_;
  bool outermost_;
  bool began_ = false;  // the outermost one began its transaction itself (BEGIN IMMEDIATE), which Release commits
  bool open_ = true;
};

}  // namespace qor::itemdb

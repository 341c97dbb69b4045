/*
 * Puts SQLite connections, statements and savepoints into objects whose destructors free or undo
 * what they hold, and turns failed calls into SqlError. Connection::Prepare lends out statements
 * from a cache kept by SQL text, and a Statement's destructor gives them back, so statements must
 * end before their connection does. Savepoint reads the connection's autocommit state to learn
 * whether it is the outermost, which decides how its work is undone. Destructors and clean-up
 * calls ignore failures, since they cannot report them.
 */
#include "sqlite_db.h"

#include <sys/stat.h>

namespace qor::itemdb {

Statement::Statement(Connection& connection, sqlite3_stmt* statement, bool cached)
    : connection_(&connection), statement_(statement), cached_(cached) {}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), statement_(other.statement_), cached_(other.cached_) {
  // Leaves the moved-from object with nothing to give back; otherwise both destructors would
  // return or finalize the same statement.
  other.statement_ = nullptr;
}

Statement::~Statement() {
  if (statement_ == nullptr) return;
  // A cached statement belongs to the connection, and finalizing it here would leave a dead
  // pointer in the cache.
  if (cached_) {
    connection_->Return(statement_);
  } else {
    sqlite3_finalize(statement_);
  }
}

Statement& Statement::Bind(int index, std::int64_t value) {
  connection_->Check(sqlite3_bind_int64(statement_, index, value));
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  connection_->Check(sqlite3_bind_double(statement_, index, value));
  return *this;
}

Statement& Statement::BindText(int index, std::string_view utf8) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may be gone by the time
  // of Step.
  connection_->Check(sqlite3_bind_text64(statement_, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::BindBlob(int index, const void* data, std::size_t size) {
  // SQLite binds a null data pointer as NULL, and an empty vector may have one. The address of
  // this byte with size 0 binds an empty blob instead, which a NOT NULL column accepts.
  static const std::uint8_t kEmpty = 0;
  connection_->Check(sqlite3_bind_blob64(statement_, index, size == 0 ? &kEmpty : data, size, SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::BindNull(int index) {
  connection_->Check(sqlite3_bind_null(statement_, index));
  return *this;
}

bool Statement::Step() {
  int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  connection_->Check(result);
  return false;
}

void Statement::Run() {
  // Rows the statement gives after all are passed over until it is done.
  while (Step()) {
  }
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::int64_t Statement::Int64(int column) const { return sqlite3_column_int64(statement_, column); }

double Statement::Real(int column) const { return sqlite3_column_double(statement_, column); }

// The text is fetched before its size, as fetching may convert the column. NULL reads as an empty
// string; IsNull tells the two apart.
std::string Statement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  int size = sqlite3_column_bytes(statement_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

Bytes Statement::Blob(int column) const {
  const void* data = sqlite3_column_blob(statement_, column);
  int size = sqlite3_column_bytes(statement_, column);
  // SQLite gives a null pointer for an empty blob as well as for NULL, so both come back empty.
  if (data == nullptr || size <= 0) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return Bytes(bytes, bytes + size);
}

Connection::Connection(const std::string& path, int flags) : path_(path) {
  int result = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (result != SQLITE_OK) {
    // A failed open usually still gives a handle, which holds the error and has to be closed. The
    // message is copied before the close, and the close is done here because the destructor does
    // not run when the constructor throws.
    if (db_ != nullptr) result = sqlite3_extended_errcode(db_);
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw SqlError(result, message, this, path_);
  }
  // From here on results carry the detailed reason, which SqlError::code() masks off: 2067 (a
  // UNIQUE violation) & 0xFF is 19, SQLITE_CONSTRAINT.
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyWaitMs);
}

Connection::~Connection() {
  // Finalizes lent statements too, so a Statement outliving the connection would hand back a dead
  // pointer.
  for (auto& [text, entry] : cache_) sqlite3_finalize(entry.statement);
  sqlite3_close_v2(db_);
}

// The second half of the message is that of the connection's latest failed call, so this has to
// follow the call directly, with no other SQLite call between.
void Connection::Check(int result) const {
  if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE) return;
  throw SqlError(result, std::string(sqlite3_errstr(result)) + ": " + sqlite3_errmsg(db_), this, path_);
}

Statement Connection::Prepare(const char* sql) {
  auto it = cache_.find(std::string_view(sql));
  // A cached statement in use is never shared, as a second user would reset its rows and bindings.
  // The second user gets one prepared outside the cache, finalized when its Statement ends.
  if (it != cache_.end() && !it->second.inUse) {
    it->second.inUse = true;
    return Statement(*this, it->second.statement, true);
  }
  sqlite3_stmt* statement = nullptr;
  // Only the first statement of the text is compiled. Text that fails to compile throws here and
  // never enters the cache.
  Check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr));
  if (it == cache_.end()) {
    cache_.emplace(sql, CacheEntry{statement, true});
    return Statement(*this, statement, true);
  }
  return Statement(*this, statement, false);
}

void Connection::Return(sqlite3_stmt* statement) {
  // The result is ignored: it repeats an error Step has already thrown. Reset keeps the bindings,
  // so they are cleared separately, or a parameter left unbound next time would carry the old
  // value.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  for (auto& [text, entry] : cache_) {
    if (entry.statement == statement) {
      entry.inUse = false;
      return;
    }
  }
}

void Connection::Exec(const char* sql) {
  char* error = nullptr;
  // Stops at the first statement that fails; those before it stay done unless a transaction is
  // open.
  int result = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (result != SQLITE_OK) {
    // (sqlite3_exec answers the primary code; the extended one tells the reasons of a refused write apart)
    result = sqlite3_extended_errcode(db_);
    std::string message = error != nullptr ? error : sqlite3_errstr(result);
    sqlite3_free(error);
    throw SqlError(result, message, this, path_);
  }
}

void Connection::WaitUntilWritable() {
  if (sqlite3_get_autocommit(db_) == 0) return;
  // Takes the write lock without writing anything. Once it is let go, another program may take it
  // before the caller's next write, which can therefore still be busy.
  Exec("BEGIN IMMEDIATE");
  Exec("ROLLBACK");
}

void Connection::TakeBackInterrupted() const {
  // Inside a transaction the journal belongs to that transaction's own unfinished changes.
  if (sqlite3_get_autocommit(db_) == 0) return;
  struct stat journal {};
  if (::stat((path_ + "-journal").c_str(), &journal) != 0) return;
  // (a failure here leaves the journal for the next connection that reads the file, as before)
  sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
}

bool Connection::FileMoved() const {
  int moved = 0;
  // A failed query counts as not moved.
  return sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

Savepoint::Savepoint(Connection& connection, Lock lock)
    : connection_(connection), outermost_(sqlite3_get_autocommit(connection.handle()) != 0) {
  if (outermost_ && lock == Lock::kWriteNow) {
    connection_.Exec("BEGIN IMMEDIATE");
    began_ = true;
  }
  try {
    connection_.Exec("SAVEPOINT qor_step");
  } catch (const SqlError&) {
    // The destructor does not run when the constructor throws, so the transaction begun above has
    // to be ended here.
    if (began_) sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

Savepoint::~Savepoint() {
  if (!open_) return;
  // The outermost is taken back whole: releasing it after "ROLLBACK TO" would be a commit, which may find the file
  // busy (another program reading it) and leave the transaction open. A failure here leaves the connection's own
  // transaction to end it; nothing can be reported from a destructor.
  sqlite3_exec(connection_.handle(), outermost_ ? "ROLLBACK" : "ROLLBACK TO qor_step; RELEASE qor_step", nullptr,
               nullptr, nullptr);
}

void Savepoint::Release() {
  // Nested savepoints share one name and SQLite takes the latest, so they must end innermost
  // first. A nested release only merges its changes into the enclosing transaction.
  connection_.Exec("RELEASE qor_step");
  // (a transaction begun here outlives its savepoint until its commit; one that fails is rolled back whole by the
  // destructor)
  if (began_) connection_.Exec("COMMIT");
  // Cleared last, so that a throw from either step above leaves the rollback to the destructor.
  open_ = false;
}

}  // namespace qor::itemdb

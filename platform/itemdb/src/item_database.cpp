// The item database object: opening and making files, database-wide values, transactions and the edit state.
#include "item_database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstring>

#include "icons.h"
#include "schema.h"
#include "storage_failure.h"
#include "texts.h"

namespace qor::itemdb {
namespace {

// The contexts of qor7rs_new_c that GetTransferContext hands out.
constexpr int kContextExport = 0x5145;  // open or make the target of an export for writing
constexpr int kContextImport = 0x5149;  // open the source of an import for reading

// The thread's last error for a file the open found unusable (a storage failure as it read the file).
DWORD OpenRefusal(const SqlError& e, OpenMode mode) {
  int result = ResultOfFailure(e, mode == OpenMode::ReadOnly);
  if (result == kItemDbInterruptedChange) {
    // The take-back writes the file and removes the journal beside it: a file the user may write whose folder
    // takes no new file (or a read-only file system) stops it for that reason, which is the one to tell.
    if (const int why = WhyNotWritable(e.path()); why == kItemDbFolderNotWritable || why == kItemDbReadOnlyFileSystem) {
      result = why;
    }
  }
  // A damaged file or a disk error are told as a file that is no item database of ours.
  return result == kItemDbFailed || result == kItemDbDamaged ? ERROR_INVALID_DATA : LastErrorOf(result);
}

}  // namespace

bool FileExists(const std::string& hostPath) {
  struct stat info {};
  return ::stat(hostPath.c_str(), &info) == 0;
}

OwnerCode OwnerCodeOf(const Bytes& stored) {
  OwnerCode code{};
  std::copy_n(stored.begin(), std::min(stored.size(), code.size()), code.begin());
  return code;
}

int TransferContextMode(int context) {
  if (context == kContextExport) return 0;
  if (context == kContextImport) return 1;
  return -1;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) {
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!line.empty()) lines.emplace_back(line);
      break;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

void ItemDatabase::WriteNewDatabase(Connection& db, const NewDatabase& values) {
  CreateSchema(db);
  auto insert = db.Prepare(
      "INSERT INTO database_info (id, name, caption, owner_code, default_icon, version, discipline_icons, "
      "password) VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  insert.BindText(1, Stored(values.name)).BindText(2, Stored(values.caption));
  insert.BindBlob(3, values.ownerCode.data(), values.ownerCode.size());
  insert.Bind(4, values.defaultIcon).Bind(5, values.version).Bind(6, values.disciplineIcons);
  if (values.password) {
    insert.BindText(7, Stored(*values.password));
  } else {
    insert.BindNull(7);
  }
  insert.Run();
}

std::unique_ptr<ItemDatabase> ItemDatabase::CreateHeld(const std::string& hostPath, const NewDatabase& values) {
  auto db = std::make_unique<Connection>(hostPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  db->Exec("PRAGMA foreign_keys = ON");
  db->Exec("BEGIN EXCLUSIVE");
  WriteNewDatabase(*db, values);
  RegisterFunctions(*db);
  return std::unique_ptr<ItemDatabase>(new ItemDatabase(nullptr, std::move(db), hostPath, false));
}

bool ItemDatabase::Create(const std::string& hostPath, const NewDatabase& values, std::string* error) {
  auto fail = [&](const std::string& why, DWORD lastError) {
    if (error != nullptr) *error = why;
    ::SetLastError(lastError);
    return false;
  };
  if (FileExists(hostPath)) return fail("the file exists: " + hostPath, ERROR_FILE_EXISTS);
  if (values.version < 1 || values.version > 99) return fail("the version must lie in 1..99", ERROR_INVALID_DATA);
  // (SQLite makes the file at its first write: a folder that takes no new file is told as such)
  if (const int why = WhyNotWritable(hostPath); why != kItemDbOk) {
    return fail("the file cannot be made: " + hostPath, LastErrorOf(why));
  }
  try {
    {
      Connection db(hostPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      db.Exec("BEGIN");
      WriteNewDatabase(db, values);
      db.Exec("COMMIT");
    }
    return true;
  } catch (const SqlError& e) {
    std::remove(hostPath.c_str());
    std::remove((hostPath + "-journal").c_str());
    return fail(e.what(), LastErrorOf(ResultOfFailure(e, false)));
  }
}

RecordsetPtr MakeDatabaseFile(const std::string& hostPath, const NewDatabase& values, std::string* error) {
  if (!ItemDatabase::Create(hostPath, values, error)) return nullptr;
  std::unique_ptr<ItemDatabase> database = ItemDatabase::Open(hostPath, nullptr, OpenMode::ReadWrite);
  if (database == nullptr && error != nullptr) *error = "the new file cannot be opened: " + hostPath;
  return RecordsetPtr(database.release());
}

RecordsetPtr OpenDatabaseFile(const std::string& hostPath, OpenMode mode) {
  return RecordsetPtr(ItemDatabase::Open(hostPath, nullptr, mode).release());
}

std::unique_ptr<ItemDatabase> ItemDatabase::Open(const std::string& hostPath, const char* password, OpenMode mode) {
  // Why a file did not open, for the thread's last error (see qor7rs_new_b).
  auto refuse = [](DWORD why) -> std::unique_ptr<ItemDatabase> {
    ::SetLastError(why);
    return nullptr;
  };
  try {
    if (!FileExists(hostPath)) return refuse(ERROR_FILE_NOT_FOUND);
    // A file this process cannot write (no write permission bit, whatever the process's privileges; a read-only
    // file system; a folder where the journal of a change cannot be made) is opened for reading only, or not at all.
    if (mode == OpenMode::ReadWrite) {
      if (const int why = WhyNotWritable(hostPath); why != kItemDbOk) return refuse(LastErrorOf(why));
    }
    // Marked open first, so that no program replaces the file under the connection (a replace of it is waited for).
    int markError = 0;
    std::unique_ptr<OpenMark> mark = OpenMark::Share(hostPath, kBusyWaitMs, markError);
    if (mark == nullptr) {
      if (markError == EAGAIN) return refuse(ERROR_SHARING_VIOLATION);
      if (markError == ENOENT) return refuse(ERROR_FILE_NOT_FOUND);
      return refuse(markError == EACCES ? ERROR_ACCESS_DENIED : ERROR_INVALID_DATA);
    }
    int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    auto db = std::make_unique<Connection>(hostPath, flags);
    if (mode == OpenMode::ReadWrite && db->readOnly()) {
      const int why = WhyNotWritable(hostPath);
      return refuse(why != kItemDbOk ? LastErrorOf(why) : ERROR_ACCESS_DENIED);
    }
    switch (LayoutOf(*db)) {
      case Layout::kOurs:
        break;
      case Layout::kNewer:
        return refuse(ERROR_UNKNOWN_REVISION);
      case Layout::kOther:
        return refuse(ERROR_INVALID_DATA);
    }
    {
      auto stored = db->Prepare("SELECT password FROM database_info WHERE id = 1");
      if (!stored.Step()) return refuse(ERROR_INVALID_DATA);
      std::string given = password != nullptr ? Stored(password) : std::string();
      std::string expected = stored.IsNull(0) ? std::string() : stored.Text(0);
      if (given != expected) return refuse(ERROR_INVALID_DATA);
    }
    db->Exec("PRAGMA foreign_keys = ON");
    RegisterFunctions(*db);
    // What a killed export into this file left beside it goes once the file is opened for writing.
    if (mode == OpenMode::ReadWrite) RemoveKilledExport(hostPath);
    return std::unique_ptr<ItemDatabase>(
        new ItemDatabase(std::move(mark), std::move(db), hostPath, mode == OpenMode::ReadOnly));
  } catch (const SqlError& e) {
    return refuse(OpenRefusal(e, mode));
  } catch (const std::bad_alloc&) {
    return refuse(ERROR_NOT_ENOUGH_MEMORY);
  }
}

ItemDatabase::ItemDatabase(std::unique_ptr<OpenMark> mark, std::unique_ptr<Connection> db, std::string path,
                           bool readOnly)
    : mark_(std::move(mark)), db_(std::move(db)), path_(std::move(path)), readOnly_(readOnly) {
  auto info = db_->Prepare("SELECT name FROM database_info WHERE id = 1");
  if (info.Step()) name_ = Shown(info.Text(0));
  fields_ = {{
      {kItemFieldItemId, 12, "ID"},
      {kItemFieldName, 80, "Name"},
      {kItemFieldOwnerCode, 4, "Owner code"},
      {kItemFieldComment, 4000, "Comment"},
  }};
}

ItemDatabase::~ItemDatabase() {
  // What a caller began and never committed is discarded with the object.
  if (transactionDepth_ > 0) sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  if (madeForTransfer_ && !received_) {
    // A file made for a transfer that copied nothing into it goes with the object: the user was told that nothing
    // was copied, and no new file says otherwise.
    db_.reset();
    std::remove(path_.c_str());
    std::remove((path_ + "-journal").c_str());
  }
}

bool ItemDatabase::ReadByAnother(int waitMs) {
  if (mark_ == nullptr) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (mark_->OthersHold() == OpenMark::Hold::kReading) {
    if (std::chrono::steady_clock::now() >= deadline) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int ItemDatabase::Guard(const std::function<int()>& operation, const Connection* const& other) {
  int result = kItemDbFailed;
  try {
    return operation();
  } catch (const SqlError& e) {
    // (a failure of a connection other than this object's, a transfer's other file, is not this object's to read)
    result = ResultOfFailure(e, readOnly_ && e.connection() == db_.get());
    if (result == kItemDbBusy && other != nullptr && e.connection() == other) result = kItemDbOtherBusy;
  } catch (const std::bad_alloc&) {
  }
  // What a change that failed part way had written into a file (a full disk) is taken back from its journal now,
  // not left for the next program that reads the file (which may not be able to write it).
  if (RefusedByTheFileSystem(result) || result == kItemDbFailed) {
    db_->TakeBackInterrupted();
    if (other != nullptr) other->TakeBackInterrupted();
  }
  FollowTransaction();
  return result;
}

void ItemDatabase::FollowTransaction() {
  // After a failure of the disk (full, an I/O error) the storage may have taken the whole transaction back by
  // itself: none of the caller's is open any more.
  if (transactionDepth_ == 0 || sqlite3_get_autocommit(db_->handle()) == 0) return;
  transactionDepth_ = 0;
  DropEdits();
}

int ItemDatabase::Release() {
  delete this;
  return kItemDbOk;
}

int ItemDatabase::CheckState(int level) {
  return Guard([&]() -> int {
    if (level < 0) return kItemDbInvalidArgument;
    auto check = db_->Prepare("SELECT count(*) FROM database_info");
    if (!check.Step() || check.Int(0) != 1) return kItemDbFailed;
    // A page that cannot be read would show as records missing from every list that passes it: the structure of
    // the whole file is checked (every page read once; the README gives its cost).
    auto quick = db_->Prepare("PRAGMA quick_check(1)");
    return quick.Step() && quick.Text(0) == "ok" ? kItemDbOk : kItemDbDamaged;
  });
}

int ItemDatabase::SetMode(int mode) {
  restricted_ = mode == 0;
  return kItemDbOk;
}

int ItemDatabase::SetSelectionPhase(int phase) {
  selectionPhase_ = phase;
  return kItemDbOk;
}

OwnerCode ItemDatabase::DatabaseCode() {
  auto info = db_->Prepare("SELECT owner_code FROM database_info WHERE id = 1");
  return info.Step() ? OwnerCodeOf(info.Blob(0)) : OwnerCode{};
}

int ItemDatabase::GetDatabaseDefaults(char* code, BSTR* caption, int* icon) {
  if (caption != nullptr) *caption = nullptr;
  if (code == nullptr || caption == nullptr || icon == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    auto info = db_->Prepare("SELECT owner_code, caption, default_icon FROM database_info WHERE id = 1");
    if (!info.Step()) return kItemDbFailed;
    const OwnerCode stored = OwnerCodeOf(info.Blob(0));
    std::copy(stored.begin(), stored.end(), code);
    *icon = info.Int(2);
    return HandOut(caption, Shown(info.Text(1))) ? kItemDbOk : kItemDbFailed;
  });
}

const char* ItemDatabase::GetDatabaseName() { return name_.c_str(); }

int ItemDatabase::GetVersion(int* version) {
  if (version == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    auto info = db_->Prepare("SELECT version FROM database_info WHERE id = 1");
    if (!info.Step()) return kItemDbFailed;
    *version = info.Int(0);
    return kItemDbOk;
  });
}

int ItemDatabase::SetVersion(int version) {
  if (readOnly_) return kItemDbReadOnly;
  if (version < 1 || version > 99) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    db_->Prepare("UPDATE database_info SET version = ?1 WHERE id = 1").Bind(1, version).Run();
    return kItemDbOk;
  });
}

int ItemDatabase::SetDatabaseText(const char* text) {
  if (readOnly_) return kItemDbReadOnly;
  if (text == nullptr) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    db_->Prepare("UPDATE database_info SET caption = ?1 WHERE id = 1").BindText(1, Stored(text)).Run();
    return kItemDbOk;
  });
}

int ItemDatabase::SetDiscipline(int letter, int number) {
  if (readOnly_) return kItemDbReadOnly;
  struct Discipline {
    int letter;
    int number;
  };
  constexpr Discipline kDisciplines[] = {{'Z', 5000}, {'T', 6000}, {'E', 8000}, {'V', 7000}};
  bool known = false;
  for (const Discipline& d : kDisciplines) known = known || (d.letter == letter && d.number == number);
  if (!known) return kItemDbInvalidArgument;
  return Guard([&]() -> int {
    OwnerCode code = DatabaseCode();
    code[0] = static_cast<char>(letter);
    db_->Prepare("UPDATE database_info SET owner_code = ?1, discipline_icons = ?2, default_icon = ?2 WHERE id = 1")
        .BindBlob(1, code.data(), code.size())
        .Bind(2, number)
        .Run();
    return kItemDbOk;
  });
}

int ItemDatabase::Maintenance(char* buffer) {
  return Guard([&]() -> int {
    std::string verdict = "no answer";
    {
      auto integrity = db_->Prepare("PRAGMA integrity_check");
      if (integrity.Step()) verdict = integrity.Text(0);
    }
    int definitions = 0;
    int unreadable = 0;
    {
      auto all = db_->Prepare("SELECT groups FROM definitions");
      while (all.Step()) {
        ++definitions;
        if (!DecodeGroups(all.Blob(0))) ++unreadable;
      }
    }
    bool compacted = false;
    if (!readOnly_ && transactionDepth_ == 0 && verdict == "ok") {
      db_->Exec("VACUUM");
      compacted = true;
    }
    if (buffer != nullptr) {
      std::snprintf(buffer, 256, "file: %.60s; definitions: %d, unreadable: %d%s", verdict.c_str(), definitions,
                    unreadable, compacted ? "; compacted" : "");
    }
    if (verdict != "ok") return kItemDbDamaged;
    return unreadable == 0 ? kItemDbOk : kItemDbBadData;
  });
}

int ItemDatabase::GetTransferContext(int mode, int) {
  if (mode == 1) return kContextImport;
  if (mode == 0) return kContextExport;
  return 0;
}

HMODULE ItemDatabase::GetResourceModule() { return ItemResourceModule(); }

const ItemFieldInfo* ItemDatabase::GetFieldInfo(int field) {
  for (const ItemFieldInfo& info : fields_) {
    if (info.field == field) return &info;
  }
  return nullptr;
}

// ---- Transactions --------------------------------------------------------------------------------------------

int ItemDatabase::BeginTrans() {
  return Guard([&]() -> int {
    const bool outermost = sqlite3_get_autocommit(db_->handle()) != 0;
    db_->Exec("SAVEPOINT qor_transaction");
    if (transactionDepth_++ == 0) ownsStorageTransaction_ = outermost;
    return kItemDbOk;
  });
}

int ItemDatabase::CommitTrans() {
  if (transactionDepth_ == 0) return kItemDbNoTransaction;
  // A commit that fails (the file busy: another program reads it) leaves the transaction open.
  return Guard([&]() -> int {
    db_->Exec("RELEASE qor_transaction");
    --transactionDepth_;
    return kItemDbOk;
  });
}

int ItemDatabase::Rollback() {
  if (transactionDepth_ == 0) return kItemDbNoTransaction;
  // The transaction ends whatever happens: the outermost one is taken back whole (a release after "ROLLBACK TO"
  // would be a commit, which may find the file busy and leave the transaction open); an inner one to its savepoint.
  const bool whole = transactionDepth_ == 1 && ownsStorageTransaction_;
  const int result = Guard([&]() -> int {
    db_->Exec(whole ? "ROLLBACK" : "ROLLBACK TO qor_transaction; RELEASE qor_transaction");
    return kItemDbOk;
  });
  // An inner one that could not be taken back to its savepoint (a failure of the disk) takes the whole transaction
  // with it: the caller's outer ones then answer kItemDbNoTransaction.
  if (result != kItemDbOk && ownsStorageTransaction_ && sqlite3_get_autocommit(db_->handle()) == 0) {
    sqlite3_exec(db_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (sqlite3_get_autocommit(db_->handle()) != 0) {
    transactionDepth_ = 0;
  } else if (transactionDepth_ > 0) {
    --transactionDepth_;
  }
  DropEdits();
  Guard([&]() -> int {
    CheckCursors();
    return kItemDbOk;
  });
  return result;
}

void ItemDatabase::DropEdits() {
  if (edit_ && edit_->isNew && current_ == edit_->id) current_ = 0;
  edit_.reset();
  if (codeEdit_ && codeEdit_->isNew) currentCode_ = 0;
  codeEdit_.reset();
  if (rangeEdit_ && rangeEdit_->isNew) currentRange_ = 0;
  rangeEdit_.reset();
  if (productEdit_ && productEdit_->isNew) currentProduct_ = 0;
  productEdit_.reset();
}

void ItemDatabase::CheckCursors() {
  if (current_ != 0 && !RecordExists(current_)) current_ = 0;
  if (currentCode_ != 0 && !LoadCode(currentCode_)) currentCode_ = 0;
  if (currentRange_ != 0 && !LoadRange(currentRange_)) currentRange_ = 0;
  if (currentProduct_ != 0 && !LoadProduct(currentProduct_)) currentProduct_ = 0;
}

}  // namespace qor::itemdb

// Transfers between two databases: MergeItems (called on the source), ExportProduct and ImportByMask.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "item_database.h"
#include "open_mark.h"
#include "record_copier.h"
#include "storage_failure.h"
#include "texts.h"
#include "win/path.h"

namespace qor::itemdb {
namespace {

// The merge's walk and its questions.
class Merge {
 public:
  // `check` runs before each record is copied (it throws to end the copy).
  Merge(RecordCopier& copier, ItemMergeCallback callback, void* context, std::function<void()> check)
      : copier_(copier), callback_(callback), context_(context), check_(std::move(check)) {}

  int Ask(int code, const std::string& a, const std::string& b) {
    ItemMergeNotice notice{0, a.c_str(), b.c_str(), context_, code};
    return callback_ != nullptr ? callback_(&notice) : (code == 21 ? 0 : 1);
  }

  bool stopped() const { return stopped_; }

  // Copies a source record under the target parent (0 top level).
  void Copy(const RecordRow& row, int targetParent, const std::string& parentName,
            const std::function<std::optional<RecordRow>(int)>& load,
            const std::function<std::vector<int>(int)>& children,
            const std::function<int(const std::string&)>& findItem) {
    if (stopped_) return;
    check_();
    if (row.group()) {
      int group = copier_.FindGroup(targetParent, row.name);
      if (group != 0 && Ask(19, row.name, parentName) != 1) group = 0;
      if (group == 0) {
        // A stop asked for meanwhile (also by dismissing the question before) makes no group more.
        if (Ask(21, row.name, parentName) != 0) {
          stopped_ = true;
          return;
        }
        group = copier_.CopyGroupRecord(row.id, targetParent);
      }
      for (int child : children(row.id)) {
        std::optional<RecordRow> childRow = load(child);
        if (childRow) Copy(*childRow, group, row.name, load, children, findItem);
        if (stopped_) return;
      }
      return;
    }
    if (Ask(21, row.name, row.itemId.value_or(std::string())) != 0) {
      stopped_ = true;
      return;
    }
    std::string id = row.itemId.value_or(std::string());
    int existing = id.empty() ? 0 : findItem(id);
    if (existing != 0) {
      if (Ask(17, row.name, id) != 1) return;
      copier_.ReplaceItem(row.id, existing);
    } else {
      if (Ask(18, row.name, id) != 1) return;
      copier_.CopyItem(row.id, targetParent, row.itemId);
    }
    ++copied_;
    Ask(23, row.name, id);
  }

  int copied() const { return copied_; }

 private:
  RecordCopier& copier_;
  ItemMergeCallback callback_;
  void* context_;
  std::function<void()> check_;
  bool stopped_ = false;
  int copied_ = 0;
};

// How long a transfer waits for another program's reading of the file it writes to end before it answers that the
// file is read (a short query ends meanwhile; a caller that waits longer tries again, its windows alive between).
constexpr int kReaderWaitMs = 250;

// Whether another program is writing to the database file at the host path. A file that is no database, or none
// at all, is held by no one.
bool HeldByAnotherWriter(const std::string& hostPath) {
  try {
    Connection existing(hostPath, SQLITE_OPEN_READWRITE);
    existing.WaitUntilWritable();
  } catch (const SqlError& e) {
    return IsBusy(e);
  }
  return false;
}

}  // namespace

std::string ExportPartPath(const std::string& targetHostPath) { return targetHostPath + ".part"; }

bool RemoveKilledExport(const std::string& targetHostPath) {
  const std::string part = ExportPartPath(targetHostPath);
  const std::string journal = part + "-journal";
  if (FileExists(part)) {
    try {
      Connection left(part, SQLITE_OPEN_READWRITE);
      // An export writing it holds it from the start: it answers busy at once.
      sqlite3_busy_timeout(left.handle(), 0);
      // (taking the file for writing first takes back what a killed export had begun, from its journal)
      left.WaitUntilWritable();
      auto tables = left.Prepare("SELECT count(*) FROM sqlite_schema");
      const bool empty = tables.Step() && tables.Int(0) == 0;
      if (!empty && LayoutOf(left) == Layout::kOther) return true;
    } catch (const SqlError& e) {
      // A file of that name that is no database at all is not an export's.
      return !IsBusy(e);
    }
    std::remove(part.c_str());
  }
  // A journal without its file belongs to nothing.
  std::remove(journal.c_str());
  return true;
}

int ItemDatabase::MergeItems(ItemRecordset* target, int rootId, ItemMergeCallback callback, void* context) {
  auto* into = dynamic_cast<ItemDatabase*>(target);
  if (into == nullptr || into == this) return kItemDbInvalidArgument;
  if (into->readOnly_) return kItemDbReadOnly;
  return Guard([&]() -> int {
    // One state of the source is copied: a read transaction of its own, held across the walk, so that no other
    // program's change to it comes in part way (a writer's commit waits for the copy's end).
    Savepoint reading(*db_);
    db_->Prepare("SELECT count(*) FROM database_info").Step();
    std::vector<int> roots;
    if (rootId == 0) {
      roots = ChildIds(0, false);
    } else {
      if (!RecordExists(rootId)) return kItemDbNotFound;
      roots.push_back(rootId);
    }
    into->edit_.reset();
    // The target's write lock is taken before anything is asked: a target another program is writing to is told
    // (and waited for by the caller) before the first question, never after the user answered them.
    Savepoint step(*into->db_, Savepoint::Lock::kWriteNow);
    // So is a target that takes no write (its journal cannot be made or written: a folder that takes no new file, a
    // full disk): a first write, taken back at once, comes before the first question too. (It changes a value:
    // SQLite writes nothing for a value written as it was.)
    into->db_->Exec(
        "SAVEPOINT qor_probe; UPDATE database_info SET discipline_icons = -1 - discipline_icons WHERE id = 1; "
        "ROLLBACK TO qor_probe; RELEASE qor_probe");
    // And so is a program reading the target in a transaction of its own: the commit at the end waits for it, so
    // it would be met only after every question (told as what it is: reading, not writing).
    if (into->ReadByAnother(kReaderWaitMs)) return kItemDbOtherReadBusy;
    // The copy goes into the file the target was opened on: one removed, moved or replaced meanwhile ends it.
    const auto checkTarget = [&] {
      if (into->db_->FileMoved()) {
        throw SqlError(SQLITE_READONLY_DBMOVED, "the target was moved", into->db_.get(), into->db_->path());
      }
    };
    checkTarget();
    {
      // A target without records and without an owner code (a file just made for an export) takes the source's
      // database-wide values.
      auto empty = into->db_->Prepare("SELECT (SELECT count(*) FROM records), owner_code FROM database_info");
      bool fresh = false;
      if (empty.Step()) {
        Bytes code = empty.Blob(1);
        fresh = empty.Int(0) == 0 && std::all_of(code.begin(), code.end(), [](std::uint8_t b) { return b == 0; });
      }
      if (fresh) {
        auto info = db_->Prepare(
            "SELECT caption, owner_code, default_icon, version, discipline_icons FROM database_info WHERE id = 1");
        if (info.Step()) {
          into->db_
              ->Prepare(
                  "UPDATE database_info SET caption = ?1, owner_code = ?2, default_icon = ?3, version = ?4, "
                  "discipline_icons = ?5 WHERE id = 1")
              .BindText(1, info.Text(0))
              .BindBlob(2, info.Blob(1))
              .Bind(3, info.Int(2))
              .Bind(4, info.Int(3))
              .Bind(5, info.Int(4))
              .Run();
        }
      }
    }
    Merge* merge = nullptr;
    RecordCopier copier(
        *this, *into, [&](int code, const std::string& a, const std::string& b) { return merge->Ask(code, a, b); },
        [&](int code, const std::string& a, const std::string& b) { merge->Ask(code, a, b); });
    Merge walk(copier, callback, context, checkTarget);
    merge = &walk;
    auto load = [&](int id) { return LoadRecord(id); };
    auto children = [&](int id) { return ChildIds(id, false); };
    auto findItem = [&](const std::string& itemId) {
      auto s = into->db_->Prepare("SELECT id FROM records WHERE item_id = ?1");
      s.BindText(1, Stored(itemId));
      return s.Step() ? s.Int(0) : 0;
    };
    int targetRoot = 0;
    std::string rootName;
    if (rootId != 0) {
      // A branch keeps its place: the groups above it are found or made in the target.
      int made = 0;
      targetRoot = copier.GroupPath(rootId, &made);
      if (std::optional<RecordRow> parent = LoadRecord(LoadRecord(rootId)->parent)) rootName = parent->name;
    }
    for (int id : roots) {
      std::optional<RecordRow> row = LoadRecord(id);
      if (row) walk.Copy(*row, targetRoot, rootName, load, children, findItem);
      if (walk.stopped()) break;
    }
    checkTarget();
    try {
      step.Release();
    } catch (const SqlError& e) {
      // (a program that began reading after the copy's start holds up its commit)
      if (IsBusy(e) && into->ReadByAnother(0)) return kItemDbOtherReadBusy;
      throw;
    }
    {
      auto records = into->db_->Prepare("SELECT count(*) FROM records");
      if (records.Step() && records.Int(0) > 0) into->received_ = true;
    }
    into->CheckCursors();
    walk.Ask(24, std::string(), std::to_string(walk.copied()));
    return walk.stopped() ? kItemDbStopped : kItemDbOk;
  }, into->db_.get());
}

int ItemDatabase::ExportProduct(const char* productCode, const char* targetPath, ItemProgressCallback callback,
                                void* context) {
  if (productCode == nullptr || targetPath == nullptr || *targetPath == '\0') return kItemDbInvalidArgument;
  const std::string finalPath = win::HostPath(targetPath);
  const std::string partPath = ExportPartPath(finalPath);
  auto report = [&](int code, LONG_PTR first, LONG_PTR second) {
    return callback != nullptr ? callback(code, first, second, context) : (code == 21 ? 1 : 0);
  };
  bool madePart = false;
  int result = Guard([&]() -> int {
    // One state of this database is exported: a read transaction of its own, held across the copy (another
    // program's commit to it waits for the export's end).
    Savepoint reading(*db_);
    int codeId = 0;
    {
      auto code = db_->Prepare("SELECT id FROM code_lists WHERE list = 'PROD' AND code = ?1 ORDER BY id LIMIT 1");
      code.BindText(1, Stored(productCode));
      if (!code.Step()) return kItemDbNotFound;
      codeId = code.Int(0);
    }
    std::vector<int> items;
    {
      auto s = db_->Prepare("SELECT DISTINCT record_id FROM products WHERE code_id = ?1 ORDER BY record_id");
      s.Bind(1, codeId);
      while (s.Step()) items.push_back(s.Int(0));
    }
    // A file another program has open is never replaced: what that program reads and writes would go on in a file
    // no longer there. One an object of this library has open (however idle) is told as in use, and taken for the
    // replace until it is done, so that no object opens it meanwhile (open_mark.h); one another program is writing
    // to (the sqlite3 shell, which marks nothing) as busy, and so is another export writing to the path. All this
    // before anything is made or reported.
    // A file this user may not write is not replaced either, though its folder would let the rename replace it (nor
    // is one whose folder takes no new file: the new file is made there).
    if (const int why = WhyNotWritable(finalPath); why != kItemDbOk) return why;
    const bool existed = FileExists(finalPath);
    std::unique_ptr<OpenMark> replacing;
    if (existed) {
      int markError = 0;
      replacing = OpenMark::TakeForReplacing(finalPath, markError);
      if (replacing == nullptr) {
        return markError == EAGAIN ? kItemDbOtherInUse : ResultOfFileError(markError, finalPath);
      }
      // A program that is no object of this library marks nothing: one reading the file (in a transaction, or idle
      // between two queries, its descriptor open) is in use all the same; one writing to it is busy (below).
      const OpenMark::Hold hold = replacing->OthersHold();
      if (hold == OpenMark::Hold::kReading || (hold == OpenMark::Hold::kNone && replacing->OpenInAnotherProcess())) {
        return kItemDbOtherInUse;
      }
    }
    if (HeldByAnotherWriter(finalPath) || !RemoveKilledExport(finalPath)) return kItemDbOtherBusy;
    // (a file of that name that no export left is not ours to replace)
    if (FileExists(partPath)) return kItemDbConflict;
    NewDatabase values;
    values.name = std::string(win::FileNameOf(targetPath));
    {
      auto info = db_->Prepare(
          "SELECT caption, owner_code, default_icon, version, discipline_icons FROM database_info WHERE id = 1");
      if (!info.Step()) return kItemDbFailed;
      values.caption = Shown(info.Text(0));
      values.ownerCode = OwnerCodeOf(info.Blob(1));
      values.defaultIcon = info.Int(2);
      values.version = info.Int(3);
      values.disciplineIcons = info.Int(4);
    }
    // The new file is made and filled in one transaction, held from the start: another export onto the path sees
    // it in use, and one that is killed leaves a file the next export or open of the target removes.
    std::unique_ptr<ItemDatabase> target;
    try {
      target = CreateHeld(partPath, values);
    } catch (const SqlError& e) {
      if (IsBusy(e)) return kItemDbOtherBusy;  // another export began writing to the path meanwhile
      madePart = true;
      throw;
    }
    madePart = true;
    RecordCopier copier(*this, *target, nullptr, nullptr);
    int copied = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (report(21, 0, 0) == 0) return kItemDbStopped;
      std::optional<RecordRow> row = LoadRecord(items[i]);
      if (!row) continue;
      int parent = copier.GroupPath(items[i], nullptr);
      copier.CopyItem(items[i], parent, row->itemId, codeId);
      ++copied;
      report(32, 0, static_cast<LONG_PTR>((i + 1) * 100 / items.size()));
    }
    target->db_->Exec("COMMIT");
    target.reset();
    // What the export found at the start is what it replaces: a file removed, moved or replaced meanwhile (or one
    // put where there was none) is not, and neither is one another program opened meanwhile.
    if (existed ? !replacing->Names(finalPath) : FileExists(finalPath)) return kItemDbFileMoved;
    if (replacing != nullptr && (replacing->OthersHold() != OpenMark::Hold::kNone || replacing->OpenInAnotherProcess())) {
      return kItemDbOtherInUse;
    }
    if (std::rename(partPath.c_str(), finalPath.c_str()) != 0) return ResultOfFileError(errno, finalPath);
    replacing.reset();
    report(31, copied, 0);
    return kItemDbOk;
  });
  if (result != kItemDbOk && madePart) {
    std::remove(partPath.c_str());
    std::remove((partPath + "-journal").c_str());
  }
  return result;
}

int ItemDatabase::ImportByMask(const char* idMask, const char* sourcePath, ItemProgressCallback callback,
                               void* context) {
  if (readOnly_) return kItemDbReadOnly;
  if (idMask == nullptr || sourcePath == nullptr) return kItemDbInvalidArgument;
  auto report = [&](int code, LONG_PTR first, LONG_PTR second) {
    return callback != nullptr ? callback(code, first, second, context) : (code == 21 ? 1 : 0);
  };
  const Connection* sourceConnection = nullptr;
  return Guard([&]() -> int {
    // A file another program holds is told before anything is asked or copied: the source, and this database when
    // it is held for writing (outside a transaction of the caller's).
    std::unique_ptr<ItemDatabase> source = Open(win::HostPath(sourcePath), nullptr, OpenMode::ReadOnly);
    if (!source) {
      const DWORD why = ::GetLastError();
      if (why == ERROR_SHARING_VIOLATION) return kItemDbOtherBusy;
      return why == kItemDbErrorInterruptedChange ? kItemDbInterruptedChange : kItemDbNotFound;
    }
    sourceConnection = source->db_.get();
    db_->WaitUntilWritable();
    // A program reading this database in a transaction of its own would hold up the first item's commit.
    if (ReadByAnother(kReaderWaitMs)) return kItemDbReadBusy;
    // One state of the source is copied: a read transaction of its own held across the run (declared after the
    // source, so that it ends first).
    Savepoint reading(*source->db_);
    source->db_->Prepare("SELECT count(*) FROM database_info").Step();
    struct Match {
      int id;
      std::string itemId;
    };
    std::vector<Match> items;
    {
      auto s =
          source->db_->Prepare("SELECT id, item_id FROM records WHERE kind >= 0 AND qor_like(item_id, ?1) ORDER BY id");
      s.BindText(1, Stored(idMask));
      while (s.Step()) items.push_back({s.Int(0), Shown(s.Text(1))});
    }
    if (items.empty()) {
      report(29, 0, reinterpret_cast<LONG_PTR>(idMask));
      report(31, 0, 0);
      return kItemDbOk;
    }
    edit_.reset();
    // One copier for the run, so that each group, code entry and range is looked up once; one whose item was taken
    // back is dropped with what it knew.
    std::optional<RecordCopier> copier;
    int copied = 0;
    // kItemDbStopped by the callback; kItemDbBusy / kItemDbOtherBusy when another program took this file / the source
    int ended = kItemDbOk;
    for (std::size_t i = 0; i < items.size() && ended == kItemDbOk; ++i) {
      if (report(21, 0, 0) == 0) {
        ended = kItemDbStopped;
        break;
      }
      const Match& m = items[i];
      try {
        auto exists = db_->Prepare("SELECT 1 FROM records WHERE item_id = ?1");
        exists.BindText(1, Stored(m.itemId));
        if (exists.Step()) {
          report(27, m.id, reinterpret_cast<LONG_PTR>(m.itemId.c_str()));
        } else {
          // Each item on its own: one that fails leaves nothing behind and the others go on.
          Savepoint step(*db_);
          if (!copier) copier.emplace(*source, *this, nullptr, nullptr);
          int made = 0;
          int parent = copier->GroupPath(m.id, &made);
          std::optional<RecordRow> row = source->LoadRecord(m.id);
          copier->CopyItem(m.id, parent, row ? row->itemId : std::nullopt);
          step.Release();
          ++copied;
          if (made > 0) report(30, m.id, reinterpret_cast<LONG_PTR>(m.itemId.c_str()));
        }
      } catch (const SqlError& e) {
        copier.reset();
        // A file another program took meanwhile ends the run, and so does a file the file system refuses to write
        // (full, read-only, its journal not to be made): the items after this one would all meet the same. What
        // is no matter of the file (an item that does not fit) is told for the item, and the run goes on.
        const int result = ResultOfFailure(e, false);
        db_->TakeBackInterrupted();
        if (result == kItemDbBusy && e.connection() != sourceConnection && ReadByAnother(0)) {
          ended = kItemDbReadBusy;  // a program that began reading meanwhile holds up the commit
        } else if (result == kItemDbBusy) {
          ended = e.connection() == sourceConnection ? kItemDbOtherBusy : kItemDbBusy;
        } else if (RefusedByTheFileSystem(result)) {
          ended = result;
        } else {
          report(28, m.id, reinterpret_cast<LONG_PTR>(m.itemId.c_str()));
        }
      }
      if (ended == kItemDbOk) report(32, 0, static_cast<LONG_PTR>((i + 1) * 100 / items.size()));
    }
    CheckCursors();
    // The count of the items copied ends the run, also a stopped one (what was copied before the stop stays).
    report(31, copied, 0);
    return ended;
  }, sourceConnection);
}

}  // namespace qor::itemdb

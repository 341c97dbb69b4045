// The exports of "qorDBase": the constructors and destructor of ItemRecordset objects. The image-list objects
// SmallImageList and LargeImageList are exported by icons.cpp.
#include "icons.h"
#include "item_database.h"
#include "win/path.h"

#define QOR_EXPORT extern "C" __attribute__((visibility("default")))

using qor::itemdb::ItemDatabase;
using qor::itemdb::OpenMode;

QOR_EXPORT ItemRecordset* qor7rs_new_b(const char* path, const char* password, int mode, int) {
  if (path == nullptr || *path == '\0' || (mode != 0 && mode != 1)) return nullptr;
  qor::itemdb::SmallImages();
  qor::itemdb::LargeImages();
  return ItemDatabase::Open(qor::win::HostPath(path), password, mode == 1 ? OpenMode::ReadOnly : OpenMode::ReadWrite)
      .release();
}

QOR_EXPORT ItemRecordset* qor7rs_new_c(const char* path, int context) {
  if (path == nullptr || *path == '\0') return nullptr;
  int mode = qor::itemdb::TransferContextMode(context);
  if (mode < 0) return nullptr;
  qor::itemdb::SmallImages();
  qor::itemdb::LargeImages();
  std::string hostPath = qor::win::HostPath(path);
  if (mode == 1) return ItemDatabase::Open(hostPath, nullptr, OpenMode::ReadOnly).release();
  // An export target: opened for writing, made (empty) when it is not there yet. A file there that cannot be opened
  // for writing is not made anew: the open's reason stays the thread's last error.
  if (auto db = ItemDatabase::Open(hostPath, nullptr, OpenMode::ReadWrite)) return db.release();
  if (::GetLastError() != ERROR_FILE_NOT_FOUND) return nullptr;
  qor::itemdb::NewDatabase values;
  values.name = std::string(qor::win::FileNameOf(path));
  qor::itemdb::RecordsetPtr made = qor::itemdb::MakeDatabaseFile(hostPath, values, nullptr);
  if (made != nullptr) static_cast<ItemDatabase*>(made.get())->MarkMadeForTransfer();
  return made.release();
}

QOR_EXPORT ItemRecordset* qor7rs_new_a() { return nullptr; }

QOR_EXPORT void qor7rs_delete(ItemRecordset* database) { delete static_cast<ItemDatabase*>(database); }

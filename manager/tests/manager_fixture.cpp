/*
 * Puts the manager tests on the real database library while recording the calls made to it.
 * Binding gives the application two static wrappers in place of the library's open and delete
 * exports, and each successful open yields a recorder that writes to the shared log. Binding must
 * come before the first open, because the wrappers call through the pointers it fills.
 */
#include "manager_fixture.h"

#include <sys/stat.h>

#include <filesystem>

#include "support/window_cleanup.h"
#include "win/module.h"
#include "win/profile_folder.h"

namespace qor::test {

// Static because the wrappers are plain function pointers with no fixture to refer to; the
// constructor therefore empties what an earlier test left.
std::vector<std::string> ManagerTest::log_;
std::map<std::string, int> ManagerTest::failures_;
Qor7rsNewBFn ManagerTest::realNewB_ = nullptr;
Qor7rsDeleteFn ManagerTest::realDelete_ = nullptr;

ManagerTest::ManagerTest() {
  log_.clear();
  failures_.clear();
}

// Windows go first, while the libraries are still loaded, and the resource handle is reset before
// its library is freed.
ManagerTest::~ManagerTest() {
  DestroyAllWindows();
  AfxSetResourceHandle(AfxGetInstanceHandle());
  if (resources_ != nullptr) ::FreeLibrary(resources_);
  if (library_ != nullptr) ::FreeLibrary(library_);
}

void ManagerTest::LoadResources() {
  resources_ = ::LoadLibraryA("qormgr.vmr");
  ASSERT_NE(resources_, nullptr);
  AfxSetResourceHandle(resources_);
}

void ManagerTest::BindDatabaseLibrary() {
  library_ = ::LoadLibraryA("qorDBase.dll");
  ASSERT_NE(library_, nullptr);
  realNewB_ = reinterpret_cast<Qor7rsNewBFn>(::GetProcAddress(library_, "qor7rs_new_b"));
  realDelete_ = reinterpret_cast<Qor7rsDeleteFn>(::GetProcAddress(library_, "qor7rs_delete"));
  ASSERT_TRUE(realNewB_ && realDelete_);
  app_.SmallImageList = reinterpret_cast<ItemImageListObject*>(::GetProcAddress(library_, "SmallImageList"));
  app_.qor7rs_new_b = &WrappedNewB;
  app_.qor7rs_delete = &WrappedDelete;
}

ItemRecordset* ManagerTest::WrappedNewB(const char* path, const char* password, int mode, int reserved) {
  log_.push_back("qor7rs_new_b " + std::to_string(mode));
  ItemRecordset* inner = realNewB_(path, password, mode, reserved);
  if (inner == nullptr) return nullptr;
  // The pending failures move into this object, so a second open starts with none; a failed open
  // returns earlier and leaves them pending.
  return new RecordingRecordset(inner, realDelete_, &log_, std::exchange(failures_, {}));
}

void ManagerTest::WrappedDelete(ItemRecordset* database) {
  log_.push_back("qor7rs_delete");
  delete static_cast<RecordingRecordset*>(database);
}

std::string ManagerTest::SampleCopy(const std::string& name, const std::string& as) {
  std::string copy = scratch_ / as;
  std::filesystem::copy_file(BinDir() + "/" + name, copy, std::filesystem::copy_options::overwrite_existing);
  return copy;
}

int ManagerTest::FirstItem(ItemRecordset& db) {
  // A failed move ends the walk like the end of the records does.
  for (int moved = db.MoveFirst(); moved == 0 && !db.IsEOF(); moved = db.MoveNext()) {
    int kind = -1;
    db.GetKind(&kind);
    if (kind >= 0) {
      int id = 0;
      db.GetRecordId(&id);
      return id;
    }
  }
  return 0;
}

void ManagerTest::WriteSettings(const std::string& text, unsigned mode) {
  std::filesystem::create_directories(win::ProfileFolder() + "/DAT");
  std::string path = win::ProfileFolder() + "/DAT/qormgr.ini";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  // The mode is set only after writing, so a read-only one does not block this write.
  std::fclose(file);
  ::chmod(path.c_str(), mode);
}

}  // namespace qor::test

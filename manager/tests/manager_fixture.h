// The manager's tests in this process: the application object (not started), a scripted driver whose transcript
// shows the message boxes and help calls, a profile folder of its own (registry and settings), and the real
// database library's exports wrapped in RecordingRecordset.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db_doc.h"
#include "manager_app.h"
#include "support/profile_folder.h"
#include "support/recording_recordset.h"
#include "support/temp_dir.h"
#include "waiting_database.h"
#include "win/ole.h"
#include "win/ui_script.h"

namespace qor::test {

// The bytes of a one-dimensional byte array (empty: no array).
inline std::string ArrayBytes(SAFEARRAY* array) {
  if (array == nullptr) return {};
  void* data = nullptr;
  if (SafeArrayAccessData(array, &data) != S_OK) return {};
  std::string bytes(static_cast<const char*>(data), array->rgsabound[0].cElements);
  SafeArrayUnaccessData(array);
  return bytes;
}

class ManagerTest : public ::testing::Test {
 public:
  // qor7rs_new_b of the real library, its object wrapped (see below).
  static ItemRecordset* WrappedNewB(const char* path, const char* password, int mode, int reserved);
  // Adds a line to the log the wrapped objects write.
  static void Log(const std::string& line) { log_.push_back(line); }
  // The recording wrapper of a database the document opened (the document keeps it in a WaitingDatabase).
  static RecordingRecordset& RecordingOf(ItemRecordset* database) {
    return *static_cast<RecordingRecordset*>(WaitingDatabase::LibraryObjectOf(database));
  }

 protected:
  ManagerTest();
  ~ManagerTest() override;

  // Binds the real library's exports to the application, qor7rs_new_b and qor7rs_delete through the wrapper
  // (its calls go to log_; failures_ are injected into the next object made).
  void BindDatabaseLibrary();
  // Makes the resource library the framework's resource handle, as start-up does.
  void LoadResources();
  // A copy of a sample database in the scratch folder.
  std::string SampleCopy(const std::string& name, const std::string& as);
  // Writes the manager's settings file with that mode.
  void WriteSettings(const std::string& text, unsigned mode);
  // The record id of the database's first item (groups have a negative kind); 0 when it holds none. The walk leaves
  // the database on that record.
  static int FirstItem(ItemRecordset& db);

  ScopedProfileFolder profile_;
  TempDir scratch_;
  win::ScriptedDriver driver_;
  std::optional<win::ScopedUiDriver> installed_{std::in_place, driver_};
  CManagerApp app_{"qorMGR"};
  HMODULE resources_ = nullptr;
  HMODULE library_ = nullptr;

  // What the wrapped objects were asked, and the failures the next object made answers.
  static std::vector<std::string> log_;
  static std::map<std::string, int> failures_;
  static Qor7rsNewBFn realNewB_;
  static Qor7rsDeleteFn realDelete_;
  static void WrappedDelete(ItemRecordset* database);
};

}  // namespace qor::test

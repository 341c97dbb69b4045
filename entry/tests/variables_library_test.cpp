// The deliverable ENVLOADR as the host uses it: loaded by name, its path built once at start-up from the folder the
// host reports, `envloadr` reading and writing the user's "VARIABLE.DAT".
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "entry_test_support.h"
#include "support/temp_dir.h"
#include "win/module.h"

namespace {

using qor::entry::test::RegisteredHost;
using qor::entry::test::ScopedEnvironment;
using Envloadr = int (*)(const char* key, char* buffer, int mode);

// The library loaded for a scope.
class VariablesLibrary {
 public:
  // Loading runs the library's start-up, where InitInstance builds the path. The host and
  // QOR_PROFILE must therefore be set up before this object is made.
  VariablesLibrary() : module_(LoadLibraryA("ENVLOADR.dll")) {
    // The export is declared extern "C", so it is found by its plain name. When the load or the
    // lookup fails, envloadr_ stays null and ok() tells.
    if (module_ != nullptr) envloadr_ = reinterpret_cast<Envloadr>(GetProcAddress(module_, "envloadr"));
  }
  // Releasing the module lets a later object load the library anew, with a new start-up and a
  // newly built path.
  ~VariablesLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // A copy would hold the same handle and free the module a second time.
  VariablesLibrary(const VariablesLibrary&) = delete;
  VariablesLibrary& operator=(const VariablesLibrary&) = delete;

  // Check this before Read or Write, which call through the pointer without testing it.
  bool ok() const { return envloadr_ != nullptr; }
  HMODULE module() const { return module_; }

  int Write(const char* key, const char* value, int mode = 0) const {
    return envloadr_(key, const_cast<char*>(value), mode);
  }
  std::string Read(const char* key, int* result = nullptr) const {
    // Exactly the 500 bytes that envloadr asks of a caller's buffer for a read.
    char buffer[500];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    int n = envloadr_(key, buffer, 1);
    if (result != nullptr) *result = n;
    // The bounded length keeps the helper inside the buffer: an answer without a null would show
    // up as a 500-character text with its '#' filling.
    return std::string(buffer, strnlen(buffer, sizeof buffer));
  }

 private:
  HMODULE module_;
  Envloadr envloadr_ = nullptr;
};

// A profile folder with its "DAT" folder, reported by the host.
class VariablesLibraryTest : public ::testing::Test {
 protected:
  VariablesLibraryTest() { std::filesystem::create_directory(profile_ / "DAT"); }

  std::string FileBytes(const qor::test::TempDir& profile) const { return profile.Read("DAT/VARIABLE.DAT"); }

  qor::test::TempDir hosts_;
  qor::test::TempDir profile_;
  // The profile folder rule names another folder, so that a file written there would show a wrong path.
  qor::test::TempDir elsewhere_;
  // Declared after elsewhere_, whose path it takes, and so also destroyed before that folder.
  ScopedEnvironment profileVariable_{"QOR_PROFILE", elsewhere_.path().c_str()};
};

TEST_F(VariablesLibraryTest, WritesAndReadsVariablesInTheFolderTheHostReports) {
  // The three forms name one folder, without a separator, with a slash and with a backslash, and
  // all must lead to the same file.
  for (const std::string& reported : {profile_.path(), profile_.path() + "/", profile_.path() + "\\"}) {
    SCOPED_TRACE(reported);
    // Each pass starts without the file, so the exact bytes compared below come from this pass
    // alone.
    std::filesystem::remove(profile_ / "DAT/VARIABLE.DAT");
    // The host comes before the library so that the start-up finds it; in reverse order of
    // destruction, the library is unloaded first.
    RegisteredHost host("VELMORLT.EXE", hosts_.path(), reported);
    VariablesLibrary library;
    ASSERT_TRUE(library.ok()) << qor::win::LastLoadError();
    EXPECT_EQ(host.profilePathCalls(), 1) << "asked once, at start-up";

    EXPECT_NE(library.Write("PROJECT", "Hospital"), 0);
    // Mode 2 writes just as the default 0 does, since only mode 1 reads.
    EXPECT_NE(library.Write("FLOOR", "2", 2), 0);
    int n = -1;
    EXPECT_EQ(library.Read("PROJECT", &n), "Hospital");
    EXPECT_EQ(n, 8);
    EXPECT_EQ(library.Read("FLOOR"), "2");
    EXPECT_EQ(FileBytes(profile_), "[VARIABLES]\r\nPROJECT=Hospital\r\nFLOOR=2\r\n");
    EXPECT_EQ(host.profilePathCalls(), 1) << "the calls use the path built at start-up";
  }
  // The fixture makes no "DAT" folder here, and none may appear when the host has given a folder.
  EXPECT_FALSE(std::filesystem::exists(elsewhere_ / "DAT"));
}

TEST_F(VariablesLibraryTest, EdgeCasesOfReading) {
  RegisteredHost host("VELMORLT.EXE", hosts_.path(), profile_.path());
  VariablesLibrary library;
  ASSERT_TRUE(library.ok());
  int n = -1;
  EXPECT_EQ(library.Read("NEVER", &n), "") << "missing file";
  EXPECT_EQ(n, 0);
  library.Write("OTHER", "x");
  EXPECT_EQ(library.Read("NEVER", &n), "") << "missing key";
  EXPECT_EQ(n, 0);

  // 640 characters are stored, but a read returns the first 499 and a null.
  std::string longValue(640, 'w');
  EXPECT_NE(library.Write("LONG", longValue.c_str()), 0);
  EXPECT_EQ(library.Read("LONG", &n), std::string(499, 'w')) << "cut to the 500-byte buffer";
  EXPECT_EQ(n, 499);

  EXPECT_NE(library.Write("OTHER", nullptr), 0) << "no value removes the key";
  EXPECT_EQ(library.Read("OTHER", &n), "");
}

TEST_F(VariablesLibraryTest, FailedWriteAnswersZero) {
  RegisteredHost host("VELMORLT.EXE", hosts_.path(), profile_.path());
  VariablesLibrary library;
  ASSERT_TRUE(library.ok());
  // The folder goes after the library is loaded, since start-up only builds the path and the
  // folder matters first at the write. This remove deletes only an empty folder, which it is
  // because nothing has been written yet.
  std::filesystem::remove(profile_ / "DAT");
  EXPECT_EQ(library.Write("KEY", "value"), 0) << "the DAT folder is missing and not created";
  EXPECT_FALSE(std::filesystem::exists(profile_ / "DAT"));
}

TEST_F(VariablesLibraryTest, PathIsBuiltOnceWhileTheLibraryIsLoaded) {
  qor::test::TempDir second;
  std::filesystem::create_directory(second / "DAT");
  // Held by pointer so that the host can be ended and replaced while the library stays loaded.
  auto host = std::make_unique<RegisteredHost>("VELMORLT.EXE", hosts_.path(), profile_.path());
  {
    VariablesLibrary library;
    ASSERT_TRUE(library.ok());
    // The host now reports another folder: the loaded library does not see it.
    host.reset();
    // The new host reports `second`, yet the next write must still land in profile_, because
    // DataFilePath keeps the text built by InitInstance.
    host = std::make_unique<RegisteredHost>("VELMORLT.EXE", hosts_.path(), second.path());
    library.Write("WHERE", "first");
    EXPECT_EQ(FileBytes(profile_), "[VARIABLES]\r\nWHERE=first\r\n");
    EXPECT_EQ(FileBytes(second), "");
  }
  // Made only after the scope above has unloaded the first library; while that one was still
  // loaded, no new start-up would run.
  VariablesLibrary reloaded;
  ASSERT_TRUE(reloaded.ok());
  reloaded.Write("WHERE", "second");
  EXPECT_EQ(FileBytes(second), "[VARIABLES]\r\nWHERE=second\r\n") << "loaded again, it asks again";
}

TEST_F(VariablesLibraryTest, WithoutHostTheProfileFolderRuleHolds) {
  // Here the fallback folder is the expected target, so it needs the "DAT" folder that the fixture
  // gives only to profile_.
  std::filesystem::create_directory(elsewhere_ / "DAT");
  VariablesLibrary library;
  ASSERT_TRUE(library.ok());
  EXPECT_NE(library.Write("ALONE", "yes"), 0);
  EXPECT_EQ(FileBytes(elsewhere_), "[VARIABLES]\r\nALONE=yes\r\n");
  EXPECT_EQ(library.Read("ALONE"), "yes");
}

TEST_F(VariablesLibraryTest, HostStandInReportsTheProfileFolderRule) {
  // The host program's module, as the CAD loads it: it answers GetProfilePath from QOR_PROFILE.
  ScopedEnvironment profileVariable("QOR_PROFILE", profile_.path().c_str());
  // Loading the module under this name is enough for HostProfileFolder to find it with
  // GetModuleHandleA; no RegisteredHost is involved.
  HMODULE host = LoadLibraryA("VELMORLT.EXE");
  ASSERT_NE(host, nullptr) << qor::win::LastLoadError();
  {
    // The inner scope unloads the library before the host module is freed.
    VariablesLibrary library;
    ASSERT_TRUE(library.ok());
    EXPECT_NE(library.Write("HOST", "stand-in"), 0);
    EXPECT_EQ(library.Read("HOST"), "stand-in");
  }
  FreeLibrary(host);
  EXPECT_EQ(FileBytes(profile_), "[VARIABLES]\r\nHOST=stand-in\r\n");
}

TEST_F(VariablesLibraryTest, ExportsOnlyEnvloadr) {
  VariablesLibrary library;
  ASSERT_TRUE(library.ok());
  // Only envloadr is marked with default visibility; the application object and the helpers behind
  // it must not be reachable by name.
  for (const char* hidden : {"theApp", "ReadOrWriteVariable", "VariablesFilePath", "AfxGetStaticModuleState"}) {
    EXPECT_EQ(GetProcAddress(library.module(), hidden), nullptr) << hidden;
  }
}

}  // namespace

// Where the variables file lives and how one variable is read and written in it.
#include "variables_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "entry_test_support.h"
#include "support/temp_dir.h"
#include "win/atomic_file.h"

namespace {

using qor::entry::ReadOrWriteVariable;
using qor::entry::test::RegisteredHost;
using qor::entry::test::ScopedEnvironment;

// VariablesFilePath only appends and converts nothing, so a separator already in the folder stays
// as it is: "/home/me/qor/" gives "/home/me/qor/DAT\VARIABLE.DAT", with both kinds in one path.
TEST(VariablesFilePath, OneSeparatorBeforeTheDataFolder) {
  struct Row {
    const char* name;
    std::string folder;
    std::string path;
  } rows[] = {
      {"folder without separator", "C:\\Users\\me\\qor", "C:\\Users\\me\\qor\\DAT\\VARIABLE.DAT"},
      {"folder ending in a backslash", "C:\\Users\\me\\qor\\", "C:\\Users\\me\\qor\\DAT\\VARIABLE.DAT"},
      {"folder ending in a slash", "/home/me/qor/", "/home/me/qor/DAT\\VARIABLE.DAT"},
      {"host folder", "/home/me/qor", "/home/me/qor\\DAT\\VARIABLE.DAT"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(qor::entry::VariablesFilePath(row.folder), row.path) << row.name;
  }
  // A folder of any length is kept whole (no 260-character buffer to run over or cut).
  std::string deep = "/home/me/" + std::string(300, 'q');
  // The folder has 309 characters and the appended part 17, so the expected path is 326 characters
  // long.
  EXPECT_EQ(qor::entry::VariablesFilePath(deep), deep + "\\DAT\\VARIABLE.DAT");
}

TEST(HostProfileFolder, AskedOfTheDesignHostFirst) {
  qor::test::TempDir hosts;
  EXPECT_EQ(qor::entry::HostProfileFolder(), "") << "no host loaded";
  {
    RegisteredHost lite("VELMORLT.EXE", hosts.path(), "/profiles/lite");
    EXPECT_EQ(qor::entry::HostProfileFolder(), "/profiles/lite");
    // These are the arguments HostProfileFolder passes to GetProfilePath: 0 first, and the buffer
    // size kProfilePathBufferSize last.
    EXPECT_EQ(lite.lastReserved(), 0);
    EXPECT_EQ(lite.lastSize(), 260);
    // Both modules are now loaded together, so the order of the lookup alone decides. The trailing
    // backslash comes back unchanged, because avoiding a doubled separator is left to
    // VariablesFilePath.
    RegisteredHost design("VELMOR2D.ARX", hosts.path(), "/profiles/design\\");
    EXPECT_EQ(qor::entry::HostProfileFolder(), "/profiles/design\\") << "VELMOR2D.ARX before VELMORLT.EXE";
    // The one call is the one made before the second host was registered; once VELMOR2D.ARX is
    // found, the other module is not looked up.
    EXPECT_EQ(lite.profilePathCalls(), 1);
  }
  {
    // The host found is asked, and only it: one without the export gives no folder.
    RegisteredHost lite("VELMORLT.EXE", hosts.path(), "/profiles/lite");
    // With std::nullopt the module has no GetProfilePath export. HostProfileFolder then returns
    // empty at once instead of trying the second module.
    RegisteredHost design("VELMOR2D.ARX", hosts.path(), std::nullopt);
    EXPECT_EQ(qor::entry::HostProfileFolder(), "");
    EXPECT_EQ(lite.profilePathCalls(), 0);
  }
}

TEST(HostProfileFolder, AnswerMustFitTheBufferWithItsNull) {
  qor::test::TempDir hosts;
  // 259 characters and the closing null fill the 260-byte buffer exactly, so this is the longest
  // answer accepted.
  std::string fits(259, 'f');
  {
    RegisteredHost host("VELMORLT.EXE", hosts.path(), fits);
    EXPECT_EQ(qor::entry::HostProfileFolder(), fits);
  }
  {
    // 260 characters leave no room for the null: strnlen returns the full buffer size, which
    // HostProfileFolder takes as no answer.
    RegisteredHost host("VELMORLT.EXE", hosts.path(), std::string(260, 'f'));
    EXPECT_EQ(qor::entry::HostProfileFolder(), "") << "an unterminated answer is no folder";
  }
}

TEST(VariablesProfileFolder, ProfileFolderRuleWhenTheHostNamesNone) {
  qor::test::TempDir profile;
  qor::test::TempDir hosts;
  ScopedEnvironment variable("QOR_PROFILE", profile.path().c_str());
  EXPECT_EQ(qor::entry::VariablesProfileFolder(), profile.path()) << "no host";
  {
    // HostProfileFolder gives the same empty text for no host, no export and an empty answer, so
    // each case here must lead to the same fallback.
    RegisteredHost host("VELMORLT.EXE", hosts.path(), "");
    EXPECT_EQ(qor::entry::VariablesProfileFolder(), profile.path()) << "empty answer";
  }
  {
    RegisteredHost host("VELMORLT.EXE", hosts.path(), std::nullopt);
    EXPECT_EQ(qor::entry::VariablesProfileFolder(), profile.path()) << "host without GetProfilePath";
  }
  {
    RegisteredHost host("VELMORLT.EXE", hosts.path(), "/elsewhere");
    EXPECT_EQ(qor::entry::VariablesProfileFolder(), "/elsewhere");
  }
}

// A variables file in a fresh folder with its "DAT" folder.
class VariableReadWrite : public ::testing::Test {
 protected:
  // Writing a variable creates the file but not its folder, so without this step each write in
  // these tests would fail.
  VariableReadWrite() { std::filesystem::create_directory(folder_ / "DAT"); }

  // The buffer is deliberately larger than the 500 bytes a read may fill. The '#' filling makes a
  // stray write visible: the bytes from index 500 to 599 must still hold it after the call.
  std::string Read(const char* key, int* result = nullptr) {
    char buffer[600];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    int n = ReadOrWriteVariable(path_, key, buffer, 1);
    if (result != nullptr) *result = n;
    // Never more than 500 bytes written, the null included.
    for (std::size_t i = qor::entry::kVariableBufferSize; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;
    return std::string(buffer);
  }
  // The cast is needed because one parameter serves both as input and output. Pass no mode 1 here:
  // it would make the call write into the caller's constant text.
  int Write(const char* key, const char* value, int mode = 0) {
    return ReadOrWriteVariable(path_, key, const_cast<char*>(value), mode);
  }
  std::string FileBytes() const { return folder_.Read("DAT/VARIABLE.DAT"); }

  // Must stay declared before path_, whose initializer uses it; members are initialized in the
  // order of their declaration.
  qor::test::TempDir folder_;
  std::string path_ = qor::entry::VariablesFilePath(folder_.path());
};

TEST_F(VariableReadWrite, WrittenValueIsReadBack) {
  EXPECT_NE(Write("LAYER", "walls"), 0);
  int n = -1;
  EXPECT_EQ(Read("LAYER", &n), "walls");
  // The count leaves out the closing null: "walls" gives 5.
  EXPECT_EQ(n, 5);
  EXPECT_EQ(FileBytes(), "[VARIABLES]\r\nLAYER=walls\r\n");
  EXPECT_EQ(Read("layer"), "walls") << "names compare without case";
}

TEST_F(VariableReadWrite, EveryModeButOneWrites) {
  // Each pass writes a different value, so a mode that wrote nothing would leave the previous text
  // and fail the read below.
  for (int mode : {0, 2, -1, 7}) {
    std::string value = "value " + std::to_string(mode);
    EXPECT_NE(Write("KEY", value.c_str(), mode), 0) << mode;
    EXPECT_EQ(Read("KEY"), value) << mode;
  }
}

TEST_F(VariableReadWrite, MissingKeyOrFileReadsAsEmpty) {
  int n = -1;
  EXPECT_EQ(Read("NEVER", &n), "") << "missing file";
  EXPECT_EQ(n, 0);
  // This check has to come before the first write, which creates the file.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DAT/VARIABLE.DAT")) << "a read creates nothing";
  Write("OTHER", "x");
  EXPECT_EQ(Read("NEVER", &n), "") << "missing key";
  EXPECT_EQ(n, 0);
}

TEST_F(VariableReadWrite, LongValueIsReadBackCutTo499Characters) {
  std::string value(700, 'v');
  value[498] = 'L';  // the last character kept
  value[499] = 'C';  // the first one cut
  EXPECT_NE(Write("LONG", value.c_str()), 0);
  int n = -1;
  std::string read = Read("LONG", &n);
  EXPECT_EQ(n, 499);
  // The text read ends in the 'L' at index 498; the 'C' at index 499 gave way to the closing null.
  EXPECT_EQ(read, value.substr(0, 499));
  // A value of 499 characters just fits with its null. It answers 499 like the cut one, so the
  // count alone does not tell a whole value from a cut one.
  std::string exact(499, 'e');
  Write("EXACT", exact.c_str());
  EXPECT_EQ(Read("EXACT", &n), exact);
  EXPECT_EQ(n, 499);
}

TEST_F(VariableReadWrite, NoValueRemovesTheKey) {
  Write("GONE", "soon");
  Write("KEPT", "here");
  EXPECT_NE(ReadOrWriteVariable(path_, "GONE", nullptr, 0), 0);
  EXPECT_EQ(Read("GONE"), "");
  // The whole line of the key is gone, not just its value, while the section and the other key
  // stay.
  EXPECT_EQ(FileBytes(), "[VARIABLES]\r\nKEPT=here\r\n");
}

TEST_F(VariableReadWrite, FailedWritesAnswerZeroAndKeepTheFile) {
  Write("KEY", "old");
  const std::string before = FileBytes();
  EXPECT_EQ(Write("KEY", "two\r\nlines"), 0) << "a value that would not read back";
  {
    // The rename step fails with EACCES while this object lives, so the scope around it limits the
    // failure to the one write.
    qor::win::atomic_file::ScopedFault fault(qor::win::atomic_file::Step::Rename, EACCES);
    EXPECT_EQ(Write("KEY", "new"), 0) << "the file cannot be replaced";
  }
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(Read("KEY"), "old");

  // Comes last because it deletes the file that the checks above compare with its earlier bytes.
  std::filesystem::remove_all(folder_ / "DAT");
  EXPECT_EQ(Write("KEY", "new"), 0) << "no DAT folder: it is not created";
  EXPECT_FALSE(std::filesystem::exists(folder_ / "DAT"));
}

}  // namespace

// qorMGR (QOR_UI_SCRIPT) on a database the file system keeps it from writing: every refusal is told with the reason
// the database library gives, never with a fixed guess ("the file may be damaged or full") or a bare code.
//  - A folder that takes no new file, the catalogue itself the user's to write (mode 644): the journal of a change
//    cannot be made, so the database is opened for reading only, which the open tells with that reason; the caption
//    ends in " (read only)" and the commands that write are greyed (Insert in the tree makes no item). The same
//    catalogue in a folder that takes new files is opened for writing, and Insert makes an item. Run as "nobody" when
//    run as root (the superuser writes any folder).
//  - A file system mounted read-only: the same, with that reason.
//  - A full disk (a file system of 1 MiB of the test's own, filled up once the database is there): each command that
//    writes tells that the disk is full, and the database keeps what it held.
//  - A file no one may write (mode 444) holding a change a killed writer left: not opened, and told as what it is,
//    never as damaged.
// The file systems of the test's own are made in a mount namespace of its own (support/own_mounts.h); where the
// machine gives none, those tests are skipped and say why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "manager_program_fixture.h"
#include "program_database.h"
#include "row_name.h"
#include "support/interrupted_change.h"
#include "support/many_items.h"
#include "support/own_mounts.h"
#include "support/unprivileged.h"

namespace qor::test {
namespace {

constexpr uid_t kNobody = 65534;

// How the library's reasons read in the messages.
constexpr char kFolderTakesNoFile[] = "its folder takes no new file, so the journal that keeps a change safe";
constexpr char kReadOnlyFileSystem[] = "the file lies on a file system that is mounted read-only";
constexpr char kDiskFull[] = "he disk that holds the file is full";  // (a phrase, or a sentence of its own)

// qorMGR run in mounts of the test's own (support/own_mounts.h).
class OwnMountsProgramTest : public ManagerProgramFixture {
 protected:
  // In a child with mounts of its own: `mount` makes them (false: not made), qorMGR runs with the arguments and the
  // script, then `after` (files the run left on those mounts are to be copied off by it: the mounts go with the
  // child). Nullopt where the machine gives no mounts of the test's own (the reason in `whyNot`); false when `mount`
  // failed; else the run's exit status is in exitCode_ and its transcript in transcript_.
  std::optional<bool> RunInOwnMounts(const std::function<bool()>& mount, const std::vector<std::string>& args,
                                     const std::string& script, const std::function<void()>& after,
                                     std::string& whyNot) {
    const std::optional<bool> ran = InOwnMounts(
        [&] {
          if (!mount()) return false;
          const ProgramRun run = Run(args, script);
          // (what the child found goes up in the run's files)
          scratch_.Write("exit.txt", std::to_string(run.exitCode));
          after();
          return true;
        },
        whyNot);
    transcript_ = scratch_.Read("run.txt");
    exitCode_ = scratch_.Read("exit.txt");
    return ran;
  }
  // The standard error of the last run, for a failure's message.
  std::string Err() const { return scratch_.Read("program.stderr"); }

  std::string exitCode_;
};

class RefusedWriteProgramTest : public OwnMountsProgramTest {
 protected:
  // Runs qorMGR where file permissions apply: as "nobody" when run as root, its profile, its desktop's folder and
  // the run's files open to it.
  ProgramRun RunUnprivileged(const std::vector<std::string>& args, const std::string& script) {
    ::chmod(profile_.path().c_str(), 0777);
    ::chmod(scratch_.path().c_str(), 0777);
    const std::string desktop = scratch_ / "desktop";
    std::filesystem::create_directory(desktop);
    ::chmod(desktop.c_str(), 0700);
    if (::geteuid() == 0) {
      EXPECT_EQ(::chown(desktop.c_str(), kNobody, kNobody), 0);
    }
    const std::string scriptPath = scratch_.Write("run.ui", script);
    ::chmod(scriptPath.c_str(), 0644);
    ScopedVariable runtime("QOR_RUNTIME_DIR", desktop.c_str());
    ScopedVariable scriptVariable("QOR_UI_SCRIPT", scriptPath.c_str());
    ScopedVariable transcriptVariable("QOR_UI_TRANSCRIPT", (scratch_ / "run.txt").c_str());
    ProgramRun run = RunProgramWithoutSuperuserRights(BinDir() + "/qorMGR", args, scratch_);
    transcript_ = scratch_.Read("run.txt");
    return run;
  }
  // A copy of the sample database in a folder of its own under the test's files, the user's ("nobody"'s when run
  // as root) with mode 644; the folder's mode is the caller's to set.
  std::string CopyForNobody(const std::string& folderName, const std::string& as) {
    const std::string folder = files_ / folderName;
    std::filesystem::create_directory(folder);
    ::chmod(files_.path().c_str(), 0755);
    const std::string path = folder + "/" + as;
    std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", path);
    ::chmod(path.c_str(), 0644);
    if (::geteuid() == 0) {
      EXPECT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
      EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    }
    return path;
  }
};

// The same catalogue in a folder that takes no new file and in one that does: read only, said so and why, Insert
// making nothing; read and write, Insert making the new item.
TEST_F(RefusedWriteProgramTest, AFolderThatTakesNoNewFileOpensTheDatabaseReadOnlyAndSaysWhy) {
  struct Row {
    const char* name;
    const char* folder;
    mode_t folderMode;
    std::string expected;  // the steps up to Insert: the caption (and the read-only open's message)
    std::size_t itemsMade;
  };
  const Row rows[] = {
      {"a folder that takes no new file", "locked", 0555,
       std::string("messagebox OK \"") + kFolderTakesNoFile +
           "\"\nwindow \"caption:ducts.mdb (read only) - Item Database Manager\"\n",
       0},
      {"a folder that takes new files", "open", 0755, "window \"caption:ducts.mdb - Item Database Manager\"\n", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string database = CopyForNobody(row.folder, "ducts.mdb");
    const std::string folder = std::filesystem::path(database).parent_path();
    ASSERT_EQ(::chmod(folder.c_str(), row.folderMode), 0);
    const std::vector<std::string> before = ItemRows(database);
    ProgramRun run = RunUnprivileged({database}, row.expected + kSelectTheDuct + "key focus INSERT\n");
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
    EXPECT_FALSE(Said("(error")) << transcript_;
    EXPECT_EQ(ItemRows(database).size(), before.size() + row.itemsMade) << transcript_;
  }
}

// A file system mounted read-only (the test's own, a folder bound read-only over itself): read only, said so and
// why, Insert making nothing.
TEST_F(RefusedWriteProgramTest, AReadOnlyFileSystemOpensTheDatabaseReadOnlyAndSaysWhy) {
  const std::string database = Copy("ducts.mdb");
  const std::vector<std::string> before = ItemRows(database);
  std::string whyNot;
  const std::optional<bool> ran = RunInOwnMounts(
      [&] { return MountReadOnly(files_.path()); }, {database},
      std::string("messagebox OK \"") + kReadOnlyFileSystem +
          "\"\nwindow \"caption:ducts.mdb (read only) - Item Database Manager\"\n" + kSelectTheDuct +
          "key focus INSERT\n",
      [] {}, whyNot);
  if (!ran) GTEST_SKIP() << whyNot;
  ASSERT_TRUE(*ran) << "the folder was not mounted read-only";
  EXPECT_EQ(exitCode_, "0") << Err() << transcript_;
  EXPECT_TRUE(Said(kReadOnlyFileSystem)) << transcript_;
  EXPECT_FALSE(Said("(error")) << transcript_;
  EXPECT_EQ(ItemRows(database), before);
}

// A command that writes on a full disk: its script up to the message that tells it (answered by the steps, which
// also close what the command leaves open), and the file it writes (the open database, else a file on the full
// disk named by $small).
struct FullDiskCommand {
  const char* name = "";
  std::string steps = {};
};

std::vector<FullDiskCommand> FullDiskCommands() {
  const std::string told = std::string("messagebox OK \"") + kDiskFull + "\"\n";
  return {
      {"the property frame's store",
       kOpenTheDuctsFrame +
           "select 0x3020 Index\nset 1004 \"Straight duct, galvanised\"\nkey 1004 ENTER\nmessagebox YES\n" + told +
           "window \"caption:Item properties: item\"\nkey 1004 ESC\n"},
      {"a new group", "select focus #0\ncommand 32778\n" + told},
      {"a new item", std::string(kSelectTheDuct) + "command 32779\n" + told},
      {"a delete", std::string(kSelectTheDuct) + "command 32776\nmessagebox YES\n" + told},
      {"the colour change of a group",
       "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\ncommand 32829\ndialog 179\n"
       "select 1000 \"By layer\"\nselect 1001 White\nselect 1000 White\nselect 1001 \"By layer\"\nclick IDOK\n" +
           told},
      {"the compression of every definition", "command 32842\n" + told},
      {"the database's own check", "command 32840\n" + told},
      {"a new version", "command 32843\ndialog 189\nset 1106 7\nclick IDOK\n" + told + "dialog 189\nclick IDCANCEL\n"},
      {"a new text",
       "command 32844\ndialog 190\nset 1106 \"Our items\"\nclick IDOK\n" + told + "dialog 190\nclick IDCANCEL\n"},
      {"a new discipline", "command 32845\ndialog 191\nclick 1107\n" + told + "dialog 191\nclick IDCANCEL\n"},
      // (the editor closes with OK all the same, its edits taken back)
      {"the code-list editor's store", "command 32803\ndialog 147\nclick 1070\nclick IDOK\n" + told},
      {"the import by mask",
       "command 32833\ndialog 183\nset 1030 VPH0000-0006\nclick IDOK\nfile $source\n" + told},
      {"the import", "command 32831\nfile $source\n" + told},
      {"the branch export into a file on the full disk",
       "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\ncommand 32807\nfile $small/target.mdb\n" + told},
      {"the product export onto the full disk",
       "command 32832\ndialog 180\nclick IDOK\nfile $small/product.mdb\n" + told},
  };
}

class FullDiskProgramTest : public OwnMountsProgramTest, public ::testing::WithParamInterface<FullDiskCommand> {};

// The command tells that the disk is full, with no code and no guess; the database holds what it held.
TEST_P(FullDiskProgramTest, TellsThatTheDiskIsFull) {
  // The open database lacks the item the imports copy; the imports' source is on the machine's disk.
  const std::string source = Copy("source.mdb");
  const std::string original = Copy("items.mdb");
  {
    HeldDatabase file(original);
    ASSERT_NE(file.get(), nullptr);
    ASSERT_EQ(file.get()->GoToItemById("VPH0000-0006"), 0);
    ASSERT_EQ(file.get()->DeleteItem(), 0);
  }
  const std::vector<std::string> before = DatabaseContents(original);
  const std::string small = files_ / "small";
  std::filesystem::create_directory(small);
  std::string steps = GetParam().steps;
  for (const auto& [name, value] : {std::pair<std::string, std::string>{"$source", source}, {"$small", small}}) {
    for (auto at = steps.find(name); at != std::string::npos; at = steps.find(name, at + 1)) {
      steps.replace(at, name.size(), value);
    }
  }
  const std::string database = small + "/items.mdb";
  const std::string kept = files_ / "after.mdb";  // the database as the run left it, copied off the small disk
  std::string whyNot;
  const std::optional<bool> ran = RunInOwnMounts(
      [&] {
        if (!MountSmallFileSystem(small, 1 << 20)) return false;
        std::filesystem::copy_file(original, database);
        std::filesystem::copy_file(original, small + "/target.mdb");
        return FillFileSystem(small);
      },
      {database}, steps, [&] { std::filesystem::copy_file(database, kept); }, whyNot);
  if (!ran) GTEST_SKIP() << whyNot;
  ASSERT_TRUE(*ran) << "the small file system was not made";
  EXPECT_EQ(exitCode_, "0") << Err() << transcript_;
  EXPECT_TRUE(Said(kDiskFull)) << transcript_;
  for (const char* guess : {"(error", "damaged", "not an item database"}) EXPECT_FALSE(Said(guess)) << transcript_;
  EXPECT_EQ(DatabaseContents(kept), before);
}

std::string CommandName(const ::testing::TestParamInfo<FullDiskCommand>& info) { return RowName(info.param.name); }

INSTANTIATE_TEST_SUITE_P(Commands, FullDiskProgramTest, ::testing::ValuesIn(FullDiskCommands()), CommandName);

// A file no one may write holding an interrupted change: the start ends (status 1) telling what the file holds,
// never that it is damaged; once its owner may write it, it opens (the change taken back).
TEST_F(RefusedWriteProgramTest, AnInterruptedChangeInAFileNoOneMayWriteIsToldAsSuch) {
  const std::string database = CopyForNobody("held", "ducts.mdb");
  ASSERT_TRUE(LeaveInterruptedChange(database));
  ASSERT_EQ(::chmod(database.c_str(), 0444), 0);
  ASSERT_EQ(::chmod((database + "-journal").c_str(), 0644), 0);
  const std::string interrupted = "holds a change that was interrupted";
  ProgramRun run = RunUnprivileged({database}, "messagebox OK \"" + interrupted + "\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.err << transcript_;
  EXPECT_NE(run.err.find(database + ": the file " + interrupted), std::string::npos) << run.err;
  EXPECT_TRUE(Said(interrupted)) << transcript_;
  // (the old words for it: "not an item database, it is damaged, or it needs a password")
  EXPECT_FALSE(Said("is damaged")) << transcript_;
  EXPECT_FALSE(Said("not an item database")) << transcript_;
  EXPECT_EQ(run.err.find("is damaged"), std::string::npos) << run.err;

  ASSERT_EQ(::chmod(database.c_str(), 0644), 0);
  run = RunUnprivileged({database}, "window \"caption:ducts.mdb - Item Database Manager\"\n");
  EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
  EXPECT_FALSE(std::filesystem::exists(database + "-journal")) << "the change taken back";
}

// The export of the duct types of a big database into a copy of the sample on a disk with 148 KB left (Yes to all
// at each kind of question: groups merged, items replaced, items copied): the disk fills part way, which is told, and "nothing was copied" holds on disk: the target keeps
// every byte, with no journal beside it, so that any program reads it again.
TEST_F(OwnMountsProgramTest, AnExportThatFillsTheDiskPartWayLeavesItsTargetAsItWas) {
  const std::string database = Copy("big.mdb");
  ASSERT_TRUE(MultiplyItems(database, 100));  // (about 2,900 items)
  const std::string small = files_ / "small";
  std::filesystem::create_directory(small);
  const std::string target = small + "/target.mdb";
  const std::string bytes = files_.Read(BinDir() + "/QOR_V.MDB");
  const std::string kept = files_ / "after.mdb";
  std::string whyNot;
  const std::optional<bool> ran = RunInOwnMounts(
      [&] {
        if (!MountSmallFileSystem(small, 8 << 20)) return false;
        std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", target);
        if (!FillFileSystem(small)) return false;
        const std::string filler = small + "/filler";
        const std::uintmax_t filled = std::filesystem::file_size(filler);
        std::filesystem::resize_file(filler, filled - std::min<std::uintmax_t>(148 << 10, filled));
        return true;
      },
      {database},
      "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\ncommand 32807\nfile " + target +
          "\ndialog 170\nclick 1084\ndialog 170\nclick 1084\ndialog 170\nclick 1084\n"
          "messagebox OK \"" + kDiskFull + "\"\n",
      [&] {
        std::filesystem::copy_file(target, kept);
        if (std::filesystem::exists(target + "-journal")) files_.Write("journal.txt", "left");
      },
      whyNot);
  if (!ran) GTEST_SKIP() << whyNot;
  ASSERT_TRUE(*ran) << "the small file system was not made";
  EXPECT_TRUE(Said(kDiskFull)) << Err() << transcript_;
  EXPECT_TRUE(Said("Nothing was copied")) << transcript_;
  EXPECT_TRUE(files_.Read(kept) == bytes) << "the target changed";
  EXPECT_EQ(files_.Read("journal.txt"), "") << "a journal is left beside the target";
}

// The two reasons a file does not open that are not those of a damaged file, each told as what it is (the box and
// the standard error), run where file permissions apply:
//  - an interrupted change in a file the user may write, in a folder that takes no new file: the folder keeps the
//    change from being taken back (its journal cannot be removed), which is told, not a lack of a program that may
//    write the file; once the folder takes new files, the file opens with the change taken back;
//  - a file the user may not read (mode 000): told as such, not as missing, damaged or needing a password.
TEST_F(RefusedWriteProgramTest, AFileThatDoesNotOpenIsToldByItsRealReason) {
  {
    SCOPED_TRACE("an interrupted change in a folder that takes no new file");
    const std::string database = CopyForNobody("locked", "ducts.mdb");
    ASSERT_TRUE(LeaveInterruptedChange(database));
    ASSERT_EQ(::chmod((database + "-journal").c_str(), 0644), 0);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown((database + "-journal").c_str(), kNobody, kNobody), 0);
    }
    const std::string folder = std::filesystem::path(database).parent_path();
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ProgramRun run = RunUnprivileged({database}, std::string("messagebox OK \"") + kFolderTakesNoFile + "\"\n");
    EXPECT_EQ(run.exitCode, 1) << run.err << transcript_;
    EXPECT_NE(run.err.find(database + ": " + kFolderTakesNoFile), std::string::npos) << run.err;
    EXPECT_FALSE(Said("only a program that may write the file")) << transcript_;
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    run = RunUnprivileged({database}, "window \"caption:ducts.mdb - Item Database Manager\"\n");
    EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
    EXPECT_FALSE(std::filesystem::exists(database + "-journal")) << "the change taken back";
  }
  {
    SCOPED_TRACE("a file the user may not read");
    const std::string database = CopyForNobody("closed", "ducts.mdb");
    ASSERT_EQ(::chmod(database.c_str(), 0000), 0);
    const std::string unreadable = "the file may not be read: it has no read permission for you";
    ProgramRun run = RunUnprivileged({database}, "messagebox OK \"" + unreadable + "\"\n");
    EXPECT_EQ(run.exitCode, 1) << run.err << transcript_;
    EXPECT_NE(run.err.find(database + ": " + unreadable), std::string::npos) << run.err;
    for (const char* guess : {"damaged", "not an item database", "password"}) {
      EXPECT_FALSE(Said(guess)) << transcript_;
    }
  }
}

// A file the user may not write (no write permission bit; or another user's, without one for this user) chosen as
// a transfer's target: the chooser refuses it as read-only and asks again (no export begins); a product export
// given it all the same by the library's caller is refused with the reason (the database library's own tests). The
// file keeps every byte, its owner and its mode.
TEST_F(RefusedWriteProgramTest, ATransferNeverWritesAFileTheUserMayNotWrite) {
  struct Row {
    const char* name;
    mode_t mode;
    bool others;  // the file belongs to another user (root's, when the test runs as root)
  };
  struct Transfer {
    const char* name;
    const char* steps;
  };
  const Transfer transfers[] = {
      {"the product export", "command 32832\ndialog 180\nclick IDOK\n"},
      {"the branch export", "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\ncommand 32807\n"},
  };
  for (const Row& row : {Row{"mode 444", 0444, false}, Row{"another user's file of mode 644", 0644, true}}) {
    if (row.others && ::geteuid() != 0) continue;  // (only root can give a file to another user)
    for (const Transfer& transfer : transfers) {
      SCOPED_TRACE(std::string(transfer.name) + " onto " + row.name);
      const std::string database = CopyForNobody("work", "items.mdb");
      const std::string target = std::filesystem::path(database).parent_path() / "target.mdb";
      std::filesystem::copy_file(BinDir() + "/QOR_V.MDB", target);
      if (::geteuid() == 0 && !row.others) {
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
      }
      ASSERT_EQ(::chmod(target.c_str(), row.mode), 0);
      const std::string bytes = files_.Read(target);
      struct stat before {};
      ASSERT_EQ(::stat(target.c_str(), &before), 0);
      ProgramRun run = RunUnprivileged({database}, std::string(transfer.steps) + "file " + target +
                                                       "\nmessagebox OK \"This file is set to read-only.\"\n");
      EXPECT_EQ(run.exitCode, 0) << run.err << transcript_;
      EXPECT_FALSE(Said("dialog 181")) << "no export: " << transcript_;
      EXPECT_FALSE(Said("dialog 168")) << "no copy: " << transcript_;
      struct stat after {};
      ASSERT_EQ(::stat(target.c_str(), &after), 0);
      EXPECT_EQ(files_.Read(target), bytes);
      EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_mode, before.st_mode);
      std::filesystem::remove_all(std::filesystem::path(database).parent_path());
    }
  }
}

}  // namespace
}  // namespace qor::test

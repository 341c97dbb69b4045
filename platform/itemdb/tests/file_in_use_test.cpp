// A file is replaced (a product export renames its new file over it) only while no object of the library has it
// open, however idle, in this process or another: otherwise the export answers kItemDbOtherInUse before anything is
// reported or made. While an export replaces a file, an open of it waits and then opens the file that replaced it,
// never the one that went. An object's end lets go of its mark without taking away the locks another object of the
// same process holds on the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "itemdb_fixture.h"

namespace qor::itemdb::test {
namespace {

// Another process with the file open through the library, idle, until the object goes.
class OtherProcess {
 public:
  OtherProcess(const std::string& path, int mode) {
    int ready[2];
    int done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(done[1]);
      Database opened = OpenB(path, mode);
      const char answer = opened != nullptr ? 'y' : 'n';
      [[maybe_unused]] ssize_t n = ::write(ready[1], &answer, 1);
      char wait = 0;
      n = ::read(done[0], &wait, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char answer = 0;
    opened_ = child_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
    done_ = done[1];
  }
  ~OtherProcess() {
    if (done_ >= 0) ::close(done_);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }
  OtherProcess(const OtherProcess&) = delete;
  OtherProcess& operator=(const OtherProcess&) = delete;
  bool opened() const { return opened_; }

 private:
  pid_t child_ = -1;
  int done_ = -1;
  bool opened_ = false;
};

// Whether another process can take SQLite's write lock of the file at once: a POSIX lock of its reserved byte
// (0x40000001), taken in a child as a kernel's lock only (a forked child's SQLite would go by the locks its copy of
// this process's memory says are held).
bool AnotherProcessCanWrite(const std::string& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int file = ::open(path.c_str(), O_RDWR);
    struct flock reserved {};
    reserved.l_type = F_WRLCK;
    reserved.l_whence = SEEK_SET;
    reserved.l_start = 0x40000001;
    reserved.l_len = 1;
    ::_exit(file >= 0 && ::fcntl(file, F_SETLK, &reserved) == 0 ? 0 : 1);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// How many descriptors of this process refer to the file.
int DescriptorsOn(const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return -1;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    struct stat open {};
    if (::stat(entry.path().c_str(), &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino) ++count;
  }
  return count;
}

class FileInUse : public SampleTest {
 protected:
  void SetUp() override {
    SampleTest::SetUp();
    target = dir / "catalogue.mdb";
    std::filesystem::copy_file(path, target);
  }
  // The codes the export reported.
  static int Listen(int code, LONG_PTR, LONG_PTR, void* codes) {
    static_cast<std::vector<int>*>(codes)->push_back(code);
    return code == 21 ? 1 : 0;
  }

  std::string target;
};

TEST_F(FileInUse, AProductExportReplacesNoFileAnObjectHasOpen) {
  const std::string bytes = dir.Read(target);
  struct Row {
    const char* name;
    std::function<std::function<bool()>()> open;  // opens the file; answers whether it holds it
  };
  const Row rows[] = {
      {"open for reading in this process, idle",
       [&] {
         auto opened = std::make_shared<Database>(OpenB(target, 1));
         return [opened] { return *opened != nullptr; };
       }},
      {"open for writing in this process, idle",
       [&] {
         auto opened = std::make_shared<Database>(OpenB(target, 0));
         return [opened] { return *opened != nullptr; };
       }},
      {"open for reading in another process",
       [&] {
         auto other = std::make_shared<OtherProcess>(target, 1);
         return [other] { return other->opened(); };
       }},
      {"open for writing in another process",
       [&] {
         auto other = std::make_shared<OtherProcess>(target, 0);
         return [other] { return other->opened(); };
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    {
      const std::function<bool()> holding = row.open();
      ASSERT_TRUE(holding());
      std::vector<int> heard;
      EXPECT_EQ(db->ExportProduct("VZT-B", target.c_str(), Listen, &heard), kItemDbOtherInUse);
      EXPECT_TRUE(heard.empty()) << "nothing reported";
      EXPECT_FALSE(std::filesystem::exists(target + ".part")) << "nothing made";
      EXPECT_EQ(dir.Read(target), bytes);
    }
    EXPECT_EQ(DescriptorsOn(target), 0) << "the marks' descriptors are closed";
  }
  // Closed everywhere: the export replaces the file.
  std::vector<int> heard;
  ASSERT_EQ(db->ExportProduct("VZT-B", target.c_str(), Listen, &heard), kItemDbOk);
  Database exported = OpenB(target, 1);
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(exported->GoToItemById("VPK0000-0001"), kItemDbOk) << "the spiral duct, the product's one item";
  EXPECT_EQ(exported->GoToItemById("VPH0000-0005"), kItemDbNotFound);
}

// An open that comes while the export replaces the file (started on another thread at the export's first progress
// report, given time to be waiting before the export goes on) waits, and opens the new file: it has the product's
// item, and not the item only the old file had.
TEST_F(FileInUse, AnOpenWhileTheFileIsReplacedWaitsAndOpensTheNewFile) {
  struct During {
    std::string target;
    std::thread opener;
    std::string found = "the open did not run";
  } during;
  during.target = target;
  const auto startOpening = [](int code, LONG_PTR, LONG_PTR, void* context) {
    auto* d = static_cast<During*>(context);
    if (code == 32 && !d->opener.joinable()) {
      d->opener = std::thread([d] {
        Database opened = OpenB(d->target, 1);
        if (opened == nullptr) {
          d->found = "the open failed (" + std::to_string(::GetLastError()) + ")";
        } else {
          d->found = std::string(opened->GoToItemById("VPK0000-0001") == kItemDbOk ? "new item" : "no new item") +
                     ", " + (opened->GoToItemById("VPH0000-0005") == kItemDbOk ? "old item" : "no old item");
        }
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return code == 21 ? 1 : 0;
  };
  EXPECT_EQ(db->ExportProduct("VZT-B", target.c_str(), startOpening, &during), kItemDbOk);
  ASSERT_TRUE(during.opener.joinable());
  during.opener.join();
  EXPECT_EQ(during.found, "new item, no old item");
}

// Two objects on one file in this process: one in a transaction that wrote (SQLite's write lock, a lock of the
// process), the other ends. Its end must not take the lock away (closing a descriptor of a file lets go of every
// such lock of the process): another process still cannot write. Once the transaction is over, the descriptor the
// ended object kept is closed at the next object's start.
TEST_F(FileInUse, AnObjectsEndLeavesTheLocksOfAnotherOnTheFile) {
  db.reset();
  Database ending = OpenB(target, 0);
  Database writing = OpenB(target, 0);
  ASSERT_NE(ending, nullptr);
  ASSERT_NE(writing, nullptr);
  ASSERT_EQ(writing->BeginTrans(), kItemDbOk);
  ASSERT_EQ(writing->SetVersion(5), kItemDbOk);
  ASSERT_FALSE(AnotherProcessCanWrite(target));
  ending.reset();
  EXPECT_FALSE(AnotherProcessCanWrite(target)) << "the writer's lock went with the other object's end";
  EXPECT_EQ(writing->CommitTrans(), kItemDbOk);
  writing.reset();
  EXPECT_TRUE(AnotherProcessCanWrite(target));
  Database next = OpenB(target, 1);
  next.reset();
  EXPECT_EQ(DescriptorsOn(target), 0) << "the descriptor kept is closed";
  Database reopened = OpenB(target, 1);
  int version = 0;
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetVersion(&version), kItemDbOk);
  EXPECT_EQ(version, 5);
}

}  // namespace
}  // namespace qor::itemdb::test

#include "host_api/host_binding.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "win/module.h"
#include "win/path.h"

namespace {

namespace fs = std::filesystem;

// The probe lies with the other test modules, apart from the deliverables.
std::string ProbeFile() { return qor::test::BinDir() + "/tests/HOSTPROBE.so"; }

// A folder with a copy of the probe module, standing for the folder of a host and the libraries beside it.
std::string FolderWithProbe(const qor::test::TempDir& dir, const std::string& name) {
  std::string folder = dir / name;
  fs::create_directories(folder);
  fs::copy_file(ProbeFile(), folder + "/HOSTPROBE.so");
  return folder;
}

std::string FileName(HMODULE module) {
  char name[1024];
  DWORD length = GetModuleFileNameA(module, name, sizeof name);
  return std::string(name, length);
}

// The real folder a module was loaded from.
std::string FolderOfModule(HMODULE module) {
  return fs::canonical(qor::win::HostPath(qor::win::FolderOf(FileName(module)))).string();
}

std::string Canonical(const std::string& folder) { return fs::canonical(folder).string(); }

Export2D* FakeGetExport2D() {
  static Export2D record{};
  return &record;
}

// A host module registered in the process for the length of a test.
class RegisteredHost {
 public:
  RegisteredHost(const char* name, const std::string& path, bool withExport) {
    std::vector<qor::win::ModuleExport> exports;
    if (withExport) exports.push_back({"GetExport2D", reinterpret_cast<FARPROC>(&FakeGetExport2D)});
    module_ = qor::win::RegisterModule(name, path, exports);
  }
  ~RegisteredHost() { qor::win::UnregisterModule(module_); }
  RegisteredHost(const RegisteredHost&) = delete;
  RegisteredHost& operator=(const RegisteredHost&) = delete;

 private:
  HMODULE module_;
};

class Loaded {
 public:
  explicit Loaded(HMODULE module) : module_(module) {}
  ~Loaded() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

// Makes a folder the current one for the length of a test: the system's search finds a plain name there.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
  ~CurrentFolder() { fs::current_path(previous_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  fs::path previous_;
};

class HostBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetModuleHandleA(kHostModuleLT), nullptr) << "another test left a host loaded";
    ASSERT_EQ(GetModuleHandleA(kHostModuleFull), nullptr) << "another test left a host loaded";
  }
  qor::test::TempDir dir;
};

TEST_F(HostBinding, WithoutAHostThePlainNameIsLoadedAndThereIsNoRecord) {
  EXPECT_EQ(LoadModuleBesideHost(nullptr), nullptr);
  const std::string here = FolderWithProbe(dir, "here");
  CurrentFolder current(here);
  Loaded probe(LoadModuleBesideHost("HOSTPROBE.dll"));
  ASSERT_NE(probe.get(), nullptr) << qor::win::LastLoadError();
  EXPECT_EQ(FolderOfModule(probe.get()), Canonical(here)) << "found by the system's search";
  EXPECT_EQ(GetHostExports(), nullptr);
}

TEST_F(HostBinding, PlainNameComesFromTheLtHostsFolderEvenWithTheFullHostLoaded) {
  std::string lt = FolderWithProbe(dir, "lt");
  std::string full = FolderWithProbe(dir, "full");
  RegisteredHost fullHost(kHostModuleFull, full + "/VELMOR2D.ARX", true);
  {
    // Written as the platform writes paths: the cut falls after the last backslash.
    RegisteredHost ltHost(kHostModuleLT, lt + "\\VELMORLT.EXE", false);
    Loaded probe(LoadModuleBesideHost("HOSTPROBE.dll"));
    ASSERT_NE(probe.get(), nullptr) << qor::win::LastLoadError();
    EXPECT_EQ(FolderOfModule(probe.get()), Canonical(lt));
  }
  Loaded probe(LoadModuleBesideHost("HOSTPROBE.dll"));
  ASSERT_NE(probe.get(), nullptr) << qor::win::LastLoadError();
  EXPECT_EQ(FolderOfModule(probe.get()), Canonical(full)) << "the full host when the LT host is gone";
}

TEST_F(HostBinding, NameWithAFolderIsLoadedUnchanged) {
  std::string lt = FolderWithProbe(dir, "lt");
  std::string other = FolderWithProbe(dir, "other");
  FolderWithProbe(dir, "here/sub");
  RegisteredHost ltHost(kHostModuleLT, lt + "/VELMORLT.EXE", false);
  Loaded absolute(LoadModuleBesideHost((other + "/HOSTPROBE.dll").c_str()));
  ASSERT_NE(absolute.get(), nullptr) << qor::win::LastLoadError();
  EXPECT_EQ(FolderOfModule(absolute.get()), Canonical(other));

  std::string previous = fs::current_path().string();
  fs::current_path(dir / "here");
  Loaded relative(LoadModuleBesideHost("sub\\HOSTPROBE.dll"));
  fs::current_path(previous);
  ASSERT_NE(relative.get(), nullptr) << qor::win::LastLoadError();
  EXPECT_EQ(FolderOfModule(relative.get()), Canonical(dir / "here/sub"));
}

TEST_F(HostBinding, HostFileNameWithoutAFolderMeansThePlainName) {
  RegisteredHost ltHost(kHostModuleLT, "VELMORLT.EXE", false);
  const std::string here = FolderWithProbe(dir, "here");
  CurrentFolder current(here);
  Loaded probe(LoadModuleBesideHost("HOSTPROBE.dll"));
  ASSERT_NE(probe.get(), nullptr) << qor::win::LastLoadError();
  EXPECT_EQ(FolderOfModule(probe.get()), Canonical(here));
}

TEST_F(HostBinding, FailureBesideTheHostIsNotRetriedWithThePlainName) {
  std::string empty = dir / "empty";
  fs::create_directories(empty);
  RegisteredHost ltHost(kHostModuleLT, empty + "/VELMORLT.EXE", false);
  EXPECT_EQ(LoadModuleBesideHost("HOSTPROBE.dll"), nullptr);
}

// A folder under `base` whose path is exactly `length` characters long, made of components of at most 200.
std::string FolderOfLength(const std::string& base, std::size_t length) {
  std::string folder = base;
  while (folder.size() < length) {
    const std::size_t room = length - folder.size() - 1;  // less the separator
    // A last component of at least one character: the one before it leaves room for it.
    const std::size_t part = room <= 200 ? room : std::min<std::size_t>(200, room - 2);
    folder += "/" + std::string(part, 'd');
  }
  fs::create_directories(folder);
  return folder;
}

// The host's file name is read into a buffer of 1024 characters: a name that needs all of it (and so is cut) is no
// name, and the module is looked for by its plain name; it never comes from the folder the cut text seems to name.
TEST_F(HostBinding, AHostFileNameCutAtTheBufferIsNoName) {
  const std::string base = Canonical(dir.path());
  const std::string host = "/VELMORLT.EXE";
  struct Case {
    const char* name;
    std::string folder;      // the folder of the host's file name
    std::string loadedFrom;  // where the probe is found
  };
  const std::string fits = FolderOfLength(base + "/a", 1023 - host.size());
  const std::string cutByOne = FolderOfLength(base + "/b", 1024 - host.size());
  const std::string named = FolderOfLength(base + "/c", 900);  // what a cut inside the folder part would name
  const std::string here = FolderWithProbe(dir, "here");        // where the system's search finds the plain name
  CurrentFolder current(here);
  const Case cases[] = {
      {"1023 characters fit", fits, fits},
      {"1024 characters are cut", cutByOne, Canonical(here)},
      {"cut inside the folder", FolderOfLength(named, 1100), Canonical(here)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::copy_file(ProbeFile(), c.folder + "/HOSTPROBE.so");
    fs::copy_file(ProbeFile(), named + "/HOSTPROBE.so", fs::copy_options::skip_existing);
    RegisteredHost ltHost(kHostModuleLT, c.folder + host, false);
    Loaded probe(LoadModuleBesideHost("HOSTPROBE.dll"));
    ASSERT_NE(probe.get(), nullptr) << qor::win::LastLoadError();
    EXPECT_EQ(FolderOfModule(probe.get()), c.loadedFrom);
  }
}

TEST_F(HostBinding, RecordComesFromTheLtHostElseTheFullHost) {
  {
    RegisteredHost fullHost(kHostModuleFull, dir / "VELMOR2D.ARX", true);
    EXPECT_EQ(GetHostExports(), FakeGetExport2D());
    // The LT host is asked first, and without the export there is no record, whatever the full host has.
    RegisteredHost ltHost(kHostModuleLT, dir / "VELMORLT.EXE", false);
    EXPECT_EQ(GetHostExports(), nullptr);
  }
  RegisteredHost ltHost(kHostModuleLT, dir / "VELMORLT.EXE", true);
  EXPECT_EQ(GetHostExports(), FakeGetExport2D());
}

}  // namespace

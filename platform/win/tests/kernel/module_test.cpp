/*
 * Drives the module table through the Windows calls that load, find, query and free modules, and
 * through the registration calls of qor::win. Most cases load the KernelProbe shared object from
 * the test binaries' folder, or a copy of it under another name, and call its exports. Many then
 * ask the dynamic loader whether the file is still mapped, which exposes a reference lost or
 * counted too often. The table belongs to the whole process, so a case has to give back the
 * references and registrations it took, or a later lookup could be answered by its leftovers.
 */
#include "win/module.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "win/resource.h"

namespace {

using ProbeInt = int (*)();
using ProbeModule = HMODULE (*)();
using ProbeText = const char* (*)();

// F has to be the export's exact signature, since the cast checks nothing. A failed lookup stays a
// null pointer through the cast, so callers can test the result before calling it.
template <typename F>
F Export(HMODULE module, const char* name) {
  return reinterpret_cast<F>(GetProcAddress(module, name));
}

// The file on disk ends in .so, while the cases mostly ask for .dll; this path is for asking the
// dynamic loader about the real file.
std::string ProbePath() { return qor::test::BinDir() + "/KernelProbe.so"; }

bool IsMapped(const std::string& path) {
  // RTLD_NOLOAD yields a handle only if the object is already in the process, so asking never
  // loads it. A handle obtained this way still counts as a reference, and without the dlclose the
  // question itself would keep the module mapped.
  void* h = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (h != nullptr) ::dlclose(h);
  return h != nullptr;
}

std::string FileName(HMODULE module) {
  char buffer[1024];
  // The returned length excludes the terminator when the name fits. A failed call returns 0 and so
  // gives an empty string.
  DWORD n = GetModuleFileNameA(module, buffer, sizeof buffer);
  return std::string(buffer, n);
}

// Resolves symbolic links, so that expected names match even if the build folder is reached
// through a link. It throws if the path does not exist.
std::string Canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

std::string String(HMODULE module, UINT id) {
  char buffer[64];
  // The result is the number of characters copied, so an id that is not found, returning 0, reads
  // as an empty string.
  int n = LoadStringA(module, id, buffer, sizeof buffer);
  return std::string(buffer, static_cast<std::size_t>(n));
}

TEST(ModuleTable, PlainNameIsFoundBesideTheExecutableUnderItsSharedObjectName) {
  HMODULE m = LoadLibraryA("KernelProbe.dll");
  ASSERT_NE(m, nullptr) << qor::win::LastLoadError();
  auto answer = Export<ProbeInt>(m, "ProbeAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // The file name keeps the name Windows code asked for, in the folder the file was found in.
  EXPECT_EQ(FileName(m), Canonical(qor::test::BinDir()) + "/KernelProbe.dll");
  EXPECT_TRUE(FreeLibrary(m));
  // The one load has been matched by one free, so the shared object must be gone from the process
  // and not just from the table.
  EXPECT_FALSE(IsMapped(ProbePath()));
}

TEST(ModuleTable, NamesCompareWithoutCaseAndLoadsAreCounted) {
  // Three loads under three spellings give a count of three. The GetModuleHandleA lookups between
  // them must add nothing, or the three frees below would leave the file mapped.
  HMODULE first = LoadLibraryA("KernelProbe.dll");
  ASSERT_NE(first, nullptr) << qor::win::LastLoadError();
  EXPECT_EQ(LoadLibraryA("kernelprobe.DLL"), first);
  EXPECT_EQ(LoadLibraryA(ProbePath().c_str()), first);  // the same file by its own path
  EXPECT_EQ(GetModuleHandleA("KERNELPROBE.DLL"), first);
  EXPECT_EQ(GetModuleHandleA("KernelProbe.so"), first);
  EXPECT_EQ(GetModuleHandleA(ProbePath().c_str()), first);

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(FreeLibrary(first));
  // Two of three references are gone; the last one has to keep both the mapping and the exports
  // usable.
  EXPECT_TRUE(IsMapped(ProbePath()));
  EXPECT_NE(Export<ProbeInt>(first, "ProbeAnswer"), nullptr);

  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_FALSE(IsMapped(ProbePath()));
  SetLastError(0);
  EXPECT_EQ(GetModuleHandleA("KernelProbe.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  // The handle is now stale. Freeing it or asking it for an export has to be refused with
  // ERROR_INVALID_HANDLE, not followed into unmapped memory.
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetProcAddress(first, "ProbeAnswer"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(ModuleTable, GetProcAddressFindsOnlyTheModulesOwnExports) {
  HMODULE m = LoadLibraryA("KernelProbe.dll");
  ASSERT_NE(m, nullptr) << qor::win::LastLoadError();
  struct Row {
    LPCSTR name;
    bool found;
    // Failure messages print this text instead of the name: the ordinal row's name is the number 1
    // in a pointer's place, and streaming it as a string would read address 1.
    const char* why;
  } rows[] = {
      {"ProbeAnswer", true, "an exported function"},
      {"ProbeHidden", false, "a function the module does not export"},
      {"NoSuchExport", false, "no such symbol anywhere"},
      {"GetLastError", false, "an export of a library the module depends on"},
      {"malloc", false, "an export of the C library"},
      {MAKEINTRESOURCE(1), false, "an ordinal"},
  };
  for (const Row& r : rows) {
    // Cleared for each row, so that the code checked below comes from this lookup and not from the
    // row before.
    SetLastError(0);
    FARPROC p = GetProcAddress(m, r.name);
    EXPECT_EQ(p != nullptr, r.found) << r.why;
    if (!r.found) {
      EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << r.why;
    }
  }
  EXPECT_TRUE(FreeLibrary(m));
}

TEST(ModuleTable, ModuleKnowsItsOwnHandleAlreadyInItsInitialisers) {
  HMODULE m = LoadLibraryA("KernelProbe.dll");
  ASSERT_NE(m, nullptr) << qor::win::LastLoadError();
  // The probe recorded this handle while its initialisers ran, so the table entry must exist
  // before the load returns, and the caller must get that same entry.
  EXPECT_EQ(Export<ProbeModule>(m, "ProbeModuleAtLoad")(), m);
  EXPECT_EQ(Export<ProbeModule>(m, "ProbeOwnModule")(), m);
  // Copied into a string at once, because the returned pointer may lie in the module's own memory,
  // which goes away with the free.
  std::string atLoad = Export<ProbeText>(m, "ProbeFileNameAtLoad")();
  EXPECT_EQ(atLoad, Canonical(qor::test::BinDir()) + "/KernelProbe.dll");
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_EQ(GetModuleHandleA("KernelProbe.dll"), nullptr);
}

// The export table holds what the module declared while it loaded, in that order, once each and only what it
// exports; a later load declares it again. A registered module's table is its export list.
TEST(ModuleTable, ExportTableListsTheDeclaredExportsInTheirOrder) {
  // This order is not alphabetical, so a sorted table would fail. ProbeFileNameAtLoad, which
  // another case fetches, is absent: being exported is not enough to be listed.
  const std::vector<std::string> declared{"ProbeOwnModule", "ProbeAnswer", "ProbeModuleAtLoad"};
  for (int load = 1; load <= 2; ++load) {
    SCOPED_TRACE(load);
    HMODULE m = LoadLibraryA("KernelProbe.dll");
    ASSERT_NE(m, nullptr) << qor::win::LastLoadError();
    EXPECT_EQ(qor::win::ModuleExportNames(m), declared);
    EXPECT_TRUE(FreeLibrary(m));
    // Fatal, because the second round means something only if the module really left: a file still
    // mapped would not run its initialisers and declare its exports again.
    ASSERT_FALSE(IsMapped(ProbePath()));
  }

  // Any non-null function address will do here; it is only stored and never called.
  const FARPROC address = reinterpret_cast<FARPROC>(&FileName);
  HMODULE registered =
      qor::win::RegisterModule("ExportTableHost", "ExportTableHost", {{"Second", address}, {"First", address}});
  EXPECT_EQ(qor::win::ModuleExportNames(registered), (std::vector<std::string>{"Second", "First"}));
  EXPECT_TRUE(qor::win::UnregisterModule(registered));
  // An empty list alone is ambiguous, since a valid module may declare nothing. The error code is
  // what marks the handle as unknown.
  SetLastError(0);
  EXPECT_TRUE(qor::win::ModuleExportNames(registered).empty());
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  EXPECT_TRUE(qor::win::ModuleExportNames(nullptr).empty()) << "the test program declares none";
  EXPECT_FALSE(qor::win::DeclareModuleExport(nullptr, address));
  EXPECT_FALSE(qor::win::DeclareModuleExport("", address));
  EXPECT_FALSE(qor::win::DeclareModuleExport("Nothing", nullptr));
}

TEST(ModuleTable, PathWithBackslashesAndAnotherCaseFindsTheSharedObject) {
  qor::test::TempDir dir;
  // The case uses its own copy, so the only file in the folder is "Wizard.so" and both the
  // extension and the letter case of the request differ from it.
  std::filesystem::copy_file(ProbePath(), dir / "Wizard.so");
  std::string folder = Canonical(dir.path());
  std::string asWindowsWrites = folder + "\\WIZARD.DLL";
  HMODULE m = LoadLibraryA(asWindowsWrites.c_str());
  ASSERT_NE(m, nullptr) << qor::win::LastLoadError();
  EXPECT_EQ(Export<ProbeInt>(m, "ProbeAnswer")(), 42);
  // The backslash has become a slash, but the name keeps the spelling of the request and not that
  // of the file on disk.
  EXPECT_EQ(FileName(m), folder + "/WIZARD.DLL");
  EXPECT_EQ(GetModuleHandleA("wizard.dll"), m);
  EXPECT_EQ(GetModuleHandleA(asWindowsWrites.c_str()), m);
  // The real file name in yet another case meets the same entry and counts a second reference,
  // which is why two frees follow.
  EXPECT_EQ(LoadLibraryA((folder + "/wizard.so").c_str()), m);
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_FALSE(IsMapped(folder + "/Wizard.so"));
}

// Only a code module's name (.dll, .exe, .crx, .arx, none) stands for the shared object of its base name: a resource
// library's ("Probe.vmr") that is missing is missing, whether the module "Probe.so" lies beside it or is loaded
// already, never the module itself (which holds none of the library's resources).
TEST(ModuleTable, AResourceLibraryNameNeverStandsForTheModuleOfItsBaseName) {
  qor::test::TempDir dir;
  std::filesystem::copy_file(ProbePath(), dir / "Probe.so");
  const std::string folder = Canonical(dir.path());
  // In this loop the module lies beside the missing library but is not loaded; the checks after
  // the .crx load repeat the question with it in the table.
  for (const char* name : {"Probe.vmr", "PROBE.GLR", "Probe.ini"}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA((folder + "/" + name).c_str()), nullptr) << name;
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND) << name;
  }
  HMODULE module = LoadLibraryA((folder + "/Probe.crx").c_str());
  ASSERT_NE(module, nullptr) << qor::win::LastLoadError();
  EXPECT_EQ(GetModuleHandleA("Probe.vmr"), nullptr);
  EXPECT_EQ(LoadLibraryA("Probe.vmr"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(GetModuleHandleA("probe.dll"), module) << "a code module's name still finds it";
  EXPECT_TRUE(FreeLibrary(module));
}

// Serves twice: as an export of registered hosts, with a recognisable result, and as an address
// known to lie in the test executable.
INT_PTR FakeGetExport2D() { return 2024; }

TEST(ModuleTable, RegisteredHostModuleStandsInForTheHostProgram) {
  HMODULE host = qor::win::RegisterModule("VELMORLT.EXE", "C:\\Velmor\\VELMORLT.EXE",
                                          {{"GetExport2D", reinterpret_cast<FARPROC>(&FakeGetExport2D)}});
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(GetModuleHandleA("velmorlt.exe"), host);
  // A full path is compared without case too, backslashes included.
  EXPECT_EQ(GetModuleHandleA("c:\\velmor\\velmorlt.exe"), host);
  EXPECT_EQ(GetModuleHandleA("VELMOR2D.ARX"), nullptr);
  EXPECT_EQ(FileName(host), "C:\\Velmor\\VELMORLT.EXE");
  auto exported = reinterpret_cast<INT_PTR (*)()>(GetProcAddress(host, "GetExport2D"));
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(exported(), 2024);
  EXPECT_EQ(GetProcAddress(host, "GetExport3D"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

  // Loading it by name counts a reference, but freeing never removes a registration.
  EXPECT_EQ(LoadLibraryA("VelmorLT.exe"), host);
  EXPECT_TRUE(FreeLibrary(host));
  // One free more than there were loads still succeeds, and the registration survives it.
  EXPECT_TRUE(FreeLibrary(host));
  EXPECT_EQ(GetModuleHandleA("VELMORLT.EXE"), host);

  // Registering again moves it.
  EXPECT_EQ(qor::win::RegisterModule("velmorlt.exe", "/opt/velmor/VELMORLT.EXE"), host);
  EXPECT_EQ(FileName(host), "/opt/velmor/VELMORLT.EXE");
  // The second registration names no exports, and its empty list replaces the earlier one instead
  // of being merged with it. The handle stays the same although the name's case changed.
  EXPECT_EQ(GetProcAddress(host, "GetExport2D"), nullptr);

  EXPECT_TRUE(qor::win::UnregisterModule(host));
  EXPECT_EQ(GetModuleHandleA("VELMORLT.EXE"), nullptr);
  EXPECT_FALSE(qor::win::UnregisterModule(host));
  // The executable is in the table without having been registered, so it cannot be unregistered.
  EXPECT_FALSE(qor::win::UnregisterModule(GetModuleHandleA(nullptr)));
}

TEST(ModuleTable, ModuleOfAddressEntersTheObjectHoldingTheAddress) {
  HMODULE exe = GetModuleHandleA(nullptr);
  ASSERT_NE(exe, nullptr);
  EXPECT_EQ(qor::win::ModuleOfAddress(reinterpret_cast<const void*>(&FakeGetExport2D)), exe);
  EXPECT_EQ(FileName(exe), Canonical("/proc/self/exe"));
  EXPECT_EQ(FileName(nullptr), FileName(exe));

  // LoadLibraryA is defined in the platform's shared library, so its address leads to another
  // module than a function of the test program does.
  HMODULE platform = qor::win::ModuleOfAddress(reinterpret_cast<const void*>(&LoadLibraryA));
  ASSERT_NE(platform, nullptr);
  EXPECT_NE(platform, exe);
  EXPECT_EQ(qor::win::ModuleOfAddress(reinterpret_cast<const void*>(&GetProcAddress)), platform);
  std::string file = FileName(platform);
  EXPECT_EQ(std::filesystem::path(file).filename(), "libqorwin.so") << file;
  EXPECT_EQ(GetModuleHandleA("libqorwin.so"), platform);
  // Entered without a load: freeing it changes nothing.
  EXPECT_TRUE(FreeLibrary(platform));
  EXPECT_EQ(GetModuleHandleA("libqorwin.so"), platform);
  // The platform's functions are C++ functions: exported under their mangled names.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(platform, "_Z12LoadLibraryAPKc")),
            reinterpret_cast<void*>(&LoadLibraryA));

  SetLastError(0);
  // A stack address lies in no loaded object, which makes it a valid pointer that has no module.
  int onTheStack = 0;
  EXPECT_EQ(qor::win::ModuleOfAddress(&onTheStack), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(qor::win::ModuleOfAddress(nullptr), nullptr);
}

TEST(ModuleTable, GetModuleFileNameTruncatesAndTerminates) {
  HMODULE host = qor::win::RegisterModule("HOST.EXE", "C:\\Host\\HOST.EXE");  // 16 characters
  // With 16 characters, 17 is the smallest size that fits. At size 16 only 15 characters and the
  // terminator are written, and the size itself is returned, so 16 is the result both times and
  // only the error tells them apart.
  struct Row {
    DWORD size;
    DWORD returned;
    std::string text;
    DWORD error;
  } rows[] = {
      {64, 16, "C:\\Host\\HOST.EXE", 0},
      {17, 16, "C:\\Host\\HOST.EXE", 0},
      {16, 16, "C:\\Host\\HOST.EX", ERROR_INSUFFICIENT_BUFFER},
      {2, 2, "C", ERROR_INSUFFICIENT_BUFFER},
      {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
  };
  for (const Row& r : rows) {
    // Four extra bytes of '#' follow the size passed in; the first of them shows whether the
    // terminator was written one place too far.
    std::vector<char> buffer(r.size + 4, '#');
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(host, buffer.data(), r.size), r.returned) << "size " << r.size;
    EXPECT_EQ(std::string(buffer.data()), r.text) << "size " << r.size;
    EXPECT_EQ(buffer[r.size], '#') << "wrote past the buffer, size " << r.size;
    EXPECT_EQ(GetLastError(), r.error) << "size " << r.size;
  }
  char untouched[4] = "abc";
  // With size 0 there is no room even for a terminator, so the buffer must stay as it was.
  EXPECT_EQ(GetModuleFileNameA(host, untouched, 0), 0u);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(0x7777), untouched, 4), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  qor::win::UnregisterModule(host);
}

TEST(ModuleTable, MissingAndUnloadableFilesFailCleanly) {
  qor::test::TempDir dir;
  // The literal is split after \x7f because E is a hexadecimal digit and would otherwise be read
  // as part of the escape. The explicit length below is needed because that content holds zero
  // bytes.
  dir.Write("Cut.dll", std::string("\x7f" "ELF\x02\x01\x01", 7));  // an ELF object cut short
  dir.Write("Image.dll", std::string("MZ\x90\0\x03\0\0\0", 8));    // the platform's own executable format
  struct Row {
    std::string name;
    DWORD error;
  } rows[] = {
      {"NoSuchModule.dll", ERROR_MOD_NOT_FOUND},
      {dir / "NoSuchModule.dll", ERROR_MOD_NOT_FOUND},
      {dir / "Cut.dll", ERROR_BAD_EXE_FORMAT},
      {dir / "Image.dll", ERROR_BAD_EXE_FORMAT},
  };
  for (const Row& r : rows) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(r.name.c_str()), nullptr) << r.name;
    EXPECT_EQ(GetLastError(), r.error) << r.name << ": " << qor::win::LastLoadError();
    EXPECT_FALSE(qor::win::LastLoadError().empty()) << r.name;
  }
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(LoadLibraryA(""), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The second parameter is reserved and must be null, so even a module that could be loaded is
  // refused.
  EXPECT_EQ(LoadLibraryExA("KernelProbe.dll", reinterpret_cast<HANDLE>(1), 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The executable stays whatever is freed.
  EXPECT_TRUE(FreeLibrary(GetModuleHandleA(nullptr)));
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
}

// Changes the current folder and LD_LIBRARY_PATH for one test.
class SearchEnvironment {
 public:
  // Copies the variable's text, since a later setenv may invalidate the pointer getenv returned.
  // hadPath_ keeps a variable that was unset apart from one set to an empty value.
  SearchEnvironment() {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd)) cwd_ = cwd;
    if (const char* p = std::getenv("LD_LIBRARY_PATH")) {
      hadPath_ = true;
      path_ = p;
    }
  }
  ~SearchEnvironment() {
    // ADD_FAILURE is used because the fatal ASSERT macros return from the function, which a
    // destructor does not allow.
    if (::chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << cwd_;
    if (hadPath_) {
      ::setenv("LD_LIBRARY_PATH", path_.c_str(), 1);
    } else {
      ::unsetenv("LD_LIBRARY_PATH");
    }
  }
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
  void Enter(const std::string& folder) { ASSERT_EQ(::chdir(folder.c_str()), 0); }
  void LibraryPath(const std::string& folders) { ::setenv("LD_LIBRARY_PATH", folders.c_str(), 1); }

 private:
  std::string cwd_;
  std::string path_;
  bool hadPath_ = false;
};

TEST(ModuleTable, PlainNamesSearchExecutableFolderThenCurrentThenLibraryPath) {
  qor::test::TempDir current, libraryPath, elsewhere;
  // Builds a resource script whose string 1 names the folder it was put in, so reading that string
  // from the loaded module tells which folder won the search.
  auto library = [](const char* where) { return std::string("STRINGTABLE BEGIN 1 \"") + where + "\" END\n"; };
  current.Write("KernelOrder.vmr", library("current folder"));
  libraryPath.Write("KernelOrder.vmr", library("library path"));
  // This file goes into the real binaries' folder, which no TempDir cleans up. It is removed by
  // hand at the end, and the loop uses EXPECT so that a failing row still reaches the removal.
  std::string besideExecutable = qor::test::BinDir() + "/KernelOrder2.vmr";
  std::ofstream(besideExecutable, std::ios::binary) << library("executable's folder");
  current.Write("KernelOrder2.vmr", library("current folder"));

  // Declared after the temporary folders and so destroyed before them: the process has left a
  // folder by the time it is deleted.
  SearchEnvironment env;
  // The first entry does not exist and has to be passed over without ending the search.
  env.LibraryPath("/nonexistent:" + libraryPath.path());
  struct Row {
    std::string folder;
    const char* name;
    const char* expected;
  } rows[] = {
      {current.path(), "kernelorder.VMR", "current folder"},
      {elsewhere.path(), "KernelOrder.vmr", "library path"},
      {current.path(), "KernelOrder2.vmr", "executable's folder"},
  };
  for (const Row& r : rows) {
    env.Enter(r.folder);
    HMODULE m = LoadLibraryA(r.name);
    EXPECT_NE(m, nullptr) << r.name << ": " << qor::win::LastLoadError();
    EXPECT_EQ(String(m, 1), r.expected) << r.name;
    // The first two rows ask for the same name apart from case, so the module must leave the table
    // here, or the second row would get the first one's library without a search.
    FreeLibrary(m);
  }
  std::filesystem::remove(besideExecutable);
}

TEST(ModuleTable, ConcurrentLoadsAndFreesKeepOneCountedModule) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  // Eight threads make 200 load and free pairs under two spellings. The count may drop to zero and
  // rise again many times, yet a thread holding a reference must find its module usable
  // throughout.
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&failures] {
      for (int i = 0; i < 25; ++i) {
        HMODULE m = LoadLibraryA(i % 2 ? "KernelProbe.dll" : "kernelprobe.so");
        auto answer = m ? Export<ProbeInt>(m, "ProbeAnswer") : nullptr;
        // The order matters: a failed load gives a null answer, which ends the condition before
        // anything is called through a null pointer.
        if (answer == nullptr || answer() != 42 || Export<ProbeModule>(m, "ProbeOwnModule")() != m) ++failures;
        if (!FreeLibrary(m)) ++failures;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(GetModuleHandleA("KernelProbe.dll"), nullptr);
  EXPECT_FALSE(IsMapped(ProbePath()));
}

}  // namespace

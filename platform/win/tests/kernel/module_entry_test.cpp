// A module's entry point (declared by the module while it loads): when LoadLibraryA and FreeLibrary call it, and
// what a refused attach does.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "win/module.h"

namespace {

// What the probe module told its sink, and how the sink answers. The sink is a plain function (it is handed out as
// an export), so its state lives here, reset by the fixture.
struct SinkState {
  std::vector<std::string> events;
  std::vector<HINSTANCE> instances;
  BOOL attachAnswer = TRUE;
  // Loaded by the attach and freed by the detach, to show an entry point may load and free modules.
  bool loadAnotherModule = false;
  HMODULE another = nullptr;
};
SinkState sink;

BOOL EntryProbeEvent(const char* event, HINSTANCE module) {
  std::string e = event;
  sink.events.push_back(e);
  if (module != nullptr) sink.instances.push_back(module);
  if (e == "attach" && sink.loadAnotherModule) sink.another = LoadLibraryA("KernelProbe.dll");
  if (e == "detach" && sink.another != nullptr) FreeLibrary(std::exchange(sink.another, nullptr));
  return e == "attach" ? sink.attachAnswer : TRUE;
}

bool IsMapped(const std::string& path) {
  void* h = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (h != nullptr) ::dlclose(h);
  return h != nullptr;
}

class ModuleEntryPoint : public ::testing::Test {
 protected:
  void SetUp() override {
    sink = SinkState{};
    sinkModule_ = qor::win::RegisterModule("EntryProbeSink", "EntryProbeSink",
                                           {{"EntryProbeEvent", reinterpret_cast<FARPROC>(&EntryProbeEvent)}});
  }
  void TearDown() override { qor::win::UnregisterModule(sinkModule_); }

  static std::string ProbePath() { return qor::test::BinDir() + "/EntryProbe.so"; }

 private:
  HMODULE sinkModule_ = nullptr;
};

TEST_F(ModuleEntryPoint, AttachFollowsTheInitialisersAndDetachPrecedesTheDestructors) {
  HMODULE first = LoadLibraryA("EntryProbe.dll");
  ASSERT_NE(first, nullptr) << qor::win::LastLoadError();
  HMODULE second = LoadLibraryA("entryprobe.so");  // another reference: no second attach
  EXPECT_EQ(second, first);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"construct", "attach"}));

  EXPECT_TRUE(FreeLibrary(second));
  EXPECT_EQ(sink.events.size(), 2u) << "a reference is left: no detach yet";
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(sink.events, (std::vector<std::string>{"construct", "attach", "detach", "destroy"}));
  EXPECT_EQ(sink.instances, (std::vector<HINSTANCE>{first, first})) << "the entry point is given the module";
  EXPECT_FALSE(IsMapped(ProbePath()));

  // Loaded again, it is attached again.
  HMODULE again = LoadLibraryA("EntryProbe.dll");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(sink.events.back(), "attach");
  FreeLibrary(again);
  EXPECT_EQ(sink.events.back(), "destroy");
}

TEST_F(ModuleEntryPoint, RefusedAttachFailsTheLoadAndUnloadsTheModule) {
  sink.attachAnswer = FALSE;
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA("EntryProbe.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  EXPECT_NE(qor::win::LastLoadError().find("EntryProbe"), std::string::npos) << qor::win::LastLoadError();
  EXPECT_EQ(sink.events, (std::vector<std::string>{"construct", "attach", "detach", "destroy"}));
  EXPECT_EQ(GetModuleHandleA("EntryProbe.dll"), nullptr);
  EXPECT_FALSE(IsMapped(ProbePath()));

  // Nothing of the failed load lingers: the next load is a whole new attach.
  sink = SinkState{};
  HMODULE module = LoadLibraryA("EntryProbe.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"construct", "attach"}));
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleEntryPoint, EntryPointMayLoadAndFreeOtherModules) {
  sink.loadAnotherModule = true;
  HMODULE module = LoadLibraryA("EntryProbe.dll");
  ASSERT_NE(module, nullptr);
  ASSERT_NE(sink.another, nullptr) << "the attach loaded another module";
  EXPECT_NE(GetModuleHandleA("KernelProbe.dll"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(sink.another, nullptr);
  EXPECT_EQ(GetModuleHandleA("KernelProbe.dll"), nullptr) << "the detach freed it again";
}

TEST_F(ModuleEntryPoint, DeclarationCountsOnlyWhileLoadLibraryLoadsTheModule) {
  HMODULE module = LoadLibraryA("EntryProbe.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(reinterpret_cast<BOOL (*)()>(GetProcAddress(module, "EntryProbeDeclared"))());
  FreeLibrary(module);
  sink = SinkState{};

  // Opened without LoadLibraryA, the module's declaration is refused and nothing calls its entry point.
  void* opened = ::dlopen(ProbePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(opened, nullptr) << ::dlerror();
  EXPECT_FALSE(reinterpret_cast<BOOL (*)()>(::dlsym(opened, "EntryProbeDeclared"))());
  ::dlclose(opened);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"construct", "destroy"}));
  EXPECT_EQ(qor::win::SetModuleEntryPoint(nullptr), FALSE);
}

TEST_F(ModuleEntryPoint, ModuleWithoutEntryPointLoadsAsBefore) {
  SetLastError(1234);
  HMODULE module = LoadLibraryA("KernelProbe.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetLastError(), 1234u) << "a load without entry point leaves no error behind";
  EXPECT_TRUE(sink.events.empty());
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace

/*
 * Loads two shared objects that each contain their own copy of one class, and checks that class
 * lists, creation by name and resource handles stay separate per module. TestModule opens a
 * library and binds its exported entry points; TwoModules holds one of each for a test and
 * restores the program's resource handle afterwards. The current module state decides which
 * classes and handles a call sees. Guards switch that state for a scope and put the former one
 * back, also when an exception passes through. The last tests use states made on the spot to check
 * nesting and the separation between threads.
 */
#include "mfc/module_state.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "mfc/afx.h"
#include "support/temp_dir.h"

namespace {

// The values are only stored and compared, never used as real modules, so any distinct number will
// do.
HINSTANCE FakeHandle(std::uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

// Compares addresses and not names, because the records of both modules carry the same class name.
bool Lists(const AFX_MODULE_STATE* state, const CRuntimeClass* c) {
  return std::find(state->m_classList.begin(), state->m_classList.end(), c) != state->m_classList.end();
}

// One of the test modules (a shared object with hidden symbols linking the shape library), loaded for a test.
class TestModule {
 public:
  explicit TestModule(const std::string& name) {
    const std::string path = qor::test::BinDir() + "/libmfc_test_module_" + name + ".so";
    // RTLD_LOCAL keeps the module's symbols out of the lookup for other libraries, which matters
    // as both modules export the same names. RTLD_NOW makes an unresolved function fail here and
    // not at its first call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      error_ = dlerror();
      // Binding must not go on with a null handle: on Linux dlsym would take it as a search
      // through the whole program.
      return;
    }
    Bind(OwnState, "TestModuleOwnState");
    Bind(ShapeClass, "TestModuleShapeClass");
    Bind(FindClass, "TestModuleFindClass");
    Bind(Create, "TestModuleCreate");
    Bind(SetResourceHandle, "TestModuleSetResourceHandle");
    Bind(ResourceHandle, "TestModuleResourceHandle");
    Bind(CallBack, "TestModuleCallBack");
  }
  // Once the library is closed, the function pointers, class records and state taken from it may
  // no longer be used, so objects it created have to be destroyed earlier.
  ~TestModule() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  TestModule(const TestModule&) = delete;
  TestModule& operator=(const TestModule&) = delete;

  // A library that opened but lacks an entry point also counts as not loaded, since Bind then
  // leaves a text in error_.
  bool Loaded() const { return handle_ != nullptr && error_.empty(); }
  const std::string& Error() const { return error_; }

  // These stay null if loading fails, so a test has to check Loaded() before calling them.
  AFX_MODULE_STATE* (*OwnState)() = nullptr;
  CRuntimeClass* (*ShapeClass)() = nullptr;
  CRuntimeClass* (*FindClass)(const char*) = nullptr;
  CObject* (*Create)(const char*) = nullptr;
  void (*SetResourceHandle)(HINSTANCE) = nullptr;
  HINSTANCE (*ResourceHandle)() = nullptr;
  AFX_MODULE_STATE* (*CallBack)(void (*)()) = nullptr;

 private:
  template <class F>
  void Bind(F*& function, const char* name) {
    function = reinterpret_cast<F*>(dlsym(handle_, name));
    // Names are appended, so one failed run lists every missing entry point.
    if (function == nullptr) error_ += std::string("missing ") + name + "; ";
  }

  void* handle_ = nullptr;
  std::string error_;
};

// Both test modules loaded into this process, and the program's resource handle put back afterwards.
class TwoModules : public testing::Test {
 protected:
  void SetUp() override {
    // Saved before the assertions, because TearDown runs even when one of them ends SetUp early,
    // and would otherwise write back null.
    savedResourceHandle_ = AfxGetAppModuleState()->m_hCurrentResourceHandle;
    ASSERT_TRUE(a_.Loaded()) << a_.Error();
    ASSERT_TRUE(b_.Loaded()) << b_.Error();
  }
  void TearDown() override { AfxGetAppModuleState()->m_hCurrentResourceHandle = savedResourceHandle_; }

  TestModule a_{"a"};
  TestModule b_{"b"};

 private:
  HINSTANCE savedResourceHandle_ = nullptr;
};

TEST_F(TwoModules, EachModuleRegistersItsOwnCopyOfASharedClass) {
  AFX_MODULE_STATE* stateA = a_.OwnState();
  AFX_MODULE_STATE* stateB = b_.OwnState();
  EXPECT_NE(stateA, stateB);
  EXPECT_NE(stateA, AfxGetAppModuleState());
  EXPECT_NE(stateB, AfxGetAppModuleState());

  CRuntimeClass* shapeA = a_.ShapeClass();
  CRuntimeClass* shapeB = b_.ShapeClass();
  // The modules hide their symbols, so each keeps its own record of the class: the same name at
  // two addresses.
  EXPECT_NE(shapeA, shapeB);
  EXPECT_STREQ(shapeA->m_lpszClassName, "CTestShape");
  EXPECT_TRUE(Lists(stateA, shapeA));
  EXPECT_FALSE(Lists(stateA, shapeB));
  EXPECT_TRUE(Lists(stateB, shapeB));
  EXPECT_FALSE(Lists(stateB, shapeA));

  EXPECT_EQ(a_.FindClass("CTestShape"), shapeA);
  EXPECT_EQ(b_.FindClass("CTestShape"), shapeB);
  // The program links no shape library, so it knows no such class.
  EXPECT_EQ(CRuntimeClass::FromName("CTestShape"), nullptr);
  EXPECT_FALSE(Lists(AfxGetAppModuleState(), shapeA));
}

TEST_F(TwoModules, AClassOfOneModuleIsUnknownToTheOthers) {
  EXPECT_NE(a_.FindClass("CModuleAOnly"), nullptr);
  EXPECT_EQ(b_.FindClass("CModuleAOnly"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CModuleAOnly"), nullptr);
  // ... and the program's classes are unknown to the modules.
  ASSERT_NE(CRuntimeClass::FromName("CTestElbow"), nullptr);
  EXPECT_EQ(a_.FindClass("CTestElbow"), nullptr);
}

TEST_F(TwoModules, CreationByNameFollowsTheCurrentModuleState) {
  // The object's code lives in module A. As a local it is destroyed at the end of the test body,
  // before the fixture closes the library.
  std::unique_ptr<CObject> fromA(a_.Create("CTestShape"));
  ASSERT_NE(fromA, nullptr);
  EXPECT_EQ(fromA->GetRuntimeClass(), a_.ShapeClass());
  EXPECT_TRUE(fromA->IsKindOf(a_.ShapeClass()));
  // Kinship is decided by the record's address, so an object from A is no kind of B's class
  // despite the equal name.
  EXPECT_FALSE(fromA->IsKindOf(b_.ShapeClass()));

  // What decides is the state current at the call, not whose code makes the call.
  {
    AFX_MANAGE_STATE(b_.OwnState());
    std::unique_ptr<CObject> fromB(CRuntimeClass::CreateObject("CTestShape"));
    ASSERT_NE(fromB, nullptr);
    EXPECT_EQ(fromB->GetRuntimeClass(), b_.ShapeClass());
    // With B's state current, even the program cannot find its own class by name.
    EXPECT_EQ(CRuntimeClass::FromName("CTestElbow"), nullptr);
  }
  // The guard ended with the block, so the program's state is current again and the name is
  // unknown.
  EXPECT_EQ(CRuntimeClass::CreateObject("CTestShape"), nullptr);
}

TEST_F(TwoModules, ResourceHandlesAreKeptPerModule) {
  // Changes the program's own handle, which is why the fixture saves and restores it.
  AfxSetResourceHandle(FakeHandle(0x1000));
  a_.SetResourceHandle(FakeHandle(0xA000));
  b_.SetResourceHandle(FakeHandle(0xB000));
  EXPECT_EQ(a_.ResourceHandle(), FakeHandle(0xA000));
  EXPECT_EQ(b_.ResourceHandle(), FakeHandle(0xB000));
  EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x1000));
  // The modules' entry points switched state for their own duration only.
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(a_.OwnState()->m_hCurrentResourceHandle, FakeHandle(0xA000));
}

TEST_F(TwoModules, TheCallersStateComesBackWhenAnExceptionLeavesAModule) {
  // Inside the module's call its own state is current.
  EXPECT_EQ(a_.CallBack([] {}), a_.OwnState());
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());

  bool caught = false;
  try {
    // The exception is thrown by the program's callback and passes through the module's frame,
    // whose guard must restore the state while the stack unwinds.
    a_.CallBack([] { AfxThrowInvalidArgException(); });
  } catch (CException* e) {
    caught = true;
    e->Delete();
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
}

TEST(ModuleState, ProgramStateIsTheApplicationState) {
  EXPECT_EQ(AfxGetStaticModuleState(), AfxGetAppModuleState());
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  EXPECT_TRUE(Lists(AfxGetAppModuleState(), CRuntimeClass::FromName("CTestElbow")));
}

TEST(ModuleState, LoadingAndUnloadingModulesLeavesTheProgramsClassesAlone) {
  // A copy and not a reference, since a reference would follow any change and the comparisons
  // would prove nothing.
  const auto before = AfxGetAppModuleState()->m_classList;
  {
    TestModule a("a");
    ASSERT_TRUE(a.Loaded()) << a.Error();
    EXPECT_EQ(AfxGetAppModuleState()->m_classList, before);
  }
  EXPECT_EQ(AfxGetAppModuleState()->m_classList, before);
  // Loaded again, the module starts from a fresh state with its classes registered once.
  TestModule again("a");
  ASSERT_TRUE(again.Loaded()) << again.Error();
  const auto& list = again.OwnState()->m_classList;
  EXPECT_EQ(std::count(list.begin(), list.end(), again.ShapeClass()), 1);
}

TEST(ModuleState, SwitchingNestsAndIsPerThread) {
  // Both states are declared ahead of the guards that make them current, so they outlive the
  // switch.
  AFX_MODULE_STATE outer;
  outer.m_hCurrentInstanceHandle = FakeHandle(0x10);
  outer.m_hCurrentResourceHandle = FakeHandle(0x20);
  AFX_MODULE_STATE inner;
  {
    AFX_MANAGE_STATE(&outer);
    EXPECT_EQ(AfxGetModuleState(), &outer);
    EXPECT_EQ(AfxGetInstanceHandle(), FakeHandle(0x10));
    EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x20));
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
      AFX_MAINTAIN_STATE switched(&inner);
      EXPECT_EQ(AfxGetModuleState(), &inner);
      // Goes to the state that is current now, so it ends up in inner and leaves the handle 0x20
      // of outer alone.
      AfxSetResourceHandle(FakeHandle(0x30));
      {
        AFX_MAINTAIN_STATE application(nullptr);  // null stands for the application state
        EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
      }
      EXPECT_EQ(AfxGetModuleState(), &inner);
    }
    EXPECT_EQ(AfxGetModuleState(), &outer);
    EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x20));
    EXPECT_EQ(inner.m_hCurrentResourceHandle, FakeHandle(0x30));

    // Another thread has its own current state: the application's until it switches.
    AFX_MODULE_STATE* seenByThread = nullptr;
    // join() waits for the thread to finish, so the result can be read afterwards without a lock.
    std::thread([&] { seenByThread = AfxGetModuleState(); }).join();
    EXPECT_EQ(seenByThread, AfxGetAppModuleState());
  }
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
}

// A worker loads from another resource library without changing what the user-interface thread loads; threads
// that set nothing use the module's handle.
TEST(ModuleState, TheResourceHandleIsPerThreadAsWellAsPerModule) {
  AFX_MODULE_STATE module;
  module.m_hCurrentResourceHandle = FakeHandle(0x40);
  AFX_MANAGE_STATE(&module);
  HINSTANCE workerSaw = nullptr;
  HINSTANCE workerSawAfterSet = nullptr;
  HINSTANCE workerSawInOtherModule = nullptr;
  std::thread([&] {
    // The switch made by the main thread does not reach this one, so the worker has to select the
    // module itself.
    AFX_MANAGE_STATE(&module);
    workerSaw = AfxGetResourceHandle();
    AfxSetResourceHandle(FakeHandle(0x50));
    workerSawAfterSet = AfxGetResourceHandle();
    AFX_MODULE_STATE other;
    other.m_hCurrentResourceHandle = FakeHandle(0x60);
    // The worker's 0x50 was set while module was current. Under other it must not apply, so the
    // lookup gives 0x60 from that state.
    AFX_MAINTAIN_STATE switched(&other);
    workerSawInOtherModule = AfxGetResourceHandle();
  }).join();
  EXPECT_EQ(workerSaw, FakeHandle(0x40)) << "the module's handle until the worker sets its own";
  EXPECT_EQ(workerSawAfterSet, FakeHandle(0x50));
  EXPECT_EQ(workerSawInOtherModule, FakeHandle(0x60)) << "the worker's own handle is for that module only";
  EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x40)) << "the user-interface thread loads as before";
  // The worker's setting must not have been written into the shared state either, where other
  // threads would pick it up.
  EXPECT_EQ(module.m_hCurrentResourceHandle, FakeHandle(0x40));
  // The main thread's setting is the module's, seen by a new worker.
  AfxSetResourceHandle(FakeHandle(0x70));
  HINSTANCE newWorkerSaw = nullptr;
  std::thread([&] {
    AFX_MANAGE_STATE(&module);
    // This worker sets no handle of its own, so it reads the module's, which the main thread has
    // just changed to 0x70.
    newWorkerSaw = AfxGetResourceHandle();
  }).join();
  EXPECT_EQ(newWorkerSaw, FakeHandle(0x70));
}

}  // namespace

// Module state: what the framework keeps per deliverable, and which one is current on a thread.
//
// A process holds one copy of the framework (this shared library) but several modules: the program and each
// deliverable loaded into it. Each module has its own AFX_MODULE_STATE: its instance handle, its resource handle,
// its application object and the list of its run-time classes. A thread has one current module state; the
// functions below (AfxGetResourceHandle, AfxGetInstanceHandle, AfxGetApp, creation by class name) act on it.
//
// Which state is a module's own: AfxGetStaticModuleState() is defined once per module, by a tiny static library
// that every module links, compiled with hidden visibility so that each module's calls bind to its own copy:
//   - `qormfc_module`: for a shared object (a deliverable, a plug-in, a test module). Its state belongs to that
//     shared object alone and lives until the object is unloaded.
//   - `qormfc_app_module`: for an executable. Its state is the process's application state,
//     AfxGetAppModuleState(), which is also what a thread uses until it switches.
// The declaration below is hidden, so a module that forgets to link one of the two fails to link instead of
// silently sharing another module's state. The framework library has its own (holding its own classes).
//
// Switching: every function a module exports (a command the host calls, a callback handed out) starts with
//   AFX_MANAGE_STATE(AfxGetStaticModuleState());
// which makes the module's state current for the rest of the scope and restores the caller's at exit, also when
// an exception leaves the scope. Switching is per thread.
//
// Run-time classes register with their own module's state while the module is loaded (see mfc/object.h), and
// CRuntimeClass::FromName looks only in the current state's list: two modules that link the same static library
// never see each other's classes.
//
// Not done here: thread-local module data beyond the current pointer and the resource handle, the framework's
// per-module DLL chains, and inheritance of the creator's state by a new thread (a new thread starts in the
// application state).
//
// Handles: a shared object's entry point (declared by `qormfc_module`, see mfc/app.h) sets its state's
// instance handle, and its resource handle when none is set yet, when LoadLibraryA loads it. An object opened by
// plain dlopen, and the executable, set them themselves.
#pragma once

#include <vector>

#include "win/types.h"

class CWinApp;
struct CRuntimeClass;

class AFX_MODULE_STATE {
 public:
  AFX_MODULE_STATE() = default;
  AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
  AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

  // The module's own handle, and where its resources are looked up (the module itself or a resource library).
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
  // The module's application object; borrowed, it lives in the module as a global of its own.
  CWinApp* m_pCurrentWinApp = nullptr;
  // The module's run-time classes in the order they registered; borrowed, they are statics of the module.
  std::vector<CRuntimeClass*> m_classList;
};

// The calling thread's current module state: the one set by the innermost AFX_MANAGE_STATE, else the application
// state.
AFX_MODULE_STATE* AfxGetModuleState();
// The process's application state (the executable's own).
AFX_MODULE_STATE* AfxGetAppModuleState();
// The calling module's own state; defined by `qormfc_module` or `qormfc_app_module` in each module.
__attribute__((visibility("hidden"))) AFX_MODULE_STATE* AfxGetStaticModuleState();

// Makes a module state current on this thread for its own lifetime. A null state stands for the application
// state.
class AFX_MAINTAIN_STATE {
 public:
  explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* newState);
  ~AFX_MAINTAIN_STATE();
  AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
  AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

 private:
  AFX_MODULE_STATE* previous_;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE qorManagedModuleState(p)

// The current module state's resource handle, instance handle and application object.
//
// The resource handle is per module and per thread. On the process's main thread (the user-interface thread)
// AfxSetResourceHandle sets the module's handle (m_hCurrentResourceHandle), which every thread uses until it sets
// one of its own; on any other thread it sets that thread's own handle for the current module, so a worker can
// load from another resource library without changing what the user-interface thread loads.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resourceHandle);
HINSTANCE AfxGetInstanceHandle();
CWinApp* AfxGetApp();

/*
 * Keeps track of which module state is current on each thread and answers the global lookups for
 * application object, instance handle and resource handle from it. A scope object switches the
 * state and puts the former one back. Resource handles have a second layer: the main thread writes
 * into the shared state, while another thread keeps its own override per state, which its lookups
 * try first.
 */
#include "mfc/module_state.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "win/thread.h"

namespace {

// The thread's current module state; null stands for the application state.
thread_local AFX_MODULE_STATE* currentState = nullptr;

// The resource handles a thread other than the main one set for itself, per module state.
thread_local std::vector<std::pair<const AFX_MODULE_STATE*, HINSTANCE>> threadResourceHandles;

bool OnMainThread() { return GetCurrentThreadId() == GetCurrentProcessId(); }

}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() {
  static AFX_MODULE_STATE appState;
  return &appState;
}

AFX_MODULE_STATE* AfxGetModuleState() { return currentState != nullptr ? currentState : AfxGetAppModuleState(); }

// Scopes must end on the same thread in reverse order of creation, since each restores the pointer
// it found.
AFX_MAINTAIN_STATE::AFX_MAINTAIN_STATE(AFX_MODULE_STATE* newState) : previous_(currentState) {
  currentState = newState;
}

AFX_MAINTAIN_STATE::~AFX_MAINTAIN_STATE() { currentState = previous_; }

HINSTANCE AfxGetResourceHandle() {
  const AFX_MODULE_STATE* state = AfxGetModuleState();
  for (const auto& [owner, handle] : threadResourceHandles) {
    if (owner == state) return handle;
  }
  return state->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE resourceHandle) {
  AFX_MODULE_STATE* state = AfxGetModuleState();
  if (OnMainThread()) {
    state->m_hCurrentResourceHandle = resourceHandle;
    return;
  }
  auto own = std::find_if(threadResourceHandles.begin(), threadResourceHandles.end(),
                          [state](const auto& entry) { return entry.first == state; });
  if (own != threadResourceHandles.end()) {
    own->second = resourceHandle;
  } else {
    threadResourceHandles.emplace_back(state, resourceHandle);
  }
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

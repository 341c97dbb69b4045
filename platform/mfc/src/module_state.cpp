#include "mfc/module_state.h"

namespace {

// The thread's current module state; null stands for the application state.
thread_local AFX_MODULE_STATE* currentState = nullptr;

}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() {
  static AFX_MODULE_STATE appState;
  return &appState;
}

AFX_MODULE_STATE* AfxGetModuleState() { return currentState != nullptr ? currentState : AfxGetAppModuleState(); }

AFX_MAINTAIN_STATE::AFX_MAINTAIN_STATE(AFX_MODULE_STATE* newState) : previous_(currentState) {
  currentState = newState;
}

AFX_MAINTAIN_STATE::~AFX_MAINTAIN_STATE() { currentState = previous_; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE resourceHandle) { AfxGetModuleState()->m_hCurrentResourceHandle = resourceHandle; }

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

// A test module: a shared object with hidden symbols that links the shape library and its own module state, and
// exports a few entry points that switch to that state as every exported function of a deliverable does.
#include "mfc/afx.h"
#include "test_shape.h"

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

#if defined(QOR_TEST_MODULE_A)
// A class only module A has.
class CModuleAOnly : public CObject {
  DECLARE_DYNCREATE(CModuleAOnly)
};
IMPLEMENT_DYNCREATE(CModuleAOnly, CObject)
#endif

TEST_MODULE_EXPORT AFX_MODULE_STATE* TestModuleOwnState() { return AfxGetStaticModuleState(); }

TEST_MODULE_EXPORT CRuntimeClass* TestModuleShapeClass() { return RUNTIME_CLASS(CTestShape); }

TEST_MODULE_EXPORT CRuntimeClass* TestModuleFindClass(const char* name) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CRuntimeClass::FromName(name);
}

// The new object is the caller's.
TEST_MODULE_EXPORT CObject* TestModuleCreate(const char* name) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CRuntimeClass::CreateObject(name);
}

TEST_MODULE_EXPORT void TestModuleSetResourceHandle(HINSTANCE handle) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  AfxSetResourceHandle(handle);
}

TEST_MODULE_EXPORT HINSTANCE TestModuleResourceHandle() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxGetResourceHandle();
}

// Runs a callback of the caller's while this module's state is current, as a module calling back into its host
// does; returns the state current inside the call.
TEST_MODULE_EXPORT AFX_MODULE_STATE* TestModuleCallBack(void (*callback)()) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  callback();
  return AfxGetModuleState();
}

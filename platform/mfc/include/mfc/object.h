// The root class and run-time class information.
//
// A class that derives from CObject and writes DECLARE_DYNAMIC(CName) in its body and IMPLEMENT_DYNAMIC(CName,
// CBase) in one source file gets a CRuntimeClass record (name, size, schema, base class), reachable as
// RUNTIME_CLASS(CName) and through GetRuntimeClass(); IsKindOf tests the chain of base classes. With
// DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE the class can also be made by its record (CreateObject) and by its name
// (CRuntimeClass::FromName, CRuntimeClass::CreateObject(name)).
//
// Every class implemented this way registers with its own module's state while the module is loaded (see
// mfc/module_state.h); lookup by name searches only the current module state's list. Objects made by CreateObject
// are owned by the caller (delete them).
//
// CObject is not copyable, as in the framework; collections derived from it are copied with Copy().
//
// Not done here: serialisation (DECLARE_SERIAL, CArchive, schemas other than 0xFFFF), diagnostics (AssertValid,
// Dump), DYNAMIC_DOWNCAST, classes declared in namespaces (the macros paste the plain class name).
#pragma once

#include "mfc/module_state.h"
#include "win/types.h"

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;

  // A new object of the class, owned by the caller; null when the class cannot be made (no DYNCREATE).
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* baseClass) const;

  // The class of that name registered by the current module, or null. Names compare case-sensitively.
  static CRuntimeClass* FromName(LPCSTR className);
  static CObject* CreateObject(LPCSTR className);
};

class CObject {
 public:
  virtual ~CObject();
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

  static CRuntimeClass classCObject;

 protected:
  CObject() = default;

 public:
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};

// Registers a run-time class with a module state; written by the IMPLEMENT macros as a static of the module, so
// that the state passed is the module's own.
struct AFX_CLASSINIT {
  AFX_CLASSINIT(CRuntimeClass* newClass, AFX_MODULE_STATE* moduleState);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Every class that declares itself dynamic derives from CObject, which declares GetRuntimeClass.
#define DECLARE_DYNAMIC(class_name)            \
 public:                                       \
  static CRuntimeClass class##class_name;      \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define QOR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                                  \
  CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), schema,     \
                                                 create, RUNTIME_CLASS(base_class_name)};                       \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                      \
  static const AFX_CLASSINIT qorClassInit##class_name(RUNTIME_CLASS(class_name), AfxGetStaticModuleState());

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  QOR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                 \
  CObject* class_name::CreateObject() { return new class_name; }         \
  QOR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

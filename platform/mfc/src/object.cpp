/*
 * Gives CObject its runtime class record and implements type tests and creation by name on top of
 * such records. Each record links to its base class, and registration puts it in a module state's
 * class list, which the name lookup searches.
 */
#include "mfc/object.h"

#include <cstring>

CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const AFX_CLASSINIT qorClassInitCObject(&CObject::classCObject, AfxGetStaticModuleState());

CObject::~CObject() = default;

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
  if (baseClass == nullptr) return FALSE;
  // Records are compared by address, not by name, and a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
    if (c == baseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  if (className == nullptr) return nullptr;
  // The search covers just the current module state's list, and the first match wins.
  for (CRuntimeClass* c : AfxGetModuleState()->m_classList) {
    if (std::strcmp(c->m_lpszClassName, className) == 0) return c;
  }
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
  const CRuntimeClass* c = FromName(className);
  return c != nullptr ? c->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* newClass, AFX_MODULE_STATE* moduleState) {
  moduleState->m_classList.push_back(newClass);
}

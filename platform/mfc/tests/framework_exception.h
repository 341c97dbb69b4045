// Checks that a call throws one of the framework's exceptions (thrown as pointers, freed by the catcher).
#pragma once

#include <gtest/gtest.h>

#include "mfc/exceptions.h"

namespace qor::test {

// Success when `call` throws a CException* of the class `expected` (or derived from it); the exception is freed.
template <class Call>
testing::AssertionResult ThrowsFrameworkException(const CRuntimeClass* expected, Call&& call) {
  try {
    call();
  } catch (CException* e) {
    const bool matches = e->IsKindOf(expected);
    const char* actual = e->GetRuntimeClass()->m_lpszClassName;
    e->Delete();
    if (matches) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "threw " << actual << ", expected " << expected->m_lpszClassName;
  }
  return testing::AssertionFailure() << "threw nothing, expected " << expected->m_lpszClassName;
}

}  // namespace qor::test

// Small helpers over the module's owning pointer arrays and the texts the item database hands out.
#pragma once

#include "mfc/arrays.h"
#include "win/ole.h"

// Deletes every element (each is owned by the array), then empties the array.
template <class Base, class T>
void FreePtrArray(CTypedPtrArray<Base, T*>& array) {
  for (INT_PTR i = 0; i < array.GetSize(); ++i) delete array.GetAt(i);
  array.RemoveAll();
}

// The element at the index; null outside 0 to count - 1.
template <class Base, class T>
T* PtrArrayGetAt(INT_PTR index, const CTypedPtrArray<Base, T*>& array) {
  return index >= 0 && index < array.GetSize() ? array.GetAt(index) : nullptr;
}

// Frees a text the item database handed out and empties the handle; a null handle is left alone.
inline void FreeBstr(BSTR* text) {
  if (text == nullptr || *text == nullptr) return;
  SysFreeString(*text);
  *text = nullptr;
}

// Maps walked by POSITION: CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> and the framework's CMapStringToOb,
// CMapStringToPtr, CMapStringToString and CMapWordToPtr.
//
// Keys are unique and compare exactly (string keys are case-sensitive). The map owns its keys and values; maps of
// pointers hold borrowed pointers and never delete what they point to. GetStartPosition / GetNextAssoc walk the
// entries in the order they were first added. Removing the entry just returned by GetNextAssoc during a walk is
// safe; removing another entry invalidates a position that names it.
//
// Not done here: serialisation, Dump, PLookup / PGetFirstAssoc, the framework's hash order, CMapPtrToPtr and the
// other named maps.
#pragma once

#include <unordered_map>

#include "mfc/lists.h"
#include "mfc/object.h"
#include "mfc/position.h"
#include "mfc/string.h"
#include "win/types.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
  struct Assoc {
    KEY key;
    VALUE value;
  };

 public:
  CMap() = default;

  INT_PTR GetCount() const { return entries_.GetCount(); }
  INT_PTR GetSize() const { return entries_.GetCount(); }
  BOOL IsEmpty() const { return entries_.IsEmpty(); }

  // TRUE and the value when the key is present; `value` is untouched otherwise.
  BOOL Lookup(ARG_KEY key, VALUE& value) const {
    auto it = index_.find(KEY(key));
    if (it == index_.end()) return FALSE;
    value = entries_.GetAt(it->second).value;
    return TRUE;
  }
  // The value of the key, added value-initialised when missing.
  VALUE& operator[](ARG_KEY key) {
    KEY k(key);
    auto it = index_.find(k);
    if (it != index_.end()) return entries_.GetAt(it->second).value;
    POSITION position = entries_.AddTail(Assoc{k, VALUE()});
    index_.emplace(std::move(k), position);
    return entries_.GetAt(position).value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  // TRUE when the key was present and is now gone.
  BOOL RemoveKey(ARG_KEY key) {
    auto it = index_.find(KEY(key));
    if (it == index_.end()) return FALSE;
    entries_.RemoveAt(it->second);
    index_.erase(it);
    return TRUE;
  }
  void RemoveAll() {
    index_.clear();
    entries_.RemoveAll();
  }

  POSITION GetStartPosition() const { return entries_.GetHeadPosition(); }
  // The entry at `position`; the position moves to the next entry, null after the last.
  void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const {
    const Assoc& entry = entries_.GetNext(position);
    key = entry.key;
    value = entry.value;
  }

  void InitHashTable(UINT hashSize, BOOL allocateNow = TRUE) { index_.reserve(hashSize); }
  UINT GetHashTableSize() const { return static_cast<UINT>(index_.bucket_count()); }

 private:
  CList<Assoc, const Assoc&> entries_;
  std::unordered_map<KEY, POSITION> index_;
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {};
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};

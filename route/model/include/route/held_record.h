// A record its owner holds in place, reached as through an owning pointer that is never null
// (`owner.Record->Field`, `*owner.Record`, `owner.Record.get()`): it lies in the owner's own storage, so it costs no
// allocation of its own and is read beside the owner.
#pragma once

template <class T>
class HeldRecord {
 public:
  HeldRecord() = default;
  HeldRecord(const HeldRecord&) = delete;
  HeldRecord& operator=(const HeldRecord&) = delete;

  T* operator->() { return &record_; }
  const T* operator->() const { return &record_; }
  T& operator*() { return record_; }
  const T& operator*() const { return record_; }
  T* get() { return &record_; }
  const T* get() const { return &record_; }

 private:
  T record_;
};

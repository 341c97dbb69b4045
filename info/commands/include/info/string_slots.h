// A fixed number of slots, each holding an owned text or nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

class StringSlots {
 public:
  explicit StringSlots(unsigned count = 0) : slots_(count) {}
  virtual ~StringSlots() = default;

  // Replaces the slot's text with a copy of `text` (null empties it). False for an index outside the slots, which
  // changes nothing.
  bool SetAt(unsigned index, const char* text);
  // The slot's text; null outside the slots or for an empty slot. Valid until the slot changes.
  const char* GetAt(unsigned index) const;
  // Drops every text and makes `count` empty slots; returns the count.
  unsigned Resize(unsigned count);
  unsigned GetCount() const { return static_cast<unsigned>(slots_.size()); }

 private:
  std::vector<std::optional<std::string>> slots_;
};

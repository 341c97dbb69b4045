// The drawing's handles in use, each with a number (the position of the entity it names), in one flat table.
//
// A drawing of 100,000 records adds and looks up handles all the time; a node per handle (std::unordered_map)
// costs an allocation each, and every growth walks the nodes in no order through memory. Here the entries lie in
// one array (open addressing, linear probing, at most 3/4 full), a growth is one sweep of it, and an entry taken
// out closes its gap by moving the entries after it back (no markers of removed entries left behind).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace qor::host {

class HandleTable {
 public:
  using Handle = std::uint64_t;

  std::size_t size() const { return size_; }
  bool Contains(Handle handle) const { return Find(handle) != nullptr; }

  // The number kept with the handle; null when the handle is not in the table.
  const std::size_t* Find(Handle handle) const {
    if (size_ == 0) return nullptr;
    for (std::size_t slot = Home(handle);; slot = (slot + 1) & mask_) {
      const Entry& entry = entries_[slot];
      if (entry.value == kEmpty) return nullptr;
      if (entry.handle == handle) return &entry.value;
    }
  }
  std::size_t* Find(Handle handle) {
    return const_cast<std::size_t*>(static_cast<const HandleTable&>(*this).Find(handle));
  }

  // Adds the handle with `value`; a handle already in the table keeps its number. `value` is any number but
  // SIZE_MAX - 1.
  void Insert(Handle handle, std::size_t value) {
    if ((size_ + 1) * 4 > entries_.size() * 3) Rebuild(size_ + 1);
    std::size_t slot = Home(handle);
    for (; entries_[slot].value != kEmpty; slot = (slot + 1) & mask_) {
      if (entries_[slot].handle == handle) return;
    }
    entries_[slot] = {handle, value};
    ++size_;
  }

  // Takes the handle out; false when it was not in the table.
  bool Erase(Handle handle) {
    if (size_ == 0) return false;
    std::size_t gap = Home(handle);
    for (; entries_[gap].handle != handle || entries_[gap].value == kEmpty; gap = (gap + 1) & mask_) {
      if (entries_[gap].value == kEmpty) return false;
    }
    // Each entry after the gap, up to the next empty slot, that may not stand before its home once the gap is
    // empty is moved into it, leaving its own slot as the gap.
    for (std::size_t slot = (gap + 1) & mask_; entries_[slot].value != kEmpty; slot = (slot + 1) & mask_) {
      const std::size_t home = Home(entries_[slot].handle);
      // Whether `home` lies cyclically in (gap, slot]: then the entry stays where it is.
      const bool stays = gap <= slot ? gap < home && home <= slot : gap < home || home <= slot;
      if (stays) continue;
      entries_[gap] = entries_[slot];
      gap = slot;
    }
    entries_[gap] = Entry{};
    --size_;
    return true;
  }

  // Room for `count` handles without growing again.
  void Reserve(std::size_t count) {
    if (count * 4 > entries_.size() * 3) Rebuild(count);
  }

 private:
  static constexpr std::size_t kEmpty = static_cast<std::size_t>(-2);
  struct Entry {
    Handle handle = 0;
    std::size_t value = kEmpty;
  };

  // Handles mostly come in runs of consecutive numbers: they are spread over the table by Fibonacci hashing.
  std::size_t Home(Handle handle) const {
    return static_cast<std::size_t>((handle * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }

  // A table of a power of two slots for at least `count` entries (at most 3/4 full), twice the size before at
  // least, with the entries put in again.
  void Rebuild(std::size_t count) {
    std::size_t slots = entries_.empty() ? 16 : entries_.size() * 2;
    while (count * 4 > slots * 3) slots *= 2;
    std::vector<Entry> old(slots);
    old.swap(entries_);
    mask_ = slots - 1;
    shift_ = 64;
    for (std::size_t s = slots; s > 1; s >>= 1) --shift_;
    for (const Entry& entry : old) {
      if (entry.value == kEmpty) continue;
      std::size_t slot = Home(entry.handle);
      while (entries_[slot].value != kEmpty) slot = (slot + 1) & mask_;
      entries_[slot] = entry;
    }
  }

  std::vector<Entry> entries_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
};

// Where new handles come from: above every handle seen so far, while there are any; once the highest handle
// (FFFFFFFFFFFFFFFF) is given or seen, the lowest handle that is free. A handle is never 0 and never wraps past the
// top. What is free is the caller's to say (`inUse`), beside the handles held here: those of records the drawing
// keeps only as a file's text (tables, objects) and those the file's pointers name, which no handle given out may
// take, and those reserved once the top was reached.
class HandleSpace {
 public:
  using Handle = std::uint64_t;
  static constexpr Handle kTop = std::numeric_limits<Handle>::max();

  HandleSpace() = default;
  explicit HandleSpace(Handle first) : next_(first == 0 ? 1 : first) {}

  // A free handle: the next one above while there is one, else the lowest free one.
  template <typename InUse>
  Handle Take(const InUse& inUse) {
    if (!topReached_) {
      while (Used(next_, inUse)) {
        if (next_ == kTop) break;
        ++next_;
      }
      if (!Used(next_, inUse)) {
        const Handle handle = next_;
        if (next_ == kTop)
          topReached_ = true;
        else
          ++next_;
        return handle;
      }
      topReached_ = true;
    }
    // Every handle above is taken: the lowest free one (there are far fewer records than handles).
    while (Used(lowest_, inUse)) ++lowest_;
    return lowest_++;
  }

  // No handle given later is `handle`: while the top is not reached, new ones lie above it; after, it is held.
  void Reserve(Handle handle) {
    if (topReached_) {
      if (handle != 0) Hold(handle);
    } else if (handle >= next_) {
      if (handle == kTop)
        topReached_ = true;
      else
        next_ = handle + 1;
    }
  }
  // No handle given later is `handle`, wherever it lies.
  void Hold(Handle handle) {
    held_.push_back(handle);
    sorted_ = false;
  }
  bool Held(Handle handle) const {
    if (!sorted_) {
      std::sort(held_.begin(), held_.end());
      held_.erase(std::unique(held_.begin(), held_.end()), held_.end());
      sorted_ = true;
    }
    return std::binary_search(held_.begin(), held_.end(), handle);
  }

  // $HANDSEED: the next handle above, or the top once every handle above is taken.
  Handle seed() const { return topReached_ ? kTop : next_; }
  bool topReached() const { return topReached_; }

 private:
  template <typename InUse>
  bool Used(Handle handle, const InUse& inUse) const {
    return handle == 0 || inUse(handle) || Held(handle);
  }

  Handle next_ = 1;
  Handle lowest_ = 1;  // no handle below it is free, once the top is reached
  bool topReached_ = false;
  mutable std::vector<Handle> held_;  // sorted and without repeats while `sorted_`
  mutable bool sorted_ = true;
};

}  // namespace qor::host

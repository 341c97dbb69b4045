// The merge key of a table item, and the index of the items a merge keeps, by key.
//
// A merge compares each item with the items kept before it and lets the first equal one absorb it. The key holds
// what two items must share to be equal: a hash of the values compared exactly (texts, integers, types, group,
// number of cells) and the first real value compared, with its tolerance. Items of different hashes, or whose first
// reals lie further apart than the tolerance, are never equal; items of one key may still differ, so the merge
// compares the few candidates the index gives as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

class CQvDatTableCell;

namespace qor::evaluate {

class MergeKey {
 public:
  // The key of an item that equals no other item; such an item is compared with nothing.
  static MergeKey Never();

  void Add(std::uint64_t value);
  void Add(std::string_view bytes);
  // A real compared within `tolerance` (0: compared with ==). Only its presence goes into the hash; the first real
  // of a key is kept for the index. A value that can equal nothing (not a number, or infinite under a tolerance)
  // makes the key Never.
  void AddReal(double value, double tolerance);
  // A cell as CQvDatTableCell::operator== compares it: its value type, then its text, integer or real (the real
  // within `tolerance`).
  void AddCell(const CQvDatTableCell& cell, double tolerance);

  bool never() const { return never_; }
  std::uint64_t hash() const { return hash_; }
  bool hasReal() const { return hasReal_; }
  double real() const { return real_; }
  double tolerance() const { return tolerance_; }

 private:
  std::uint64_t hash_ = 0x9E3779B97F4A7C15u;
  bool never_ = false;
  bool hasReal_ = false;
  double real_ = 0.0;
  double tolerance_ = 0.0;
};

// The items a merge keeps, filed by key, so that a later item is compared only with kept items that may equal it.
class MergeIndex {
 public:
  // The positions of the kept items filed under a key that may equal `key`, ascending; none for a Never key.
  void Candidates(const MergeKey& key, std::vector<std::size_t>& positions) const;
  // Files the kept item at `position`; positions are filed in ascending order. A Never key is not filed.
  void File(const MergeKey& key, std::size_t position);

 private:
  struct Bucket {
    std::vector<std::size_t> withoutReal;
    std::multimap<double, std::size_t> byReal;  // by the key's first real
  };
  std::unordered_map<std::uint64_t, Bucket> buckets_;
};

}  // namespace qor::evaluate

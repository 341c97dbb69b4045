/*
 * Builds merge keys by folding exact values into a running hash, while the first real is kept
 * beside it, and looks kept items up by those keys. The hash picks a bucket, and the real then
 * narrows it to a range. A lookup gives candidates only, so the caller still has to compare them.
 */
#include "merge_key.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "evaluate/cell.h"

namespace qor::evaluate {
namespace {

// The final mix of splitmix64: spreads every bit of `value` over the whole word.
std::uint64_t Mix(std::uint64_t value) {
  value ^= value >> 30;
  value *= 0xBF58476D1CE4E5B9u;
  value ^= value >> 27;
  value *= 0x94D049BB133111EBu;
  return value ^ (value >> 31);
}

}  // namespace

MergeKey MergeKey::Never() {
  MergeKey key;
  key.never_ = true;
  return key;
}

// The old hash enters each step, so values must be added in the same order for two keys to agree.
void MergeKey::Add(std::uint64_t value) { hash_ = Mix(hash_ ^ Mix(value + 0x632BE59BD9B4E019u)); }

void MergeKey::Add(std::string_view bytes) {
  Add(std::hash<std::string_view>{}(bytes));
  Add(static_cast<std::uint64_t>(bytes.size()));
}

void MergeKey::AddReal(double value, double tolerance) {
  Add(std::uint64_t{0x5EA1});
  // Infinity equals itself under ==, but the difference of two equal infinities is not a number,
  // so no tolerance test can accept it.
  const bool comparable = tolerance == 0.0 ? !std::isnan(value) : std::isfinite(value);
  if (!comparable) {
    never_ = true;
    return;
  }
  // Later reals leave only their marker in the hash; the full comparison has to tell them apart.
  if (hasReal_) return;
  hasReal_ = true;
  real_ = value;
  tolerance_ = tolerance;
}

void MergeKey::AddCell(const CQvDatTableCell& cell, double tolerance) {
  Add(static_cast<std::uint64_t>(cell.m_val.m_type));
  switch (cell.m_val.m_type) {
    case QvDatTableType::cellReal:
      AddReal(cell.m_val.m_real, tolerance);
      break;
    case QvDatTableType::cellText:
      Add(std::string_view(cell.m_val.m_str));
      break;
    case QvDatTableType::cellInt:
      Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(cell.m_val.m_int)));
      break;
    default:
      break;
  }
}

void MergeIndex::Candidates(const MergeKey& key, std::vector<std::size_t>& positions) const {
  positions.clear();
  if (key.never()) return;
  const auto found = buckets_.find(key.hash());
  if (found == buckets_.end()) return;
  const Bucket& bucket = found->second;
  if (!key.hasReal()) {
    positions = bucket.withoutReal;
    return;
  }
  // Twice the tolerance each way: every real within the tolerance lies inside, whatever the rounding of the bounds.
  const double reach = 2.0 * key.tolerance();
  // Both bounds are inclusive: real 5 with tolerance 0.001 finds 4.998 to 5.002, and tolerance 0
  // finds just equal reals.
  const auto end = bucket.byReal.upper_bound(key.real() + reach);
  for (auto it = bucket.byReal.lower_bound(key.real() - reach); it != end; ++it) positions.push_back(it->second);
  // The map yields positions by real value; sorting restores table order, so that the first equal
  // kept item is met first.
  std::sort(positions.begin(), positions.end());
}

void MergeIndex::File(const MergeKey& key, std::size_t position) {
  if (key.never()) return;
  Bucket& bucket = buckets_[key.hash()];
  if (key.hasReal()) {
    bucket.byReal.emplace(key.real(), position);
  } else {
    bucket.withoutReal.push_back(position);
  }
}

}  // namespace qor::evaluate

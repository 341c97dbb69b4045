// The value type word of a group code (DxfValueType), from a table of the host's own filled on first use: the host
// asks for it at every node it copies, writes, reads or compares, and a lookup in place costs a fraction of a call
// into the host interface library.
#pragma once

#include <array>
#include <cstdint>

#include "host_api/resbuf.h"

namespace qor::host {

class ValueTypes {
 public:
  // The codes DxfValueType knows; it gives 0 outside them.
  static constexpr int kFirstCode = -5;
  static constexpr int kLastCode = 5023;

  // Small enough to be compiled in place at each caller: the table is filled out of line (never in place, so that
  // the look-up stays small), once.
  static std::uint32_t Of(int code) {
    static const ValueTypes table;
    return code < kFirstCode || code > kLastCode ? 0u : table.types_[static_cast<std::size_t>(code - kFirstCode)];
  }

 private:
  [[gnu::noinline]] ValueTypes();

  std::array<std::uint32_t, kLastCode - kFirstCode + 1> types_{};
};

inline std::uint32_t ValueTypeOf(int code) { return ValueTypes::Of(code); }
// ResbufKindOf(DxfValueType(code)).
inline unsigned ValueKindOf(int code) { return ResbufKindOf(ValueTypes::Of(code)); }

}  // namespace qor::host

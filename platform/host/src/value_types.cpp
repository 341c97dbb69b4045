// The table of value types, filled once per binary that looks one up.
#include "value_types.h"

namespace qor::host {

ValueTypes::ValueTypes() {
  for (int code = kFirstCode; code <= kLastCode; ++code) {
    types_[static_cast<std::size_t>(code - kFirstCode)] = DxfValueType(code);
  }
}

}  // namespace qor::host

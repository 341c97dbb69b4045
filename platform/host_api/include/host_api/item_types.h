// Item type codes of the item database (an item's Type, ItemRecordset::GetType) that more than one program tells
// apart: the part wizard draws the branch fittings and the route module places them.
#pragma once

#include <cstdint>

namespace qor {

// The branch fittings, a run with one or two branches: 1411, 3459, 5507, 132483, 263555 and 1073807489.
constexpr bool IsBranchItemType(std::int32_t type) {
  switch (type) {
    case 1411:
    case 3459:
    case 5507:
    case 132483:
    case 263555:
    case 1073807489:
      return true;
    default:
      return false;
  }
}

}  // namespace qor

// The item sort shared by the table and its items.
#pragma once

#include <memory>
#include <vector>

class CQvDatTable;
class CQvDatTableItem;

namespace qor::evaluate {

// Sorts `items` in the order of CQvDatTable::compareTableItems for `table` and `bySequence`, keeping equal items
// in their order and empty entries last. Nothing changes without a table.
void SortItemList(std::vector<std::unique_ptr<CQvDatTableItem>>& items, const CQvDatTable* table, bool bySequence);

}  // namespace qor::evaluate

// The item sort shared by the table and its items.
#pragma once

#include <memory>
#include <vector>

class CQvDatTable;
class CQvDatTableItem;

namespace qor::evaluate {

// Sorts `items` in the order of CQvDatTable::compareTableItems for `table` and `bySequence`, keeping equal items
// in their order and empty entries last. Nothing changes without a table.
// A sort level's column whose missing cell reads as the empty text: a text column, where an item that lacks the key
// shows the same empty cell as one that holds it empty, so the two order alike and the next level decides.
bool MissingReadsEmpty(const CQvDatTable* table, unsigned int column);

void SortItemList(std::vector<std::unique_ptr<CQvDatTableItem>>& items, const CQvDatTable* table, bool bySequence);

}  // namespace qor::evaluate

// What joining a table into another (CQvDatTable::Increment) adds besides the items.
#pragma once

#include "evaluate/table.h"

namespace qor::evaluate {

// Copies of the other table's columns whose titles the table lacks, under new IDs.
void AddColumnsByTitle(CQvDatTable& table, const CQvDatTable& other);
// Copies of the other table's charts, unless the table holds that same chart object.
void AddChartCopies(CQvDatTable& table, const CQvDatTable& other);

}  // namespace qor::evaluate

// The records of the evaluation file ("itab"), written and read through the byte stream of byte_stream.h. Each
// record begins with its own version; the writers write the newest version, the readers accept every version up to
// it and read only the fields that version holds.
//
// The readers fill the object they are given (the caller passes a fresh object, or a copy that it commits only on
// success) and fail on a version newer than they know, on an early end of the stream, on counts and lengths the
// stream cannot hold, on records nested too deep, and on column IDs that are 0 or appear twice in one table.
#pragma once

#include "byte_stream.h"
#include "evaluate/cell.h"
#include "evaluate/chart.h"
#include "evaluate/column.h"
#include "evaluate/item.h"
#include "evaluate/table.h"

namespace qor::evaluate {

void WriteCellRecord(ByteWriter& out, const CQvDatTableCell& cell);
void WriteChartRecord(ByteWriter& out, const CQvDatChart& chart);
void WriteColumnRecord(ByteWriter& out, const CQvDatTableColumn& column);
void WriteItemRecord(ByteWriter& out, const CQvDatTableItem& item);
void WriteTableRecord(ByteWriter& out, const CQvDatTable& table);

bool ReadCellRecord(ByteReader& in, CQvDatTableCell& cell);
bool ReadChartRecord(ByteReader& in, CQvDatChart& chart);
bool ReadColumnRecord(ByteReader& in, CQvDatTableColumn& column);
bool ReadItemRecord(ByteReader& in, CQvDatTableItem& item);
bool ReadTableRecord(ByteReader& in, CQvDatTable& table);

}  // namespace qor::evaluate

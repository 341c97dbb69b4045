/*
 * Writes and reads the binary records for cells, charts, columns, items and tables. A table record
 * contains its columns, items and charts, and columns and items can contain further records of
 * their own kind, so the functions call each other recursively. Each record starts with its
 * version, and readers take the later fields only when that version includes them. The order of
 * calls on the stream is the file format: a writer and its reader must be changed together.
 * Readers store fields as they go, so after a false result the object may be partly filled.
 */
#include "record_stream.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "resbuf_block.h"

namespace qor::evaluate {

namespace {

// The smallest record: its version.
constexpr int kMinRecord = 4;
// A chart record: version, four empty texts and three doubles.
constexpr int kMinChartRecord = 4 + 4 * 4 + 3 * 8;

// A list read from a file reserves room for at most this many elements up front: a false count, which the reader
// refuses only when the elements run out, then costs little memory.
constexpr std::int32_t kReserveLimit = 1 << 16;

// Reserves by the stored count but no further than kReserveLimit: a count of 1000000 reserves room
// for 65536 elements, and the vector grows normally if more really arrive.
template <class List>
void ReserveFor(List& list, std::int32_t count) {
  list.reserve(list.size() + static_cast<std::size_t>(std::min(count, kReserveLimit)));
}

// One level of record nesting for the reader's lifetime.
class NestingLevel {
 public:
  // Construction can be refused, so the caller must test entered() before reading on. The column
  // and item readers do this first, which bounds their recursion.
  explicit NestingLevel(ByteReader& in) : in_(in), entered_(in.Enter()) {}
  ~NestingLevel() {
    // A refused Enter must not be balanced by a Leave, or the reader's depth count would go wrong.
    if (entered_) in_.Leave();
  }
  // A copy would call Leave a second time for the same level.
  NestingLevel(const NestingLevel&) = delete;
  NestingLevel& operator=(const NestingLevel&) = delete;
  bool entered() const { return entered_; }

 private:
  ByteReader& in_;
  bool entered_;
};

// The record's version, refused when it is negative or newer than `newest`.
bool Version(ByteReader& in, int newest, int& version) {
  std::int32_t value = 0;
  if (!in.Int(value)) return false;
  // With a newest version of 8, both 9 and -1 are refused. Version 0 passes, and such a record
  // carries no fields after its version.
  if (value < 0 || value > newest) return in.Fail();
  version = value;
  return true;
}

// The writers skip null pointers, so the count in front of a list must leave them out as well.
// Writing list.size() for two elements and one null would announce three records where two follow.
template <class List>
std::int32_t PresentCount(const List& list) {
  std::int32_t count = 0;
  for (const auto& element : list) {
    if (element != nullptr) ++count;
  }
  return count;
}

void WriteUnsignedList(ByteWriter& out, const std::vector<unsigned int>& list) {
  // The element count comes first, then four bytes per element.
  out.Int(static_cast<std::int32_t>(list.size()));
  for (unsigned int value : list) out.Unsigned(value);
}

bool ReadUnsignedList(ByteReader& in, std::vector<unsigned int>& list) {
  list.clear();
  std::int32_t count = 0;
  // The 4 is the smallest size of one element in bytes, which lets the reader reject a count that
  // the rest of the stream cannot hold.
  if (!in.Count(count, 4)) return false;
  ReserveFor(list, count);
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint32_t value = 0;
    if (!in.Unsigned(value)) return false;
    list.push_back(value);
  }
  return true;
}

// Goes through a local of the stream's exact type, so the target changes only after a successful
// read.
bool ReadInt(ByteReader& in, int& value) {
  std::int32_t read = 0;
  if (!in.Int(read)) return false;
  value = read;
  return true;
}

bool ReadUnsigned(ByteReader& in, unsigned int& value) {
  std::uint32_t read = 0;
  if (!in.Unsigned(read)) return false;
  value = read;
  return true;
}

// Enums travel as 32-bit integers. The local is needed because an enum variable cannot be bound to
// the std::int32_t reference that Int fills.
template <class Enum>
bool ReadEnum(ByteReader& in, Enum& value) {
  std::int32_t read = 0;
  if (!in.Int(read)) return false;
  value = static_cast<Enum>(read);
  return true;
}

}  // namespace

// Cells.

void WriteCellRecord(ByteWriter& out, const CQvDatTableCell& cell) {
  // Fields added by later versions stand behind the older ones. A new field belongs at the very
  // end, together with a higher m_objFileVersion and a matching version test in ReadCellRecord.
  out.Int(CQvDatTableCell::m_objFileVersion);
  out.Unsigned(cell.m_columnID);
  out.Int(cell.m_val.m_type);
  out.Double(cell.m_val.m_real);
  out.String(cell.m_val.m_str);
  out.Int(cell.m_val.m_int);
  out.Bool(cell.m_lenAdditional);
  out.Bool(cell.m_val.m_isSummation);
  out.Unsigned(cell.m_summationColumnID);
  out.Double(cell.GetRbX());
  out.Double(cell.GetRbY());
  out.Double(cell.GetRbScale());
  double extend[4];
  cell.GetRbExtend(extend[0], extend[1], extend[2], extend[3]);
  for (double value : extend) out.Double(value);
  // A cell without a graphic ends with the length 0 and no bytes; the reader returns at the same
  // point.
  if (cell.GetRbCount() == 0) {
    out.Int(0);
    return;
  }
  // Built in memory first because its length has to be written ahead of its bytes.
  std::string block;
  AppendResbufBlock(cell.GetRbArrayPtr(), block);
  out.Int(static_cast<std::int32_t>(block.size()));
  out.Bytes(block);
}

bool ReadCellRecord(ByteReader& in, CQvDatTableCell& cell) {
  int version = 0;
  if (!Version(in, CQvDatTableCell::m_objFileVersion, version)) return false;
  if (version >= 1) {
    // The || chain reads strictly from left to right, so the order of the operands is the order in
    // the file and must match WriteCellRecord.
    if (!ReadUnsigned(in, cell.m_columnID) || !ReadEnum(in, cell.m_val.m_type) || !in.Double(cell.m_val.m_real) ||
        !in.String(cell.m_val.m_str) || !ReadInt(in, cell.m_val.m_int) || !in.Bool(cell.m_lenAdditional)) {
      return false;
    }
  }
  if (version >= 2) {
    if (!in.Bool(cell.m_val.m_isSummation) || !ReadUnsigned(in, cell.m_summationColumnID)) return false;
  }
  // Runs for older versions too: the cell may be a copy that still holds graphics, and a record
  // before version 3 has none to replace them.
  cell.RemoveAllRb();
  if (version >= 3) {
    double x = 0.0, y = 0.0, scale = 0.0;
    double extend[4] = {};
    if (!in.Double(x) || !in.Double(y) || !in.Double(scale)) return false;
    for (double& value : extend) {
      if (!in.Double(value)) return false;
    }
    // Values the cell holds already (the defaults, as most cells have them) are not set: setting one gives the cell
    // a graphic block.
    const auto set = [&cell](double value, double held, void (CQvDatTableCell::*setter)(double)) {
      // Compares bit patterns instead of using !=. That way 0.0 and -0.0 count as different and
      // the sign is kept, while a NaN equals an identical NaN and is not set again.
      if (std::memcmp(&value, &held, sizeof value) != 0) (cell.*setter)(value);
    };
    set(x, cell.GetRbX(), &CQvDatTableCell::SetRbX);
    set(y, cell.GetRbY(), &CQvDatTableCell::SetRbY);
    set(scale, cell.GetRbScale(), &CQvDatTableCell::SetRbScale);
    double held[4];
    cell.GetRbExtend(held[0], held[1], held[2], held[3]);
    // The four extents have one common setter, so a difference in one of them sets all four.
    if (std::memcmp(extend, held, sizeof extend) != 0) cell.SetRbExtend(extend[0], extend[1], extend[2], extend[3]);
    std::int32_t length = 0;
    if (!in.Int(length)) return false;
    if (length == 0) return true;  // most cells hold no graphic
    std::string block;
    if (!in.Bytes(length, block)) return false;
    // The chains are moved into the cell in block order; the block itself is only a local buffer.
    for (QvResbufChain& chain : ReadResbufBlock(block)) cell.AddRb(std::move(chain));
  }
  return true;
}

// Charts.

void WriteChartRecord(ByteWriter& out, const CQvDatChart& chart) {
  // The version is written although the reader treats all versions alike, because each record must
  // begin with one.
  out.Int(CQvDatChart::m_objFileVersion);
  out.String(chart.m_str1);
  out.String(chart.m_str2);
  out.String(chart.m_str3);
  out.String(chart.m_str4);
  out.Double(chart.m_val1);
  out.Double(chart.m_val2);
  out.Double(chart.m_val3);
}

bool ReadChartRecord(ByteReader& in, CQvDatChart& chart) {
  int version = 0;
  // Every version holds all the fields.
  return Version(in, CQvDatChart::m_objFileVersion, version) && in.String(chart.m_str1) && in.String(chart.m_str2) &&
         in.String(chart.m_str3) && in.String(chart.m_str4) && in.Double(chart.m_val1) && in.Double(chart.m_val2) &&
         in.Double(chart.m_val3);
}

// Columns.

void WriteColumnRecord(ByteWriter& out, const CQvDatTableColumn& column) {
  // The blocks follow the versions: up to m_columnType is version 1, then m_data, the sub columns,
  // m_columnTypeEx and m_groupName are version 2, and each later version adds its fields behind
  // them.
  out.Int(CQvDatTableColumn::m_objFileVersion);
  out.Unsigned(column.m_columnID);
  out.Int(static_cast<std::int32_t>(column.m_units.size()));
  for (QvDatTableType::QvColumnUnit unit : column.m_units) out.Int(unit);
  out.Int(column.m_columnUnit);
  out.Int(column.m_columnBaseUnit);
  out.Int(column.m_order);
  out.Bool(column.m_enabled);
  out.String(column.m_title);
  out.String(column.m_caption);
  out.Bool(column.m_widthSet);
  out.Double(column.m_width);
  out.Int(column.m_cellType);
  out.Bool(column.m_sum);
  out.String(column.m_sumRowLabel);
  WriteUnsignedList(out, column.m_sumGroupBy);
  WriteUnsignedList(out, column.m_sumShown);
  out.Int(column.m_columnType);
  out.Unsigned(column.m_data);
  out.Int(PresentCount(column.m_subColumns));
  for (const auto& sub : column.m_subColumns) {
    // Sub columns are complete column records with their own version, and may contain sub columns
    // in turn.
    if (sub != nullptr) WriteColumnRecord(out, *sub);
  }
  out.Int(column.m_columnTypeEx);
  out.String(column.m_groupName);
  out.Bool(column.m_unitFromCell);
  WriteUnsignedList(out, column.m_sumAdded);
  out.Int(column.m_alignment);
  out.Unsigned(column.m_columnDimDec);
  out.Double(column.m_columnDimRnd);
  out.String(column.m_mergeName);
  out.Bool(column.m_noTemplate);
}

bool ReadColumnRecord(ByteReader& in, CQvDatTableColumn& column) {
  // Held until the function returns, on failure paths as well, so sibling columns do not add up
  // and only true depth counts.
  NestingLevel level(in);
  if (!level.entered()) return false;
  int version = 0;
  if (!Version(in, CQvDatTableColumn::m_objFileVersion, version)) return false;
  if (version >= 1) {
    if (!ReadUnsigned(in, column.m_columnID)) return false;
    // A column passed in as a copy may already hold units; the list from the file replaces them.
    column.m_units.clear();
    std::int32_t units = 0;
    if (!in.Count(units, 4)) return false;
    for (std::int32_t i = 0; i < units; ++i) {
      QvDatTableType::QvColumnUnit unit;
      if (!ReadEnum(in, unit)) return false;
      column.m_units.push_back(unit);
    }
    if (!ReadEnum(in, column.m_columnUnit) || !ReadEnum(in, column.m_columnBaseUnit) ||
        !ReadInt(in, column.m_order) || !in.Bool(column.m_enabled) || !in.String(column.m_title) ||
        !in.String(column.m_caption) || !in.Bool(column.m_widthSet) || !in.Double(column.m_width) ||
        !ReadEnum(in, column.m_cellType) || !in.Bool(column.m_sum) || !in.String(column.m_sumRowLabel) ||
        !ReadUnsignedList(in, column.m_sumGroupBy) || !ReadUnsignedList(in, column.m_sumShown) ||
        !ReadEnum(in, column.m_columnType)) {
      return false;
    }
  }
  if (version >= 2) {
    if (!ReadUnsigned(in, column.m_data)) return false;
    std::int32_t subColumns = 0;
    // An element is at least its four-byte version, so a count larger than a quarter of the
    // remaining bytes cannot be genuine.
    if (!in.Count(subColumns, kMinRecord)) return false;
    for (std::int32_t i = 0; i < subColumns; ++i) {
      // The constructor arguments are placeholders that the record's own fields overwrite.
      auto sub = std::make_unique<CQvDatTableColumn>(0, 0);
      if (!ReadColumnRecord(in, *sub)) return false;
      column.m_subColumns.push_back(std::move(sub));
    }
    if (!ReadEnum(in, column.m_columnTypeEx) || !in.String(column.m_groupName)) return false;
  }
  // From here each version adds to the end. A version 5 record stops after m_alignment, and the
  // members of versions 6 to 8 keep the values the column came with.
  if (version >= 3 && !in.Bool(column.m_unitFromCell)) return false;
  if (version >= 4 && !ReadUnsignedList(in, column.m_sumAdded)) return false;
  if (version >= 5 && !ReadInt(in, column.m_alignment)) return false;
  if (version >= 6 && (!ReadUnsigned(in, column.m_columnDimDec) || !in.Double(column.m_columnDimRnd))) return false;
  if (version >= 7 && !in.String(column.m_mergeName)) return false;
  if (version >= 8 && !in.Bool(column.m_noTemplate)) return false;
  return true;
}

// Items.

void WriteItemRecord(ByteWriter& out, const CQvDatTableItem& item) {
  out.Int(CQvDatTableItem::m_objFileVersion);
  // Null cells are left out altogether, so a cell's position may shift on reloading; its
  // m_columnID is stored with it.
  out.Int(PresentCount(item.m_cells));
  for (const auto& cell : item.m_cells) {
    if (cell != nullptr) WriteCellRecord(out, *cell);
  }
  // m_group sits between the cells and the sub items because it belongs to version 1 and the sub
  // items to version 2.
  out.Int(item.m_group);
  out.Int(PresentCount(item.m_subItems));
  for (const auto& sub : item.m_subItems) {
    if (sub != nullptr) WriteItemRecord(out, *sub);
  }
  out.Int(item.m_kind);
  out.Int(item.m_mergeDirect);
}

bool ReadItemRecord(ByteReader& in, CQvDatTableItem& item) {
  // Items nest through m_subItems, and the level limits that recursion just as it does for
  // columns.
  NestingLevel level(in);
  if (!level.entered()) return false;
  int version = 0;
  if (!Version(in, CQvDatTableItem::m_objFileVersion, version)) return false;
  if (version >= 1) {
    // The cells in the record replace those of a copied item instead of being appended to them.
    item.m_cells.clear();
    std::int32_t cells = 0;
    if (!in.Count(cells, kMinRecord)) return false;
    ReserveFor(item.m_cells, cells);
    for (std::int32_t i = 0; i < cells; ++i) {
      // Starts as an empty cell of type cellNone; ReadCellRecord then fills in column ID, type and
      // value.
      auto cell = std::make_unique<CQvDatTableCell>(0, QvDatTableType::cellNone, false);
      if (!ReadCellRecord(in, *cell)) return false;
      item.m_cells.push_back(std::move(cell));
    }
    if (!ReadInt(in, item.m_group)) return false;
  }
  if (version >= 2) {
    std::int32_t subItems = 0;
    if (!in.Count(subItems, kMinRecord)) return false;
    ReserveFor(item.m_subItems, subItems);
    for (std::int32_t i = 0; i < subItems; ++i) {
      auto sub = std::make_unique<CQvDatTableItem>();
      if (!ReadItemRecord(in, *sub)) return false;
      item.m_subItems.push_back(std::move(sub));
    }
  }
  // A version 2 record ends after the sub items, so m_kind and m_mergeDirect stay as they were.
  if (version >= 3 && !ReadInt(in, item.m_kind)) return false;
  if (version >= 4 && !ReadInt(in, item.m_mergeDirect)) return false;
  return true;
}

// Tables.

void WriteTableRecord(ByteWriter& out, const CQvDatTable& table) {
  // The columns are written before the items, and the sort column after both, as version 1 laid
  // them out.
  out.Int(CQvDatTable::m_objFileVersion);
  out.String(table.m_name);
  out.String(table.m_templatePath);
  out.Int(PresentCount(table.m_columns));
  for (const auto& column : table.m_columns) {
    if (column != nullptr) WriteColumnRecord(out, *column);
  }
  out.Int(PresentCount(table.m_items));
  for (const auto& item : table.m_items) {
    if (item != nullptr) WriteItemRecord(out, *item);
  }
  out.Unsigned(table.m_sortByColumnID);
  out.String(table.m_title);
  out.Bool(table.m_mergeByLeader);
  out.Int(PresentCount(table.m_charts));
  for (const auto& chart : table.m_charts) {
    if (chart != nullptr) WriteChartRecord(out, *chart);
  }
  out.String(table.m_lintelFilter);
  out.String(table.m_filterMask);
  out.Int(table.m_filterMode);
  out.Int(table.m_kindFilter);
  out.Bool(table.m_optionFlag);
  out.String(table.m_separator);
  out.Bool(table.m_enableByContent);
  out.Bool(table.m_hideEmptyColumns);
  out.Bool(table.m_filterBlockAttrib);
  out.Bool(table.m_coordinateMultiply);
  // The kind takes a single byte in the file, the low eight bits; the reader widens it again to a
  // number from 0 to 255.
  out.Byte(static_cast<std::uint8_t>(table.m_tableKind & 0xFF));
  out.Bool(table.m_joinBySpace);
}

bool ReadTableRecord(ByteReader& in, CQvDatTable& table) {
  // Emptied even before the version is checked, so a failed read loses the old columns and items.
  // Pass a scratch table and take it over only on success.
  table.m_items.clear();
  table.m_columns.clear();
  int version = 0;
  if (!Version(in, CQvDatTable::m_objFileVersion, version)) return false;
  if (version >= 1) {
    if (!in.String(table.m_name) || !in.String(table.m_templatePath)) return false;
    std::int32_t columns = 0;
    if (!in.Count(columns, kMinRecord)) return false;
    ReserveFor(table.m_columns, columns);
    // Collects the IDs seen so far; insert reports a repeated one through its second member, which
    // ends the read.
    std::set<unsigned int> ids;
    for (std::int32_t i = 0; i < columns; ++i) {
      auto column = std::make_unique<CQvDatTableColumn>(0, 0);
      if (!ReadColumnRecord(in, *column)) return false;
      // Column IDs are never 0 and unique within a table: anything else is a damaged file.
      if (column->m_columnID == 0 || !ids.insert(column->m_columnID).second) return in.Fail();
      table.m_columns.push_back(std::move(column));
    }
    std::int32_t items = 0;
    if (!in.Count(items, kMinRecord)) return false;
    ReserveFor(table.m_items, items);
    for (std::int32_t i = 0; i < items; ++i) {
      auto item = std::make_unique<CQvDatTableItem>();
      // A failure deep inside an item or its sub items comes back as false through all levels and
      // ends the table as well.
      if (!ReadItemRecord(in, *item)) return false;
      table.m_items.push_back(std::move(item));
    }
    if (!ReadUnsigned(in, table.m_sortByColumnID)) return false;
  }
  if (version >= 2 && !in.String(table.m_title)) return false;
  if (version >= 3) {
    if (!in.Bool(table.m_mergeByLeader)) return false;
    std::int32_t charts = 0;
    // A chart record takes at least 4 + 16 + 24 = 44 bytes, so with 100 bytes left a count above 2
    // cannot be met.
    if (!in.Count(charts, kMinChartRecord)) return false;
    for (std::int32_t i = 0; i < charts; ++i) {
      auto chart = std::make_unique<CQvDatChart>();
      if (!ReadChartRecord(in, *chart)) return false;
      // Charts are appended, not replaced: those already in the table stay in front.
      table.m_charts.push_back(std::move(chart));
    }
  }
  if (version >= 4 && !in.String(table.m_lintelFilter)) return false;
  if (version >= 5 && (!in.String(table.m_filterMask) || !ReadInt(in, table.m_filterMode))) return false;
  if (version >= 6 && !ReadInt(in, table.m_kindFilter)) return false;
  if (version >= 7 && !in.Bool(table.m_optionFlag)) return false;
  // Version 8 added no field.
  if (version >= 9 && !in.String(table.m_separator)) return false;
  if (version >= 10 && !in.Bool(table.m_enableByContent)) return false;
  if (version >= 11 && (!in.Bool(table.m_hideEmptyColumns) || !in.Bool(table.m_filterBlockAttrib))) return false;
  if (version >= 12 && !in.Bool(table.m_coordinateMultiply)) return false;
  if (version >= 13) {
    // Read into a byte first, because m_tableKind itself is not the one-byte type that the stream
    // fills.
    std::uint8_t kind = 0;
    if (!in.Byte(kind)) return false;
    table.m_tableKind = kind;
  }
  if (version >= 14 && !in.Bool(table.m_joinBySpace)) return false;
  return true;
}

}  // namespace qor::evaluate

// The evaluation file of one small building-services evaluation: the evaluation in memory, and its file written
// byte by byte from the file's layout (every record with its version, counted texts, little-endian numbers).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "evaluate_fixtures.h"

namespace qor::evaluate::test {

// A result-buffer node from the C heap.
inline resbuf_16* NewNode(int code) {
  auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
  node->code = static_cast<std::int16_t>(code);
  return node;
}

// LINE, an entity name, a handle, a point, a colour, a line weight of -3, a real, a 32-bit integer and two bytes.
inline resbuf_16* NewGraphicChain() {
  resbuf_16* head = NewNode(0);
  head->value.text = DupString("LINE");
  resbuf_16* node = head;
  const auto append = [&node](resbuf_16* next) {
    node->next = next;
    node = next;
    return next;
  };
  resbuf_16* name = append(NewNode(-1));
  name->value.name[0] = 5;
  name->value.name[1] = 6;
  append(NewNode(5))->value.text = DupString("1A");
  resbuf_16* point = append(NewNode(10));
  point->value.point[0] = 1.0;
  point->value.point[1] = 2.0;
  point->value.point[2] = 3.0;
  append(NewNode(62))->value.int32 = 3;
  append(NewNode(370))->value.int32 = -3;
  append(NewNode(40))->value.real = 2.5;
  append(NewNode(90))->value.int32 = 70000;
  resbuf_16* chunk = append(NewNode(310));
  chunk->value.binary.length = 2;
  chunk->value.binary.bytes = static_cast<unsigned char*>(DupBytes("\xAB\xCD", 2));
  return head;
}

// A chain with a group code that has no kind: it is left out of the file.
inline resbuf_16* NewChainWithoutKind() {
  resbuf_16* head = NewNode(0);
  head->value.text = DupString("TEXT");
  head->next = NewNode(6000);
  return head;
}

inline std::unique_ptr<CQvDatTableColumn> NewColumn(unsigned int id, unsigned int data, const char* title) {
  auto column = std::make_unique<CQvDatTableColumn>(id, data);
  column->m_units.clear();
  column->m_columnUnit = T::unitNone;
  column->m_columnBaseUnit = T::unitNone;
  column->m_order = 0;
  column->m_enabled = true;
  column->m_title = title;
  column->m_caption = title;
  column->m_widthSet = false;
  column->m_width = 20.0;
  column->m_cellType = T::cellText;
  column->m_sum = false;
  column->m_sumRowLabel.clear();
  column->m_columnType = T::colDefault;
  column->m_columnTypeEx = T::colExDefault;
  column->m_unitFromCell = false;
  column->m_alignment = 0;
  column->m_columnDimDec = 0;
  column->m_columnDimRnd = 0.0;
  column->m_noTemplate = false;
  return column;
}

// The evaluation in memory.
inline std::unique_ptr<CQvDatItemsEvaluate> MakeGoldenEvaluation() {
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  evaluate->m_pageHeader = "Kopf \x8A";  // a Windows-1250 letter
  evaluate->m_usePageHeader = true;
  evaluate->m_lenAdditionalPercent = 5.0;
  evaluate->m_useFloorName = false;
  evaluate->m_name = "E1";
  evaluate->m_mergeDirectItems = true;

  auto table = std::make_unique<CQvDatTable>("Ducts");
  table->m_templatePath = "C:\\T\\a.ttab";
  table->m_title = "Ducts title";
  table->m_kindFilter = 101;
  table->m_enableByContent = true;
  table->m_coordinateMultiply = true;
  table->m_tableKind = 20;
  table->m_joinBySpace = true;

  auto length = NewColumn(1, 7, "Length");
  length->m_units = {T::unitMillimetre, T::unitMetre};
  length->m_columnUnit = T::unitMetre;
  length->m_columnBaseUnit = T::unitMillimetre;
  length->m_caption = "Length [m]";
  length->m_widthSet = true;
  length->m_width = 12.5;
  length->m_cellType = T::cellReal;
  length->m_sum = true;
  length->m_sumRowLabel = "Sum";
  length->m_sumGroupBy = {2};
  length->m_columnType = T::colQuantity;
  length->m_alignment = 2;
  length->m_columnDimDec = 2;
  length->m_columnDimRnd = 0.01;
  table->m_columns.push_back(std::move(length));

  auto size = NewColumn(2, 0, "Size");
  size->m_order = 1;
  size->m_columnType = T::colSquareSize;
  auto part = NewColumn(3, 0, "Part");
  part->m_enabled = false;
  part->m_caption.clear();
  part->m_width = 0.0;
  part->m_cellType = T::cellInt;
  size->m_subColumns.push_back(std::move(part));
  size->m_columnTypeEx = T::colExFilter;
  size->m_groupName = "G";
  size->m_unitFromCell = true;
  size->m_sumAdded = {1};
  size->m_mergeName = "M";
  size->m_noTemplate = true;
  table->m_columns.push_back(std::move(size));

  auto item = std::make_unique<CQvDatTableItem>();
  auto first = std::make_unique<CQvDatTableCell>(1, T::cellNone);
  first->SetCellReal(12.5);
  first->m_lenAdditional = true;
  item->AddCell(std::move(first));
  auto second = std::make_unique<CQvDatTableCell>(2, T::cellNone);
  second->SetCellStr("200x100");
  second->SetRbX(2.0);
  second->SetRbY(3.0);
  second->SetRbScale(0.5);
  second->SetRbExtend(1.0, 2.0, 3.0, 4.0);
  resbuf_16* graphic = NewGraphicChain();
  second->AddRbCpy(graphic);
  FreeResbufChain(graphic, false);
  resbuf_16* unknown = NewChainWithoutKind();
  second->AddRb(QvResbufChain(unknown));
  item->AddCell(std::move(second));
  item->m_kind = 387;
  item->m_mergeDirect = 1;
  auto sub = std::make_unique<CQvDatTableItem>();
  auto third = std::make_unique<CQvDatTableCell>(1, T::cellNone, true);
  third->SetCellInt(7);
  third->m_summationColumnID = 1;
  sub->AddCell(std::move(third));
  sub->m_group = 2;
  item->AddSubItem(std::move(sub));
  table->AddItem(std::move(item));

  table->AddChart(std::make_unique<CQvDatChart>("C1", "", "", "", 1.0, 2.0, 3.0));
  table->m_sortByColumnID = 1;
  evaluate->AddTable(std::move(table));
  return evaluate;
}

// A column record as the file holds it, version 8, with the fields of the columns above.
struct ColumnBytes {
  std::uint32_t id;
  std::initializer_list<std::int32_t> units;
  std::int32_t unit, baseUnit, order;
  bool enabled;
  const char* title;
  const char* caption;
  bool widthSet;
  double width;
  std::int32_t cellType;
  bool sum;
  const char* sumRowLabel;
  std::initializer_list<std::uint32_t> groupBy, shown;
  std::int32_t columnType;
  std::uint32_t data;
  std::int32_t typeEx;
  const char* groupName;
  bool unitFromCell;
  std::initializer_list<std::uint32_t> added;
  std::int32_t alignment;
  std::uint32_t dimDec;
  double dimRnd;
  const char* mergeName;
  bool noTemplate;
};

// The column record with its sub-columns' records (already written) in place.
inline void AppendColumn(Bytes& b, const ColumnBytes& c, std::int32_t subCount, const std::string& subRecords) {
  b.I32(8).U32(c.id);
  b.I32(static_cast<std::int32_t>(c.units.size()));
  for (std::int32_t unit : c.units) b.I32(unit);
  b.I32(c.unit).I32(c.baseUnit).I32(c.order).B(c.enabled).Str(c.title).Str(c.caption).B(c.widthSet).F64(c.width);
  b.I32(c.cellType).B(c.sum).Str(c.sumRowLabel);
  b.I32(static_cast<std::int32_t>(c.groupBy.size()));
  for (std::uint32_t id : c.groupBy) b.U32(id);
  b.I32(static_cast<std::int32_t>(c.shown.size()));
  for (std::uint32_t id : c.shown) b.U32(id);
  b.I32(c.columnType).U32(c.data);
  b.I32(subCount).Raw(subRecords);
  b.I32(c.typeEx).Str(c.groupName).B(c.unitFromCell);
  b.I32(static_cast<std::int32_t>(c.added.size()));
  for (std::uint32_t id : c.added) b.U32(id);
  b.I32(c.alignment).U32(c.dimDec).F64(c.dimRnd).Str(c.mergeName).B(c.noTemplate);
}

// The file of MakeGoldenEvaluation, field by field.
inline std::string GoldenItab() {
  Bytes b;
  b.Hex({0x39, 0x30, 0x00, 0x00, 0x31, 0xD4, 0x00, 0x00});  // magic numbers 12345, 54321
  b.I32(3);                                                 // evaluation record, version 3
  b.I32(1);                                                 // one table

  // Table record, version 14.
  b.I32(14).Str("Ducts").Str("C:\\T\\a.ttab");
  b.I32(2);  // two columns
  AppendColumn(b,
               {1, {1, 4}, 4, 1, 0, true, "Length", "Length [m]", true, 12.5, 1, true, "Sum", {2}, {}, 1, 7, 0, "",
                false, {}, 2, 2, 0.01, "", false},
               0, "");
  Bytes part;
  AppendColumn(part,
               {3, {}, 0, 0, 0, false, "Part", "", false, 0.0, 3, false, "", {}, {}, 0, 0, 0, "", false, {}, 0, 0,
                0.0, "", false},
               0, "");
  AppendColumn(b,
               {2, {}, 0, 0, 1, true, "Size", "Size", false, 20.0, 2, false, "", {}, {}, 16, 0, 1, "G", true, {1}, 0,
                0, 0.0, "M", true},
               1, part.str());

  b.I32(1);            // one item: version 4
  b.I32(4).I32(2);     // two cells
  // Cell: version 3, column 1, real 12.5 (all three value fields are stored), the length mark.
  b.I32(3).U32(1).I32(1).F64(12.5).Str("").I32(0).B(true);
  b.B(false).U32(0);                                    // summation flag and column
  b.F64(1.0).F64(1.0).F64(1.0);                         // placement x, y, scale
  b.F64(0.0).F64(0.0).F64(0.0).F64(0.0);                // extent
  b.I32(0);                                             // no graphic data
  // Cell: column 2, the text, with its graphic data.
  b.I32(3).U32(2).I32(2).F64(0.0).Str("200x100").I32(0).B(false);
  b.B(false).U32(0);
  b.F64(2.0).F64(3.0).F64(0.5);
  b.F64(1.0).F64(2.0).F64(3.0).F64(4.0);
  Bytes block;
  block.Hex({0x00, 0x00}).Raw(std::string("LINE", 5));     // 0: text with its zero byte
  block.Hex({0x0A, 0x00}).F64(1.0).F64(2.0).F64(3.0);      // 10: point (the entity name and handle are left out)
  block.Hex({0x3E, 0x00}).Hex({0x03, 0x00});               // 62: 16-bit integer
  block.Hex({0x72, 0x01}).Hex({0xFD});                     // 370: one byte, -3
  block.Hex({0x28, 0x00}).F64(2.5);                        // 40: real
  block.Hex({0x5A, 0x00}).I32(70000);                      // 90: 32-bit integer
  block.Hex({0x36, 0x01}).Hex({0x02, 0x00, 0xAB, 0xCD});   // 310: length and bytes
  block.Hex({0x9A, 0x78});                                 // end of the chain; the chain with code 6000 is left out
  b.I32(static_cast<std::int32_t>(block.size())).Raw(block.str());
  b.I32(1);  // group
  b.I32(1);  // one sub-item: version 4, one cell
  b.I32(4).I32(1);
  b.I32(3).U32(1).I32(3).F64(0.0).Str("").I32(7).B(false);
  b.B(true).U32(1);
  b.F64(1.0).F64(1.0).F64(1.0).F64(0.0).F64(0.0).F64(0.0).F64(0.0).I32(0);
  b.I32(2).I32(0).I32(0).I32(0);  // group 2, no sub-items, kind 0, merge mark 0
  b.I32(387).I32(1);              // kind and merge mark of the item

  b.U32(1);                                                      // sort column
  b.Str("Ducts title").B(false);                                 // title, merge by leader
  b.I32(1).I32(1).Str("C1").Str("").Str("").Str("").F64(1.0).F64(2.0).F64(3.0);  // one chart
  b.Str("").Str("*").I32(0).I32(101).B(true).Str(", ");          // lintel key, mask, mode, kind filter, flag, separator
  b.B(true).B(false).B(false).B(true);                           // by content, hide empty, block attributes, coordinates
  b.Hex({0x14});                                                 // table kind 20
  b.B(true);                                                     // join by space

  b.Str("Kopf \x8A").B(true).Str("").B(false).F64(5.0).Str("V");  // page header and footer, percentage, profession
  b.B(false).Str("E1").Str("").I32(0).B(true);                    // floor name flag, name, note, type, direct merge
  return b.str();
}

}  // namespace qor::evaluate::test

// "QvEvaluateExpDwg.dll" (QvEvaluateExpDwg.so): the drawing export plug-in (export_base.h). It draws the
// evaluation's tables into the drawing of the CAD host, through the host record (host_api/host_interface.h).
//
// The table: the host asks for the insertion point ("Insertion point of the table:"), the table's top left corner. Each
// table gets a title row and then a header row (the columns' captions), the rows and the sum rows as in the text export
// (enabled columns, cell texts; table_fields.h); tables follow each other downwards, one empty row apart. Rows are
// kRowHeight high, each column as wide as its widest text (kCharWidth per character) plus kCellMargin on each side; a
// LINE frames every row and separates every column, and every non-empty field is a TEXT of height kTextHeight,
// left-aligned in its cell (its TAB, carriage return and line feed bytes written as blanks, as the text export writes
// them). All sizes are in drawing units multiplied by the host's drawing scale; everything goes to the current layer.
//
// Modes: 0 and 4 (export targets 4 and 6) write the entities inside one change bracket, kept when the host took
// every entity, discarded otherwise; the first report value is the number of entities the host refused (the second
// is always 0), and DoExport answers 1, 0 when nothing was written (a cancelled point), -1 without a host; an
// evaluation without any table asks for no point: a warning box owned by the parent window says "Nothing was
// exported: the evaluation holds no table with items." and the answer is -1. Mode 2
// (the preview) asks for no point and needs no host: it describes the table at the origin to the evaluation
// library's preview window through the library's preview interface (status taken, all removed, lines and texts in
// white, status given back), writes nothing into the drawing and answers 1. This plug-in links the library for it.
//
// Not done: fonts, the CAD table style, block or table entities, the dialog's drawing options (m_dwgOptions).
#pragma once

namespace qor::outside {

inline constexpr double kRowHeight = 5.0;
inline constexpr double kTextHeight = 2.5;
inline constexpr double kCharWidth = 2.0;
inline constexpr double kCellMargin = 1.0;

}  // namespace qor::outside

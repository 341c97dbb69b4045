// "QvEvaluateExpDwg.dll" (QvEvaluateExpDwg.so): the drawing export plug-in (export_base.h). It draws the
// evaluation's tables into the drawing of the CAD host, through the host record (host_api/host_interface.h).
//
// What is drawn: the host asks for the insertion point ("Insertion point of the table:"), the top left corner; from
// there the page header, the project data and the tables are laid out downwards as drawn_table_layout.h tells, in
// the style of the evaluation's drawing options (drawn_table_style.h): the text heights and colours and the width
// factor of the drawing-format page, the line parts, the split of a table into parts, the sheet, the scale and the
// space around the texts of the drawing-options page. Each text is a TEXT (the left end of its baseline, its height,
// the width factor as group 41, its part's colour as group 62 unless by layer), each line a LINE (its part's colour,
// and its line weight as group 370 unless by layer); everything goes to the current layer. The preview shows the
// same layout.
//
// Modes: 0 and 4 (export targets 4 and 6) write the entities inside one change bracket, kept when the host took
// every entity, discarded otherwise; the first report value is the number of entities the host refused (the second
// is always 0), and DoExport answers 1, 0 when nothing was written (a cancelled point), -1 without a host; an
// evaluation without any table asks for no point: a warning box owned by the parent window says "Nothing was
// exported: the evaluation holds no table with items." and the answer is -1. Mode 2
// (the preview) asks for no point and needs no host: it describes the table at the origin to the evaluation
// library's preview window through the library's preview interface (status taken, all removed, lines and texts in
// their parts' colours, white where those are by layer or by block, status given back), writes nothing into the
// drawing and answers 1. This plug-in links the library for it.
//
// Not done: the CAD's table object and table style (mode 4 draws as mode 0 does), blocks, the page footer and the
// fonts (the fonts of the format page are those of the word processor and spreadsheet exports), a text's real width
// in its font (a character counts as wide as the width factor makes it).
#pragma once

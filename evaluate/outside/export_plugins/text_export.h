// "QvEvaluateExpTxt.dll" (QvEvaluateExpTxt.so): the text export plug-in (export_base.h). It writes the evaluation's
// tables as a plain text file.
//
// The file: Windows-1250 (the texts of the evaluation are written byte for byte), every line ended by CR LF. For each
// table, in order: a line with the table's title (its name when the title is empty), a line with the headers of its
// enabled columns (their captions, table_fields.h), then one line per row of the flat table with the row's field of
// each enabled column (empty when the row has no cell there), then its sum rows (table_fields.h: rows, sub-items and
// totals). Tables are separated by one empty line. Texts are written as they are, integers in decimal, reals with the
// column's number of decimals and the evaluation's decimal separator. Every TAB, carriage return and line feed inside a
// field (a value, a column's header or a table's title) is written as one blank, so that a value never splits its row
// into more fields or lines than the table has.
//  - mode 0 (export target 2): the fields of a line are separated by one TAB;
//  - mode 1 (export target 5): the columns are aligned: each field but the last of a line is padded with blanks
//    to the width of the column's widest field (header included) plus two blanks; a line has no trailing blanks.
//    Widths count letters: a letter Windows-1250 lacks, which the texts hold as the CAD's escape "\U+XXXX" and the
//    file keeps so, is one letter wide (host_api/text_letters.h).
//
// Where: the file named by the environment variable QOR_EXPORT_TEXT when it is set, else "Evaluation.txt" in the
// folder "DAT" below the evaluation's settings folder (m_settingsPath, joined with its separator), made when
// missing. The text is written as a new file beside it, which then replaces it (an old file stays as it was when the
// write fails; a folder, or a file nobody may write, is not replaced). When the file is written, an information box
// owned by the parent window names it, and DoExport answers 1; when it cannot be written, a warning box names it and
// the answer is -1. An evaluation without any table
// writes no file: a warning box says "Nothing was exported: the evaluation holds no table with items." and the
// answer is -1 (the dialog stays open). The evaluation is not changed.
//
// Not done: page headers and footers, project data, fonts, the option block and the plug-in texts (the export of
// a table into a word processor or a spreadsheet is the other plug-ins' work).
#pragma once

#include <string>

class CQvDatItemsEvaluate;

namespace qor::outside {

// The text of the file for the evaluation in the mode (0 or 1; any other mode is 0).
std::string EvaluationText(const CQvDatItemsEvaluate& evaluation, int mode);

}  // namespace qor::outside

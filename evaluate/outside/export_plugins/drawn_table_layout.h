// The drawing export's layout: where the texts and lines of an evaluation's tables go, in the style its drawing
// options give (drawn_table_style.h). Sizes below are in drawing units; h is the height of a row's texts, D the
// space around the texts (in text heights), f the width factor.
//
// Rows and cells. A row of texts of height h is h (1 + 2 D) high; each text stands on a baseline D h above the row's
// bottom, D h right of its cell's left edge. A text of n letters counts n h f wide (a letter Windows-1250 lacks, held
// as the CAD's escape "\U+XXXX", is one letter: host_api/text_letters.h), so a cell holds it with n h f + 2 D h; a
// column is as wide as the widest of its cells (its header's, its rows' and its sums'). Texts are written as fields
// are (table_fields.h), their TAB, CR and LF bytes as blanks.
//
// From the top left corner downwards:
//  - the page header (when it is printed and not empty): one row of the page-header height;
//  - the project data: one row of the project-data height for each of the five rows that holds any text, in four
//    columns (left name, left value, right name, right value), each as wide as its widest text;
//  - each table: a row with its title (its name when it has none) in the title height, then the table in parts
//    side by side, their tops level; then one empty row of the content height before the next table.
//
// A table's parts. The table's rows (its items' rows in the content height, then its sum rows in the total height)
// are cut into parts: with "Split the table" the first part takes at most First rows and every next one at most
// Next rows; with "Limit the rows" a part ends before a row that would reach lower than one sheet height below the
// table's top (the top of its title row). A part holds at least one row. Parts stand side by side: with the split
// each next one Gap right of the one before; limited alone, each on the next sheet (its left edge at the corner's x
// plus a whole number of sheet widths, the first such edge not left of the part before it). Each part is headed by
// the row of column names (its height the column-names height) when the names go on every part; otherwise only the
// first part is, and the other parts begin level with the first part's first row. The columns have the same widths
// in every part.
//
// Lines, each kind drawn when its part is used, in its colour and line weight: the outer frame (around each part,
// or one frame around all of a table's parts when not "Frame around each part"), the header line (under the column
// names of a part that has rows), the column lines (between the columns, over the whole height of a part) and the
// row lines (between two rows of a part).
#pragma once

#include <string>

#include "drawn_table_style.h"

class CQvDatItemsEvaluate;

namespace qor::outside {

// Where the laid-out tables go: lines, and texts given by the left end of their baseline.
class TableSink {
 public:
  virtual ~TableSink() = default;
  virtual void Line(double x1, double y1, double x2, double y2, const DrawnLine& style) = 0;
  virtual void Text(double x, double y, const std::string& text, const DrawnText& style, double widthFactor) = 0;
};

// Lays the evaluation's page header, project data and tables out downwards from the top left corner (left, top).
void LayOutTables(const CQvDatItemsEvaluate& evaluation, const DrawnTableStyle& style, double left, double top,
                  TableSink& out);

}  // namespace qor::outside

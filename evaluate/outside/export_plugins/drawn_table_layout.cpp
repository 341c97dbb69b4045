// The drawing export's layout (see drawn_table_layout.h).
#include "drawn_table_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "evaluate/items_evaluate.h"
#include "host_api/text_letters.h"
#include "table_fields.h"
#include "table_rows.h"

namespace qor::outside {
namespace {

// How far a part may reach past a sheet's bottom or right edge and still count as on it, in sheet heights or widths
// (sums of row heights and column widths are not exact).
constexpr double kSheetTolerance = 1e-9;

// A field as a TEXT shows it: its TAB, CR and LF bytes as blanks (table_fields.h).
std::string TextOf(std::string_view field) {
  std::string text(field);
  BlankSeparators(text.data(), text.data() + text.size());
  return text;
}

// One part of a table: its rows [begin, end) of the table's rows (row 0 being the column names), whether the column
// names head it, and where it lies.
struct Part {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool names = false;
  double left = 0.0;
  double top = 0.0;
  double bottom = 0.0;
};

class Layout {
 public:
  Layout(const DrawnTableStyle& style, TableSink& out) : style_(style), out_(out) {}

  double RowHeight(int part) const { return style_.texts[part].height * (1 + 2 * style_.space); }

  // The width of a cell that holds the field in the part's texts.
  double Width(int part, std::string_view field) const {
    const double height = style_.texts[part].height;
    return static_cast<double>(qor::host_api::LetterCount(field)) * height * style_.widthFactor +
           2 * style_.space * height;
  }

  // The field in its cell, whose left edge is x, in the row whose top is rowTop.
  void Cell(double x, double rowTop, int part, std::string_view field) {
    if (field.empty()) return;
    const DrawnText& text = style_.texts[part];
    const double inset = style_.space * text.height;
    out_.Text(x + inset, rowTop - RowHeight(part) + inset, TextOf(field), text, style_.widthFactor);
  }

  void Line(int kind, double x1, double y1, double x2, double y2) {
    if (style_.lines[kind]) out_.Line(x1, y1, x2, y2, *style_.lines[kind]);
  }

  void Frame(double left, double top, double right, double bottom) {
    Line(kFrame, left, top, right, top);
    Line(kFrame, left, bottom, right, bottom);
    Line(kFrame, left, top, left, bottom);
    Line(kFrame, right, top, right, bottom);
  }

  // The project data's rows that hold any text, in four columns; the top of what follows.
  double ProjectData(const CQvDatItemsEvaluate& evaluation, double left, double top) {
    std::vector<std::array<std::string_view, 4>> rows;
    for (int i = 0; i < CQvDatItemsEvaluate::kProjectRows; ++i) {
      const CQvDatProjectDataRow& l = evaluation.m_projectDataLeft[i];
      const CQvDatProjectDataRow& r = evaluation.m_projectDataRight[i];
      const std::array<std::string_view, 4> row = {l.m_name, l.m_value, r.m_name, r.m_value};
      if (std::any_of(row.begin(), row.end(), [](std::string_view text) { return !text.empty(); })) {
        rows.push_back(row);
      }
    }
    std::array<double, 4> widths{};
    for (const auto& row : rows) {
      for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Width(kProjectData, row[c]));
    }
    for (const auto& row : rows) {
      double x = left;
      for (std::size_t c = 0; c < row.size(); ++c) {
        Cell(x, top, kProjectData, row[c]);
        x += widths[c];
      }
      top -= RowHeight(kProjectData);
    }
    return top;
  }

  // The table with its title; the top of what follows.
  double Table(const CQvDatTable& table, char decimalSeparator, double left, double top) {
    const double tableTop = top;
    Cell(left, top, kTitle, table.m_title.empty() ? table.m_name : table.m_title);
    top -= RowHeight(kTitle);
    const TableRows rows(table, decimalSeparator);
    if (rows.columns() == 0) return top - RowHeight(kContent);
    const auto partOf = [&rows](std::size_t row) {
      return row == 0 ? kColumnNames : row + rows.sumRows() >= rows.rows() ? kTotal : kContent;
    };
    std::vector<double> widths(rows.columns(), 0.0);
    for (std::size_t r = 0; r < rows.rows(); ++r) {
      for (std::size_t c = 0; c < rows.columns(); ++c) widths[c] = std::max(widths[c], Width(partOf(r), rows.Field(r, c)));
    }
    double tableWidth = 0.0;
    for (double width : widths) tableWidth += width;

    const double namesTop = top;
    const double bodyTop = top - RowHeight(kColumnNames);
    std::vector<Part> placed = Cut(rows.rows(), partOf, tableTop, namesTop, bodyTop);
    Place(placed, left, tableWidth);

    double lowest = bodyTop;
    for (const Part& part : placed) {
      const double right = part.left + tableWidth;
      double rowTop = part.top;
      if (part.names) {
        Row(rows, 0, part.left, rowTop, widths, kColumnNames);
        rowTop = bodyTop;
        if (part.end > part.begin) Line(kHeaderLine, part.left, bodyTop, right, bodyTop);
      }
      for (std::size_t r = part.begin; r < part.end; ++r) {
        if (r > part.begin) Line(kRowLine, part.left, rowTop, right, rowTop);
        Row(rows, r, part.left, rowTop, widths, partOf(r));
        rowTop -= RowHeight(partOf(r));
      }
      double x = part.left;
      for (std::size_t c = 0; c + 1 < widths.size(); ++c) {
        x += widths[c];
        Line(kColumnLine, x, part.top, x, part.bottom);
      }
      if (style_.framePerPart) Frame(part.left, part.top, right, part.bottom);
      lowest = std::min(lowest, part.bottom);
    }
    if (!style_.framePerPart) Frame(left, namesTop, placed.back().left + tableWidth, lowest);
    return lowest - RowHeight(kContent);
  }

 private:
  template <class PartOf>
  std::vector<Part> Cut(std::size_t count, PartOf partOf, double tableTop, double namesTop, double bodyTop) const {
    const double floor = style_.sheet ? tableTop - style_.sheet->height * (1 + kSheetTolerance)
                                      : -std::numeric_limits<double>::infinity();
    std::vector<Part> parts;
    std::size_t r = 1;
    do {
      Part part;
      part.begin = r;
      part.names = parts.empty() || style_.namesOnEveryPart;
      part.top = part.names ? namesTop : bodyTop;
      const std::size_t most = !style_.split          ? std::numeric_limits<std::size_t>::max()
                               : parts.empty()        ? style_.firstRows
                                                      : style_.nextRows;
      double bottom = bodyTop;
      while (r < count && r - part.begin < most) {
        const double next = bottom - RowHeight(partOf(r));
        if (r > part.begin && next < floor) break;
        bottom = next;
        ++r;
      }
      part.end = r;
      part.bottom = bottom;
      parts.push_back(part);
    } while (r < count);
    return parts;
  }

  // Each part right of the one before: a gap apart when split, else on the next sheet.
  void Place(std::vector<Part>& parts, double left, double tableWidth) const {
    double x = left;
    for (Part& part : parts) {
      part.left = x;
      const double right = x + tableWidth;
      if (style_.split) {
        x = right + style_.gap;
      } else if (style_.sheet) {
        const double sheet = style_.sheet->width;
        x = left + std::max(1.0, std::ceil((right - left) / sheet - kSheetTolerance)) * sheet;
      }
    }
  }

  void Row(const TableRows& rows, std::size_t row, double left, double top, const std::vector<double>& widths,
           int part) {
    double x = left;
    for (std::size_t c = 0; c < rows.columns(); ++c) {
      Cell(x, top, part, rows.Field(row, c));
      x += widths[c];
    }
  }

  const DrawnTableStyle& style_;
  TableSink& out_;
};

}  // namespace

void LayOutTables(const CQvDatItemsEvaluate& evaluation, const DrawnTableStyle& style, double left, double top,
                  TableSink& out) {
  Layout layout(style, out);
  if (evaluation.m_usePageHeader && !evaluation.m_pageHeader.empty()) {
    layout.Cell(left, top, kPageHeader, evaluation.m_pageHeader);
    top -= layout.RowHeight(kPageHeader);
  }
  top = layout.ProjectData(evaluation, left, top);
  for (const auto& table : evaluation.m_tables) {
    if (table != nullptr) top = layout.Table(*table, evaluation.m_decimalSeparator, left, top);
  }
}

}  // namespace qor::outside

// The rows of an evaluation table as the export plug-ins write them: a header row with the headers of the enabled
// columns (their captions, table_fields.h), then the rows of the flat table and the sum rows, each with its field of
// each enabled column. Every row has one field per enabled column; the fields are kept one after another in one
// string. The sum rows are the last sumRows() rows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CQvDatTable;

namespace qor::outside {

class TableRows {
 public:
  TableRows(const CQvDatTable& table, char decimalSeparator);

  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }
  std::size_t sumRows() const { return sumRows_; }
  std::string_view Field(std::size_t row, std::size_t column) const {
    const std::size_t index = row * columns_ + column;
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(text_).substr(begin, ends_[index] - begin);
  }

 private:
  std::string text_;
  std::vector<std::size_t> ends_;  // where each field ends in text_, row by row
  std::size_t rows_ = 0;
  std::size_t columns_ = 0;
  std::size_t sumRows_ = 0;
};

}  // namespace qor::outside

// The rows of an evaluation table (see table_rows.h).
#include "table_rows.h"

#include "evaluate/table.h"
#include "table_fields.h"

namespace qor::outside {

// Copies a whole table's fields into one string and notes where each ends, so that they can be
// read in any order after the TableFields is gone.
TableRows::TableRows(const CQvDatTable& table, char decimalSeparator) {
  TableFields fields(table, decimalSeparator);
  columns_ = fields.columns();
  ends_.reserve((table.m_items.size() + 1) * columns_);
  for (std::size_t i = 0; i < columns_; ++i) {
    text_ += fields.Header(i);
    ends_.push_back(text_.size());
  }
  rows_ = 1;
  const auto row = [&] {
    for (std::size_t i = 0; i < columns_; ++i) {
      // Copied at once, because the next number overwrites the buffer this view may point into.
      text_ += fields.Field(i);
      ends_.push_back(text_.size());
    }
    ++rows_;
  };
  fields.ForEachRow(row);
  sumRows_ = fields.sumRows();
  for (std::size_t r = 0; r < sumRows_; ++r) {
    fields.ReadSumRow(r);
    row();
  }
}

}  // namespace qor::outside

// A table's fields as the export plug-ins write them (see table_fields.h).
#include "table_fields.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "evaluate/table.h"
#include "host_api/fixed_decimals.h"

namespace qor::outside {

namespace {

// Gives a table's rows as text, one current row at a time, through pointers into the table, which
// must therefore outlive the object and stay unchanged. The constructor picks the enabled columns,
// walks the items once for the totals and builds the sum rows from them. Afterwards ReadItem,
// ReadInherited and ReadSumRow only point values_ at cells or sums, and Field turns the value of
// one place into text when asked.
constexpr int kLeftOutOfRealSums = -100;

const CQvDatTableCell* CellOf(const CQvDatTableItem& item, unsigned int columnID) {
  for (const auto& cell : item.m_cells) {
    if (cell != nullptr && cell->m_columnID == columnID) return cell.get();
  }
  return nullptr;
}

// The caption with its superscript markup as plain text.
std::string PlainHeader(std::string_view caption) {
  std::string header;
  header.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const bool exponent = i + 2 < caption.size() && (caption[i + 2] == '2' || caption[i + 2] == '3');
    if (exponent && caption.compare(i, 2, "|[") == 0) {
      header += caption[i + 2];
      i += 2;
      // With "m|[2|]" the digit is taken at index 3 and the closing mark at 4 is skipped, giving
      // "m2". After a digit that ends the caption, i + 1 equals the size, a position compare still
      // accepts.
      if (caption.compare(i + 1, 2, "|]") == 0) i += 2;
      continue;
    }
    header += caption[i];
  }
  return header;
}

}  // namespace

TableFields::TableFields(const CQvDatTable& table, char decimalSeparator) : decimalSeparator_(decimalSeparator) {
  for (const auto& column : table.m_columns) {
    // Looked for before disabled columns are skipped, so a hidden count column still multiplies
    // the per-piece totals. An ID of 0 means none was found.
    if (column != nullptr && column->m_columnType == QvDatTableType::colCount && countID_ == 0) {
      countID_ = column->m_columnID;
    }
    if (column == nullptr || !column->m_enabled) continue;
    // The size before the push is the new column's place, so this must come before columns_ grows.
    byID_.emplace_back(column->m_columnID, columns_.size());
    columns_.push_back(column.get());
    headers_.push_back(PlainHeader(column->m_caption));
    summed_.push_back(column->m_sum && (column->m_cellType == QvDatTableType::cellReal ||
                                        column->m_cellType == QvDatTableType::cellInt));
  }
  // ReadInherited and AddTotals search this list by halving, which needs it sorted.
  std::sort(byID_.begin(), byID_.end());
  values_.resize(columns_.size());
  totals_.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) totals_[i].m_type = columns_[i]->m_cellType;
  const bool sums = std::find(summed_.begin(), summed_.end(), true) != summed_.end();
  for (const auto& item : table.m_items) {
    if (item == nullptr) continue;
    items_.push_back(item.get());
    // An item of kind -100 and its sub-items count in the integer totals only.
    if (sums) AddTotals(*item, item->m_kind != kLeftOutOfRealSums);
  }
  MakeSumRows();
}

bool TableFields::HasSubItems(const CQvDatTableItem& item) const {
  return std::any_of(item.m_subItems.begin(), item.m_subItems.end(), [](const auto& sub) { return sub != nullptr; });
}

void TableFields::ReadItem(const CQvDatTableItem& item) {
  // Cleared first because ReadInherited fills empty places only. VisitRows then adds the items
  // above, nearest first, so a nearer item's cell hides one from further up.
  std::fill(values_.begin(), values_.end(), nullptr);
  ReadInherited(item);
}

void TableFields::ReadInherited(const CQvDatTableItem& item) {
  // Each cell once: its column's places (an ID may be enabled twice) take it unless an earlier cell came first.
  for (const auto& cell : item.m_cells) {
    if (cell == nullptr) continue;
    // Place 0 is the smallest partner an ID can have, so the search lands on the first entry of
    // that ID, and the loop goes on through its repeats.
    auto place = std::lower_bound(byID_.begin(), byID_.end(), std::pair{cell->m_columnID, std::size_t{0}});
    for (; place != byID_.end() && place->first == cell->m_columnID; ++place) {
      if (values_[place->second] == nullptr) values_[place->second] = &cell->m_val;
    }
  }
}

void TableFields::AddTotals(const CQvDatTableItem& item, bool reals) {
  // Stays 1 without a count column or an integer cell in it. Each sub-item looks up its own count;
  // its parent's is not handed down.
  int count = 1;
  if (countID_ != 0) {
    const CQvDatTableCell* cell = CellOf(item, countID_);
    if (cell != nullptr && cell->m_val.m_type == QvDatTableType::cellInt) count = cell->m_val.m_int;
  }
  for (const auto& cell : item.m_cells) {
    if (cell == nullptr) continue;
    // The first cell of a column counts, as the engine's sums take it.
    if (CellOf(item, cell->m_columnID) != cell.get()) continue;
    auto place = std::lower_bound(byID_.begin(), byID_.end(), std::pair{cell->m_columnID, std::size_t{0}});
    for (; place != byID_.end() && place->first == cell->m_columnID; ++place) {
      const std::size_t i = place->second;
      // The type must match the column's, because the total is added up in the member of that type
      // only.
      if (!summed_[i] || cell->m_val.m_type != totals_[i].m_type) continue;
      if (cell->m_val.m_type == QvDatTableType::cellInt) {
        totals_[i].m_int += cell->m_val.m_int;
      } else if (reals) {
        const bool perPiece = columns_[i]->m_columnType == QvDatTableType::colPerPiece;
        // A real of 2.5 per piece with a count of 4 adds 10.
        totals_[i].m_real += perPiece ? cell->m_val.m_real * count : cell->m_val.m_real;
      }
    }
  }
  for (const auto& sub : item.m_subItems) {
    if (sub != nullptr) AddTotals(*sub, reals);
  }
}

void TableFields::MakeSumRows() {
  std::vector<std::string> labels;
  std::vector<std::size_t> rowOf(columns_.size(), 0);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (!summed_[i]) continue;
    const std::string& label = columns_[i]->m_sumRowLabel;
    const auto known = std::find(labels.begin(), labels.end(), label);
    // For a new label this is the index it gets from the push below, so it has to be taken before
    // the list grows. Labels A, B, A give the rows 0, 1, 0.
    rowOf[i] = static_cast<std::size_t>(known - labels.begin());
    if (known == labels.end()) labels.push_back(label);
  }
  for (std::size_t r = 0; r < labels.size(); ++r) {
    std::vector<Value> row(columns_.size());
    bool labelled = false;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      if (summed_[i] && rowOf[i] == r) row[i] = totals_[i];
    }
    for (std::size_t i = 0; i < columns_.size() && !labelled; ++i) {
      // Only totals of this very row block the label: a column summed in another row can carry it
      // here.
      if (summed_[i] && rowOf[i] == r) continue;
      row[i].m_type = QvDatTableType::cellText;
      row[i].m_str = labels[r];
      labelled = true;
    }
    sumRows_.push_back(std::move(row));
  }
}

void TableFields::ReadSumRow(std::size_t row) {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // The pointers set here stay valid because sumRows_ does not change after the constructor. The
    // row must be below sumRows().
    const Value& value = sumRows_[row][i];
    values_[i] = value.m_type == QvDatTableType::cellNone ? nullptr : &value;
  }
}

namespace {

// A number at the column's rounding step (none for a step of 0 or less): the nearer multiple, halfway up.
double RoundedToStep(double value, double step) {
  if (!(step > 0.0) || !std::isfinite(value)) return value;
  const double lo = std::floor(value / step) * step;
  const double hi = std::ceil(value / step) * step;
  // At step 0.25, 1.1 lies between 1.0 and 1.25 and gives 1.0, while the tie 1.125 goes up to
  // 1.25. Ties of negative values also go up, so -1.125 gives -1.0.
  return std::fabs(hi - value) <= std::fabs(value - lo) ? hi : lo;
}

}  // namespace

std::string_view TableFields::Field(std::size_t column) {
  const Value* value = values_[column];
  if (value == nullptr) return {};
  std::to_chars_result written{number_, std::errc()};
  switch (value->m_type) {
    // Separators are still in this text; blanking them is left to the caller.
    case QvDatTableType::cellText: return value->m_str;
    case QvDatTableType::cellInt: written = std::to_chars(number_, number_ + sizeof number_, value->m_int); break;
    case QvDatTableType::cellReal: {
      const unsigned int dimDec = columns_[column]->GetColumnDimDec();
      // Limited while still unsigned, so that a huge value cannot turn negative in the cast.
      const int decimals = static_cast<int>(dimDec > 9 ? 9 : dimDec);
      // The step comes before the decimals: 3.3 at step 0.5 with two decimals is written as 3.50.
      const double shown = RoundedToStep(value->m_real, columns_[column]->m_columnDimRnd);
      written = FixedDecimalsToChars(number_, number_ + sizeof number_, shown, decimals);
      std::replace(number_, written.ptr, '.', decimalSeparator_);
      break;
    }
    default: return {};
  }
  return {number_, static_cast<std::size_t>(written.ptr - number_)};
}

}  // namespace qor::outside

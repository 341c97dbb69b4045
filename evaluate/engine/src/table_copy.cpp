// Copying a table through the item filter, adding another table's contents, and the flat copies.
#include <algorithm>

#include "evaluate/table.h"

namespace {

// Fills a table from another one in three ways: replacing its contents through an item filter,
// appending another table's items, and flattening items into plain rows. CopyItemsFilter and
// createSimpleTableFrom overwrite the target, while both Increment forms add to it. In each of
// these, settings or columns are in place before the items, because the item calls are handed the
// target table or rely on its columns. A source that is the table itself is copied first or
// refused, as the loops change the lists they would be reading.
template <class T>
std::vector<std::unique_ptr<T>> DeepCopy(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<std::unique_ptr<T>> copy;
  copy.reserve(list.size());
  for (const auto& object : list) {
    // Null entries are dropped, so the copy can be shorter than the source and positions need not
    // match between them.
    if (object != nullptr) copy.push_back(std::make_unique<T>(*object));
  }
  return copy;
}

// Copies of the other table's columns whose titles the table lacks, under new IDs.
void AddColumnsByTitle(CQvDatTable& table, const CQvDatTable& other) {
  for (const auto& column : other.m_columns) {
    // The title is looked up in the growing table, so when the other table has two columns of one
    // title, only the first is copied.
    if (column == nullptr || table.GetPtrFromStrTitle(column->m_title.c_str()) != nullptr) continue;
    auto copy = std::make_unique<CQvDatTableColumn>(*column);
    // The other table's ID may already be in use here, and AddColumn refuses a taken ID with a
    // warning box.
    copy->m_columnID = table.GenerateNewColumnID(false);
    table.AddColumn(std::move(copy));
  }
}

// Copies of the other table's charts, unless the table holds that same chart object.
void AddChartCopies(CQvDatTable& table, const CQvDatTable& other) {
  for (const auto& chart : other.m_charts) {
    if (chart == nullptr) continue;
    // Compares addresses, not contents: a different chart object that looks the same is still
    // copied.
    const bool held = std::any_of(table.m_charts.begin(), table.m_charts.end(),
                                  [&chart](const auto& own) { return own.get() == chart.get(); });
    if (!held) table.m_charts.push_back(std::make_unique<CQvDatChart>(*chart));
  }
}

}  // namespace

CQvDatTable CQvDatTable::CopyItemsFilter(const CQvDatTable& source, unsigned int columnID, const char* mask, int mode,
                                         QvItemsEvaluateType type, int key) {
  if (&source == this) {
    // The source's items are read after m_items has been cleared, so filtering a table into itself
    // needs a separate copy to read from.
    const CQvDatTable copy(source);
    return CopyItemsFilter(copy, columnID, mask, mode, type, key);
  }
  CopySettingsFrom(source);
  m_columns = DeepCopy(source.m_columns);
  m_items.clear();
  switch (type) {
    case QvDatTableType::evalBubbles: {
      // Bubbles are tested against the mask with a second filter column as well, looked up in the
      // source because the items tested carry its column IDs.
      const unsigned int second = source.GetColumnIDFromTableTypeEx(QvDatTableType::colExSecondFilter);
      for (const auto& item : source.m_items) {
        if (item != nullptr && item->ItemIsFitFilter(columnID, mask, mode, second)) {
          m_items.push_back(std::make_unique<CQvDatTableItem>(*item));
        }
      }
      break;
    }
    case QvDatTableType::evalLintels:
    case QvDatTableType::eval2dConcrete:
    case QvDatTableType::evalCeiling9: {
      // Only evalCeiling9 takes its number from the caller's key; the other two types derive it
      // from the mask and ignore key.
      const int subKey = type == QvDatTableType::evalCeiling9 ? key : GetLintelFilterNum(mask);
      for (const auto& item : source.m_items) {
        if (item == nullptr) continue;
        // These types filter inside the item: every non-null source item yields one entry here,
        // whatever CopySubItemsFilter leaves in it.
        auto copy = std::make_unique<CQvDatTableItem>();
        copy->CopySubItemsFilter(*item, columnID, mask, mode, type, subKey);
        m_items.push_back(std::move(copy));
      }
      break;
    }
    case QvDatTableType::evalBlocks:
      for (const auto& item : source.m_items) {
        // The block test is given this table, not the source, so the settings and columns must
        // have been copied before this loop.
        if (item != nullptr && item->ItemIsFitFilter(columnID, mask, mode, 0) &&
            item->ItemIsFitFilterBlockAttrib(this)) {
          m_items.push_back(std::make_unique<CQvDatTableItem>(*item));
        }
      }
      break;
    // Types without a case of their own are copied whole; columnID, mask and mode have no effect
    // on them.
    default:
      m_items = DeepCopy(source.m_items);
      break;
  }
  m_charts = DeepCopy(source.m_charts);
  // Returned by value, so the caller gets a further copy of the table besides the one filled here.
  return *this;
}

bool CQvDatTable::Increment(const CQvDatTable* other) {
  if (other == nullptr) return false;
  if (other == this) {
    // Appending to m_items while looping over it would invalidate the loop's iterators. Reading
    // from the snapshot also fixes the count: a table of three items ends with six.
    const CQvDatTable copy(*this);
    return Increment(&copy);
  }
  // Columns come first, so that each item's Increment sees this table with the added columns
  // already in it.
  AddColumnsByTitle(*this, *other);
  for (const auto& item : other->m_items) {
    if (item == nullptr) continue;
    auto added = std::make_unique<CQvDatTableItem>();
    added->Increment(this, other, item.get());
    m_items.push_back(std::move(added));
  }
  AddChartCopies(*this, *other);
  return true;
}

bool CQvDatTable::Increment(const CQvDatTable* other, unsigned int columnID, const char* mask, int mode,
                            QvItemsEvaluateType type, int key) {
  if (other == nullptr) return false;
  if (other == this) {
    const CQvDatTable copy(*this);
    return Increment(&copy, columnID, mask, mode, type, key);
  }
  AddColumnsByTitle(*this, *other);
  // Taken from the other table, since its items are the ones tested.
  const unsigned int second = other->GetColumnIDFromTableTypeEx(QvDatTableType::colExSecondFilter);
  for (const auto& item : other->m_items) {
    if (item == nullptr) continue;
    auto added = std::make_unique<CQvDatTableItem>();
    switch (type) {
      case QvDatTableType::evalBubbles:
        // Inside the switch, continue moves on to the next item and discards the new one; only
        // cases that reach break get to the push_back below.
        if (!item->ItemIsFitFilter(columnID, mask, mode, second)) continue;
        added->Increment(this, other, item.get());
        break;
      case QvDatTableType::evalLintels:
        added->IncrementFilter(this, other, item.get(), type, GetLintelFilterNum(mask));
        break;
      case QvDatTableType::evalCeiling9:
        added->IncrementFilter(this, other, item.get(), type, key);
        break;
      case QvDatTableType::evalBlocks:
        // The further tables of a blocks evaluation pass the same filter as the first one: no second column.
        if (!item->ItemIsFitFilter(columnID, mask, mode, 0) || !item->ItemIsFitFilterBlockAttrib(this)) continue;
        added->Increment(this, other, item.get());
        break;
      // A type without a case adds no items, but the missing columns and the charts are still
      // joined and the result is true.
      default:
        continue;
    }
    m_items.push_back(std::move(added));
  }
  AddChartCopies(*this, *other);
  return true;
}

// Adds columns only, no items or charts. Unlike AddColumnsByTitle it keeps a column's ID when that
// is free here. The result is true if at least one column was added.
bool CQvDatTable::AddColumnsFrom(const CQvDatTable* other) {
  if (other == nullptr || other == this) return false;
  bool added = false;
  for (const auto& column : other->m_columns) {
    if (column == nullptr || GetPtrFromStrTitle(column->m_title.c_str()) != nullptr) continue;
    auto copy = std::make_unique<CQvDatTableColumn>(*column);
    if (GetPtrFromColumnID(copy->m_columnID) != nullptr) {
      // The replacement stays in the same number range: an ID from kFirstUserColumnID upwards is
      // exchanged for another user column ID, a lower one for an ordinary ID.
      copy->m_columnID = GenerateNewColumnID(copy->m_columnID >= kFirstUserColumnID);
    }
    if (AddColumn(std::move(copy))) added = true;
  }
  return added;
}

void CQvDatTable::generateSimpleItems(CQvDatSimpleRows* rows) const {
  if (rows == nullptr) return;
  rows->clear();
  for (const auto& item : m_items) {
    if (item == nullptr) continue;
    CQvDatSimpleRows itemRows;
    item->generateSimpleItems(itemRows);
    for (CQvDatSimpleRow& row : itemRows) rows->push_back(std::move(row));
  }
}

// Appends one item per row and keeps the items already there. The cells are moved out and the list
// is cleared, so the caller cannot use the rows again.
void CQvDatTable::createSimpleTableFromEx(CQvDatSimpleRows* rows) {
  if (rows == nullptr) return;
  for (CQvDatSimpleRow& row : *rows) {
    auto item = std::make_unique<CQvDatTableItem>();
    for (auto& cell : row) item->AddCell(std::move(cell));
    m_items.push_back(std::move(item));
  }
  rows->clear();
}

void CQvDatTable::createSimpleTableFrom(const CQvDatTable& source) {
  if (&source == this) {
    const CQvDatTable copy(source);
    createSimpleTableFrom(copy);
    return;
  }
  CopySettingsFrom(source);
  m_items.clear();
  m_columns.clear();
  // The charts are cleared and not refilled: a flat table has the source's settings and columns
  // but none of its charts.
  m_charts.clear();
  m_columns = DeepCopy(source.m_columns);
  // Item by item, so that every flat row keeps the group of the item it comes from: the sum tables select and
  // group rows by it.
  for (const auto& item : source.m_items) {
    if (item == nullptr) continue;
    CQvDatSimpleRows rows;
    item->generateSimpleItems(rows);
    // Marks where this item's rows begin. With five items present and two rows added, positions 5
    // and 6 receive the group.
    const size_t first = m_items.size();
    createSimpleTableFromEx(&rows);
    for (size_t i = first; i < m_items.size(); ++i) m_items[i]->m_group = item->m_group;
  }
}

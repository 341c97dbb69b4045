// The item filters: the mask filter on one column, the key filter of lintel and ceiling sub-items, the block
// attribute filter, and the filtered copies of an item.
#include <string>

#include "evaluate/column.h"
#include "evaluate/item.h"
#include "evaluate/mask.h"
#include "evaluate/number_text.h"
#include "evaluate/table.h"

namespace {

// Decides which items and sub-items an evaluation keeps, and builds copies holding only the kept
// sub-items. The mask filter tests one cell's text against a mask list, while the block attribute
// filter looks for a cell in a column that counts. Both filtered copies choose sub-items through
// one shared test: one replaces the item's contents outright, the other adds to them by way of
// Increment, which pairs columns of two tables by title.
std::string ToStd(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

std::string CutAtParenthesisOf(const std::string& text) {
  CString cut(text.c_str());
  CutAtParenthesis(cut);
  return ToStd(cut);
}

// The search resumes where the token was cut out, so adjacent tokens all go. The token must not be
// empty: it would be found at the same place forever.
void RemoveAll(std::string& text, const std::string& token) {
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at)) text.erase(at, token.size());
}

// Whether a sub-item passes the key filter of a filtered copy.
bool SubItemPasses(const CQvDatTableItem& sub, QvDatTableType::QvItemsEvaluateType type, int key) {
  if (type == QvDatTableType::evalLintels) return sub.ItemIsFitFilterTypeEx(key);
  if (type == QvDatTableType::evalCeiling9) return sub.m_kind == key;
  return true;
}

}  // namespace

// Mode 0 returns the match and any other mode its opposite, but a missing, real or integer cell
// fails in both. A null mask list counts as empty text.
bool CQvDatTableItem::ItemIsFitFilter(unsigned int columnID, const char* maskList, int mode,
                                      unsigned int secondColumnID) const {
  std::string working = maskList != nullptr ? maskList : "";
  std::string second;
  if (secondColumnID != 0) {
    const CQvDatTableCell* secondCell = GetCellFromID(secondColumnID);
    if (secondCell != nullptr && secondCell->CellIsStrVal()) {
      second = CutAtParenthesisOf(secondCell->m_val.m_str);
      if (second.find("&S") != std::string::npos) {
        // The list also accepts the texts without the part that "&S" and its '/' stand for.
        working = CutAtParenthesisOf(working);
        std::string extra = working;
        RemoveAll(extra, "&S");
        // With the list "A/&S", the removal leaves "A/", this line makes it "A", and the list
        // becomes "A/&S,A". A bare "&S" leaves nothing, so nothing is appended.
        if (!extra.empty() && extra.back() == '/') extra.pop_back();
        if (!extra.empty() && extra.front() == '/') extra.erase(0, 1);
        if (!extra.empty()) working += "," + extra;
      }
    }
  }
  const CQvDatTableCell* cell = GetCellFromID(columnID);
  if (cell == nullptr || cell->CellIsRealVal() || cell->CellIsIntVal()) return false;
  working = CutAtParenthesisOf(working);
  const bool match = MatchMaskList(cell->GetCellStr().c_str(), working.c_str(), second.c_str());
  return mode == 0 ? match : !match;
}

// With the table's flag off every item passes. With it on, one cell in a column of an extended
// type other than 1, 13 or 14 is enough, and an item without cells fails.
bool CQvDatTableItem::ItemIsFitFilterBlockAttrib(const CQvDatTable* table) const {
  if (table == nullptr) return false;
  if (!table->m_filterBlockAttrib) return true;
  for (const auto& cell : m_cells) {
    if (cell == nullptr) continue;
    const CQvDatTableColumn* column = table->GetPtrFromColumnID(cell->m_columnID);
    if (column == nullptr) continue;
    const int typeEx = column->m_columnTypeEx;
    if (typeEx != 1 && typeEx != 13 && typeEx != 14) return true;
  }
  return false;
}

void CQvDatTableItem::CopySubItemsFilter(const CQvDatTableItem& source, unsigned int /*columnID*/,
                                         const char* /*maskList*/, int /*mode*/, QvItemsEvaluateType type, int key) {
  // Built apart and moved in at the end, so the source is read in full before this item's old
  // contents are dropped.
  CQvDatTableItem copy;
  copy.m_group = source.m_group;
  copy.m_kind = source.m_kind;
  copy.m_mergeDirect = source.m_mergeDirect;
  copy.m_indexSequenceTab = source.m_indexSequenceTab;
  copy.m_merged = source.m_merged;
  for (const auto& cell : source.m_cells) {
    if (cell != nullptr) copy.m_cells.push_back(std::make_unique<CQvDatTableCell>(*cell));
  }
  for (const auto& sub : source.m_subItems) {
    if (sub != nullptr && SubItemPasses(*sub, type, key)) {
      copy.m_subItems.push_back(std::make_unique<CQvDatTableItem>(*sub));
    }
  }
  *this = std::move(copy);
}

bool CQvDatTableItem::IncrementFilter(const CQvDatTable* table, const CQvDatTable* sourceTable,
                                      const CQvDatTableItem* source, QvItemsEvaluateType type, int key) {
  if (table == nullptr || sourceTable == nullptr || source == nullptr) return false;
  CQvDatTableItem cellsOnly;
  cellsOnly.m_group = source->m_group;
  cellsOnly.m_kind = source->m_kind;
  cellsOnly.m_mergeDirect = source->m_mergeDirect;
  cellsOnly.m_indexSequenceTab = source->m_indexSequenceTab;
  for (const auto& cell : source->m_cells) {
    if (cell != nullptr) cellsOnly.m_cells.push_back(std::make_unique<CQvDatTableCell>(*cell));
  }
  Increment(table, sourceTable, &cellsOnly);
  // Passing sub-items are appended after those already held, so the source must not be this item.
  // The key is tested at this level only: Increment brings each one's nested sub-items unfiltered.
  for (const auto& sub : source->m_subItems) {
    if (sub == nullptr || !SubItemPasses(*sub, type, key)) continue;
    auto added = std::make_unique<CQvDatTableItem>();
    added->Increment(table, sourceTable, sub.get());
    m_subItems.push_back(std::move(added));
  }
  return true;
}

// The merged evaluation: the owner and the included evaluations of the list joined by the rules of the type.
#include <algorithm>

#include "evaluate/items_evaluate.h"
#include "evaluate/tab_manager.h"
#include "merging_fill.h"
#include "table_join.h"

namespace {

using T = QvDatTableType;

// The first table with exactly this name, null entries passed over. The pointer belongs to the
// list searched.
CQvDatTable* FindTableNamed(const std::vector<std::unique_ptr<CQvDatTable>>& tables, const std::string& name) {
  for (const auto& table : tables) {
    if (table != nullptr && table->m_name == name) return table.get();
  }
  return nullptr;
}

// The filter arguments of one filtered type, taken from the owner's first table.
struct FilterArguments {
  bool byFilterColumn;  // the column argument is the source's first column of extended type 1
  std::string text;
  int mode;
  T::QvItemsEvaluateType type;
  int key;
};

// The text means different things by type: bubbles and blocks filter by mask and mode on a column,
// lintels and ceilings by the lintel filter without one. Blocks also draw a number from the lintel
// filter as their key, while bubbles and lintels pass -1.
FilterArguments FilterFor(T::QvItemsEvaluateType builderType, const CQvDatTable& ownerFirst) {
  switch (builderType) {
    case T::evalBubbles:
      return {true, ownerFirst.m_filterMask, ownerFirst.m_filterMode, T::evalBubbles, -1};
    case T::evalLintels:
      return {false, ownerFirst.m_lintelFilter, 0, T::evalLintels, -1};
    case T::evalBlocks:
      return {true, ownerFirst.m_filterMask, ownerFirst.m_filterMode, T::evalBlocks,
              CQvDatTable::GetLintelFilterNum(ownerFirst.m_lintelFilter.c_str())};
    default:  // the four ceiling types: their sub-items are filtered by the kind filter of the owner's table
      return {false, ownerFirst.m_lintelFilter, 0, T::evalCeiling9, ownerFirst.GetSubItemFilterKey(builderType)};
  }
}

}  // namespace

// The owner comes first, then the list in its order, each only when it is included. The order
// matters to the joins: the first source gives a joined table its start, and later ones are added
// to it. The pointers are borrowed and good only while the list stays unchanged.
std::vector<const CQvDatItemsEvaluate*> CQvDatTabManager::CountingSources() const {
  std::vector<const CQvDatItemsEvaluate*> sources;
  if (m_owner != nullptr && m_owner->m_included) sources.push_back(m_owner);
  for (const auto& evaluate : m_itemsEvaluates) {
    if (evaluate != nullptr && evaluate->m_included) sources.push_back(evaluate.get());
  }
  return sources;
}

// Needs an owner; the builders check for one before they call this.
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::NewMergedEvaluation() const {
  // Single blanks for the texts, so that the constructor has nothing to warn about.
  auto merged = std::make_unique<CQvDatItemsEvaluate>(m_owner->m_type, " ", " ", " ", " ", " ", " ");
  merged->CopyObjForTabManager(m_owner);
  return merged;
}

std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate() { return Complete(false); }

std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluateMerged() { return Complete(true); }

// Chooses the builder by the owner's type and then drops the tables without columns or items.
// mergeAsCopied reaches only the building services types; for the others both public calls give
// the same result. Null without an owner or for a type not listed.
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::Complete(bool mergeAsCopied) {
  if (m_owner == nullptr) return nullptr;
  // The sequence indexes of the owner and of the whole list, included or not, are set back to -1
  // before anything is merged.
  m_owner->SetIndexSequenceTab(-1);
  for (const auto& evaluate : m_itemsEvaluates) {
    if (evaluate != nullptr) evaluate->SetIndexSequenceTab(-1);
  }
  std::unique_ptr<CQvDatItemsEvaluate> merged;
  switch (m_owner->m_type) {
    case T::evalBuildingServices:
    case T::evalBuildingServicesSeparate:
      merged = JoinBuildingServices(mergeAsCopied);
      break;
    case T::evalBubbles:
      merged = GetCompleteItemsEvaluate_Bubble();
      break;
    case T::evalLintels:
      merged = GetCompleteItemsEvaluate_Lintel();
      break;
    case T::evalCeiling6:
    case T::evalCeiling7:
    case T::evalCeiling8:
    case T::evalCeiling9:
      merged = GetCompleteItemsEvaluate_Ceiling();
      break;
    case T::evalBlocks:
      merged = GetCompleteItemsEvaluate_Blocks();
      break;
    case T::evalRooms:
    case T::evalFloorStructure:
    case T::evalFacing:
    case T::evalMarkerPoints:
    case T::eval2dConcrete:
      merged = GetCompleteItemsEvaluate_FloorStruct();
      break;
    default:
      return nullptr;
  }
  if (merged == nullptr) return nullptr;
  auto& tables = merged->m_tables;
  // Empty tables are removed here and not in the builders, so a builder called directly can return
  // them. The order of the remaining tables is kept.
  tables.erase(std::remove_if(tables.begin(), tables.end(),
                              [](const auto& table) {
                                return table == nullptr || table->GetColumnCount() == 0 || table->GetItemCount() == 0;
                              }),
               tables.end());
  return merged;
}

// The plain join without the steps of Complete: no sequence index is reset and empty tables stay
// in.
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_QOR() {
  return JoinBuildingServices(false);
}

// Mode 0 puts the tables of all sources side by side; mode 1 joins those of the same name. Without
// mergeAsCopied the items come along at once. With it the work has two passes: the first sets up
// the target tables and notes in `parts` where each source table goes, the second sends the items
// through one MergingFill for each target. In any other mode the result has no tables.
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::JoinBuildingServices(bool mergeAsCopied) {
  if (m_owner == nullptr) return nullptr;
  std::unique_ptr<CQvDatItemsEvaluate> merged = NewMergedEvaluation();
  // A source table and the merged table its items go to; the first source table of a name gives the joined table
  // its items as they are, the others by the titles of their columns (CQvDatTableItem::Increment).
  struct Part {
    const CQvDatTable* source;
    CQvDatTable* target;
    bool first;
  };
  std::vector<Part> parts;
  if (m_mode == 0) {
    for (const CQvDatItemsEvaluate* source : CountingSources()) {
      // Two sources with three tables each give six tables, even where names repeat.
      for (int i = 0; i < source->GetTableCount(); ++i) {
        const CQvDatTable* table = source->GetTable(i);
        if (table == nullptr) continue;
        // EmptyCopy serves the two-pass way, where the items follow later from `parts`; a full
        // copy would bring them in twice.
        auto copy = mergeAsCopied ? qor::evaluate::MergingFill::EmptyCopy(*table) : std::make_unique<CQvDatTable>(*table);
        copy->SetTemplateFrom(m_owner->GetTable(i));
        parts.push_back({table, copy.get(), true});
        merged->m_tables.push_back(std::move(copy));
      }
    }
  } else if (m_mode == 1) {
    for (const CQvDatItemsEvaluate* source : CountingSources()) {
      for (const auto& table : source->m_tables) {
        if (table == nullptr) continue;
        // Sources with the tables A, B and B, C give the merged tables A, B, C. `parts` then holds
        // four entries, and only that of the second B has `first` false. Two tables of one name
        // within a single source are joined in the same way.
        if (CQvDatTable* joined = FindTableNamed(merged->m_tables, table->m_name)) {
          if (mergeAsCopied) {
            // The joined table's columns and charts first: the merge compares by the columns of all joined tables.
            qor::evaluate::AddColumnsByTitle(*joined, *table);
            qor::evaluate::AddChartCopies(*joined, *table);
            parts.push_back({table.get(), joined, false});
          } else {
            joined->Increment(table.get());
          }
        } else {
          auto copy = mergeAsCopied ? qor::evaluate::MergingFill::EmptyCopy(*table) : std::make_unique<CQvDatTable>(*table);
          parts.push_back({table.get(), copy.get(), true});
          merged->m_tables.push_back(std::move(copy));
        }
      }
    }
    // Title and template come from the owner's table of the same name even when the owner is not
    // included; otherwise the first source's would stand. Tables whose name the owner does not
    // have keep what they were copied with.
    for (const auto& table : merged->m_tables) {
      if (const CQvDatTable* own = FindTableNamed(m_owner->m_tables, table->m_name)) {
        table->m_title = own->m_title;
        table->SetTemplateFrom(own);
      }
    }
  }
  if (!mergeAsCopied) return merged;
  // The items, in the order the joins would add them, each merged as it comes.
  std::vector<std::unique_ptr<qor::evaluate::MergingFill>> fills;
  // Runs beside `fills`: the entry at one position names the target of the fill at the same
  // position, so both must grow together.
  std::vector<const CQvDatTable*> filled;
  for (const Part& part : parts) {
    // With the tables A, B, C from above, the second B finds its target at position 1 and goes on
    // with the fill already begun there, so its items are merged with those of the first B.
    const auto at = std::find(filled.begin(), filled.end(), part.target);
    qor::evaluate::MergingFill* fill = nullptr;
    if (at == filled.end()) {
      fills.push_back(std::make_unique<qor::evaluate::MergingFill>(*part.target, *merged));
      filled.push_back(part.target);
      fill = fills.back().get();
    } else {
      fill = fills[static_cast<std::size_t>(at - filled.begin())].get();
    }
    for (const auto& item : part.source->m_items) {
      if (item == nullptr) continue;
      if (part.first) {
        // A copy, as the source keeps its own items.
        fill->Take(std::make_unique<CQvDatTableItem>(*item));
      } else {
        auto added = std::make_unique<CQvDatTableItem>();
        // Needs both tables, since the source's columns may stand in another order than the
        // target's, or be fewer.
        added->Increment(part.target, part.source, item.get());
        fill->Take(std::move(added));
      }
    }
  }
  return merged;
}

// Uses only the first table of each source. Mode 0 copies each into a table of its own; mode 1
// joins them all into a single one that carries the manager's name.
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_FloorStruct() {
  if (m_owner == nullptr) return nullptr;
  std::unique_ptr<CQvDatItemsEvaluate> merged = NewMergedEvaluation();
  const CQvDatTable* ownerFirst = m_owner->GetTable(0);
  if (m_mode == 0) {
    for (const CQvDatItemsEvaluate* source : CountingSources()) {
      const CQvDatTable* first = source->GetTable(0);
      if (first == nullptr) continue;
      auto copy = std::make_unique<CQvDatTable>(*first);
      copy->SetTemplateFrom(ownerFirst);
      merged->m_tables.push_back(std::move(copy));
    }
  } else if (m_mode == 1) {
    auto joined = std::make_unique<CQvDatTable>();
    bool any = false;
    for (const CQvDatItemsEvaluate* source : CountingSources()) {
      const CQvDatTable* first = source->GetTable(0);
      if (first == nullptr) continue;
      // The first source's table is taken whole, with its columns and items; the later ones are
      // added to it.
      if (!any) {
        *joined = *first;
        any = true;
      } else {
        joined->Increment(first);
      }
    }
    if (ownerFirst != nullptr) joined->SetTemplateFrom(ownerFirst);
    // Set after the copying, so that the manager's name replaces what came with the first source.
    joined->m_name = m_name;
    joined->m_title = m_name;
    // Added even when no source had a table; Complete takes it out when it has no columns or no
    // items.
    merged->m_tables.push_back(std::move(joined));
  }
  return merged;
}

// Works like GetCompleteItemsEvaluate_FloorStruct on the first table of each source, but lets
// through only the items that the filter accepts.
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::MergeFiltered(int builderType) {
  if (m_owner == nullptr) return nullptr;
  std::unique_ptr<CQvDatItemsEvaluate> merged = NewMergedEvaluation();
  const CQvDatTable* ownerFirst = m_owner->GetTable(0);
  const CQvDatTable noTable;  // the filter settings of a new table, when the owner has none
  // One filter for all sources, made from the owner's first table: the filter settings in the
  // other evaluations' tables play no part.
  const FilterArguments filter =
      FilterFor(static_cast<T::QvItemsEvaluateType>(builderType), ownerFirst != nullptr ? *ownerFirst : noTable);
  // The column argument of a source's first table; false when the type needs one and the table has none.
  const auto columnOf = [&filter](const CQvDatTable& first, unsigned int& column) {
    // 0 stands for no column. For bubbles and blocks a source table without a filter column is
    // left out whole; lintels and ceilings pass 0 on, and no table is skipped for it.
    column = filter.byFilterColumn ? first.GetColumnIDFromTableTypeEx(T::colExFilter) : 0;
    return !filter.byFilterColumn || column != 0;
  };
  if (m_mode == 0) {
    for (const CQvDatItemsEvaluate* source : CountingSources()) {
      const CQvDatTable* first = source->GetTable(0);
      unsigned int column = 0;
      if (first == nullptr || !columnOf(*first, column)) continue;
      auto filtered = std::make_unique<CQvDatTable>();
      filtered->CopyItemsFilter(*first, column, filter.text.c_str(), filter.mode, filter.type, filter.key);
      filtered->SetTemplateFrom(ownerFirst);
      merged->m_tables.push_back(std::move(filtered));
    }
  } else if (m_mode == 1) {
    auto joined = std::make_unique<CQvDatTable>();
    bool any = false;
    for (const CQvDatItemsEvaluate* source : CountingSources()) {
      const CQvDatTable* first = source->GetTable(0);
      unsigned int column = 0;
      if (first == nullptr || !columnOf(*first, column)) continue;
      // `any` is set by the first table that is really used, not by the first source, so a skipped
      // source does not leave the joined table without its start.
      if (!any) {
        joined->CopyItemsFilter(*first, column, filter.text.c_str(), filter.mode, filter.type, filter.key);
        any = true;
      } else {
        // Takes the same filter arguments as the first table, but the column id is looked up in
        // each source, as it can differ between them.
        joined->Increment(first, column, filter.text.c_str(), filter.mode, filter.type, filter.key);
      }
    }
    // After the filtering, so that the owner's template settings have the last word over those of
    // the first source.
    if (ownerFirst != nullptr) joined->SetTemplateFrom(ownerFirst);
    joined->m_name = m_name;
    joined->m_title = m_name;
    merged->m_tables.push_back(std::move(joined));
  }
  return merged;
}

std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_Bubble() {
  return MergeFiltered(T::evalBubbles);
}
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_Lintel() {
  return MergeFiltered(T::evalLintels);
}
// Complete comes here for all four ceiling types; the filter is always built for evalCeiling9, so
// the owner's own ceiling type does not change it.
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_Ceiling() {
  return MergeFiltered(T::evalCeiling9);
}
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_Blocks() {
  return MergeFiltered(T::evalBlocks);
}
// This and the three builders below only pass on to the floor structure one. Complete calls that
// one directly, so a change made in one of these would not reach the merge it returns.
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_Facing() {
  return GetCompleteItemsEvaluate_FloorStruct();
}
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_2dConcrete() {
  return GetCompleteItemsEvaluate_FloorStruct();
}
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_MarkerPoints() {
  return GetCompleteItemsEvaluate_FloorStruct();
}
std::unique_ptr<CQvDatItemsEvaluate> CQvDatTabManager::GetCompleteItemsEvaluate_Room() {
  return GetCompleteItemsEvaluate_FloorStruct();
}

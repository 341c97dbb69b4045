// The pipeline: the passes that turn the raw items of a merged evaluation into finished tables, each looping over
// the tables in list order.
#include "evaluate/items_evaluate.h"
#include "merging_fill.h"

namespace {

using T = QvDatTableType;

// An evaluation with this code never merges its directly entered items separately. The code is
// compared as a whole string, so "ZA" does not match.
constexpr const char* kProfessionWithoutDirectMerge = "Z";

}  // namespace

// The merge step comes before the summation, so the sums are taken over the merged items. Running
// the pipeline twice is not the same as running it once: a building services merge leaves
// m_mergeDirectItems false, so a second run passes false to the first merge and skips the direct
// one.
void CQvDatItemsEvaluate::RunPipeline() {
  CalculateLenAdditional();
  MergeItems();
  CalculateAllSummationCells();
  SortTables();
  SortTableItems();
  approximationGroupColumns();
  addUnitStrToColumn();
  MergeColumns();
  HideEmptyColumns();
  SetCoordinateMultiply();
  setCharCaseTypeData();
  AssociateBubleItemsLR();
}

void CQvDatItemsEvaluate::CalculateLenAdditional() {
  // m_tables may hold null entries; each pass steps over them and leaves them in the list.
  for (const auto& table : m_tables) {
    if (table != nullptr) table->CalculateLenAdditional(m_lenAdditionalPercent);
  }
}

void CQvDatItemsEvaluate::MergeItems() {
  // The type alone picks the merge. A type without a case falls to the default and keeps its items
  // as they were entered, while the other passes still run on it.
  switch (m_type) {
    case T::evalBuildingServices:
    case T::evalBuildingServicesSeparate:
      // The order of the two calls matters: the first hands m_mergeDirectItems to the tables, and
      // the second clears it when done. The other way round, the first merge would be told false
      // even though direct merging was asked for.
      MergeItemsQOR();
      MergeItemsQOR_direct();
      break;
    case T::evalRooms:
    case T::evalFloorStructure:
    case T::evalMarkerPoints:
      MergeItemsFloorStruct();
      break;
    case T::evalBubbles:
      MergeItemsBubble();
      break;
    case T::evalLintels:
      MergeItemsLintel();
      break;
    case T::evalFacing:
      MergeItemsFacing();
      break;
    case T::evalCeiling6:
    case T::evalCeiling7:
    case T::evalCeiling8:
    case T::evalCeiling9:
      MergeItemsCeiling();
      break;
    case T::evalBlocks:
      MergeItemsBlocks();
      break;
    case T::eval2dConcrete:
      MergeItems2dConcrete();
      break;
    default:
      break;
  }
}

qor::evaluate::BuildingServicesMerge qor::evaluate::BuildingServicesMergeOf(const CQvDatItemsEvaluate& evaluation) {
  // MergeItemsQOR merges nothing without m_mergeItems; with it, the code "Z" clears m_mergeDirectItems first, and
  // the directly entered items are kept apart by the first merge and merged by MergeItemsQOR_direct exactly when
  // m_mergeDirectItems is still set.
  if (!evaluation.m_mergeItems) return {};
  // Works the answer out without touching the evaluation, so it has to be asked before the
  // pipeline runs, while m_mergeDirectItems still holds its setting. With both flags set, the code
  // "Z" gives {true, false} and any other code gives {true, true}.
  return {true, evaluation.m_mergeDirectItems && evaluation.m_professionCode != kProfessionWithoutDirectMerge};
}

void CQvDatItemsEvaluate::MergeItemsQOR() {
  if (!m_mergeItems) return;
  // Cleared before the loop so that each table gets the same value. The member itself changes, so
  // a later SaveObj stores the cleared flag.
  if (m_professionCode == kProfessionWithoutDirectMerge) m_mergeDirectItems = false;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeItems(m_mergeDirectItems);
  }
}

void CQvDatItemsEvaluate::MergeItemsQOR_direct() {
  if (!m_mergeDirectItems) return;
  // On the pipeline's path this takes effect only when m_mergeItems is off, because MergeItemsQOR
  // then returned before its own clearing.
  if (m_professionCode == kProfessionWithoutDirectMerge) m_mergeDirectItems = false;
  if (!m_mergeItems) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeItems_direct();
  }
  // Marks the direct merge as done: another call returns at its first line and does not merge the
  // same items again.
  m_mergeDirectItems = false;
}

void CQvDatItemsEvaluate::MergeItemsBubble() {
  if (!m_mergeItems) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeItemsBubble();
  }
}

void CQvDatItemsEvaluate::MergeItemsLintel() {
  if (!m_mergeItems) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeItemsLintel();
  }
}

void CQvDatItemsEvaluate::MergeItemsFacing() {
  if (!m_mergeItems) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeItemsFacing();
  }
}

void CQvDatItemsEvaluate::MergeItemsCeiling() {
  if (!m_mergeItems) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeItemsCeiling();
  }
}

void CQvDatItemsEvaluate::MergeItemsBlocks() {
  if (!m_mergeItems) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeItemsBlocks();
  }
}

void CQvDatItemsEvaluate::MergeItemsFloorStruct() {
  // Runs whatever m_mergeItems holds.
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeItemsFloorStruct();
  }
}

void CQvDatItemsEvaluate::MergeItems2dConcrete() {
  if (!m_mergeItems) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeItems2dConcrete();
  }
}

void CQvDatItemsEvaluate::CalculateAllSummationCells() {
  for (const auto& table : m_tables) {
    if (table != nullptr) table->CalculateAllSummationCells();
  }
}

void CQvDatItemsEvaluate::SortTables() {
  // Types 0 and 12 keep the order in which the tables were added.
  if (m_type < T::evalRooms || m_type > T::eval2dConcrete || m_type == T::evalBuildingServicesSeparate) return;
  // Exchange the first pair of neighbours out of sequence and start again: ascending, equal indices kept in order.
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (size_t i = 0; i + 1 < m_tables.size(); ++i) {
      const CQvDatTable* a = m_tables[i].get();
      const CQvDatTable* b = m_tables[i + 1].get();
      // Indices 3, 1, 2 become 1, 3, 2, then 1, 2, 3, and a third scan without an exchange ends
      // the loop. The strict comparison is what lets it end when indices are equal. A null entry
      // is neither compared nor moved, so the tables before and after it are sorted separately.
      if (a != nullptr && b != nullptr && b->m_indexSequenceTab < a->m_indexSequenceTab) {
        std::swap(m_tables[i], m_tables[i + 1]);
        exchanged = true;
        break;
      }
    }
  }
}

void CQvDatItemsEvaluate::SortTableItems() {
  for (const auto& table : m_tables) {
    if (table != nullptr) table->SortTableItems(m_sortBySequence);
  }
}

void CQvDatItemsEvaluate::approximationGroupColumns() {
  for (const auto& table : m_tables) {
    if (table != nullptr) table->approximationGroupColumns();
  }
}

void CQvDatItemsEvaluate::addUnitStrToColumn() {
  for (const auto& table : m_tables) {
    if (table != nullptr) table->addUnitStrToColumn();
  }
}

void CQvDatItemsEvaluate::MergeColumns() {
  for (const auto& table : m_tables) {
    if (table != nullptr) table->MergeColumns();
  }
}

void CQvDatItemsEvaluate::HideEmptyColumns() {
  for (const auto& table : m_tables) {
    if (table != nullptr) table->HideEmptyColumns();
  }
}

void CQvDatItemsEvaluate::SetCoordinateMultiply() {
  // Marker points are the only type whose tables get this pass; for the others it does nothing.
  if (m_type != T::evalMarkerPoints) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->SetCoordinateMultiply();
  }
}

void CQvDatItemsEvaluate::setCharCaseTypeData() {
  if (m_charCaseType == T::caseNone) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->setCharCaseTypeData(m_charCaseType);
  }
}

void CQvDatItemsEvaluate::AssociateBubleItemsLR() {
  if (m_type != T::evalBubbles) return;
  for (const auto& table : m_tables) {
    if (table != nullptr) table->AssociateBubleItemsLR();
  }
}

// Not one of RunPipeline's passes, so a caller that wants it has to call it.
void CQvDatItemsEvaluate::unitFromCellToColumn() {
  for (const auto& table : m_tables) {
    if (table != nullptr) table->unitFromCellToColumn();
  }
}

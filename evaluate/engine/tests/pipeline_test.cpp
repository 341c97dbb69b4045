// The evaluation pipeline: the merge passes chosen by type and their flags, the order of the tables, and the passes
// that act for one type or one setting only.
#include <gtest/gtest.h>

#include "itab_golden.h"

namespace {

using namespace qor::evaluate::test;

// A building-services evaluation of one table: two equal ordinary rows and two directly entered rows whose sizes
// differ only in their "/L" and "/P" endings (which the separate merge of direct items removes).
std::unique_ptr<CQvDatItemsEvaluate> ServicesEvaluation(T::QvItemsEvaluateType type, const char* profession) {
  auto evaluate = NewEvaluation(type, profession);
  auto table = std::make_unique<CQvDatTable>("Ducts");
  AddColumns(*table, {{1, "Name"},
                      {2, "Count", T::colCount, T::cellInt},
                      {3, "Length", T::colQuantityAdded, T::cellReal},
                      {4, "Size", T::colDirectSize},
                      {5, "Text", T::colDirectText}});
  // The two pipes agree in name, size and text, so a merge joins them and adds up the rest: count
  // 1 + 2 = 3, length 1.0 + 2.0 = 3.0.
  AddItem(*table, {{1, "Pipe"}, {2, 1}, {3, 1.0}, {4, "100"}, {5, "P"}});
  AddItem(*table, {{1, "Pipe"}, {2, 2}, {3, 2.0}, {4, "100"}, {5, "P"}});
  AddItem(*table, {{1, "Duct"}, {2, 1}, {3, 1.5}, {4, "200x100/L"}, {5, "D"}}, CQvDatTableItem::kKindDirect);
  AddItem(*table, {{1, "Duct"}, {2, 1}, {3, 2.5}, {4, "200x100/P"}, {5, "D"}}, CQvDatTableItem::kKindDirect);
  evaluate->AddTable(std::move(table));
  // Switched on explicitly, so that finding it false after a merge proves that the merge cleared
  // it.
  evaluate->m_mergeDirectItems = true;
  return evaluate;
}

std::vector<std::string> Sizes(const CQvDatItemsEvaluate& evaluate) { return Texts(*evaluate.GetTable(0), 4); }

TEST(Pipeline, DirectItemsAreMergedInAPassOfTheirOwn) {
  auto evaluate = ServicesEvaluation(T::evalBuildingServices, "V");
  evaluate->MergeItems();
  // Four rows become two: the ordinary pass joins the pipes, and the direct pass cuts "/L" and
  // "/P", after which both ducts read "200x100" and join as well.
  EXPECT_EQ(Sizes(*evaluate), (std::vector<std::string>{"100", "200x100"}));
  EXPECT_FALSE(evaluate->m_mergeDirectItems) << "the flag ends false";
  EXPECT_EQ(evaluate->GetTable(0)->GetItem(0)->GetCellFromID(2)->GetCellInt(), 3);
}

// For Z the flag is cleared without the separate pass having run: the sizes still carry the
// endings which that pass would have cut.
TEST(Pipeline, ProfessionZMergesDirectItemsWithTheOthers) {
  auto evaluate = ServicesEvaluation(T::evalBuildingServices, "Z");
  evaluate->MergeItems();
  EXPECT_FALSE(evaluate->m_mergeDirectItems);
  // The generic merge joins directly entered items only when both are marked for it: here they stay apart.
  EXPECT_EQ(Sizes(*evaluate), (std::vector<std::string>{"100", "200x100/L", "200x100/P"}));
}

TEST(Pipeline, DirectPassCalledAloneRunsOnceEvenForProfessionZ) {
  auto evaluate = ServicesEvaluation(T::evalBuildingServices, "Z");
  // This call bypasses the choice MergeItems makes by profession code. It touches direct items
  // alone, so both "100" rows stay apart while the ducts become one.
  evaluate->MergeItemsQOR_direct();
  EXPECT_EQ(Sizes(*evaluate), (std::vector<std::string>{"100", "100", "200x100"}));
  EXPECT_FALSE(evaluate->m_mergeDirectItems);
}

TEST(Pipeline, SeparateServicesEvaluationMergesNothingButProfessionZStillClearsTheFlag) {
  auto evaluate = ServicesEvaluation(T::evalBuildingServicesSeparate, "Z");
  // Guards the premise: if this type started with merging on, the unchanged count of 4 below would
  // have a different meaning.
  ASSERT_FALSE(evaluate->m_mergeItems);
  evaluate->MergeItems();
  EXPECT_EQ(evaluate->GetTable(0)->GetItemCount(), 4);
  EXPECT_FALSE(evaluate->m_mergeDirectItems);

  // The same case with another profession code shows that clearing the flag for Z does not depend
  // on m_mergeItems, whereas for V it happens inside the direct pass, which is not carried out
  // here.
  auto other = ServicesEvaluation(T::evalBuildingServicesSeparate, "V");
  other->MergeItems();
  EXPECT_EQ(other->GetTable(0)->GetItemCount(), 4);
  EXPECT_TRUE(other->m_mergeDirectItems) << "with merging off the direct pass stops before clearing it";
}

TEST(Pipeline, RoomsMergeFloorsEvenWithMergingOff) {
  auto evaluate = NewEvaluation(T::evalRooms, "A");
  ASSERT_FALSE(evaluate->m_mergeItems);
  auto table = std::make_unique<CQvDatTable>("floors");
  AddColumns(*table, {{1, "Name"}, {2, "Floor", T::colFloor}});
  // The floor is held by a sub-item, not by the row itself. The two "Room" rows therefore match
  // and become one row, which takes over both sub-items, "A" and "B".
  AddSubItem(*AddItem(*table, {{1, "Room"}}), {{2, "A"}});
  AddSubItem(*AddItem(*table, {{1, "Room"}}), {{2, "B"}});
  evaluate->AddTable(std::move(table));
  evaluate->MergeItems();
  ASSERT_EQ(evaluate->GetTable(0)->GetItemCount(), 1);
  EXPECT_EQ(evaluate->GetTable(0)->GetItem(0)->GetSubItemCount(), 2);
}

// Three tables with the sequence indices 2, 0, 1.
std::unique_ptr<CQvDatItemsEvaluate> SequencedTables(T::QvItemsEvaluateType type) {
  auto evaluate = NewEvaluation(type, "V");
  for (int index : {2, 0, 1}) {
    // The table is named after its index, so the names alone show the order. The sequence 2, 0, 1
    // is neither sorted nor the reverse of sorted, so doing nothing or merely reversing the tables
    // would not pass as sorting.
    auto table = std::make_unique<CQvDatTable>(std::to_string(index).c_str());
    table->m_indexSequenceTab = index;
    evaluate->AddTable(std::move(table));
  }
  return evaluate;
}

std::vector<std::string> TableNames(const CQvDatItemsEvaluate& evaluate) {
  std::vector<std::string> names;
  for (const auto& table : evaluate.m_tables) names.push_back(table->m_name);
  return names;
}

TEST(Pipeline, TablesAreOrderedBySequenceIndexExceptForBuildingServices) {
  auto bubbles = SequencedTables(T::evalBubbles);
  bubbles->SortTables();
  EXPECT_EQ(TableNames(*bubbles), (std::vector<std::string>{"0", "1", "2"}));
  for (auto type : {T::evalBuildingServices, T::evalBuildingServicesSeparate}) {
    auto services = SequencedTables(type);
    services->SortTables();
    EXPECT_EQ(TableNames(*services), (std::vector<std::string>{"2", "0", "1"})) << type;
  }
}

// The sign of X changes for marker points and not for rooms, although the table asks for it in
// every case: 1.5 becomes -1.5 or stays 1.5. The evaluation type thus decides along with
// m_coordinateMultiply. The letter case follows m_charCaseType, and caseNone leaves the text as
// entered.
TEST(Pipeline, LetterCaseAndCoordinatesActOnlyWhenAsked) {
  for (const auto& [type, charCase, name, x] :
       std::vector<std::tuple<T::QvItemsEvaluateType, T::QvCharCaseType, const char*, double>>{
           {T::evalMarkerPoints, T::caseNone, "Point a", -1.5},
           {T::evalMarkerPoints, T::caseUpper, "POINT A", -1.5},
           {T::evalRooms, T::caseLower, "point a", 1.5}}) {
    auto evaluate = NewEvaluation(type, "V");
    auto table = std::make_unique<CQvDatTable>("points");
    AddColumns(*table, {{1, "Name"},
                        {2, "X", 0, T::cellReal, T::colExCoordinateX},
                        {3, "Y", 0, T::cellReal, T::colExCoordinateY}});
    table->m_coordinateMultiply = true;
    AddItem(*table, {{1, "Point a"}, {2, 1.5}, {3, 2.0}});
    evaluate->AddTable(std::move(table));
    evaluate->m_charCaseType = charCase;
    evaluate->SetCoordinateMultiply();
    evaluate->setCharCaseTypeData();
    EXPECT_EQ(Texts(*evaluate->GetTable(0), 1), std::vector<std::string>{name});
    EXPECT_DOUBLE_EQ(evaluate->GetTable(0)->GetItem(0)->GetCellFromID(2)->GetCellReal(), x);
  }
}

TEST(Pipeline, AnEvaluationWithoutTablesPassesEveryStep) {
  auto evaluate = NewEvaluation(T::evalBubbles, "V");
  evaluate->m_charCaseType = T::caseUpper;
  // Taken after the letter case is set, so the two byte strings can differ only through the steps
  // run in between. Asking for upper case makes sure that the case step does not stop merely
  // because nothing was requested.
  const std::string before = SaveBytes(*evaluate);
  evaluate->RunPipeline();
  evaluate->unitFromCellToColumn();
  EXPECT_EQ(SaveBytes(*evaluate), before);
}

TEST(Pipeline, WholeRunOnServicesAddsLengthsMergesSumsAndSorts) {
  auto evaluate = ServicesEvaluation(T::evalBuildingServices, "V");
  evaluate->m_lenAdditionalPercent = 10.0;
  // The percentage applies to cells marked for it, so the length cell of each row is marked before
  // the run.
  for (const auto& item : evaluate->GetTable(0)->m_items) item->GetCellFromID(3)->m_lenAdditional = true;
  // The reference is used again after RunPipeline, which relies on the run keeping this table
  // object and not replacing it.
  CQvDatTable& table = *evaluate->GetTable(0);
  // Cleared first so that column 1 is the only sort key. "Duct" then comes before "Pipe", the
  // opposite of the order in which the rows were added, and the merged pipe row is found at index
  // 1.
  table.m_sort.RemoveAll();
  table.m_sort.AddSortItem(std::make_unique<CQvDatSortItem>(1, CQvDatSortItem::sortAscending));
  evaluate->RunPipeline();
  ASSERT_EQ(table.GetItemCount(), 2);
  EXPECT_EQ(Texts(table, 1), (std::vector<std::string>{"Duct", "Pipe"}));
  EXPECT_DOUBLE_EQ(table.GetItem(1)->GetCellFromID(3)->GetCellReal(), 3.3) << "1.0 + 2.0, each lengthened by 10 %";
}

}  // namespace

// The evaluation object: construction and its warnings, defaults by type, the table list, copies, combining
// evaluations, the CAD table-style callbacks and the dialog entry points of the engine alone.
#include <gtest/gtest.h>

#include "evaluate/evaluation_dialogs.h"
#include "itab_golden.h"
#include "shown_boxes.h"

namespace {

using namespace qor::evaluate::test;

// The third argument is empty and the fifth is null, and each gives a message of its own. The
// whole text is compared, so a further box or a changed order fails the test.
TEST(ItemsEvaluate, MissingRegistryPathAndTemplateRootAreReportedInThatOrder) {
  qor::evaluate::test::ShownBoxes boxes;
  CQvDatItemsEvaluate evaluate(T::evalBuildingServices, "V", "", "L\\", nullptr, "S\\", "F");
  EXPECT_EQ(boxes.Take(),
            "CQvDatItemsEvaluate: Error\nNot set \"registryPath\"!\n"
            "CQvDatItemsEvaluate: Error\nNot set \"filePath\"!\n");
  // Both errors are reported but do not stop the construction; the object still takes tables.
  evaluate.AddTable(std::make_unique<CQvDatTable>("usable"));
  EXPECT_EQ(evaluate.GetTableCount(), 1);
}

// Expected start values for one evaluation type. The type is a plain number here and is cast to
// the enum in the test.
struct TypeDefaults {
  int type;
  bool mergeItems;
  int managerMode;
};

class ItemsEvaluateTypes : public ::testing::TestWithParam<TypeDefaults> {};

TEST_P(ItemsEvaluateTypes, MergingAndManagerModeFollowTheType) {
  auto evaluate = NewEvaluation(static_cast<T::QvItemsEvaluateType>(GetParam().type), "V");
  EXPECT_EQ(evaluate->m_mergeItems, GetParam().mergeItems);
  EXPECT_EQ(evaluate->m_tabManager.m_mode, GetParam().managerMode);
  // These settings do not depend on the type, so the same values are expected for every row of the
  // list.
  EXPECT_EQ(evaluate->m_exportText, "0");
  EXPECT_EQ(evaluate->m_exportMask, "*");
  EXPECT_DOUBLE_EQ(evaluate->m_dwgNumberB, 50.0);
}

// Of the types listed, 1, 2, 11, 12 and 14 start without merging, and 12 alone starts with manager
// mode 0. A change to a type's defaults needs its row here changed too.
INSTANTIATE_TEST_SUITE_P(Types, ItemsEvaluateTypes,
                         ::testing::Values(TypeDefaults{0, true, 1}, TypeDefaults{1, false, 1},
                                           TypeDefaults{2, false, 1}, TypeDefaults{3, true, 1},
                                           TypeDefaults{4, true, 1}, TypeDefaults{5, true, 1},
                                           TypeDefaults{8, true, 1}, TypeDefaults{10, true, 1},
                                           TypeDefaults{11, false, 1}, TypeDefaults{12, false, 0},
                                           TypeDefaults{13, true, 1}, TypeDefaults{14, false, 1}));

TEST(ItemsEvaluate, TableListChecksItsIndices) {
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  evaluate->AddTable(std::make_unique<CQvDatTable>(""));
  evaluate->AddTable(std::make_unique<CQvDatTable>("B"));
  // A null table is ignored and takes no place in the list, so the count stays at 2.
  evaluate->AddTable(nullptr);
  EXPECT_EQ(evaluate->GetTableCount(), 2);
  EXPECT_EQ(evaluate->GetTable(""), nullptr) << "an empty name finds nothing, even a table without a name";
  // The cast selects the search by name; a null name finds nothing, as an empty one does.
  EXPECT_EQ(evaluate->GetTable(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(evaluate->GetTable("B"), evaluate->GetTable(1));
  // Names are compared with regard to upper and lower case.
  EXPECT_EQ(evaluate->GetTable("b"), nullptr);
  EXPECT_EQ(evaluate->GetTable(2), nullptr);
  EXPECT_EQ(evaluate->GetTable(-1), nullptr);

  auto refused = std::make_unique<CQvDatTable>("C");
  // Insertion needs an existing table to insert before. Index 2 equals the count, so it is
  // refused; AddTable is the way to append.
  EXPECT_FALSE(evaluate->InsertAtTable(2, std::move(refused)));
  ASSERT_NE(refused, nullptr) << "a refused table stays the caller's";
  EXPECT_TRUE(evaluate->InsertAtTable(1, std::move(refused)));
  EXPECT_EQ(evaluate->GetTable(1)->m_name, "C");
  // After the insertion the order is unnamed, C, B; switching the first and the last gives B, C,
  // unnamed.
  evaluate->SwitchTable(0, 2);
  EXPECT_EQ(evaluate->GetTable(0)->m_name, "B");
  // Indices out of range are ignored by switching and removing alike. Of these three calls only
  // the last has an effect: it removes C, and two tables remain.
  evaluate->SwitchTable(0, 3);
  evaluate->RemoveAtTable(7);
  evaluate->RemoveAtTable(1);
  EXPECT_EQ(evaluate->GetTableCount(), 2);
  evaluate->RemoveAllTable();
  EXPECT_EQ(evaluate->GetTableCount(), 0);
}

TEST(ItemsEvaluate, ItemCountsItemsOrSubItemsByType) {
  auto table = std::make_unique<CQvDatTable>("T");
  CQvDatTableItem* item = AddItem(*table, {{1, 1.0}});
  AddSubItem(*item, {{1, 1.0}});
  AddSubItem(*item, {{1, 2.0}});
  AddItem(*table, {{1, 3.0}});
  // Pairs of type and expected count for one table, which has two items at the top level and two
  // sub-items under the first. The evaluation gets two copies of it, so the total is twice the
  // count: 4 for type 0, and 0 for type 14.
  for (const auto& [type, count] : std::vector<std::pair<int, int>>{{0, 2}, {3, 2}, {1, 2}, {4, 2}, {14, 0}}) {
    auto evaluate = NewEvaluation(static_cast<T::QvItemsEvaluateType>(type), "V");
    evaluate->AddTable(std::make_unique<CQvDatTable>(*table));
    evaluate->AddTable(std::make_unique<CQvDatTable>(*table));
    EXPECT_EQ(evaluate->GetAllItemCount(), count * 2) << "type " << type;
  }
}

TEST(ItemsEvaluate, CopyHasItsOwnTablesAndLeavesOutTheListPathSetsAndRecentFiles) {
  auto source = MakeGoldenEvaluation();
  // (A cell's copy cuts a chain at a code without a kind; the golden evaluation holds one such chain.)
  CQvDatTableCell* graphic = source->GetTable(0)->GetItem(0)->GetCellFromID(2);
  graphic->RemoveRb(graphic->GetRbCount() - 1);
  // This and the next lines fill the parts that a copy leaves out or takes over in part, so that
  // their absence in the copy means something.
  source->m_separateSets.getSet(source.get());
  source->m_lastTemp.AddPath("C:\\x.stab");
  source->m_tabManager.m_mode = 0;
  source->m_tabManager.m_name = "joined";
  source->m_tabManager.AddItemsEvaluate(NewEvaluation(T::evalBuildingServices, "V"));
  source->m_fileTime = FILETIME{7, 8};

  auto copy = std::make_unique<CQvDatItemsEvaluate>(*source);
  // Equal saved bytes show that the stored content matches; the different table pointers below
  // show that it is not shared.
  EXPECT_EQ(SaveBytes(*copy), SaveBytes(*source));
  EXPECT_NE(copy->GetTable(0), source->GetTable(0));
  EXPECT_EQ(copy->m_listRegistryPath, "");
  EXPECT_TRUE(copy->m_separateSets.m_sets.empty());
  EXPECT_EQ(copy->m_lastTemp.GetPathCount(), 0);
  // The manager is copied in part: mode and name come along, the evaluations collected in it do
  // not, and its owner must be the copy. An owner pointer copied from the source would dangle once
  // the source is destroyed.
  EXPECT_EQ(copy->m_tabManager.m_mode, 0);
  EXPECT_EQ(copy->m_tabManager.m_name, "joined");
  EXPECT_EQ(copy->m_tabManager.GetItemsEvaluateCount(), 0);
  EXPECT_EQ(copy->m_tabManager.m_owner, copy.get());
  EXPECT_EQ(copy->m_fileTime.dwLowDateTime, 7u);
  // Taken before the source is destroyed, to compare the copy with itself afterwards.
  const std::string bytes = SaveBytes(*copy);
  source.reset();
  EXPECT_EQ(SaveBytes(*copy), bytes) << "the copy outlives its source";

  // Assignment differs from copy construction: the target already has a recent list, a list path
  // and a manager with an owner, and keeps all three while type and content are replaced.
  auto assigned = NewEvaluation(T::evalRooms, "Q");
  assigned->m_lastTemp.AddPath("mine");
  *assigned = *copy;
  EXPECT_EQ(assigned->m_type, T::evalBuildingServices);
  EXPECT_EQ(assigned->m_lastTemp.GetPathCount(), 1) << "an assigned object keeps its recent list";
  EXPECT_EQ(assigned->m_listRegistryPath, "Software\\Qor\\List\\");
  EXPECT_EQ(assigned->m_tabManager.m_owner, assigned.get());
}

TEST(ItemsEvaluate, SelfAssignmentKeepsEveryTable) {
  auto evaluate = MakeGoldenEvaluation();
  const std::string before = SaveBytes(*evaluate);
  // An assignment that cleared its own tables before copying would find nothing left to copy.
  CQvDatItemsEvaluate& same = *evaluate;
  *evaluate = same;
  EXPECT_EQ(SaveBytes(*evaluate), before);
}

TEST(ItemsEvaluate, IncrementJoinsTablesByNameAcrossTypesOfOneProfession) {
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  auto ducts = std::make_unique<CQvDatTable>("Ducts");
  AddColumns(*ducts, {{1, "L", 0, T::cellReal}});
  AddItem(*ducts, {{1, 1.0}});
  evaluate->AddTable(std::move(ducts));

  // Another type but the same profession code "V", which is what the joining goes by.
  auto other = NewEvaluation(T::evalRooms, "V");
  auto more = std::make_unique<CQvDatTable>("Ducts");
  AddColumns(*more, {{1, "L", 0, T::cellReal}});
  AddItem(*more, {{1, 2.0}});
  other->AddTable(std::move(more));
  other->AddTable(std::make_unique<CQvDatTable>("Pipes"));

  EXPECT_FALSE(evaluate->Increment(nullptr));
  // The same type but another profession code, so it is refused.
  auto foreign = NewEvaluation(T::evalBuildingServices, "Z");
  EXPECT_FALSE(evaluate->Increment(foreign.get()));
  ASSERT_TRUE(evaluate->Increment(other.get()));
  ASSERT_EQ(evaluate->GetTableCount(), 2);
  // Tables of the same name become one that holds the rows of both: 1 + 1 gives 2. A table with a
  // new name is appended as a copy, so the other evaluation keeps its own.
  EXPECT_EQ(evaluate->GetTable(0)->GetItemCount(), 2);
  EXPECT_EQ(evaluate->GetTable(1)->m_name, "Pipes");
  EXPECT_NE(evaluate->GetTable(1), other->GetTable(1));
  // Joining an evaluation with itself doubles its rows from 2 to 4. The rows to add have to be
  // fixed beforehand, since a loop up to the growing count would not end.
  ASSERT_TRUE(evaluate->Increment(evaluate.get()));
  EXPECT_EQ(evaluate->GetTable(0)->GetItemCount(), 4);
}

TEST(ItemsEvaluate, CopyForTheManagerTakesSettingsButNotTablesFileTimeOrManager) {
  auto source = MakeGoldenEvaluation();
  source->m_indexSequenceTab = 5;
  source->m_fileTime = FILETIME{1, 2};
  source->m_tabManager.m_name = "joined";
  // Starts with a blank profession code, so the "V" found later must come from the source.
  auto target = NewEvaluation(T::evalBuildingServices, " ");
  target->m_tabManager.m_name = "own";
  target->CopyObjForTabManager(source.get());
  EXPECT_EQ(target->m_pageHeader, source->m_pageHeader);
  EXPECT_EQ(target->m_professionCode, "V");
  EXPECT_EQ(target->GetTableCount(), 0);
  // The source has 5 here; the index belongs to what is not taken over, like the file time and the
  // manager's name.
  EXPECT_EQ(target->m_indexSequenceTab, 0);
  EXPECT_EQ(target->m_fileTime.dwLowDateTime, 0u);
  EXPECT_EQ(target->m_tabManager.m_name, "own");
  // A null source is accepted and does nothing that the caller has to handle.
  target->CopyObjForTabManager(nullptr);
}

TEST(ItemsEvaluate, SetDefaultResetsTheDialogSettingsOnly) {
  auto evaluate = MakeGoldenEvaluation();
  // Values other than the defaults, so that both a reset and a setting left alone can be seen
  // afterwards.
  evaluate->m_dwgNumberB = 7.0;
  evaluate->m_decimalSeparator = ',';
  evaluate->m_cadVersion = 2010;
  evaluate->m_mergeItems = false;
  evaluate->SetDefault();
  EXPECT_DOUBLE_EQ(evaluate->m_dwgNumberB, 50.0);
  EXPECT_EQ(evaluate->m_decimalSeparator, '.');
  EXPECT_EQ(evaluate->m_pageHeader, "");
  // The CAD version, the merging and the tables are not dialog settings and survive the reset.
  EXPECT_EQ(evaluate->m_cadVersion, 2010);
  EXPECT_FALSE(evaluate->m_mergeItems);
  EXPECT_EQ(evaluate->GetTableCount(), 1);
}

// The callbacks are plain function pointers and cannot carry state, so the calls are counted in a
// variable outside the test.
int styleDialogCalls = 0;
void StyleDialog() { ++styleDialogCalls; }
const char* CurrentStyle() { return "Standard"; }

TEST(ItemsEvaluate, TableStyleCallbacksAreUsedFrom2005On) {
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  // A name is set beforehand to show that it is cleared, not kept, when no callback can supply
  // one.
  evaluate->m_tableStyleName = "old";
  evaluate->setAcadTableStyleActual();
  evaluate->callAcadTableStyleDlg();
  EXPECT_EQ(evaluate->m_tableStyleName, "") << "no callbacks set";

  // The callbacks are static members and so are shared by all evaluations in the program.
  CQvDatItemsEvaluate::CallAcadTableStyleDlgB = &StyleDialog;
  CQvDatItemsEvaluate::SetAcadTableStyleActualB = &CurrentStyle;
  styleDialogCalls = 0;
  // One version below the limit: the callbacks are set but not used, so the name stays empty and
  // no dialog is counted.
  evaluate->m_cadVersion = 2004;
  evaluate->setAcadTableStyleActual();
  evaluate->callAcadTableStyleDlg();
  EXPECT_EQ(evaluate->m_tableStyleName, "");
  EXPECT_EQ(styleDialogCalls, 0);
  evaluate->m_cadVersion = 2005;
  evaluate->setAcadTableStyleActual();
  evaluate->callAcadTableStyleDlg();
  EXPECT_EQ(evaluate->m_tableStyleName, "Standard");
  EXPECT_EQ(styleDialogCalls, 1);
  // Reset because the pointers outlive this test; later tests in the same program would otherwise
  // call the functions above.
  CQvDatItemsEvaluate::CallAcadTableStyleDlgB = nullptr;
  CQvDatItemsEvaluate::SetAcadTableStyleActualB = nullptr;
}

TEST(ItemsEvaluate, ColumnsFromAnotherEvaluationGoToTheTableOfTheSameName) {
  auto evaluate = NewEvaluation(T::evalBuildingServices, "V");
  auto ducts = std::make_unique<CQvDatTable>("Ducts");
  AddColumns(*ducts, {{1, "Name"}});
  evaluate->AddTable(std::move(ducts));

  // Another profession code is no obstacle here, but another type is: the reverse of the rule for
  // Increment.
  auto other = NewEvaluation(T::evalBuildingServices, "E");
  auto more = std::make_unique<CQvDatTable>("Ducts");
  AddColumns(*more, {{1, "Name"}, {2, "Size"}});
  other->AddTable(std::move(more));
  auto pipes = std::make_unique<CQvDatTable>("Pipes");
  pipes->m_title = "Pipe list";
  AddColumns(*pipes, {{1, "DN"}});
  // This row is here to show that it stays behind when the table's columns are taken over.
  AddItem(*pipes, {{1, "50"}});
  other->AddTable(std::move(pipes));

  auto rooms = NewEvaluation(T::evalRooms, "V");
  EXPECT_FALSE(evaluate->AddColumnsFrom(rooms.get())) << "another type";
  EXPECT_FALSE(evaluate->AddColumnsFrom(nullptr));
  ASSERT_TRUE(evaluate->AddColumnsFrom(other.get()));
  // Column 1 is already there, so only column 2 is added and the count goes from 1 to 2.
  EXPECT_EQ(evaluate->GetTable("Ducts")->GetColumnCount(), 2);
  const CQvDatTable* added = evaluate->GetTable("Pipes");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_title, "Pipe list");
  EXPECT_EQ(added->GetColumnCount(), 1);
  EXPECT_EQ(added->GetItemCount(), 0) << "columns only";
  // The return value tells whether something was added, so a repeated call with the same source
  // gives false.
  EXPECT_FALSE(evaluate->AddColumnsFrom(other.get())) << "nothing more to add";
}

TEST(ItemsEvaluate, SequenceIndexReachesTablesAndItems) {
  auto evaluate = MakeGoldenEvaluation();
  // One call on the evaluation sets the index on its tables and on their items as well.
  evaluate->SetIndexSequenceTab(4);
  EXPECT_EQ(evaluate->GetTable(0)->m_indexSequenceTab, 4);
  EXPECT_EQ(evaluate->GetTable(0)->GetItem(0)->m_indexSequenceTab, 4);
  evaluate->SetIndexSequenceTab(-1);
  EXPECT_EQ(evaluate->m_indexSequenceTab, 4) << "a negative index keeps the stored one";
}

// This program links the engine without the dialogs library: no dialogs are installed, and every entry point
// answers as without a dialog, shows nothing and leaves the evaluation's name and note alone.
TEST(ItemsEvaluate, WithoutTheDialogsTheEntryPointsAnswerAsWithoutADialog) {
  ASSERT_EQ(qor::evaluate::InstalledEvaluationDialogs(), nullptr);
  qor::evaluate::test::ShownBoxes boxes;
  auto evaluate = MakeGoldenEvaluation();
  // The evaluation holds a table, so the answers below are not due to an empty one.
  ASSERT_EQ(evaluate->GetTableCount(), 1);
  evaluate->m_note = "N1";
  // The three dialogs that run an evaluation answer -1, and the wait dialog answers 0.
  EXPECT_EQ(evaluate->RunDialog(nullptr), -1);
  EXPECT_EQ(evaluate->RunDialog_QOR(nullptr), -1);
  EXPECT_EQ(evaluate->RunDialog_Room(nullptr), -1);
  EXPECT_EQ(CQvDatItemsEvaluate::callWait(nullptr), 0);
  // Entering name and note answers true although nothing was asked, so a caller goes on with the
  // values already present.
  EXPECT_TRUE(evaluate->InputItemsEvaluateDataDlg(nullptr));
  EXPECT_EQ(evaluate->m_name, "E1");
  EXPECT_EQ(evaluate->m_note, "N1");

  CQvDatItemsEvaluate::showPreviewDialog(nullptr, true);
  CQvDatItemsEvaluate::setStatusPreviewDialog(true);
  // Switching the preview status on has no effect without a dialog; it still reads false.
  EXPECT_FALSE(CQvDatItemsEvaluate::statusPreviewDialog());
  CQvDatItemsEvaluate::removeAllEntPreviewDialog();
  CQvDatItemsEvaluate::addLineToPreviewDialog(0, 0, 1, 1, 0, 1.0F, 7);
  CQvDatItemsEvaluate::addTextToPreviewDialog(0, 0, "A", 1, 1, 0, 1.0F, 7, T::alignLeft);
  EXPECT_EQ(CQvDatItemsEvaluate::reloadPreviewDialog(evaluate.get()), -1);
  // The static dialog pointers must still be null after all these calls, since no dialog was
  // created.
  EXPECT_EQ(CQvDatItemsEvaluate::m_pDlgPreview, nullptr);
  EXPECT_EQ(CQvDatItemsEvaluate::m_pDlgWait, nullptr);
  EXPECT_EQ(boxes.Take(), "");
}

}  // namespace

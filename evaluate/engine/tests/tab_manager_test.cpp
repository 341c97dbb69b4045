// The evaluation collection: the merged evaluation over the owner and evaluations loaded from "itab" files, by
// type and mode; loading files and refusing foreign ones; the list of files in the registry.
#include <gtest/gtest.h>

#include <filesystem>

#include "itab_golden.h"
#include "settings/reg_key_helper.h"
#include "shown_boxes.h"
#include "win/module.h"
#include "win/ui_script.h"

namespace {

using namespace qor::evaluate::test;

// A building-services table with a name column, a length column and one row per name.
std::unique_ptr<CQvDatTable> ServicesTable(const char* name, std::initializer_list<const char*> rows) {
  // An empty row list still gives a table with both columns, which the tests use as a table
  // without rows. All tables made here share the ids 1 and 2, so rows of different sources fit
  // together.
  auto table = std::make_unique<CQvDatTable>(name);
  AddColumns(*table, {{1, "Name"}, {2, "Length", T::colQuantityAdded, T::cellReal}});
  for (const char* row : rows) AddItem(*table, {{1, row}, {2, 1.0}});
  return table;
}

// Evaluations are written to files in the test's folder and loaded back through the m_tabManager
// of an owner evaluation. The manager takes over each loaded evaluation, so the pointers it hands
// out are borrowed. The merged evaluation is a new object that the caller owns.
class Collection : public FilesTest {
 protected:
  // The owner: "Ducts" with one row, and "Empty" with columns but no rows.
  std::unique_ptr<CQvDatItemsEvaluate> ServicesOwner() {
    auto owner = NewEvaluation(T::evalBuildingServices, "V", Folder());
    // This title heads the message boxes of the collection, and the refusal tests compare it.
    owner->m_messageTitle = "Evaluation";
    auto ducts = ServicesTable("Ducts", {"owner"});
    // Title and caption differ from those in the files, so a merged table shows whose table served
    // as its template.
    ducts->m_title = "Ducts of the owner";
    ducts->GetPtrFromColumnID(2)->m_caption = "L [m]";
    owner->AddTable(std::move(ducts));
    owner->AddTable(ServicesTable("Empty", {}));
    return owner;
  }
  // Saves an evaluation to a file of the folder and gives its path.
  std::string Save(const CQvDatItemsEvaluate& evaluate, const std::string& name) {
    const std::string path = PathOf(name);
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void. A failed save is reported and the path is returned all the same.
    EXPECT_TRUE(evaluate.SaveObj(path.c_str()));
    return path;
  }
  // The two fixture files of the services owner: "Ducts" and "Pipes", and "Ducts" alone.
  void SaveServicesFiles() {
    auto first = NewEvaluation(T::evalBuildingServices, "V", Folder());
    first->AddTable(ServicesTable("Ducts", {"first"}));
    first->AddTable(ServicesTable("Pipes", {"pipe"}));
    first_ = Save(*first, "first.itab");
    auto second = NewEvaluation(T::evalBuildingServices, "V", Folder());
    // Two rows here against one in the first file, so the joined rows show both how many each
    // source gave and in which order.
    second->AddTable(ServicesTable("Ducts", {"second a", "second b"}));
    second_ = Save(*second, "second.itab");
  }
  void LoadInto(CQvDatItemsEvaluate& owner, const std::string& path) {
    std::unique_ptr<CQvDatItemsEvaluate> loaded = owner.m_tabManager.LoadItemsEvaluate(nullptr, path.c_str());
    // A fatal failure leaves only this helper, not the calling test. The test then goes on with
    // one evaluation fewer, which its own count check would show.
    ASSERT_NE(loaded, nullptr) << path;
    owner.m_tabManager.AddItemsEvaluate(std::move(loaded));
  }

  // Both paths are empty until SaveServicesFiles has run, so a test has to call it before it loads
  // them.
  std::string first_;
  std::string second_;
};

// Keeps table order and repeated names, which the tests with separate tables depend on.
std::vector<std::string> Names(const CQvDatItemsEvaluate& evaluate) {
  std::vector<std::string> names;
  for (const auto& table : evaluate.m_tables) names.push_back(table->m_name);
  return names;
}

TEST_F(Collection, MergedServicesEvaluationJoinsTablesByName) {
  SaveServicesFiles();
  auto owner = ServicesOwner();
  LoadInto(*owner, first_);
  LoadInto(*owner, second_);
  ASSERT_EQ(owner->m_tabManager.GetItemsEvaluateCount(), 2);
  // Loading stores the path in the evaluation. The registry list is later written from the loaded
  // evaluations and has to lead back to the same files.
  EXPECT_EQ(owner->m_tabManager.GetItemsEvaluate(0)->m_fileName, first_);
  EXPECT_TRUE(owner->m_tabManager.GetItemsEvaluate(0)->m_included);

  // The mode is left at its default, which joins tables of the same name. Ducts gets 1 row from
  // the owner, 1 from the first file and 2 from the second, in loading order. Pipes exists only in
  // the first file and follows the owner's tables.
  std::unique_ptr<CQvDatItemsEvaluate> merged = owner->m_tabManager.GetCompleteItemsEvaluate();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(Names(*merged), (std::vector<std::string>{"Ducts", "Pipes"})) << "the table without rows is left out";
  const CQvDatTable& ducts = *merged->GetTable(0);
  EXPECT_EQ(Texts(ducts, 1), (std::vector<std::string>{"owner", "first", "second a", "second b"}));
  EXPECT_EQ(ducts.m_title, "Ducts of the owner");
  EXPECT_EQ(ducts.GetPtrFromColumnID(2)->m_caption, "L [m]") << "the owner's table is the template";
  EXPECT_EQ(merged->m_professionCode, "V");
  EXPECT_EQ(merged->m_filePath, owner->m_filePath) << "the owner's settings";
  // The merged evaluation does not carry the collection along, so merging it again would not add
  // the loaded files a second time.
  EXPECT_EQ(merged->m_tabManager.GetItemsEvaluateCount(), 0);
  EXPECT_EQ(owner->GetTable(0)->GetItemCount(), 1) << "the sources are not changed";
}

TEST_F(Collection, SeparateTablesInModeZeroAndExcludedSources) {
  SaveServicesFiles();
  auto owner = ServicesOwner();
  LoadInto(*owner, first_);
  LoadInto(*owner, second_);
  owner->m_tabManager.m_mode = 0;
  // Excluding an evaluation leaves it in the list and only keeps it out of the merge. What remains
  // is the owner's Ducts, then Ducts and Pipes of the first file.
  owner->m_tabManager.GetItemsEvaluate(1)->m_included = false;
  std::unique_ptr<CQvDatItemsEvaluate> merged = owner->m_tabManager.GetCompleteItemsEvaluate();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(Names(*merged), (std::vector<std::string>{"Ducts", "Ducts", "Pipes"}));
  // Position means the place in the source, not in the merged evaluation. Ducts is table 0 of its
  // file and takes the owner's table 0. Pipes is table 1 and takes the owner's Empty, which counts
  // as a position although it adds no table itself.
  EXPECT_EQ(merged->GetTable(1)->GetPtrFromColumnID(2)->m_caption, "L [m]")
      << "each table takes the template of the owner's table at its position";
  EXPECT_EQ(merged->GetTable(2)->GetPtrFromColumnID(2)->m_caption, "Length")
      << "the owner's second table has a column of that title too";
}

TEST_F(Collection, SequenceIndicesReachTheItemsOfEverySource) {
  SaveServicesFiles();
  auto owner = ServicesOwner();
  LoadInto(*owner, first_);
  // The owner gets the higher index on purpose. The merge puts its row first, so only sorting by
  // the index can bring the file's row to the front.
  owner->m_indexSequenceTab = 1;
  owner->m_tabManager.GetItemsEvaluate(0)->m_indexSequenceTab = 0;
  std::unique_ptr<CQvDatItemsEvaluate> merged = owner->m_tabManager.GetCompleteItemsEvaluate();
  merged->SortTableItems();
  EXPECT_EQ(Texts(*merged->GetTable(0), 1), (std::vector<std::string>{"first", "owner"}));
}

TEST_F(Collection, SingleTableTypeJoinsTheIncludedSourcesUnderTheManagersName) {
  auto owner = NewEvaluation(T::evalRooms, "A", Folder());
  owner->AddTable(ServicesTable("Rooms", {"owner"}));
  // The owner is left out as a source, yet its manager still does the merging. Its row must be
  // missing from the result.
  owner->m_included = false;
  owner->m_tabManager.m_name = "All rooms";
  for (const char* row : {"first", "second"}) {
    auto source = NewEvaluation(T::evalRooms, "A", Folder());
    source->AddTable(ServicesTable("Rooms", {row}));
    // For this type only the first table of a source is used, so this second one must not appear
    // in either mode.
    source->AddTable(ServicesTable("Ignored", {"x"}));
    LoadInto(*owner, Save(*source, std::string(row) + ".itab"));
  }
  std::unique_ptr<CQvDatItemsEvaluate> merged = owner->m_tabManager.GetCompleteItemsEvaluate();
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(merged->GetTableCount(), 1);
  // The sources call their table Rooms. The joined table belongs to none of them and takes both
  // name and title from the manager.
  EXPECT_EQ(merged->GetTable(0)->m_name, "All rooms");
  EXPECT_EQ(merged->GetTable(0)->m_title, "All rooms");
  EXPECT_EQ(Texts(*merged->GetTable(0), 1), (std::vector<std::string>{"first", "second"}));

  // With separate tables each included source keeps its own table name, and the manager's name is
  // not used.
  owner->m_tabManager.m_mode = 0;
  merged = owner->m_tabManager.GetCompleteItemsEvaluate();
  EXPECT_EQ(Names(*merged), (std::vector<std::string>{"Rooms", "Rooms"}));
}

TEST_F(Collection, CeilingSourcesKeepTheSubItemsOfTheOwnersKind) {
  const auto ceiling = [](const char* name) {
    auto table = std::make_unique<CQvDatTable>("Ceiling");
    AddColumns(*table, {{1, "Name"}, {2, "Area", 0, T::cellReal}});
    CQvDatTableItem* item = AddItem(*table, {{1, name}});
    // One sub-item of each kind, 100 and 101, so the filter has one to drop and one to keep.
    AddSubItem(*item, {{1, "plaster"}, {2, 1.0}}, 100);
    AddSubItem(*item, {{1, "board"}, {2, 2.0}}, 101);
    return table;
  };
  auto owner = NewEvaluation(T::evalCeiling7, "A", Folder());
  owner->AddTable(ceiling("owner"));
  // Set on the owner's table only. The table from the file has no filter of its own, so finding
  // only kind 101 there shows that the owner's filter is applied to every source.
  owner->GetTable(0)->m_kindFilter = 101;
  auto source = NewEvaluation(T::evalCeiling7, "A", Folder());
  source->AddTable(ceiling("file"));
  LoadInto(*owner, Save(*source, "ceiling.itab"));

  std::unique_ptr<CQvDatItemsEvaluate> merged = owner->m_tabManager.GetCompleteItemsEvaluate();
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(merged->GetTableCount(), 1);
  const CQvDatTable& table = *merged->GetTable(0);
  ASSERT_EQ(table.GetItemCount(), 2);
  for (const auto& item : table.m_items) {
    ASSERT_EQ(item->GetSubItemCount(), 1);
    EXPECT_EQ(item->GetSubItem(0)->m_kind, 101);
  }
}

TEST_F(Collection, BubbleSourcesWithoutAFilterColumnAreSkipped) {
  const auto bubbles = [](const char* name, bool withFilter) {
    auto table = std::make_unique<CQvDatTable>("Bubbles");
    // The flag in the last field is the only difference between the two kinds of source.
    AddColumns(*table, {{1, "Name", 0, T::cellText, withFilter ? T::colExFilter : 0}});
    AddItem(*table, {{1, name}});
    return table;
  };
  auto owner = NewEvaluation(T::evalBubbles, "E", Folder());
  owner->AddTable(bubbles("owner", true));
  auto without = NewEvaluation(T::evalBubbles, "E", Folder());
  without->AddTable(bubbles("without", false));
  // Loaded before the one with a filter column, so the test also shows that a skipped source does
  // not end the merge.
  LoadInto(*owner, Save(*without, "without.itab"));
  auto with = NewEvaluation(T::evalBubbles, "E", Folder());
  with->AddTable(bubbles("with", true));
  LoadInto(*owner, Save(*with, "with.itab"));
  std::unique_ptr<CQvDatItemsEvaluate> merged = owner->m_tabManager.GetCompleteItemsEvaluate();
  ASSERT_EQ(merged->GetTableCount(), 1);
  EXPECT_EQ(Texts(*merged->GetTable(0), 1), (std::vector<std::string>{"owner", "with"}));
}

TEST_F(Collection, NoOwnerOrAnInvalidTypeGivesNoMergedEvaluation) {
  CQvDatTabManager alone;
  // A manager that belongs to no evaluation has no type and no template to merge with, so it gives
  // nullptr.
  EXPECT_EQ(alone.GetCompleteItemsEvaluate(), nullptr);
  EXPECT_FALSE(alone.AddColumnsToActualIE(nullptr));
  auto invalid = NewEvaluation(static_cast<T::QvItemsEvaluateType>(14), "V", Folder());
  EXPECT_EQ(invalid->m_tabManager.GetCompleteItemsEvaluate(), nullptr);
  auto owner = ServicesOwner();
  // Unlike the cases above this gives an evaluation, only without tables. A caller has to check
  // for nullptr and for an empty result separately.
  owner->m_tabManager.m_mode = 2;
  std::unique_ptr<CQvDatItemsEvaluate> merged = owner->m_tabManager.GetCompleteItemsEvaluate();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetTableCount(), 0) << "a mode other than 0 and 1 adds no table";
}

// The resource library of the evaluation library, as the current resource source of the test.
class LibraryResources {
 public:
  // The handle in use is saved in the initializer list, before the body replaces it, because the
  // destructor has to put it back.
  LibraryResources() : previous_(AfxGetResourceHandle()) {
    library_ = LoadLibraryA((qor::test::BinDir() + "/QvItemsEvaluate.vmr").c_str());
    AfxSetResourceHandle(library_);
  }
  ~LibraryResources() {
    // The old handle goes back before the library is freed, so the current resource source never
    // refers to an unloaded module.
    AfxSetResourceHandle(previous_);
    FreeLibrary(library_);
  }
  // A copy would free the library a second time and restore the handle twice.
  LibraryResources(const LibraryResources&) = delete;
  LibraryResources& operator=(const LibraryResources&) = delete;

 private:
  HINSTANCE previous_;
  HINSTANCE library_;
};

TEST_F(Collection, FileOfAnotherProfessionIsRefusedWithAMessage) {
  // Same type as the owner but profession E instead of V, so only the profession can be the reason
  // for the refusal.
  auto other = NewEvaluation(T::evalBuildingServices, "E", Folder());
  other->AddTable(ServicesTable("Ducts", {"x"}));
  const std::string path = Save(*other, "other.itab");
  auto owner = ServicesOwner();
  // Has to exist before the first load, because the message texts compared below come from the
  // resources of this library.
  LibraryResources resources;
  qor::evaluate::test::ShownBoxes boxes;
  EXPECT_EQ(owner->m_tabManager.LoadItemsEvaluate(nullptr, path.c_str()), nullptr);
  EXPECT_EQ(boxes.Take(),
            "Evaluation: The file holds an evaluation of another kind or discipline and is not added.\n");
  // The reverse case: the profession matches and the type does not. Either difference alone is
  // enough for a refusal.
  auto rooms = NewEvaluation(T::evalRooms, "V", Folder());
  EXPECT_EQ(owner->m_tabManager.LoadItemsEvaluate(nullptr, Save(*rooms, "rooms.itab").c_str()), nullptr);
  EXPECT_NE(boxes.Take(), "") << "another type is refused too";

  // A file that cannot be read is named with the reason (the export driver's tests go through every reason).
  WriteBytes("broken.itab", "not an evaluation");
  EXPECT_EQ(owner->m_tabManager.LoadItemsEvaluate(nullptr, PathOf("broken.itab").c_str()), nullptr);
  // The whole text is compared, so it also shows that Take hands over its boxes and clears them:
  // nothing of the two refusals before is left in it.
  EXPECT_EQ(boxes.Take(), "Evaluation: The evaluation file cannot be read:\n" + PathOf("broken.itab") +
                              "\nThe file holds no evaluation.\nIt is not added: the evaluation goes on without it.\n");
  EXPECT_EQ(owner->m_tabManager.LoadItemsEvaluate(nullptr, PathOf("missing.itab").c_str()), nullptr);
  EXPECT_NE(boxes.Take().find("missing.itab\nThe file cannot be opened"), std::string::npos);
  EXPECT_EQ(ReadBytes("broken.itab"), "not an evaluation") << "the file is left as it is";
  EXPECT_EQ(owner->m_tabManager.LoadItemsEvaluate(nullptr, ""), nullptr);
  EXPECT_EQ(boxes.Take(), "") << "no file chosen, nothing to say";
}

TEST_F(Collection, LoadedEvaluationIsDatedWithItsFile) {
  SaveServicesFiles();
  auto owner = ServicesOwner();
  std::unique_ptr<CQvDatItemsEvaluate> loaded = owner->m_tabManager.LoadItemsEvaluate(nullptr, first_.c_str());
  ASSERT_NE(loaded, nullptr);
  // A FILETIME counts steps of 100 nanoseconds from the year 1601, and its low half is full after
  // about seven minutes. The high half of a real file date is therefore never 0, while a time that
  // was not set would fail here.
  EXPECT_NE(loaded->m_fileTime.dwHighDateTime, 0u);
}

TEST_F(Collection, ListOps) {
  auto owner = ServicesOwner();
  CQvDatTabManager& manager = owner->m_tabManager;
  manager.AddItemsEvaluate(NewEvaluation(T::evalBuildingServices, "1"));
  manager.AddItemsEvaluate(NewEvaluation(T::evalBuildingServices, "2"));
  auto refused = NewEvaluation(T::evalBuildingServices, "3");
  // The list holds 1 and 2, so index 2 is one past the end. Inserting works only in front of an
  // existing entry; appending is left to AddItemsEvaluate.
  EXPECT_FALSE(manager.InsertAtItemsEvaluate(2, std::move(refused)));
  // A refused insert does not take the evaluation, even though it was passed with std::move. The
  // caller still owns it and can try again.
  ASSERT_NE(refused, nullptr);
  EXPECT_TRUE(manager.InsertAtItemsEvaluate(0, std::move(refused)));
  // The insert made the list 3, 1, 2. Swapping the first and the last gives 2, 1, 3.
  manager.SwitchItemsEvaluate(0, 2);
  EXPECT_EQ(manager.GetItemsEvaluate(0)->m_professionCode, "2");
  // Neither the owner nor a null pointer is an entry, so both calls leave the list at three.
  manager.RemoveItemsEvaluate(owner.get());
  manager.RemoveItemsEvaluate(nullptr);
  EXPECT_EQ(manager.GetItemsEvaluateCount(), 3) << "the owner is never in the list";
  // Takes out the middle one, which leaves 2, 3.
  manager.RemoveItemsEvaluate(manager.GetItemsEvaluate(1));
  EXPECT_EQ(manager.GetItemsEvaluate(1)->m_professionCode, "3");
  // Index 5 is outside the list and is ignored. The next call removes 2, so only 3 is left and
  // index 1 gives nullptr.
  manager.RemoveAtItemsEvaluate(5);
  manager.RemoveAtItemsEvaluate(0);
  EXPECT_EQ(manager.GetItemsEvaluateCount(), 1);
  EXPECT_EQ(manager.GetItemsEvaluate(1), nullptr);

  // Both outputs start with the opposite of what is expected, so the call has to reset them itself
  // even when no file is chosen.
  std::vector<CQvDatItemsEvaluate*> chosen{owner.get()};
  bool added = true;
  qor::win::ScriptedDriver driver;
  qor::win::ScopedUiDriver scoped(driver);
  manager.LoadItemsEvaluate(nullptr, chosen, added);
  EXPECT_TRUE(chosen.empty()) << "the file dialog was cancelled";
  EXPECT_FALSE(added);
  EXPECT_EQ(manager.GetItemsEvaluateCount(), 1);

  CQvDatTabManager copy(manager);
  // A copied manager starts without owner and entries. The loaded evaluations stay with the
  // original, and the copy cannot merge until it has an owner.
  EXPECT_EQ(copy.m_owner, nullptr);
  EXPECT_EQ(copy.GetItemsEvaluateCount(), 0);
}

TEST_F(Collection, ChosenFilesAreLoadedFromTheLastToTheFirst) {
  SaveServicesFiles();
  auto wider = NewEvaluation(T::evalBuildingServices, "V", Folder());
  auto ducts = ServicesTable("Ducts", {"wide"});
  // Only this file brings a column 3, which both identifies it in the loaded list and gives the
  // owner something new to take over.
  AddColumns(*ducts, {{3, "Width"}});
  wider->AddTable(std::move(ducts));
  Save(*wider, "wider.itab");
  auto other = NewEvaluation(T::evalBuildingServices, "E", Folder());
  other->AddTable(ServicesTable("Ducts", {"x"}));
  Save(*other, "other.itab");
  auto owner = ServicesOwner();
  LibraryResources resources;
  qor::win::ScriptedDriver driver;
  qor::win::ScopedUiDriver scoped(driver);
  // The answer to the file dialog has to be queued before the load that opens it. The first word
  // after the folder is the first file chosen.
  ASSERT_TRUE(driver.AppendScript("files \"" + folder_.path() + "\" first.itab other.itab wider.itab\n"));

  std::vector<CQvDatItemsEvaluate*> loaded;
  bool added = false;
  owner->m_tabManager.LoadItemsEvaluate(nullptr, loaded, added);
  // Going backwards: wider.itab is added, other.itab is refused, first.itab is added. The refusal
  // does not stop the files that follow it.
  ASSERT_EQ(loaded.size(), 2u) << "the file of another profession is refused";
  EXPECT_EQ(loaded[0]->GetTable(0)->GetItemCount(), 1);
  EXPECT_NE(loaded[0]->GetTable(0)->GetPtrFromColumnID(3), nullptr) << "the last file chosen comes first";
  EXPECT_EQ(loaded[1]->GetTableCount(), 2);
  // The vector holds the same objects as the manager, not copies, and does not own them.
  EXPECT_EQ(owner->m_tabManager.GetItemsEvaluate(0), loaded[0]);
  EXPECT_EQ(owner->m_tabManager.GetItemsEvaluate(1), loaded[1]);
  EXPECT_TRUE(added);
  // Loading through the dialog also changes the owner's own tables. LoadInto adds evaluations
  // without that step.
  EXPECT_NE(owner->GetTable(0)->GetPtrFromColumnID(3), nullptr) << "the owner takes the new column";
  // The refused file accounts for the one box. The two files that were added say nothing.
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].caption, "Evaluation");
}

TEST_F(Collection, RegistryListIsWrittenInSequenceOrderAndReadBack) {
  SaveServicesFiles();
  auto owner = ServicesOwner();
  LoadInto(*owner, first_);
  LoadInto(*owner, second_);
  // The indices run against the loading order, so a list written in loading order would fail
  // below.
  owner->m_tabManager.GetItemsEvaluate(0)->m_indexSequenceTab = 2;
  owner->m_tabManager.GetItemsEvaluate(1)->m_indexSequenceTab = 1;
  // An earlier, longer list leaves nothing behind.
  RegKeyHelper key(owner->m_listRegistryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(key.Open("loadItemsEvaluateArray", "stale"));
  key.Close();
  ASSERT_TRUE(key.Open("loadItemsEvaluateArray"));
  // Number 2 is one beyond the two entries written later. Overwriting only the values in use would
  // leave it in place.
  EXPECT_TRUE(key.WriteString("itemsEvaluate_2", "old.itab"));
  key.Close();

  owner->m_tabManager.saveItemsEvaluateArray(nullptr);
  ASSERT_TRUE(key.Open("loadItemsEvaluateArray"));
  DWORD count = 0;
  EXPECT_TRUE(key.ReadDword("itemsEvaluateCount", &count));
  EXPECT_EQ(count, 2u);
  std::string path;
  EXPECT_TRUE(key.ReadString("itemsEvaluate_0", path, 260));
  EXPECT_EQ(path, second_) << "the lower sequence index first";
  EXPECT_TRUE(key.ReadString("itemsEvaluate_1", path, 260));
  EXPECT_EQ(path, first_);
  EXPECT_FALSE(key.ReadString("itemsEvaluate_2", path, 260));
  key.Close();
  HKEY stale = nullptr;
  // RegOpenKeyExA never creates a key, so looking for it cannot bring the deleted one back.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Qor\\List\\loadItemsEvaluateArray\\stale", 0, KEY_READ,
                          &stale),
            ERROR_FILE_NOT_FOUND)
      << "the key was deleted with its sub-keys before it was written";

  // A new owner with an empty collection, so all it finds can only have come from the registry.
  auto reader = ServicesOwner();
  reader->m_tabManager.loadItemsEvaluateArray(nullptr);
  ASSERT_EQ(reader->m_tabManager.GetItemsEvaluateCount(), 2);
  EXPECT_EQ(reader->m_tabManager.GetItemsEvaluate(0)->m_fileName, second_);
  // The owner starts with Ducts and Empty only. Pipes comes from the first file, so reading the
  // list extends the owner's tables just as the file dialog does.
  EXPECT_NE(reader->GetTable("Pipes"), nullptr) << "the owner took the columns of the loaded evaluations";
}

TEST_F(Collection, RegistryListSkipsFilesThatAreGone) {
  SaveServicesFiles();
  auto owner = ServicesOwner();
  LoadInto(*owner, first_);
  LoadInto(*owner, second_);
  owner->m_tabManager.saveItemsEvaluateArray(nullptr);
  // The file goes after the list was saved, so the registry still names two files and only one can
  // be loaded.
  std::filesystem::remove(folder_ / "first.itab");
  auto reader = ServicesOwner();
  reader->m_tabManager.loadItemsEvaluateArray(nullptr);
  ASSERT_EQ(reader->m_tabManager.GetItemsEvaluateCount(), 1);
  EXPECT_EQ(reader->m_tabManager.GetItemsEvaluate(0)->m_fileName, second_);

  // A count far beyond the values there reads only those there.
  RegKeyHelper key(owner->m_listRegistryPath.c_str(), HKEY_CURRENT_USER, RegKeyHelper::kAsGiven);
  ASSERT_TRUE(key.Open("loadItemsEvaluateArray"));
  // The largest value a DWORD can hold. A loop that relied on it would run over four billion
  // times, and a signed int would turn it into -1 and load nothing. The expected single evaluation
  // rules out both.
  EXPECT_TRUE(key.WriteDword("itemsEvaluateCount", 0xFFFFFFFFu));
  key.Close();
  auto again = ServicesOwner();
  again->m_tabManager.loadItemsEvaluateArray(nullptr);
  EXPECT_EQ(again->m_tabManager.GetItemsEvaluateCount(), 1);

  auto empty = ServicesOwner();
  // The save must leave before it deletes the old key. Otherwise the last owner below would find
  // no list and load nothing instead of one evaluation.
  empty->m_tabManager.saveItemsEvaluateArray(nullptr);  // an empty list keeps the registry's
  auto still = ServicesOwner();
  still->m_tabManager.loadItemsEvaluateArray(nullptr);
  EXPECT_EQ(still->m_tabManager.GetItemsEvaluateCount(), 1);
}

}  // namespace

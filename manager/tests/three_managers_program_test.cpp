// Three qorMGR processes make a new item each in one group at once (QOR_UI_SCRIPT): the moment is forced by another
// program holding the file for writing while all three propose their item, so that all three propose the same free
// record id and text ID. Once the file is free each stores: the first under what it proposed, the others under the
// next free ones, without a word; no refusal comes without its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bstr_text.h"
#include "peer_program_fixture.h"
#include "program_database.h"

namespace qor::test {
namespace {

constexpr int kManagers = 3;
// New items of the default user (ID series 9999) in "Rectangular ducts", whose items are VPH0000-*.
constexpr char kMakeAnItem[] =
    "select focus #0\nkey focus RIGHT\nselect focus \"Duct types\"\nkey focus RIGHT\n"
    "select focus \"Rectangular ducts\"\ncommand 32779\ndialog 193\nserve 60000\n";

struct NewItem {
  std::string id;
  int record = 0;
  int parent = 0;
};

// The items of the file whose text IDs are of the series 9999.
std::vector<NewItem> NewItems(const std::string& path) {
  std::vector<NewItem> items;
  HeldDatabase file(path);
  ItemRecordset* db = file.get();
  if (db == nullptr) return items;
  const char* series = "ID LIKE \"???9999-*\"";
  for (int found = db->FindFirst(series); found == 0; found = db->FindNext(series)) {
    NewItem item;
    BSTR id = nullptr;
    db->GetItemId(&id);
    item.id = manager::TakeBstr(id);
    db->GetRecordId(&item.record);
    db->GetParentId(&item.parent);
    items.push_back(item);
  }
  return items;
}

int GroupId(const std::string& path, const char* name) {
  HeldDatabase file(path);
  int id = 0;
  const std::string filter = "Name = \"" + std::string(name) + "\" AND Kind < 0";
  if (file.get() != nullptr && file.get()->FindFirst(filter.c_str()) == 0) {
    file.get()->GetRecordId(&id);
  }
  return id;
}

class ThreeManagersProgramTest : public PeerProgramFixture {};

TEST_F(ThreeManagersProgramTest, NewItemsInOneGroupAtOnceAreAllStoredUnderTheirOwnIds) {
  const std::string database = Copy("ducts.mdb");
  const int group = GroupId(database, "Rectangular ducts");
  ASSERT_NE(group, 0);
  ASSERT_TRUE(NewItems(database).empty());
  HeldDatabase other(database);
  ASSERT_TRUE(other.Hold());
  std::vector<std::unique_ptr<BackgroundProgram>> managers;
  for (int i = 0; i < kManagers; ++i) managers.push_back(Start("m" + std::to_string(i), {database}, kMakeAnItem));
  // Each has proposed its item and waits for the file.
  ASSERT_TRUE(PeersWaiting(kManagers, 120000)) << managers[0]->Err();
  other.Let();
  for (int i = 0; i < kManagers; ++i) {
    const std::string name = "m" + std::to_string(i);
    EXPECT_EQ(managers[static_cast<std::size_t>(i)]->Wait(120000), 0)
        << managers[static_cast<std::size_t>(i)]->Err() << TranscriptOf(name);
    const std::string transcript = TranscriptOf(name);
    EXPECT_NE(transcript.find("ended 193 1"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("messagebox"), std::string::npos) << "nothing to tell: " << transcript;
  }
  const std::vector<NewItem> items = NewItems(database);
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kManagers));
  std::set<std::string> ids;
  std::set<int> records;
  for (const NewItem& item : items) {
    ids.insert(item.id);
    records.insert(item.record);
    EXPECT_EQ(item.parent, group) << item.id;
  }
  // The next free numbers of the series, one each: VPH9999-0001 .. 0003.
  EXPECT_EQ(ids, (std::set<std::string>{"VPH9999-0001", "VPH9999-0002", "VPH9999-0003"}));
  EXPECT_EQ(records.size(), static_cast<std::size_t>(kManagers));
}

}  // namespace
}  // namespace qor::test

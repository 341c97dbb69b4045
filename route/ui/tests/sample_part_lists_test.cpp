// The part lists of the sample catalogues as the route reads them: bends give their angle as "U" and their radius
// as "r" (which the route editor sets when a bend takes another size), every fitting, anything but a straight
// piece, carries its own loss coefficient "VO", and every part names the size of its connection "A" as the route
// names a section's sizes when it hands them over ("#A/#B" rectangular, "#d" round: a straight duct is made with
// "#A/#B/#L" or "#d/#L"), with that parameter in its list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "itemdb/database_file.h"
#include "route/part_connections.h"
#include "route/part_list.h"
#include "support/temp_dir.h"

namespace {

constexpr int kStraightType = 387;
constexpr int kBendType = 899;

// Every record under the group (0: the whole catalogue), groups included, depth first.
void CollectRecords(ItemRecordset& db, int group, std::vector<int>& ids) {
  std::vector<int> children;
  db.EnumerateItems(
      group,
      [](ItemRecordset* current, void* list) {
        int id = 0;
        current->GetRecordId(&id);
        static_cast<std::vector<int>*>(list)->push_back(id);
        return 0;
      },
      &children, 0, 0);
  for (int child : children) {
    ids.push_back(child);
    CollectRecords(db, child, ids);
  }
}

std::string ItemId(ItemRecordset& db) {
  BSTR text = nullptr;
  db.GetItemId(&text);
  std::string id;
  if (text != nullptr) id.assign(reinterpret_cast<const char*>(text), SysStringByteLen(text));
  SysFreeString(text);
  return id;
}

TEST(SamplePartLists, BendsNameTheirAngleUAndEveryFittingItsLossCoefficient) {
  for (const char* file : {"QOR_V.MDB", "QOR_T.MDB"}) {
    auto db = qor::itemdb::OpenDatabaseFile(qor::test::BinDir() + "/" + file, qor::itemdb::OpenMode::ReadOnly);
    ASSERT_NE(db, nullptr) << file;
    int bends = 0;
    int fittings = 0;
    std::vector<int> records;
    CollectRecords(*db, 0, records);
    ASSERT_FALSE(records.empty()) << file;
    for (int record : records) {
      ASSERT_EQ(db->GoToRecord(record), kItemDbOk);
      const std::string id = ItemId(*db);
      if (id.empty()) continue;  // a group
      int type = 0;
      db->GetType(&type);
      PartList parts(db.get());
      ASSERT_TRUE(parts.Load());
      if (parts.GetCount() == 0) continue;  // no part list: not a wizard part
      EXPECT_EQ(parts.Find("W"), nullptr) << id;
      EXPECT_EQ(parts.Find("R"), nullptr) << id;
      if (type == kBendType) {
        ++bends;
        EXPECT_NE(parts.Find("U"), nullptr) << id;
        EXPECT_NE(parts.Find("r"), nullptr) << id;
      }
      PartConnectionArray connections;
      ASSERT_TRUE(ReadPartConnections(db.get(), 0, nullptr, connections)) << id;
      const PartConnection* a = connections.Find("A");
      ASSERT_NE(a, nullptr) << id;
      EXPECT_TRUE(a->size == "#A/#B" || a->size == "#d") << id << " " << a->size;
      for (const char* name : {"A", "B", "d"}) {
        if (a->size.find(std::string("#") + name) != std::string::npos) {
          EXPECT_NE(parts.Find(name), nullptr) << id;
        }
      }
      if (type != kStraightType) {
        ++fittings;
        EXPECT_NE(parts.Find("VO"), nullptr) << id;
      }
    }
    EXPECT_GT(bends, 0) << file;
    EXPECT_GT(fittings, bends) << file;
  }
}

}  // namespace

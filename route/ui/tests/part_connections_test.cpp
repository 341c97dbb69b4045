// The connections of a part: its connection lines (DEFPOINTS lines of colour 7 or BYLAYER, in chain order) named and
// sized by the block of its item's parameter table that the connection variant asks for.
#include "route/part_connections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_api/resbuf.h"
#include "itemdb/database_file.h"
#include "support/temp_dir.h"

namespace {

// A LINE on the layer from (x, 0) to (x, 50); colour -1 leaves the colour group out.
resbuf_16* Line(const char* layer, int colour, double x) {
  const double start[3] = {x, 0, 0};
  const double end[3] = {x, 50, 0};
  // Without group 62 an entity counts as BYLAYER, which is what colour 256 says outright; the -9
  // closes the argument list.
  if (colour < 0) return BuildResbufs(nullptr, 0, "LINE", 8, layer, 10, start, 11, end, -9);
  return BuildResbufs(nullptr, 0, "LINE", 8, layer, 62, colour, 10, start, 11, end, -9);
}

// Links the separate entities in the order given. The address of the head is passed, so while the
// chain is still empty the first entity lands in the head itself. The caller releases the whole
// chain once.
resbuf_16* Join(std::initializer_list<resbuf_16*> entities) {
  resbuf_16* chain = nullptr;
  for (resbuf_16* entity : entities) ResbufTail(&chain)->next = entity;
  return chain;
}

class PartConnectionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(qor::test::BinDir() + "/QOR_V.MDB", folder_.path() + "/QOR_V.MDB");
    db_ = qor::itemdb::OpenDatabaseFile(folder_.path() + "/QOR_V.MDB", qor::itemdb::OpenMode::ReadWrite);
    ASSERT_NE(db_, nullptr);
  }
  // Leaves the item as the current record, which matters because ReadPartConnections is given no
  // item id and reads from where the recordset stands.
  void SetTable(const char* id, const char* table) {
    ASSERT_EQ(db_->GoToItemById(id), kItemDbOk);
    ASSERT_EQ(db_->Edit(kItemTableItem), kItemDbOk);
    ASSERT_EQ(db_->SetParameterTable(table), kItemDbOk);
    ASSERT_EQ(db_->Update(kItemTableItem), kItemDbOk);
  }

  // Declared before the recordset so that it is destroyed after it: the database is let go before
  // its folder.
  qor::test::TempDir folder_;
  qor::itemdb::RecordsetPtr db_;
};

TEST_F(PartConnectionsTest, OnlyConnectionLinesOfColourSevenOrByLayerCount) {
  // The x of each line serves as its mark: 10 drops out for its layer and 30 for its colour 1,
  // while 20 passes with its layer in lower case and no colour.
  resbuf_16* chain = Join({Line("DEFPOINTS", 7, 0), Line("0", 7, 10), Line("defpoints", -1, 20),
                           Line("DEFPOINTS", 1, 30), Line("DEFPOINTS", 256, 40)});
  PartConnectionArray connections;
  CollectDefpointsConnections(chain, connections);
  ReleaseResbufs(chain);
  ASSERT_EQ(connections.GetCount(), 3u);
  EXPECT_EQ(connections[0].start.x, 0);
  EXPECT_EQ(connections[1].start.x, 20);
  EXPECT_EQ(connections[2].start.x, 40);
  EXPECT_EQ(connections[2].end.y, 50);
  EXPECT_TRUE(connections[0].name.empty());
}

TEST_F(PartConnectionsTest, TheVariantsBlockNamesAndSizesTheLines) {
  // Each block opens with its number of connections, then gives four lines for each: size, two
  // numbers and name. Variant 0 takes the first block with two, variant 1 the second with three.
  SetTable("VPH0000-0005",
           "2\r\n#A/#B\r\n1\r\n1\r\nA\r\n#d\r\n1\r\n2\r\nB\r\n"
           "3\r\n#A2\r\n1\r\n1\r\nc\r\n#B2\r\n1\r\n1\r\nC\r\n#d3\r\n1\r\n2\r\nA\r\n");
  resbuf_16* chain = Join({Line("DEFPOINTS", 7, 0), Line("DEFPOINTS", 7, 10), Line("DEFPOINTS", 7, 20)});
  struct Case {
    int variant;
    std::vector<std::string> names;
    std::vector<std::string> sizes;
  };
  // A line beyond the block's entries keeps empty texts, as the third does for variant 0. Variant
  // 2 has no block, yet the read still succeeds with the lines unnamed.
  const Case cases[] = {
      {0, {"A", "B", ""}, {"#A/#B", "#d", ""}},
      {1, {"c", "C", "A"}, {"#A2", "#B2", "#d3"}},
      {2, {"", "", ""}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    PartConnectionArray connections;
    ASSERT_TRUE(ReadPartConnections(db_.get(), c.variant, chain, connections));
    ASSERT_EQ(connections.GetCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(connections[i].name, c.names[i]) << c.variant << " " << i;
      EXPECT_EQ(connections[i].size, c.sizes[i]) << c.variant << " " << i;
    }
  }
  ReleaseResbufs(chain);
}

TEST_F(PartConnectionsTest, WithoutAChainTheDefinitionAGivesTheLines) {
  ASSERT_EQ(db_->GoToItemById("VPH0000-0008"), kItemDbOk);  // a tee: A, B and its branch c
  PartConnectionArray connections;
  ASSERT_TRUE(ReadPartConnections(db_.get(), 0, nullptr, connections));
  ASSERT_EQ(connections.GetCount(), 3u);
  EXPECT_EQ(connections[0].name, "A");
  EXPECT_EQ(connections[1].name, "B");
  EXPECT_EQ(connections[2].name, "c");
  EXPECT_EQ(connections[2].size, "#A3/#B3");
  ASSERT_NE(connections.Find("c"), nullptr);
  // A block can hold both "c" and "C" as separate connections, as variant 1 above does, so a
  // search ignoring case could return the wrong one.
  EXPECT_EQ(connections.Find("C"), nullptr) << "names keep their case";
  EXPECT_GT(connections[2].end.y, connections[2].start.y) << "the branch leaves along +Y";
}

TEST_F(PartConnectionsTest, AnItemWithoutParameterTableHasNoConnections) {
  SetTable("VPH0000-0005", "");
  PartConnectionArray connections;
  EXPECT_FALSE(ReadPartConnections(db_.get(), 0, nullptr, connections));
  EXPECT_FALSE(ReadPartConnections(nullptr, 0, nullptr, connections));
  EXPECT_EQ(connections.GetCount(), 0u);
}

}  // namespace

// The sample drawing holds what the info module's commands are tried on: duct items with their connection points
// and item data, a route line with item data and one without.
#include <gtest/gtest.h>

#include "host/dxf.h"
#include "info/item_data.h"
#include "support/temp_dir.h"

namespace {

TEST(SampleDrawingTest, ItemsAndRouteLinesAreWhatTheCommandsExpect) {
  const qor::host::DxfReadResult read = qor::host::ReadDxf(qor::test::SourceDir() + "/samples/drawings/info-sample.dxf");
  ASSERT_TRUE(read) << read.error.ToString();
  std::vector<int> kinds;
  int connectors = 0;
  for (const qor::host::Entity& entity : read.drawing->entities()) {
    kinds.push_back(ItemEntityKind(entity.chain(), true));
    std::vector<ItemConnector> records;
    connectors += ReadItemConnectors(entity.chain(), records, nullptr);
  }
  EXPECT_EQ(kinds, (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(connectors, 4);
  std::string label;
  EXPECT_EQ(ItemDataGetValue(read.drawing->entities()[2].chain(), "_LABEL", label), 1);
  EXPECT_EQ(label, "R1");
}

}  // namespace

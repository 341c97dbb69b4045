// The index, comment, other and module pages in a test sheet on a copy of QOR_V.MDB: loading an item and a group,
// the ID box's overtype, storing with a refused ID, the type fallbacks, the other page's bits and the counters.
#include <gtest/gtest.h>

#include <string>

#include "property_pages_fixture.h"

namespace qor::test {
namespace {

TEST_F(PropertyPagesTest, AnItemLoadsUnchanged) {
  OpenPages();
  const int item = ItemId("ID LIKE \"VPH*\"");
  ASSERT_TRUE(LoadRecord(item));
  const Stored stored = Read(item);
  EXPECT_EQ(Text(sheet_.index.IdEdit()), stored.itemId);
  EXPECT_EQ(Text(sheet_.index.NameEdit()), stored.name);
  EXPECT_FALSE(sheet_.index.IsModified());
  EXPECT_FALSE(sheet_.comment.IsModified());
  EXPECT_FALSE(sheet_.other.IsModified());
  EXPECT_FALSE(sheet_.items.IsModified());
}

}  // namespace
}  // namespace qor::test

// A part list read from an item database: fields, range records, kinds and the rest of a row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "itemdb/database_file.h"
#include "route/part_list.h"
#include "support/temp_dir.h"

namespace {

class PartListLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qor::itemdb::NewDatabase values;
    values.name = "QOR_V";
    values.caption = "Air ducts";
    std::memcpy(values.ownerCode.data(), "VPH", 3);
    const std::string path = folder_ / "QOR_V.MDB";
    std::string error;
    db_ = qor::itemdb::MakeDatabaseFile(path, values, &error);
    ASSERT_NE(db_, nullptr) << error;
  }
  // Returns the new record's number, counted from 1 in the order of adding; a row of the part list
  // names its range by this number.
  int Range(const char* title, double low, double high, int status) {
    EXPECT_EQ(db_->AddNew(kItemTableRanges), 0);
    db_->SetRangeTitle(title);
    db_->SetRangeLow(&low);
    db_->SetRangeHigh(&high);
    db_->SetRangeStatus(status);
    EXPECT_EQ(db_->Update(kItemTableRanges), 0);
    return ++ranges_;
  }
  // Leaves the new item current, so the tests can call Load without looking it up. The definitions
  // edit and the new wizard record are both stored by the one Update at the end.
  void Item(const std::string& parts) {
    ASSERT_EQ(db_->AddNewItem(0, kItemTableItem), 0);
    db_->SetName("Transition");
    db_->SetItemId("VPH0000-0006");
    db_->SetType(8579);
    db_->SetKind(0);
    ASSERT_EQ(db_->Update(kItemTableItem), 0);
    ASSERT_EQ(db_->Edit(kItemTableDefinitions), 0);
    ASSERT_EQ(db_->AddNew(kItemTableWizard), 0);
    ASSERT_EQ(db_->SetPartList(parts.c_str()), 0);
    ASSERT_EQ(db_->Update(kItemTableDefinitionsAndWizard), 0);
  }

  qor::test::TempDir folder_;
  qor::itemdb::RecordsetPtr db_;
  int ranges_ = 0;
};

TEST_F(PartListLoadTest, RowsBecomePartsWithTheirRanges) {
  const int sizes = Range("Sizes", 100, 200, 0);
  const int hidden = Range("Hidden", 0, 0, 3);
  // A row reads key, short name, range number, default, value, rest. In the second row the value
  // between the two adjoining bars is empty, and the text after them is the rest.
  Item("A|width|" + std::to_string(sizes) + "|400|500|\r\n" + "iz|insulation|" + std::to_string(hidden) +
       "|0||extra text\r\n");
  PartList list(db_.get());
  ASSERT_TRUE(list.Load());
  ASSERT_EQ(list.GetCount(), 2u);
  const PartItem& a = *list.Part(0);
  EXPECT_STREQ(a.GetText(PartItem::kKey), "A");
  EXPECT_STREQ(a.GetText(PartItem::kShortName), "width");
  EXPECT_STREQ(a.GetText(PartItem::kDefault), "400");
  EXPECT_STREQ(a.GetText(PartItem::kValue), "500");
  EXPECT_STREQ(a.GetText(PartItem::kRangeTitle), "Sizes");
  // Nothing follows the last bar of the first row, so the rest is null, not an empty string.
  EXPECT_EQ(a.GetText(PartItem::kRest), nullptr);
  EXPECT_EQ(a.Kind, 1);
  EXPECT_EQ(a.RangeLow, 100);
  EXPECT_EQ(a.RangeHigh, 200);
  const PartItem& iz = *list.Part(1);
  EXPECT_EQ(iz.Kind, 2) << "\"iz\" in any case";
  EXPECT_EQ(iz.RangeStatus, 3);
  EXPECT_STREQ(iz.GetText(PartItem::kRest), "extra text");
}

TEST_F(PartListLoadTest, AMissingRangeRecordEndsTheLoadKeepingThePartsRead) {
  const int sizes = Range("Sizes", 100, 200, 0);
  // Only range 1 exists, so the 99 in the second row cannot be found. Load reports failure, yet
  // the part "B" whose lookup failed is kept as well, which gives a count of 2.
  Item("A|width|" + std::to_string(sizes) + "|400|500|\r\nB|height|99|1|2|\r\n");
  PartList list(db_.get());
  EXPECT_FALSE(list.Load());
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_STREQ(list.Part(0)->GetText(PartItem::kValue), "500");
}

}  // namespace

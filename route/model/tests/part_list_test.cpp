// Part lists: the last-used values in their keyed record files, the range check and the look-ups.
#include "route/part_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_api/keyed_record_file.h"
#include "support/temp_dir.h"

namespace {

using qor::test::TempDir;

BSTR Id(const std::string& text) { return SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size())); }

class PartListTest : public ::testing::Test {
 protected:
  PartListTest() { list_.DataFolder = folder_.path() + "/"; }
  PartItem& Add(const char* key, const char* value, std::int32_t status = 0, double low = 0, double high = 0) {
    auto part = std::make_unique<PartItem>();
    PartItem& p = *part;
    p.SetText(PartItem::kKey, key);
    p.SetText(PartItem::kValue, value);
    p.SetText(PartItem::kDefault, "1");
    p.RangeStatus = status;
    p.RangeLow = low;
    p.RangeHigh = high;
    EXPECT_TRUE(list_.AddTail(std::move(part)));
    return p;
  }
  std::string Value(const char* key) {
    char buffer[32] = {};
    return list_.GetTextById(key, buffer, sizeof buffer) ? buffer : "(none)";
  }

  TempDir folder_;
  PartList list_{nullptr};
};

TEST_F(PartListTest, SavingWritesOneRecordOfTheRememberedParts) {
  Add("d", "160");
  Add("x", "7", 1);  // not remembered
  Add("L", "500");
  ASSERT_TRUE(list_.SaveLast(Id("VPH0000-0006")));
  const std::string bytes = folder_.Read("PP_LastV.dat");
  EXPECT_EQ(bytes, std::string("\x1C\xC0\xC0\x00", 4) + "VPH0000-0006" + "d|160|L|500|");
}

TEST_F(PartListTest, LoadingRestoresTheRememberedValuesInOrder) {
  Add("d", "160");
  Add("x", "7", 2);
  Add("L", "500");
  ASSERT_TRUE(list_.SaveLast(Id("VPS0100-0001")));
  list_.Part(0)->SetText(PartItem::kValue, "100");
  list_.Part(1)->SetText(PartItem::kValue, "9");
  list_.Part(2)->SetText(PartItem::kValue, "0");
  ASSERT_TRUE(list_.LoadLast(Id("VPS0100-0001")));
  EXPECT_EQ(Value("d"), "160");
  EXPECT_EQ(Value("x"), "9") << "a part left out of the file is not read either";
  EXPECT_EQ(Value("L"), "500");
  EXPECT_TRUE(list_.LoadLast(Id("VPS0100-0002"))) << "no record: nothing changes";
  EXPECT_EQ(Value("d"), "160");
}

TEST_F(PartListTest, LoadingStopsWithFalseAtAKeyThatNoLongerMatches) {
  KeyedRecordFile file;
  ASSERT_TRUE(file.Open(list_.LastUsedPath("VPH0000-0001")));
  ASSERT_TRUE(file.WriteText("VPH0000-0001", "A|400|C|99|B|200|"));
  file.Close();
  Add("A", "1");
  Add("B", "2");
  EXPECT_FALSE(list_.LoadLast(Id("VPH0000-0001")));
  EXPECT_EQ(Value("A"), "400") << "values taken so far stay";
  EXPECT_EQ(Value("B"), "2");
}

TEST_F(PartListTest, AFileThatCannotBeOpenedFailsBothWays) {
  Add("d", "160");
  list_.DataFolder = folder_.path() + "/missing/";
  EXPECT_FALSE(list_.SaveLast(Id("VPH0000-0006")));
  EXPECT_FALSE(list_.LoadLast(Id("VPH0000-0006")));
  PartList empty(nullptr);
  empty.DataFolder = list_.DataFolder;
  EXPECT_TRUE(empty.LoadLast(Id("VPH0000-0006"))) << "no parts: nothing to load";
}

TEST_F(PartListTest, ATextTooLongForTheRecordIsRefused) {
  Add("d", std::string(256, '9').c_str());
  EXPECT_FALSE(list_.SaveLast(Id("VPH0000-0006")));
  EXPECT_TRUE(folder_.Read("PP_LastV.dat").empty());
}

// A "|" or a CR ends a field of the record: a value holding one (a size typed as "200|") would come back as other
// fields, cut, or make the whole record unreadable. It is refused, and the record stored before stays as it was.
TEST_F(PartListTest, AValueHoldingAFieldEndIsRefusedAndTheStoredRecordKept) {
  PartItem& d = Add("d", "160");
  Add("L", "500");
  ASSERT_TRUE(list_.SaveLast(Id("VPH0000-0006")));
  for (const char* refused : {"200|", "|", "2|0|0", "200\r", "\r\n"}) {
    d.SetText(PartItem::kValue, refused);
    EXPECT_FALSE(list_.SaveLast(Id("VPH0000-0006"))) << refused;
  }
  d.SetText(PartItem::kValue, "1");
  EXPECT_TRUE(list_.LoadLast(Id("VPH0000-0006")));
  EXPECT_EQ(Value("d"), "160");
  EXPECT_EQ(Value("L"), "500");
}

// A record may hold up to the file's record size: 12 parts of 200-character values make 12 x (2 + 1 + 200 + 1) =
// 2448 bytes of data, more than a fixed buffer of 2048 took. Every value loads whole.
TEST_F(PartListTest, ARecordLongerThanTwoKilobytesLoadsWhole) {
  std::vector<PartItem*> parts;
  for (int i = 0; i < 12; ++i) {
    const std::string key = "k" + std::string(1, static_cast<char>('a' + i));
    parts.push_back(&Add(key.c_str(), std::string(200, static_cast<char>('0' + i % 10)).c_str()));
  }
  ASSERT_TRUE(list_.SaveLast(Id("VPH0000-0006")));
  for (PartItem* part : parts) part->SetText(PartItem::kValue, "changed");
  EXPECT_TRUE(list_.LoadLast(Id("VPH0000-0006")));
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(parts[static_cast<std::size_t>(i)]->GetText(PartItem::kValue),
              std::string(200, static_cast<char>('0' + i % 10)))
        << i;
  }
}

// The ID as the database hands it over is the record's key, whole: one holding a NUL finds the record stored under
// it, not that of the ID cut at the NUL.
TEST_F(PartListTest, AnIdHoldingANulFindsItsOwnRecord) {
  PartItem& d = Add("d", "160");
  const std::string cut = "VPH0000-0006";
  const std::string whole = cut + std::string(1, '\0') + "x";
  ASSERT_TRUE(list_.SaveLast(Id(cut)));
  d.SetText(PartItem::kValue, "250");
  ASSERT_TRUE(list_.SaveLast(Id(whole)));
  d.SetText(PartItem::kValue, "1");
  EXPECT_TRUE(list_.LoadLast(Id(whole)));
  EXPECT_EQ(Value("d"), "250");
  EXPECT_TRUE(list_.LoadLast(Id(cut)));
  EXPECT_EQ(Value("d"), "160");
}

TEST_F(PartListTest, ValuesOutsideTheRangeAreRefusedUnlessTheRangeIsNotChecked) {
  Add("A", "150", 0, 100, 200);
  Add("B", "150", 4, 100, 200);
  Add("C", "150", 8, 100, 200);
  EXPECT_FALSE(list_.SetValues({"A", "B", "C", "missing"}, {"250", "250", "250", "1"}));
  EXPECT_EQ(Value("A"), "150");
  EXPECT_EQ(Value("B"), "250");
  EXPECT_EQ(Value("C"), "250");
  EXPECT_TRUE(list_.SetValues({"A"}, {"200"}));
  EXPECT_EQ(Value("A"), "200");
  EXPECT_EQ(list_.Find("A")->Kind, 1) << "SetValues leaves the kind";
  EXPECT_TRUE(list_.SetValue("A", "120"));
  EXPECT_EQ(list_.Find("A")->Kind, 2);
  EXPECT_EQ(list_.Find("a"), nullptr) << "keys compare with case";
}

TEST_F(PartListTest, TheCurrentValueFallsBackToTheDefault) {
  Add("d", "");
  Add("L", "2500.00");
  EXPECT_EQ(Value("d"), "1");
  char small[3] = {};
  ASSERT_TRUE(list_.GetTextById("L", small, sizeof small));
  EXPECT_STREQ(small, "25");
  EXPECT_FALSE(list_.GetTextById("missing", small, sizeof small));
}

TEST(PartItem, TheRangeComesFromAListOrTheRecord) {
  PartItem part;
  part.RangeLow = 10;
  part.RangeHigh = 20;
  double low = 0;
  double high = 0;
  EXPECT_TRUE(part.GetRange("125|80|100", low, high));
  EXPECT_EQ(low, 80);
  EXPECT_EQ(high, 125);
  EXPECT_TRUE(part.GetRange(nullptr, low, high));
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 20);
}

}  // namespace

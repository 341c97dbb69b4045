// The parameter text codec: a table taken out of the whole text in normal form, the rows the grid shows, and the
// table written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameter_table.h"

namespace qor::manager {
namespace {

struct ExtractCase {
  const char* name;
  std::string text;
  int index;
  std::string table;
};

const std::string kTwoTables =
    "2\r\nA1\r\n1\r\n1\r\n#A/#B\r\nA2\r\n2\r\n2\r\n#d\r\n"
    "1\r\nB1\r\n3\r\n3\r\n#DN\r\n";

class ExtractTest : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractTest, GivesTheTableInNormalForm) {
  EXPECT_EQ(ParameterTable::Extract(GetParam().text, GetParam().index), GetParam().table);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractTest,
    ::testing::Values(
        ExtractCase{"EmptyText", "", 0, "0\r\n"}, ExtractCase{"EmptyTextD", "", 3, "0\r\n"},
        ExtractCase{"FirstOfTwo", kTwoTables, 0, "2\r\nA1\r\n1\r\n1\r\n#A/#B\r\nA2\r\n2\r\n2\r\n#d\r\n"},
        ExtractCase{"SecondOfTwo", kTwoTables, 1, "1\r\nB1\r\n3\r\n3\r\n#DN\r\n"},
        ExtractCase{"PastTheEnd", kTwoTables, 2, "0\r\n"},
        // Count 2 with one entry and nothing after it: the second entry takes the defaults.
        ExtractCase{"CountTwoOneEntry", "2\r\nn\r\n2\r\n3\r\nt\r\n", 0,
                    "2\r\nn\r\n2\r\n3\r\nt\r\n\r\n1\r\n4\r\n\r\n"},
        ExtractCase{"CountTwoOneEntryNextTable", "2\r\nn\r\n2\r\n3\r\nt\r\n", 1, "0\r\n"},
        // Kinds are not limited here; empty numbers and kinds take 1 and 4.
        ExtractCase{"KindsKept", "2\r\na\r\n1\r\n7\r\n\r\nb\r\n1\r\n0\r\n\r\n", 0,
                    "2\r\na\r\n1\r\n7\r\n\r\nb\r\n1\r\n0\r\n\r\n"},
        ExtractCase{"EmptyNumberAndKind", "1\r\nn\r\n\r\n\r\nt\r\n", 0, "1\r\nn\r\n1\r\n4\r\nt\r\n"},
        ExtractCase{"ZeroCount", "0\r\n1\r\nx\r\n1\r\n1\r\ny\r\n", 1, "1\r\nx\r\n1\r\n1\r\ny\r\n"},
        // A line ends at LF: a bare LF is a line end, and a last line without one is taken whole.
        ExtractCase{"BareLineFeeds", "1\nn\n2\n1\nt\n1\nb\n3\n2\nu", 0, "1\r\nn\r\n2\r\n1\r\nt\r\n"},
        ExtractCase{"BareLineFeedsSecond", "1\nn\n2\n1\nt\n1\nb\n3\n2\nu", 1, "1\r\nb\r\n3\r\n2\r\nu\r\n"},
        ExtractCase{"NoCountLine", "x\r\n", 0, "0\r\n"}),
    [](const ::testing::TestParamInfo<ExtractCase>& info) { return std::string(info.param.name); });

TEST(ParameterTableTest, ABrokenCountIsBelievedOnlyUpToTheLimit) {
  const std::string table = ParameterTable::Extract("4294967295\r\nn\r\n", 0);
  EXPECT_EQ(table.substr(0, table.find('\r')), std::to_string(ParameterTable::kMaxEntries));
  EXPECT_EQ(ParameterTable::Read(table, ParameterTable::kMaxEntries + 1).size(), ParameterTable::kMaxEntries + 1);
  // Skipping a table with such a count ends at the end of the text.
  EXPECT_EQ(ParameterTable::Extract("4294967295\r\nn\r\n", 1), "0\r\n");
}

struct ReadCase {
  const char* name;
  std::string table;
  std::size_t rows;
  std::vector<ParameterRow> read;
};

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, GivesTheGridsRows) { EXPECT_EQ(ParameterTable::Read(GetParam().table, GetParam().rows), GetParam().read); }

const std::string kFiveEntries =
    "5\r\na\r\n1\r\n1\r\nta\r\nb\r\n2\r\n2\r\ntb\r\nc\r\n3\r\n3\r\ntc\r\nd\r\n1\r\n4\r\ntd\r\ne\r\n1\r\n1\r\nte\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTest,
    ::testing::Values(
        ReadCase{"ThreePartsOfFive", kFiveEntries, 3, {{"a", 1, 1, "ta"}, {"b", 2, 2, "tb"}, {"c", 3, 3, "tc"}}},
        ReadCase{"MoreRowsThanEntries", "1\r\na\r\n2\r\n3\r\nt\r\n", 2, {{"a", 2, 3, "t"}, {"", 1, 4, ""}}},
        ReadCase{"KindsSevenAndZero", "2\r\na\r\n1\r\n7\r\n\r\nb\r\n1\r\n0\r\n\r\n", 2, {{"a", 1, 4, ""}, {"b", 1, 4, ""}}},
        ReadCase{"NumberOutsideTheChoices", "2\r\na\r\n4\r\n1\r\n\r\nb\r\n0\r\n2\r\n\r\n", 2, {{"a", 1, 1, ""}, {"b", 1, 2, ""}}},
        ReadCase{"EmptyTable", "0\r\n", 1, {{"", 1, 4, ""}}},
        ReadCase{"NoRows", kFiveEntries, 0, {}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(ParameterTableTest, WritesTheRowsWithTheirCount) {
  EXPECT_EQ(ParameterTable::Write({}), "0\r\n");
  EXPECT_EQ(ParameterTable::Write({{"#A/#B", 1, 1, "A"}, {"", 3, 0, ""}}), "2\r\n#A/#B\r\n1\r\n1\r\nA\r\n\r\n3\r\n0\r\n\r\n");
  // Three parts of a table of five: the table written holds three entries.
  const std::string table = ParameterTable::Write(ParameterTable::Read(kFiveEntries, 3));
  EXPECT_EQ(table, "3\r\na\r\n1\r\n1\r\nta\r\nb\r\n2\r\n2\r\ntb\r\nc\r\n3\r\n3\r\ntc\r\n");
  EXPECT_EQ(ParameterTable::Extract(table, 0), table) << "a written table is in normal form";
}

}  // namespace
}  // namespace qor::manager

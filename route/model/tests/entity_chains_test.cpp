/*
 * Checks the builders of text, insert, line and polyline chains against tables of expected rows.
 * Each table entry pairs a builder call with its rows, and one parameterised test runs the call,
 * dumps the chain and compares, so the order of the nodes counts as much as their values. Separate
 * tests cover how a negative colour is stored and what a null point gives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain_dump.h"
#include "route/entity_chains.h"

namespace {

using qor::route::test::DumpChain;
using Rows = std::vector<std::string>;

const double kStart[3] = {1.0, 2.0, 0.0};
const double kEnd[3] = {11.0, 2.0, 0.5};

// build is a plain function pointer, so the lambdas in the table can capture nothing. name becomes
// part of the test's name and must be unique and made of letters, digits or underscores.
struct ChainCase {
  const char* name;
  ResbufChain (*build)();
  Rows rows;
};

// The optional records show in pairs of cases. The text's last arguments 1, 2, 3 become 72, 73 and
// 62, with the position repeated in 11; with -1, 0, -1 all four are gone. A null or empty layer
// drops 8, and a null linetype drops 48 too, although a scale of 20 is passed.
const ChainCase kChainCases[] = {
    {"TextAligned",
     [] { return BuildTextEntity("A-1", 2.5, 0.8, 0.0, 10.0, 20.0, "LABELS", "STANDARD", 1, 2, 3); },
     {"0 TEXT", "100 AcDbEntity", "8 LABELS", "62 3", "100 AcDbText", "10 10,20,0", "40 2.5", "41 0.8", "50 0",
      "7 STANDARD", "1 A-1", "72 1", "11 10,20,0", "100 AcDbText", "73 2"}},
    {"TextWithoutAlignmentLayerOrColour",
     [] { return BuildTextEntity("B", 1.0, 1.0, 1.5, 3.0, 4.0, "", "ISO", -1, 0, -1); },
     {"0 TEXT", "100 AcDbEntity", "100 AcDbText", "10 3,4,0", "40 1", "41 1", "50 1.5", "7 ISO", "1 B",
      "100 AcDbText"}},
    {"Insert",
     [] { return BuildInsertEntity("*U5", kStart, 1.0, -1.0, 1.0, 0.25, 256, "DUCTS"); },
     {"0 INSERT", "100 AcDbEntity", "62 256", "8 DUCTS", "100 AcDbBlockReference", "2 *U5", "10 1,2,0", "41 1",
      "42 -1", "43 1", "50 0.25"}},
    {"InsertWithoutNameOrLayer",
     [] { return BuildInsertEntity("", kStart, 2.0, 2.0, 2.0, 0.0, 7, nullptr); },
     {"0 INSERT", "100 AcDbEntity", "62 7", "100 AcDbBlockReference", "10 1,2,0", "41 2", "42 2", "43 2", "50 0"}},
    {"LineWithLinetype",
     [] { return BuildLineEntity(kStart, kEnd, "AXES", "DASHED", 20.0); },
     {"0 LINE", "100 AcDbEntity", "8 AXES", "6 DASHED", "48 20", "100 AcDbLine", "10 1,2,0", "11 11,2,0.5"}},
    {"LinePlain",
     [] { return BuildLineEntity(kStart, kEnd, nullptr, nullptr, 20.0); },
     {"0 LINE", "100 AcDbEntity", "100 AcDbLine", "10 1,2,0", "11 11,2,0.5"}},
    {"Polyline",
     [] { return BuildPolylineEntity(kStart, kEnd, "AXES", "CENTER", 0.5); },
     {"0 LWPOLYLINE", "100 AcDbEntity", "8 AXES", "6 CENTER", "48 0.5", "100 AcDbPolyline", "90 2", "10 1,2,0",
      "10 11,2,0.5"}},
};

class EntityChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(EntityChainTest, BuildsTheRecordsInOrder) {
  const ResbufChain chain = GetParam().build();
  // Stops at a null chain, which would otherwise only show as an empty list of rows.
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(DumpChain(chain.get()), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Builders, EntityChainTest, ::testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EntityChains, ANegativeColourNumberIsKeptSignExtended) {
  const ResbufChain chain = BuildInsertEntity("B", kStart, 1, 1, 1, 0, -2, "");
  ASSERT_NE(chain, nullptr);
  // The colour is the third node, after 0 and 100. Both widths must read -2: were only 16 bits
  // written over zeros, the 32-bit value would be 65534.
  EXPECT_EQ(chain->next->next->code, 62);
  EXPECT_EQ(chain->next->next->value.int32, -2);
  EXPECT_EQ(chain->next->next->value.int16, -2);
}

TEST(EntityChains, AMissingPointBuildsNothing) {
  EXPECT_EQ(BuildLineEntity(nullptr, kEnd, "A", nullptr, 1.0), nullptr);
  EXPECT_EQ(BuildInsertEntity("B", nullptr, 1, 1, 1, 0, 7, ""), nullptr);
}

}  // namespace

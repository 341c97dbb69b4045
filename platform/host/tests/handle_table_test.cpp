// The drawing's handle table answers as a map of handles would, through runs of handles added and taken out in
// any order (entries moved back into the gaps a removal leaves, growth while full of them), with the handles a
// drawing holds at its edges: 0 and the largest.
#include "host/handle_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace qor::host {
namespace {

using Handle = HandleTable::Handle;

// Every handle of `expected` is found with its number, and the ones in `absent` are not.
void ExpectSame(const HandleTable& table, const std::unordered_map<Handle, std::size_t>& expected,
                const std::vector<Handle>& absent) {
  ASSERT_EQ(table.size(), expected.size());
  for (const auto& [handle, value] : expected) {
    const std::size_t* found = table.Find(handle);
    ASSERT_NE(found, nullptr) << handle;
    EXPECT_EQ(*found, value) << handle;
  }
  for (const Handle handle : absent) {
    if (expected.count(handle) == 0) {
      EXPECT_FALSE(table.Contains(handle)) << handle;
    }
  }
}

TEST(HandleTable, AnswersAsAMapThroughRandomAddsAndRemovals) {
  std::mt19937_64 random(20261216);
  HandleTable table;
  std::unordered_map<Handle, std::size_t> expected;
  std::vector<Handle> seen;
  // Handles mostly in runs from a counter, as a drawing hands them out, some anywhere, and the edges.
  Handle next = 0x100;
  const auto pick = [&]() -> Handle {
    switch (random() % 8) {
      case 0:
        return random();
      case 1:
        return seen.empty() ? 0 : seen[random() % seen.size()];
      case 2:
        return random() % 2 == 0 ? 0 : ~Handle{0};
      default:
        return next++;
    }
  };
  for (int round = 0; round < 60000; ++round) {
    const Handle handle = pick();
    seen.push_back(handle);
    if (random() % 3 == 0) {
      // Out, from the ones in the table mostly.
      const Handle gone = random() % 4 != 0 ? seen[random() % seen.size()] : handle;
      EXPECT_EQ(table.Erase(gone), expected.erase(gone) == 1) << "round " << round;
    } else {
      const std::size_t value = random() % 4 == 0 ? static_cast<std::size_t>(-1) : random() % 100000;
      table.Insert(handle, value);
      expected.emplace(handle, value);  // a handle in the table keeps its number, as emplace keeps it
    }
    if (round % 5000 == 0) ExpectSame(table, expected, seen);
  }
  ExpectSame(table, expected, seen);
  // Everything out again: the table is empty and answers so.
  for (const Handle handle : seen) table.Erase(handle);
  EXPECT_EQ(table.size(), 0u);
  for (const Handle handle : seen) EXPECT_FALSE(table.Contains(handle));
}

TEST(HandleTable, AnswersAsAMapWhileSmall) {
  // At most 11 handles in the first 16 slots: runs of entries reach over the table's end and back to its start,
  // and a removal moves entries back across it.
  std::mt19937_64 random(7);
  HandleTable table;
  std::unordered_map<Handle, std::size_t> expected;
  std::vector<Handle> all;
  for (Handle handle = 0; handle < 40; ++handle) all.push_back(handle);
  for (int round = 0; round < 20000; ++round) {
    const Handle handle = random() % 40;
    if (expected.size() >= 11 || random() % 2 == 0) {
      EXPECT_EQ(table.Erase(handle), expected.erase(handle) == 1) << "round " << round;
    } else {
      table.Insert(handle, static_cast<std::size_t>(round));
      expected.emplace(handle, static_cast<std::size_t>(round));
    }
    ExpectSame(table, expected, all);
  }
}

TEST(HandleTable, KeepsItsEntriesAcrossAReserveAndANumberChanged) {
  HandleTable table;
  EXPECT_EQ(table.Find(0x100), nullptr);
  EXPECT_FALSE(table.Erase(0x100));
  for (Handle handle = 0x100; handle < 0x200; ++handle) table.Insert(handle, static_cast<std::size_t>(handle * 2));
  table.Reserve(100000);
  ASSERT_EQ(table.size(), 0x100u);
  for (Handle handle = 0x100; handle < 0x200; ++handle) ASSERT_EQ(*table.Find(handle), handle * 2);
  *table.Find(0x150) = 7;
  table.Insert(0x150, 9);  // already there: keeps 7
  EXPECT_EQ(*table.Find(0x150), 7u);
}


// Where new handles come from: above every handle seen while there is one, then the lowest free one; never 0, never
// one in use or held, never past the top. Each row gives the handles in use and held and the handles expected, in
// order, with the seed after them.
TEST(HandleSpace, GivesFreeHandlesAndNeverWraps) {
  constexpr Handle kTop = HandleSpace::kTop;
  struct Row {
    const char* what;
    Handle reserved;  // the highest handle seen (0 for none)
    std::vector<Handle> inUse, held;
    std::vector<Handle> given;
    Handle seed;
  } rows[] = {
      {"above every handle seen", 0x2F, {0x30}, {0x32}, {0x31, 0x33, 0x34}, 0x35},
      {"up to the top, then the lowest free", kTop - 2, {kTop, 1, 3}, {2}, {kTop - 1, 4, 5}, kTop},
      {"the top seen: the lowest free at once", kTop, {1, 2}, {4}, {3, 5}, kTop},
      {"nothing seen: from 1 on", 0, {}, {}, {1, 2}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    HandleSpace space;
    space.Reserve(row.reserved);
    for (Handle handle : row.held) space.Hold(handle);
    auto inUse = [&](Handle handle) {
      return std::find(row.inUse.begin(), row.inUse.end(), handle) != row.inUse.end();
    };
    std::vector<Handle> given;
    for (std::size_t i = 0; i < row.given.size(); ++i) given.push_back(space.Take(inUse));
    EXPECT_EQ(given, row.given);
    EXPECT_EQ(space.seed(), row.seed);
  }
}

}  // namespace
}  // namespace qor::host

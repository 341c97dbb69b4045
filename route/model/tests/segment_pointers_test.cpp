/*
 * Checks a list of segment pointers that holds two in itself and takes heap room for more. Each
 * test makes its pointers from the addresses of a local array of eight chars, so that array has to
 * outlive the lists built on it. Contents are compared through vectors filled by iteration, which
 * checks order as well as membership.
 */
#include "route/segment_pointers.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Distinct pointers that are never dereferenced.
RouteSegment* At(std::array<char, 8>& places, std::size_t i) { return reinterpret_cast<RouteSegment*>(&places[i]); }

std::vector<RouteSegment*> Listed(const SegmentPointers& list) { return {list.begin(), list.end()}; }

// The count may be at most 8, the number of places; the tests ask for no more than 6.
SegmentPointers Holding(std::array<char, 8>& places, std::size_t count) {
  SegmentPointers list;
  for (std::size_t i = 0; i < count; ++i) list.push_back(At(places, i));
  return list;
}

TEST(SegmentPointers, KeepsTwoInItselfAndGrowsBeyond) {
  std::array<char, 8> places{};
  SegmentPointers list;
  EXPECT_TRUE(list.empty());
  list.reserve(2);
  EXPECT_EQ(list.capacity(), 2u) << "two need no room beyond the list's own";
  list.push_back(At(places, 0));
  list.push_back(At(places, 1));
  EXPECT_EQ(list.capacity(), 2u);
  // The third pointer outgrows the list's own two places and the room doubles to 4; the fifth
  // doubles it again to 8.
  list.push_back(At(places, 2));
  EXPECT_EQ(list.capacity(), 4u);
  list.push_back(At(places, 3));
  list.push_back(At(places, 4));
  EXPECT_EQ(list.capacity(), 8u);
  EXPECT_EQ(Listed(list), (std::vector<RouteSegment*>{At(places, 0), At(places, 1), At(places, 2), At(places, 3),
                                                      At(places, 4)}));
  EXPECT_EQ(list[3], At(places, 3));
  list.back() = nullptr;
  list.pop_back();
  EXPECT_EQ(list.size(), 4u);
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.capacity(), 8u) << "clearing keeps the room, as a vector does";
  SegmentPointers reserved;
  // A fresh list is needed here: reserving gives exactly the 5 asked for, where growth by pushing
  // goes 2, 4, 8.
  reserved.reserve(5);
  EXPECT_EQ(reserved.capacity(), 5u);
}

// Copies, moves and exchanges between lists held in themselves (up to two) and on the heap, in every pairing.
TEST(SegmentPointers, CopiesMovesAndSwapsKeepEveryPointerInOrder) {
  std::array<char, 8> places{};
  for (std::size_t a : {0u, 1u, 2u, 3u, 6u}) {
    for (std::size_t b : {0u, 2u, 5u}) {
      SCOPED_TRACE(testing::Message() << a << " and " << b << " pointers");
      const SegmentPointers first = Holding(places, a);
      const SegmentPointers second = Holding(places, b);
      const std::vector<RouteSegment*> firstListed = Listed(first), secondListed = Listed(second);

      SegmentPointers copy(first);
      EXPECT_EQ(Listed(copy), firstListed);
      // The copy already holds the first list's pointers, so assignment has to replace them, not
      // add to them.
      copy = second;
      EXPECT_EQ(Listed(copy), secondListed);
      EXPECT_EQ(Listed(second), secondListed) << "the copied list is left as it was";

      SegmentPointers moved(std::move(copy));
      EXPECT_EQ(Listed(moved), secondListed);
      EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
      SegmentPointers target(first);
      target = std::move(moved);
      EXPECT_EQ(Listed(target), secondListed);

      SegmentPointers x(first), y(second);
      x.swap(y);
      EXPECT_EQ(Listed(x), secondListed);
      EXPECT_EQ(Listed(y), firstListed);
      x.swap(x);
      EXPECT_EQ(Listed(x), secondListed) << "a list exchanged with itself stays as it is";
      // Place 7 is in neither list, since they use places 0 to 5 at most. With b = 2 this push
      // also takes the swapped list from its own room to the heap.
      x.push_back(At(places, 7));
      EXPECT_EQ(x.size(), b + 1);
      EXPECT_EQ(x.back(), At(places, 7));
    }
  }
}

}  // namespace

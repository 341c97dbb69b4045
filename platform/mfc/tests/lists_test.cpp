/*
 * Builds small linked lists and checks their order, positions and counts after adding, inserting,
 * removing and searching. Forward and Backward copy a list into a vector from either end, so that
 * one comparison shows whether the links in both directions agree. A POSITION stays usable while
 * its own node is in the list, which is what lets a walk remove entries as it goes. Lists of
 * pointers only borrow what they point to, and misuse such as reading from an empty list must end
 * in a framework exception.
 */
#include "mfc/lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework_exception.h"

namespace {

using qor::test::ThrowsFrameworkException;

std::vector<std::string> Forward(const CStringList& list) {
  std::vector<std::string> out;
  // GetNext returns the entry at pos and moves pos on, to null after the last entry, so the loop
  // needs no step of its own.
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out.emplace_back(list.GetNext(pos));
  return out;
}

std::vector<std::string> Backward(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) out.emplace_back(list.GetPrev(pos));
  return out;
}

using Texts = std::vector<std::string>;

TEST(CStringList, AddsAtBothEndsAndWalksBothWays) {
  CStringList list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddTail("b");
  list.AddTail("c");
  list.AddHead("a");
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(Forward(list), (Texts{"a", "b", "c"}));
  EXPECT_EQ(Backward(list), (Texts{"c", "b", "a"}));
  EXPECT_STREQ(list.GetHead(), "a");
  EXPECT_STREQ(list.GetTail(), "c");
}

TEST(CStringList, RemovingWhileWalkingKeepsTheWalkGoing) {
  CStringList list;
  for (const char* s : {"keep1", "drop1", "drop2", "keep2", "drop3"}) list.AddTail(s);
  std::vector<std::string> seen;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos to the following node, so the current node's position has to be kept for
    // RemoveAt. Removing pos instead would drop the wrong entry and break the walk.
    POSITION here = pos;
    const CString& value = list.GetNext(pos);
    // The text is copied out, and the prefix looked at, before RemoveAt, since value may refer
    // into the node that is about to go.
    seen.emplace_back(value);
    if (value.Find("drop") == 0) list.RemoveAt(here);
  }
  EXPECT_EQ(seen, (Texts{"keep1", "drop1", "drop2", "keep2", "drop3"}));
  EXPECT_EQ(Forward(list), (Texts{"keep1", "keep2"}));
  // Walking back as well shows that removal mended the backward links, with two neighbours dropped
  // in the middle and one at the tail.
  EXPECT_EQ(Backward(list), (Texts{"keep2", "keep1"}));
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_STREQ(list.GetTail(), "keep2");
}

TEST(CStringList, InsertsFindsAndIndexes) {
  CStringList list;
  POSITION b = list.AddTail("b");
  list.InsertBefore(b, "a");
  POSITION d = list.InsertAfter(b, "d");
  list.InsertBefore(d, "c");
  list.InsertAfter(nullptr, "e");   // a null position means the tail
  list.InsertBefore(nullptr, "0");  // ... or the head
  EXPECT_EQ(Forward(list), (Texts{"0", "a", "b", "c", "d", "e"}));

  EXPECT_EQ(list.Find("d"), d);
  EXPECT_EQ(list.Find("zz"), nullptr);
  list.AddTail("b");
  // A search with a start position begins after that node, so it passes over the first "b" and
  // finds the one just added at the tail.
  POSITION secondB = list.Find("b", b);
  ASSERT_NE(secondB, nullptr);
  EXPECT_NE(secondB, b);
  EXPECT_EQ(list.Find("b", secondB), nullptr);

  // The list is now 0, a, b, c, d, e, b. Index 3 is "c", and with seven entries index 7 is the
  // first one past the end.
  EXPECT_STREQ(list.GetAt(list.FindIndex(3)), "c");
  EXPECT_EQ(list.FindIndex(7), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
  list.SetAt(list.FindIndex(0), "zero");
  EXPECT_STREQ(list.GetHead(), "zero");
}

TEST(CStringList, RemovesFromTheEnds) {
  CStringList list;
  list.AddTail("a");
  list.AddTail("b");
  list.AddTail("c");
  EXPECT_STREQ(list.RemoveHead(), "a");
  EXPECT_STREQ(list.RemoveTail(), "c");
  EXPECT_STREQ(list.RemoveHead(), "b");
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetTailPosition(), nullptr);
  const CRuntimeClass* invalid = RUNTIME_CLASS(CInvalidArgException);
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { list.RemoveHead(); }));
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { list.GetTail(); }));
  // GetNext takes its position by reference in order to advance it, so a null literal cannot be
  // passed.
  POSITION none = nullptr;
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { list.GetNext(none); }));
  EXPECT_TRUE(ThrowsFrameworkException(invalid, [&] { list.RemoveAt(nullptr); }));
  // Usable again after being emptied.
  list.AddHead("x");
  EXPECT_EQ(Forward(list), (Texts{"x"}));
}

// Objects of this type start with the same id, so only their addresses tell them apart.
struct Node : CObject {
  int id = 0;
};

TEST(CPtrList, HoldsBorrowedPointersAndFindsByIdentity) {
  Node one, two;
  CObList objects;
  objects.AddTail(&one);
  objects.AddTail(&two);
  EXPECT_EQ(objects.GetAt(objects.Find(&two)), &two);
  objects.RemoveAll();  // the nodes go, the objects stay
  EXPECT_EQ(objects.GetCount(), 0);

  int values[3] = {};
  CPtrList pointers;
  for (int& v : values) pointers.AddTail(&v);
  // The third address was added last, so its position must be the tail.
  EXPECT_EQ(pointers.Find(&values[2]), pointers.GetTailPosition());
  EXPECT_EQ(pointers.Find(nullptr), nullptr);
  // The destructor frees the remaining nodes; the sanitizer checks there is no leak.
}

TEST(CList, GenericValuesWithTheirOwnEquality) {
  CList<int, int> numbers;
  for (int i = 1; i <= 5; ++i) numbers.AddTail(i * 10);
  POSITION pos = numbers.Find(30);
  ASSERT_NE(pos, nullptr);
  // GetAt gives a reference into the node, so the assignment changes the stored 30 to 33. Taking
  // away 10 and the tail 50 then leaves 20, 33, 40.
  numbers.GetAt(pos) = 33;
  numbers.RemoveAt(numbers.Find(10));
  numbers.RemoveAt(numbers.GetTailPosition());
  std::vector<int> out;
  for (POSITION p = numbers.GetHeadPosition(); p != nullptr;) out.push_back(numbers.GetNext(p));
  EXPECT_EQ(out, (std::vector<int>{20, 33, 40}));
}

}  // namespace

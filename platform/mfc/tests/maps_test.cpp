/*
 * Fills maps keyed by text or number and checks lookup, overwriting, removal and the order of a
 * walk. A walk starts at GetStartPosition and GetNextAssoc hands out one pair at a time while
 * moving the position on; for the text map the tests expect the order in which keys were first
 * added. Walk collects such a pass into a vector for comparison. Maps of pointers and objects only
 * borrow their values.
 */
#include "mfc/maps.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::pair<std::string, std::string>> Walk(const CMapStringToString& map) {
  std::vector<std::pair<std::string, std::string>> out;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key, value;
    map.GetNextAssoc(pos, key, value);
    out.emplace_back(key.GetString(), value.GetString());
  }
  return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(CMapStringToString, SetLookupAndOverwrite) {
  CMapStringToString map;
  CString value("untouched");
  EXPECT_FALSE(map.Lookup("missing", value));
  // A failed lookup must leave the output argument as it was, so a caller can preset a default.
  EXPECT_STREQ(value, "untouched");

  map.SetAt("DN", "100");
  map["SPEED"] = "2.5";
  map.SetAt("DN", "125");  // overwrites, keeps its place
  EXPECT_EQ(map.GetCount(), 2);
  ASSERT_TRUE(map.Lookup("DN", value));
  EXPECT_STREQ(value, "125");
  EXPECT_FALSE(map.Lookup("dn", value));  // keys are case-sensitive
  EXPECT_EQ(Walk(map), (Pairs{{"DN", "125"}, {"SPEED", "2.5"}}));

  // operator[] adds an empty value for a missing key.
  EXPECT_TRUE(map["NEW"].IsEmpty());
  EXPECT_EQ(map.GetCount(), 3);
}

TEST(CMapStringToString, RemovingTheCurrentEntryDuringAWalk) {
  CMapStringToString map;
  for (const char* k : {"a", "b", "c", "d", "e"}) map.SetAt(k, CString(k) + "!");
  std::vector<std::string> seen;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key, value;
    map.GetNextAssoc(pos, key, value);
    seen.emplace_back(key.GetString());
    // By now pos is already past this entry and key is a copy, so removal does not disturb the
    // walk. "b" tests an entry in the middle and "e" the last one, where pos is already null.
    if (key == "b" || key == "e") {
      EXPECT_TRUE(map.RemoveKey(key));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(Walk(map), (Pairs{{"a", "a!"}, {"c", "c!"}, {"d", "d!"}}));
  EXPECT_FALSE(map.RemoveKey("b"));
  map.SetAt("b", "again");  // a key added again goes to the end
  EXPECT_EQ(Walk(map), (Pairs{{"a", "a!"}, {"c", "c!"}, {"d", "d!"}, {"b", "again"}}));
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMapStringToPtr, ManyKeysStayConsistentWithAReferenceMap) {
  CMapStringToPtr map;
  // The requested size, 17, is below the 40 different keys used further down.
  map.InitHashTable(17);
  std::map<std::string, void*> reference;
  int slots[64] = {};
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 64; ++i) {
      // 7 and 40 share no factor, so the first 40 steps of a round reach each key once and the
      // other 24 repeat some of them.
      const std::string key = "K" + std::to_string((i * 7 + round) % 40);
      if ((i + round) % 5 == 0) {
        // Both maps must agree on whether the key was there. In round 0, i = 0 removes K0 before
        // it was ever set; in round 1, i = 4 removes K29, which round 0 set at i = 27.
        EXPECT_EQ(map.RemoveKey(key.c_str()) != FALSE, reference.erase(key) == 1) << key;
      } else {
        map.SetAt(key.c_str(), &slots[i]);
        reference[key] = &slots[i];
      }
    }
  }
  EXPECT_EQ(map.GetCount(), static_cast<INT_PTR>(reference.size()));
  std::map<std::string, void*> walked;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    CString key;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    // emplace reports false for a key it already holds, which would mean that the walk visited an
    // entry twice.
    EXPECT_TRUE(walked.emplace(key.GetString(), value).second) << "key seen twice: " << key;
  }
  EXPECT_EQ(walked, reference);
}

TEST(CMapWordToPtr, NumericKeys) {
  int a = 0, b = 0;
  CMapWordToPtr map;
  map.SetAt(1022, &a);
  map[7] = &b;
  void* found = nullptr;
  ASSERT_TRUE(map.Lookup(1022, found));
  EXPECT_EQ(found, &a);
  EXPECT_FALSE(map.Lookup(1023, found));
  EXPECT_TRUE(map.RemoveKey(7));
  EXPECT_EQ(map.GetCount(), 1);
}

struct Thing : CObject {};

TEST(CMapStringToOb, HoldsBorrowedObjects) {
  // The object lives on the stack, so a map that deleted its values would corrupt memory here.
  Thing thing;
  CMapStringToOb map;
  map.SetAt("thing", &thing);
  CObject* found = nullptr;
  ASSERT_TRUE(map.Lookup("thing", found));
  EXPECT_EQ(found, &thing);
  map.RemoveAll();  // leaves the object alone
}

}  // namespace

// Reading all of an item's connections at once gives what reading them one by one gives.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "info/item_data.h"

namespace {

// The connections read one by one, as the array was filled before it was read in one pass.
int OneByOne(const resbuf_16* chain, std::vector<ItemConnector>& connectors, int* kindValue) {
  connectors.clear();
  // The bound only stops a runaway loop: generated items hold at most nine 1010 points, so reading
  // ends long before 130.
  for (int i = 0; i < 130; ++i) {
    ItemConnector connector;
    // Any result but 1 ends the list, whether it means no further connection or an unusable chain.
    if (ReadItemConnector(chain, kindValue, i, connector) != 1) break;
    connectors.push_back(connector);
  }
  return static_cast<int>(connectors.size());
}

// Exact comparison without a tolerance: both ways of reading must give the same doubles, not
// merely close ones.
bool Same(const InfoPoint& a, const InfoPoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The size goes through strcmp, so bytes behind its terminator do not count.
bool Same(const ItemConnector& a, const ItemConnector& b) {
  return Same(a.point, b.point) && Same(a.direction, b.direction) && std::strcmp(a.size, b.size) == 0 &&
         a.code1 == b.code1 && a.code2 == b.code2 && a.letter == b.letter;
}

// Builds a chain node by node and owns it: the destructor releases everything from the head, so
// the pointer from get() must not outlive the maker. Do not copy a maker, since tail_ may point
// into the object itself and both copies would release the same nodes.
class ChainMaker {
 public:
  ~ChainMaker() { ReleaseResbufs(head_); }
  void Text(int code, const std::string& text) { Append(ResbufNewString(code, text.c_str())); }
  void Int(int code, int value) { Append(ResbufNewInt(code, value)); }
  void Real(int code, double value) { Append(ResbufNewReal(code, value)); }
  void Point(int code, const InfoPoint& point) { Append(ResbufNewPoint(code, point)); }
  const resbuf_16* get() const { return head_; }

 private:
  // tail_ holds the address of the link to fill next: head_ at first, then the last node's next.
  // The first node thus needs no special case.
  void Append(resbuf_16* node) {
    *tail_ = node;
    tail_ = &node->next;
  }
  resbuf_16* head_ = nullptr;
  resbuf_16** tail_ = &head_;
};

// A "_PTS" text: groups of a count and four lines a record, cut short now and then.
std::string PtsText(std::mt19937& random) {
  std::string text;
  const int groups = std::uniform_int_distribution<int>(1, 2)(random);
  for (int g = 0; g < groups; ++g) {
    // A count of -1 or 0 is written as a line of its own with no records after it, which tests
    // counts that announce nothing.
    const int count = std::uniform_int_distribution<int>(-1, 5)(random);
    text += std::to_string(count) + "\n";
    for (int r = 0; r < count; ++r) {
      // For a count of 2 the group reads "2", "DN100", "0", "0", "A", "DN150", "1", "2", "B", one
      // per line.
      text += "DN" + std::to_string(100 + 50 * r) + "\n" + std::to_string(r) + "\n" + std::to_string(2 * r) + "\n";
      text += std::string(1, "ABCabc"[r % 6]) + "\n";
    }
  }
  // About one text in four is cut at a random length from 0 up to its full size, so a cut can fall
  // inside a record or even inside a number.
  if (random() % 4 == 0) text.resize(random() % (text.size() + 1));
  // Half of the texts that end in a line break lose it, so the last line is also read when only
  // the end of the text closes it.
  if (!text.empty() && text.back() == '\n' && random() % 2 == 0) text.pop_back();
  return text;
}

TEST(ItemConnectorsTest, AllAtOnceAsOneByOneOnGeneratedItems) {
  // The fixed seed repeats the same run with the same standard library; the distributions may give
  // other numbers under another one. The n in a failure message names the item.
  std::mt19937 random(89);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  auto real = [&] { return std::uniform_real_distribution<double>(-50.0, 50.0)(random); };
  for (int n = 0; n < 2000; ++n) {
    ChainMaker chain;
    // About 15 percent of the items are no insert at all, and half of the inserts are spelled in
    // lower case.
    chain.Text(0, chance(85) ? (chance(50) ? "INSERT" : "insert") : "LINE");
    chain.Text(8, "KAN");
    if (chance(80)) chain.Point(10, {real(), real(), real()});
    if (chance(60)) chain.Real(41, real());
    if (chance(60)) chain.Real(42, real());
    if (chance(60)) chain.Real(50, real());
    chain.Text(1001, "QOR_DATA");
    chain.Text(1000, "ZKA0000-0001");
    if (chance(80)) {
      chain.Text(1000, "_PTS");
      chain.Text(1000, PtsText(random));
    }
    if (chance(90)) {
      chain.Text(1001, chance(50) ? "QOR_INSPT" : "qor_inspt");
      if (chance(80)) chain.Int(1070, static_cast<int>(random() % 5));
      const int points = static_cast<int>(random() % 10);
      // Picks where a foreign node breaks the run of points. The value may equal points, and then
      // none is added, because the loop ends before reaching it.
      const int other = chance(20) ? static_cast<int>(random() % (points + 1)) : -1;
      for (int i = 0; i < points; ++i) {
        if (i == other) chain.Real(1040, 1.0);
        chain.Point(1010, {real(), real(), real()});
      }
      if (chance(30)) chain.Text(1001, "OTHER");
    }
    std::vector<ItemConnector> expected;
    std::vector<ItemConnector> got;
    // Both start from the same unlikely value, so a reader that sets the kind where the other
    // leaves it alone is noticed.
    int expectedKind = -7;
    int gotKind = -7;
    ASSERT_EQ(ReadItemConnectors(chain.get(), got, &gotKind), OneByOne(chain.get(), expected, &expectedKind)) << n;
    EXPECT_EQ(gotKind, expectedKind) << n;
    ASSERT_EQ(got.size(), expected.size()) << n;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], expected[i])) << n << " connection " << i;
  }
  // Starts with two elements to show that a null chain empties the vector and does not just return
  // 0.
  std::vector<ItemConnector> none(2);
  EXPECT_EQ(ReadItemConnectors(nullptr, none, nullptr), 0);
  EXPECT_TRUE(none.empty());
}

}  // namespace

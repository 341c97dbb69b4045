// The cut reads an item's data once and looks its keys up among the pairs; each look-up must find what
// ItemDataGetValue, walking the chain for every key, finds. Generated chains mix several "QOR_DATA" blocks, other
// applications' data, matrix markers in the item ID's place, keys in either case, a key named "ID" and texts
// left null.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "cut/cut_item_data.h"
#include "host_api/resbuf_chain.h"
#include "info/item_data.h"

namespace {

class ChainMaker {
 public:
  void Text(int code, const char* text) {
    auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
    ASSERT_NE(node, nullptr);
    node->code = static_cast<std::int16_t>(code);
    node->value.text = text != nullptr ? DupString(text) : nullptr;
    Link(node);
  }
  void Number(int code, int value) {
    auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
    ASSERT_NE(node, nullptr);
    node->code = static_cast<std::int16_t>(code);
    node->value.int16 = static_cast<std::int16_t>(value);
    Link(node);
  }
  ResbufChain Take() { return std::move(chain_); }

 private:
  void Link(resbuf_16* node) {
    if (tail_ == nullptr) {
      chain_.reset(node);
    } else {
      tail_->next = node;
    }
    tail_ = node;
  }
  ResbufChain chain_;
  resbuf_16* tail_ = nullptr;
};

TEST(CutItemData, EachLookUpFindsWhatItemDataGetValueFinds) {
  const char* apps[] = {"QOR_DATA", "qor_data", "OTHER"};
  const char* texts[] = {"ID", "id", "L", "DN", "dn", "_SLOPE", "E@2x2", "Q@1x1", "A@0x3", "ZSA0000-0001", "3000",
                         "150", "", nullptr};
  const char* keys[] = {"ID", "id", "L", "DN", "dn", "_SLOPE", "E@2x2", "ZSA0000-0001", "3000", "missing", ""};
  std::mt19937 random(89);
  int found = 0;
  for (int serial = 0; serial < 3000; ++serial) {
    ChainMaker make;
    make.Text(0, "INSERT");
    make.Text(8, "KAN");
    const int blocks = static_cast<int>(random() % 4);
    for (int block = 0; block < blocks; ++block) {
      make.Text(1001, apps[random() % 3]);
      const int nodes = static_cast<int>(random() % 12);
      for (int i = 0; i < nodes; ++i) {
        if (random() % 6 == 0) {
          make.Number(1070, static_cast<int>(random() % 100));  // a node of another kind, passed over
        } else {
          make.Text(1000, texts[random() % std::size(texts)]);
        }
      }
    }
    const ResbufChain chain = make.Take();
    const CutItemData itemData(chain.get());
    for (const char* key : keys) {
      std::string walked = "<untouched>", looked = "<untouched>";
      const bool expected = ItemDataGetValue(chain.get(), key, walked) == 1;
      EXPECT_EQ(itemData.Get(key, looked), expected) << "chain " << serial << ", key " << key;
      EXPECT_EQ(looked, walked) << "chain " << serial << ", key " << key;
      found += expected ? 1 : 0;
    }
  }
  EXPECT_GT(found, 3000) << "the generated chains answer many of the keys";
}

}  // namespace

// The packed item data of a cut item's profile reference is what ItemDataCopy copies.
#include "cut/derived_item_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "host_api/resbuf_chain.h"
#include "info/item_data.h"

namespace {

// Flattens a chain into "code:value " pairs, so two chains can be compared, and shown on failure,
// as one string. A null text prints as "(null)", which keeps it apart from an empty one; a value
// of another kind is read as its int32 alone.
std::string Texts(const resbuf_16* chain) {
  std::string out;
  for (; chain != nullptr; chain = chain->next) {
    out += std::to_string(chain->code) + ":";
    if (ResbufKindOf(DxfValueType(chain->code)) == kResbufText) {
      out += chain->value.text != nullptr ? chain->value.text : "(null)";
    } else {
      out += std::to_string(chain->value.int32);
    }
    out += " ";
  }
  return out;
}

// The fixed seed repeats the same 1000 chains on each run, so the n in a failure message
// identifies the chain.
TEST(DerivedItemDataTest, AsItemDataCopyOnGeneratedChains) {
  const char* apps[] = {"QOR_DATA", "qor_data", "QOR_INSPT", "OTHER"};
  const char* ids[] = {"ZKA0000-0004", "ZKA0000-", "ZKA000-0", "Z@2x3", "", nullptr};
  std::mt19937 random(89);
  for (int n = 0; n < 1000; ++n) {
    std::vector<std::pair<int, const char*>> nodes = {{0, "INSERT"}, {8, "KAN"}};
    const int appCount = static_cast<int>(random() % 4);
    for (int a = 0; a < appCount; ++a) {
      nodes.emplace_back(1001, apps[random() % 4]);
      // About one application in five goes without the id text after its name.
      if (random() % 5 != 0) nodes.emplace_back(1000, ids[random() % 6]);
      const int values = static_cast<int>(random() % 6);
      for (int v = 0; v < values; ++v) nodes.emplace_back(random() % 8 == 0 ? 1070 : 1000, "_KEY");
      if (random() % 10 == 0) nodes.emplace_back(6000, "unknown");
    }
    resbuf_16* head = nullptr;
    resbuf_16** tail = &head;
    for (const auto& [code, text] : nodes) {
      resbuf_16* node = ResbufNewString(code, text);
      if (ResbufKindOf(DxfValueType(code)) != kResbufText) {
        // The number shares its storage with the text pointer, so the text is freed before 7
        // overwrites it.
        std::free(node->value.text);
        node->value.int32 = 7;
      }
      if (text == nullptr && code == 1000) {
        std::free(node->value.text);
        node->value.text = nullptr;
      }
      *tail = node;
      tail = &node->next;
    }
    ResbufChain expected(ItemDataCopy(head));
    const PackedChain got = DerivedItemData(head);
    EXPECT_EQ(got == nullptr, expected == nullptr) << n << ": " << Texts(head);
    EXPECT_EQ(Texts(got.get()), Texts(expected.get())) << n << ": " << Texts(head);
    // Released last, because the failure messages above still print the source chain.
    ReleaseResbufs(head);
  }
}

}  // namespace

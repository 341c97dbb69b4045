// A packed copy of a chain holds what a copy node by node holds.
#include "cut/packed_chain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "host_api/resbuf_chain.h"

namespace {

// A node as a chain of the host may hold it: the value of its code's kind, with stray bytes beyond that value.
resbuf_16* RandomNode(std::mt19937& random, int code) {
  auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
  node->code = static_cast<std::int16_t>(code);
  const std::uint32_t type = DxfValueType(code);
  switch (ResbufKindOf(type)) {
    case kResbufText: {
      const int length = static_cast<int>(random() % 12);
      std::string text(static_cast<std::size_t>(length), 'x');
      for (char& c : text) c = static_cast<char>('A' + random() % 26);
      node->value.text = random() % 10 == 0 ? nullptr : DupString(text.c_str());
      break;
    }
    case kResbufBinary: {
      const int length = static_cast<int>(random() % 6);
      unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
      node->value.binary.length = static_cast<std::int16_t>(length);
      node->value.binary.bytes = length > 0 && random() % 5 != 0 ? DupBytes(bytes, length) : nullptr;
      break;
    }
    default:
      for (double& d : node->value.point) d = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
      node->value.int16 = static_cast<std::int16_t>(random());
      break;
  }
  return node;
}

void ExpectSameNodes(const resbuf_16* packed, const resbuf_16* copied, int n) {
  int i = 0;
  for (; packed != nullptr && copied != nullptr; packed = packed->next, copied = copied->next, ++i) {
    ASSERT_EQ(packed->code, copied->code) << n << " node " << i;
    const std::uint32_t type = DxfValueType(copied->code);
    switch (ResbufKindOf(type)) {
      case kResbufText:
        EXPECT_STREQ(packed->value.text, copied->value.text) << n << " node " << i;
        break;
      case kResbufBinary:
        ASSERT_EQ(packed->value.binary.length, copied->value.binary.length) << n << " node " << i;
        ASSERT_EQ(packed->value.binary.bytes == nullptr, copied->value.binary.bytes == nullptr) << n << " node " << i;
        if (copied->value.binary.bytes != nullptr) {
          EXPECT_EQ(std::memcmp(packed->value.binary.bytes, copied->value.binary.bytes,
                                static_cast<std::size_t>(copied->value.binary.length)), 0) << n << " node " << i;
        }
        break;
      default:
        EXPECT_EQ(std::memcmp(&packed->value, &copied->value, sizeof copied->value), 0) << n << " node " << i;
        break;
    }
  }
  EXPECT_EQ(packed, nullptr) << n << ": the packed copy is longer";
  EXPECT_EQ(copied, nullptr) << n << ": the packed copy is shorter";
}

TEST(PackedChainTest, HoldsWhatACopyNodeByNodeHolds) {
  // Texts, 16-bit and 32-bit numbers, reals, points, handles, byte chunks, and codes that are no group codes.
  const int codes[] = {0, 1, 2, 5, 8, 10, 11, 38, 40, 62, 70, 90, 100, 160, 310, 330, 1000, 1001, 1004, 1010,
                       1040, 1070, 1071, -1, -3, 5020, 9999, 6000};
  std::mt19937 random(89);
  for (int n = 0; n < 500; ++n) {
    resbuf_16* head = nullptr;
    resbuf_16** tail = &head;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      const int code = codes[random() % std::size(codes)];
      // An unknown code ends the copies; such nodes are left out of the source more often than not, so that most
      // chains are copied whole.
      if (DxfValueType(code) == 0 && random() % 4 != 0) continue;
      *tail = RandomNode(random, code);
      tail = &(*tail)->next;
    }
    const PackedChain packed(head);
    ResbufChain copied(CopyResbufs(head));
    EXPECT_EQ(packed == nullptr, copied == nullptr) << n;
    ExpectSameNodes(packed.get(), copied.get(), n);
    // The source's unknown nodes hold no value a release would free.
    ReleaseResbufs(head);
  }
  EXPECT_EQ(PackedChain(nullptr), nullptr);
}

}  // namespace

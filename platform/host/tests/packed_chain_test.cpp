// The drawing's records held packed: every kind of value comes back as it went in, a copy owns its own memory, and
// a node whose value's form is unknown is refused rather than copied blind.
#include "host/packed_chain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "host/drawing.h"

namespace qor::host {
namespace {

const std::int32_t kListMode = 0;

// A record with a value of every kind a drawing's records hold, a null and an empty text, and a binary chunk.
Chain EveryKind() {
  const double at[3] = {1.5, -2.25, 1e300};
  const std::int32_t name[2] = {7, -8};
  Chain chain(BuildResbufs(&kListMode, 0, "LINE", 5, "1F", 8, "VZT", 1, "", 3, nullptr, 10, at, 40, 0.1, 50, -3.5,
                           62, -7, 70, 65535, 90, -100000, 160, std::int64_t{1} << 40, -1, name, 1001, "QOR_DATA",
                           1000, "Potrubí", -9));
  if (!chain) std::abort();
  resbuf_16* empty = const_cast<resbuf_16*>(FindInRecord(chain.get(), 3));
  std::free(empty->value.text);
  empty->value.text = nullptr;
  resbuf_16* last = chain.get();
  while (last->next != nullptr) last = last->next;
  if (!NewResbuf(last, 310, nullptr)) std::abort();
  const unsigned char bytes[] = {0x00, 0xFF, 0x10, 0x00};
  last->next->value.binary.length = sizeof bytes;
  last->next->value.binary.bytes = DupBytes(bytes, sizeof bytes);
  if (!NewResbuf(last->next, 310, nullptr)) std::abort();  // a chunk without bytes
  return chain;
}

TEST(PackedChain, EveryKindOfValueComesBackAsItWentIn) {
  Chain source = EveryKind();
  PackedChain packed(source.get());
  EXPECT_TRUE(ChainsEqual(packed.get(), source.get())) << DescribeChain(packed.get());
  EXPECT_EQ(DescribeChain(packed.get()), DescribeChain(source.get()));

  // Texts and chunks are the packed chain's own; a null text stays null.
  const resbuf_16* a = packed.get();
  for (const resbuf_16* b = source.get(); b != nullptr; a = a->next, b = b->next) {
    ASSERT_NE(a, nullptr);
    if (IsStringResbuf(b)) {
      EXPECT_EQ(a->value.text == nullptr, b->value.text == nullptr) << b->code;
      if (b->value.text != nullptr) {
        EXPECT_NE(a->value.text, b->value.text) << b->code;
      }
    }
  }
  EXPECT_EQ(a, nullptr);
  source.reset();
  EXPECT_EQ(TextOf(FindInRecord(packed.get(), 1000)), "Potrubí");
  const resbuf_16* chunk = FindInRecord(packed.get(), 310);
  ASSERT_EQ(chunk->value.binary.length, 4);
  EXPECT_EQ(std::memcmp(chunk->value.binary.bytes, "\x00\xFF\x10\x00", 4), 0);
  EXPECT_EQ(chunk->next->value.binary.bytes, nullptr);

  EXPECT_FALSE(PackedChain(nullptr));
}

TEST(PackedChain, TheBuilderStartsEachChainAfreshAndCopiesAreIndependent) {
  PackedChainBuilder builder;
  builder.Append(0);
  builder.SetText("LINE");
  builder.Append(8);
  builder.SetText(std::string(3000, 'x'));  // grows the builder's memory under the chain before it
  EXPECT_EQ(builder.Find(8)->code, 8);
  EXPECT_EQ(builder.Find(5), nullptr);
  PackedChain first = builder.Take();
  EXPECT_TRUE(builder.empty());
  builder.Append(0);
  builder.SetText("TEXT");
  PackedChain second = builder.Take();

  EXPECT_EQ(RecordType(first.get()), "LINE");
  EXPECT_EQ(TextOf(FindInRecord(first.get(), 8)), std::string(3000, 'x'));
  EXPECT_EQ(RecordType(second.get()), "TEXT");
  EXPECT_EQ(second.get()->next, nullptr);
  EXPECT_FALSE(builder.Take());

  Entity entity(std::move(first));
  Entity copy = entity;
  entity = Entity(std::move(second));
  EXPECT_EQ(copy.type(), "LINE");
  EXPECT_EQ(copy.layer(), std::string(3000, 'x'));
  EXPECT_EQ(entity.type(), "TEXT");
}

TEST(PackedChain, ANodeOfUnknownCodeIsRefused) {
  Chain chain(BuildResbufs(&kListMode, 0, "LINE", 5, "1F", -9));
  auto* unknown = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
  unknown->code = 5050;
  chain->next->next = unknown;
  EXPECT_THROW(PackedChain{chain.get()}, std::runtime_error);
}

}  // namespace
}  // namespace qor::host

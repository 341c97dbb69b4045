// The drawing's records held packed or compact: every kind of value comes back as it went in, a copy owns its own
// memory, an entity's chain is built once and stays where it is, and a node whose value's form is unknown is
// refused rather than copied blind.
#include "host/packed_chain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "host/compact_chain.h"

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
  EXPECT_THROW(CompactChain{chain.get()}, std::runtime_error);
}

// The nodes of two chains side by side: same codes, and a null text or chunk where the other has one.
void ExpectSameNodes(const resbuf_16* a, const resbuf_16* b) {
  EXPECT_TRUE(ChainsEqual(a, b)) << DescribeChain(a) << "\n---\n" << DescribeChain(b);
  EXPECT_EQ(DescribeChain(a), DescribeChain(b));
  for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
    if (IsStringResbuf(b)) {
      EXPECT_EQ(a->value.text == nullptr, b->value.text == nullptr) << b->code;
    }
    if (b->code == 310) {
      EXPECT_EQ(a->value.binary.bytes == nullptr, b->value.binary.bytes == nullptr);
    }
  }
  EXPECT_EQ(a, b);  // both at their ends
}

TEST(CompactChain, EveryKindOfValueComesBackAsItWentIn) {
  Chain source = EveryKind();
  CompactChain compact(source.get());
  ASSERT_FALSE(compact.empty());
  PackedChain unpacked = compact.Unpack();
  ExpectSameNodes(unpacked.get(), source.get());
  // Laid out in a list of nodes kept from one chain to the next: a shorter chain first leaves no node behind.
  std::vector<resbuf_16> nodes;
  CompactChain(Chain(BuildResbufs(&kListMode, 0, "POINT", 5, "2B", -9)).get()).UnpackInto(nodes);
  ASSERT_EQ(nodes.size(), 2u);
  compact.UnpackInto(nodes);
  ExpectSameNodes(nodes.data(), source.get());
  CompactChain().UnpackInto(nodes);
  EXPECT_TRUE(nodes.empty());

  // Read in place, as the chain functions read the chain.
  std::size_t count = 0;
  for (const resbuf_16* node = source.get(); node != nullptr; node = node->next, ++count) {
    EXPECT_EQ(compact.code(count), node->code);
    EXPECT_EQ(compact.text(count), TextOf(node)) << node->code;
  }
  EXPECT_EQ(compact.size(), count);
  EXPECT_EQ(compact.text(compact.FindInRecord(0, 1000)), "Potrubí");
  EXPECT_EQ(compact.FindInRecord(0, 11), compact.size());
  EXPECT_EQ(compact.text(compact.FindInRecord(0, 3)), "");

  // A copy is the copy's own and stored alike; a chain that differs is not.
  CompactChain copy = compact;
  compact = CompactChain();
  EXPECT_TRUE(copy.SameBytes(CompactChain(source.get())));
  ExpectSameNodes(copy.Unpack().get(), source.get());
  resbuf_16* colour = const_cast<resbuf_16*>(FindInRecord(source.get(), 62));
  colour->value.int16 = 8;
  EXPECT_FALSE(copy.SameBytes(CompactChain(source.get())));
  EXPECT_TRUE(CompactChain().SameBytes(CompactChain(nullptr)));
  EXPECT_FALSE(CompactChain().SameBytes(copy));
  EXPECT_EQ(CompactChain(nullptr).size(), 0u);
  EXPECT_FALSE(CompactChain().Unpack());
}

// The chain a module is handed, copied from the records as they are kept, is the chain CopyResbufs makes of the
// unpacked records: every node, text and chunk its own, each value's bytes alike (16-bit values sign-extended, the
// rest of the value zero, a null text as an empty one). ReleaseResbufs frees it node by node.
TEST(CompactChain, ACopyIsTheChainCopyResbufsMakesOfTheUnpackedRecords) {
  Chain source = EveryKind();
  const CompactChain compact(source.get());
  Chain copy = compact.Copy();
  Chain reference(CopyResbufs(compact.Unpack().get()));
  const resbuf_16* a = copy.get();
  const resbuf_16* b = reference.get();
  for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
    ASSERT_EQ(a->code, b->code);
    switch (ResbufKindOf(DxfValueType(a->code))) {
      case kResbufText:
        ASSERT_NE(a->value.text, nullptr) << a->code;
        EXPECT_STREQ(a->value.text, b->value.text) << a->code;
        EXPECT_NE(a->value.text, TextOf(FindInRecord(source.get(), a->code)).data()) << a->code;
        break;
      case kResbufBinary:
        ASSERT_EQ(a->value.binary.length, b->value.binary.length);
        ASSERT_EQ(a->value.binary.bytes == nullptr, b->value.binary.bytes == nullptr);
        if (a->value.binary.bytes != nullptr) {
          EXPECT_EQ(std::memcmp(a->value.binary.bytes, b->value.binary.bytes, a->value.binary.length), 0);
        }
        break;
      default:
        EXPECT_EQ(std::memcmp(&a->value, &b->value, sizeof a->value), 0) << a->code;
    }
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_FALSE(CompactChain().Copy());
}

// Nodes compared in place answer as ChainsEqual answers for the same two nodes alone: every node of a record with
// a value of every kind against every node of the record and of copies with one value changed.
TEST(CompactChain, NodesComparedInPlaceAsChainsEqualComparesThem) {
  std::vector<Chain> variants;
  variants.push_back(EveryKind());
  for (int change = 0; change < 8; ++change) {
    Chain chain = EveryKind();
    auto node = [&chain](int code) { return const_cast<resbuf_16*>(FindInRecord(chain.get(), code)); };
    if (change == 0) {
      std::free(node(8)->value.text);
      node(8)->value.text = DupString("VZT2");
    }
    if (change == 1) node(10)->value.point[2] = -0.0;
    if (change == 2) node(40)->value.real = 0.2;
    if (change == 3) node(62)->value.int16 = 7;
    if (change == 4) node(90)->value.int32 = 5;
    if (change == 5) node(160)->value.int64 = 5;
    if (change == 6) node(310)->value.binary.bytes[1] = 0x7F;
    if (change == 7) node(-1)->value.name[1] = 9;
    variants.push_back(std::move(chain));
  }
  const CompactChain first(variants[0].get());
  const PackedChain firstNodes = first.Unpack();
  for (const Chain& variant : variants) {
    const CompactChain other(variant.get());
    const PackedChain otherNodes = other.Unpack();
    std::size_t i = 0;
    for (const resbuf_16* a = firstNodes.get(); a != nullptr; a = a->next, ++i) {
      std::size_t j = 0;
      for (const resbuf_16* b = otherNodes.get(); b != nullptr; b = b->next, ++j) {
        resbuf_16 x = *a, y = *b;
        x.next = y.next = nullptr;
        EXPECT_EQ(first.NodesEqual(i, other, j), ChainsEqual(&x, &y)) << a->code << " against " << b->code;
      }
    }
  }
}

TEST(CompactChain, TheBuilderStoresWhatItWouldPack) {
  Chain source = EveryKind();
  PackedChainBuilder builder;
  for (int round = 0; round < 2; ++round) {  // the second chain in memory the first one left
    for (const resbuf_16* node = source.get(); node != nullptr; node = node->next) builder.AppendCopy(*node);
    CompactChain compact = builder.TakeCompact();
    EXPECT_TRUE(builder.empty());
    for (const resbuf_16* node = source.get(); node != nullptr; node = node->next) builder.AppendCopy(*node);
    PackedChain packed = builder.Take();
    ExpectSameNodes(compact.Unpack().get(), packed.get());
  }
  EXPECT_TRUE(builder.TakeCompact().empty());
}

// Chains cut from an arena: several to a chunk, one too large for a chunk in one of its own, each living on after
// the arena and the chains beside it, moved or copied (a copy into memory of its own) as any chain.
TEST(CompactChain, ChainsOfAnArenaOutliveItAndTheirNeighbours) {
  Chain source = EveryKind();
  Chain twice = CopyChain(source.get());
  resbuf_16* last = twice.get();
  while (last->next != nullptr) last = last->next;
  last->next = CopyChain(source.get()).release();
  const CompactChain alone(source.get());
  const CompactChain doubled(twice.get());
  std::vector<CompactChain> chains;
  {
    // EveryKind takes about 240 bytes: a few to a chunk; twice that is more than a quarter chunk and takes its own.
    CompactChainArena arena(1200);
    PackedChainBuilder builder;
    for (int i = 0; i < 7; ++i) {
      const resbuf_16* chain = i == 3 ? twice.get() : source.get();
      for (const resbuf_16* node = chain; node != nullptr; node = node->next) builder.AppendCopy(*node);
      chains.push_back(builder.TakeCompact(arena));
    }
    EXPECT_TRUE(builder.TakeCompact(arena).empty());
  }
  for (std::size_t i = 0; i < chains.size(); i += 2) chains[i] = CompactChain();  // neighbours in a chunk go
  for (std::size_t i = 1; i < chains.size(); i += 2) {
    const CompactChain& expected = i == 3 ? doubled : alone;
    EXPECT_TRUE(chains[i].SameBytes(expected)) << i;
    CompactChain copy = chains[i];
    CompactChain moved = std::move(chains[i]);
    EXPECT_TRUE(chains[i].empty());
    chains[i] = std::move(moved);
    chains[i] = CompactChain();
    ExpectSameNodes(copy.Unpack().get(), (i == 3 ? twice : source).get());
  }
}

TEST(CompactChain, AnEntitysChainIsBuiltOnceAndStaysWhereItIs) {
  Entity entity(EveryKind());
  const resbuf_16* chain = entity.chain();
  ExpectSameNodes(chain, EveryKind().get());
  EXPECT_EQ(entity.chain(), chain);
  EXPECT_EQ(entity.handle(), 0x1Fu);
  EXPECT_EQ(entity.layer(), "VZT");

  Entity moved(std::move(entity));
  EXPECT_EQ(moved.chain(), chain);  // a caller's pointer outlives the move
  Entity copy(moved);
  EXPECT_NE(copy.chain(), chain);
  ExpectSameNodes(copy.chain(), chain);
  copy = std::move(moved);
  EXPECT_EQ(copy.chain(), chain);
  copy = Entity(Chain());
  EXPECT_EQ(copy.chain(), nullptr);
  EXPECT_EQ(copy.layer(), "0");
  EXPECT_EQ(copy.type(), "");

  // Callers on several threads at once all get the one chain.
  const Entity shared(EveryKind());
  std::vector<const resbuf_16*> seen(8, nullptr);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = shared.chain(); });
  for (std::thread& thread : threads) thread.join();
  for (const resbuf_16* each : seen) EXPECT_EQ(each, shared.chain());
}

}  // namespace
}  // namespace qor::host

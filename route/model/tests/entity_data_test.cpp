// The entity records the route dialog keeps: a packed copy gives the chain a copy gives, node for node and value for
// value, in one block of its own.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chain_dump.h"
#include "route/entity_data.h"
#include "route/resbuf_chain.h"

namespace {

using qor::route::test::DumpChain;

// An axis as the route dialog writes it: a polyline with its item data and stamp, every kind of value the reader
// meets (texts, 16- and 32-bit integers, a negative colour, reals, points, a handle).
ResbufChain Axis() {
  const std::array<double, 3> a{1000, -2.5, 0}, b{2000, 7.25, 0};
  return ResbufChain(BuildResbufs(nullptr, 0, "LWPOLYLINE", 5, "2F", 8, "VZT_OSY", 62, -3, 90, 2, 70, 0, 40, 0.5,
                                  10, a.data(), 10, b.data(), 1001, "QOR_DATA", 1000, "VPO0000-0001", 1000, "_SPEED",
                                  1000, "5", 1000, "", 1040, 1.2, 1071, 70000, 1001, "VM_LT_ALTITUDEPARS", 1000,
                                  "463700500000000", -9));
}

TEST(EntityData, APackedCopyGivesTheChainACopyGives) {
  const ResbufChain axis = Axis();
  const EntityData copy(axis.get(), true);
  const auto packed = EntityData::Packed(axis.get());
  ASSERT_NE(packed->GetChain(), nullptr);
  EXPECT_TRUE(packed->Owns());
  EXPECT_EQ(DumpChain(packed->GetChain()), DumpChain(copy.GetChain()));
  EXPECT_EQ(DumpChain(packed->GetChain()), DumpChain(axis.get()));
  // Its own nodes and texts, apart from the source's.
  for (const resbuf_16 *p = packed->GetChain(), *s = axis.get(); p != nullptr; p = p->next, s = s->next) {
    EXPECT_NE(p, s);
    if (ResbufKindOf(DxfValueType(p->code)) == kResbufText) {
      EXPECT_NE(p->value.text, s->value.text);
    }
  }
}

TEST(EntityData, APackedCopyOutlivesItsSourceAndEndsWhereACopyEnds) {
  std::unique_ptr<EntityData> packed;
  std::vector<std::string> expected;
  {
    ResbufChain axis = Axis();
    // A node of no known kind (no value) ends a copy: what follows it is left out of both.
    resbuf_16* head = axis.get();
    ASSERT_TRUE(NewResbuf(ResbufTail(&head), 1000, "unknown"));
    resbuf_16* unknown = head;
    while (unknown->next != nullptr) unknown = unknown->next;
    std::free(unknown->value.text);
    unknown->value.text = nullptr;
    unknown->code = 30000;
    ASSERT_TRUE(NewResbuf(ResbufTail(&head), 1000, "left out"));
    const EntityData copy(axis.get(), true);
    expected = DumpChain(copy.GetChain());
    packed = EntityData::Packed(axis.get());
  }
  EXPECT_EQ(DumpChain(packed->GetChain()), expected);  // the source is freed: the address sanitizer would see a read
  EXPECT_EQ(expected.back(), "1000 463700500000000");
}

TEST(EntityData, APackedCopyOfNothingHasNoChain) {
  EXPECT_EQ(EntityData::Packed(nullptr)->GetChain(), nullptr);
  // A packed entry takes chains added to it as a copy does, and frees them with itself.
  auto packed = EntityData::Packed(Axis().get());
  packed->AddChain(BuildResbufs(nullptr, 0, "TEXT", 1, "x", -9));
  EXPECT_EQ(packed->MoreChains().size(), 1u);
}

}  // namespace

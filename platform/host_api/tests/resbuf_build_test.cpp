/*
 * Checks how resbuf chains are built from a variable argument list of code and value pairs. The
 * integer behind the first argument picks the entity or the list mode, which decides what code 0
 * means and which code ends the list. The tests compare the codes of the finished chain, then step
 * along the next links to read single values. They also fix who owns a chain that is linked in,
 * both when building succeeds and when it fails.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "host_api/resbuf.h"

namespace {

const std::int32_t kEntityMode = 1;
const std::int32_t kListMode = 0;
// A text argument with all bits set; the builder drops the whole pair, code included.
const char* const kSkip = reinterpret_cast<const char*>(static_cast<std::intptr_t>(-1));

std::vector<int> Codes(const resbuf_16* chain) {
  std::vector<int> codes;
  for (; chain != nullptr; chain = chain->next) codes.push_back(chain->code);
  return codes;
}

// Releases the chain when the test scope ends, also when an ASSERT returns early. It must hold the
// sole ownership of its chain, as a second release would free the same nodes again.
struct ChainGuard {
  resbuf_16* chain;
  ~ChainGuard() { ReleaseResbufs(chain); }
};

TEST(BuildResbufs, EntityModeMapsTypeCodeAndEndsAt5000) {
  const double start[3] = {1, 2, 0};
  // In entity mode 5020 carries the type name and is stored under code 0, so three pairs give the
  // codes 0, 8, 10. The closing 5000 adds no node.
  ChainGuard built{BuildResbufs(&kEntityMode, 5020, "LINE", 8, "0", 10, start, 5000)};
  ASSERT_NE(built.chain, nullptr);
  EXPECT_EQ(Codes(built.chain), (std::vector<int>{0, 8, 10}));
  EXPECT_STREQ(built.chain->value.text, "LINE");
  EXPECT_STREQ(built.chain->next->value.text, "0");
  const double* point = built.chain->next->next->value.point;
  EXPECT_EQ(point[0], 1.0);
  EXPECT_EQ(point[1], 2.0);
  EXPECT_EQ(point[2], 0.0);
}

TEST(BuildResbufs, EntityModeEndsAtCodeZero) {
  ChainGuard built{BuildResbufs(&kEntityMode, 5020, "TEXT", 1, "abc", 0)};
  EXPECT_EQ(Codes(built.chain), (std::vector<int>{0, 1}));
}

TEST(BuildResbufs, ListModeTakesZeroAsAnOrdinaryCodeAndEndsAtMinus9) {
  const double p0[3] = {5, 6, 0};
  ChainGuard built{BuildResbufs(&kListMode, 0, "TRANSFORM", 1, "WCS", 2, "UCS_2D", 10, p0, 15, p0, -9)};
  EXPECT_EQ(Codes(built.chain), (std::vector<int>{0, 1, 2, 10, 15}));
  // A mode pointer of null, or a cleared chain slot, reads as the list mode.
  resbuf_16* slot = nullptr;
  ChainGuard fromSlot{BuildResbufs(&slot, 0, "X", -9)};
  ChainGuard fromNull{BuildResbufs(nullptr, 0, "X", -9)};
  EXPECT_EQ(Codes(fromSlot.chain), std::vector<int>{0});
  EXPECT_EQ(Codes(fromNull.chain), std::vector<int>{0});
}

TEST(BuildResbufs, ValuesFollowTheKindOfTheirCode) {
  const std::int32_t name[2] = {7, 9};
  // Each argument must have the C++ type its code reads, since a variable argument list converts
  // nothing: 160 needs a 64-bit literal and 40 needs 2.5 as a double.
  ChainGuard built{BuildResbufs(&kListMode, 62, -1, 70, 0x8001, 90, 123456789, 160, 1234567890123LL, 40, 2.5, 50, 1.25,
                                290, 1, 1071, -7, -1, name, 1000, nullptr, -9)};
  ASSERT_EQ(Codes(built.chain), (std::vector<int>{62, 70, 90, 160, 40, 50, 290, 1071, -1, 1000}));
  const resbuf_16* n = built.chain;
  EXPECT_EQ(n->value.int16, -1);
  EXPECT_EQ(n->value.int32, -1) << "16-bit values are stored sign-extended";
  n = n->next;
  // 0x8001 is passed as the int 32769 and comes back as -32767 in both the 16-bit and the 32-bit
  // member.
  EXPECT_EQ(n->value.int16, static_cast<std::int16_t>(0x8001));
  EXPECT_EQ(n->value.int32, static_cast<std::int16_t>(0x8001));
  n = n->next;
  EXPECT_EQ(n->value.int32, 123456789);
  n = n->next;
  EXPECT_EQ(n->value.int64, 1234567890123LL);
  n = n->next;
  EXPECT_EQ(n->value.real, 2.5);
  n = n->next;
  EXPECT_EQ(n->value.real, 1.25);
  n = n->next;
  EXPECT_EQ(n->value.int16, 1);
  n = n->next;
  EXPECT_EQ(n->value.int32, -7);
  n = n->next;
  EXPECT_EQ(n->value.name[0], 7);
  EXPECT_EQ(n->value.name[1], 9);
  n = n->next;
  EXPECT_STREQ(n->value.text, "") << "a null text builds an empty text";
}

TEST(BuildResbufs, SkippedTextAndCodesWithoutValue) {
  // The codes -3, 5016, 5017 and 5018 take no argument, so the next number is already a code.
  // Reading a value for one of them would shift all later pairs.
  ChainGuard built{BuildResbufs(&kListMode, 8, "A", 1, kSkip, -3, 5016, 5017, 5018, 62, 3, -9)};
  ASSERT_EQ(Codes(built.chain), (std::vector<int>{8, -3, 5016, 5017, 5018, 62}));
  const resbuf_16* marker = built.chain->next;
  resval_16 zero{};
  EXPECT_EQ(std::memcmp(&marker->value, &zero, sizeof zero), 0);
  // The ASSERT on the codes guarantees that a 62 follows, so this loop cannot run off the chain.
  for (const resbuf_16* n = marker->next; n->code != 62; n = n->next) EXPECT_EQ(n->value.int16, -1);
  EXPECT_EQ(built.chain->next->next->next->next->next->value.int16, 3);
}

TEST(BuildResbufs, LinkedChainIsTakenWholeAndBuildingGoesOnAtItsEnd) {
  resbuf_16* tail = BuildResbufs(&kListMode, 1000, "a", 1000, "b", -9);
  // Code -8 links the given nodes themselves, not copies, and "c" goes after their last node. From
  // here the guard owns them through the new chain, so tail is not released on its own.
  ChainGuard built{BuildResbufs(&kListMode, 1001, "QOR_DATA", -8, tail, 1000, "c", -9)};
  EXPECT_EQ(Codes(built.chain), (std::vector<int>{1001, 1000, 1000, 1000}));
  EXPECT_STREQ(built.chain->next->next->next->value.text, "c");
  EXPECT_EQ(built.chain->next, tail);
}

struct FailRow {
  const char* name;
  int code;
};

TEST(BuildResbufs, BinaryOrUnknownCodeFailsAndLeavesLinkedChainToItsCaller) {
  const FailRow rows[] = {{"binary chunk 310", 310},
                          {"binary chunk 1004", 1004},
                          {"unknown 6000", 6000},
                          {"unknown -7", -7},
                          {"end marker -9 in entity mode", -9}};
  for (const FailRow& row : rows) {
    resbuf_16* linked = BuildResbufs(&kListMode, 1000, "kept", -9);
    // In list mode -9 would simply end the list, so only that row runs in entity mode, where it is
    // a failure.
    const std::int32_t& mode = row.code == -9 ? kEntityMode : kListMode;
    // The 62 node is built after the linked chain and before the bad code, so failing has to cut
    // it off again for linked to end in null.
    resbuf_16* built = BuildResbufs(&mode, 8, "A", -8, linked, 62, 1, row.code, "x", -9, 0);
    EXPECT_EQ(built, nullptr) << row.name;
    // The linked chain is whole and unlinked; freeing it twice or reading a freed node would show under ASan.
    EXPECT_EQ(linked->next, nullptr) << row.name;
    EXPECT_STREQ(linked->value.text, "kept") << row.name;
    ReleaseResbufs(linked);
  }
}

TEST(BuildResbufs, NullPointFails) {
  // A null point fails the build, unlike a null text, which gives an empty text.
  EXPECT_EQ(BuildResbufs(&kListMode, 8, "A", 10, static_cast<const double*>(nullptr), -9), nullptr);
}

// Only a function with variable arguments can start a va_list, so this wrapper makes one for
// BuildResbufList. The list is not read again after that call, just closed.
resbuf_16* BuildThroughList(const void* mode, ...) {
  va_list pairs;
  va_start(pairs, mode);
  resbuf_16* chain = BuildResbufList(mode, pairs);
  va_end(pairs);
  return chain;
}

TEST(BuildResbufList, TakesTheSamePairsAsAnArgumentList) {
  ChainGuard built{BuildThroughList(&kEntityMode, 5020, "CIRCLE", 40, 3.0, 5000)};
  EXPECT_EQ(Codes(built.chain), (std::vector<int>{0, 40}));
  EXPECT_EQ(built.chain->next->value.real, 3.0);
}

}  // namespace

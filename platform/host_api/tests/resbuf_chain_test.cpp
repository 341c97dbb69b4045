/*
 * Checks what happens to resbuf chains once they exist: freeing, copying, finding the tail,
 * inserting nodes and duplicating texts and bytes. Most chains come from BuildResbufs in list
 * mode, and nodes it cannot supply are made by hand and linked in. The copy tests compare a source
 * with its copy to show which memory is shared and which is separate. That decides how each chain
 * must be released, since shared handle texts may be freed through one owner only.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host_api/resbuf.h"

namespace {

const std::int32_t kListMode = 0;

// Releases the chain at the end of the scope, also after a failed ASSERT. A copy that shares
// handle texts with its source does not belong in it; such a copy goes to FreeResbufChain with
// true.
struct ChainGuard {
  resbuf_16* chain;
  ~ChainGuard() { ReleaseResbufs(chain); }
};

std::vector<int> Codes(const resbuf_16* chain) {
  std::vector<int> codes;
  for (; chain != nullptr; chain = chain->next) codes.push_back(chain->code);
  return codes;
}

// Makes a single node for codes that BuildResbufs refuses or treats as an instruction, such as
// 310, 6000 and -8. Zeroed memory gives it a null next link and an empty value.
resbuf_16* NodeWith(int code) {
  auto* node = static_cast<resbuf_16*>(std::calloc(1, sizeof(resbuf_16)));
  node->code = static_cast<std::int16_t>(code);
  return node;
}

// A chain of every value kind a drawing entity carries.
resbuf_16* MixedChain() {
  const double point[3] = {1.5, -2.5, 3.0};
  // Tests reach nodes by their position here: two steps lead to 8, three to 62 and five to 10. A
  // pair inserted earlier would shift them.
  resbuf_16* chain = BuildResbufs(&kListMode, 0, "LWPOLYLINE", 5, "2A", 8, "VZT", 62, -2, 90, 70000, 10, point, 40,
                                  0.25, 1001, "QOR_DATA", 1000, "VPH0000-0006", -9);
  // A binary chunk cannot be built; it is added by hand.
  resbuf_16* chunk = NodeWith(310);
  // The zero byte in the middle shows that copying goes by the length: a copy that stopped at a
  // zero would miss the last byte, 0x01.
  const unsigned char bytes[] = {0xDE, 0xAD, 0x00, 0x01};
  chunk->value.binary.length = 4;
  chunk->value.binary.bytes = DupBytes(bytes, 4);
  ResbufTail(&chain)->next = chunk;
  return chain;
}

TEST(FreeResbufChain, ReturnsSuccessAndToleratesNull) {
  EXPECT_EQ(FreeResbufChain(nullptr, false), kHostOk);
  EXPECT_EQ(FreeResbufChain(MixedChain(), false), kHostOk);
}

TEST(FreeResbufChain, KeepHandlesSparesTheTextsOf320To369Only) {
  char* handleText = DupString("1F");
  resbuf_16* chain = BuildResbufs(&kListMode, 5, "2A", 340, "x", -9);
  // The built text is freed first, because the pointer to it is about to be overwritten and would
  // leak.
  std::free(chain->next->value.text);
  chain->next->value.text = handleText;  // the handle text belongs to someone else
  // With true, the text of 340 is left alone, while the nodes and the text of group 5 are still
  // freed.
  EXPECT_EQ(FreeResbufChain(chain, true), kHostOk);
  EXPECT_STREQ(handleText, "1F");  // still alive: ASan reports a use after free otherwise
  std::free(handleText);
}

TEST(CopyResbufChain, DeepCopyOfEveryKind) {
  ChainGuard source{MixedChain()};
  ChainGuard copy{CopyResbufs(source.chain)};
  ASSERT_EQ(Codes(copy.chain), Codes(source.chain));
  // Both chains are walked in step; b needs no null check because the ASSERT above proved that the
  // codes, and so the lengths, are equal.
  for (const resbuf_16 *a = source.chain, *b = copy.chain; a != nullptr; a = a->next, b = b->next) {
    EXPECT_NE(a, b);
    if (IsStringResbuf(a)) {
      EXPECT_NE(a->value.text, b->value.text) << a->code;
      EXPECT_STREQ(a->value.text, b->value.text) << a->code;
    }
  }
  const resbuf_16* colour = copy.chain->next->next->next;
  EXPECT_EQ(colour->value.int16, -2);
  EXPECT_EQ(colour->value.int32, -2) << "a copied 16-bit value stays sign-extended";
  const resbuf_16* point = colour->next->next;
  EXPECT_EQ(point->value.point[1], -2.5);
  const resbuf_16* chunk = ResbufTail(&copy.chain);
  ASSERT_EQ(chunk->value.binary.length, 4);
  const resbuf_16* sourceChunk = ResbufTail(&source.chain);
  EXPECT_NE(chunk->value.binary.bytes, sourceChunk->value.binary.bytes);
  EXPECT_EQ(chunk->value.binary.bytes[0], 0xDE);
  EXPECT_EQ(chunk->value.binary.bytes[3], 0x01);
  // Changing the source leaves the copy alone.
  source.chain->next->next->value.text[0] = 'X';
  EXPECT_STREQ(copy.chain->next->next->value.text, "VZT");
}

TEST(CopyResbufChain, RestOfTheValueIsZeroed) {
  resbuf_16* source = NodeWith(40);
  // Fills the whole value with garbage before the real is set, so the bytes behind the double stay
  // 0xAB in the source. The comparison below holds only if the copy takes the double alone and
  // leaves the rest zero.
  std::memset(&source->value, 0xAB, sizeof source->value);
  source->value.real = 1.0;
  ChainGuard guard{source};
  ChainGuard copy{CopyResbufs(source)};
  resval_16 expected{};
  expected.real = 1.0;
  EXPECT_EQ(std::memcmp(&copy.chain->value, &expected, sizeof expected), 0);
}

TEST(CopyResbufChain, FirstOnlyAndStopBeforeUnknownCode) {
  ChainGuard source{MixedChain()};
  // The third argument limits the copy to the first node.
  ChainGuard first{CopyResbufChain(source.chain, false, true, false)};
  EXPECT_EQ(Codes(first.chain), std::vector<int>{0});

  ChainGuard withUnknown{BuildResbufs(&kListMode, 8, "A", 62, 1, -9)};
  resbuf_16* unknown = NodeWith(6000);
  unknown->next = BuildResbufs(&kListMode, 1, "after", -9);
  // The source now reads 8, 62, 6000, 1. Copying ends at 6000 and does not pick up again at the
  // known code 1 behind it.
  withUnknown.chain->next->next = unknown;
  ChainGuard copy{CopyResbufs(withUnknown.chain)};
  EXPECT_EQ(Codes(copy.chain), (std::vector<int>{8, 62}));
}

TEST(CopyResbufChain, FirstCodeUnknownGivesNullAndLeavesTheSource) {
  // An unknown code in first place leaves nothing to copy, so the result is null and the source
  // keeps both nodes.
  ChainGuard source{NodeWith(-8)};
  source.chain->next = BuildResbufs(&kListMode, 8, "A", -9);
  EXPECT_EQ(CopyResbufs(source.chain), nullptr);
  EXPECT_EQ(Codes(source.chain), (std::vector<int>{-8, 8}));
  EXPECT_STREQ(source.chain->next->value.text, "A");
  EXPECT_EQ(CopyResbufs(nullptr), nullptr);
}

TEST(CopyResbufChain, KeepHandlesSharesTheTextsOf320To369) {
  ChainGuard source{BuildResbufs(&kListMode, 5, "2A", 330, "1F", -9)};
  resbuf_16* copy = CopyResbufChain(source.chain, true, false, false);
  EXPECT_NE(copy->value.text, source.chain->value.text) << "group 5 is copied";
  EXPECT_EQ(copy->next->value.text, source.chain->next->value.text) << "group 330 is shared";
  // The text of 330 still belongs to the source, whose guard frees it later, so the copy is freed
  // with true to avoid freeing it twice.
  FreeResbufChain(copy, true);
}

TEST(CopyResbufChain, WideCopyConvertsFromTheCodePage) {
  // "Potrub\xED" is Windows-1250 for "Potrubí".
  ChainGuard source{BuildResbufs(&kListMode, 1, "Potrub\xED", 40, 2.0, -9)};
  // The last argument asks for wide texts, which are then read through wideText. Byte 0xED becomes
  // U+00ED, and the real of group 40 comes through unchanged.
  ChainGuard copy{CopyResbufChain(source.chain, false, false, true)};
  EXPECT_EQ(std::u16string(copy.chain->value.wideText), u"Potrub\u00ED");
  EXPECT_EQ(copy.chain->next->value.real, 2.0);
}

// Appending through the tail's next link, the form callers use, also to an empty chain; this must hold in an
// optimised build, where the compiler may assume that no node lives in a head pointer.
TEST(ResbufTail, SettingNextAppendsAlsoToAnEmptyChain) {
  resbuf_16* head = nullptr;
  EXPECT_EQ(static_cast<resbuf_16*>(ResbufTail(&head)), nullptr) << "an empty chain has no last node";
  // With no last node, the assignment through next sets head itself.
  ResbufTail(&head)->next = BuildResbufs(&kListMode, 8, "A", -9);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->code, 8);
  // A chain of two nodes is attached at once, so the tail moves on to the node with code 40.
  ResbufTail(&head)->next = BuildResbufs(&kListMode, 62, 1, 40, 2.0, -9);
  EXPECT_EQ(Codes(head), (std::vector<int>{8, 62, 40}));
  EXPECT_EQ(static_cast<resbuf_16*>(ResbufTail(&head)), head->next->next);
  resbuf_16* middle = head->next;
  EXPECT_EQ(static_cast<resbuf_16*>(ResbufTail(&middle)), head->next->next) << "from any node of a chain";
  ReleaseResbufs(head);
}

TEST(Duplicates, TextsWideTextsAndBytes) {
  // A null text still gives an allocated empty string that the caller must free.
  char* empty = DupString(nullptr);
  EXPECT_STREQ(empty, "");
  std::free(empty);
  char16_t* wide = DupWideString(u"ab");
  EXPECT_EQ(std::u16string(wide), u"ab");
  std::free(wide);
  char16_t* emptyWide = DupWideString(nullptr);
  EXPECT_EQ(emptyWide[0], u'\0');
  std::free(emptyWide);
  // Null bytes give null whatever the length, while a length of zero with real bytes gives a block
  // that is not null and has to be freed.
  EXPECT_EQ(DupBytes(nullptr, 4), nullptr);
  unsigned char* none = DupBytes("x", 0);
  EXPECT_NE(none, nullptr);
  std::free(none);
}

TEST(IsStringResbuf, ByKindOfTheCode) {
  const double origin[3] = {0, 0, 0};
  ChainGuard chain{BuildResbufs(&kListMode, 1, "a", 5, "2A", 10, origin, 62, 1, -9)};
  EXPECT_TRUE(IsStringResbuf(chain.chain));
  EXPECT_TRUE(IsStringResbuf(chain.chain->next));
  EXPECT_FALSE(IsStringResbuf(chain.chain->next->next));
  EXPECT_FALSE(IsStringResbuf(chain.chain->next->next->next));
  EXPECT_FALSE(IsStringResbuf(nullptr));
}

TEST(NewResbuf, LinksAfterThePreviousNodeAndKeepsWhatFollowed) {
  ChainGuard chain{BuildResbufs(&kListMode, 0, "LINE", 62, 1, -9)};
  // The new node goes between 0 and 62, so the old rest of the chain hangs behind it.
  ASSERT_TRUE(NewResbuf(chain.chain, 8, "LAYER"));
  EXPECT_EQ(Codes(chain.chain), (std::vector<int>{0, 8, 62}));
  EXPECT_STREQ(chain.chain->next->value.text, "LAYER");
  // A null text is accepted for a code that is not a text and leaves its value at zero.
  ASSERT_TRUE(NewResbuf(chain.chain->next->next, 40, nullptr));
  EXPECT_EQ(Codes(chain.chain), (std::vector<int>{0, 8, 62, 40}));
  EXPECT_EQ(chain.chain->next->next->next->value.real, 0.0);
}

TEST(NewResbuf, RefusesTextForOtherKindsAndANullPrevious) {
  ChainGuard chain{BuildResbufs(&kListMode, 0, "LINE", -9)};
  // Group 10 holds a point, so a text for it is refused and the chain stays as it was.
  EXPECT_FALSE(NewResbuf(chain.chain, 10, "text"));
  EXPECT_FALSE(NewResbuf(nullptr, 8, "A"));
  EXPECT_EQ(Codes(chain.chain), std::vector<int>{0});
}

TEST(NewResbuf, StartsAnEmptyChainThroughResbufTail) {
  resbuf_16* head = nullptr;
  ASSERT_TRUE(NewResbuf(ResbufTail(&head), 0, "TEXT"));
  // The tail is looked up again for each call, since the first node has only now become the last
  // one.
  ASSERT_TRUE(NewResbuf(ResbufTail(&head), 1, "abc"));
  EXPECT_EQ(Codes(head), (std::vector<int>{0, 1}));
  ReleaseResbufs(head);
}

}  // namespace

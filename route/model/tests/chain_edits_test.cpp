// Editing item data and reading entity chains: real values, rewriting a key's value, the entity type and colour
// cursors, and the creation stamp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chain_dump.h"
#include "route/creation_stamp.h"
#include "route/item_data.h"
#include "route/resbuf_chain.h"
#include "route/route_design.h"

namespace {

using qor::route::test::DumpChain;
using Rows = std::vector<std::string>;

// Every chain starts with the same four nodes (-1, 0 LINE, 62 3, 1001 QOR_DATA), so the first text
// given lands in row 4 of a dump. The -9 only ends the argument list and makes no node.
ResbufChain Chain(std::initializer_list<const char*> texts) {
  resbuf_16* head = BuildResbufs(nullptr, -1, nullptr, 0, "LINE", 62, 3, 1001, "QOR_DATA", -9);
  resbuf_16* last = ResbufTail(&head);
  for (const char* text : texts) {
    EXPECT_TRUE(NewResbuf(last, 1000, text));
    last = last->next;
  }
  return ResbufChain(head);
}

TEST(XdataSetValue, RewritesTheValueAfterEveryEqualKeyInACopy) {
  // The key "_w" also matches "_W", so both values are rewritten, each as text with four decimals:
  // 3.14159 becomes "3.1416". "_SPEED" and its value stay.
  const ResbufChain chain = Chain({"VPH0000-0006", "_W", "1", "_SPEED", "2", "_w", "3"});
  const ResbufChain copy = XdataSetValue(chain.get(), "_w", 3.14159);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(DumpChain(copy.get()), (Rows{"-1 0", "0 LINE", "62 3", "1001 QOR_DATA", "1000 VPH0000-0006", "1000 _W",
                                         "1000 3.1416", "1000 _SPEED", "1000 2", "1000 _w", "1000 3.1416"}));
  // Row 6 is the value after the first "_W": four head nodes, the item number, the key, then the
  // value.
  EXPECT_EQ(DumpChain(chain.get())[6], "1000 1") << "the source is left as it was";
}

TEST(XdataSetValue, AValueEqualToTheKeyCountsAsAKeyAndAKeyAtTheEndIsLeft) {
  // Keys are matched against the texts as they were before the rewrite. The second "_A" is
  // overwritten as the value of the first, yet still counts as a key, so "x" is overwritten too.
  // The last "_A" has no node after it to rewrite.
  const ResbufChain chain = Chain({"ID", "_A", "_A", "x", "_A"});
  const ResbufChain copy = XdataSetValue(chain.get(), "_A", -2);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(DumpChain(copy.get()), (Rows{"-1 0", "0 LINE", "62 3", "1001 QOR_DATA", "1000 ID", "1000 _A",
                                         "1000 -2.0000", "1000 -2.0000", "1000 _A"}));
  EXPECT_EQ(XdataSetValue(nullptr, "_A", 1.0), nullptr);
}

TEST(XdataAppendReal, WritesTheValueWithTheDecimalsGivenAndMovesTheCursor) {
  ResbufChain chain = Chain({"VPO0000-0001"});
  // The pairs are added after the cursor, so it must stand on the last node before the first
  // append.
  resbuf_16* cursor = chain.get();
  while (cursor->next != nullptr) cursor = cursor->next;
  ASSERT_TRUE(XdataAppendReal(cursor, "_LENGTH", 2.5, 2));
  // This call relies on the cursor having been moved to "2.50" by the one before, which is what
  // puts "_SPEED" behind "_LENGTH". With 0 decimals 3.14159 is written as "3", without a point.
  ASSERT_TRUE(XdataAppendReal(cursor, "_SPEED", 3.14159, 0));
  EXPECT_EQ(DumpChain(chain.get()), (Rows{"-1 0", "0 LINE", "62 3", "1001 QOR_DATA", "1000 VPO0000-0001",
                                          "1000 _LENGTH", "1000 2.50", "1000 _SPEED", "1000 3"}));
  EXPECT_EQ(cursor->next, nullptr);
}

TEST(ChainCursors, SkipToTypeFindsTheEntityTypeOrEndsNull) {
  const ResbufChain chain = Chain({"VPO0000-0001"});
  const resbuf_16* cursor = chain.get();
  // The chain opens with a -1 node, so the cursor has to move one node on to reach the code 0
  // node.
  ResbufSkipToType(cursor);
  ASSERT_NE(cursor, nullptr);
  EXPECT_STREQ(cursor->value.text, "LINE");
  ResbufSkipToType(cursor);
  EXPECT_STREQ(cursor->value.text, "LINE") << "a cursor on the type stays";
  // From the colour node onward there is no further code 0 node, so the search runs off the end.
  cursor = cursor->next;
  ResbufSkipToType(cursor);
  EXPECT_EQ(cursor, nullptr);
}

TEST(ChainCursors, GetColorReadsAndOptionallyForcesColourNine) {
  const ResbufChain chain = Chain({});
  int colour = -5;
  EXPECT_EQ(ResbufGetColor(chain.get(), false, colour), chain.get());
  EXPECT_EQ(colour, 3);
  // The order of these calls matters: forcing hands back the colour found, 3, and only then writes
  // 9 into the node, which the next call reads.
  ResbufGetColor(chain.get(), true, colour);
  EXPECT_EQ(colour, 3);
  ResbufGetColor(chain.get(), false, colour);
  EXPECT_EQ(colour, 9);
  const ResbufChain plain(BuildResbufs(nullptr, 0, "ARC", -9));
  // The caller has to set the variable beforehand, since a chain without a 62 node does not write
  // to it, even when forcing.
  colour = -5;
  ResbufGetColor(plain.get(), true, colour);
  EXPECT_EQ(colour, -5) << "no colour node leaves the value";
}

// Takes calendar numbers and shifts them to what std::tm holds: years since 1900 (1899 gives -1)
// and months from 0. The fields not set here stay zero.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(CreationStamp, IsTheOleDateInDigitsOnly) {
  EXPECT_DOUBLE_EQ(OleDateOf(LocalTime(1899, 12, 30, 0, 0, 0)), 0.0);
  // The value counts days from 30 December 1899, with the time of day as a fraction, so noon adds
  // 0.5.
  EXPECT_DOUBLE_EQ(OleDateOf(LocalTime(2000, 1, 1, 12, 0, 0)), 36526.5);
  EXPECT_EQ(CreationStampText(LocalTime(2000, 1, 1, 12, 0, 0)), "365265000000000");
  // The text is the date with ten decimals and the point dropped. Here 22 min 58 s is 1378 s, and
  // 1378 / 86400 = 0.0159490741, so 46371.0159490741 gives these digits, with the zero after the
  // point kept.
  EXPECT_EQ(CreationStampText(LocalTime(2026, 12, 15, 0, 22, 58)), "463710159490741");
}

TEST(CreationStamp, IsAppendedAfterTheChainsLastNode) {
  RouteDesign design(1000);
  design.CreationStamp = LocalTime(2000, 1, 1, 12, 0, 0);
  resbuf_16* head = BuildResbufs(nullptr, 0, "LINE", 8, "AXES", -9);
  const resbuf_16* appended = design.AppendAltitudeXdata(&head);
  const ResbufChain chain(head);
  ASSERT_NE(appended, nullptr);
  // The result points at the first of the two added nodes, inside the chain that head already
  // holds, so it must not be freed on its own.
  EXPECT_EQ(appended, head->next->next);
  EXPECT_EQ(DumpChain(chain.get()),
            (Rows{"0 LINE", "8 AXES", "1001 VM_LT_ALTITUDEPARS", "1000 365265000000000"}));
  // With an empty chain the added nodes become the chain: the head pointer is set to the same node
  // that is returned, and only one owner may take it.
  resbuf_16* empty = nullptr;
  const ResbufChain stampOnly(design.AppendAltitudeXdata(&empty));
  EXPECT_EQ(stampOnly.get(), empty);
  EXPECT_EQ(design.AppendAltitudeXdata(nullptr), nullptr);
}

TEST(CreationStamp, ANewDesignIsStampedWithTheClock) {
  const std::time_t before = std::time(nullptr);
  RouteDesign design(1000);
  std::tm stamp = design.CreationStamp;
  // With -1 mktime works out itself whether daylight saving applies, so the check does not depend
  // on what the stamp holds in that field.
  stamp.tm_isdst = -1;
  const std::time_t made = std::mktime(&stamp);
  EXPECT_LE(before, made);
  EXPECT_LE(made, std::time(nullptr));
}

// A host that answers only GetVar.
resbuf_16* gTextStyle = nullptr;
// The host takes a plain function pointer, which can carry no state, so the answer comes from the
// global above. Other variable names get null.
resbuf_16* GetVarTextStyle(const char* name, int) { return std::string(name) == "TEXTSTYLE" ? gTextStyle : nullptr; }

TEST(TextStyle, IsStandardUnlessTheHostGivesOne) {
  EXPECT_EQ(RouteDesign::GetTextStyle(nullptr), "STANDARD");
  Export2D host{};
  EXPECT_EQ(RouteDesign::GetTextStyle(&host), "STANDARD");
  host.GetVar = &GetVarTextStyle;
  // GetVar is set now but still returns null, the third way to end at the default after no host
  // and a host without GetVar.
  EXPECT_EQ(RouteDesign::GetTextStyle(&host), "STANDARD");
  const ResbufChain style(BuildResbufs(nullptr, 5005, "ISO_3098", -9));
  gTextStyle = style.get();
  EXPECT_EQ(RouteDesign::GetTextStyle(&host), "ISO_3098");
  // The global only borrows the node that style owns, so it is cleared before style goes out of
  // scope.
  gTextStyle = nullptr;
}

// A host that keeps the layer and entity type of every entity written.
std::vector<std::string> gWritten;
// Reads the type from the first node, so a chain handed to it must begin with its code 0 node. The
// layer node may be missing.
int EntMakeRecorded(const resbuf_16* chain, int) {
  const resbuf_16* layer = ResbufFindCode(chain, 8);
  gWritten.push_back(std::string(chain->value.text) + " on " +
                     (layer != nullptr && layer->value.text != nullptr ? layer->value.text : "(none)"));
  return 5100;
}

TEST(RelayerEntities, WritesEveryEntityBackOnItsLayerOrTheDialogsLayerWithTheSuffix) {
  RouteDesign design(1000);
  design.LayerName = "DUCTS";
  EntityDataArray entities;
  const ResbufChain line(BuildResbufs(nullptr, 0, "LINE", 8, "AXES", -9));
  const ResbufChain text(BuildResbufs(nullptr, 0, "TEXT", 1, "x", -9));
  entities.Add(std::make_unique<EntityData>(line.get(), true));
  entities.Add(std::make_unique<EntityData>(text.get(), true));
  // An entry without a chain still counts in the result, 3, but is not passed to the host, so only
  // two entities are recorded below.
  entities.Add(std::make_unique<EntityData>(nullptr, false));
  EXPECT_EQ(design.RelayerEntities(&entities, "_LABELS"), 3) << "nothing is written without a host";
  EXPECT_TRUE(gWritten.empty());

  Export2D host{};
  host.EntMake = &EntMakeRecorded;
  design.Host = &host;
  EXPECT_EQ(design.RelayerEntities(nullptr, "_LABELS"), 0);
  for (const char* suffix : {"", static_cast<const char*>(nullptr)}) {
    gWritten.clear();
    EXPECT_EQ(design.RelayerEntities(&entities, suffix), 3);
    EXPECT_EQ(gWritten, (std::vector<std::string>{"LINE on AXES", "TEXT on (none)"})) << "unchanged";
  }
  gWritten.clear();
  design.RelayerEntities(&entities, "_LABELS");
  // The new layer is the dialog's layer name plus the suffix. The text has no layer node and is
  // not given one.
  EXPECT_EQ(gWritten, (std::vector<std::string>{"LINE on DUCTS_LABELS", "TEXT on (none)"}));
  EXPECT_STREQ(ResbufFindCode(entities.GetAt(0)->GetChain(), 8)->value.text, "AXES") << "the array keeps its chain";
  gWritten.clear();
}

}  // namespace

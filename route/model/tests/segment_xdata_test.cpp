// The segment's item data on its drawing entity: written in a fixed order, read back in any order and case.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "route/item_data.h"
#include "route/route_design.h"
#include "route/route_segment.h"
#include "segment_fixtures.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The texts of the chain's nodes, each as "code text".
std::vector<std::string> Texts(const resbuf_16* chain) {
  std::vector<std::string> texts;
  for (const resbuf_16* node = chain; node != nullptr; node = node->next) {
    texts.push_back(std::to_string(node->code) + " " + (node->value.text != nullptr ? node->value.text : "(null)"));
  }
  return texts;
}

// The key/value pairs after the application name and item ID.
Pairs PairsOf(const resbuf_16* chain) {
  Pairs pairs;
  const resbuf_16* node = chain != nullptr && chain->next != nullptr ? chain->next->next : nullptr;
  for (; node != nullptr && node->next != nullptr; node = node->next->next) {
    pairs.emplace_back(node->value.text, node->next->value.text);
  }
  return pairs;
}

std::string ValueOf(const Pairs& pairs, const std::string& key) {
  for (const auto& [k, v] : pairs) {
    if (k == key) return v;
  }
  return "(absent)";
}

// A LINE entity followed by the item data of a route axis with the given pairs.
ResbufChain ItemData(const Pairs& pairs) {
  ResbufChain chain(BuildResbufs(nullptr, 0, "LINE", 8, "AXES", 1001, "QOR_DATA", 1000, "VPO0000-0001", -9));
  resbuf_16* tail = chain.get();
  while (tail->next != nullptr) tail = tail->next;
  for (const auto& [key, value] : pairs) EXPECT_TRUE(XdataAppendPair(tail, key.c_str(), value.c_str()));
  return chain;
}

class SegmentXdata : public ::testing::Test {
 protected:
  SegmentXdata() {
    design.LastW = "4.5";
    design.LastT = "22";
    design.LastRo = "1.19";
    design.RectSizes = {"100", "200", "300", "400", "500", "600"};
    design.RoundSizes = {"100", "200", "315", "400", "500"};
  }

  RouteSegment& Segment(RouteDesign& owner) {
    return owner.Sections.Emplace(&owner, owner.Sections.GetSize(), nullptr);
  }

  RouteDesign design{1000};
};

TEST_F(SegmentXdata, ARectangularSegmentWithSideBGivenIsWrittenInOrder) {
  RouteSegment& segment = Segment(design);
  segment.Air->SetRoomArea("20");
  segment.Air->SetRoomHeight("3");
  segment.Air->SetAirChanges("4");
  segment.Air->ComputeFlow(RouteAirData::kRoom);
  segment.Dimensions->TypeMatch = "VPH*";
  segment.SetRoughness("0.15");
  segment.SetPipeType(2);  // fixed side 1
  segment.Dimensions->SetWidth("400", 1);
  segment.Dimensions->SetHeight("200", 0);
  segment.WidthByUser = true;
  segment.Dimensions->Position = 2;
  design.DivisionText = "1500";
  design.LastLoss1 = "42.5";
  design.LastLoss2 = design.LastLoss3 = design.LastLoss4 = design.LastLoss5 = "0.0";

  const ResbufChain chain = segment.WriteXdata();
  const std::vector<std::string> expected = {
      "1001 QOR_DATA",     "1000 VPO0000-0001", "1000 _SPEED",  "1000 4.5",      "1000 _TEMPORARY",
      "1000 22",           "1000 _DENSITY",     "1000 1.19",    "1000 _QSEGMENT", "1000 240",
      "1000 _QBY",         "1000 0",            "1000 _ROOMA",  "1000 20",        "1000 _ROOMH",
      "1000 3",            "1000 _NEXCH",       "1000 4",       "1000 _TYPEMATCH", "1000 VPH*",
      "1000 _ROUGHNESS",   "1000 0.15",         "1000 _TYPEPIPE", "1000 2",       "1000 _AORB",
      "1000 1",            "1000 _SET_VWIDTH",  "1000 1",       "1000 _HEIGHT",   "1000 200",
      "1000 _WIDTH",       "1000 400",          "1000 Dimenze", "1000 400x200",   "1000 _POSITION",
      "1000 2",            "1000 _DIVIDE",      "1000 1500",    "1000 _LOSS1",    "1000 42.5",
      "1000 _LOSS2",       "1000 0.0",          "1000 _LOSS3",  "1000 0.0",       "1000 _LOSS4",
      "1000 0.0",          "1000 _LOSS5",       "1000 0.0",
  };
  EXPECT_EQ(Texts(chain.get()), expected);
}

TEST_F(SegmentXdata, TheItemIdFollowsTheFlowSense) {
  design.SystemIndex = 1;
  const ResbufChain chain = Segment(design).WriteXdata();
  EXPECT_STREQ(chain->next->value.text, "VPO0000-0002");
}

TEST_F(SegmentXdata, SideAGivenAndRoundSegmentsWriteTheirEffectiveSizes) {
  RouteSegment& rectangular = Segment(design);
  rectangular.SetPipeType(2);
  rectangular.Dimensions->FixedSide = 0;
  rectangular.Dimensions->SetWidth("500", 0);
  rectangular.Dimensions->SetHeight("400", 1);
  Pairs pairs = PairsOf(rectangular.WriteXdata().get());
  EXPECT_EQ(ValueOf(pairs, "_SET_VHEIGHT"), "0");
  EXPECT_EQ(ValueOf(pairs, "_WIDTH"), "500");
  EXPECT_EQ(ValueOf(pairs, "_HEIGHT"), "400");
  EXPECT_EQ(ValueOf(pairs, "Dimenze"), "500x400");
  EXPECT_EQ(ValueOf(pairs, "_SET_VWIDTH"), "(absent)");

  RouteSegment& round = Segment(design);
  round.SetPipeType(38);
  round.Dimensions->SetDiameter("315", 1);
  round.DiameterByUser = true;
  pairs = PairsOf(round.WriteXdata().get());
  EXPECT_EQ(ValueOf(pairs, "_SET_VDIAM"), "1");
  EXPECT_EQ(ValueOf(pairs, "_DIAM"), "315");
  EXPECT_EQ(ValueOf(pairs, "Dimenze"), "315");
  EXPECT_EQ(ValueOf(pairs, "_AORB"), "(absent)");
  EXPECT_EQ(ValueOf(pairs, "_POSITION"), "1");
}

TEST_F(SegmentXdata, PersonTypesStopAtTheFirstRowWithoutAType) {
  RouteSegment& segment = Segment(design);
  segment.Air->AppendListEntry("office", "4", "50");
  segment.Air->AppendListEntry("", "2", "25");
  segment.Air->AppendListEntry("hall", "10", "20");
  segment.Air->ComputeFlow(RouteAirData::kPersonTypes);
  const Pairs pairs = PairsOf(segment.WriteXdata().get());
  EXPECT_EQ(ValueOf(pairs, "_NRREQDOSE"), "3");
  EXPECT_EQ(ValueOf(pairs, "TYP0"), "office");
  EXPECT_EQ(ValueOf(pairs, "NUMBER0"), "4");
  EXPECT_EQ(ValueOf(pairs, "Q0"), "50");
  EXPECT_EQ(ValueOf(pairs, "TYP1"), "(absent)");
  EXPECT_EQ(ValueOf(pairs, "TYP2"), "(absent)");
  EXPECT_EQ(ValueOf(pairs, "_QSEGMENT"), "450") << "4 x 50 + 2 x 25 + 10 x 20";
}

// Each flow method written by one segment and read by a fresh segment of a fresh route design.
TEST_F(SegmentXdata, EveryFlowMethodRoundTrips) {
  struct Row {
    const char* name;
    std::int32_t method;
    double flow;
  };
  const Row rows[] = {
      {"room", RouteAirData::kRoom, 20 * (3 * 4)},
      {"persons", RouteAirData::kPersons, 12 * 30},
      {"person types", RouteAirData::kPersonTypes, 4 * 50 + 10 * 20},
      {"own flow", RouteAirData::kOwnFlow, 1250},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RouteSegment& written = Segment(design);
    written.Air->SetRoomArea("20");
    written.Air->SetRoomHeight("3");
    written.Air->SetAirChanges("4");
    written.Air->SetPersons("12");
    written.Air->SetFlowPerPerson("30");
    written.Air->AppendListEntry("office", "4", "50");
    written.Air->AppendListEntry("hall", "10", "");
    written.Air->SetListText("20", 1, RouteAirData::kFlowList);
    written.Air->SetOwnFlow("1250");
    written.Air->ComputeFlow(row.method);
    ASSERT_EQ(written.Air->Flow(), row.flow);
    written.Dimensions->TypeMatch = "VPS*";
    written.SetRoughness("0.2");
    written.SetPipeType(38);
    written.Dimensions->SetDiameter("400", 1);
    written.Dimensions->Position = 0;
    const ResbufChain chain = written.WriteXdata();

    qor::route::test::FakeScene scene;
    RouteDesign other(1000);
    RouteSegment& read = Segment(other);
    const auto preview = qor::route::test::AttachPreview(read, scene, Point3D(0, 0, 0), Point3D(10, 0, 0));
    read.ReadXdata(chain.get());
    EXPECT_EQ(other.LastW, "4.5");
    EXPECT_EQ(other.LastT, "22");
    EXPECT_EQ(other.LastRo, "1.19");
    EXPECT_EQ(read.Air->FlowMethod, row.method);
    EXPECT_EQ(read.Air->Flow(), row.flow);
    // Only the inputs of the method are kept.
    EXPECT_EQ(read.Air->GetRoomArea(), row.method == RouteAirData::kRoom ? "20" : "");
    EXPECT_EQ(read.Air->GetAirChanges(), row.method == RouteAirData::kRoom ? "4" : "");
    EXPECT_EQ(read.Air->GetPersons(), row.method == RouteAirData::kPersons ? "12" : "");
    EXPECT_EQ(read.Air->GetFlowPerPerson(), row.method == RouteAirData::kPersons ? "30" : "");
    EXPECT_EQ(read.Air->GetOwnFlow(), row.method == RouteAirData::kOwnFlow ? "1250" : "");
    if (row.method == RouteAirData::kPersonTypes) {
      ASSERT_EQ(read.Air->GetListCount(), 2);
      EXPECT_STREQ(read.Air->GetListText(1, RouteAirData::kTypeList), "hall");
      EXPECT_STREQ(read.Air->GetListText(1, RouteAirData::kNumberList), "10");
      EXPECT_STREQ(read.Air->GetListText(1, RouteAirData::kFlowList), "20");
      read.Air->ComputeFlow(RouteAirData::kPersonTypes);
      EXPECT_EQ(read.Air->Flow(), row.flow);
    } else {
      EXPECT_EQ(read.Air->GetListCount(), 0);
    }
    EXPECT_EQ(read.Dimensions->TypeMatch, "VPS*");
    EXPECT_EQ(read.GetRoughness(), "0.2");
    EXPECT_EQ(read.Dimensions->PipeType, 38);
    EXPECT_EQ(read.Dimensions->FixedSide, 2);
    EXPECT_EQ(read.GetDiameter(0), "400") << "the written size comes back as variant 0";
    EXPECT_EQ(read.GetDiameter(1), "") << "until the design sizes the segment";
    EXPECT_EQ(read.Dimensions->Position, 0);
    EXPECT_EQ(preview.left->length, 15);
    EXPECT_EQ(preview.right->length, 0);
  }
}

TEST_F(SegmentXdata, ARectangularSegmentIsSizedAgainWhileItIsRead) {
  // Side A given: the width is applied as variant 0 and the height worked out from the flow and the velocity read:
  // (3600 x 1000 / 3600) / (4 x 0.001 x 500) = 500 mm; the chosen height then comes from the data.
  const ResbufChain chain = ItemData({{"_SPEED", "4"},
                                      {"_QSEGMENT", "3600"},
                                      {"_TYPEPIPE", "2"},
                                      {"_AORB", "0"},
                                      {"_SET_VHEIGHT", "1"},
                                      {"_WIDTH", "500"},
                                      {"_HEIGHT", "450"}});
  RouteSegment& segment = Segment(design);
  segment.ReadXdata(chain.get());
  EXPECT_EQ(design.LastW, "4");
  EXPECT_EQ(segment.Dimensions->FixedSide, 0);
  EXPECT_TRUE(segment.HeightByUser);
  EXPECT_EQ(segment.GetWidth(0), "500");
  EXPECT_EQ(segment.GetHeight(0), "500");
  EXPECT_EQ(segment.GetHeight(1), "450");

  // Side B given: the mirror.
  const ResbufChain sideB = ItemData({{"_SPEED", "4"},
                                      {"_QSEGMENT", "3600"},
                                      {"_TYPEPIPE", "2"},
                                      {"_AORB", "1"},
                                      {"_SET_VWIDTH", "0"},
                                      {"_HEIGHT", "250"},
                                      {"_WIDTH", "1000"}});
  RouteSegment& other = Segment(design);
  other.WidthByUser = true;
  other.ReadXdata(sideB.get());
  EXPECT_FALSE(other.WidthByUser);
  EXPECT_EQ(other.GetHeight(0), "250");
  EXPECT_EQ(other.GetWidth(0), "1000") << "(3600 x 1000 / 3600) / (4 x 0.001 x 250)";
  EXPECT_EQ(other.GetWidth(1), "1000") << "from the data";
}

// A typed diameter comes back as the section's diameter with its flag, so that the dialog's sizing leaves it (3600
// m3/h at 4 m/s would give 1000 sqrt(4 x 1 / (pi x 4)) = 564); a sized one comes back to be sized again.
TEST_F(SegmentXdata, ARoundSegmentKeepsATypedDiameter) {
  const struct {
    const char* name;
    const char* typed;
    bool byUser;
    const char* effective;  // variant 1 once read
  } rows[] = {{"typed", "1", true, "250"}, {"sized", "0", false, ""}, {"other text", "01", false, ""}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    RouteSegment& segment = Segment(design);
    segment.DiameterByUser = !row.byUser;
    segment.ReadXdata(ItemData({{"_SPEED", "4"},
                                {"_QSEGMENT", "3600"},
                                {"_TYPEPIPE", "38"},
                                {"_SET_VDIAM", row.typed},
                                {"_DIAM", "250"},
                                {"Dimenze", "250"}})
                          .get());
    EXPECT_EQ(segment.DiameterByUser, row.byUser);
    EXPECT_EQ(segment.Dimensions->FixedSide, 2);
    EXPECT_EQ(segment.GetDiameter(0), "250");
    EXPECT_EQ(segment.GetDiameter(1), row.effective);
    // Written again, the item data says what it said.
    const Pairs pairs = PairsOf(segment.WriteXdata().get());
    if (row.byUser) {
      EXPECT_EQ(ValueOf(pairs, "_SET_VDIAM"), "1");
      EXPECT_EQ(ValueOf(pairs, "_DIAM"), "250");
    }
  }
  // Without the flag the segment keeps what it had.
  RouteSegment& segment = Segment(design);
  segment.DiameterByUser = true;
  segment.ReadXdata(ItemData({{"_TYPEPIPE", "38"}, {"_DIAM", "315"}}).get());
  EXPECT_TRUE(segment.DiameterByUser);
  EXPECT_EQ(segment.GetDiameter(1), "315");
}

// The route's division and other losses are read back as the route was written with them, whatever the caller held
// (the user's remembered ones); an empty division is a route not divided; one that is no length above 0, and a loss
// that is no number, are told and the caller's kept; a route written without them keeps the caller's.
TEST_F(SegmentXdata, TheRoutesDivisionAndOtherLossesAreReadBack) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> pairs;
    const char* division;
    const char* loss;
    std::size_t told;
  } rows[] = {{"kept", {{"_DIVIDE", "1500"}, {"_LOSS1", "42.5"}}, "1500", "42.5", 0},
              {"not divided", {{"_DIVIDE", ""}, {"_LOSS1", "0.0"}}, "", "0.0", 0},
              {"written before", {{"_QSEGMENT", "100"}}, "1000", "7", 0},
              {"no numbers", {{"_DIVIDE", "15OO"}, {"_LOSS1", "abc"}}, "1000", "7", 2},
              {"no length", {{"_DIVIDE", "-5"}, {"_LOSS1", "-3"}}, "1000", "-3", 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    design.DivisionText = "1000";
    design.LastLoss1 = "7";
    design.UnusableValues.clear();
    Segment(design).ReadXdata(ItemData(row.pairs).get());
    EXPECT_EQ(design.DivisionText, row.division);
    EXPECT_EQ(design.LastLoss1, row.loss);
    EXPECT_EQ(design.UnusableValues.size(), row.told);
  }
}

TEST_F(SegmentXdata, ReadingFindsKeysInAnyCaseAndLeavesAbsentOnes) {
  RouteSegment& segment = Segment(design);
  segment.WidthByUser = true;
  segment.Dimensions->TypeMatch = "VPH*";
  segment.SetPipeType(2);

  segment.ReadXdata(ItemData({{"_speed", "6"}, {"_TYPEPIPE", "2"}, {"_AORB", "1"}}).get());
  EXPECT_EQ(design.LastW, "6") << "a key in lower case";
  EXPECT_EQ(design.LastT, "22") << "absent: unchanged";
  EXPECT_TRUE(segment.WidthByUser) << "a missing key leaves the flag";
  EXPECT_EQ(segment.Dimensions->TypeMatch, "VPH*");

  for (const auto& [text, expected] : {std::pair{"1", true}, std::pair{"01", false}, std::pair{"yes", false}}) {
    segment.ReadXdata(ItemData({{"_TYPEPIPE", "2"}, {"_AORB", "1"}, {"_SET_VWIDTH", text}}).get());
    EXPECT_EQ(segment.WidthByUser, expected) << text;
  }

  // A key at the end of the chain has no value: its field stays.
  ResbufChain chain = ItemData({{"_TYPEMATCH", "VPS*"}});
  resbuf_16* tail = chain.get();
  while (tail->next != nullptr) tail = tail->next;
  ASSERT_TRUE(NewResbuf(tail, 1000, "_ROUGHNESS"));
  segment.SetRoughness("0.15");
  segment.ReadXdata(chain.get());
  EXPECT_EQ(segment.Dimensions->TypeMatch, "VPS*");
  EXPECT_EQ(segment.GetRoughness(), "0.15");
}

TEST_F(SegmentXdata, PersonTypeRowsAreReadWhereTheirTypeIsPresent) {
  RouteSegment& segment = Segment(design);
  segment.Air->AppendListEntry("old", "1", "1");
  segment.ReadXdata(ItemData({{"_QBY", "2"}, {"_NRREQDOSE", "2"}, {"TYP1", "hall"}, {"Q1", "20"}}).get());
  ASSERT_EQ(segment.Air->GetListCount(), 1);
  EXPECT_STREQ(segment.Air->GetListText(0, RouteAirData::kTypeList), "hall");
  EXPECT_EQ(segment.Air->GetListText(0, RouteAirData::kNumberList), nullptr) << "absent: empty";
  EXPECT_STREQ(segment.Air->GetListText(0, RouteAirData::kFlowList), "20");

  // Without a row count the rows stay as they are.
  segment.ReadXdata(ItemData({{"_QBY", "2"}, {"TYP0", "office"}}).get());
  EXPECT_STREQ(segment.Air->GetListText(0, RouteAirData::kTypeList), "hall");
}

TEST_F(SegmentXdata, ACountOfPersonTypesReadsOnlyTheRowsThatArePresent) {
  struct Row {
    const char* count;
    std::vector<std::string> types;
  };
  // The rows present are 0 and 7 (and a "TYP01", which "%d" never writes).
  const Row rows[] = {
      {"2147483647", {"office", "hall"}},  // a damaged count costs no more than the rows there are
      {"8", {"office", "hall"}},
      {"7", {"office"}},
      {"0", {}},
      {"-2147483648", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.count);
    RouteSegment& segment = Segment(design);
    segment.ReadXdata(ItemData({{"_QBY", "2"},
                                {"_NRREQDOSE", row.count},
                                {"TYP7", "hall"},
                                {"NUMBER7", "10"},
                                {"TYP01", "cellar"},
                                {"TYP0", "office"},
                                {"Q0", "50"}})
                          .get());
    ASSERT_EQ(segment.Air->GetListCount(), static_cast<std::int32_t>(row.types.size()));
    for (std::size_t i = 0; i < row.types.size(); ++i) {
      EXPECT_STREQ(segment.Air->GetListText(static_cast<std::int32_t>(i), RouteAirData::kTypeList),
                   row.types[i].c_str());
    }
    if (row.types.size() == 2) {
      EXPECT_STREQ(segment.Air->GetListText(0, RouteAirData::kFlowList), "50");
      EXPECT_STREQ(segment.Air->GetListText(1, RouteAirData::kNumberList), "10");
    }
  }
}

TEST_F(SegmentXdata, AValueThatReadsLikeAKeyIsNoKey) {
  RouteSegment& segment = Segment(design);
  segment.SetRoughness("0.15");
  segment.ReadXdata(ItemData({{"_TYPEMATCH", "_SPEED"}, {"_TEMPORARY", "_ROUGHNESS"}, {"_SPEED", "5"}}).get());
  EXPECT_EQ(design.LastW, "5");
  EXPECT_EQ(segment.Dimensions->TypeMatch, "_SPEED");
  EXPECT_EQ(design.LastT, "22") << "\"_ROUGHNESS\" is no temperature: the dialog's stays";
  EXPECT_EQ(design.UnusableValues, (std::vector<std::string>{"section 1 _TEMPORARY=_ROUGHNESS is not a temperature "
                                                             "above -273.15: 22 is used"}));
  EXPECT_EQ(segment.GetRoughness(), "0.15") << "no key _ROUGHNESS: the roughness stays";
}

// An air value read back is taken when it lies in what it measures; outside (a density of 0, a temperature below
// absolute zero, a velocity below 0, a roughness below 0, no number) the dialog's value stays, and the value is told
// with the one used instead. The remembered roughness is the one used for a roughness that cannot be.
TEST_F(SegmentXdata, AnAirValueOutsideWhatItMeasuresIsToldAndNotTaken) {
  const struct {
    const char* key;
    const char* stored;
    const char* taken;  // the value read, or the one used when it is told
    const char* note;   // what the note says after "section 1 <key>=<stored> ", empty when none
  } cases[] = {
      {"_SPEED", "4", "4", ""},
      {"_SPEED", "0", "4.5", "is not a velocity above 0: 4.5 is used"},
      {"_SPEED", "-5", "4.5", "is not a velocity above 0: 4.5 is used"},
      {"_TEMPORARY", "-273", "-273", ""},
      {"_TEMPORARY", "-273.15", "22", "is not a temperature above -273.15: 22 is used"},
      {"_TEMPORARY", "-400", "22", "is not a temperature above -273.15: 22 is used"},
      {"_DENSITY", "1.2", "1.2", ""},
      {"_DENSITY", "0", "1.19", "is not a density above 0: 1.19 is used"},
      {"_DENSITY", "-1.2", "1.19", "is not a density above 0: 1.19 is used"},
      {"_DENSITY", "1 200", "1.19", "is not a density above 0: 1.19 is used"},
      {"_ROUGHNESS", "0", "0", ""},
      {"_ROUGHNESS", "-0.1", "0.2", "is not a roughness of at least 0: 0.2 is used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    RouteDesign owner{1000};
    owner.LastW = "4.5";
    owner.LastT = "22";
    owner.LastRo = "1.19";
    owner.LastRough = "0.2";
    RouteSegment& segment = Segment(owner);
    segment.SetRoughness("0.15");
    segment.ReadXdata(ItemData({{c.key, c.stored}}).get());
    const std::string key = c.key;
    const std::string& read = key == "_SPEED"       ? owner.LastW
                              : key == "_TEMPORARY" ? owner.LastT
                              : key == "_DENSITY"   ? owner.LastRo
                                                    : segment.GetRoughness();
    EXPECT_EQ(read, c.taken);
    const std::vector<std::string> notes =
        *c.note == '\0' ? std::vector<std::string>{}
                        : std::vector<std::string>{"section 1 " + key + "=" + c.stored + " " + c.note};
    EXPECT_EQ(owner.UnusableValues, notes);
  }
}

// An own flow is read whole: "1 500" (a thousands separator) or "5OO" is no flow, never its leading digits; the
// section is left without an own flow, waiting for one, and that is told. So is a section of the own-flow method
// whose own flow is missing: the flow stored beside it (1) is not kept as if given, which written back would have
// been refused at the next reading (an empty own flow beside a flow of 1).
TEST_F(SegmentXdata, AnOwnFlowThatIsNoNumberOrMissingIsToldAndNotTaken) {
  const struct {
    const char* stored;  // null: no "_OWNQ" pair
    const char* ownFlow;
    const char* note;
  } cases[] = {{"1500", "1500", nullptr},
               {"1 500", "", "_OWNQ=1 500 is not an air flow above 0"},
               {"5OO", "", "_OWNQ=5OO is not an air flow above 0"},
               {"1.500,0", "", "_OWNQ=1.500,0 is not an air flow above 0"},
               {"0", "", "_OWNQ=0 is not an air flow above 0"},
               {"", "", "_OWNQ= is not an air flow above 0"},
               {nullptr, "", "_OWNQ is missing"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "(missing)");
    RouteDesign owner{1000};
    RouteSegment& segment = Segment(owner);
    Pairs pairs{{"_QSEGMENT", "1"}, {"_QBY", "3"}};
    if (c.stored != nullptr) pairs.push_back({"_OWNQ", c.stored});
    segment.ReadXdata(ItemData(pairs).get());
    EXPECT_EQ(segment.Air->GetOwnFlow(), c.ownFlow);
    if (c.note == nullptr) {
      EXPECT_TRUE(owner.UnusableValues.empty());
      continue;
    }
    EXPECT_EQ(segment.Air->Flow(), 0.0) << "not the 1 written beside it";
    EXPECT_EQ(owner.UnusableValues,
              (std::vector<std::string>{std::string("section 1 ") + c.note + ": the section has no own flow"}));
  }
}

// The flow's method and the pipe type are whole numbers among those they can be, read whole: "abc" is no method
// (it was the room's, 0), "9" none either (no page knew it), "38x" no pipe type (it was the round duct's 38). Each
// is told, the section has none, and a section without a method waits for its flow: the flow stored beside it is
// not kept as if given.
TEST_F(SegmentXdata, AChoiceThatIsNoneOfItsNumbersIsToldAndNotTaken) {
  const struct {
    const char* key;
    const char* stored;
    std::int32_t taken;
    const char* note;  // empty: taken
  } cases[] = {{"_QBY", "1", RouteAirData::kPersons, ""},
               {"_QBY", "-2", RouteAirData::kContinued, ""},
               {"_QBY", "0", RouteAirData::kRoom, ""},
               {"_QBY", "abc", RouteAirData::kNoMethod, "is not a way of giving the flow: the section has none"},
               {"_QBY", "9", RouteAirData::kNoMethod, "is not a way of giving the flow: the section has none"},
               {"_QBY", "1.5", RouteAirData::kNoMethod, "is not a way of giving the flow: the section has none"},
               {"_QBY", "-3", RouteAirData::kNoMethod, "is not a way of giving the flow: the section has none"},
               {"_QBY", "", RouteAirData::kNoMethod, "is not a way of giving the flow: the section has none"},
               {"_TYPEPIPE", "38", RouteDimensions::kRoundDuct, ""},
               {"_TYPEPIPE", "-1", RouteDimensions::kNoPipeType, ""},
               {"_TYPEPIPE", "38x", RouteDimensions::kNoPipeType, "is not a pipe type: the section has none"},
               {"_TYPEPIPE", "1e400", RouteDimensions::kNoPipeType, "is not a pipe type: the section has none"},
               {"_TYPEPIPE", "-2", RouteDimensions::kNoPipeType, "is not a pipe type: the section has none"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
    RouteDesign owner{1000};
    RouteSegment& segment = Segment(owner);
    Pairs pairs{{"_QSEGMENT", "700"}};
    if (std::string(c.key) == "_QBY") {
      pairs.push_back({"_QBY", c.stored});
    } else {
      pairs.push_back({"_QBY", "-2"});
      pairs.push_back({"_TYPEPIPE", c.stored});
    }
    segment.ReadXdata(ItemData(pairs).get());
    const bool method = std::string(c.key) == "_QBY";
    EXPECT_EQ(method ? segment.Air->FlowMethod : segment.Dimensions->PipeType, c.taken);
    if (*c.note == '\0') {
      EXPECT_TRUE(owner.UnusableValues.empty());
      continue;
    }
    EXPECT_EQ(owner.UnusableValues,
              (std::vector<std::string>{std::string("section 1 ") + c.key + "=" + c.stored + " " + c.note}));
    if (method) {
      EXPECT_EQ(segment.Air->Flow(), 0.0) << "not the 700 stored beside it";
    }
  }
}

// Drawings hold velocities typed with a decimal comma ("_SPEED" "4,5" in the sample drawing): sizing reads them as
// 4.5 m/s, and the text goes back into the item data as it was typed.
TEST_F(SegmentXdata, AVelocityWithADecimalCommaSizesAsWithAPoint) {
  std::vector<std::string> heights;
  for (const char* velocity : {"4,5", "4.5", "4"}) {
    RouteSegment& segment = Segment(design);
    segment.ReadXdata(ItemData({{"_SPEED", velocity},
                                {"_QSEGMENT", "3600"},
                                {"_TYPEPIPE", "2"},
                                {"_AORB", "0"},
                                {"_WIDTH", "500"}})
                          .get());
    heights.push_back(segment.GetHeight(0));
    if (velocity == std::string("4,5")) {
      EXPECT_EQ(ValueOf(PairsOf(segment.WriteXdata().get()), "_SPEED"), "4,5");
    }
  }
  EXPECT_EQ(heights, (std::vector<std::string>{"444", "444", "500"})) << "(3600 x 1000 / 3600) / (v x 0.001 x 500)";
}

TEST_F(SegmentXdata, AChainWithoutTheApplicationChangesNothing) {
  RouteSegment& segment = Segment(design);
  segment.Air->SetFlow(77);
  ResbufChain chain(BuildResbufs(nullptr, 0, "LINE", 1001, "OTHER_APP", 1000, "_QSEGMENT", 1000, "5", -9));
  segment.ReadXdata(chain.get());
  segment.ReadXdata(nullptr);
  EXPECT_EQ(segment.Air->Flow(), 77);
  EXPECT_EQ(design.LastW, "4.5");

  // Another application's data after ours is not read as ours.
  ResbufChain mixed = ItemData({{"_QSEGMENT", "12"}});
  resbuf_16* tail = mixed.get();
  while (tail->next != nullptr) tail = tail->next;
  ASSERT_TRUE(NewResbuf(tail, 1001, "VM_LT_ALTITUDEPARS"));
  tail = tail->next;
  ASSERT_TRUE(XdataAppendPair(tail, "_SPEED", "9"));
  segment.ReadXdata(mixed.get());
  EXPECT_EQ(segment.Air->Flow(), 12);
  EXPECT_EQ(design.LastW, "4.5");
}

}  // namespace

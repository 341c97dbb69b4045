/*
 * Tests the record that keeps a route's air inputs as text and turns them into a flow, and the
 * holder that owns such a record for a segment until a list takes it over. The usual path is to
 * set the inputs, call ComputeFlow with a method, and read the flow back. Fake scene entities show
 * the side effects: the label receives the flow as text, the marker's colour shows whether there
 * is a flow, and the scene's journal tells when a record is destroyed, because that suppresses its
 * marker. The scene is declared before the records so that it outlives them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "preview_fakes.h"
#include "route/route_air_data.h"
#include "route/route_object_lists.h"

namespace {

using qor::route::test::FakeEntity;
using qor::route::test::FakeScene;
using Shape = RoutePreviewEntity::Shape;

TEST(RouteAirData, StartsWithoutAMethod) {
  RouteAirData air;
  EXPECT_EQ(air.Kind, 0);
  EXPECT_EQ(air.FlowMethod, RouteAirData::kNoMethod);
  EXPECT_EQ(air.Flow(), 0.0);
  EXPECT_EQ(air.FlowLabel, nullptr);
  EXPECT_EQ(air.GetListCount(), 0);
  EXPECT_EQ(air.GetRoomArea(), "");
}

// A route has an air record for every section and end; most never get an input, and none has sizes. A record that
// was given nothing answers every question as an empty one, whatever is asked first.
TEST(RouteAirData, ARecordGivenNothingAnswersAsAnEmptyOne) {
  RouteAirData air;
  EXPECT_EQ(air.Dimensions, nullptr) << "an air record has no sizes";
  // Taking these addresses needs getters that return references to strings which stay alive after
  // the call.
  for (const std::string* text : {&air.GetRoomArea(), &air.GetRoomHeight(), &air.GetAirChanges(), &air.GetPersons(),
                                  &air.GetFlowPerPerson(), &air.GetOwnFlow()}) {
    EXPECT_EQ(*text, "");
  }
  // A missing list text is a null pointer, unlike a missing single input, which is an empty
  // string.
  for (int list : {RouteAirData::kTypeList, RouteAirData::kNumberList, RouteAirData::kFlowList}) {
    EXPECT_EQ(air.GetListText(0, list), nullptr);
  }
  air.ClearLists();
  air.SetListText("office", 0, RouteAirData::kTypeList);
  EXPECT_EQ(air.GetListCount(), 0) << "no entry to replace";
  EXPECT_EQ(air.FlowMethod, RouteAirData::kPersonTypes) << "the call still switches the method";
  // With nothing set, the products have zero factors and the person types sum an empty list, so
  // each method ends at 0 without an error.
  for (std::int32_t method :
       {RouteAirData::kRoom, RouteAirData::kPersons, RouteAirData::kPersonTypes, RouteAirData::kOwnFlow}) {
    air.ComputeFlow(method);
    EXPECT_EQ(air.Flow(), 0.0) << "method " << method;
  }
  const RouteAirData trial(air);
  EXPECT_EQ(trial.GetListCount(), 0);
  EXPECT_EQ(trial.Dimensions, nullptr);
  // A snapshot of the record as a route object has no dimension record either.
  const RouteObject snapshot(air);
  EXPECT_EQ(snapshot.Dimensions, nullptr);
  EXPECT_EQ(snapshot.Kind, 0);
  // Inputs given later are kept as on any record.
  air.SetPersons("6");
  // Only the two inputs that the persons method reads are given; the room area checked below must
  // stay empty.
  air.SetFlowPerPerson("25.5");
  air.ComputeFlow(RouteAirData::kPersons);
  EXPECT_DOUBLE_EQ(air.Flow(), 153.0);  // 6 x 25.5
  EXPECT_EQ(air.GetRoomArea(), "");
}

struct FlowRow {
  std::string name;
  std::int32_t method;
  double flow;
};

// One record holds the inputs of all four methods at once, so a method that read another's input
// would give a wrong flow in its row.
TEST(RouteAirData, EveryFlowMethod) {
  RouteAirData air;
  air.SetRoomArea("20");
  air.SetRoomHeight("2.5");
  air.SetAirChanges("4");
  air.SetPersons("6");
  air.SetFlowPerPerson("25.5");
  air.SetOwnFlow("300.0");
  // The fraction shows how list flows are read: 25.7 counts as 25, giving 3 x 25 + 2 x 30 = 135,
  // where the full value would give 137.1. The single flow per person above keeps its fraction, 6
  // x 25.5 = 153.
  air.AppendListEntry("office", "3", "25.7");
  air.AppendListEntry("meeting", "2", "30");
  const FlowRow rows[] = {
      {"room: 20 m2 x 2.5 m x 4 per hour", RouteAirData::kRoom, 200},
      {"persons: 6 x 25.5", RouteAirData::kPersons, 153},
      {"person types: 3 x 25 + 2 x 30, each flow read as an integer", RouteAirData::kPersonTypes, 135},
      {"own flow", RouteAirData::kOwnFlow, 300},
  };
  for (const FlowRow& r : rows) {
    air.ComputeFlow(r.method);
    EXPECT_EQ(air.FlowMethod, r.method) << r.name;
    EXPECT_DOUBLE_EQ(air.Flow(), r.flow) << r.name;
  }
}

TEST(RouteAirData, MissingInputsReadAsZero) {
  RouteAirData air;
  air.SetRoomArea("20");
  air.SetAirChanges("4");
  air.ComputeFlow(RouteAirData::kRoom);
  // An empty factor makes the whole product zero: 20 x 0 x 4.
  EXPECT_EQ(air.Flow(), 0.0) << "no room height";
  air.SetRoomHeight("2,5");  // a decimal comma reads as a decimal point
  air.ComputeFlow(RouteAirData::kRoom);
  EXPECT_EQ(air.Flow(), 200.0);
  // Null is accepted and clears the input to an empty string.
  air.SetRoomHeight(nullptr);
  EXPECT_EQ(air.GetRoomHeight(), "");
  air.ComputeFlow(RouteAirData::kPersonTypes);
  EXPECT_EQ(air.Flow(), 0.0) << "an empty list";
}

TEST(RouteAirData, ALongPersonListDoesNotOverflow) {
  RouteAirData air;
  // Each entry gives 2000000000 x 2 = 4e9, already above the largest signed 32-bit number
  // (2147483647), and the four add up to 16e9. Both the product and the sum therefore need a wider
  // type, though each number of persons still fits in 32 bits.
  for (int i = 0; i < 4; ++i) air.AppendListEntry("hall", "2000000000", "2");
  air.ComputeFlow(RouteAirData::kPersonTypes);
  EXPECT_DOUBLE_EQ(air.Flow(), 16e9);
}

TEST(RouteAirData, AnotherMethodKeepsTheFlowButRewritesTheLabel) {
  FakeScene scene;
  RouteAirData air;
  FakeEntity* label = scene.Add("label", Shape::kText);
  air.FlowLabel = label;
  air.SetOwnFlow("120.4");
  air.ComputeFlow(RouteAirData::kOwnFlow);
  // The label shows the flow without its fraction, while Flow() still returns 120.4, as checked
  // further down.
  EXPECT_EQ(label->text, "120m3/h");
  EXPECT_FALSE(label->hidden);
  // Hide and empty the label so that the next call has to restore both its visibility and its
  // text.
  label->hidden = true;
  label->text.clear();
  // -1 selects none of the four computations: it is stored as the method, the flow of the last
  // computation stays, and the label is written again from that flow.
  air.ComputeFlow(-1);
  EXPECT_EQ(air.FlowMethod, -1);
  EXPECT_DOUBLE_EQ(air.Flow(), 120.4);
  EXPECT_EQ(label->text, "120m3/h");
  EXPECT_FALSE(label->hidden);
}

TEST(RouteAirData, TheMarkerShowsWhetherAFlowIsSet) {
  FakeScene scene;
  RouteAirData air;
  FakeEntity* marker = scene.Add("marker", Shape::kPickPoint);
  air.Entity = marker;
  // The before and after values are the marker's colour numbers: 1 red, 2 yellow, 3 green, 4 cyan,
  // 7 white.
  struct Row {
    std::string name;
    std::int32_t before;
    const char* flow;
    std::int32_t after;
  };
  // The new colour depends on the old one. A zero flow only takes green back to yellow; a flow
  // turns yellow or white to green; red and cyan stay as they are. A negative flow does not count
  // as zero, so green stays green.
  const Row rows[] = {
      {"no flow turns green yellow", 3, "0", 2},   {"no flow leaves red", 1, "0", 1},
      {"no flow leaves yellow", 2, "0", 2},       {"a flow turns yellow green", 2, "120", 3},
      {"a flow leaves red", 1, "120", 1},         {"a flow leaves cyan", 4, "120", 4},
      {"a flow turns white green", 7, "120", 3},  {"a negative flow leaves green", 3, "-5", 3},
  };
  for (const Row& r : rows) {
    // The rows share one record and one marker, so the colour is set again before each
    // computation.
    marker->colour = r.before;
    air.SetOwnFlow(r.flow);
    air.ComputeFlow(RouteAirData::kOwnFlow);
    EXPECT_EQ(marker->colour, r.after) << r.name;
  }
}

TEST(RouteAirData, PersonTypeLists) {
  RouteAirData air;
  // A text given as empty reads back as null, so a caller cannot tell it from a missing entry.
  air.AppendListEntry("office", "3", "");
  EXPECT_EQ(air.GetListCount(), 1);
  EXPECT_STREQ(air.GetListText(0, RouteAirData::kTypeList), "office");
  EXPECT_STREQ(air.GetListText(0, RouteAirData::kNumberList), "3");
  EXPECT_EQ(air.GetListText(0, RouteAirData::kFlowList), nullptr) << "an empty entry";
  EXPECT_EQ(air.GetListText(1, RouteAirData::kTypeList), nullptr) << "index equal to the length";
  EXPECT_EQ(air.GetListText(-1, RouteAirData::kTypeList), nullptr);
  EXPECT_EQ(air.GetListText(0, 3), nullptr) << "no such list";

  air.SetListText("40", 0, RouteAirData::kFlowList);
  EXPECT_STREQ(air.GetListText(0, RouteAirData::kFlowList), "40");
  EXPECT_EQ(air.FlowMethod, RouteAirData::kPersonTypes);
  // Set another method first, so that the check below proves the call switches it even when the
  // index is out of range and nothing is stored.
  air.FlowMethod = RouteAirData::kRoom;
  air.SetListText("x", 5, RouteAirData::kTypeList);
  EXPECT_EQ(air.GetListCount(), 1) << "no entry is added";
  EXPECT_EQ(air.FlowMethod, RouteAirData::kPersonTypes);
  air.FlowMethod = RouteAirData::kRoom;
  // A list number that does not exist stores nothing, yet the method is switched here too; the
  // type text must still be "office" afterwards.
  air.SetListText("x", 0, 9);
  EXPECT_EQ(air.FlowMethod, RouteAirData::kPersonTypes);
  EXPECT_STREQ(air.GetListText(0, RouteAirData::kTypeList), "office");

  air.ClearLists();
  EXPECT_EQ(air.GetListCount(), 0);
}

TEST(RouteAirData, ATrialCopyTakesOnlyTheLists) {
  FakeScene scene;
  RouteAirData air;
  air.Entity = scene.Add("marker", Shape::kPickPoint);
  air.FlowLabel = scene.Add("label", Shape::kText);
  air.SetOwnFlow("300");
  air.ComputeFlow(RouteAirData::kOwnFlow);
  air.AppendListEntry("office", "3", "25");
  {
    // The inner block destroys the trial before the journal is read. Had the copy taken over the
    // marker, its destruction would have suppressed the original's entity.
    RouteAirData trial(air);
    EXPECT_EQ(trial.GetListCount(), 1);
    EXPECT_EQ(trial.FlowMethod, RouteAirData::kNoMethod);
    EXPECT_EQ(trial.Flow(), 0.0);
    EXPECT_EQ(trial.GetOwnFlow(), "");
    EXPECT_EQ(trial.Entity, nullptr);
    EXPECT_EQ(trial.FlowLabel, nullptr);
    // Changing the trial's number to 0 gives 0 x 25 = 0 there, while the original must keep its
    // "3": the list entries are copied, not shared.
    trial.SetListText("0", 0, RouteAirData::kNumberList);
    trial.ComputeFlow(RouteAirData::kPersonTypes);
    EXPECT_EQ(trial.Flow(), 0.0);
  }
  EXPECT_STREQ(air.GetListText(0, RouteAirData::kNumberList), "3");
  EXPECT_TRUE(scene.journal.empty()) << "the trial touched no entity of the original";
}

// --- A segment's air records ---------------------------------------------------------------------------------------

TEST(SegmentAirRecord, AnUnadoptedRecordIsFreedWithItsSegment) {
  FakeScene scene;
  {
    // The block ends the holder's life while it still owns the record, so the marker must be
    // suppressed exactly once by the time the block is left.
    SegmentAirRecord air(std::make_unique<RouteAirData>());
    air->Entity = scene.Add("marker", Shape::kPickPoint);
    EXPECT_FALSE(air.IsAdopted());
  }
  EXPECT_EQ(scene.journal, std::vector<std::string>{"suppress marker"});
}

TEST(SegmentAirRecord, AnAdoptedRecordIsFreedByTheListOnly) {
  FakeScene scene;
  // The lists are declared outside the block so that they outlive the holder and can keep the
  // record.
  RouteObjectLists lists;
  {
    SegmentAirRecord air(std::make_unique<RouteAirData>());
    RouteAirData* record = air.Get();
    air->Entity = scene.Add("marker", Shape::kPickPoint);
    // Adoption moves ownership to the list; the holder keeps a plain pointer, which is good only
    // while the list keeps the record.
    EXPECT_TRUE(air.AdoptInto(lists.AirData));
    EXPECT_TRUE(air.IsAdopted());
    EXPECT_EQ(air.Get(), record) << "the segment still refers to it";
    EXPECT_EQ(lists.AirData.GetHead(), record);
    // A second adoption is refused and adds no node, as the list would otherwise hold the same
    // record twice.
    EXPECT_FALSE(air.AdoptInto(lists.AirData)) << "adopted once";
    EXPECT_EQ(lists.AirData.GetCount(), 1u);
  }
  EXPECT_TRUE(scene.journal.empty()) << "the segment died, the record lives on in the list";
  lists.Clear();
  EXPECT_EQ(scene.journal, std::vector<std::string>{"suppress marker"});
}

TEST(SegmentAirRecord, ResetFreesOnlyARecordItStillOwns) {
  FakeScene scene;
  NodeList list;
  SegmentAirRecord air;
  // A holder without a record tests as false and has nothing to hand over.
  EXPECT_FALSE(air);
  EXPECT_FALSE(air.AdoptInto(list));
  air.Reset(std::make_unique<RouteAirData>());
  air->Entity = scene.Add("first", Shape::kPickPoint);
  // Replacing a record that no list has adopted destroys the old one at once.
  air.Reset(std::make_unique<RouteAirData>());
  EXPECT_EQ(scene.journal, std::vector<std::string>{"suppress first"});
  air->Entity = scene.Add("second", Shape::kPickPoint);
  air.AdoptInto(list);
  // After adoption Reset only lets go of the pointer, so the journal keeps its single entry for
  // the first record.
  air.Reset(nullptr);
  EXPECT_EQ(scene.journal.size(), 1u) << "the adopted record stays in the list";
  EXPECT_EQ(list.GetCount(), 1u);
}

}  // namespace

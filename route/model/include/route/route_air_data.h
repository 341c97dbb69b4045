// The air quantity a route segment has to deliver, with the inputs of the method by which it is given (a room, a
// number of persons, a list of person types, or an own flow) kept as the texts the user typed.
//
// Ownership: an air record is a route object (kind 0) without sizes (no dimension record). It belongs to its segment
// until a preview hands it to the route dialog's list of air records; see SegmentAirRecord. Its marker (Entity) and
// its flow label (FlowLabel) are scene entities, borrowed like every route object's. The inputs of the methods are
// kept in a record of their own, made when the first of them is given: a route has a record for every section and
// end, most of which never get an input (their flow is a sum the route carries).
//
// A flow the route carries to the record (the sum of the flows that join its section, or the flow arriving at the
// route's end) may wait until it is read: the route design then notes the record (WaitForSum), and reading or
// setting its flow has the design work the sum out first (RouteDesign::CarryFlow).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_api/node_list.h"
#include "route/route_object.h"

class RouteDesign;

class RouteAirData : public RouteObject {
 public:
  // How the flow is given ("_QBY"). The numbers are fixed: they are stored in the segment's item data.
  static constexpr std::int32_t kNoMethod = -1;
  static constexpr std::int32_t kContinued = -2;  // an end where other sections continue: no air input of its own
  static constexpr std::int32_t kRoom = 0;
  static constexpr std::int32_t kPersons = 1;
  static constexpr std::int32_t kPersonTypes = 2;
  static constexpr std::int32_t kOwnFlow = 3;

  // Lists of the person-type table, by number.
  static constexpr int kTypeList = 0;
  static constexpr int kNumberList = 1;
  static constexpr int kFlowList = 2;

  // No method, empty texts and lists, flow 0, no label.
  RouteAirData();
  // A trial record: empty like the above, then the three person-type lists copied from the source (its texts,
  // method and flow are not copied). Used to try a list change before it is made.
  RouteAirData(const RouteAirData& source);
  RouteAirData& operator=(const RouteAirData&) = delete;
  ~RouteAirData() override = default;

  // Keep a copy of the text; null empties the field (an empty text reads as 0).
  void SetRoomArea(const char* text);
  void SetRoomHeight(const char* text);
  void SetAirChanges(const char* text);
  void SetPersons(const char* text);
  void SetFlowPerPerson(const char* text);
  void SetOwnFlow(const char* text);
  const std::string& GetRoomArea() const { return inputs_ ? inputs_->roomArea : NoText(); }
  const std::string& GetRoomHeight() const { return inputs_ ? inputs_->roomHeight : NoText(); }
  const std::string& GetAirChanges() const { return inputs_ ? inputs_->airChanges : NoText(); }
  const std::string& GetPersons() const { return inputs_ ? inputs_->persons : NoText(); }
  const std::string& GetFlowPerPerson() const { return inputs_ ? inputs_->flowPerPerson : NoText(); }
  const std::string& GetOwnFlow() const { return inputs_ ? inputs_->ownFlow : NoText(); }

  // The person-type table: three lists of the same length (type, count, flow per person in m3/h).
  std::int32_t GetListCount() const;
  // The entry, or null when the index is not below the list's length, the entry is empty or the list number is
  // another one. Valid until the list changes.
  const char* GetListText(std::int32_t index, int list) const;
  // Replaces the entry at an existing index of that list; every call (whatever the index or list) switches the
  // method to kPersonTypes.
  void SetListText(const char* text, std::int32_t index, int list);
  // Appends one row to all three lists.
  void AppendListEntry(const std::string& type, const std::string& count, const std::string& flow);
  // Empties the three lists.
  void ClearLists();

  // Sets the method and computes Flow (m3/h): room: area x (height x air changes); persons: persons x flow per
  // person; person types: the sum of count x flow over the rows, each read as an integer; own flow: its number; any
  // other method keeps the flow. Then the label (when there is one) is shown with the flow as "%.0fm3/h", and the
  // marker (Entity, when there is one) turns 3 (green) for a positive flow unless it is 1 or 4, or 2 (yellow) from
  // 3 for a flow within 1e-4 of 0.
  void ComputeFlow(std::int32_t method);

  std::int32_t FlowMethod = kNoMethod;
  // The computed air quantity, m3/h; a sum the route still has to carry here is worked out first.
  double Flow() const {
    if (sumFrom_ != nullptr) Settle();
    return flow_;
  }
  // Sets the flow (a sum still to be carried here is worked out first, so that it does not replace this one later).
  void SetFlow(double flow) {
    if (sumFrom_ != nullptr) Settle();
    flow_ = flow;
  }
  // The flow's text in the preview (borrowed; owned by the scene; may be null).
  RoutePreviewEntity* FlowLabel = nullptr;

  // The route design's bookkeeping of a sum to be carried here: the design that works it out and the index of the
  // record's section. WaitForSum notes it, TakeSum (the design, working it out) ends the wait; the flow as it
  // stands, without waiting, is StoredFlow.
  void WaitForSum(RouteDesign& design, std::int32_t section) {
    sumFrom_ = &design;
    sumSection_ = section;
  }
  void TakeSum() const { sumFrom_ = nullptr; }
  double StoredFlow() const { return flow_; }
  void StoreFlow(double flow) { flow_ = flow; }

 private:
  // The texts the user gave for the methods.
  struct Inputs {
    std::string roomArea;
    std::string roomHeight;
    std::string airChanges;
    std::string persons;
    std::string flowPerPerson;
    std::string ownFlow;
    std::vector<std::string> typeList;
    std::vector<std::string> numberList;
    std::vector<std::string> flowList;
  };
  // What a text not given reads as.
  static const std::string& NoText();
  // The inputs, made empty when none was given yet.
  Inputs& GivenInputs();
  // The list of that number; null for another number or while no input was given.
  const std::vector<std::string>* List(int list) const;
  std::vector<std::string>* List(int list);
  // Has the design work out the sum the record waits for.
  void Settle() const;

  double flow_ = 0.0;
  mutable RouteDesign* sumFrom_ = nullptr;
  std::int32_t sumSection_ = -1;
  // Null until an input is given.
  std::unique_ptr<Inputs> inputs_;
};

// One air record of a route segment (its air data or its terminal), freed exactly once whatever becomes of it.
// The segment owns the record until a preview hands it to the route dialog's list of air records (AdoptInto); from
// then on the list owns and frees it and the segment only refers to it. A record that no preview adopted (a pick
// pending, a heating route, an invalid route) is freed with the segment.
class SegmentAirRecord {
 public:
  SegmentAirRecord() = default;
  explicit SegmentAirRecord(std::unique_ptr<RouteAirData> record);
  SegmentAirRecord(const SegmentAirRecord&) = delete;
  SegmentAirRecord& operator=(const SegmentAirRecord&) = delete;
  ~SegmentAirRecord() = default;

  // The record (owned here or by the list that adopted it); null when there is none.
  RouteAirData* Get() const { return record_; }
  RouteAirData* operator->() const { return record_; }
  explicit operator bool() const { return record_ != nullptr; }

  // Takes a new record; the old one is freed unless a list adopted it.
  void Reset(std::unique_ptr<RouteAirData> record);
  // Hands the record over to the list, which frees it from then on. False, with nothing changed, when there is no
  // record or it was handed over before.
  bool AdoptInto(NodeList& list);
  bool IsAdopted() const { return record_ != nullptr && !owned_; }

 private:
  std::unique_ptr<RouteAirData> owned_;
  RouteAirData* record_ = nullptr;
};

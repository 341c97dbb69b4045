/*
 * Keeps the air inputs of a route object and turns them into a flow by one of four methods. The
 * inputs are texts and three parallel lists, allocated together on the first write. The setters
 * leave the flow alone: ComputeFlow has to run afterwards to convert the texts and bring label and
 * colour up to date. SegmentAirRecord refers to such a record, first as its owner and, once a list
 * has adopted it, by plain pointer.
 */
#include "route/route_air_data.h"

#include <cmath>
#include <utility>

#include "route/number_text.h"
#include "route/route_design.h"

using qor::route::FormatFixed;
using qor::route::TextToDouble;
using qor::route::TextToInt;

namespace {

void Store(std::string& field, const char* text) { field = text != nullptr ? text : ""; }

// The list of that number among the inputs (const or not); null for another number or without inputs.
template <class Inputs>
auto ListIn(Inputs* inputs, int list) -> decltype(&inputs->typeList) {
  if (inputs == nullptr) return nullptr;
  return list == RouteAirData::kTypeList     ? &inputs->typeList
         : list == RouteAirData::kNumberList ? &inputs->numberList
         : list == RouteAirData::kFlowList   ? &inputs->flowList
                                             : nullptr;
}

}  // namespace

RouteAirData::RouteAirData() : RouteObject(0, WithoutSizes{}) {}

// Takes over just the three lists; the six texts, the flow and its method are not copied. A source
// without inputs leaves the copy without them too.
RouteAirData::RouteAirData(const RouteAirData& source) : RouteObject(0, WithoutSizes{}) {
  if (source.inputs_ != nullptr) {
    Inputs& inputs = GivenInputs();
    inputs.typeList = source.inputs_->typeList;
    inputs.numberList = source.inputs_->numberList;
    inputs.flowList = source.inputs_->flowList;
  }
}

const std::string& RouteAirData::NoText() {
  // Static, so that a reference handed out stays valid after the call.
  static const std::string none;
  return none;
}

// For writers: the first call allocates the inputs. Readers test inputs_ for null instead, so that
// reading allocates nothing.
RouteAirData::Inputs& RouteAirData::GivenInputs() {
  if (inputs_ == nullptr) inputs_ = std::make_unique<Inputs>();
  return *inputs_;
}

void RouteAirData::Settle() const {
  if (sumFrom_ != nullptr) sumFrom_->SettleFlowOf(*this, sumSection_);
}

void RouteAirData::SetRoomArea(const char* text) { Store(GivenInputs().roomArea, text); }
void RouteAirData::SetRoomHeight(const char* text) { Store(GivenInputs().roomHeight, text); }
void RouteAirData::SetAirChanges(const char* text) { Store(GivenInputs().airChanges, text); }
void RouteAirData::SetPersons(const char* text) { Store(GivenInputs().persons, text); }
void RouteAirData::SetFlowPerPerson(const char* text) { Store(GivenInputs().flowPerPerson, text); }
void RouteAirData::SetOwnFlow(const char* text) { Store(GivenInputs().ownFlow, text); }

std::int32_t RouteAirData::GetListCount() const {
  return inputs_ != nullptr ? static_cast<std::int32_t>(inputs_->typeList.size()) : 0;
}

const std::vector<std::string>* RouteAirData::List(int list) const { return ListIn(inputs_.get(), list); }

std::vector<std::string>* RouteAirData::List(int list) { return ListIn(inputs_.get(), list); }

const char* RouteAirData::GetListText(std::int32_t index, int list) const {
  const std::vector<std::string>* entries = List(list);
  if (entries == nullptr || index < 0 || static_cast<std::size_t>(index) >= entries->size()) return nullptr;
  const std::string& entry = (*entries)[static_cast<std::size_t>(index)];
  // A blank entry gives null just like an index out of range, so callers cannot tell them apart by
  // the result.
  return entry.empty() ? nullptr : entry.c_str();
}

void RouteAirData::SetListText(const char* text, std::int32_t index, int list) {
  std::vector<std::string>* entries = List(list);
  if (entries != nullptr && index >= 0 && static_cast<std::size_t>(index) < entries->size()) {
    Store((*entries)[static_cast<std::size_t>(index)], text);
  }
  // Set even when no entry was written; the flow itself stays as it was until ComputeFlow runs.
  FlowMethod = kPersonTypes;
}

void RouteAirData::AppendListEntry(const std::string& type, const std::string& count, const std::string& flow) {
  // The three lists grow and shrink together, because ComputeFlow indexes all of them by the
  // length of typeList.
  Inputs& inputs = GivenInputs();
  inputs.typeList.push_back(type);
  inputs.numberList.push_back(count);
  inputs.flowList.push_back(flow);
}

void RouteAirData::ClearLists() {
  if (inputs_ == nullptr) return;
  inputs_->typeList.clear();
  inputs_->numberList.clear();
  inputs_->flowList.clear();
}

// An unknown method is still recorded but keeps the present flow, which is then shown again.
void RouteAirData::ComputeFlow(std::int32_t method) {
  // A sum still to be carried here comes first: the method's flow replaces it, as it would have replaced it then.
  if (sumFrom_ != nullptr) Settle();
  FlowMethod = method;
  switch (method) {
    case kRoom:
      // Area 20, height 3 and 5 air changes give 20 * (3 * 5) = 300.
      flow_ = TextToDouble(GetRoomArea()) * (TextToDouble(GetRoomHeight()) * TextToDouble(GetAirChanges()));
      break;
    case kPersons:
      flow_ = TextToDouble(GetPersons()) * TextToDouble(GetFlowPerPerson());
      break;
    case kPersonTypes: {
      // Counts and flows read as integers; the sum is kept in 64 bits so that no list can overflow it.
      std::int64_t sum = 0;
      if (inputs_ != nullptr) {
        for (std::size_t i = 0; i < inputs_->typeList.size(); ++i) {
          sum += std::int64_t{TextToInt(inputs_->numberList[i])} * TextToInt(inputs_->flowList[i]);
        }
      }
      flow_ = static_cast<double>(sum);
      break;
    }
    case kOwnFlow:
      flow_ = TextToDouble(GetOwnFlow());
      break;
    default:
      break;
  }
  if (FlowLabel != nullptr && !IsSnapshot()) {
    FlowLabel->SetHidden(false);
    FlowLabel->SetText(FormatFixed(flow_, 0) + "m3/h");
  }
  if (Entity != nullptr && !IsSnapshot()) {
    const std::int32_t colour = Entity->GetColor();
    // Colours 1 and 4 are never overwritten. A flow near zero undoes only colour 3, so a colour
    // set otherwise survives.
    if (flow_ > 0.0 && colour != 1 && colour != 4) {
      Entity->SetColor(3);
    } else if (std::fabs(flow_) < 1e-4 && colour == 3) {
      Entity->SetColor(2);
    }
  }
}

// record_ reads owned_, so owned_ must be declared before it: members are initialised in
// declaration order.
SegmentAirRecord::SegmentAirRecord(std::unique_ptr<RouteAirData> record)
    : owned_(std::move(record)), record_(owned_.get()) {}

void SegmentAirRecord::Reset(std::unique_ptr<RouteAirData> record) {
  owned_ = std::move(record);
  record_ = owned_.get();
}

// Ownership moves to the list while record_ keeps pointing at the record, so it is valid only as
// long as the list keeps that record. A second call finds nothing owned and returns false.
bool SegmentAirRecord::AdoptInto(NodeList& list) {
  if (!owned_) return false;
  // A record owned here is in no list, so the list takes it.
  return list.AddTail(std::move(owned_));
}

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

}  // namespace

RouteAirData::RouteAirData() : RouteObject(0) {}

RouteAirData::RouteAirData(const RouteAirData& source)
    : RouteObject(0), typeList_(source.typeList_), numberList_(source.numberList_), flowList_(source.flowList_) {}

void RouteAirData::Settle() const {
  if (sumFrom_ != nullptr) sumFrom_->SettleFlowOf(*this, sumSection_);
}

void RouteAirData::SetRoomArea(const char* text) { Store(roomArea_, text); }
void RouteAirData::SetRoomHeight(const char* text) { Store(roomHeight_, text); }
void RouteAirData::SetAirChanges(const char* text) { Store(airChanges_, text); }
void RouteAirData::SetPersons(const char* text) { Store(persons_, text); }
void RouteAirData::SetFlowPerPerson(const char* text) { Store(flowPerPerson_, text); }
void RouteAirData::SetOwnFlow(const char* text) { Store(ownFlow_, text); }

std::int32_t RouteAirData::GetListCount() const { return static_cast<std::int32_t>(typeList_.size()); }

const char* RouteAirData::GetListText(std::int32_t index, int list) const {
  const std::vector<std::string>* entries = list == kTypeList     ? &typeList_
                                            : list == kNumberList ? &numberList_
                                            : list == kFlowList   ? &flowList_
                                                                  : nullptr;
  if (entries == nullptr || index < 0 || static_cast<std::size_t>(index) >= entries->size()) return nullptr;
  const std::string& entry = (*entries)[static_cast<std::size_t>(index)];
  return entry.empty() ? nullptr : entry.c_str();
}

void RouteAirData::SetListText(const char* text, std::int32_t index, int list) {
  std::vector<std::string>* entries = list == kTypeList     ? &typeList_
                                      : list == kNumberList ? &numberList_
                                      : list == kFlowList   ? &flowList_
                                                            : nullptr;
  if (entries != nullptr && index >= 0 && static_cast<std::size_t>(index) < entries->size()) {
    Store((*entries)[static_cast<std::size_t>(index)], text);
  }
  FlowMethod = kPersonTypes;
}

void RouteAirData::AppendListEntry(const std::string& type, const std::string& count, const std::string& flow) {
  typeList_.push_back(type);
  numberList_.push_back(count);
  flowList_.push_back(flow);
}

void RouteAirData::ClearLists() {
  typeList_.clear();
  numberList_.clear();
  flowList_.clear();
}

void RouteAirData::ComputeFlow(std::int32_t method) {
  // A sum still to be carried here comes first: the method's flow replaces it, as it would have replaced it then.
  if (sumFrom_ != nullptr) Settle();
  FlowMethod = method;
  switch (method) {
    case kRoom:
      flow_ = TextToDouble(roomArea_) * (TextToDouble(roomHeight_) * TextToDouble(airChanges_));
      break;
    case kPersons:
      flow_ = TextToDouble(persons_) * TextToDouble(flowPerPerson_);
      break;
    case kPersonTypes: {
      // Counts and flows read as integers; the sum is kept in 64 bits so that no list can overflow it.
      std::int64_t sum = 0;
      for (std::size_t i = 0; i < typeList_.size(); ++i) {
        sum += std::int64_t{TextToInt(numberList_[i])} * TextToInt(flowList_[i]);
      }
      flow_ = static_cast<double>(sum);
      break;
    }
    case kOwnFlow:
      flow_ = TextToDouble(ownFlow_);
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
    if (flow_ > 0.0 && colour != 1 && colour != 4) {
      Entity->SetColor(3);
    } else if (std::fabs(flow_) < 1e-4 && colour == 3) {
      Entity->SetColor(2);
    }
  }
}

SegmentAirRecord::SegmentAirRecord(std::unique_ptr<RouteAirData> record)
    : owned_(std::move(record)), record_(owned_.get()) {}

void SegmentAirRecord::Reset(std::unique_ptr<RouteAirData> record) {
  owned_ = std::move(record);
  record_ = owned_.get();
}

bool SegmentAirRecord::AdoptInto(NodeList& list) {
  if (!owned_) return false;
  // A record owned here is in no list, so the list takes it.
  return list.AddTail(std::move(owned_));
}

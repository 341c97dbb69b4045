// The segment's item data: what a written route keeps on each axis entity so that it can be edited again.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_api/decimal_text.h"
#include "host_api/numbered_names.h"
#include "host_api/outside_value.h"
#include "host_api/resbuf.h"
#include "route/air_value_domain.h"
#include "route/item_data.h"
#include "route/number_text.h"
#include "route/route_design.h"
#include "route/route_segment.h"
#include "win/codepage.h"

using qor::route::FormatFixed;
using qor::route::TextToDouble;
using qor::route::TextToInt;

namespace {

constexpr const char* kApplication = "QOR_DATA";
// Item IDs of a route axis, by flow sense.
constexpr const char* kAxisTowardEnd = "VPO0000-0001";
constexpr const char* kAxisFromStart = "VPO0000-0002";

std::string Indexed(const char* key, long long i) { return key + std::to_string(i); }

// The route's own values each axis keeps beside its section's: the division of its ducts in millimetres (above 0,
// within what a drawing holds; empty: not divided) and its other losses in Pa (any number).
constexpr qor::OutsideValue kDivision =
    qor::ItemData("_DIVIDE").Within(qor::Above(0).Drawn()).Says("a division of the ducts above 0 mm").Told();
constexpr qor::OutsideValue kOtherLoss = qor::ItemData("_LOSS").Says("a pressure loss").Told();
// What a millimetre of a division spans in metres.
constexpr double kMillimetreMetres = 0.001;

// Writes the pairs in order; after the first failure nothing more is written and ok() is false.
class PairWriter {
 public:
  explicit PairWriter(resbuf_16* tail) : tail_(tail) {}
  void Text(const char* key, const std::string& value) {
    if (ok_) ok_ = XdataAppendPair(tail_, key, value.c_str());
  }
  void Int(const char* key, std::int32_t value) {
    if (ok_) ok_ = XdataAppendInt(tail_, key, value);
  }
  void Flag(const char* key, bool value) { Text(key, value ? "1" : "0"); }
  bool ok() const { return ok_; }

 private:
  resbuf_16* tail_;
  bool ok_ = true;
};

}  // namespace

ResbufChain RouteSegment::WriteXdata() const {
  const std::int32_t sense = Owner != nullptr ? Owner->SystemIndex : 0;
  ResbufChain chain(BuildResbufs(nullptr, 1001, kApplication, 1000, sense == 0 ? kAxisTowardEnd : kAxisFromStart, -9));
  if (!chain) return nullptr;
  PairWriter out(chain->next);

  out.Text("_SPEED", Owner != nullptr ? Owner->LastW : std::string());
  out.Text("_TEMPORARY", Owner != nullptr ? Owner->LastT : std::string());
  out.Text("_DENSITY", Owner != nullptr ? Owner->LastRo : std::string());
  const RouteAirData* air = Air.Get();
  out.Text("_QSEGMENT", FormatFixed(air != nullptr ? air->Flow() : 0.0, 0));
  const std::int32_t method = air != nullptr ? air->FlowMethod : RouteAirData::kNoMethod;
  out.Int("_QBY", method);
  switch (method) {
    case RouteAirData::kRoom:
      out.Text("_ROOMA", air->GetRoomArea());
      out.Text("_ROOMH", air->GetRoomHeight());
      out.Text("_NEXCH", air->GetAirChanges());
      break;
    case RouteAirData::kPersons:
      out.Text("_NPER", air->GetPersons());
      out.Text("_QPER", air->GetFlowPerPerson());
      break;
    case RouteAirData::kPersonTypes: {
      const std::int32_t count = air->GetListCount();
      out.Int("_NRREQDOSE", count);
      // The rows up to the first one without a type.
      for (std::int32_t i = 0; i < count; ++i) {
        const char* type = air->GetListText(i, RouteAirData::kTypeList);
        if (type == nullptr) break;
        const char* number = air->GetListText(i, RouteAirData::kNumberList);
        const char* flow = air->GetListText(i, RouteAirData::kFlowList);
        out.Text(Indexed("TYP", i).c_str(), type);
        out.Text(Indexed("NUMBER", i).c_str(), number != nullptr ? number : "");
        out.Text(Indexed("Q", i).c_str(), flow != nullptr ? flow : "");
      }
      break;
    }
    case RouteAirData::kOwnFlow:
      out.Text("_OWNQ", air->GetOwnFlow());
      break;
    default:
      break;
  }

  out.Text("_TYPEMATCH", Dimensions->TypeMatch);
  out.Text("_ROUGHNESS", Dimensions->GetRoughness());
  out.Int("_TYPEPIPE", Dimensions->PipeType);
  if (Dimensions->PipeType == RouteDimensions::kRectangular) {
    out.Int("_AORB", Dimensions->FixedSide);
    if (Dimensions->FixedSide == RouteDimensions::kHeightGiven) {
      out.Flag("_SET_VWIDTH", WidthByUser);
      out.Text("_HEIGHT", GetHeight(kEffective));
      out.Text("_WIDTH", GetWidth(RouteDimensions::kChosen));
    } else {
      out.Flag("_SET_VHEIGHT", HeightByUser);
      out.Text("_WIDTH", GetWidth(kEffective));
      out.Text("_HEIGHT", GetHeight(RouteDimensions::kChosen));
    }
    out.Text("Dimenze", GetWidth(kEffective) + "x" + GetHeight(kEffective));
  } else {
    out.Flag("_SET_VDIAM", DiameterByUser);
    out.Text("_DIAM", GetDiameter(kEffective));
    out.Text("Dimenze", GetDiameter(kEffective));
  }
  Vector3D none;
  out.Int("_POSITION", Dimensions->AxisOffset(none));
  // The route's own values, which an edit reads back rather than taking the user's remembered ones: the division
  // its ducts were written with (none: not divided) and its other losses (none where the route has none, as a
  // heating route).
  if (Owner != nullptr) {
    if (!Owner->DivisionText.empty()) out.Text("_DIVIDE", Owner->DivisionText);
    const std::string* losses[] = {&Owner->LastLoss1, &Owner->LastLoss2, &Owner->LastLoss3, &Owner->LastLoss4,
                                   &Owner->LastLoss5};
    for (int n = 0; n < 5; ++n) {
      if (!losses[n]->empty()) out.Text(Indexed("_LOSS", n + 1).c_str(), *losses[n]);
    }
  }
  if (!out.ok()) return nullptr;
  return chain;
}

void RouteSegment::ReadXdata(const resbuf_16* chain) {
  const resbuf_16* application = chain;
  if (ResbufFindApp(application, kApplication) == 0) return;
  const ItemDataNodes data = ReadItemDataNodes(application);
  // The keys' texts measured once: some twenty keys are looked up among some twenty pairs, and
  // ItemDataNodes::ValueOf would measure every key text again for each. The first key equal without regard to case
  // answers, as there.
  std::vector<std::pair<std::string_view, const resbuf_16*>> keyed;
  keyed.reserve(data.pairs.size());
  for (const auto& [keyNode, valueNode] : data.pairs) {
    const bool text = IsStringResbuf(keyNode) && keyNode->value.text != nullptr;
    keyed.emplace_back(text ? std::string_view(keyNode->value.text) : std::string_view(), valueNode);
  }
  const auto value = [&keyed](std::string_view key) -> std::optional<std::string> {
    for (const auto& [name, node] : keyed) {
      if (name.size() != key.size() || !qor::win::EqualNoCase(name, key)) continue;
      return std::string(node->value.text != nullptr ? node->value.text : "");
    }
    return std::nullopt;
  };

  // Where a value stands, as the notes name it: the section's number and the key.
  const auto where = [this](const char* key) { return "section " + std::to_string(Index + 1) + " " + key; };
  // An air value that is no number or lies outside what it measures is told and not taken: the value the dialog
  // holds (remembered, or the default) stays.
  const auto airValue = [&](const char* key, AirValue kind, std::string_view used) -> std::optional<std::string> {
    std::optional<std::string> text = value(key);
    // An empty value is none (a route that is only sized keeps no air state): the dialog's stays, untold.
    if (text && text->empty()) return std::nullopt;
    if (!text || AirValueInDomain(kind, *text)) return text;
    if (Owner != nullptr) Owner->UnusableValues.push_back(AirValueNote(kind, where(key), *text, used));
    return std::nullopt;
  };
  if (Owner != nullptr) {
    if (auto text = airValue("_SPEED", AirValue::kVelocity, Owner->LastW)) Owner->LastW = *text;
    if (auto text = airValue("_TEMPORARY", AirValue::kTemperature, Owner->LastT)) Owner->LastT = *text;
    if (auto text = airValue("_DENSITY", AirValue::kDensity, Owner->LastRo)) Owner->LastRo = *text;
  }
  // A choice (the flow's method, the pipe type) is a whole number among those it can be, read whole:
  // another is told, and `kept` (what the note says of it) is what the section has.
  const auto choiceValue = [&](const char* key, long long lowest, long long highest, const char* what,
                               const char* kept) -> std::optional<long long> {
    const std::optional<std::string> text = value(key);
    if (!text) return std::nullopt;
    const std::optional<double> number = ReadTypedNumber(*text);
    if (number && *number >= static_cast<double>(lowest) && *number <= static_cast<double>(highest) &&
        *number == std::floor(*number)) {
      return static_cast<long long>(*number);
    }
    if (Owner != nullptr) Owner->UnusableValues.push_back(where(key) + "=" + *text + " is not " + what + ": " + kept);
    return std::nullopt;
  };
  if (RouteAirData* air = Air.Get()) {
    if (auto text = value("_QSEGMENT")) air->SetFlow(TextToDouble(*text));
    if (value("_QBY")) {
      const std::optional<long long> method = choiceValue("_QBY", RouteAirData::kContinued, RouteAirData::kOwnFlow,
                                                          "a way of giving the flow", "the section has none");
      // Without one the section waits for its flow as a section drawn anew does: the flow stored beside it is not
      // kept as if it had been given.
      air->FlowMethod = method ? static_cast<std::int32_t>(*method) : RouteAirData::kNoMethod;
      if (!method) air->SetFlow(0.0);
    }
    switch (air->FlowMethod) {
      case RouteAirData::kRoom:
        if (auto text = value("_ROOMA")) air->SetRoomArea(text->c_str());
        if (auto text = value("_ROOMH")) air->SetRoomHeight(text->c_str());
        if (auto text = value("_NEXCH")) air->SetAirChanges(text->c_str());
        break;
      case RouteAirData::kPersons:
        if (auto text = value("_NPER")) air->SetPersons(text->c_str());
        if (auto text = value("_QPER")) air->SetFlowPerPerson(text->c_str());
        break;
      case RouteAirData::kPersonTypes:
        // Without a row count the lists stay as they are.
        if (auto text = value("_NRREQDOSE")) {
          const long long count = TextToInt(*text);
          air->ClearLists();
          // The rows below the count whose type is there, whatever the count claims.
          for (long long i : NumberedNames(data.Keys(), "TYP", 0, count - 1)) {
            air->AppendListEntry(*value(Indexed("TYP", i)), value(Indexed("NUMBER", i)).value_or(""),
                                 value(Indexed("Q", i)).value_or(""));
          }
        }
        break;
      case RouteAirData::kOwnFlow: {
        // An own flow is a number above 0, read whole: "1 500" is none, never its leading 1. Without one, or
        // with the key missing, the section waits for its flow: the flow stored beside it is not kept as if it
        // had been given.
        const std::optional<std::string> text = value("_OWNQ");
        const std::optional<double> flow = text ? ReadTypedNumber(*text) : std::nullopt;
        if (flow && *flow > 0.0) {
          air->SetOwnFlow(text->c_str());
          break;
        }
        air->SetOwnFlow("");
        air->SetFlow(0.0);
        if (Owner != nullptr) {
          Owner->UnusableValues.push_back(where("_OWNQ") +
                                          (text ? "=" + *text + " is not an air flow above 0" : " is missing") +
                                          ": the section has no own flow");
        }
        break;
      }
      default:
        break;
    }
  }

  if (auto text = value("_TYPEMATCH")) Dimensions->TypeMatch = *text;
  const std::string roughness = Owner != nullptr && !Owner->LastRough.empty() ? Owner->LastRough : GetRoughness();
  if (auto text = airValue("_ROUGHNESS", AirValue::kRoughness, roughness)) {
    Dimensions->SetRoughness(text->c_str());
  } else if (value("_ROUGHNESS")) {
    Dimensions->SetRoughness(roughness.c_str());
  }
  if (value("_TYPEPIPE")) {
    const std::optional<long long> type =
        choiceValue("_TYPEPIPE", RouteDimensions::kNoPipeType, std::numeric_limits<std::int32_t>::max(),
                    "a pipe type", "the section has none");
    Dimensions->PipeType = type ? static_cast<std::int32_t>(*type) : RouteDimensions::kNoPipeType;
  }
  // A size that is no number, or one below 0, is told and not taken: the section is left without that size. An
  // empty size and one of 0 are a section not sized yet.
  const auto sizeValue = [&](const char* key) -> std::optional<std::string> {
    std::optional<std::string> text = value(key);
    if (!text || text->empty()) return text;
    const std::optional<double> size = ReadTypedNumber(*text);
    if (size && *size >= 0.0) return text;
    if (Owner != nullptr) {
      Owner->UnusableValues.push_back(where(key) + "=" + *text + " is not a size above 0: the section has none");
    }
    return std::nullopt;
  };
  const std::string velocity = Owner != nullptr ? Owner->LastW : std::string();
  // Where only sizes are designed, every size written is one chosen (sizing from a flow gives none back).
  const bool chosen = InDimensionsOnlyMode();
  if (Dimensions->PipeType == RouteDimensions::kRectangular) {
    if (auto text = value("_AORB")) Dimensions->FixedSide = TextToInt(*text);
    if (Dimensions->FixedSide == RouteDimensions::kHeightGiven) {
      if (auto text = value("_SET_VWIDTH")) WidthByUser = *text == "1";
      if (auto text = sizeValue("_HEIGHT")) {
        SizeFromHeight(text->c_str(), velocity, RouteDimensions::kComputed);
        if (chosen) Dimensions->SetHeight(*text, RouteDimensions::kChosen);
      }
      if (auto text = sizeValue("_WIDTH")) Dimensions->SetWidth(*text, RouteDimensions::kChosen);
    } else {
      if (auto text = value("_SET_VHEIGHT")) HeightByUser = *text == "1";
      if (auto text = sizeValue("_WIDTH")) {
        SizeFromWidth(text->c_str(), velocity, RouteDimensions::kComputed);
        if (chosen) Dimensions->SetWidth(*text, RouteDimensions::kChosen);
      }
      if (auto text = sizeValue("_HEIGHT")) Dimensions->SetHeight(*text, RouteDimensions::kChosen);
    }
  } else {
    // A diameter the user typed is kept as typed, as a typed side of a rectangular section is: the dialog's sizing
    // leaves a section with DiameterByUser as it is.
    if (auto text = value("_SET_VDIAM")) DiameterByUser = *text == "1";
    if (auto text = sizeValue("_DIAM")) {
      Dimensions->SetDiameter(*text, RouteDimensions::kComputed);
      if (DiameterByUser || chosen) Dimensions->SetDiameter(*text, RouteDimensions::kChosen);
    }
    Dimensions->FixedSide = RouteDimensions::kDiameterGiven;
  }
  if (auto text = value("_POSITION")) {
    Dimensions->Position = TextToInt(*text);
    SetMarkersForPosition(Dimensions->Position);
  }
  // The route's division and other losses as it was written with them (a route written before they were kept
  // has none: the caller's stay). One that is no number of its domain is told and not taken.
  if (Owner != nullptr) {
    const auto routeValue = [&](const qor::OutsideValue& declared, const std::string& key, std::string& kept) {
      const std::optional<std::string> text = value(key.c_str());
      if (!text) return;
      if (text->empty()) {
        kept.clear();
        return;
      }
      const qor::OutsideReading read = qor::ReadOutsideNamed(declared, where(key.c_str()), *text, kMillimetreMetres);
      if (read.taken()) {
        kept = *text;
      } else {
        Owner->UnusableValues.push_back(read.Message() + ": the route's is left out");
      }
    };
    routeValue(kDivision, "_DIVIDE", Owner->DivisionText);
    std::string* losses[] = {&Owner->LastLoss1, &Owner->LastLoss2, &Owner->LastLoss3, &Owner->LastLoss4,
                             &Owner->LastLoss5};
    for (int n = 0; n < 5; ++n) routeValue(kOtherLoss, Indexed("_LOSS", n + 1), *losses[n]);
  }
}

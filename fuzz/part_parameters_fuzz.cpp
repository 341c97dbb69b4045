// A parametric part's parameter texts, read as the route module reads them: its item's part list and parameter
// table (as the item database stores them), the values the route gives the part where it is inserted, and the
// item data of a part in the drawing. The input:
//   selector byte, then fields separated by 0x1A: the item ID, the part list, the parameter table, the item data
//   (lines, alternately a key and its value), the route's sizes (lines: the division length, then widths,
//   heights and diameters, taken in turn by the route's sections and the fitting position) and the item's type
//   (a number; the item keeps its own when empty).
//   The selector: bits 0-1 the fitting position's node kind (none, elbow, open end, straight joint), bit 2 the
//   position's pipe kind (round, rectangular), bit 3 its side, bits 4-5 the connection variant and the route's
//   shape (an L, a T, a cross, a single straight), bit 6 the flow sense, bit 7 whether the position was made by
//   the route (automatic).
// The item (of the sample air database, copied into a scratch folder) takes the part list and parameter table;
// then the part list is loaded with its ranges and last values, the connections of each variant are named and
// sized by the table, every connection's size names are parsed, the route's values are collected into the list
// at the position (on a route of that shape, its sections checked as the route dialog checks them) and stored as the item's last
// ones, and the list is brought into a route item read from the drawing with the item data, whose parameters are
// set again unchanged.
// Checks: what the part list stores as the item's last values it loads again; a parameter set to an empty value
// keeps the item's parameter values as they were.
// Coverage: about a third of the readers' edges (scripts/fuzz-coverage.sh); many of those counted are the
// sanitizers' checks, whose failure branches never run. What it cannot reach: the size combo boxes the route
// editor offers the sizes to (window controls; null here), a database that fails while the list is read (the
// sample's copy does not), and the route's sizes and branches of routes other than the four shapes.
// reads: route/model/src/part_list.cpp
// reads: route/model/src/part_parameters.cpp
// reads: route/model/src/part_connections.cpp
// reads: route/model/src/part_connection_names.cpp
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_profile.h"
#include "fuzz_route.h"
#include "host_api/item_recordset.h"
#include "itemdb/database_file.h"
#include "itemdb/definition_codec.h"
#include "mfc/app.h"
#include "route/part_connections.h"
#include "route/part_list.h"
#include "route/route_context.h"
#include "route/route_design.h"
#include "route/route_object.h"
#include "route/route_segment.h"
#include "win/module.h"

namespace {

std::string scratch;  // a folder of this run's own, with a closing "/"
qor::itemdb::RecordsetPtr database;
constexpr int kUnitsPerMetre = 1000;
constexpr char kSeparator = '\x1A';

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = text.find(separator, from);
    parts.emplace_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    if (end == std::string_view::npos) return parts;
    from = end + 1;
  }
}

BSTR Bstr(const std::string& text) { return SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size())); }

// The item's part list and parameter table become the input's.
bool SetItemTexts(const std::string& id, const std::string& parts, const std::string& table, const std::string& type) {
  if (database->GoToItemById(id.c_str()) != kItemDbOk) return false;
  if (database->Edit(kItemTableItem) != kItemDbOk) return false;
  if (!type.empty() && database->SetType(std::atoi(type.c_str())) != kItemDbOk) {
    database->Rollback();
    return false;
  }
  if (database->SetParameterTable(table.c_str()) != kItemDbOk || database->Update(kItemTableItem) != kItemDbOk) {
    database->Rollback();
    return false;
  }
  if (database->Edit(kItemTableWizard) != kItemDbOk &&
      (database->Edit(kItemTableDefinitions) != kItemDbOk || database->AddNew(kItemTableWizard) != kItemDbOk)) {
    database->Rollback();
    return false;
  }
  if (database->SetPartList(parts.c_str()) != kItemDbOk ||
      database->Update(kItemTableDefinitionsAndWizard) != kItemDbOk) {
    database->Rollback();
    return false;
  }
  return database->GoToItemById(id.c_str()) == kItemDbOk;
}

std::unique_ptr<PartList> LoadedList(const RouteContext& context) {
  auto list = std::make_unique<PartList>(database.get(), context);
  list->DataFolder = scratch;
  list->Load();
  return list;
}

std::string TextOf(const PartItem& part, int text) {
  const char* value = part.GetText(text);
  return value != nullptr ? value : "";
}

// What the list stores as the item's last values, a list of the same parts loads again.
void LastValuesRoundTrip(PartList& list, const std::string& id) {
  if (!list.SaveLast(Bstr(id))) return;
  PartList again(nullptr);
  again.DataFolder = scratch;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(list.GetCount()); ++i) {
    auto part = std::make_unique<PartItem>();
    part->SetText(PartItem::kKey, list.Part(i)->GetText(PartItem::kKey));
    part->RangeStatus = list.Part(i)->RangeStatus;
    again.AddTail(std::move(part));
  }
  FUZZ_CHECK(again.LoadLast(Bstr(id)));
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(list.GetCount()); ++i) {
    const PartItem& part = *list.Part(i);
    if ((part.RangeStatus & PartItem::kNotRemembered) != 0) continue;
    FUZZ_CHECK(TextOf(*again.Part(i), PartItem::kValue) == TextOf(part, PartItem::kValue));
  }
}

void Connections(PartConnectionArray& connections) {
  for (std::size_t i = 0; i < connections.GetCount(); ++i) {
    for (int kind : {2, 38}) {
      for (int side : {0, 1}) ParseConnectionSize(connections[i], kind, side);
    }
  }
  for (const char* name : {"A", "B", "c", "C", "d"}) {
    int index = 0;
    FindConnectionByName(connections, name, index);
    FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) <= connections.GetCount());
    for (int kind : {2, 38}) ConnectionParameterName(connections, name, kind, 1);
  }
}

// The sections of an L (shape 0), a T (1), a cross (2) or a single straight (3), with the sizes in turn; every
// other section round.
void BuildRoute(RouteDesign& route, qor::fuzz::SectionPreviews& previews, int shape,
                const std::vector<std::string>& sizes, std::size_t& next) {
  std::vector<std::pair<Point3D, Point3D>> axes = {{Point3D(0, 0, 0), Point3D(3000, 0, 0)}};
  if (shape == 0) axes.push_back({Point3D(3000, 0, 0), Point3D(3000, 2000, 0)});
  if (shape == 1 || shape == 2) {
    axes.push_back({Point3D(3000, 0, 0), Point3D(6000, 0, 0)});
    axes.push_back({Point3D(3000, 0, 0), Point3D(3000, 2000, 0)});
  }
  if (shape == 2) axes.push_back({Point3D(3000, 0, 0), Point3D(3000, -1500, 0)});
  const auto size = [&]() -> std::string { return sizes.empty() ? std::string() : sizes[next++ % sizes.size()]; };
  for (const auto& [start, end] : axes) {
    // Odd-numbered sections are round.
    const bool round = route.Sections.GetSize() % 2 == 1;
    RouteSegment& segment = route.Sections.Emplace(&route, route.Sections.GetSize(), nullptr);
    previews.Attach(segment, start, end);
    segment.Dimensions->PipeType = 2;
    segment.Dimensions->FixedSide = 0;
    for (int variant : {0, 1}) {
      segment.Dimensions->SetWidth(size(), variant);
      segment.Dimensions->SetHeight(size(), variant);
      segment.Dimensions->SetDiameter(size(), variant);
    }
    if (round) segment.Dimensions->PipeType = 38;
  }
  route.CheckRouteGeometry(false);
}

// The route's values collected into the list at the position on the first section (with the values chosen, when
// given); the mirror sign the route gives the part is 1 or -1.
int CollectAt(RouteDesign& route, PartList& list, std::int32_t key, const PartConnectionArray& connections,
              const std::string& id, const std::string& division, const resbuf_16* chosen) {
  list.DataFolder = scratch;
  int side = -1;
  std::int32_t pipeType = -1;
  std::string typeMatch;
  double mirror = 1.0;
  const int collected = route.CollectPartParameters(list, database.get(), key, 0, side, pipeType, typeMatch,
                                                    connections, id, division, &mirror, chosen);
  FUZZ_CHECK(mirror == 1.0 || mirror == -1.0);
  return collected;
}

// The item data of the part's block reference in the drawing: its ID, then the input's lines, alternately a key and
// its value.
qor::itemdb::ChainPtr ItemDataChain(const std::string& id, const std::string& itemData) {
  qor::itemdb::Groups groups = {qor::itemdb::TextGroup(0, "INSERT"), qor::itemdb::TextGroup(8, "0"),
                                qor::itemdb::TextGroup(1001, "QOR_DATA"), qor::itemdb::TextGroup(1000, id)};
  for (const std::string& line : Split(itemData, '\n')) groups.push_back(qor::itemdb::TextGroup(1000, line));
  return qor::itemdb::ChainOfGroups(groups);
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The values collected again at the same position for the part as the route stage places it again, its item data
// read from the drawing as the values chosen: the item's last values stay as they were stored, and each parameter
// the item data gives (the first of its key in the list) holds the value chosen or the one the route gave it in the
// plain collection. "L" is left out: a straight duct's is the route's own, set after the plain collection stores
// the last values and not for a part placed again.
void CollectChosen(RouteDesign& route, PartList& plain, int plainResult, const std::string& id,
                   std::int32_t key, const PartConnectionArray& connections, const std::string& division,
                   const std::string& itemData, const RouteContext& context) {
  const qor::itemdb::ChainPtr chosen = ItemDataChain(id, itemData);
  const std::string lastFile = scratch + "PP_Last" + id.substr(0, 1) + ".dat";
  const std::string lastBefore = FileBytes(lastFile);
  PartList list(database.get(), context);
  const int collected = CollectAt(route, list, key, connections, id, division, chosen.get());
  FUZZ_CHECK(collected != RouteDesign::kPartValuesNotStored);
  FUZZ_CHECK(FileBytes(lastFile) == lastBefore);
  if (collected != 1 || plainResult != 1) return;
  for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
    PartItem* part = list.Part(static_cast<std::int32_t>(i));
    const char* name = part->GetText(PartItem::kKey);
    if (name == nullptr || list.Find(name) != part || std::string_view(name) == "L") continue;
    std::string value;
    if (!RouteDesign::GetPartParameter(chosen.get(), name, value)) continue;
    const PartItem* before = plain.Find(name);
    FUZZ_CHECK(TextOf(*part, PartItem::kValue) == value ||
               (before != nullptr && TextOf(*part, PartItem::kValue) == TextOf(*before, PartItem::kValue)));
  }
}

void Collect(const std::string& id, std::uint8_t selector, const PartConnectionArray& connections,
             const std::vector<std::string>& sizes, const std::string& itemData, const RouteContext& context) {
  const std::string division = sizes.empty() ? std::string() : sizes[0];
  {
    const int shape = (selector >> 4) & 3;
    qor::fuzz::SectionPreviews previews;  // outlives the route, whose sections borrow them
    RouteDesign route(kUnitsPerMetre, &context);
    route.SystemIndex = (selector >> 6) & 1;
    std::size_t next = 1;
    BuildRoute(route, previews, shape, sizes, next);
    std::int32_t key = 0;
    constexpr std::int32_t kKinds[] = {0, RouteDesign::kNodeElbow, RouteDesign::kNodeOpenEnd,
                                       RouteDesign::kNodeStraight};
    if ((selector & 3) != 0) {
      auto object = std::make_unique<RouteObject>(0);
      object->Key = key = 5;
      object->SegmentIndex = 0;
      object->Side = (selector >> 3) & 1;
      object->TypeCode = kKinds[selector & 3];
      object->Dimensions->PipeType = (selector & 4) != 0 ? 2 : 38;
      const std::string diameter = sizes.empty() ? std::string() : sizes[next++ % sizes.size()];
      const std::string width = sizes.empty() ? std::string() : sizes[next++ % sizes.size()];
      const std::string height = sizes.empty() ? std::string() : sizes[next++ % sizes.size()];
      object->SetSizeTexts(diameter, width, height);
      route.ObjectLists.Objects.AddTail(std::move(object));
      route.AutoPositionCount = (selector & 0x80) != 0 ? 6 : 0;
    }
    PartList list(database.get(), context);
    const int collected = CollectAt(route, list, key, connections, id, division, nullptr);
    LastValuesRoundTrip(list, id);
    CollectChosen(route, list, collected, id, key, connections, division, itemData, context);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qor::fuzz::UseScratchProfile();
  scratch = qor::fuzz::ScratchFolder("parts");
  const std::filesystem::path binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::error_code failed;
  std::filesystem::copy_file(binaries / "QOR_V.MDB", scratch + "QOR_V.MDB", failed);
  if (scratch.empty() || failed) return 0;
  database = qor::itemdb::OpenDatabaseFile(scratch + "QOR_V.MDB", qor::itemdb::OpenMode::ReadWrite);
  // The route module's strings name the size parameters (width, height, diameter).
  if (HINSTANCE resources = LoadLibraryA((binaries / "QOR_ROUTEV.vmr").c_str())) AfxSetResourceHandle(resources);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (database == nullptr || size < 1) return 0;
  const std::uint8_t selector = data[0];
  std::vector<std::string> fields = Split(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), kSeparator);
  fields.resize(6);
  const std::string& id = fields[0];
  if (!SetItemTexts(id, fields[1], fields[2], fields[5])) return 0;
  // The last values of one input are not the next one's.
  std::filesystem::remove(scratch + "PP_Last" + id.substr(0, 1) + ".dat");

  const RouteContext context = RouteContext::ForRoute(kUnitsPerMetre, "");
  std::unique_ptr<PartList> list = LoadedList(context);
  list->LoadLast(Bstr(id));
  for (std::uint32_t i = 0; i < list->GetCount(); ++i) {
    const PartItem& part = *list->Part(static_cast<std::int32_t>(i));
    double minimum = 0, maximum = 0;
    part.GetRange(part.GetText(PartItem::kRest), minimum, maximum);
    char value[16];
    if (part.GetText(PartItem::kKey) != nullptr) list->GetTextById(part.GetText(PartItem::kKey), value, sizeof value);
  }

  // The connection points of the item's drawing (its definition A), as a placed part's are read.
  BSTR definition = nullptr;
  if (database->GetDefinitionA(&definition) == kItemDbOk && definition != nullptr) {
    for (int n = 1; n <= 5; ++n) {
      Point3D point;
      GetConnectionPoint(reinterpret_cast<const resbuf_16*>(definition), n, point);
    }
  }
  SysFreeString(definition);

  const int variant = (selector >> 4) & 3;
  PartConnectionArray connections;
  for (int v = 0; v < 4; ++v) {
    PartConnectionArray some;
    ReadPartConnections(database.get(), v, nullptr, some);
    Connections(some);
    if (v == variant) connections = some;
  }
  Collect(id, selector, connections, Split(fields[4], '\n'), fields[3], context);
  return 0;
}

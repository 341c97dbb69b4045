// A route the route module wrote, read back as EditRouteV reads it from the drawing. The input is definition bytes
// (as the definition target's), each record one picked entity; the seeds are what RouteV, RouteT and EditRouteV
// write on the samples (axes, labels, dimension texts and the block references of ducts and fittings), the edit
// sample and axes drawn by hand (arcs; item data for each way of giving the air).
// - The route dialog's side: the axes it wrote (LWPOLYLINEs whose item data ID is "VPO0000-0001" or "-0002") give
//   their points, cut where they cross, and the labels and block references with the axes' creation stamp are the
//   route's own (their stamps read). Each section finds the axis it came from by place and reads that axis'
//   segment item data; the route's nodes and runs are checked and the flows read with the sections carried to the
//   route's ends.
// - The route editor's side: every block reference of a route item (marker 0 in "QOR_INSPT", a "V" or "T" ID in
//   "QOR_DATA") becomes a route item as the editor makes it before it asks the item database: ID, type and family,
//   its duct position, its connectors (the count and records of "_PTS" with the "QOR_INSPT" points), its item data
//   taken over with the drawing's values, its placement from the INSERT; the items are linked where their
//   connectors meet, and each item's connector edges and a bend's corner are computed.
// Coverage: under a third of the readers' edges (scripts/fuzz-coverage.sh), the writers beside them left out. Many
// of the edges counted are the sanitizers' checks, whose failure branches never run. What it cannot reach: the
// item database's record of each item, its parameter table and part list (the part parameters target reads
// those); the route editor's rebuilding of an item the part wizard drew again (an edit, not a reading); LINE axes
// (the route dialog edits only the polylines it wrote); the dialogs' preview, pages and messages. The segment item
// data's branches for each way of giving the air and each side of a rectangular duct need their keys together,
// which mutations seldom make: the seeds carry one axis of each.
// Checks: every section names an axis that is there, or none; every connector read sits in the slot of its name;
// links go both ways but where three items meet at one connector.
// reads: route/model/src/near_points.cpp
// reads: route/model/src/route_axis.cpp
// reads: route/model/src/route_axis_chains.cpp
// reads: route/model/src/route_check.cpp
// reads: route/model/src/route_item_data.cpp
// reads: route/model/src/route_segment_xdata.cpp
// reads: route/ui/src/route_edit_geometry.cpp
// not reading: WriteXdata|RebuildItemConnectors|ConnectorFromPart|ConnectionPoints|MovesItsEndPoint|FollowsTheFitting
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acge/tol.h"
#include "fuzz_check.h"
#include "fuzz_route.h"
#include "itemdb/definition_codec.h"
#include "route/creation_stamp.h"
#include "route/item_data.h"
#include "route/near_points.h"
#include "route/number_text.h"
#include "route/route_axis.h"
#include "route/route_context.h"
#include "route/route_design.h"
#include "route/route_edit_geometry.h"
#include "route/route_item.h"
#include "route/route_segment.h"

namespace {

using qor::itemdb::ChainPtr;
using qor::itemdb::Groups;

// Bounds that keep a run short: the axes' cutting compares every pair of segments.
constexpr std::size_t kMaxEntities = 96;
constexpr std::size_t kMaxAxisPoints = 400;
constexpr int kUnitsPerMetre = 1000;

std::string TypeOf(const resbuf_16* chain) {
  return chain != nullptr && chain->code == 0 && chain->value.text != nullptr ? chain->value.text : "";
}

std::string StampOf(const resbuf_16* chain) {
  std::string stamp;
  XdataFindValue(chain, 1001, kCreationStampApp, stamp);
  return stamp;
}

// ---- The route dialog: axes into sections -------------------------------------------------------------------

void ReadSections(const std::vector<ChainPtr>& entities) {
  const RouteContext context = RouteContext::ForRoute(kUnitsPerMetre, "");
  const AcGeTol& tolerance = context.PointTolerance;
  std::vector<AcGePoint3d> points;
  std::vector<std::vector<AcGePoint3d>> axisSegments;
  std::vector<const resbuf_16*> axes;
  std::string stamp;
  for (const ChainPtr& entity : entities) {
    const resbuf_16* chain = entity.get();
    if (TypeOf(chain) != "LWPOLYLINE") continue;
    std::string id;
    if (XdataGetValue(chain, "ID", id) != 1 || (id != "VPO0000-0001" && id != "VPO0000-0002")) continue;
    const std::size_t first = points.size();
    PolylinePointsFromChain(chain, points, tolerance);
    axisSegments.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
    axes.push_back(chain);
    const std::string axisStamp = StampOf(chain);
    if (!axisStamp.empty()) stamp = axisStamp;
    if (points.size() > kMaxAxisPoints) return;
  }
  // The labels and blocks of the route, those with the axes' stamp, are kept only to be given back: their stamps
  // are all that is read of them.
  for (const ChainPtr& entity : entities) {
    const std::string type = TypeOf(entity.get());
    if (type == "TEXT" || type == "INSERT") StampOf(entity.get());
  }

  std::vector<AcGePoint3d> pairs, junctions;
  if (SplitAxesAtIntersections(points, pairs, junctions, false, tolerance) == 0) return;
  const std::size_t sectionCount = points.size() / 2;
  if (sectionCount == 0) return;

  // Each section's middle against the axes' segments: the first axis within the tolerance gives its item data.
  const std::vector<std::int32_t> sectionAxes = SectionAxesByPlace(points, axisSegments, tolerance.equalPoint());
  FUZZ_CHECK(sectionAxes.size() == sectionCount);

  qor::fuzz::SectionPreviews previews;  // outlives the route, whose sections borrow them
  RouteDesign route(kUnitsPerMetre, &context);
  route.RectSizes = {"100", "200", "300", "400", "500"};
  route.RoundSizes = {"100", "200", "315", "400"};
  for (std::size_t i = 0; i < sectionCount; ++i) {
    const std::int32_t axis = sectionAxes[i];
    FUZZ_CHECK(axis >= -1 && axis < static_cast<std::int32_t>(axes.size()));
    RouteSegment& segment = route.Sections.Emplace(&route, static_cast<std::int32_t>(i),
                                                   axis >= 0 ? axes[static_cast<std::size_t>(axis)] : nullptr);
    const Point3D start(points[2 * i].x, points[2 * i].y, points[2 * i].z);
    const Point3D end(points[2 * i + 1].x, points[2 * i + 1].y, points[2 * i + 1].z);
    previews.Attach(segment, start, end);
  }
  // As the dialog reads the route, and as its route check button checks it again: the runs of a valid route.
  route.CheckRouteGeometry(false);
  if (!route.RouteInvalid) route.CheckSegments();
  // As the dialog opens on the route: each section reads its axis' item data, a section whose flow goes on from
  // nothing takes its own, and the end terminals take the flows arriving.
  for (std::int32_t k = route.Sections.GetSize() - 1; k >= 0; --k) {
    RouteSegment& segment = *route.Sections.GetAt(k);
    segment.SetPipeType(38);
    segment.ReadXdata(segment.EntityChain.get());
    const RouteSegmentArray& upstream = route.SystemIndex == 1 ? segment.Next : segment.Previous;
    if (segment.Air->FlowMethod == RouteAirData::kContinued && upstream.IsEmpty()) {
      segment.Air->ComputeFlow(RouteAirData::kOwnFlow);
    }
    if ((route.SystemIndex == 0 ? segment.Next : segment.Previous).IsEmpty()) {
      segment.Terminal.Reset(std::make_unique<RouteAirData>());
    }
  }
  if (route.RouteInvalid) return;
  for (std::int32_t k = 0; k < route.Sections.GetSize(); ++k) {
    RouteSegment* section = route.Sections.GetAt(k);
    if (section->Terminal) section->PropagateFlow(route.SystemIndex);
  }
}

// ---- The route editor: block references into route items ----------------------------------------------------

std::unique_ptr<RouteItem> MakeItem(const resbuf_16* insert, const RouteContext& context, int& nextKey) {
  if (TypeOf(insert) != "INSERT" || qor::route::ReadInsertionMarker(insert) != 0) return nullptr;
  std::string id;
  const resbuf_16* cursor = insert;
  if (ResbufFindApp(cursor, "QOR_DATA") != 1 || XdataFindValue(insert, 1001, "QOR_DATA", id) != 1) return nullptr;
  if (id.empty() || (id[0] != 'V' && id[0] != 'T')) return nullptr;

  auto item = std::make_unique<RouteItem>(kUnitsPerMetre, 0, &context);
  item->InsertionMarker = qor::route::ReadInsertionMarker(insert);
  item->ItemId = id;
  std::string type;
  XdataGetValue(insert, "_TYPE", type);
  item->TypeCode = qor::route::TextToInt(type);
  item->Key = item->TypeCode == RouteItem::kStraightDuct ? nextKey : nextKey + 10000;
  const qor::route::RouteItemFamily* family = qor::route::FamilyOfItem(id);
  if (family == nullptr) return nullptr;
  item->Dimensions->TypeMatch = family->typeMatch;
  item->Dimensions->PipeType = family->pipeType;
  nextKey += 3;
  qor::route::ReadItemAlignment(insert, *item);
  qor::route::ReadItemConnectors(insert, *item);
  for (int slot = 0; slot < 4; ++slot) {
    if (item->Connector[static_cast<std::size_t>(slot)] != nullptr) {
      FUZZ_CHECK(item->Connector[static_cast<std::size_t>(slot)]->Name == RouteItem::SlotName(slot));
    }
  }
  // The part drawn again gives item data of its own; the drawing's values go into them (here: the item's own).
  item->UpdatePointsXdata(insert, insert);
  // The block's own record gives the base point; the target has none: the origin, as for a block not found.
  qor::route::PlaceItem(insert, nullptr, kUnitsPerMetre, *item);
  return item;
}

void ReadItems(const std::vector<ChainPtr>& entities) {
  const RouteContext context = RouteContext::ForEditor(kUnitsPerMetre, "");
  std::vector<std::unique_ptr<RouteItem>> items;
  int nextKey = 1;
  for (const ChainPtr& entity : entities) {
    std::unique_ptr<RouteItem> item = MakeItem(entity.get(), context, nextKey);
    if (item == nullptr) continue;
    for (const std::unique_ptr<RouteItem>& other : items) item->LinkNeighbour(other.get());
    items.push_back(std::move(item));
  }
  for (const std::unique_ptr<RouteItem>& item : items) {
    for (std::size_t slot = 0; slot < 4; ++slot) {
      const RouteItem* neighbour = item->Neighbour[slot];
      // A link goes both ways, unless a later item met the neighbour at the same connector and took its side of
      // the link (three items at one place: the last one linked wins there).
      if (neighbour != nullptr && neighbour->ConnectorToward(item.get()) == nullptr) {
        bool taken = false;
        for (const RouteItem* other : neighbour->Neighbour) taken = taken || (other != nullptr && other != item.get());
        FUZZ_CHECK(taken);
      }
      const RouteConnector* connector = item->Connector[slot].get();
      if (connector == nullptr) continue;
      AcGePoint3d reference, opposite;
      int sign = 1;
      item->EdgeDirection(*connector, &sign, &reference, &opposite);
    }
    item->CornerDistance();
  }
  for (const std::unique_ptr<RouteItem>& item : items) {
    for (const std::unique_ptr<RouteItem>& other : items) item->Unlink(other.get());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor::itemdb;
  const std::optional<Groups> groups = DecodeGroups(data, size);
  if (!groups) return 0;
  std::vector<ChainPtr> entities;
  for (const Record& record : RecordsOf(*groups)) {
    if (entities.size() == kMaxEntities) break;
    const Groups one(groups->begin() + static_cast<std::ptrdiff_t>(record.begin),
                     groups->begin() + static_cast<std::ptrdiff_t>(record.end));
    entities.push_back(ChainOfGroups(one));
  }
  ReadSections(entities);
  ReadItems(entities);
  return 0;
}

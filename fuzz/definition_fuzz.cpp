// Definition bytes and the chain walkers that read definitions: the bytes the item database stores decode to
// groups that encode to the same bytes; the chain they make is walked as the previews walk it (every HATCH's
// boundary paths, tessellated as the previews fill them) and as the route module reads item data, route axes (its
// LINE and LWPOLYLINE records, cut at their crossings) and a segment's item data (read, written, read again); as the
// info module reads item data (values, the first string, table columns, "_PLUVEK" strings, a line item; a copy with
// a value set and removed again is as it was) and fills a description mask with it (the mask of the item data key
// "_MASK" when there is one, else the stored default); and as the route module looks up the local loss coefficient
// of a fitting of each type with the chain's parameters, on a segment of each duct system. Each record of the chain,
// picked on its own, is an entity the sewer cut reads: it collects the sewer items among them, orders them into a
// chain, computes the chain's levels and recomputes them after an edit of each item; every picked entity ends as
// the start point, an item or one of the rest.
// reads: platform/itemdb/src/definition_codec.cpp
// reads: preview/src/hatch_loops.cpp
// reads: platform/host_api/src/item_data_nodes.cpp
// reads: route/model/src/item_data.cpp
// reads: route/model/src/route_axis.cpp
// reads: route/model/src/route_axis_chains.cpp
// reads: route/model/src/route_segment_xdata.cpp
// reads: info/cut/src/cut_item.cpp
// reads: info/cut/src/cut_item_array.cpp
// reads: info/cut/src/cut_levels.cpp
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cut/cut_item_array.h"
#include "info/desc_mask.h"
#include "info/module_context.h"
#include "info/item_data.h"
#include "fuzz_check.h"
#include "itemdb/definition_codec.h"
#include "preview/hatch_loops.h"
#include "acge/tol.h"
#include "route/item_data.h"
#include "route/route_design.h"
#include "route/route_axis.h"
#include "route/route_segment.h"
#include "scene/gl_faces.h"

namespace {

bool IsHatch(const resbuf_16* node) {
  return node != nullptr && node->code == 0 && node->value.text != nullptr && std::strcmp(node->value.text, "HATCH") == 0;
}

void WalkHatches(const resbuf_16* chain) {
  for (const resbuf_16* node = chain; node != nullptr;) {
    if (!IsHatch(node)) {
      node = node->next;
      continue;
    }
    std::vector<std::unique_ptr<GLContour>> contours;
    std::string layer;
    std::int32_t color = 0;
    const resbuf_16* next = HatchLoopsToContours(node->next, contours, &layer, &color);
    FUZZ_CHECK(layer.size() <= kMaxLayerName);
    GLFacesArray faces;
    TessellateContours(contours, faces);
    node = next;
  }
}

// The route axes of the definition's lines and polylines, cut where they cross. The cutting compares every pair of
// segments, so a few hundred segments are taken at most.
void RouteAxes(const qor::itemdb::Groups& groups) {
  AcGeTol tolerance;
  tolerance.setEqualPoint(0.01);
  std::vector<AcGePoint3d> points;
  for (const qor::itemdb::Record& record : qor::itemdb::RecordsOf(groups)) {
    const qor::itemdb::Groups one(groups.begin() + static_cast<std::ptrdiff_t>(record.begin),
                                  groups.begin() + static_cast<std::ptrdiff_t>(record.end));
    const qor::itemdb::ChainPtr chain = qor::itemdb::ChainOfGroups(one);
    if (one[0].text == "LINE") LinePointsFromChain(chain.get(), points, tolerance);
    if (one[0].text == "LWPOLYLINE") PolylinePointsFromChain(chain.get(), points, tolerance);
    if (points.size() > 600) return;
  }
  std::vector<AcGePoint3d> pairs, junctions;
  SplitAxesAtIntersections(points, pairs, junctions, false, tolerance);
}

// The item data of a route segment's drawing entity, read as the route module reads it; what it writes, read into a
// fresh segment, writes the same chain again.
ResbufChain SegmentItemData(const resbuf_16* chain) {
  RouteDesign owner(1000);
  owner.RectSizes = {"100", "200", "300", "400", "500"};
  owner.RoundSizes = {"100", "200", "315", "400"};
  owner.Sections.Emplace(&owner, 0, nullptr).ReadXdata(chain);
  return owner.Sections.GetAt(0)->WriteXdata();
}

void SegmentItemDataRoundTrip(const resbuf_16* chain) {
  const ResbufChain first = SegmentItemData(chain);
  FUZZ_CHECK(first);
  const ResbufChain second = SegmentItemData(first.get());
  FUZZ_CHECK(second);
  const std::optional<qor::itemdb::Groups> a = qor::itemdb::GroupsOfChain(first.get());
  const std::optional<qor::itemdb::Groups> b = qor::itemdb::GroupsOfChain(second.get());
  FUZZ_CHECK(a && b && *a == *b);
}

void InfoItemData(const resbuf_16* chain) {
  std::string value;
  for (const char* key : {"ID", "_NAME", "_DIM", "L", "_PLUVEK"}) ItemDataGetValue(chain, key, value);
  ItemDataFirstString(chain);
  for (int column = 0; column < 4; ++column) TableColumnText(chain, column, value, column);
  for (int index = 0; index < 4; ++index) PluvekValue(chain, index, value);
  std::string handle, layer, itemId;
  ResbufChain geometry, data;
  for (char discipline : {'V', 'E'}) ReadLineItem(chain, discipline, handle, layer, itemId, geometry, data);

  // A copy of the item data with a value set, then removed: the copy as it was, when the key was not there.
  if (ItemDataGetValue(chain, "FUZZKEY", value) != 1) {
    ResbufChain copy(ItemDataCopy(chain));
    const std::optional<qor::itemdb::Groups> before = qor::itemdb::GroupsOfChain(copy.get());
    if (copy && ItemDataSetValue(copy.get(), "FUZZKEY", "1") == 1 && ItemDataRemoveValue(copy.get(), "FUZZKEY") == 1) {
      const std::optional<qor::itemdb::Groups> after = qor::itemdb::GroupsOfChain(copy.get());
      FUZZ_CHECK(before && after && *before == *after);
    }
  }

  std::string mask;
  const bool ownMask = ItemDataGetValue(chain, "_MASK", mask) == 1;
  std::string id;
  char first[] = "first", second[] = "second";
  char* arguments[] = {first, second};
  const std::string text = BuildItemDescText(chain, chain, &id, ownMask ? mask.c_str() : nullptr, 2, arguments);
  FUZZ_CHECK(text.size() <= kDescTextLimit);
}

void LocalLosses(const resbuf_16* chain, const std::string& itemId) {
  RouteDesign owner(1000);
  RouteSegment* segment = &owner.Sections.Emplace(&owner, 0, nullptr);
  for (const char* system : {"VPH", "VPS", "VPK"}) {
    segment->Dimensions->TypeMatch = system;
    for (std::int32_t type : {RouteDesign::kBend, RouteDesign::kTransition, 1411, 3459, 5507, 132483, 263555}) {
      double zeta = 0;
      const double result = owner.LocalLossCoefficient(segment, chain, itemId, type, zeta);
      FUZZ_CHECK(result == zeta || (std::isnan(result) && std::isnan(zeta)));
    }
  }
}

// The records of the chain, each its own entity chain, as the host's pick hands them to the sewer cut.
std::vector<qor::itemdb::ChainPtr> picked;
std::size_t nextPicked = 0;

resbuf_16* PickNext(int first) {
  if (first != 0) nextPicked = 0;
  if (nextPicked >= picked.size()) return nullptr;
  return picked[nextPicked++].get();
}

void SewerCut(const qor::itemdb::Groups& groups) {
  picked.clear();
  for (const qor::itemdb::Record& record : qor::itemdb::RecordsOf(groups)) {
    if (picked.size() == 64) break;
    const qor::itemdb::Groups one(groups.begin() + static_cast<std::ptrdiff_t>(record.begin),
                                  groups.begin() + static_cast<std::ptrdiff_t>(record.end));
    picked.push_back(qor::itemdb::ChainOfGroups(one));
  }
  theModuleContext.alt_entnext = &PickNext;
  theModuleContext.units = 1;
  theCutEntryPoint.given = true;  // no message for a first entity that is no item
  CutItemArray items, rest;
  items.discipline = 'Z';
  const int collected = items.CollectFromSelection(rest);
  FUZZ_CHECK(collected + rest.Count() + (items.startGiven ? 1 : 0) == static_cast<int>(picked.size()));
  const int ordered = items.OrderItems(rest);
  FUZZ_CHECK(ordered == items.Count());
  FUZZ_CHECK(items.Count() + rest.Count() + (items.startGiven ? 1 : 0) == static_cast<int>(picked.size()));
  items.ResolveItems(nullptr);
  items.ComputeLevels(0, LevelEdit::kStartLevel, 1);
  // Loaded, the chain's levels are continuous: each item starts where the one before it ends (for values of a
  // sound size).
  bool sound = true;
  for (int i = 0; i < items.Count(); ++i) {
    const CutItem& item = *items.At(i);
    for (double value : {item.startLevel, item.endLevel, item.length, item.slope}) {
      sound = sound && std::isfinite(value) && std::fabs(value) < 1e4;
    }
  }
  for (int i = 1; sound && i < items.Count(); ++i) {
    FUZZ_CHECK(std::fabs(items.At(i - 1)->endLevel - items.At(i)->startLevel) <= 1e-3);
  }
  for (int i = 0; i < items.Count() && i < 8; ++i) {
    for (LevelEdit edit : {LevelEdit::kStartLevel, LevelEdit::kEndLevel, LevelEdit::kSlope}) {
      items.ComputeLevels(i, edit, 0);
    }
  }
  if (items.Count() >= 2) FUZZ_CHECK(items.ComputeLevels(items.Count(), LevelEdit::kStartLevel, 0) == 3);
  items.GetLevelAtSelection();
  items.SumStraightLengths(0, items.Count());
  items.SumBendDrops(0, items.Count());
  std::string dn;
  for (int i = 0; i < items.Count(); ++i) items.GetItemDN(dn, i);
  theModuleContext.alt_entnext = nullptr;
  picked.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qor::itemdb;
  const std::optional<Groups> groups = DecodeGroups(data, size);
  if (!groups) return 0;
  const Bytes encoded = EncodeGroups(*groups);
  FUZZ_CHECK(encoded.size() == size && std::memcmp(encoded.data(), data, size) == 0);
  const ChainPtr chain = ChainOfGroups(*groups);
  const std::optional<Groups> fromChain = GroupsOfChain(chain.get());
  FUZZ_CHECK(fromChain && *fromChain == *groups);

  WalkHatches(chain.get());
  ReadItemDataNodes(chain.get()).Keys();
  std::string value;
  XdataGetValue(chain.get(), "ID", value);
  XdataGetValue(chain.get(), "_NRREQDOSE", value);
  RouteAxes(*groups);
  SegmentItemDataRoundTrip(chain.get());
  InfoItemData(chain.get());
  std::string itemId;
  XdataGetValue(chain.get(), "ID", itemId);
  LocalLosses(chain.get(), itemId);
  SewerCut(*groups);
  return 0;
}

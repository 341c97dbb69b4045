/*
 * Answers yes/no questions about an item from its id, its type number and the kind of node it sits
 * at. Ids are compared whole and without regard to case. No function keeps state, so they can be
 * called in any order.
 */
#include "route/item_ids.h"

#include "host_api/item_types.h"
#include "win/codepage.h"

bool IsRoundDuctId(std::string_view itemId) {
  return qor::win::EqualNoCase(itemId, "VPH0000-0006") || qor::win::EqualNoCase(itemId, "VPH0000-0036");
}

namespace {

// N is deduced from the array, so an id list can grow without a count to update.
template <std::size_t N>
bool AnyOf(std::string_view itemId, const char* const (&ids)[N]) {
  for (const char* id : ids) {
    if (qor::win::EqualNoCase(itemId, id)) return true;
  }
  return false;
}

constexpr std::int32_t kOpenEnd = 2;
constexpr std::int32_t kBendType = 899;
constexpr std::int32_t kTransitionType = 8579;
constexpr std::int32_t kEndType = 33155;
constexpr std::int32_t kMirroredType = 16771;

}  // namespace

bool IsBendItem(std::string_view itemId) {
  static constexpr const char* kIds[] = {"VPH0000-0001", "VPH0000-0002", "VPH0000-0003", "VPH0000-0004",
                                         "VPH0000-0045", "TPT0000-0013", "TPT0000-0005", "TPT0000-0006",
                                         "VPS0000-0034", "VPS0000-0047", "VPK0000-0004", "VPK0000-0019",
                                         "VPF0000-0039"};
  return AnyOf(itemId, kIds);
}

bool IsBranchFittingType(std::int32_t type) { return qor::IsBranchItemType(type); }

bool UsesWizardMirror(std::int32_t nodeKind, std::int32_t type, std::string_view itemId) {
  static constexpr const char* kOwnMirror[] = {"VPH0000-0012", "VPH0000-0054", "VPH0000-0013", "VPH0000-0055",
                                               "VPK0000-0020", "VPK0000-0021", "TPT0000-0019", "TPT0000-0020"};
  // The id matters only for kMirroredType away from an open end: 16771 with VPH0000-0012 gives
  // false at node kind 1 but true at kind 2.
  return nodeKind == kOpenEnd || type == kTransitionType || (type == kMirroredType && !AnyOf(itemId, kOwnMirror));
}

bool SkipsEndAlignment(std::int32_t nodeKind, std::int32_t type, std::string_view itemId) {
  static constexpr const char* kOffsetEnds[] = {"VPH0000-0045", "TPT0000-0005", "TPT0000-0006", "VPK0000-0019",
                                                "VPS0000-0047"};
  // At an open end type 899 passes whatever its id, while 33155 also needs a listed id.
  return nodeKind == kOpenEnd && (type == kBendType || (type == kEndType && AnyOf(itemId, kOffsetEnds)));
}

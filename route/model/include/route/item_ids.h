// Item IDs of the item database that the route model tells apart.
#pragma once

#include <cstdint>
#include <string_view>

// True for the round duct items "VPH0000-0006" and "VPH0000-0036" (compared without regard to case): these are
// sized by their diameter parameter "d".
bool IsRoundDuctId(std::string_view itemId);

// ---- What placing a part asks of its item (node kind of the position, item type code, item ID) -------------

// The bend items whose mirroring flips about Y: "VPH0000-0001" to "-0004", "VPH0000-0045", "TPT0000-0013",
// "TPT0000-0005", "TPT0000-0006", "VPS0000-0034", "VPS0000-0047", "VPK0000-0004", "VPK0000-0019", "VPF0000-0039".
bool IsBendItem(std::string_view itemId);
// The branch fittings (a run and one or two branches; the list is the host interface's, host_api/item_types.h).
// Placing a part aligns them by a run and a branch; resizing and writing an edited route treat them alike.
bool IsBranchFittingType(std::int32_t type);
// The part wizard's mirror state counts: at an open end (node kind 2), for type 8579, and for type 16771 except
// "VPH0000-0012", "VPH0000-0054", "VPH0000-0013", "VPH0000-0055", "VPK0000-0020", "VPK0000-0021", "TPT0000-0019",
// "TPT0000-0020".
bool UsesWizardMirror(std::int32_t nodeKind, std::int32_t type, std::string_view itemId);
// At an open end (node kind 2): type 899, or type 33155 with "VPH0000-0045", "TPT0000-0005", "TPT0000-0006",
// "VPK0000-0019" or "VPS0000-0047". Such a part is not aligned by its ends; it is offset by half its "B" size.
bool SkipsEndAlignment(std::int32_t nodeKind, std::int32_t type, std::string_view itemId);

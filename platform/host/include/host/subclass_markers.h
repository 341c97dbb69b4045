// The subclass markers (group 100) of an entity record that a module hands the host.
//
// A drawing file of release 2000 or later carries them: a reader finds the groups of each class of an entity by
// them ("AcDbEntity" for the layer, colour and the other common groups, then one marker for each class of the
// entity's kind, "AcDbPolyline" for a lightweight polyline), and an entity without them does not load (a
// lightweight polyline without "AcDbPolyline" makes the whole file unreadable). Modules build their chains as the
// CAD's entity functions take them, with or without markers; the host gives every record it accepts the markers
// of its kind, so that each entity it writes reads back.
//
// Kinds laid out here: LINE, POINT, CIRCLE, ARC, ELLIPSE, LWPOLYLINE, POLYLINE, VERTEX (of 2-D and 3-D polylines,
// meshes and polyface meshes), SEQEND, TEXT, MTEXT, ATTRIB, ATTDEF, INSERT, SOLID, TRACE, 3DFACE, HATCH, SPLINE,
// RAY, XLINE, SHAPE, LEADER. The type is compared without regard to case.
//
// Not done: other kinds (DIMENSION, whose classes follow its dimension type, VIEWPORT, IMAGE, the modeller
// entities, ...): a record of such a kind is refused when it comes without any marker, and kept as it stands when
// it carries markers of its own.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/chain.h"

namespace qor::host {

enum class SubclassMarkers {
  kComplete,     // the record had every marker of its kind, or is of another kind with markers of its own
  kAdded,        // the record was rebuilt with the markers of its kind
  kUnknownKind,  // a record of a kind not laid out here, without any marker: it cannot be written soundly
};

// Gives `record` (one record: its group-0 node and the nodes up to the next group-0 node or the end) the markers of
// its kind when it lacks any of them. The rebuilt record keeps every group and the order of the groups within each
// class: the type, then the handle, owner and reactor groups (5, 330, 360, 102 groups), "AcDbEntity" and the
// common groups (layer, linetype, colour, ...), then each class's marker followed by its groups, then the extended
// data from its first 1001 group. Markers the record already had are replaced by those of its kind.
SubclassMarkers AddSubclassMarkers(Chain& record);

// The same without changing or copying anything: `record` holds the nodes of one record, its group-0 node first;
// their order as AddSubclassMarkers lays them out is appended to `order`, the markers' nodes in their places (nodes
// of the host's own that live as long as the program; their texts are the classes' names). A record kept as it
// stands is appended as it is; for one of an unknown kind nothing is appended.
SubclassMarkers OrderWithSubclassMarkers(std::span<const resbuf_16* const> record,
                                         std::vector<const resbuf_16*>& order);

}  // namespace qor::host

// The points a drawing file gave with other groups than the writer gives a point of their kind: a point without its
// z (an MPOLYGON's boundary points, a point of an entity kind the writer does not know to be flat) where the writer
// writes one, or with its z where the writer writes none (a lightweight polyline's vertex, a hatch's boundary point:
// kinds the writer knows as flat). Kept beside the drawing, so that every point is written with the groups it was
// read with, in every entity kind.
//
// A form belongs to an entity (the handle of its first record) and to the point's place among the entity's point
// groups (0 the first, counted over all its records and their extended data). The writer leaves out a z only while
// it is 0, as a point read without one holds: a z a command gave a point is written, whatever the entity's handle.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "host/chain.h"

namespace qor::host {

// Whether the writer gives a point of this group code in a record of this type its z, where no form of the file says
// otherwise: not for a lightweight polyline's vertices (10), a hatch's boundary points (10 but the first, 11 to 13),
// a viewport's view centre, snap and grid (12 to 15), an image's or wipeout's pixel size and U vector (13, 14).
// `firstTen`: no group 10 came before in the record.
bool WrittenWithZ(std::string_view type, int code, bool firstTen);

class PointForms {
 public:
  struct Form {
    Handle entity = 0;  // the handle of the entity's first record
    std::uint32_t place = 0;  // among the entity's point groups
    bool withZ = false;       // as the file gave it
  };

  // In any order; Sort before the first Of.
  void Add(Handle entity, std::uint32_t place, bool withZ) { forms_.push_back({entity, place, withZ}); }
  void Sort();
  bool empty() const { return forms_.empty(); }
  // The forms of an entity's points, by place.
  std::span<const Form> Of(Handle entity) const;

 private:
  std::vector<Form> forms_;
};

// Walks the point groups of one entity as they are written, telling each whether it is written with its z.
class PointFormCursor {
 public:
  PointFormCursor() = default;
  PointFormCursor(const PointForms& forms, Handle entity) : forms_(forms.Of(entity)) {}

  // Whether the entity's next point, `z` its z, is written with its z; `byDefault` what the writer gives its kind.
  bool WithZ(bool byDefault, double z);

 private:
  std::span<const PointForms::Form> forms_;
  std::uint32_t place_ = 0;
};

}  // namespace qor::host

// The texts a drawing file gave angles in, where the writer would not give them back from the angles' radians:
// degrees of more digits than the radians tell (two degrees values may read as one double of radians), or a form
// of their own ("30", "30.000", "3.0E+01", " 30.0"). Kept beside the drawing, so that an angle no command changed
// is written with the text it was read with.
//
// A text belongs to an entity (the handle of its first record) and to the angle's place among the entity's angle
// groups (0 the first, counted over all its records: an INSERT's rotation and then its ATTRIBs'). The writer takes
// a text only while it still reads as the radians the angle holds: an angle a command changed is written from its
// value, whatever the entity's handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/chain.h"

namespace qor::host {

class AngleTexts {
 public:
  struct Angle {
    Handle entity = 0;  // the handle of the entity's first record
    std::uint32_t place = 0;   // among the entity's angle groups
    std::uint32_t at = 0;      // the text's place in the texts
    std::uint32_t length = 0;
  };

  // In any order; Sort before the first Of.
  void Add(Handle entity, std::uint32_t place, std::string_view text);
  void Sort();
  bool empty() const { return angles_.empty(); }

  // The texts of an entity's angles, by place.
  std::span<const Angle> Of(Handle entity) const;
  std::string_view Text(const Angle& angle) const { return std::string_view(texts_).substr(angle.at, angle.length); }

 private:
  std::vector<Angle> angles_;
  std::string texts_;
};

// Walks the angle groups of one entity as they are written, giving each the text it was read with.
class AngleTextCursor {
 public:
  AngleTextCursor() = default;
  AngleTextCursor(const AngleTexts& texts, Handle entity) : texts_(&texts), angles_(texts.Of(entity)) {}

  // The text the entity's next angle was read with, when it still reads as `radians`; "" for none.
  std::string_view Next(double radians);

 private:
  const AngleTexts* texts_ = nullptr;
  std::span<const AngleTexts::Angle> angles_;
  std::uint32_t place_ = 0;
};

}  // namespace qor::host

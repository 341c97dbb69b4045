/*
 * Stores the texts of angles by entity and place in one shared string, and gives a text back only
 * while it still converts to the angle's exact bits; entries are added, sorted, then looked up by
 * entity and walked by a cursor.
 */
#include "host/angle_texts.h"

#include <algorithm>
#include <bit>

#include "dxf_numbers.h"

namespace qor::host {

void AngleTexts::Add(Handle entity, std::uint32_t place, std::string_view text) {
  angles_.push_back({entity, place, static_cast<std::uint32_t>(texts_.size()), static_cast<std::uint32_t>(text.size())});
  texts_ += text;
}

void AngleTexts::Sort() {
  std::stable_sort(angles_.begin(), angles_.end(), [](const Angle& a, const Angle& b) {
    return a.entity != b.entity ? a.entity < b.entity : a.place < b.place;
  });
}

std::span<const AngleTexts::Angle> AngleTexts::Of(Handle entity) const {
  auto [from, to] = std::equal_range(angles_.begin(), angles_.end(), Angle{entity, 0, 0, 0},
                                     [](const Angle& a, const Angle& b) { return a.entity < b.entity; });
  return {from, to};
}

std::string_view AngleTextCursor::Next(double radians) {
  // Counts angles without a stored text too: with entries at places 0 and 2, the second call finds
  // place 2 in front and returns nothing, leaving that entry for the third call.
  const std::uint32_t place = place_++;
  while (!angles_.empty() && angles_.front().place < place) angles_ = angles_.subspan(1);
  if (angles_.empty() || angles_.front().place != place) return {};
  const std::string_view text = texts_->Text(angles_.front());
  double degrees = 0.0;
  if (!dxf::ReadReal(text, degrees) ||
      std::bit_cast<std::uint64_t>(dxf::RadiansFromDegrees(degrees)) != std::bit_cast<std::uint64_t>(radians)) {
    return {};
  }
  return text;
}

}  // namespace qor::host

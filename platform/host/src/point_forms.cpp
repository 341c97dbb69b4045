/*
 * Settles whether a point is written with its Z: WithZ prefers a form recorded for the point's
 * place in its entity over the caller's default. Sort must run before Of, whose binary search
 * relies on the order by entity.
 */
#include "host/point_forms.h"

#include <algorithm>

namespace qor::host {

bool WrittenWithZ(std::string_view type, int code, bool firstTen) {
  if (type == "LWPOLYLINE") return code != 10;
  // In a hatch only the first group 10 has a Z; later groups 10 to 13 do not.
  if (type == "HATCH") return !(code >= 10 && code <= 13 && !(code == 10 && firstTen));
  if (type == "VIEWPORT") return !(code >= 12 && code <= 15);
  if (type == "IMAGE" || type == "WIPEOUT") return code != 13 && code != 14;
  return true;
}

void PointForms::Sort() {
  std::stable_sort(forms_.begin(), forms_.end(), [](const Form& a, const Form& b) {
    return a.entity != b.entity ? a.entity < b.entity : a.place < b.place;
  });
}

std::span<const PointForms::Form> PointForms::Of(Handle entity) const {
  auto [from, to] = std::equal_range(forms_.begin(), forms_.end(), Form{entity, 0, false},
                                     [](const Form& a, const Form& b) { return a.entity < b.entity; });
  return {from, to};
}

bool PointFormCursor::WithZ(bool byDefault, double z) {
  // Counts every call, so ask once per point, in order.
  const std::uint32_t place = place_++;
  while (!forms_.empty() && forms_.front().place < place) forms_ = forms_.subspan(1);
  if (forms_.empty() || forms_.front().place != place) return byDefault;
  // A nonzero Z is written even where the form has none, so it isn't lost.
  return forms_.front().withZ || z != 0.0;
}

}  // namespace qor::host

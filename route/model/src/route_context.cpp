/*
 * Builds the tolerance and settings bundle that route code reads, with a point tolerance scaled to
 * the drawing units.
 */
#include "route/route_context.h"

#include <utility>

namespace {

RouteContext Make(double equalPoint, std::string settingsPath) {
  RouteContext context;
  context.PointTolerance.setEqualPoint(equalPoint);
  context.VectorTolerance.setEqualVector(0.01);
  context.SettingsPath = std::move(settingsPath);
  return context;
}

}  // namespace

// At 1000 units per metre the point tolerance is 0.01; ForEditor gives 0.1, ten times coarser.
RouteContext RouteContext::ForRoute(double unitsPerMetre, std::string settingsPath) {
  return Make(unitsPerMetre * 1e-5, std::move(settingsPath));
}

RouteContext RouteContext::ForEditor(double unitsPerMetre, std::string settingsPath) {
  return Make(unitsPerMetre * 1e-4, std::move(settingsPath));
}

// Keeps the trailing separator, so a file name can be appended directly; a bare file name gives an
// empty folder.
std::string RouteContext::DataFolder() const {
  const std::size_t separator = SettingsPath.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : SettingsPath.substr(0, separator + 1);
}

const RouteContext& RouteContext::Default() {
  static const RouteContext context;
  return context;
}

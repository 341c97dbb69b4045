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

RouteContext RouteContext::ForRoute(int unitsPerMetre, std::string settingsPath) {
  return Make(unitsPerMetre * 1e-5, std::move(settingsPath));
}

RouteContext RouteContext::ForEditor(int unitsPerMetre, std::string settingsPath) {
  return Make(unitsPerMetre * 1e-4, std::move(settingsPath));
}

const RouteContext& RouteContext::Default() {
  static const RouteContext context;
  return context;
}

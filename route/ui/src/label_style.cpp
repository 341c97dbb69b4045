/*
 * Builds the style of a route's labels from the description settings and the host's text style,
 * for the given scale and route layer.
 */
#include "route/label_style.h"

#include "route/route_module_app.h"

RouteDesign::LabelStyle ReadLabelStyle(const Export2D* host, double drawingScale, double unitsPerMetre,
                                       const std::string& routeLayer) {
  RouteDesign::LabelStyle style;
  style.Height = ReadDescTextHeight(drawingScale, unitsPerMetre);
  style.WidthFactor = ReadDescScaleFactor(drawingScale);
  const DescLayerSettings layer = ReadDescLayerSettings(host, routeLayer.c_str());
  // An empty layer name becomes "0", and the BehindText suffix is appended in either case.
  style.Layer = (layer.Layer.empty() ? std::string("0") : layer.Layer) + layer.BehindText;
  style.Colour = layer.BehindColour;
  style.Style = RouteDesign::GetTextStyle(host);
  return style;
}

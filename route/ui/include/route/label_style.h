// How the route module writes labels and dimension texts, from the description settings of "QOR.INI" (text
// height and width factor, the label layer with its behind-text and colour) and the host's text style.
#pragma once

#include <string>

#include "host_api/host_interface.h"
#include "route/route_design.h"

// The style for a drawing of the scale and units per metre whose route lies on routeLayer (the layer key the
// layer rules start from). A label layer the settings leave empty is "0".
RouteDesign::LabelStyle ReadLabelStyle(const Export2D* host, double drawingScale, double unitsPerMetre,
                                       const std::string& routeLayer);

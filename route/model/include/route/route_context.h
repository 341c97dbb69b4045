// What the route model takes from the module that runs it: the two tolerance records that each route command sets,
// and the settings file that holds the bend radii (its folder holds the last-used part values).
//
// The module keeps one context for as long as it is loaded (the route module's application object) and hands it to
// the route items it makes; an item borrows it, so the context must outlive every item that refers to it.
#pragma once

#include <string>

#include "acge/tol.h"

struct RouteContext {
  // The module's point tolerance: point equality, line cuts and the minimum length of a segment.
  AcGeTol PointTolerance;
  // The module's vector tolerance: direction comparisons.
  AcGeTol VectorTolerance;
  // Full path of the user's "QOR.INI" (the profile folder followed by "DAT\QOR.INI"); empty when there is no
  // settings file, and every setting then takes its default.
  std::string SettingsPath;

  // The folder of the settings file with its closing separator (the profile's "DAT\"), where the user's own files
  // such as the last-used part values lie; empty without a settings file.
  std::string DataFolder() const;

  // The tolerances of the route commands: equal point = drawing units per metre x 1e-5, equal vector 0.01.
  static RouteContext ForRoute(double unitsPerMetre, std::string settingsPath);
  // The tolerances of the route editor: equal point = drawing units per metre x 1e-4, equal vector 0.01.
  static RouteContext ForEditor(double unitsPerMetre, std::string settingsPath);
  // The library's defaults (both tolerances those of a new AcGeTol) and no settings file: what an item made without
  // a context uses.
  static const RouteContext& Default();
};

// Generated routes (tests/support/generators/route_drawing.h) designed through the host program: the probe run that
// tells the fitting positions, the run that designs the route and writes it, and the route editor's unchanged edit
// of what it wrote. Each run's files are named in the test's temporary folder.
#pragma once

#include <filesystem>
#include <string>

#include "support/generators/route_drawing.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace qor::test {

// A copy of the sample profile in the folder, made once.
inline std::string SampleProfileIn(const TempDir& temp, const std::string& name = "profile") {
  const std::string profile = temp / name;
  if (!std::filesystem::exists(profile)) {
    std::filesystem::copy(SourceDir() + "/samples/profile", profile, std::filesystem::copy_options::recursive);
  }
  return profile;
}

// cadhost run leniently (a message the script leaves to its default is no failure) on the drawing file.
inline ProgramRun RunCadhost(const TempDir& temp, const std::string& name, const std::string& profile,
                             const std::string& drawingFile, const std::string& command, const std::string& script) {
  return RunProgram(BinDir() + "/cadhost",
                    {"--lenient", "--profile", profile, "--script", temp.Write(name + ".txt", script), "-o",
                     temp / (name + ".dxf"), drawingFile, "QOR_ROUTEV.crx", command},
                    temp);
}

struct DesignedRoute {
  ProgramRun probe;
  ProgramRun design;
  std::string profile;  // the profile folder the runs used
  std::string written;  // the drawing the design wrote (<name>.dxf)
  bool Done() const { return design.exitCode == 0 && design.out.find("result: 1 ") != std::string::npos; }
};

// The route designed by RouteV (RouteT) as the generator's scripts say, each run on a fresh copy of the sample
// profile (the design's is <name>-profile), so that nothing either run remembers reaches the other.
inline DesignedRoute DesignRoute(const TempDir& temp, const std::string& name, const RouteDrawing& route) {
  DesignedRoute designed;
  const std::string drawing = temp.Write(name + "-in.dxf", RouteDrawingDxf(route));
  designed.probe = RunCadhost(temp, name + "-probe", SampleProfileIn(temp, name + "-probe-profile"), drawing,
                              route.Command(), ProbeScript(route));
  designed.profile = SampleProfileIn(temp, name + "-profile");
  designed.design = RunCadhost(temp, name, designed.profile, drawing, route.Command(),
                               DesignScript(route, designed.probe.out));
  designed.written = temp / (name + ".dxf");
  return designed;
}

}  // namespace qor::test

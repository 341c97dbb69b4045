// Generated routes (tests/support/generators/route_drawing.h) designed through the host program: the probe run that
// tells the fitting positions, the run that designs the route and writes it, and the route editor's unchanged edit of
// what it wrote. Each run's files are named in the test's temporary folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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

// The route designed by RouteV (RouteT) as the generator's scripts say, each run on a fresh copy of the sample profile
// (the design's is <name>-profile), so that nothing either run remembers reaches the other.
inline DesignedRoute DesignRoute(const TempDir& temp, const std::string& name, const RouteDrawing& route) {
  DesignedRoute designed;
  const std::string drawing = temp.Write(name + "-in.dxf", RouteDrawingDxf(route));
  designed.probe = RunCadhost(temp, name + "-probe", SampleProfileIn(temp, name + "-probe-profile"), drawing,
                              route.Command(), ProbeScript(route));
  designed.profile = SampleProfileIn(temp, name + "-profile");
  designed.design =
      RunCadhost(temp, name, designed.profile, drawing, route.Command(), DesignScript(route, designed.probe.out));
  designed.written = temp / (name + ".dxf");
  return designed;
}

// Every entity of a drawing's model space as one line, sorted: its type and layer, a text's string, height, rotation
// and insertion point, a block reference's insertion point and rotation, a line's ends, a polyline's points, and every
// item data record (the route's stamp among them). Handles and block names, which a writing makes anew, are left out.
// Run by RouteEntities.
inline constexpr char kRouteEntitiesScript[] = R"PY(
import sys, ezdxf
def p(v):
    return '%.6f,%.6f,%.6f' % (v[0], v[1], v[2])
lines = []
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    t = e.dxftype()
    words = [t, e.dxf.layer]
    if t == 'TEXT':
        words += [e.dxf.text, '%.6f' % e.dxf.height, '%.6f' % e.dxf.rotation, p(e.dxf.insert)]
    elif t == 'INSERT':
        words += [p(e.dxf.insert), '%.6f' % e.dxf.rotation]
    elif t == 'LINE':
        words += [p(e.dxf.start), p(e.dxf.end)]
    elif t == 'LWPOLYLINE':
        words += ['%.6f,%.6f' % (x, y) for x, y in e.get_points('xy')]
    if e.xdata is not None:
        for app in sorted(e.xdata.data.keys()):
            words += [app] + [str(v) for c, v in e.get_xdata(app)]
    lines.append(' '.join(words))
print('\n'.join(sorted(lines)))
)PY";

// The lines of one sorted listing that the other lacks, each marked "- " (only before) or "+ " (only after).
inline std::string DifferentLines(const std::string& before, const std::string& after) {
  const auto split = [](const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
  };
  const std::vector<std::string> a = split(before), b = split(after);
  std::vector<std::string> gone, come;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(come));
  std::string text;
  for (const std::string& line : gone) text += "- " + line + "\n";
  for (const std::string& line : come) text += "+ " + line + "\n";
  return text;
}

// The route editor's edit that gives every picked section one size: the route picked by the layer its parts stand
// on, every section picked, the diameter (round ducts and pipes) and the width (rectangular ducts) typed, each
// handed over as the focus moves on, the layer chosen, OK; on a fresh copy of the sample profile (<name>-profile).
inline ProgramRun SizeEdit(const TempDir& temp, const std::string& name, const RouteDrawing& route,
                           const std::string& drawingFile, int diameter, int width) {
  const std::string layer = route.kind == RouteKind::kAir ? "ROUTE_V" : "ROUTE_T";
  return RunCadhost(temp, name, SampleProfileIn(temp, name + "-profile"), drawingFile,
                    route.kind == RouteKind::kAir ? "EditRouteV" : "EditRouteT",
                    "pick layer " + layer + "\npick none\ndialog 1041\nclick 1037\nselect 1032 #0\nfocus 1043\nset 1043 " +
                        std::to_string(diameter) + "\nfocus 1044\nset 1044 " + std::to_string(width) +
                        "\nfocus 1032\nclick IDOK\n");
}

// The route editor's unchanged edit: the route picked by the layer its parts stand on, every section picked, the layer
// chosen (OK asks for one), OK; on a fresh copy of the sample profile (<name>-profile), so that the edit has nothing
// but the drawing to go by.
inline ProgramRun UnchangedEdit(const TempDir& temp, const std::string& name, const RouteDrawing& route,
                                const std::string& drawingFile) {
  const std::string layer = route.kind == RouteKind::kAir ? "ROUTE_V" : "ROUTE_T";
  return RunCadhost(temp, name, SampleProfileIn(temp, name + "-profile"), drawingFile,
                    route.kind == RouteKind::kAir ? "EditRouteV" : "EditRouteT",
                    "pick layer " + layer + "\npick none\ndialog 1041\nclick 1037\nselect 1032 #0\nclick IDOK\n");
}

}  // namespace qor::test

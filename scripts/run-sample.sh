#!/usr/bin/env bash
# Installs the dependencies, builds what the main job needs in an optimised build of its own (build-main/: the host
# program, the deliverables, the outside stand-ins, their resources and the sample item databases; no test
# program), and runs the main job on the bundled sample drawing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build-main -G Ninja -DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_TESTS=OFF >/dev/null
cmake --build build-main

bin=build-main/bin
out=build-main/sample-out
rm -rf "$out"
mkdir -p "$out"
# The route module's lists (standard sizes, person types) go into the empty profile of the first run.
mkdir -p "$out/profile/DAT"
[ -e "$out/profile/DAT/ROUTEV.INI" ] || cp samples/profile/DAT/ROUTEV.INI "$out/profile/DAT/"

# The table command TABS_QOR_V of the loader, run by the CAD host program on the route sample: the script picks
# every entity of the drawing, the building-services table module evaluates the items among them (the entities
# with item data), the script walks through the evaluation dialog and confirms it, and the text export plug-in
# writes the table into the profile's DAT folder. cadhost prints its
# report (one line per event) and exits non-zero when the command could not run or the script was not followed.
echo
echo "=== cadhost --script samples/scripts/evaluate-items.txt samples/drawings/route-sample.dxf" \
  "QvItemsEvaluateLoader.crx TABS_QOR_V"
"$bin/cadhost" --profile "$out/profile" --script samples/scripts/evaluate-items.txt \
  samples/drawings/route-sample.dxf QvItemsEvaluateLoader.crx TABS_QOR_V
echo
echo "=== $out/profile/DAT/Evaluation.txt (Windows-1250, fields separated by TAB; shown without the CR of its CR LF)"
tr -d '\r' <"$out/profile/DAT/Evaluation.txt"

# The route module's commands on the route sample, each in a profile of its own: RouteV and RouteT read the two
# lines 33 and 34 as an L route and show the route dialog, which the scripts cancel (the axes go back unchanged);
# EditRouteV finds no route the module wrote among the lines and hands them to the route editor, which, like
# EditRouteT on the polyline 35, finds no straight duct and says so.
for run in "RouteV route-v" "RouteT route-t" "EditRouteV edit-route-v" "EditRouteT edit-route-t"; do
  set -- $run
  echo
  echo "=== cadhost --script samples/scripts/$2.txt samples/drawings/route-sample.dxf QOR_ROUTEV.crx $1"
  cp -r samples/profile "$out/$2-profile"
  "$bin/cadhost" --profile "$out/$2-profile" --script "samples/scripts/$2.txt" -o "$out/$2.dxf" \
    samples/drawings/route-sample.dxf QOR_ROUTEV.crx "$1"
  /usr/bin/python3 -c 'import sys, ezdxf; doc = ezdxf.readfile(sys.argv[1]); auditor = doc.audit(); \
print(sys.argv[1] + ": ezdxf audit", "passed" if not auditor.has_errors else "FAILED"); \
sys.exit(1 if auditor.has_errors else 0)' "$out/$2.dxf"
done

# The info module's item information on the info sample, in one session of the module: QOR_INFO reads the duct the
# script picks and hands the host its follow-up command, QOR_SHOW_INFO shows the duct's drawing data and, in the
# database view, its name and properties from QOR_V.MDB (the list's rows are in the report).
echo
echo "=== cadhost --script samples/scripts/item-info.txt samples/drawings/info-sample.dxf" \
  "QOR_INFO.crx QOR_INFO 0 --then QOR_SHOW_INFO V"
cp -r samples/profile "$out/info-profile"
"$bin/cadhost" --profile "$out/info-profile" --script samples/scripts/item-info.txt \
  samples/drawings/info-sample.dxf QOR_INFO.crx QOR_INFO 0 --then QOR_SHOW_INFO V

# The info module's description on the info sample: the script draws a guide line above the duct 3A, picks it with
# the duct and takes the description the dialog offers; QOR_DESC writes the label along the line and erases it.
echo
echo "=== cadhost --script samples/scripts/describe-item.txt samples/drawings/info-sample.dxf" \
  "QOR_INFO.crx QOR_DESC V 1000 50"
"$bin/cadhost" --profile "$out/info-profile" --script samples/scripts/describe-item.txt \
  -o "$out/described.dxf" samples/drawings/info-sample.dxf QOR_INFO.crx QOR_DESC V 1000 50

# The info module's sewer profile cut on the sewer sample: QOR_CUT on the picked POINT and sewer line, confirmed as
# it stands (the sewer items are written back with their levels, slopes and fixed-level flags, the POINT goes), then
# QOR_CUT_NEWENTRY, which asks for the insertion point and the items and runs the cut until a prompt is cancelled.
echo
echo "=== cadhost --script samples/scripts/sewer-cut.txt samples/drawings/sewer-sample.dxf" \
  "QOR_INFO.crx QOR_CUT Z 1000 50 KAN"
cp -r samples/profile "$out/cut-profile"
"$bin/cadhost" --profile "$out/cut-profile" --script samples/scripts/sewer-cut.txt -o "$out/sewer-cut.dxf" \
  samples/drawings/sewer-sample.dxf QOR_INFO.crx QOR_CUT Z 1000 50 KAN
echo
echo "=== cadhost --script samples/scripts/sewer-cut-new-entry.txt samples/drawings/sewer-sample.dxf" \
  "QOR_INFO.crx QOR_CUT_NEWENTRY"
"$bin/cadhost" --profile "$out/cut-profile" --script samples/scripts/sewer-cut-new-entry.txt \
  -o "$out/sewer-cut-new-entry.dxf" samples/drawings/sewer-sample.dxf QOR_INFO.crx QOR_CUT_NEWENTRY

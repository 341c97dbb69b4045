#!/usr/bin/env bash
# Installs the dependencies, builds, and runs the system's main job on the bundled sample data.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh debug

# Until the system's modules exist, the main job is a round trip of the route sample through the CAD host
# stand-in: cadhost loads the drawing, runs the probe module's marking command under a UI script and saves the
# result; it prints what the command was asked and shown and what the drawing gained and lost.
out=build/sample-out
mkdir -p "$out"
build/bin/cadhost --profile "$out/profile" --script samples/scripts/mark-duct-lines.txt \
  samples/drawings/route-sample.dxf -o "$out/route-sample.dxf" HOSTPROBE.crx ProbeMark VZT_POPIS

# The table command: cadhost runs the loader's TABS_QOR_V on the sample drawing; the building-services table module
# evaluates the items of the drawing (the entities with item data) and the text export plug-in writes the table
# into the profile's DAT folder. The export's notice in the report names the file; here it is.
build/bin/cadhost --profile "$out/profile" --script samples/scripts/evaluate-items.txt \
  samples/drawings/route-sample.dxf QvItemsEvaluateLoader.crx TABS_QOR_V
echo "--- $out/profile/DAT/Evaluation.txt"
cat "$out/profile/DAT/Evaluation.txt"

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

# The route module's commands, unattended, each in a profile of its own. RouteV designs the L route of the lines 33
# and 34 of the route sample (route-v.txt: flows, duct types, a bend at the elbow, labels and dimension texts) and
# the crossing route 47-49 (route-v-crossing.txt: a reversed section, flows summed at the crossing), RouteT the
# heating route 4E-4F (route-t.txt: pipe types and sizes, bends at the elbows, dimension texts), each confirming the route
# dialog; EditRouteV opens the route dialog on the route of
# samples/drawings/route-edit.dxf (polylines with segment item data), changes its flow and confirms it, and on what
# RouteV wrote hands over to the route editor, which divides the ducts; EditRouteT opens the route editor on what
# RouteT wrote and divides the pipes. cadhost shows what each command changed; the drawings are checked with ezdxf
# below.
route_runs=(
  "RouteV route-v samples/drawings/route-sample.dxf"
  "RouteT route-t samples/drawings/route-sample.dxf"
  "RouteV route-v-crossing samples/drawings/route-sample.dxf"
  "EditRouteV edit-route-v samples/drawings/route-edit.dxf"
  "EditRouteV edit-route-v-editor $out/route-v.dxf"
  "EditRouteT edit-route-t $out/route-t.dxf"
)
for run in "${route_runs[@]}"; do
  set -- $run
  echo
  echo "=== cadhost --script samples/scripts/$2.txt $3 QOR_ROUTEV.crx $1"
  cp -r samples/profile "$out/$2-profile"
  "$bin/cadhost" --profile "$out/$2-profile" --script "samples/scripts/$2.txt" -o "$out/$2.dxf" "$3" QOR_ROUTEV.crx "$1" \
    | tee "$out/$2.log"
done
# The item picker as other modules call it: selectDBItem shows the air-duct records given by number, selectDBItemID
# the items by their IDs; the script chooses the second row.
for run in "selectDBItem select-db-item V 2 3" "selectDBItemID select-db-item-id V VPH0000-0005 VPS0000-0001"; do
  set -- $run
  echo
  echo "=== cadhost --script samples/scripts/choose-item.txt samples/drawings/route-sample.dxf QOR_ROUTEV.crx $1 ${*:3}"
  "$bin/cadhost" --profile "$out/route-v-profile" --script samples/scripts/choose-item.txt \
    samples/drawings/route-sample.dxf QOR_ROUTEV.crx "$1" "${@:3}" | tee "$out/$2.log"
done
echo
echo "=== the route drawings checked with ezdxf"
/usr/bin/python3 - "$out" <<'PYTHON'
import math, os, re, sys, ezdxf
out = sys.argv[1]
failed = False
def check(name, ok, what):
    global failed
    print(f"{name}: {what}: {'yes' if ok else 'NO'}")
    failed |= not ok
def xdata(entity, app):
    return entity.has_xdata(app) and [value for code, value in entity.get_xdata(app)]
for name in ('route-v', 'route-t', 'route-v-crossing', 'edit-route-v', 'edit-route-v-editor', 'edit-route-t'):
    doc = ezdxf.readfile(os.path.join(out, name + '.dxf'))
    check(name, not doc.audit().has_errors, 'passes the audit')
    msp = doc.modelspace()
    inserts = [e for e in msp.query('INSERT') if e.has_xdata('QOR_INSPT') and e.has_xdata('QOR_DATA')]
    texts = [e.dxf.text for e in msp.query('TEXT') if e.has_xdata('VM_LT_ALTITUDEPARS')]
    axes = [e for e in msp.query('LINE') if (xdata(e, 'QOR_DATA') or [''])[0] in ('VPO0000-0001', 'VPO0000-0002')]
    if name not in ('edit-route-v', 'route-v-crossing'):
        check(name, len(inserts) >= 3, f'{len(inserts)} route INSERTs with QOR_INSPT and QOR_DATA')
        check(name, any(t.startswith('%%c') or t[:1].isdigit() for t in texts), f'dimension texts {texts[:4]}')
    if name in ('route-v', 'route-v-crossing', 'edit-route-v'):
        check(name, len(axes) >= 2 and all('_QSEGMENT' in xdata(a, 'QOR_DATA') for a in axes),
              f'{len(axes)} axes with their segment item data')
    if name == 'route-v':
        check(name, any(t.endswith('m/s') for t in texts), 'section labels')
# Every part a command wrote lies on the route: each connection point of a fitting or piece on one of the route's
# sections (the sample's L and the heating route with its arc read as the corner at (5000,18000)), the two ends of
# a straight piece on the same section, and on each section the pieces and the fittings' reaches into it (from the
# fitting's connection to the node) cover it end to end without overlapping.
L_ROUTE = [((0, 0), (4000, 0)), ((4000, 0), (4000, 2500))]
T_ROUTE = [((0, 16000), (5000, 16000)), ((5000, 16000), (5000, 18000)), ((5000, 18000), (8000, 18000))]
ROUTES = {'route-v': ('samples/drawings/route-sample.dxf', L_ROUTE),
          'route-t': ('samples/drawings/route-sample.dxf', T_ROUTE),
          'edit-route-v-editor': (os.path.join(out, 'route-v.dxf'), L_ROUTE),
          'edit-route-t': (os.path.join(out, 'route-t.dxf'), T_ROUTE)}
def on_section(p, section):
    (x1, y1), (x2, y2) = section
    length = math.hypot(x2 - x1, y2 - y1)
    t = ((p[0] - x1) * (x2 - x1) + (p[1] - y1) * (y2 - y1)) / length
    off = abs((p[0] - x1) * (y2 - y1) - (p[1] - y1) * (x2 - x1)) / length
    return t if off < 0.5 and -0.5 < t < length + 0.5 else None
for name, (source, route) in ROUTES.items():
    before = {e.dxf.handle for e in ezdxf.readfile(source).modelspace()}
    written = [e for e in ezdxf.readfile(os.path.join(out, name + '.dxf')).modelspace().query('INSERT')
               if e.dxf.handle not in before and e.has_xdata('QOR_INSPT')]
    covered = [[] for _ in route]
    lost = []
    for e in written:
        kind = dict(zip(*[iter([v for c, v in e.get_xdata('QOR_DATA')][1:])] * 2)).get('_TYPE')
        r = math.radians(e.dxf.rotation)
        ends = []
        for x, y, _ in [v for c, v in e.get_xdata('QOR_INSPT')][1::2]:
            x, y = x * e.dxf.xscale, y * e.dxf.yscale
            p = (e.dxf.insert.x + x * math.cos(r) - y * math.sin(r), e.dxf.insert.y + x * math.sin(r) + y * math.cos(r))
            at = [(k, t) for k, s in enumerate(route) if (t := on_section(p, s)) is not None]
            if not at:
                lost.append(f'{kind} at ({p[0]:.0f},{p[1]:.0f})')
            ends.append(at)
        if kind == '387':
            same = [(k, t0, t1) for k, t0 in ends[0] for k1, t1 in ends[1] if k1 == k] if len(ends) == 2 else []
            if same:
                k, t0, t1 = same[0]
                covered[k].append((min(t0, t1), max(t0, t1)))
            else:
                lost.append('a straight piece across sections')
        else:
            for at in ends:
                for k, t in at:
                    length = math.dist(*route[k])
                    covered[k].append((0, t) if t < length - t else (t, length))
    check(name, not lost, f'{len(written)} parts written, each on the route{": " + ", ".join(lost) if lost else ""}')
    for k, spans in enumerate(covered):
        spans = sorted(spans)
        reach = 0.0
        whole = bool(spans)
        for t0, t1 in spans:
            whole &= abs(t0 - reach) < 0.5
            reach = max(reach, t1)
        whole &= abs(reach - math.dist(*route[k])) < 0.5
        check(name, whole, f'section {k + 1} covered end to end by its pieces and fittings')
log = open(os.path.join(out, 'route-v.log')).read()
check('route-v', 'COLUMN_NR_SEC=1' in log, 'the calculation table in the transcript')
# The calculation table's totals (Pa): friction and local losses of the longest path and of the whole route, and
# the two totals. The L is one path, so both totals are 1.34 Pa/m x (3.8 + 2.3) m + the bend's 2.9317 Pa.
table = next((line for line in log.splitlines() if 'messagebox qor_ItemsEvaluate.crx' in line), '')
totals = dict(re.findall(r'COLUMN_PL_(A_1|A_2|B_1|B_2|ALL_1|ALL_2)=([^;]+);', table))
value = lambda key: float(totals.get(key, 'nan'))
print(f"route-v: calculation table: longest path {value('A_1'):.2f} + {value('A_2'):.2f} Pa,"
      f" whole route {value('B_1'):.2f} + {value('B_2'):.2f} Pa, totals {value('ALL_1'):.2f} / {value('ALL_2'):.2f} Pa")
check('route-v', f"{value('ALL_1'):.2f}" == f"{value('ALL_2'):.2f}" == '11.11', 'path and route totals of 11.11 Pa')
for name in ('select-db-item', 'select-db-item-id'):
    log = open(os.path.join(out, name + '.log')).read()
    check(name, 'result: 1' in log and 'chosen: ' in log, 'the picked item in the transcript')
sys.exit(1 if failed else 0)
PYTHON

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
# The line starts at a manhole, whose profile symbol (closed polylines) lands in the drawing's blocks: both drawings
# are read back with ezdxf.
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
echo
echo "=== the sewer drawings checked with ezdxf"
/usr/bin/python3 - "$out" <<'PYTHON'
import os, sys, ezdxf
out = sys.argv[1]
failed = False
for name in ('sewer-cut', 'sewer-cut-new-entry'):
    # A strict read: a profile block whose polylines lack their classes makes the file unreadable.
    doc = ezdxf.readfile(os.path.join(out, name + '.dxf'))
    clean = not doc.audit().has_errors
    shaft = [p for p in doc.blocks.get('*UZBJ1').query('LWPOLYLINE') if p.closed]
    print(f"{name}: passes the audit: {'yes' if clean else 'NO'}; "
          f"the manhole's profile block holds {len(shaft)} closed polylines")
    failed |= not clean or len(shaft) != 2
sys.exit(1 if failed else 0)
PYTHON

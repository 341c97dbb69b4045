#!/usr/bin/env bash
# The fuzz targets' coverage of the readers they fuzz: runs each target of build-asan/ (scripts/fuzz.sh builds it)
# once over what scripts/fuzz.sh left (build-asan/corpus/<target>/), its seeds and fuzz/regressions/<target>/, and
# prints per target the share of the edges covered in the reader's own source files, as libFuzzer counts them: the
# sanitizers' checks count as edges too (their failure branches are never taken), so the figure runs lower than a
# line coverage would.
# Each target runs in a scratch folder of its own (scripts/fuzz-scratch.sh) and writes nothing outside it.
# Usage: scripts/fuzz-coverage.sh [target...]   (run scripts/fuzz.sh first: without a corpus only the seeds count)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-scratch.sh
root=$(pwd)

dir=build-asan
# The reader's source files of each target (a pattern of paths).
declare -A readers=(
  [codepage_fuzz]='platform/win/src/codepage\.cpp|platform/resources/src/code_page\.cpp'
  [definition_fuzz]='platform/itemdb/src/definition_codec|preview/src/hatch_loops|platform/host_api/src/item_data_nodes|route/model/src/(item_data|route_axis|route_segment_xdata|route_item_data)|info/cut/src/(cut_item_array|cut_item|cut_levels)\.cpp'
  [dxf_fuzz]='platform/host/src/dxf_'
  [evaluate_files_fuzz]='evaluate/engine/src/(items_evaluate_stream|items_evaluate_last|record_stream|record_objects|table_template|byte_stream|file_io|cell)|evaluate/ui/src/filter_combo'
  [image_fuzz]='platform/resources/src/image_files|platform/win/src/bitmap_decode'
  [item_database_fuzz]='platform/itemdb/src/(item_database|records|definitions|code_lists|transfer|record_copier|edit_protocol|schema|sqlite_db)\.cpp'
  [item_filter_fuzz]='platform/itemdb/src/item_filter'
  [keyed_record_fuzz]='route/model/src/(keyed_record_file|part_list)\.cpp'
  [line_data_fuzz]='info/commands/src/line_data'
  [part_parameters_fuzz]='route/model/src/(part_list|part_list_apply|part_parameters|part_connections|part_connection_names)\.cpp'
  [pick_window_fuzz]='preview/src/preview_pick_convert'
  [profile_files_fuzz]='platform/win/src/(profile_document|registry_tree)|settings/src/settings_store|controls/src/combo_history|preview/src/reg_history_combo'
  [resource_script_fuzz]='platform/resources/src/script_'
  [route_reading_fuzz]='route/ui/src/route_edit_geometry|route/model/src/(route_axis|route_axis_chains|near_points|route_segment_xdata|route_check|route_item_data)\.cpp'
  [scene_stream_fuzz]='scene/src/'
  [settings_files_fuzz]='evaluate/engine/src/last_temp|entry/variables/variables_file|info/cut/src/(settings_file|qor_ini_keys)'
  [ui_script_fuzz]='platform/win/src/(ui_driver_script|script_pick_step)|platform/host/src/host_prompts'
)
# Where a reader's files hold other code too, the reader's own functions (a pattern of the function's line).
declare -A functions=(
  [scene_stream_fuzz]='::(Read|Write)\(|GLIstream::|PointArray|IndexedArrays'
)
# Functions of the reader's files that are no reading (the writers beside the readers), left out of the count.
declare -A others=(
  [route_reading_fuzz]='WriteXdata|RebuildItemConnectors|ConnectorFromPart|ConnectionPoints|MovesItsEndPoint|FollowsTheFitting'
)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
printf '%-22s %8s %8s  %s\n' target edges covered "reader functions"
for t in "${targets[@]}"; do
  inputs=()
  for d in "$dir/corpus/$t" "$dir/fuzz/seeds/$t" "fuzz/regressions/$t"; do
    [ -d "$d" ] && inputs+=("$root/$d")
  done
  # Lines "COVERED_FUNC: hits: N edges: X/Y <function> <file>:<line>" (UNCOVERED_FUNC for those never entered). A
  # function linked into two modules (a static library in the program and in a shared one) counts once, with its
  # better copy.
  in_scratch "$t" "$root/$dir/bin/$t" -runs=0 -print_coverage=1 -timeout=30 -rss_limit_mb=2048 "${inputs[@]}" 2>&1 |
    awk -v t="$t" -v pattern="${readers[$t]}" -v own="${functions[$t]:-.}" -v other="${others[$t]:-^$}" '
      /^(UN)?COVERED_FUNC:/ && $NF ~ pattern && $0 ~ own && $0 !~ other {
        split($5, e, "/")
        key = $0
        sub(/^.*edges: [0-9]+\/[0-9]+ /, "", key)
        sub(/ [^ ]*\/\.\.\//, " ", key)  # the build folder the object was compiled in
        if (!(key in edges) || e[1] + 0 > covered[key]) { covered[key] = e[1] + 0; edges[key] = e[2] + 0 }
      }
      END {
        for (k in edges) { c += covered[k]; n += edges[k]; functions++ }
        if (n == 0) { printf "%-22s %8s %8s  %s\n", t, "-", "-", "(no reader functions matched)"; exit }
        printf "%-22s %8d %7.1f%%  %d\n", t, n, 100 * c / n, functions
      }'
done

#!/usr/bin/env bash
# The fuzz targets' coverage of the readers they fuzz: builds the targets with clang's source-based coverage
# (build-fuzz-cov/), runs each once over what scripts/fuzz.sh left (build-fuzz/corpus/<target>/), its seeds and
# fuzz/regressions/<target>/, and prints per target the line and region coverage of the reader's own source files.
# Usage: scripts/fuzz-coverage.sh [target...]   (run scripts/fuzz.sh first: without a corpus only the seeds count)
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build-fuzz-cov
flags="-O1 -fprofile-instr-generate -fcoverage-mapping"
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate \
  -DCMAKE_SHARED_LINKER_FLAGS=-fprofile-instr-generate -DQOR_SANITIZE=ON -DQOR_FUZZ=ON -DQOR_BUILD_TESTS=OFF >/dev/null
CCACHE_DISABLE=1 cmake --build "$dir" --target fuzz_targets >/dev/null

# The reader's source files of each target (a pattern of paths).
declare -A readers=(
  [codepage_fuzz]='platform/win/src/codepage\.cpp'
  [definition_fuzz]='platform/itemdb/src/definition_codec|preview/src/hatch_loops|route/model/src/(item_data|route_axis|route_segment_xdata|route_item_data)'
  [dxf_fuzz]='platform/host/src/dxf_'
  [evaluate_files_fuzz]='evaluate/engine/src/(items_evaluate_stream|items_evaluate_last|record_stream|record_objects|table_template|byte_stream|file_io|cell)'
  [image_fuzz]='platform/resources/src/image_files|platform/win/src/bitmap_decode'
  [item_filter_fuzz]='platform/itemdb/src/item_filter'
  [keyed_record_fuzz]='route/model/src/(keyed_record_file|part_list)\.cpp'
  [line_data_fuzz]='info/commands/src/line_data'
  [pick_window_fuzz]='preview/src/preview_pick_convert'
  [profile_files_fuzz]='platform/win/src/(profile_document|registry_tree)'
  [resource_script_fuzz]='platform/resources/src/script_'
  [scene_stream_fuzz]='scene/src/'
  [settings_files_fuzz]='evaluate/engine/src/last_temp|entry/variables/variables_file'
  [ui_script_fuzz]='platform/win/src/ui_driver_script'
)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
printf '%-22s %8s %8s  %s\n' target lines regions "reader files"
for t in "${targets[@]}"; do
  profiles="$dir/profiles/$t"
  rm -rf "$profiles"
  mkdir -p "$profiles"
  inputs=()
  for d in "build-fuzz/corpus/$t" "$dir/fuzz/seeds/$t" "fuzz/regressions/$t"; do
    [ -d "$d" ] && inputs+=("$d")
  done
  LLVM_PROFILE_FILE="$profiles/%p.profraw" "$dir/bin/$t" -runs=0 -timeout=30 -rss_limit_mb=2048 "${inputs[@]}" \
    >/dev/null 2>&1 || true
  llvm-profdata merge -sparse "$profiles"/*.profraw -o "$profiles/merged.profdata"
  objects=()
  for lib in "$dir"/bin/*.so; do objects+=(-object "$lib"); done
  # The report's rows: file, regions, missed regions, cover, functions, missed, executed, lines, missed lines, ...
  llvm-cov report "$dir/bin/$t" "${objects[@]}" -instr-profile="$profiles/merged.profdata" 2>/dev/null |
    awk -v t="$t" -v pattern="${readers[$t]}" '
      $1 ~ pattern && NF >= 10 { files++; regions += $2; missedRegions += $3; lines += $8; missedLines += $9 }
      END {
        if (files == 0) { printf "%-22s %8s %8s  %s\n", t, "-", "-", "(no reader files matched)"; exit }
        printf "%-22s %7.1f%% %7.1f%%  %d\n", t, 100 * (lines - missedLines) / lines,
               100 * (regions - missedRegions) / regions, files
      }'
done

#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer and the address and undefined-behaviour sanitizers (build-fuzz/: the
# targets and the libraries they link, nothing else), then runs each target for the given seconds (default 60) on
# its seeds, which the build writes from the samples, and on the inputs of fixed findings under fuzz/regressions/.
# It stops at the first finding; libFuzzer names the saved input (build-fuzz/findings/<target>/). With --keep-going
# every target runs its whole time whatever it finds (libFuzzer's fork mode, going on after crashes, timeouts and
# running out of memory), and the inputs of all findings of the run are listed at the end. New inputs found along
# the way stay in build-fuzz/corpus/<target>/ for the next run.
# Usage: scripts/fuzz.sh [--keep-going] [seconds] [target...]   (CI runs scripts/fuzz.sh 10)
set -euo pipefail
cd "$(dirname "$0")/.."

keep_going=()
if [ "${1:-}" = --keep-going ]; then
  keep_going=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  shift
fi
seconds="${1:-60}"
shift || true
dir=build-fuzz
# Optimised a little and with line tables only: the targets run fast enough and build in a fraction of the time.
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS="-O1 -gline-tables-only" -DQOR_SANITIZE=ON -DQOR_FUZZ=ON -DQOR_BUILD_TESTS=OFF >/dev/null
cmake --build "$dir" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

start="$(mktemp)"
trap 'rm -f "$start"' EXIT
failed=0
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  findings="$dir/findings/$t"
  mkdir -p "$corpus" "$findings" "$dir/fuzz/seeds/$t"
  inputs=("$corpus" "$dir/fuzz/seeds/$t")
  [ -d "fuzz/regressions/$t" ] && inputs+=("fuzz/regressions/$t")
  echo "=== $t: $seconds s"
  "$dir/bin/$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${keep_going[@]}" "${inputs[@]}" || { [ ${#keep_going[@]} -gt 0 ] || exit 1; failed=1; }
done
if [ ${#keep_going[@]} -gt 0 ]; then
  found="$(find "$dir/findings" -type f -newer "$start" | sort)"
  echo "=== findings of this run: ${found:-none}"
  [ -z "$found" ] && [ "$failed" = 0 ]
fi

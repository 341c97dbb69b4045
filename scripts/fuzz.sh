#!/usr/bin/env bash
# Runs each fuzz target for the given seconds (default 60) on its seeds, which the build writes from the samples, and
# on the inputs of fixed findings under fuzz/regressions/. The targets are built in the sanitizer build (build-asan/:
# clang, libFuzzer's coverage, the address and undefined-behaviour sanitizers; scripts/build.sh asan), which builds
# them with everything else; here only they and what they link are brought up to date.
# Targets run side by side, one per core. Each stops at its first finding, whose input libFuzzer saves under
# build-asan/findings/<target>/, and the script then fails. With --keep-going every target runs its whole time
# whatever it finds (libFuzzer's fork mode, going on after crashes, timeouts and running out of memory), and the
# inputs of all findings of the run are listed at the end. New inputs found along the way stay in
# build-asan/corpus/<target>/ for the next run.
# Each target runs in a scratch folder of its own (scripts/fuzz-scratch.sh) and writes nothing outside it but its
# corpus, its findings and its log under build-asan/.
# With --seed N libFuzzer's random choices start from N rather than from the clock: a run from the same corpus then
# tries the same inputs in the same order, as far as the target does the same for the same input (those that name
# temporary files or read the clock drift apart), so that a finding of a fixed-seed run (CI's) recurs when it is run
# again, and a clean run stays clean; without it each run tries others.
# Where targets find something, the report of each finding is shown again at the end.
# Usage: scripts/fuzz.sh [--keep-going] [--seed N] [seconds] [target...]   (CI runs scripts/fuzz.sh --seed 1 10)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-scratch.sh
root=$(pwd)

keep_going=()
seed=()
while [ $# -gt 0 ]; do
  case "$1" in
    --keep-going) keep_going=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1) ;;
    --seed)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "--seed takes a number above 0, not '${2:-}'" >&2; exit 2; }
      seed=(-seed="$2")
      shift ;;
    *) break ;;
  esac
  shift
done
seconds="${1:-60}"
shift || true
dir=build-asan
scripts/build.sh asan fuzz_targets >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

start="$(mktemp)"
trap 'rm -f "$start"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# One target per core at a time (each libFuzzer run is a single process, or one worker in fork mode); each target's
# report is shown when its batch is done.
logs="$dir/fuzz-logs"
mkdir -p "$logs"
failed=()
batch=()
run_batch() {
  local t pids=() status
  for t in "${batch[@]}"; do
    local corpus="$root/$dir/corpus/$t" findings="$root/$dir/findings/$t"
    mkdir -p "$corpus" "$findings" "$dir/fuzz/seeds/$t"
    local inputs=("$corpus" "$root/$dir/fuzz/seeds/$t")
    [ -d "fuzz/regressions/$t" ] && inputs+=("$root/fuzz/regressions/$t")
    in_scratch "$t" "$root/$dir/bin/$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$findings/" "${seed[@]}" "${keep_going[@]}" "${inputs[@]}" >"$logs/$t.log" 2>&1 &
    pids+=($!)
  done
  local i
  for i in "${!batch[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    echo "=== ${batch[$i]}: $seconds s"
    cat "$logs/${batch[$i]}.log"
    [ "$status" -eq 0 ] || failed+=("${batch[$i]}")
  done
  batch=()
}
for t in "${targets[@]}"; do
  batch+=("$t")
  [ ${#batch[@]} -lt "$(nproc)" ] || run_batch
done
[ ${#batch[@]} -eq 0 ] || run_batch
if [ ${#keep_going[@]} -gt 0 ]; then
  found="$(find "$dir/findings" -type f -newer "$start" | sort)"
  echo "=== findings of this run: ${found:-none}"
fi
if [ ${#failed[@]} -ne 0 ]; then
  # Each failed target's report from its first error on (a log of many thousand lines is otherwise cut off before).
  for t in "${failed[@]}"; do
    echo "=== finding of $t"
    sed -n '/ERROR\|runtime error\|expectation failed\|Test unit written/,$p' "$logs/$t.log" | head -n 120
  done
  echo "findings in: ${failed[*]} (inputs under $dir/findings/)" >&2
  exit 1
fi
[ ${#keep_going[@]} -eq 0 ] || [ -z "$found" ]

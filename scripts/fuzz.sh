#!/usr/bin/env bash
# Runs each fuzz target for the given seconds (default 60) on its seeds, which the build writes from the samples, and
# on the inputs of fixed findings under fuzz/regressions/. The targets are built in the sanitizer build (build-asan/:
# clang, libFuzzer's coverage, the address and undefined-behaviour sanitizers; scripts/build.sh asan), which builds
# them with everything else; here only they and what they link are brought up to date.
# It stops at the first finding; libFuzzer names the saved input (build-asan/findings/<target>/). New inputs found
# along the way stay in build-asan/corpus/<target>/ for the next run.
# Usage: scripts/fuzz.sh [seconds] [target...]   (CI runs scripts/fuzz.sh 10)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
dir=build-asan
scripts/build.sh asan fuzz_targets >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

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
    -artifact_prefix="$findings/" "${inputs[@]}"
done

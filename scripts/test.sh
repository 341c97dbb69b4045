#!/usr/bin/env bash
# Installs the dependencies once, then builds and runs every test in two configurations: with the address and
# undefined-behaviour sanitizers (build-asan/), and optimised without them (build-release/, where the optimiser
# may act on undefined behaviour the sanitizers did not meet). Both run, whatever the first gives; the script
# fails when either does.
# Extra arguments go to both ctest runs (for example: scripts/test.sh -L kernel).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/timed.sh

scripts/install-deps.sh
timed "build-asan (configure and build)" scripts/build.sh asan
# Everything but the benchmarks, which no test runs.
timed "build-release (configure and build)" scripts/build.sh release all

# The cases of a build's run that were skipped, counted by reason, from the report GoogleTest writes for each test
# (<build>/test-results/, emptied before the run). A skipped case gives the message of its first skip: the place, a
# line break, the reason.
report_skipped() {
  local build=$1 reasons count
  reasons=$(cat "$build"/test-results/*.xml 2>/dev/null |
    awk '/<testcase / { skipped = /result="skipped"/; told = 0 }
         skipped && !told && /<skipped message="/ {
           m = $0; sub(/.*<skipped message="/, "", m); sub(/".*/, "", m); print m; told = 1 }' |
    sed -e 's/^[^&]*&#x0A;//' -e 's/&#x0A;/ /g' -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&lt;/</g' -e 's/&gt;/>/g' \
      -e 's/&amp;/\&/g' |
    sort | uniq -c | sort -rn) || true
  count=$(awk '{ n += $1 } END { print n + 0 }' <<<"$reasons")
  if [ "$count" -eq 0 ]; then
    echo "$build: test cases skipped: none"
  else
    echo "$build: test cases skipped (their checks did not run): $count, by reason:"
    echo "$reasons"
  fi
}

failed=()
rm -rf build-asan/test-results build-release/test-results
(
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export LSAN_OPTIONS="print_suppressions=0"
  cd build-asan
  timed "build-asan tests" ctest --output-on-failure -j "$(nproc)" "$@"
) || failed+=(build-asan)
(
  cd build-release
  timed "build-release tests" ctest --output-on-failure -j "$(nproc)" "$@"
) || failed+=(build-release)

report_skipped build-asan
report_skipped build-release
if [ ${#failed[@]} -ne 0 ]; then
  echo "tests failed in: ${failed[*]}" >&2
  exit 1
fi

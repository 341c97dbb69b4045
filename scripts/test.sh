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
timed "build-release (configure and build)" scripts/build.sh release

failed=()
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

if [ ${#failed[@]} -ne 0 ]; then
  echo "tests failed in: ${failed[*]}" >&2
  exit 1
fi

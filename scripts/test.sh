#!/usr/bin/env bash
# Installs the dependencies, builds with the address and undefined-behaviour sanitizers, and runs every test.
# Extra arguments go to ctest (for example: scripts/test.sh -L kernel).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh asan

root="$PWD"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="print_suppressions=0"
cd build-asan
ctest --output-on-failure -j "$(nproc)" "$@"

#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [debug|asan|release] [target...]  (default: debug, everything)
# Each kind builds into its own folder: build/, build-asan/, build-release/. The release build builds the benchmarks
# too (the target `benchmarks`) unless targets are named: scripts/test.sh names `all`, which leaves them out.
set -euo pipefail
cd "$(dirname "$0")/.."

kind="${1:-debug}"
shift || true
case "$kind" in
  debug)   dir=build;         flags=(-DCMAKE_BUILD_TYPE=Debug) ;;
  # The sanitizer build is compiled with clang and libFuzzer's coverage, so that it builds the fuzz targets (fuzz/)
  # beside the tests: one build serves both (scripts/fuzz.sh runs them). Line tables are all the sanitizers' reports
  # need; step through code in the debug build.
  asan)    dir=build-asan;    flags=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
                                     -DQOR_SANITIZE=ON -DQOR_FUZZ=ON -DCMAKE_C_FLAGS_DEBUG=-g1
                                     -DCMAKE_CXX_FLAGS_DEBUG=-g1) ;;
  release) dir=build-release; flags=(-DCMAKE_BUILD_TYPE=Release -DQOR_BUILD_BENCH=ON) ;;
  *) echo "usage: $0 [debug|asan|release] [target...]" >&2; exit 2 ;;
esac

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
if [ "$kind" = release ] && [ $# -eq 0 ]; then
  targets=(--target all --target benchmarks)
fi
cmake --build "$dir" "${targets[@]}"
echo "$dir"

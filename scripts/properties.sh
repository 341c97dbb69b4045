#!/usr/bin/env bash
# Runs the properties (rules checked on generated drawings, item sets and texts: tests/support/property.h) longer and
# from other seeds than CI does. CI runs each with its own number of cases from seed 1 (ctest -L properties); here
# every property runs round after round, each round from the next seed (the first given by --seed, else one taken
# from the clock) with QOR_PROPERTY_CASES_FACTOR times its cases (default 10), side by side one per core, until the
# given seconds (default 300) are spent. A property that breaks stops the run: its report names the smallest
# counterexample RapidCheck shrank it to and the seed that found it (QOR_PROPERTY_SEED=N runs it again); keep the
# counterexample as a fixed case under the area's tests/data/counterexamples/<Property>/.
# The properties are those of the sanitizer build (build-asan/, built here first).
# Usage: scripts/properties.sh [--seed N] [seconds] [property...]   (a property: Name or Suite.Name; default all)
set -euo pipefail
cd "$(dirname "$0")/.."

seed=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || { echo "--seed takes a number above 0, not '${2:-}'" >&2; exit 2; }
      seed="$2"
      shift ;;
    *) break ;;
  esac
  shift
done
seconds="${1:-300}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "seconds: a number above 0, not '$seconds'" >&2; exit 2; }
shift || true
[ -n "$seed" ] || seed=$(( $(date +%s) % 1000000 + 2 ))
export QOR_PROPERTY_CASES_FACTOR="${QOR_PROPERTY_CASES_FACTOR:-10}"

scripts/build.sh asan >/dev/null
bin=build-asan/bin

# Every property of every test program, as "program Suite.Name".
properties=()
for program in "$bin"/*_tests; do
  suite=""
  while IFS= read -r line; do
    if [[ "$line" =~ ^([^\ ]+Properties)\.$ ]]; then
      suite="${BASH_REMATCH[1]}"
    elif [[ "$line" =~ ^[^\ ] ]]; then
      suite=""
    elif [ -n "$suite" ] && [[ "$line" =~ ^\ \ ([^\ ]+) ]]; then
      name="${BASH_REMATCH[1]}"
      if [ $# -eq 0 ]; then
        properties+=("$program $suite.$name")
      else
        for wanted in "$@"; do
          if [ "$wanted" = "$name" ] || [ "$wanted" = "$suite.$name" ]; then properties+=("$program $suite.$name"); fi
        done
      fi
    fi
  done < <(cd "$bin" && "./$(basename "$program")" --gtest_list_tests)
done
if [ ${#properties[@]} -eq 0 ]; then
  echo "no property matches: $*" >&2
  exit 2
fi
echo "${#properties[@]} properties, ${QOR_PROPERTY_CASES_FACTOR} times their cases a round, from seed $seed, for ${seconds} s"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
logs=build-asan/property-logs
mkdir -p "$logs"
end=$(( $(date +%s) + seconds ))
round=0
while [ "$(date +%s)" -lt "$end" ]; do
  export QOR_PROPERTY_SEED=$(( seed + round ))
  failed=$(printf '%s\n' "${properties[@]}" | xargs -P "$(nproc)" -I{} bash -c '
    set -- {}
    log="'"$logs"'/$2.log"
    (cd "$(dirname "$1")" && "./$(basename "$1")" --gtest_filter="$2" >"$OLDPWD/$log" 2>&1) || echo "$2 $log"')
  if [ -n "$failed" ]; then
    while read -r name log; do
      echo "=== $name broke from seed $QOR_PROPERTY_SEED (run again: QOR_PROPERTY_SEED=$QOR_PROPERTY_SEED)"
      cat "$log"
    done <<<"$failed"
    exit 1
  fi
  echo "seed $QOR_PROPERTY_SEED: every property held"
  round=$(( round + 1 ))
done

#!/usr/bin/env bash
# The fuzz targets' coverage of the readers they fuzz: runs each target of build-asan/ (scripts/fuzz.sh builds it)
# once over what scripts/fuzz.sh left (build-asan/corpus/<target>/), its seeds and fuzz/regressions/<target>/, and
# prints per target the share of the edges covered in the reader's own source files, as libFuzzer counts them: the
# sanitizers' checks count as edges too (their failure branches are never taken), so the figure runs lower than a
# line coverage would.
# Each target runs in a scratch folder of its own (scripts/fuzz-scratch.sh) and writes nothing outside it.
# Usage: scripts/fuzz-coverage.sh [--check] [target...]   (run scripts/fuzz.sh first: without a corpus only the seeds
# count)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-scratch.sh
root=$(pwd)

dir=build-asan

# Each target names the reader's source files at the top of its fuzz/<target>.cpp, beside the code that calls them:
# a line "// reads: <path>" per file (or folder, ending in "/") from the project's root; optionally lines
# "// reader functions: <pattern>" of the functions of those files that read (where they hold other code too) and
# "// not reading: <pattern>" of the functions left out (the writers beside the readers). --check only checks that
# every target names at least one reader and that each path it names is there, so that a file moved or renamed
# cannot leave a target's figure without it (a test of the sanitizer build runs it).
fail() { echo "$*" >&2; exit 1; }
# The pattern of a target's reader paths, as they end the coverage lines' "<file>:<line>".
reader_pattern() {
  local source="fuzz/$1.cpp" path pattern=""
  [ -f "$source" ] || fail "$1: no fuzz target $source"
  while read -r path; do
    if [ "${path%/}" != "$path" ]; then
      [ -d "$path" ] || fail "$source reads $path, which is no folder"
    else
      [ -f "$path" ] || fail "$source reads $path, which is no file"
      path="$path:"
    fi
    pattern+="${pattern:+|}(^|/)$(printf '%s' "$path" | sed 's/[][\\.^$*+?(){}|]/\\&/g')"
  done < <(sed -n 's|^// reads: *||p' "$source")
  [ -n "$pattern" ] || fail "$source names no reader (lines \"// reads: <path>\")"
  printf '%s' "$pattern"
}
# The patterns of a target's lines "// <key>: <pattern>", one pattern (a long one may take several lines), or the
# third argument where there is none.
target_line() { local v; v=$(sed -n "s|^// $2: *||p" "fuzz/$1.cpp" | paste -sd '|'); printf '%s' "${v:-$3}"; }

check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

for t in "${targets[@]}"; do reader_pattern "$t" >/dev/null; done
[ "$check" -eq 0 ] || exit 0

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
    awk -v t="$t" -v pattern="$(reader_pattern "$t")" -v own="$(target_line "$t" "reader functions" .)" \
      -v other="$(target_line "$t" "not reading" '^$')" '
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

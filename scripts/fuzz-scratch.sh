# Sourced by the fuzz scripts: `in_scratch <target> <command...>` runs the command (a fuzz target) in a scratch folder
# of its own, removed when the command ends, and returns its status. Whatever the target writes stays there: the
# files its readers make, a relative path a fuzzed input names, a crash input libFuzzer writes without a prefix.
# The folder is the command's current folder, its temporary folder (TMPDIR, where the targets make their own
# folders), its home (with the settings, cache and runtime folders that hang from it: profile, registry, desktop
# socket, any library's cache). It lies in memory where the system has a folder for it (/dev/shm: the item database
# target's SQLite syncs at every commit). Paths in the command must be absolute.
in_scratch() {
  local target=$1 base=${TMPDIR:-/tmp} scratch status=0
  shift
  [ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
  scratch=$(mktemp -d "$base/qor-fuzz-$target.XXXXXX")
  (
    cd "$scratch" || exit 1
    export TMPDIR="$scratch" HOME="$scratch" QOR_PROFILE="$scratch/profile" QOR_RUNTIME_DIR="$scratch/runtime"
    export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/data"
    unset XDG_RUNTIME_DIR
    mkdir -p "$QOR_PROFILE" "$QOR_RUNTIME_DIR"
    "$@"
  ) || status=$?
  rm -rf "$scratch"
  return "$status"
}

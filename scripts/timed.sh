# Sourced by the scripts that CI runs: `timed <label> <command...>` runs the command and then prints, on stderr, the
# wall-clock seconds it took and the CPU seconds (user + system) of the processes it ran, so that a CI log shows
# where its time goes. The command's status is returned.

# Sets qor_cpu to the CPU seconds this shell's finished children have used so far. `times` runs in this shell (a
# command substitution would be a subshell without children); its second line is the children's user and system time.
qor_read_cpu() {
  local file
  file=$(mktemp)
  times >"$file"
  qor_cpu=$(awk 'NR == 2 {
    split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.0f", u[1] * 60 + u[2] + s[1] * 60 + s[2]
  }' "$file")
  rm -f "$file"
}

timed() {
  local label=$1
  shift
  local start=$SECONDS before status=0
  qor_read_cpu
  before=$qor_cpu
  "$@" || status=$?
  qor_read_cpu
  echo "time: $label: $((SECONDS - start)) s, $((qor_cpu - before)) CPU-s" >&2
  return $status
}

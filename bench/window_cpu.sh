#!/usr/bin/env bash
# CPU used by the programs in a window: tcdmonitor on the demo's four-gate
# preset and tcddiag on the demo protocol "Transcranial basic", each under
# Xvfb (or headless with --headless), over a fixed number of column blocks
# of the simulated board after the window is up, on a fresh demo root.
#   bench/window_cpu.sh [--headless] [BUILD_DIR] [BLOCKS]
# BLOCKS defaults to 3000 (15 s at 200 blocks a second). Prints one line a
# program: user and system CPU seconds, wall seconds, and the load average
# before the run (the figures of a loaded machine are only indicative).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
headless=0
if [ "${1:-}" = "--headless" ]; then headless=1; shift; fi
build="$(cd "${1:-$here/build}" && pwd)"
blocks="${2:-3000}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tcd-window-cpu.XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$here/scripts/make-demo-root" "$work/root" "$build/bin" > /dev/null

run() {
  local name="$1" window="$2"; shift 2
  local script="$work/$name.driver"
  printf 'wait widget %s realized 1 60000\nwait pulse %d 600000\nquit 0\n' "$window" "$blocks" > "$script"
  local load
  load="$(cut -d' ' -f1-3 /proc/loadavg)"
  local env=(TCD_ROOT="$work/root" TCD_DRIVER="$script" TCD_BOARD_SCENARIO="$work/root/board-scenario.txt")
  local timed=(/usr/bin/time -f "%U %S %e" -o "$work/$name.time")
  if [ "$headless" = 1 ]; then
    "${timed[@]}" env "${env[@]}" TCD_HEADLESS=1 "$build/bin/$name" "$@" > "$work/$name.out" 2>&1 ||
      { cat "$work/$name.out" >&2; return 1; }
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "${timed[@]}" env -u TCD_HEADLESS "${env[@]}" "$build/bin/$name" "$@" \
      > "$work/$name.out" 2>&1 || { cat "$work/$name.out" >&2; return 1; }
  fi
  read -r user sys wall < "$work/$name.time"
  printf '%-10s %s  blocks %d  user %6.2f s  sys %5.2f s  wall %6.2f s  load before %s\n' \
    "$name" "$([ "$headless" = 1 ] && echo headless || echo window)" "$blocks" "$user" "$sys" "$wall" "$load"
}

run tcdmonitor monitoring 1 "Cardiac surgery"
run tcddiag doppler 1 "Transcranial basic"

#!/usr/bin/env bash
# The live and processing figures of two builds side by side on one machine:
# an earlier commit's build (BEFORE) against this one's (AFTER), runs
# alternating between the two so that a drift of the machine's load touches
# both alike; the best (lowest) figure of the runs is kept for each measure.
#
#   bench/side_by_side.sh BEFORE_BUILD AFTER_BUILD [RUNS]      (RUNS defaults to 5)
#
# An earlier commit is built beside this checkout with
#   git worktree add ../before <commit> && (cd ../before && scripts/build)
# Each build needs bench_live, bench_processing and bench_emboli and its
# bin/ programs (scripts/build makes them all). The window rows run under
# xvfb-run. About 3.5 minutes a run (both builds). Raw JSON is kept in OUT
# (default /tmp/side_by_side.<date>). Figures of a busy machine mean little:
# run it with nothing else running.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: bench/side_by_side.sh BEFORE_BUILD AFTER_BUILD [RUNS]" >&2; exit 2; }
before="$1"
after="$2"
runs="${3:-5}"
out="${OUT:-/tmp/side_by_side.$(date +%Y%m%d-%H%M%S)}"
mkdir -p "$out"
for b in "$before" "$after"; do
  for t in bench/bench_live bench/bench_processing bench/bench_emboli bin/tcdmonitor bin/tcddiag; do
    [ -x "$b/$t" ] || { echo "side_by_side: $b/$t is not built" >&2; exit 1; }
  done
done
command -v xvfb-run > /dev/null || { echo "side_by_side: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

echo "before: $before"
echo "after:  $after"
echo "runs:   $runs   (raw results in $out)"
start=$(date +%s)
for r in $(seq 1 "$runs"); do
  for side in before after; do
    b="$before"; [ "$side" = after ] && b="$after"
    tag="$out/$side.$r"
    echo "run $r/$runs, $side: load $(cut -d' ' -f1-3 /proc/loadavg)"
    # The results go to their own file: the programs under test print on standard output.
    json=(--benchmark_out_format=json)
    "$b/bench/bench_processing" --benchmark_repetitions=5 "${json[@]}" --benchmark_out="$tag.processing.json" \
      > "$tag.log" 2>&1
    "$b/bench/bench_emboli" --benchmark_filter='BM_OfflineRedetection30Minutes/0' "${json[@]}" \
      --benchmark_out="$tag.emboli.json" >> "$tag.log" 2>&1
    "$b/bench/bench_live" --benchmark_filter='/0/' "${json[@]}" --benchmark_out="$tag.live_headless.json" \
      >> "$tag.log" 2>&1
    xvfb-run -a -s "-screen 0 1280x1024x24" "$b/bench/bench_live" --benchmark_filter='/1/' "${json[@]}" \
      --benchmark_out="$tag.live_window.json" >> "$tag.log" 2>&1
  done
done
echo "took $(( $(date +%s) - start )) s"

python3 - "$out" "$runs" <<'EOF'
import json, sys, glob, os
out, runs = sys.argv[1], int(sys.argv[2])
def benches(path):
    try:
        with open(path) as f:
            return json.load(f).get("benchmarks", [])
    except (OSError, ValueError):
        return []
def values(side, kind, prefix, key):
    vals = []
    for r in range(1, runs + 1):
        for b in benches(f"{out}/{side}.{r}.{kind}.json"):
            if b.get("run_type") == "aggregate" or not b["name"].startswith(prefix):
                continue
            if b.get("error_occurred"):
                continue
            v = b.get(key)
            if v is not None:
                vals.append(float(v))
    return vals
def best(side, kind, prefix, key):
    v = values(side, kind, prefix, key)
    return min(v) if v else None
def pct(x):
    return "n/a" if x is None else f"{100 * x:.1f} %"
def ns(x):
    return "n/a" if x is None else f"{x:,.0f} ns"
def sec(x):
    return "n/a" if x is None else f"{x:.1f} s"
rows = []
for side in ("before", "after"):
    m_h = best(side, "live_headless", "BM_LiveMonitorFourGates/0/", "program_cores")
    m_w = best(side, "live_window", "BM_LiveMonitorFourGates/1/", "program_cores")
    m_g = best(side, "live_headless", "BM_LiveMonitorFourGates/0/", "gui_thread_cores")
    d_h = best(side, "live_headless", "BM_LiveDiagVessel/0/", "program_cores")
    d_w = best(side, "live_window", "BM_LiveDiagVessel/1/", "program_cores")
    d_g = best(side, "live_headless", "BM_LiveDiagVessel/0/", "gui_thread_cores")
    chain = best(side, "processing", "BM_ProcessingFourGates", "real_time")
    allocs = values(side, "processing", "BM_ProcessingFourGates", "allocations")
    six = best(side, "emboli", "BM_OfflineRedetection30Minutes/0", "six_hours_s")
    events = values(side, "emboli", "BM_OfflineRedetection30Minutes/0", "events")
    rows.append([
        f"{pct(m_h)} / {pct(m_w)}",
        pct(m_g),
        f"{pct(d_h)} / {pct(d_w)}",
        pct(d_g),
        f"{ns(chain)}, {int(max(allocs)) if allocs else 'n/a'} allocations",
        f"{sec(six)} ({int(events[0]) if events else 'n/a'} events)",
    ])
names = [
    "tcdmonitor, 4 gates live, program threads, headless / with its window",
    "of which the GUI thread, headless",
    "tcddiag, one vessel live, program threads, headless / with its window",
    "of which the GUI thread, headless",
    "processing chain, 4 gates, per column",
    "off-line re-detection of six hours, threaded",
]
print()
print(f"Best of {runs} runs, alternating, load average at the end {open('/proc/loadavg').read().split()[:3]}")
print()
print("| measure | before the last round | this build |")
print("|---|---|---|")
for i, n in enumerate(names):
    print(f"| {n} | {rows[0][i]} | {rows[1][i]} |")
EOF

#!/usr/bin/env bash
# Measures, over several runs on a virtual X server: how long the program takes to map its
# window and to show live data after a user start, and its memory (PSS) when started into the
# tray and when showing its window. Beside it, in the same runs (the floor first, then the
# program, run after run), the floor program (a bare frameless 940 x 715 window with a tray icon,
# bench/floor) maps its window. Medians are printed against their budgets: the window mapped at
# most 1.5 x the floor's time, live data at most 200 ms after a user start. Where the time goes:
# the program's start trace (NIMBOLT_TRACE, its "start:" lines), each step's median time after
# the launch.
# Usage: bench/startup.sh [runs] (default 5); needs a build. NIMBOLT_BIN picks another build's
# bin folder (its nimbolt-floor, or this build's).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
bin="${NIMBOLT_BIN:-$PWD/build/bin}"
floor="$bin/nimbolt-floor"
[ -x "$floor" ] || floor="$PWD/build/bin/nimbolt-floor"
[ -x "$bin/Vederiv" ] && [ -x "$floor" ] || { echo "build first (scripts/build.sh)"; exit 1; }
source tests/e2e/desktop-session.sh
isolated_desktop
unset NIMBOLT_TRACE # each run keeps its own trace

cat > "$work/one.sh" <<'ONE'
set -euo pipefail
bin="$1"; mode="$2"; trace="$3"
source "$4"
floor="$5"
phases="$6"
pss() { awk '/^Pss:/ {s += $2} END {print int(s / 1024)}' "/proc/$1/smaps_rollup"; }
now_ms() { echo $(( ($(date +%s%N) - start) / 1000000 )); }
trayer --edge top --align right --widthtype request --height 32 --SetDockType true >/dev/null 2>&1 &
tray=$!
sleep 0.5
floor_mapped=-1
if [ "$mode" != 2 ]; then
  start=$(date +%s%N)
  "$floor" &
  floor_pid=$!
  for _ in $(seq 1 500); do
    if window_viewable; then floor_mapped=$(now_ms); break; fi
    sleep 0.005
  done
  kill "$floor_pid"; wait "$floor_pid" 2>/dev/null || true
  sleep 0.3
fi
"$bin/vederiv-reg" set 'HKCU\Software\Orvex\Vederiv\Setup' ZIPCode 10001 --encoded
start=$(date +%s%N)
NIMBOLT_TRACE="$trace" "$bin/Vederiv" $mode 2>/dev/null &
program=$!
mapped=-1; live=-1
for _ in $(seq 1 2000); do
  now=$(now_ms)
  if [ "$mapped" -lt 0 ] && window_viewable; then mapped=$now; fi
  if [ "$live" -lt 0 ] && grep -q "live data" "$trace" 2>/dev/null; then live=$now; fi
  [ "$live" -ge 0 ] && { [ "$mapped" -ge 0 ] || [ "$mode" = 2 ]; } && break
  sleep 0.005
done
sleep 2
# The steps of this start (the trace's first run; the EXIT below is a start of its own), in ms
# after the launch: "step name<TAB>ms".
launch_ms=$(( start / 1000000 ))
awk -v launch="$launch_ms" '/^start: program entered/ && ++runs > 1 {exit}
  /^start: / {
    wall = $NF; gsub(/[()]/, "", wall); name = $0
    sub(/^start: /, "", name); sub(/ \+[0-9]+ \([0-9]+\)$/, "", name)
    printf "%s\t%d\n", name, wall - launch
  }' "$trace" >> "$phases"
echo "$mapped $live $(pss "$program") $floor_mapped"
"$bin/Vederiv" EXIT
wait "$program" || true
kill "$tray" 2>/dev/null || true
ONE

report() { # label, lines of "mapped live pss floor-mapped"; medians
  sort -n -k1,1 | awk -v label="$1" '
    {m[NR] = $1; l[NR] = $2; p[NR] = $3; f[NR] = $4}
    function median(a, n,   i, j, t, s) {
      for (i = 1; i <= n; i++) s[i] = a[i]
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (s[j] < s[i]) {t = s[i]; s[i] = s[j]; s[j] = t}
      return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
    }
    END {
      n = NR
      printf "%-12s map %5d ms   live data %5d ms   PSS %4d MiB   (median of %d runs)\n",
             label, median(m, n), median(l, n), median(p, n), n
      if (median(f, n) > 0)
        printf "%-12s floor maps in %d ms: window mapped %.2f x the floor (budget 1.5 x: %s)\n",
               "", median(f, n), median(m, n) / median(f, n),
               median(m, n) <= 1.5 * median(f, n) ? "within" : "OVER"
      if (mode != 2)
        printf "%-12s live data %d ms after the start (budget 200 ms: %s)\n", "", median(l, n),
               median(l, n) <= 200 ? "within" : "OVER"
    }' mode="$2"
}
# The start trace's steps: the median time of each after the launch, in the order they came.
steps() { # file of "step<TAB>ms" lines
  [ -s "$1" ] || return 0
  echo "  where the time goes (median ms after the launch, runs that had the step):"
  awk -F'\t' '!($1 in seen) {seen[$1] = 1; order[++k] = $1} {v[$1, ++c[$1]] = $2}
    END {
      for (i = 1; i <= k; i++) {
        s = order[i]; n = c[s]
        for (a = 1; a <= n; a++) w[a] = v[s, a]
        for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (w[b] < w[a]) {t = w[a]; w[a] = w[b]; w[b] = t}
        m = n % 2 ? w[(n + 1) / 2] : (w[n / 2] + w[n / 2 + 1]) / 2
        printf "%d\t    %-26s %6d ms   (%d)\n", m, s, m, n
      }
    }' "$1" | sort -n -s -k1,1 | cut -f2-
}
echo "load while measured: $(uptime | sed 's/.*load average/load average/') on $(nproc) processors"
for mode in "" 2; do
  : > "$work/results"
  for _ in $(seq 1 "$runs"); do
    rm -rf "$XDG_CONFIG_HOME"
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/one.sh" "$bin" "$mode" "$work/trace-$RANDOM" \
      "$PWD/tests/e2e/desktop-session.sh" "$floor" "$work/phases-${mode:-1}" \
      | tail -n 1 >> "$work/results"
  done
  report "$([ "$mode" = 2 ] && echo "tray start" || echo "user start")" "$mode" < "$work/results"
  steps "$work/phases-${mode:-1}"
done

#!/usr/bin/env bash
# Measures, over several runs on a virtual X server: how long the program takes to map its
# window and to show live data after a user start, and its memory (PSS) when started into the
# tray and when showing its window. Beside it, in the same runs, the floor program (a bare
# frameless 940 x 715 window with a tray icon, bench/floor) maps its window, and the ratio of the
# two times to the window mapped is printed against its budget (at most 2 x the floor).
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
        printf "%-12s floor maps in %d ms: window mapped %.2f x the floor (budget 2 x)\n",
               "", median(f, n), median(m, n) / median(f, n)
    }'
}
for mode in "" 2; do
  : > "$work/results"
  for _ in $(seq 1 "$runs"); do
    rm -rf "$XDG_CONFIG_HOME"
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/one.sh" "$bin" "$mode" "$work/trace-$RANDOM" \
      "$PWD/tests/e2e/desktop-session.sh" "$floor" \
      | tail -n 1 >> "$work/results"
  done
  report "$([ "$mode" = 2 ] && echo "tray start" || echo "user start")" < "$work/results"
done

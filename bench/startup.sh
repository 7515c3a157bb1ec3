#!/usr/bin/env bash
# Measures, over several runs on a virtual X server: how long the program takes to map its
# window and to show live data after a user start, and its memory (PSS) when started into the
# tray and when showing its window. Usage: bench/startup.sh [runs] (default 5); needs a build.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
bin="$PWD/build/bin"
source tests/e2e/desktop-session.sh
isolated_desktop
unset NIMBOLT_TRACE # each run keeps its own trace

cat > "$work/one.sh" <<'ONE'
set -euo pipefail
bin="$1"; mode="$2"; trace="$3"
source "$4"
pss() { awk '/^Pss:/ {s += $2} END {print int(s / 1024)}' "/proc/$1/smaps_rollup"; }
"$bin/vederiv-reg" set 'HKCU\Software\Orvex\Vederiv\Setup' ZIPCode 10001 --encoded
start=$(date +%s%N)
NIMBOLT_TRACE="$trace" "$bin/Vederiv" $mode 2>/dev/null &
program=$!
mapped=-1; live=-1
for _ in $(seq 1 400); do
  now=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ "$mapped" -lt 0 ] && window_viewable; then mapped=$now; fi
  if [ "$live" -lt 0 ] && grep -q "live data" "$trace" 2>/dev/null; then live=$now; fi
  [ "$live" -ge 0 ] && { [ "$mapped" -ge 0 ] || [ "$mode" = 2 ]; } && break
  sleep 0.02
done
sleep 2
echo "$mapped $live $(pss "$program")"
"$bin/Vederiv" EXIT
wait "$program" || true
ONE

report() { # label, lines of "mapped live pss"
  awk -v label="$1" '{m += $1; l += $2; p += $3; n++}
    END {printf "%-12s map %5d ms   live data %5d ms   PSS %4d MiB   (%d runs)\n",
         label, m / n, l / n, p / n, n}'
}
for mode in "" 2; do
  : > "$work/results"
  for _ in $(seq 1 "$runs"); do
    rm -rf "$XDG_CONFIG_HOME"
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/one.sh" "$bin" "$mode" "$work/trace-$RANDOM" \
      "$PWD/tests/e2e/desktop-session.sh" \
      | tail -n 1 >> "$work/results"
  done
  report "$([ "$mode" = 2 ] && echo "tray start" || echo "user start")" < "$work/results"
done

#!/usr/bin/env bash
# Measures, over several runs on a virtual X server: how long the program takes to map its
# window and to show live data after a user start, and its memory (PSS) when started into the
# tray and when showing its window. Usage: bench/startup.sh [runs] (default 5); needs a build.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-5}"
bin="$PWD/build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/etc" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset NIMBOLT_SERVER QT_QPA_PLATFORM WAYLAND_DISPLAY

cat > "$work/one.sh" <<'ONE'
set -euo pipefail
bin="$1"; mode="$2"; trace="$3"
# Whether a 940 × 715 window is on the screen (created windows stay listed while unmapped).
viewable() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/940x715/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" && return 0
  done
  return 1
}
pss() { awk '/^Pss:/ {s += $2} END {print int(s / 1024)}' "/proc/$1/smaps_rollup"; }
"$bin/vederiv-reg" set 'HKCU\Software\Orvex\Vederiv\Setup' ZIPCode 10001 --encoded
start=$(date +%s%N)
NIMBOLT_TRACE="$trace" "$bin/Vederiv" $mode 2>/dev/null &
program=$!
mapped=-1; live=-1
for _ in $(seq 1 400); do
  now=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ "$mapped" -lt 0 ] && viewable; then mapped=$now; fi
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
      | tail -n 1 >> "$work/results"
  done
  report "$([ "$mode" = 2 ] && echo "tray start" || echo "user start")" < "$work/results"
done

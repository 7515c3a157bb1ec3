#!/usr/bin/env bash
# Runs Nimbolt on the (virtual) display in $DISPLAY, takes a screenshot once its window shows
# live data, and ends it through its own exit sequence.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/screenshots
trace="$(mktemp)"
shot="$PWD/build/screenshots/nimbolt-$(date +%Y%m%d-%H%M%S).png"
NIMBOLT_TRACE="$trace" build/bin/Vederiv "$@" 2>/dev/null &
program=$!
echo "Nimbolt is starting on a virtual display..."
for _ in $(seq 1 300); do
  grep -q "main window: live data" "$trace" 2>/dev/null && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if grep -q "main window: live data" "$trace"; then
  sleep 1 # let the window paint
else
  echo "No live data yet (is a ZIP code set? try: scripts/run.sh ZS 10001)"
fi
if import -window root "$shot" 2>/dev/null; then
  echo "Screenshot of the window: $shot"
fi
build/bin/Vederiv EXIT || true
wait "$program" || true
rm -f "$trace"

#!/usr/bin/env bash
# End to end: a start into the tray ("2") never maps the 940 × 715 window, not even for a moment.
# No window manager runs, so nothing could iconify a window before it reaches the screen: every
# MapNotify of the program's window on the root is recorded (xev) from before the start until
# the tray shows live data.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"

start_x_server || exit 1
start_tray || exit 1
start_service

# Every map on the root, with the window it maps.
stdbuf -oL xev -root -event substructure > "$work/events" 2>/dev/null &
_session_pids+=($!)
wait_until 10 test -s "$work/events" || sleep 1

set_setting Setup ZIPCode 10001 --encoded
start_program 2
wait_trace "main window: live data" 30
sleep 2 # the start-up timer's later ticks included
win="$(printf '0x%x' "$(program_window)")" # as xev writes it
cp "$work/events" "$work/events-before-exit" # the exit hand-over shows the window first
stop_program

mapped=$(grep -A1 '^MapNotify' "$work/events-before-exit" | grep -c "window $win," || true)
echo "program window $win: $mapped MapNotify event(s) during the tray start"
if [ "$mapped" -ne 0 ]; then
  grep -A1 '^MapNotify' "$work/events-before-exit" | grep -B1 "window $win," | head -n 4
  echo "a tray start mapped the window"
  exit 1
fi

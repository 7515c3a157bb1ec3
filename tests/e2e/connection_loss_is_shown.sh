#!/usr/bin/env bash
# End to end: the service failing and coming back while the window is open. A live poll that
# breaks off takes the "LIVE" badge off the window at once (the tray tip says since when; its
# text is read from the trace) and the next live data put it back; a connection check that
# reports an error (-2) shows the centre failure page over the window, and the check's next
# good answer brings the live view back.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Setup ZIPCode 10001 --encoded

start_program
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
xdotool mousemove --window "$win" 600 650 # the user is at the window (it stays awake)
sleep 1
read -r wx wy < <(window_position "$win")

# The badge's place on a fresh screenshot, as one line of text.
badge() {
  screenshot "$work/badge.png"
  convert "$work/badge.png" -crop "160x16+$((wx + 169))+$((wy + 131))" +repage txt:- |
    tail -n +2 | md5sum
}
# Whether the local failure page covers the centre pane: its top is a plain light gradient,
# where the live view has the badge, the station and the forecast titles.
centre_page_shown() {
  screenshot "$work/centre.png"
  [ "$(count_pixels "$work/centre.png" "600x60+$((wx + 160))+$((wy + 130))" 'r<0.85||g<0.9')" -lt 30 ]
}
live_badge="$(badge)"
[ "$(count_pixels "$work/badge.png" "160x16+$((wx + 169))+$((wy + 131))" 'r>0.7&&g<0.3')" -gt 20 ] ||
  fail "no red LIVE badge while live data flow"
centre_page_shown && fail "a light page covers the live view from the start"

# One poll breaks off.
service_override kind=compact truncate=0 times=1
wait_trace "main window: live data stale since" 20 || fail "a failed poll did not make the data stale"
sleep 0.5
[ "$(badge)" != "$live_badge" ] || fail "the badge still says LIVE after a failed poll"
screenshot "$artifacts/connection-stale.png"
echo "stale: $(grep -o 'live data stale since .*' "$NIMBOLT_TRACE" | tail -n 1)"
wait_trace "main window: live data flow again" 60 || fail "live data did not come again"
sleep 0.5
[ "$(badge)" = "$live_badge" ] || fail "the LIVE badge did not come back with the data"
echo "the LIVE badge goes with a failed poll and comes back with the next data"

# The check reports an error. Going to the taskbar checks again; a start shows the window.
service_override kind=check body="22|-2"
click_window "$win" 756 46 # the minimise button
wait_trace "main window: connection status -2" 20 || fail "the check was not asked for"
"$bin/Vederiv" 2>>"$work/stderr"
wait_until 10 window_is_shown "$win" || fail "a start did not show the window"
wait_trace "main window: connection failure pages with the strip's" 10 ||
  fail "no failure pages for status -2"
wait_until 20 centre_page_shown || fail "the centre failure page is not on the screen"
screenshot "$artifacts/connection-failure-pages.png"
echo "status -2: the failure pages are shown"

# Back: going to the taskbar checks again, and a start shows the window.
curl -fsS -d "" "$service/_control/reset" >/dev/null
click_window "$win" 756 46
wait_trace "main window: connection back" 20 || fail "the good answer was not taken in"
"$bin/Vederiv" 2>>"$work/stderr"
wait_until 10 window_is_shown "$win" || fail "a start did not show the window"
xdotool mousemove --window "$win" 600 650
wait_until 20 not centre_page_shown || fail "the failure page stays after the connection is back"
wait_until 40 bash -c "[ \"\$(grep -c 'main window: live data flow again' '$NIMBOLT_TRACE')\" -ge 2 ]" ||
  fail "no live data after the connection came back"
sleep 0.5
[ "$(badge)" = "$live_badge" ] || fail "the LIVE badge did not come back"
screenshot "$artifacts/connection-back.png"
echo "connection back: live view, live data and the badge again"
stop_program

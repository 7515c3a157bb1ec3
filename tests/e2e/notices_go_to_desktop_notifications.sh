#!/usr/bin/env bash
# End to end: on a desktop with a notification service (dunst on the test's own session bus) a
# notice comes as a desktop notification instead of the tray's balloon, with the balloon's
# title, text and time-out. A click on the notification does what a click on the tray does:
# the window shows the alert tab; a notice answered otherwise (a start of the program that shows
# the window with the custom alert's page) closes its notification at once. The calls to the
# service are read from the bus, what the user sees from the screen.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_session_bus
calls="$work/notification-calls"
watch_notification_calls "$calls"
# A click on a notification invokes its default action; bodies are read as markup (the program's
# texts must arrive as plain text all the same).
start_notification_service "origin = top-left" "offset = 60x60" "width = 400" "markup = full" \
  "mouse_left_click = do_action, close_current" "font = DejaVu Sans 10"
start_service
service_override kind=design body=-
set_setting Setup ZIPCode 10001 --encoded

fail_keep() {
  cp "$calls" "$artifacts/desktop-notification-calls.txt" || true
}
control() { curl -fsS -d "$2" "$service/_control/$1" >/dev/null; }
# The arguments of the last call of this method, one a line, as dbus-monitor prints them.
last_call() {
  awk -v member="member=$1" '/^method call/ {inside = index($0, member) > 0; if (inside) n = 0; next}
    inside {lines[++n] = $0} END {for (i = 1; i <= n; i++) print lines[i]}' "$calls"
}
# Whether the last Notify call carried this summary, body and time-out.
notified() {
  local args
  args="$(last_call Notify)"
  grep -qF "string \"$1\"" <<<"$args" && grep -qF "string \"$2\"" <<<"$args" &&
    grep -qF "int32 $3" <<<"$args" && grep -qF 'string "default"' <<<"$args"
}
# dunst's window with a notification in it, printed as its id.
notification_window() {
  xdotool search --onlyvisible --class Dunst 2>/dev/null | head -n 1 | grep .
}
shown_notifications() { dunstctl count displayed; }
notification_id() {
  sed -n 's/.*tray: notification \([0-9]*\) shown.*/\1/p' "$NIMBOLT_TRACE" | tail -n 1
}

# --- a warning's notification, clicked ----------------------------------------------------------
control warnings "list=9001:181:3600"
start_program 2
wait_trace "tray: balloon Nimbolt Alert Message!" 40 || fail "no warning notice"
wait_until 10 notified "Nimbolt Alert Message!" \
  "Click the Nimbolt icon below to access the alert for your area." 10000 ||
  fail "the warning did not reach the notification service as it was"
wait_trace "tray: notification [0-9]* shown" 10 || fail "the service gave the notification no id"
wait_until 10 notification_window >/dev/null || fail "dunst shows no notification"
win="$(program_window)"
window_is_withdrawn "$win" || fail "the warning showed the window by itself"
screenshot "$artifacts/desktop-notification-warning.png"
note="$(notification_window)"
click_window "$note" 20 10
wait_trace "tray: notification [0-9]* clicked" 10 || fail "the click did not reach the program"
wait_until 10 window_is_shown "$win" || fail "the notification's action did not show the window"
wait_trace "main window: tab _TAB_ALERT_" 10 || fail "the window did not open the alert tab"
wait_trace "tray: warning flash ended" 10 || fail "the warning still flashes"
[ "$(get_setting Warning AlertID0)" = 9001 ] || fail "the warning was not stored as seen"
screenshot "$artifacts/desktop-notification-clicked.png"
grep -q "tray: balloon clicked" "$NIMBOLT_TRACE" && fail "the tray's own balloon was shown too"
stop_program

# --- a custom alert's notification, answered by showing the window ------------------------------
control warnings "list="
set_setting Local Mon2 1 --dword
set_setting Local Max2 "-100.000000" # every temperature is above it
: >"$NIMBOLT_TRACE"
start_program 2
wait_trace "tray: balloon Nimbolt MyAlerts Update" 40 || fail "no custom alert notice"
wait_until 10 notified "Nimbolt MyAlerts Update" "Custom Alert: Temperature &gt; -100°" 15000 ||
  fail "the custom alert did not reach the notification service as it was"
wait_trace "tray: notification [0-9]* shown" 10 || fail "the service gave the notification no id"
id="$(notification_id)"
wait_until 10 notification_window >/dev/null || fail "dunst shows no notification"
[ "$(shown_notifications)" = 1 ] || fail "dunst shows $(shown_notifications) notifications"
shown_at=$SECONDS
"$bin/Vederiv" 2>>"$work/stderr" # the user opens the window: the notice is answered
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the start did not show the window"
wait_trace "main window: custom alert page" 10 || fail "the alert's page was not opened"
wait_until 5 bash -c "grep -A1 'member=CloseNotification' '$calls' | grep -q 'uint32 $id'" ||
  fail "notification $id was not closed"
wait_until 3 not notification_window || fail "dunst still shows the notification"
((SECONDS - shown_at < 12)) || fail "too slow to tell the close from the notification's time-out"
[ "$(shown_notifications)" = 0 ] || fail "dunst still counts a notification"
stop_program
echo "notices go to desktop notifications"

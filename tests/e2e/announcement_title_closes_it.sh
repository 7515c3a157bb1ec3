#!/usr/bin/env bash
# End to end: an announcement whose page title carries the closing marker ("#@ SP=1; @#"). Its
# trigger 0 shows it when the full display is shown from the tray; once the page has loaded the
# window closes by itself a second later and the program fetches the design again.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
curl -fsS --data "announcement=8&trigger=0&closes=1" "$service/_control/design" >/dev/null
set_setting Setup ZIPCode 10001 --encoded

designs() { service_log | grep -c "GetDesign60.aspx" || true; }

start_program
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
wait_trace "announcement: 8 waits" 30 || fail "the design's announcement did not arrive"

# Minimised is not its trigger; shown again from the tray is.
click_window "$win" 755 46
wait_until 10 window_is_iconic "$win" || fail "minimise: state $(window_wm_state "$win")"
sleep 1
not titled_window "Nimbolt news" || fail "shown on minimising, but its trigger is 0"
before="$(designs)"
click_tray
wait_until 10 window_is_shown "$win" || fail "the tray click did not show the window"
wait_until 15 titled_window "Nimbolt news" >/dev/null || fail "no announcement window"
screenshot "$artifacts/announcement-title-shown.png"
wait_trace "announcement: the page's title closes it" 20 || fail "the title did not close it"
wait_until 10 not titled_window "Nimbolt news" || fail "the announcement stayed"
wait_until 10 test "$(designs)" -gt "$before" || fail "the design was not fetched again"
echo "the page's title closed the announcement; the design was fetched again"
stop_program

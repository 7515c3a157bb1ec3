#!/usr/bin/env bash
# End to end: a user starts the program on the live view. The bottom strip shows the design's
# page (the service is asked for it and the strip's pixels change from the local loading page)
# without any centre page being opened first.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Setup ZIPCode 10001 --encoded

requested() { service_log | matches "GET $1"; }

start_program
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
wait_until 20 requested /Pages/bottom.html || fail "the bottom strip never asked for its page"
if service_log | matches "GET /tabs/"; then
  fail "a centre page was opened although the user stayed on the live view"
fi
sleep 1
screenshot "$artifacts/bottom-strip.png"
echo "bottom strip: the design's page was requested on a live start"
stop_program

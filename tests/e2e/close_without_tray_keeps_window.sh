#!/usr/bin/env bash
# End to end: a session without a tray, but with a notification service (dunst on the test's own
# session bus). Closing the window keeps it minimised on the taskbar, the only way back to the
# program; neither the close prompt nor the once-ever tip, which both point at the tray's
# temperature icon, is shown (the tip neither as a balloon nor as a desktop notification), since
# there is no icon to point at.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop 1280x1024x24 notray
start_session_bus
calls="$work/notification-calls"
watch_notification_calls "$calls"
start_notification_service "origin = top-left" "offset = 60x60" "width = 400"
start_service
service_override kind=design body=-
set_setting Setup ZIPCode 10001 --encoded

fail() {
  screenshot "$artifacts/close-without-tray-failure.png" || true
  cp "$NIMBOLT_TRACE" "$artifacts/close-without-tray-trace.txt" || true
  cp "$calls" "$artifacts/close-without-tray-calls.txt" || true
  echo "FAIL: $*"
  exit 1
}

start_program
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)" || fail "no window"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
click_window "$win" 772 46 # the close button
wait_until 10 window_is_iconic "$win" || fail "the closed window is not on the taskbar"
sleep 2 # a prompt or a tip would be on its way
! grep -q "main window: close prompt shown" "$NIMBOLT_TRACE" ||
  fail "the close prompt says the temperature stays in a notification area there is none of"
screenshot "$artifacts/close-without-tray.png"
! grep -q "Nimbolt Tip" "$calls" || fail "the tip went to the desktop notifications"
! grep -q "tray: balloon Nimbolt Tip" "$NIMBOLT_TRACE" || fail "the tip was shown as a balloon"
[ "$(get_setting Options FirstMin 2>/dev/null || echo 1)" != 0 ] ||
  fail "the tip counts as shown"
echo "closed without a tray: minimised, no prompt or tip pointing at a tray icon"
stop_program

#!/usr/bin/env bash
# End to end: one click on the tray icon always brings the window up, raised above another
# program's window and active, under openbox: five times after a start into the tray
# ("Vederiv 2"), and five times after the window's close button took it to the tray
# ("TaskbarOption" 2).
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Setup ZIPCode 10001 --encoded
set_setting Options TaskbarOption 2 --dword
cover_screen || { echo "no covering window"; exit 1; }

# Fails with what the window manager shows of the window after a tray click.
expect_shown_after_click() {
  local what="$1"
  if ! wait_until 10 window_is_shown "$win" || ! wait_until 5 window_is_active "$win" ||
    ! wait_until 5 window_is_on_top "$win"; then
    screenshot "$artifacts/tray-click-failure.png" || true
    echo "FAIL ($what): state $(window_wm_state "$win") [$(window_net_state "$win")]," \
      "active $(window_is_active "$win" && echo yes || echo no)," \
      "on top $(window_is_on_top "$win" && echo yes || echo no)"
    exit 1
  fi
  echo "$what: shown, active and on top"
}

for round in 1 2 3 4 5; do
  : > "$NIMBOLT_TRACE"
  start_program 2
  wait_trace "main window: connection status" 20
  wait_until 10 tray_has_icon || { echo "no tray icon"; exit 1; }
  win="$(program_window)"
  window_is_withdrawn "$win" || { echo "a tray start showed the window"; exit 1; }
  click_tray
  expect_shown_after_click "tray start, round $round"
  stop_program
done

: > "$NIMBOLT_TRACE"
start_program
wait_trace "main window: full display shown" 20
win="$(program_window)"
wait_until 10 window_is_shown "$win"
for round in 1 2 3 4 5; do
  click_window "$win" 772 46 # the close button
  wait_until 10 window_is_withdrawn "$win" || { echo "close left $(window_wm_state "$win")"; exit 1; }
  click_tray
  expect_shown_after_click "closed to the tray, round $round"
done
for round in 1 2 3; do
  xdotool windowactivate --sync "$cover"
  wait_until 5 window_is_on_top "$cover" || { echo "the cover did not come up"; exit 1; }
  click_tray
  expect_shown_after_click "covered by another window, round $round"
done
screenshot "$artifacts/tray-click-shown.png"
stop_program

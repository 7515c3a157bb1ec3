#!/usr/bin/env bash
# End to end: a first start knows no ZIP code. Once the window is shown, the location dialog
# opens by itself; the user types a ZIP code and presses Enter, and within seconds the service
# is asked for that place, the window shows its weather and the tray its temperature (the tray
# colour is red so that the digits can be told from the panel). Until then the window is named
# after the program.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Setup TrayColor 255 --dword

start_program
wait_trace "main window: full display shown" 20
dialog="$(wait_until 15 titled_window "Nimbolt Location")" || fail "no location dialog"
screenshot "$artifacts/first-start-dialog.png"
# Until a place is known the taskbar and the window list name the program.
title="$(xdotool getwindowname "$(program_window)")"
[ "$title" = Nimbolt ] || fail "the window is called \"$title\" before a place is known"
wait_until 5 window_is_active "$dialog" || fail "the dialog does not have the keyboard"
mark="$(service_log_mark)"
type_keys 60601 Return
wait_until 5 not titled_window "Nimbolt Location" || fail "the dialog stayed open"
zip="$(get_setting Setup ZIPCode --decoded)"
[ "$zip" = 60601 ] || fail "ZIP code stored: $zip"

wait_trace "main window: live data .* at Chicago" 15 || fail "no weather for the new place"
service_log_since "$mark" | matches "GetData60&.*ZipCode=60601" ||
  fail "the service was not asked for 60601"
win="$(program_window)"
window_is_shown "$win" || fail "the window is not shown"
sleep 1
screenshot "$work/screen.png"
cp "$work/screen.png" "$artifacts/first-start-weather.png"
panel="$(tray_panel_geometry)"
red="$(count_pixels "$work/screen.png" "$panel" '(r>0.8 && g<0.3 && b<0.3) ? 1 : 0')"
echo "$(grep "live data" "$NIMBOLT_TRACE" | tail -n 1); red pixels in the tray: $red"
[ "$red" -ge 15 ] || fail "the tray shows no temperature"
stop_program

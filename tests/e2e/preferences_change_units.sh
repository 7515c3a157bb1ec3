#!/usr/bin/env bash
# End to end: the tray menu's "About Nimbolt..." opens the preferences sheet on its About page,
# and Escape leaves the store as it was; a second start with SP opens it on General, where the
# user picks Celsius with the keyboard and presses Enter: the choice is stored and the program
# asks the service for its weather in the new units at once. Then a MyAlerts threshold set the
# same way raises a custom alert with the next reading.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Options TaskbarOption 2 --dword

start_program ZS 10001
wait_trace "main window: live data .* at New York" 30 || fail "no weather for 10001"
wait_until 10 tray_has_icon || fail "no tray icon"

# The tray menu's first entry, About, opens the sheet; Escape cancels it.
click_tray 3
wait_until 5 popup_menu >/dev/null || fail "a right click on the tray icon opened no menu"
sleep 0.3
xdotool key Down Return
sheet="$(wait_until 15 titled_window "Nimbolt Preferences")" || fail "About opened no preferences"
wait_until 5 window_is_active "$sheet" || fail "the sheet does not have the keyboard"
screenshot "$artifacts/preferences-about.png"
xdotool key Escape
wait_until 5 not titled_window "Nimbolt Preferences" || fail "Escape left the sheet open"
[ -z "$(get_setting Web UPDN 2>/dev/null)" ] || fail "Cancel stored UPDN $(get_setting Web UPDN)"
echo "about: the sheet opened and Cancel stored nothing"

# SP opens it on General: Tab to the scale, Right to Celsius, Enter for OK.
[ "$(get_setting Setup UNIT 2>/dev/null || echo 0)" != 1 ] || fail "Celsius before the test"
mark="$(service_log_mark)"
fahrenheit="$(sed -n 's/^main window: live data \([-0-9.]*\) at .*/\1/p' "$NIMBOLT_TRACE" | tail -n 1)"
"$bin/Vederiv" SP 2>>"$work/stderr"
sheet="$(wait_until 15 titled_window "Nimbolt Preferences")" || fail "SP opened no preferences"
wait_until 5 window_is_active "$sheet" || fail "the sheet does not have the keyboard"
xdotool key Tab Right
sleep 0.3
screenshot "$artifacts/preferences-general-celsius.png"
xdotool key Return
wait_until 10 not titled_window "Nimbolt Preferences" || fail "Enter left the sheet open"
[ "$(get_setting Setup UNIT)" = 1 ] || fail "UNIT stored: $(get_setting Setup UNIT)"
echo "general: Celsius stored"

asked_for_celsius() {
  service_log_since "$mark" | matches "GetC\?Data60&.*ZipCode=10001.*Units=1"
}
wait_until 20 asked_for_celsius ||
  fail "the service was not asked for Celsius: $(service_log_since "$mark" | tail -n 5)"
echo "after OK: the service was asked for the weather in Celsius"
# The window shows the same weather in Celsius (the model drifts a little between polls).
last_temperature() {
  sed -n 's/^main window: live data \([-0-9.]*\) at .*/\1/p' "$NIMBOLT_TRACE" | tail -n 1
}
celsius_shown() {
  awk -v f="$fahrenheit" -v c="$(last_temperature)" \
    'BEGIN { d = (f - 32) * 5 / 9 - c; exit !(f != "" && c != "" && d < 3 && d > -3) }'
}
wait_until 30 celsius_shown ||
  fail "shown before ${fahrenheit}°F, now $(last_temperature): not the same weather in Celsius"
celsius="$(last_temperature)"
echo "the window shows ${celsius}° where it showed ${fahrenheit}°F"
win="$(program_window)"
window_is_shown "$win" && screenshot "$artifacts/preferences-window-celsius.png"

# MyAlerts: Ctrl+Tab to the page, whose first control (the measure list) shows Temperature;
# its upper threshold set two degrees below the reading and watched, OK: the next reading raises
# the alert, which names the threshold as the program read it back.
threshold="$(awk -v c="$celsius" 'BEGIN { printf "%d", int(c) - 2 }')"
"$bin/Vederiv" SP 2>>"$work/stderr"
sheet="$(wait_until 15 titled_window "Nimbolt Preferences")" || fail "SP opened no preferences"
wait_until 5 window_is_active "$sheet" || fail "the sheet does not have the keyboard"
xdotool key ctrl+Tab ctrl+Tab ctrl+Tab ctrl+Tab
sleep 0.3
xdotool key Tab Tab ctrl+a
xdotool type -- "$threshold"
xdotool key Tab space
sleep 0.3
screenshot "$artifacts/preferences-myalerts.png"
xdotool key Return
wait_until 10 not titled_window "Nimbolt Preferences" || fail "Enter left the sheet open"
[ "$(get_setting Local Max2 --decoded)" = "$threshold.000000" ] ||
  fail "Max2 stored: $(get_setting Local Max2 --decoded)"
[ "$(get_setting Local Max2)" != "$threshold.000000" ] || fail "Max2 was stored plain"
[ "$(get_setting Local Mon2)" = 1 ] || fail "Mon2 stored: $(get_setting Local Mon2)"
echo "myalerts: the temperature's upper threshold $threshold stored encoded and watched"
wait_trace "tray: balloon Nimbolt MyAlerts Update | Custom Alert: Temperature > *$threshold°" 40 ||
  fail "no custom alert for the new threshold"
echo "myalerts: the next reading raised the custom alert"

stop_program || fail "the program did not end"
echo "PASS"

#!/usr/bin/env bash
# End to end: a place is found by name and picked in the location finder ("Browse Locations..."
# in the location dialog, the service's location-manager page in the page box), by keyboard
# only; the dialog takes it and the program shows the new place's weather, and its "Sunrise,
# pressure & more" the station page with them. A ZIP code that is
# none (00000) then gets no weather: the window and the forecast say the code is not known,
# instead of showing another place's weather, and the window claims no live wind for it.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service

fail_keep() {
  service_log | tail -n 20 || true
}

start_program ZS 10001
wait_trace "main window: live data .* at New York" 30 || fail "no weather for 10001"

# The location dialog, then its location finder.
mark="$(service_log_mark)"
"$bin/Vederiv" CL 2>>"$work/stderr"
dialog="$(wait_until 15 titled_window "Nimbolt Location")" || fail "no location dialog"
wait_until 5 window_is_active "$dialog" || fail "the dialog does not have the keyboard"
type_keys "" alt+b
box="$(wait_until 60 titled_window "Nimbolt: find your place")" || fail "no location finder"
wait_until 10 window_is_active "$box" || fail "the finder does not have the keyboard"
sleep 2 # the page is drawn, its search box has the focus
screenshot "$artifacts/place-finder-empty.png"
type_keys "Beverly Hills" Return
searched() { service_log_since "$mark" | matches "GET /LocationManager/Location.aspx?q=Beverly"; }
wait_until 20 searched || fail "the search was not sent"
sleep 2 # the answers are drawn
screenshot "$artifacts/place-finder-answers.png"
# From the search box: the Search button, then the first answer.
live_before="$(trace_count "main window: live data")"
type_keys "" Tab Tab Return
wait_until 20 not titled_window "Nimbolt: find your place" || fail "the finder stayed open"
wait_until 10 not titled_window "Nimbolt Location" || fail "the dialog did not take the place"
# The first answer: Beverly Hills, CA.
zip="$(get_setting Setup ZIPCode --decoded)"
[ "$zip" = 90212 ] || fail "the stored ZIP code is \"$zip\", not Beverly Hills'"
polled() { service_log_since "$mark" | matches "GetData60&.*ZipCode=90212"; }
wait_until 20 polled || fail "the program does not ask for 90212"
more_live() { [ "$(trace_count "main window: live data")" -gt "$live_before" ]; }
wait_until 30 more_live || fail "no weather for 90212"
echo "picked Beverly Hills: ZIP $zip, its weather shown"

# The live view's "Sunrise, pressure & more" opens the station page, which has them.
win="$(program_window)" || fail "no window"
window_is_shown "$win" || click_tray
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
wait_until 10 live_mark_shown "$win" || fail "no LIVE mark over live wind"
mark="$(service_log_mark)"
click_window "$win" 248 430
station_asked() { service_log_since "$mark" | matches "GET /Pages/station.html"; }
wait_until 20 station_asked || fail "the station page was not asked for"
sleep 3 # the page is drawn
screenshot "$artifacts/station-page.png"
page="$(service_log_since "$mark" | grep -m 1 "GET /Pages/station.html" | cut -d' ' -f 2)"
shown="$(curl -fsS "$service$page")"
for text in ">Sunrise<" ">Sunset<" ">Pressure<" ">Pressure trend<" ">Visibility<" \
  '<span id="age">'; do
  grep -qF "$text" <<< "$shown" || fail "the station page has no \"$text\""
done
echo "station page: sun, pressure and its trend, visibility, the observation's age"

# A ZIP code that is none.
"$bin/Vederiv" ZS 00000 2>>"$work/stderr"
wait_trace "main window: live data  at Unknown ZIP code 00000" 20 ||
  fail "the window shows no word of the unknown ZIP code"
wait_trace "main window: forecast Unknown ZIP code /" 20 || fail "the forecast still shows a place"
name="$(get_setting WeatherData StationName1)"
[ "$name" = "Unknown ZIP code 00000" ] || fail "station name \"$name\""
line="$(get_setting WeatherData StationName2)"
[ "$line" = "No weather for this ZIP code" ] || fail "station line \"$line\""
win="$(program_window)" || fail "no window"
window_is_shown "$win" || click_tray
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
live_tabs="$(trace_count "main window: tab _TAB_LIVE_")"
click_window "$win" 90 135 # the Live Weather tab
more_live_tabs() { [ "$(trace_count "main window: tab _TAB_LIVE_")" -gt "$live_tabs" ]; }
wait_until 10 more_live_tabs || fail "the live view was not selected"
sleep 4 # a compact poll or two
screenshot "$artifacts/unknown-zip.png"
# No weather is no live weather: the skin's "LIVE real-time wind" mark gives way to "CURRENT
# CONDITIONS".
wait_trace "main window: no readings for Unknown ZIP code 00000" 5 ||
  fail "the window takes the unknown place's reply for live data"
! live_mark_shown "$win" || fail "the window claims live wind for an unknown ZIP code"
# Nor a temperature: the thermometer's bar stays empty down to its bottom, as at its top, rather
# than standing at 0 degrees.
read -r wx wy < <(window_position "$win")
screenshot "$work/thermometer.png"
bar_top="$(pixel "$work/thermometer.png" $((wx + 198)) $((wy + 232)))"
bar_bottom="$(pixel "$work/thermometer.png" $((wx + 198)) $((wy + 296)))"
near() { # two srgb(r,g,b) pixels within a few steps of each other
  local a b
  read -r -a a <<< "$(tr -c '0-9' ' ' <<< "$1")"
  read -r -a b <<< "$(tr -c '0-9' ' ' <<< "$2")"
  local d=$(( ${a[0]} - ${b[0]} )) e=$(( ${a[1]} - ${b[1]} )) f=$(( ${a[2]} - ${b[2]} ))
  (( ${d#-} + ${e#-} + ${f#-} <= 24 ))
}
near "$bar_bottom" "$bar_top" ||
  fail "the thermometer shows a temperature for an unknown ZIP code ($bar_bottom below, $bar_top above)"
stop_program
echo "screenshots: $artifacts/place-finder-answers.png, $artifacts/unknown-zip.png"

#!/usr/bin/env bash
# End to end: what the forecast, a severe-weather warning and a custom alert bring to a user of
# the tray. The forecast tiles of the window show the service's forecast, the picture of a code
# above 157 downloaded from it; a crossed threshold shows one "Custom Alert" balloon saying
# which; a new warning flashes the tray icon with its balloon, a click on the tray shows the
# window on the alert tab and stops the flash, and the next poll of the same warning does not
# flash again. Balloons are read from the trace line the Qt tray writes when it is asked to show
# one; the flash from the tray icon's pixels.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
# The tiles are read off the drawn face: the service's design is refused, so no page of its
# addresses covers them (the centre pane shows pages over the face until the tabs hide it).
service_override kind=design body=-
set_setting Setup ZIPCode 10001 --encoded

control() { curl -fsS -d "$2" "$service/_control/$1" >/dev/null; }
# The docked icon's pixels, as one line of text.
tray_pixels() {
  convert x:root -crop "$(tray_panel_geometry)" +repage -scale 8x8\! txt:- | md5sum
}
# How many different pictures the tray icon shows in two seconds.
tray_pictures() {
  local i
  for i in 1 2 3 4 5 6 7; do tray_pixels; sleep 0.3; done | sort -u | wc -l
}

# --- the forecast and a custom alert ------------------------------------------------------------
control forecast "codes=158,2,37"
set_setting Local Mon2 1 --dword
set_setting Local Max2 "-100.000000" # every temperature is above it
start_program 2
wait_trace "main window: forecast Today" 30 || fail "no forecast"
wait_trace "tray: balloon Nimbolt MyAlerts Update | Custom Alert: Temperature > -100°" 30 ||
  fail "no custom alert balloon"
[ -s "$XDG_DATA_HOME/Nimbolt/Cond158.bmp" ] || fail "the picture of code 158 was not downloaded"
expected_high="$(curl -fsS "$service/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&ZipCode=10001&Units=0" |
  cut -d'|' -f4)"
grep -q "main window: forecast Today (demo) $expected_high/" "$NIMBOLT_TRACE" ||
  fail "the tiles did not take the service's high $expected_high"

wait_until 10 tray_has_icon || fail "no tray icon"
click_tray
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the tray click did not show the window"
wait_trace "main window: custom alert page .*&MyAlert=2" 10 || fail "no custom alert page"
sleep 1
screenshot "$artifacts/notices-forecast-tiles.png"
read -r wx wy < <(window_position "$win")
# The downloaded picture of day one (its yellow disc at 16, 15 of the 50 × 42 picture at
# 354, 176), and the built-in pictures of the other two days in their places.
disc="$(pixel "$artifacts/notices-forecast-tiles.png" $((wx + 370)) $((wy + 191)))"
[ "$disc" = "srgb(250,210,40)" ] || fail "day one shows $disc where its downloaded picture has its sun"
for top in 275 374; do
  coloured="$(count_pixels "$artifacts/notices-forecast-tiles.png" "50x42+$((wx + 354))+$((wy + top))" \
    'abs(r-g)>0.05||abs(g-b)>0.05||abs(r-b)>0.05')"
  [ "$coloured" -gt 50 ] || fail "no picture in the tile at $top"
done
# Observations keep coming while the window is shown; the alert was shown, so no new balloon.
seen="$(trace_count "main window: live data")"
more_observations() { [ "$(trace_count "main window: live data")" -ge $((seen + 2)) ]; }
wait_until 45 more_observations ||
  fail "no further observations"
[ "$(trace_count "tray: balloon Nimbolt MyAlerts Update")" = 1 ] ||
  fail "the custom alert balloon was shown $(trace_count "tray: balloon Nimbolt MyAlerts Update") times"
stop_program

# --- a severe-weather warning -------------------------------------------------------------------
set_setting Local Mon2 0 --dword
control warnings "list=9001:181:3600"
: > "$NIMBOLT_TRACE"
start_program 2
wait_trace "tray: warning flash started" 30 || fail "the warning did not flash"
wait_trace "tray: balloon Nimbolt Alert Message! | Click the Nimbolt icon below" 10 ||
  fail "no warning balloon"
wait_until 10 tray_has_icon || fail "no tray icon"
[ "$(tray_pictures)" -ge 2 ] || fail "the tray icon does not flash"
win="$(program_window)"
window_is_withdrawn "$win" || fail "a warning in the tray showed the window by itself"

click_tray
wait_until 10 window_is_shown "$win" || fail "the tray click did not show the window"
wait_trace "main window: tab _TAB_ALERT_" 10 || fail "the alert tab was not selected"
wait_trace "tray: warning flash ended" 10 || fail "the flash went on"
[ "$(tray_pictures)" = 1 ] || fail "the tray icon still flashes"
[ "$(get_setting Warning AlertID0)" = 9001 ] || fail "the warning was not stored as seen"
screenshot "$artifacts/notices-alert-shown.png"

# The next poll brings the same warning: nothing flashes.
mark="$(service_log_mark)"
wait_until 75 bash -c "curl -fsS '$service/_control/log' | tail -n +$((mark + 1)) | grep -q WxAlert" ||
  fail "no further poll of the warnings"
sleep 1
[ "$(trace_count "tray: warning flash started")" = 1 ] || fail "the same warning flashed again"
[ "$(tray_pictures)" = 1 ] || fail "the tray icon flashes again"
stop_program
echo "notices reach the user"

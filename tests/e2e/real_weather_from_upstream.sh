#!/usr/bin/env bash
# End to end: the service answering from the National Weather Service API (here the tests'
# stand-in for it on loopback, fake-nws-upstream) gives the program New York's real weather. The
# program starts in the tray: the tray shows the station's temperature and flashes for the
# warnings in force there, the forecast tiles take the real days (starting "Tonight"); a click
# on the tray shows the window with the station's temperature and its name without "(demo)".
# However often the window polls, the service asks the upstream for the observation once. The
# warnings in force are flood look-alikes: the program is given each one's own warning type (a
# flood watch is not a flash flood watch), and its Alerts tab names them as the API does, with
# their ends to the minute. The Local Outlook pane beside the live view shows the next six hours
# of the API's hourly forecast, and the Radar tab the loop of the point's radar (KDIX) with its
# time, taken from the service (which fetched it from the stand-in for the radar pictures' host).
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop

fail_keep() {
  cat "$work/service.err" 2>/dev/null || true
  [ -n "${service:-}" ] && { echo "service log:"; service_log | tail -n 40; } || true
  [ -n "${upstream:-}" ] && { echo "upstream log:"; curl -fsS "$upstream/_requests"; } || true
}

"$bin/fake-nws-upstream" alerts-10001-floods.json >"$work/upstream.out" 2>"$work/upstream.err" &
_session_pids+=($!)
wait_until 10 grep -qs "listening on" "$work/upstream.out" || fail "no stand-in upstream"
upstream="$(sed -n 's/^listening on //p' "$work/upstream.out" | head -n 1)"

"$bin/vederiv-server" --port 0 --control --source nws --nws-base "$upstream" --radar-base "$upstream" \
  --nws-contact e2e@example.org --cache-dir "$work/nws-cache" \
  >"$work/service.out" 2>"$work/service.err" &
_session_pids+=($!)
wait_until 10 grep -qs "listening on" "$work/service.out" || fail "no service"
service="$(sed -n 's/^listening on //p' "$work/service.out" | head -n 1)"
export NIMBOLT_SERVER="$service"

# Red digits, so they can be told from the panel; how many red pixels the docked icon has.
set_setting Setup TrayColor 255 --dword
set_setting Setup ZIPCode 10001 --encoded
tray_red() {
  convert x:root -crop "$(tray_panel_geometry)" +repage \
    -fx '(r>0.8 && g<0.3 && b<0.3) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:
}
tray_shows_digits() { [ "$(tray_red)" -ge 15 ]; }
tray_pixels() {
  convert x:root -crop "$(tray_panel_geometry)" +repage -scale 8x8\! txt:- | md5sum
}
tray_pictures() {
  local i
  for i in 1 2 3 4 5 6 7; do tray_pixels; sleep 0.3; done | sort -u | wc -l
}

start_program 2
# 21.7 °C at the station: 71.1 °F; tonight's low 58 °F and no high.
wait_trace "main window: live data 71.1 at " 30 || fail "the program did not get the station's 71.1"
wait_trace "main window: forecast Tonight /58" 30 || fail "the tiles did not get the real forecast"
wait_trace "tray: warning flash started" 30 || fail "the warnings in force did not flash"
wait_until 10 tray_has_icon || fail "no tray icon"
[ "$(tray_pictures)" -ge 2 ] || fail "the tray icon does not flash"
wait_until 10 tray_shows_digits || fail "the tray shows no temperature digits"
shown="$(get_setting Options Temperature)"
[ "$shown" = "71°" ] || fail "the tray's temperature is \"$shown\""

click_tray
win="$(program_window)" || fail "no window"
wait_until 10 window_is_shown "$win" || fail "the tray click did not show the window"
sleep 1
screenshot "$artifacts/real-weather.png"
name="$(get_setting WeatherData StationName1)"
[ "$name" = "New York City Central Park" ] || fail "station name \"$name\""
line="$(get_setting WeatherData StationName2)"
[ "$line" = "Station KNYC" ] || fail "station line \"$line\""
read -r wx wy < <(window_position "$win")
inside="$(pixel "$artifacts/real-weather.png" $((wx + 40)) $((wy + 40)))"
outside="$(pixel "$artifacts/real-weather.png" 1270 1015)"
[ "$inside" != "$outside" ] || fail "the window's face is not on the screen"

# The warnings the program was given: Flood Watch 101 (no alert setting names it), Flash Flood
# Watch 30, Coastal Flood Advisory 101, Flood Warning 21.
asked_warnings="$(service_log | grep -m 1 "GET /WxAlerttIsapi/" | cut -d' ' -f 2)"
[ -n "$asked_warnings" ] || fail "the program did not ask for the warnings"
types="$(curl -fsS "$service$asked_warnings" | cut -d'|' -f 3- | awk -F'|' '{for (i = 3; i <= NF; i += 3) printf "%s ", $i}')"
[ "$types" = "101 30 101 21 " ] || fail "the program was given the warning types $types"

# The Alerts tab (the third left tab) shows them by name, each with its end to the minute.
mark="$(service_log_mark)"
click_window "$win" 90 175
alerts_asked() { service_log_since "$mark" | matches "GET /Pages/tab2.html"; }
wait_until 20 alerts_asked || fail "the Alerts tab's page was not asked for"
sleep 3 # the page is drawn
screenshot "$artifacts/real-weather-alerts.png"
page="$(service_log_since "$mark" | grep -m 1 "GET /Pages/tab2.html" | cut -d' ' -f 2)"
shown="$(curl -fsS "$service$page")"
for text in "Flood Watch</strong>" "Flash Flood Watch</strong>" "Coastal Flood Advisory</strong>" \
  "New York (Manhattan); Bronx; Kings (Brooklyn)"; do
  grep -qF "$text" <<< "$shown" || fail "the Alerts tab does not show \"$text\""
done
grep -qE "until [0-9]+:[0-9]{2} (AM|PM)" <<< "$shown" || fail "the Alerts tab gives no minute"
! grep -q "of type" <<< "$shown" || fail "the Alerts tab names a warning by its type"
echo "warning types $types; the Alerts tab names them: $artifacts/real-weather-alerts.png"

# The Radar tab (the fifth left tab): the loop of radar KDIX with its time, its picture from the
# service. The stand-in's loop has two frames, a green and a yellow disc on dark blue: both are
# seen in the centre pane (154..767 x 125..447) while it plays.
mark="$(service_log_mark)"
click_window "$win" 90 215
loop_asked() { service_log_since "$mark" | matches "GET /Radar/loop.gif"; }
wait_until 20 loop_asked || fail "the Radar tab's loop was not asked for"
page="$(service_log_since "$mark" | grep -m 1 "GET /Pages/tab4.html" | cut -d' ' -f 2)"
shown="$(curl -fsS "$service$page")"
grep -qE "Radar KDIX &middot; loop of [0-9]+:[0-9]{2} (AM|PM)" <<< "$shown" ||
  fail "the Radar tab names no radar and time"
pane="613x322+$((wx + 154))+$((wy + 125))"
near() { echo "(abs(r*255-$1)<14 && abs(g*255-$2)<14 && abs(b*255-$3)<14) ? 1 : 0"; }
green=0 yellow=0
watch_loop() {
  local i g y
  for i in $(seq 1 24); do
    screenshot "$work/radar.png"
    [ "$(count_pixels "$work/radar.png" "$pane" "$(near 16 32 48)")" -gt 5000 ] || { sleep 0.25; continue; }
    g="$(count_pixels "$work/radar.png" "$pane" "$(near 48 192 64)")"
    y="$(count_pixels "$work/radar.png" "$pane" "$(near 224 192 32)")"
    [ "$g" -gt 500 ] && green=$((green + 1)) && cp "$work/radar.png" "$artifacts/real-weather-radar.png"
    [ "$y" -gt 500 ] && yellow=$((yellow + 1))
    [ "$green" -gt 0 ] && [ "$yellow" -gt 0 ] && return 0
    sleep 0.25
  done
  return 1
}
if ! watch_loop; then
  # Once in many busy runs the pane held one frame for the whole watch while the program went
  # on (live data, repaints): Debian 12's web engine (6.4) can stop presenting a page's new
  # frames until its window gets input. A user watching the loop moves the pointer over it; so
  # does the test, once, and keeps the frozen picture. A loop that never changes still fails.
  echo "radar loop frames seen before any input: green $green, yellow $yellow"
  cp "$work/radar.png" "$artifacts/real-weather-radar-frozen.png"
  xdotool mousemove --window "$win" 460 300
  green=0 yellow=0
  watch_loop || true
  echo "after the pointer moved over the pane:"
fi
echo "radar loop frames seen: green $green, yellow $yellow"
[ "$green" -gt 0 ] && [ "$yellow" -gt 0 ] || fail "the Radar tab does not play the loop"
loops="$(curl -fsS "$upstream/_requests" | grep -c "^/ridge/standard/KDIX_loop.gif$" || true)"
[ "$loops" -eq 1 ] || fail "the radar loop was fetched $loops times"
echo "the Radar tab plays radar KDIX's loop: $artifacts/real-weather-radar.png"

# Back on the live view (the first left tab), the Local Outlook pane: the next six hours of the
# hourly forecast, its table drawn in the pane (its row lines, #c9d8ec, in 468..768 x 148..448 of
# the window).
click_window "$win" 90 135
outlook_asked() { service_log | matches "GET /Pages/weather-window.html"; }
wait_until 20 outlook_asked || fail "the outlook pane was not asked for"
page="$(service_log | grep -m 1 "GET /Pages/weather-window.html" | cut -d' ' -f 2)"
shown="$(curl -fsS "$service$page")"
rows="$(sed -n 's/.*<table id="hours">//p' <<< "$shown" | sed 's#</table>.*##' | grep -o '<tr>' | wc -l)"
[ "$rows" -eq 7 ] || fail "the outlook shows $((rows - 1)) hours, not six"
outlook_drawn() {
  screenshot "$work/outlook.png"
  [ "$(count_pixels "$work/outlook.png" "300x300+$((wx + 468))+$((wy + 148))" \
    '(abs(r*255-201)<4 && abs(g*255-216)<4 && abs(b*255-236)<4) ? 1 : 0')" -gt 300 ]
}
wait_until 20 outlook_drawn || fail "the outlook pane shows no table"
cp "$work/outlook.png" "$artifacts/real-weather-outlook.png"
echo "the outlook pane shows six hours: $artifacts/real-weather-outlook.png"

compact_polls() { service_log | grep -c "GetCData60&" || true; }
at_least_three_compact_polls() { [ "$(compact_polls)" -ge 3 ]; }
wait_until 20 at_least_three_compact_polls || fail "the window does not poll"
polls="$(service_log | grep -c "GetC\?Data60&" || true)"
asked="$(curl -fsS "$upstream/_requests" | grep -c "^/stations/KNYC/observations/latest$" || true)"
echo "program polls: $polls; observations asked upstream: $asked"
[ "$asked" -eq 1 ] || fail "the upstream was asked $asked times for the observation"
stop_program
echo "screenshot: $artifacts/real-weather.png"

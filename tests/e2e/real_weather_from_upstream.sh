#!/usr/bin/env bash
# End to end: the service answering from the National Weather Service API (here the tests'
# stand-in for it on loopback, fake-nws-upstream) gives the program New York's real observation:
# the window shows the station's temperature and name without "(demo)", and the tray shows its
# digits. The tray colour is red so the digits can be told from the panel.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop

fail() {
  echo "FAIL: $*"
  screenshot "$artifacts/real-weather-failure.png" || true
  cat "$work/service.err" "$work/stderr" 2>/dev/null || true
  exit 1
}

"$bin/fake-nws-upstream" >"$work/upstream.out" 2>"$work/upstream.err" &
_session_pids+=($!)
wait_until 10 grep -qs "listening on" "$work/upstream.out" || fail "no stand-in upstream"
upstream="$(sed -n 's/^listening on //p' "$work/upstream.out" | head -n 1)"

"$bin/vederiv-server" --port 0 --control --source nws --nws-base "$upstream" \
  --nws-contact e2e@example.org --cache-dir "$work/nws-cache" \
  >"$work/service.out" 2>"$work/service.err" &
_session_pids+=($!)
wait_until 10 grep -qs "listening on" "$work/service.out" || fail "no service"
service="$(sed -n 's/^listening on //p' "$work/service.out" | head -n 1)"
export NIMBOLT_SERVER="$service"

set_setting Setup TrayColor 255 --dword
start_program ZS 10001
# 21.7 °C at the station: 71.1 °F.
wait_trace "main window: live data 71.1 at " 30 || fail "the window did not get the station's 71.1"
win="$(program_window)" || fail "no window"
wait_until 10 tray_has_icon || fail "no tray icon"
sleep 1
screenshot "$artifacts/real-weather.png"

name="$(get_setting WeatherData StationName1)"
[ "$name" = "New York City Central Park" ] || fail "station name \"$name\""
line="$(get_setting WeatherData StationName2)"
[ "$line" = "Station KNYC" ] || fail "station line \"$line\""
shown="$(get_setting Options Temperature)"
[ "$shown" = "71°" ] || fail "the tray's temperature is \"$shown\""

# The window's face is on the screen, and the tray's panel has the red digits.
inside="$(pixel "$artifacts/real-weather.png" 140 140)"
outside="$(pixel "$artifacts/real-weather.png" 1200 1000)"
[ "$inside" != "$outside" ] || fail "the window's face is not on the screen"
red="$(count_pixels "$artifacts/real-weather.png" "$(tray_panel_geometry)" \
  '(r>0.8 && g<0.3 && b<0.3) ? 1 : 0')"
echo "red pixels in the tray: $red"
[ "$red" -ge 15 ] || fail "the tray shows no temperature digits"

# The service asked the upstream once for the observation, however often the program polled.
compact_polls() { service_log | grep -c "GetCData60&" || true; }
at_least_three_compact_polls() { [ "$(compact_polls)" -ge 3 ]; }
wait_until 20 at_least_three_compact_polls || fail "the program does not poll"
polls="$(service_log | grep -c "GetC\?Data60&" || true)"
asked="$(curl -fsS "$upstream/_requests" | grep -c "^/stations/KNYC/observations/latest$" || true)"
echo "program polls: $polls; observations asked upstream: $asked"
[ "$asked" -eq 1 ] || fail "the upstream was asked $asked times for the observation"
stop_program
echo "screenshot: $artifacts/real-weather.png"

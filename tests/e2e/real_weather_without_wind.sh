#!/usr/bin/env bash
# End to end: the service answering from the National Weather Service API (here the tests'
# stand-in on loopback) while the station has no observation of the last 90 minutes. The window
# says "No recent observation" and claims no live wind, the compact polls carry no wind samples,
# and the wind compass shows no arrow head: nothing points north for a wind nobody reported. Its
# units stay.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop

fail_keep() {
  cat "$work/service.err" 2>/dev/null || true
  [ -n "${service:-}" ] && { echo "service log:"; service_log | tail -n 40; } || true
}

"$bin/fake-nws-upstream" alerts-10001.json observation-knyc-stale.json \
  >"$work/upstream.out" 2>"$work/upstream.err" &
_session_pids+=($!)
wait_until 10 grep -qs "listening on" "$work/upstream.out" || fail "no stand-in upstream"
upstream="$(sed -n 's/^listening on //p' "$work/upstream.out" | head -n 1)"

"$bin/vederiv-server" --port 0 --control --source nws --nws-base "$upstream" \
  --radar-base "$upstream" --nws-contact e2e@example.org --cache-dir "$work/nws-cache" \
  >"$work/service.out" 2>"$work/service.err" &
_session_pids+=($!)
wait_until 10 grep -qs "listening on" "$work/service.out" || fail "no service"
service="$(sed -n 's/^listening on //p' "$work/service.out" | head -n 1)"
export NIMBOLT_SERVER="$service"

set_setting Setup ZIPCode 10001 --encoded
start_program
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)" || fail "no window"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
read -r wx wy < <(window_position "$win")
line="$(get_setting WeatherData StationName2)"
[ "$line" = "No recent observation" ] || fail "station line \"$line\""
# An observation too old to send is no live data: no "LIVE real-time wind" mark.
wait_trace "main window: no readings for New York City Central Park, NY" 10 ||
  fail "the window takes the reply without readings for live data"
! live_mark_shown "$win" || fail "the window claims live wind without an observation"

# The polls the window makes: each without samples (the sample count, the last field, is 0).
compact_polls() { service_log | grep -c "GetCData60&" || true; }
two_polls() { [ "$(compact_polls)" -ge 2 ]; }
wait_until 20 two_polls || fail "the window does not poll"
asked="$(service_log | grep -m 1 "GetCData60&" | cut -d' ' -f 2)"
reply="$(curl -fsS "$service$asked")"
[ "${reply##*|}" = "0" ] || fail "a compact poll carries wind samples: $reply"

# The arrow's red (the design's 250, 0, 0 and its darker shades) in the compass (230..343 x
# 190..338 of the window), over a few seconds of polls.
red='r>0.5 && g<0.15 && b<0.15'
most=0
for i in $(seq 1 12); do
  screenshot "$work/compass.png"
  n="$(count_pixels "$work/compass.png" "113x148+$((wx + 230))+$((wy + 190))" "$red")"
  [ "$n" -gt "$most" ] && most="$n"
  sleep 0.25
done
cp "$work/compass.png" "$artifacts/real-weather-no-wind.png"
convert "$work/compass.png" -crop "113x148+$((wx + 230))+$((wy + 190))" +repage \
  "$artifacts/real-weather-no-wind-compass.png"
echo "red pixels in the compass: at most $most"
[ "$most" -le 5 ] || fail "the compass shows an arrow for a wind nobody reported"
# The units under the centre: the data colour's text over the skin.
text="$(count_pixels "$work/compass.png" "80x30+$((wx + 245))+$((wy + 258))" 'b>0.35 && r<0.25 && g<0.3')"
echo "units: $text pixels in the data colour"
[ "$text" -gt 10 ] || fail "the compass shows no units"
stop_program
echo "screenshot: $artifacts/real-weather-no-wind-compass.png"

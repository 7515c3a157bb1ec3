#!/usr/bin/env bash
# End to end: the wind compass on the window shows the arrow head, the speed and the units, and
# turns through the wind samples the service sends. The service's compact replies are fixed so
# that every poll's replay starts from north (the newest sample) and turns to east (the one
# before it); the window is photographed for a few seconds and the head must be seen at both.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service

samples="90|12|50|90|12|50|90|12|50|90|12|50|90|12|50|0|12|50"
curl -fsS -d kind=compact --data-urlencode "body=2|55.0|180|10|60|40|50|3|6|$samples" \
  "$service/_control/override" >/dev/null
set_setting Setup ZIPCode 10001 --encoded

start_program
wait_trace "main window: live data" 30
win="$(program_window)"
wait_until 10 window_is_shown "$win" || { echo "the window is not shown"; exit 1; }
read -r wx wy < <(window_position "$win")

# The arrow's red (the design's 250, 0, 0 and its darker shades) in a box of window coordinates.
red='r>0.5 && g<0.15 && b<0.15'
red_in() { # picture, x, y, w, h
  count_pixels "$1" "${4}x${5}+$((wx + $2))+$((wy + $3))" "$red"
}

north=0 east=0
for i in $(seq 1 30); do
  shot="$work/compass-$i.png"
  screenshot "$shot"
  n=$(red_in "$shot" 275 215 21 30) # above the centre (285, 267)
  e=$(red_in "$shot" 305 257 30 21) # to its right
  [ "$n" -gt 20 ] && north=$((north + 1)) && cp "$shot" "$artifacts/compass-north.png"
  [ "$e" -gt 20 ] && east=$((east + 1)) && cp "$shot" "$artifacts/compass-east.png"
  [ "$north" -gt 0 ] && [ "$east" -gt 0 ] && [ "$i" -ge 10 ] && break
  sleep 0.25
done
echo "head seen in the north $north times, in the east $east times"
[ "$north" -gt 0 ] || { echo "FAIL: the head never pointed from the north"; exit 1; }
[ "$east" -gt 0 ] || { echo "FAIL: the head never pointed from the east"; exit 1; }

# Speed and units below the centre: the data colour's text over the skin.
shot="$work/compass-text.png"
screenshot "$shot"
convert "$shot" -crop "80x24+$((wx + 245))+$((wy + 258))" +repage "$artifacts/compass-speed.png"
text=$(count_pixels "$shot" "80x30+$((wx + 245))+$((wy + 258))" 'b>0.35 && r<0.25 && g<0.3')
echo "speed and units: $text pixels in the data colour"
[ "$text" -gt 20 ] || { echo "FAIL: no speed or units under the arrow"; exit 1; }

stop_program

#!/usr/bin/env bash
# End to end: on a screen of twice the density (QT_SCALE_FACTOR=2) the window is 1880 × 1430
# device pixels and drawn at that density. Its text and drawn parts carry detail that no
# enlargement of the window at the plain density has, its shape follows the mask at twice the
# size, and a click at device coordinates lands on the hot area under it (the minimise button).
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop 2600x2000x24 notray
set_setting Setup ZIPCode 10001 --encoded

# The program's main window of this size in device pixels, printed as its id.
sized_window() {
  local id
  for id in $(xdotool search --pid "$program" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | matches "Width: $1\$" &&
      xwininfo -id "$id" 2>/dev/null | matches "Height: $2\$" && echo "$id" && return 0
  done
  return 1
}

# Starts the program at a scale, waits for its live data and keeps a shot of the screen.
# Sets $win.
shoot() {
  local scale="$1" width="$2" height="$3"
  : >"$NIMBOLT_TRACE"
  export QT_SCALE_FACTOR="$scale"
  start_program
  unset QT_SCALE_FACTOR
  wait_trace "main window: live data" 60 || fail "no live data at scale $scale"
  win="$(wait_until 20 sized_window "$width" "$height")" ||
    fail "no ${width}x${height} window at scale $scale: $(xdotool search --pid "$program" |
      xargs -rn1 xwininfo -id | grep -E 'Width|Height' | tr '\n' ' ')"
  wait_until 20 window_is_shown "$win" || fail "the window is not shown at scale $scale"
  sleep 2 # the face painted with what came
  screenshot "$artifacts/double-density-$scale.png"
}

# The window's default place is (100, 100) in window units: (200, 200) device pixels at 2×.
shoot 1 940 715
stop_program
shoot 2 1880 1430
read -r x y < <(window_position "$win")
[ "$x $y" = "200 200" ] || fail "the window is at $x,$y, not at 200,200"

one="$artifacts/double-density-1.png"
two="$artifacts/double-density-2.png"
# --- the shape: what the mask leaves out shows the black root, four times as much at 2× ---------
black1="$(count_pixels "$one" 940x715+100+100 'r+g+b==0')"
black2="$(count_pixels "$two" 1880x1430+200+200 'r+g+b==0')"
echo "black in the window's rectangle: $black1 at 1x, $black2 at 2x"
[ "$black1" -gt 100 ] || fail "the window has no shape at 1x"
[ "$black2" -ge $((black1 * 4 * 85 / 100)) ] && [ "$black2" -le $((black1 * 4 * 115 / 100)) ] ||
  fail "the shape at 2x is not the mask at twice the size ($black2 vs 4 x $black1)"

# --- sharpness: detail at the scale of one device pixel in the readings (text, compass) --------
# The detail of a picture: how far it is from itself halved and doubled again. A window drawn at
# 2x has much more of it than the 1x window enlarged smoothly.
detail() {
  convert "$1" -scale 50% -scale 200% "$work/halved.png"
  # compare fails when the pictures differ, which they do; it prints "absolute (normalised)"
  { compare -metric RMSE "$1" "$work/halved.png" null: 2>&1 || true; } | sed 's/.*(\(.*\))/\1/'
}
area=300x200+130+140 # window units: the place, readings and compass
convert "$one" -crop "$area" +repage -resize 200% "$work/enlarged.png"
convert "$two" -crop "$(echo "$area" | awk -F'[x+]' '{printf "%dx%d+%d+%d", $1*2, $2*2, $3*2+200, $4*2+200}')" \
  +repage "$work/drawn.png"
cp "$work/drawn.png" "$artifacts/double-density-readings.png"
enlarged="$(detail "$work/enlarged.png")"
drawn="$(detail "$work/drawn.png")"
echo "detail of the readings: $drawn drawn at 2x, $enlarged for the 1x window enlarged"
awk -v d="$drawn" -v e="$enlarged" 'BEGIN { exit !(d > 1.5 * e) }' ||
  fail "the window at 2x is an enlargement (detail $drawn vs $enlarged)"

# --- a hot area at device coordinates: the minimise button at (756, 46) -------------------------
click_window "$win" 1512 92
wait_until 10 window_is_iconic "$win" || fail "a click on the minimise button at 2x did nothing"
stop_program
echo "2x: ${black2} shape pixels, detail $drawn vs $enlarged, the minimise button works"

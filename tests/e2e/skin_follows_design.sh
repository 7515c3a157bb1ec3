#!/usr/bin/env bash
# End to end: the window takes its look from the design server. With the service's default
# design the window shows the blue face cut with small rounded corners; the service then hands
# out its dusk skin, and the next design refresh (asked for here by a change of place, as the
# design period is an hour at the least) shows the dusk background, its colours and its rounder
# shape (pixels behind the cut-off corner are the cover's). A click on the brand logo opens the
# design's brand address in the user's browser.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
fake_browser
cover_screen # a known colour behind the window

fail_keep() {
  cat "$NIMBOLT_TRACE" | grep -v "message 32913" | tail -n 30 || true
}

# The colour at a point of the window (x y relative to its corner) as "r g b".
window_rgb() {
  local x y
  read -r x y < <(window_position "$win")
  convert "$work/screen.png" -format "%[fx:int(255*p{$((x + $1)),$((y + $2))}.r)] %[fx:int(255*p{$((x + $1)),$((y + $2))}.g)] %[fx:int(255*p{$((x + $1)),$((y + $2))}.b)]" info:
}

# Pixels of one exact colour in a strip of the window (WxH+X+Y relative to its corner).
window_count() {
  local x y w h ox oy
  read -r x y < <(window_position "$win")
  IFS='x+' read -r w h ox oy <<< "$1"
  count_pixels "$work/screen.png" "${w}x${h}+$((x + ox))+$((y + oy))" "$2"
}

designs_ready() { [ "$(trace_count "design: ready")" -ge "$1" ] 2>/dev/null; }

start_program ZS 10001
wait_until 30 designs_ready 1 || fail "the design never arrived"
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)" || fail "no window"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
xdotool windowactivate "$win" 2>/dev/null || true
sleep 1
screenshot "$work/screen.png"
cp "$work/screen.png" "$artifacts/skin-default.png"

# (30, 400): the body's left edge, below the corner; (24, 30): inside the small corner, outside
# a round one; (400, 30): the body's top.
read -r r g b <<< "$(window_rgb 400 30)"
echo "default body: $r $g $b"
[ "$b" -gt "$r" ] || fail "the default face is not blue ($r $g $b)"
read -r cr cg cb <<< "$(window_rgb 24 30)"
echo "default corner: $cr $cg $cb"
[ "$cr $cg $cb" != "64 96 64" ] || fail "the default shape cuts (24, 30) off"
dusk_title="$(window_count 617x23+150+101 '(r*255>254.5 && abs(g*255-236)<1 && abs(b*255-200)<1) ? 1 : 0')"
[ "$dusk_title" -eq 0 ] || fail "dusk title colour before the switch"

# The service switches its design to the dusk skin; the next refresh brings it.
curl -fsS -d skin=dusk "$service/_control/design" >/dev/null
sleep 11 # the design object asks at most once in ten seconds
mark="$(service_log_mark)"
"$bin/Vederiv" ZS 10001 2>>"$work/stderr"
wait_until 30 designs_ready 2 || fail "no second design"
service_log_since "$mark" | matches "GET /Skins/dusk/dusk_mask.bmp" || fail "the dusk mask was not fetched"
sleep 2
screenshot "$work/screen.png"
cp "$work/screen.png" "$artifacts/skin-dusk.png"

read -r r g b <<< "$(window_rgb 400 30)"
echo "dusk body: $r $g $b"
[ "$r" -gt "$b" ] || fail "the face did not turn to dusk ($r $g $b)"
read -r cr cg cb <<< "$(window_rgb 24 30)"
echo "dusk corner: $cr $cg $cb"
[ "$cr $cg $cb" = "64 96 64" ] || fail "the round dusk corner does not show what lies behind"
read -r cr cg cb <<< "$(window_rgb 30 400)"
[ "$cr $cg $cb" != "64 96 64" ] || fail "the dusk window lost its body"
dusk_title="$(window_count 617x23+150+101 '(r*255>254.5 && abs(g*255-236)<1 && abs(b*255-200)<1) ? 1 : 0')"
echo "title pixels in the dusk colour: $dusk_title"
[ "$dusk_title" -gt 20 ] || fail "the title is not drawn in the dusk colour"

# The brand logo opens the design's address with the point clicked inside it.
read -r x y < <(window_position "$win")
xdotool mousemove $((x + 700)) $((y + 70))
sleep 0.3
xdotool click 1
wait_until 10 grep -q "brand.html" "$work/opened" || fail "the brand logo opened nothing"
opened="$(grep "brand.html" "$work/opened" | tail -n 1)"
echo "opened: $opened"
[[ "$opened" == "$service/Pages/brand.html?skin=dusk&x=25&y=11" ]] || fail "wrong address: $opened"
stop_program

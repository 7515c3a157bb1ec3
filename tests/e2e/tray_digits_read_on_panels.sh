#!/usr/bin/env bash
# End to end: the tray temperature in the default colour can be read on a light panel and on a
# dark one. The program runs in the tray of a real tray host (trayer) whose panel is light grey,
# then dark grey; each time the digits must bring a good number of pixels whose brightness is
# far from the panel's (a thin outline of the contrasting shade around the digits does that).
# Screenshots of both panels are kept.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop 1280x1024x24 notray
start_service
set_setting Setup ZIPCode 10001 --encoded

# One panel: trayer tinted with `tint` (0xRRGGBB, opaque), the program started into the tray,
# the panel's picture saved as `name`; sets $standing_out to how many pixels stand out (the -fx
# `test` on their luma).
panel_run() {
  local tint="$1" name="$2" test="$3" tray geometry
  trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
    --transparent true --alpha 0 --tint "$tint" >/dev/null 2>&1 &
  tray=$!
  _session_pids+=("$tray")
  wait_until 10 tray_panel_geometry >/dev/null || fail "trayer did not start"
  : >"$NIMBOLT_TRACE"
  start_program 2
  wait_trace "main window: live data" 30 || fail "no live data ($name)"
  wait_until 10 tray_has_icon || fail "no tray icon ($name)"
  sleep 1
  geometry="$(tray_panel_geometry)"
  screenshot "$work/screen.png"
  convert "$work/screen.png" -crop "$geometry" +repage "$artifacts/$name.png"
  standing_out="$(count_pixels "$work/screen.png" "$geometry" "$test")"
  stop_program || fail "the program did not end ($name)"
  kill "$tray" 2>/dev/null || true
  wait "$tray" 2>/dev/null || true
  _session_forget "$tray"
}

# Luma of a pixel as ImageMagick's -fx sees it (0..1).
luma='(0.299*r+0.587*g+0.114*b)'
panel_run 0xDCDCDC tray-digits-light-panel "$luma < 0.47 ? 1 : 0"
light="$standing_out"
panel_run 0x202020 tray-digits-dark-panel "$luma > 0.52 ? 1 : 0"
dark="$standing_out"
echo "pixels standing out: $light on the light panel, $dark on the dark panel"
[ "$light" -ge 40 ] || fail "the digits are hard to read on a light panel ($light)"
[ "$dark" -ge 40 ] || fail "the digits are hard to read on a dark panel ($dark)"
echo "pictures: $artifacts/tray-digits-light-panel.png $artifacts/tray-digits-dark-panel.png"

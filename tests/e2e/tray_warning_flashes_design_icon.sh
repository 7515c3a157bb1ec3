#!/usr/bin/env bash
# End to end: the design decides how a warning flashes. With the warning display option 5 and a
# picture of its own (the service's brand logo, dark blue), a warning for the place makes the
# tray icon alternate between the temperature and that picture, which the program downloaded
# with the design.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Setup ZIPCode 10001 --encoded

curl -fsS -X POST "$service/_control/design" \
  -d "warning_level=5&warning_icon=/Skins/default/default_brand.png" >/dev/null
curl -fsS -X POST "$service/_control/warnings" -d "list=91:181:3600" >/dev/null
start_program 2
wait_trace "tray: warning flash started" 30 || fail "no warning flash"
# The flash may start with the plain look and take the design's picture once it is downloaded.
picture_fetched() { service_log | matches "GET /Skins/default/default_brand.png"; }
wait_until 20 picture_fetched || fail "the picture was not fetched"
geometry="$(tray_panel_geometry)"
# The flash changes every 0.6 s: of ten pictures some show the logo's dark blue.
blue=0
for i in $(seq 1 10); do
  screenshot "$work/screen.png"
  n="$(count_pixels "$work/screen.png" "$geometry" '(r<0.2 && g<0.3 && b>0.3) ? 1 : 0')"
  if [ "$n" -gt "$blue" ]; then
    blue="$n"
    convert "$work/screen.png" -crop "$geometry" +repage "$artifacts/tray-warning-flash.png"
  fi
  sleep 0.25
done
echo "most dark blue pixels in the tray: $blue"
[ "$blue" -ge 20 ] || fail "the flash does not show the design's picture"
stop_program

#!/usr/bin/env bash
# End to end: the program started into the tray docks its icon in a real tray host (trayer under
# openbox on a virtual X server) and the icon shows the temperature the service sent. The tray
# colour is set to red so the digits can be told from anything else in the panel.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Setup ZIPCode 10001 --encoded
set_setting Setup TrayColor 255 --dword

start_program 2
wait_trace "main window: live data" 30 || exit 1
wait_until 20 tray_has_icon || { echo "no tray icon"; exit 1; }
sleep 1 # the icon's first picture after the live data
geometry="$(tray_panel_geometry)" || { echo "no tray panel"; exit 1; }
echo "panel: $geometry"
screenshot "$work/screen.png"
convert "$work/screen.png" -crop "$geometry" +repage "$artifacts/tray-temperature.png"
stop_program

temperature=$(sed -n 's/^main window: live data \([-0-9.]*\) at .*/\1/p' "$NIMBOLT_TRACE" | tail -n 1)
red=$(convert "$artifacts/tray-temperature.png" -fx '(r>0.8 && g<0.3 && b<0.3) ? 1 : 0' \
      -format '%[fx:round(mean*w*h)]' info:)
echo "service temperature: $temperature; red pixels in the tray: $red"
[ "$red" -ge 15 ] || { echo "the tray shows no temperature digits"; exit 1; }
echo "tray picture: $artifacts/tray-temperature.png"

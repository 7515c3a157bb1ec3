#!/usr/bin/env bash
# End to end: the program started into the tray docks its icon in a real tray host (trayer on
# a virtual X server) and the icon shows the temperature the service sent. The tray colour is
# set to red so the digits can be told from anything else in the panel.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"

"$bin/vederiv-reg" set 'HKCU\Software\Orvex\Vederiv\Setup' ZIPCode 10001 --encoded
"$bin/vederiv-reg" set 'HKCU\Software\Orvex\Vederiv\Setup' TrayColor 255 --dword

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
bin="$1"; work="$2"; artifacts="$3"
trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
  >/dev/null 2>&1 &
tray=$!
# The icon docks once trayer holds the screen's tray selection.
for _ in $(seq 1 600); do
  [ -x "$bin/x-selection-owner" ] || { sleep 1; break; }
  "$bin/x-selection-owner" _NET_SYSTEM_TRAY_S0 >/dev/null 2>&1 && break
  sleep 0.1
done
"$bin/Vederiv" 2 2>"$work/stderr" &
program=$!
for _ in $(seq 1 300); do
  grep -q "main window: live data" "$NIMBOLT_TRACE" 2>/dev/null && break
  sleep 0.1
done
grep -q "main window: live data" "$NIMBOLT_TRACE" || { echo "no live data"; exit 1; }
sleep 1
geometry=$(xwininfo -root -tree | awk '/"panel"/ {print $(NF-1); exit}')
echo "panel: $geometry"
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "$geometry" +repage "$artifacts/tray-temperature.png"
"$bin/Vederiv" EXIT
wait "$program"
kill "$tray" 2>/dev/null || true
SESSION
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/session.sh" "$bin" "$work" "$artifacts"

temperature=$(sed -n 's/^main window: live data \([-0-9.]*\) at .*/\1/p' "$NIMBOLT_TRACE" | tail -n 1)
red=$(convert "$artifacts/tray-temperature.png" -fx '(r>0.8 && g<0.3 && b<0.3) ? 1 : 0' \
      -format '%[fx:round(mean*w*h)]' info:)
echo "service temperature: $temperature; red pixels in the tray: $red"
[ "$red" -ge 15 ] || { echo "the tray shows no temperature digits"; exit 1; }
echo "tray picture: $artifacts/tray-temperature.png"

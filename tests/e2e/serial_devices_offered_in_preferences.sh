#!/usr/bin/env bash
# End to end: the Connection page of the preferences lists the serial devices of the machine
# after COM 1 to COM 3 (here a pseudo-terminal in the folder of further devices); the user picks
# it with the keyboard and presses OK: the device is stored by its path, and the program's next
# observations reach it.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service

# The display's end of the line: a pseudo-terminal whose other side is copied to a file, linked
# into the folder of further devices.
python3 - "$work/device" "$work/received" <<'PY' &
import os, pty, sys
master, slave = pty.openpty()
open(sys.argv[1], "w").write(os.ttyname(slave))
with open(sys.argv[2], "wb", buffering=0) as out:
    while True:
        out.write(os.read(master, 4096))
PY
_session_pids+=($!)
wait_until 10 test -s "$work/device" || fail "no pseudo-terminal"
mkdir "$work/serial"
ln -s "$(cat "$work/device")" "$work/serial/display"
export NIMBOLT_EXTRA_SERIAL_DIR="$work/serial"

set_setting Options CheckSerialPort 1 --dword
set_setting Options SerialPort 0 --dword # "COM 1", which has no device here
set_setting Options TaskbarOption 2 --dword
start_program ZS 10001
wait_trace "main window: live data .* at New York" 30 || fail "no weather for 10001"
[ ! -s "$work/received" ] || fail "the display got data before it was chosen"

# SP opens the sheet on General; Ctrl+Tab twice turns to Connection. The serial list is the
# third control: its popup shows every entry, End picks the last (the display), Enter takes it
# and Enter again is OK.
"$bin/Vederiv" SP 2>>"$work/stderr"
sheet="$(wait_until 15 titled_window "Nimbolt Preferences")" || fail "SP opened no preferences"
wait_until 5 window_is_active "$sheet" || fail "the sheet does not have the keyboard"
xdotool key ctrl+Tab ctrl+Tab
sleep 0.3
xdotool key Tab Tab Tab
sleep 0.3
xdotool key alt+Down
sleep 0.5
screenshot "$artifacts/serial-devices-list.png"
xdotool key End Return
sleep 0.3
screenshot "$artifacts/serial-devices-chosen.png"
xdotool key Return
wait_until 10 not titled_window "Nimbolt Preferences" || fail "Enter left the sheet open"
stored="$(get_setting Options SerialDevice)"
[ "$stored" = "$work/serial/display" ] || fail "SerialDevice stored: '$stored'"
[ "$(get_setting Options SerialPort)" = 0 ] || fail "SerialPort changed: $(get_setting Options SerialPort)"
echo "preferences: the display chosen and stored as $stored"

wait_until 60 grep -q $'\r' "$work/received" || fail "nothing reached the display"
record="$(head -c 400 "$work/received" | tr '\r' '\n' | head -1)"
echo "record: $record"
[[ "$record" =~ ^([0-9]{2},){4}(-?[0-9]+,){22}0,$ ]] || fail "not a display record"
stop_program || fail "the program did not end"
echo "PASS"

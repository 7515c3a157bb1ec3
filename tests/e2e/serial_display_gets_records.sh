#!/usr/bin/env bash
# End to end: with the serial display turned on and its port pointed at a pseudo-terminal, the
# real program writes one record for each new observation: the clock fields, 22 readings and
# "0," with a carriage return.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service

# The display's end of the line: a pseudo-terminal whose other side is copied to a file.
python3 - "$work/device" "$work/received" <<'PY' &
import os, pty, sys
master, slave = pty.openpty()
open(sys.argv[1], "w").write(os.ttyname(slave))
with open(sys.argv[2], "wb", buffering=0) as out:
    while True:
        out.write(os.read(master, 4096))
PY
_session_pids+=($!)
wait_until 10 test -s "$work/device" || { echo "no pseudo-terminal"; exit 1; }

set_setting Setup ZIPCode 10001 --encoded
set_setting Options CheckSerialPort 1 --dword
set_setting Options SerialPort 1 --dword # "COM 2"
set_setting SerialPorts COM2 "$(cat "$work/device")"

start_program
wait_trace "main window: live data" 30
wait_until 10 grep -q $'\r' "$work/received" || { echo "FAIL: nothing reached the display"; exit 1; }
record="$(head -c 400 "$work/received" | tr '\r' '\n' | head -1)"
echo "record: $record"
# HH,MM,mm,dd, then 22 integers, then 0, (27 items, each followed by a comma).
[[ "$record" =~ ^([0-9]{2},){4}(-?[0-9]+,){22}0,$ ]] || { echo "FAIL: not a display record"; exit 1; }
IFS=, read -r -a items <<<"$record"
[ "${items[7]}" = 760 ] && [ "${items[8]}" = 3700 ] || { echo "FAIL: the fixed items are wrong"; exit 1; }
stop_program
echo "the display received its record"

#!/usr/bin/env bash
# End to end: a serial display that stops reading (it sends XOFF and never reads again) holds
# the real program up in nothing. The user is told once in a tray balloon, live data keeps
# coming, and EXIT ends the program.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service

# The display's end of the line: it stops the line at once and never reads.
python3 - "$work/device" <<'PY' &
import os, pty, sys, time
master, slave = pty.openpty()
os.write(master, b"\x13")
open(sys.argv[1], "w").write(os.ttyname(slave))
while True:
    time.sleep(60)
PY
_session_pids+=($!)
wait_until 10 test -s "$work/device" || { echo "no pseudo-terminal"; exit 1; }

set_setting Setup ZIPCode 10001 --encoded
set_setting Options CheckSerialPort 1 --dword
set_setting Options SerialPort 1 --dword # "COM 2"
set_setting SerialPorts COM2 "$(cat "$work/device")"

start_program
wait_trace "main window: live data" 30
wait_trace "tray: balloon Nimbolt Serial Display | The display on COM2 does not take data" 60 ||
  { echo "FAIL: the user was not told about the stalled display"; exit 1; }
stop_program || { echo "FAIL: EXIT did not end the program"; exit 1; }
[ "$(trace_count "tray: balloon Nimbolt Serial Display")" = 1 ] ||
  { echo "FAIL: told more than once"; exit 1; }
grep -h "serial display stalled\|tray: balloon Nimbolt Serial Display" "$NIMBOLT_TRACE"
echo "a stalled display held nothing up and was told once"

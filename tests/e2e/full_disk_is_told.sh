#!/usr/bin/env bash
# End to end: the settings folder is a tiny file system that fills up while the program runs.
# A second start that changes the location (ZS) ends non-zero with a message, the old location
# stays, and the running program tells the desktop user once, in a message box.
# Needs to mount a tmpfs (root); without that it is skipped (status 77).
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
mkdir -p "$XDG_CONFIG_HOME"
if ! mount -t tmpfs -o size=256k,mode=700 soak-full "$XDG_CONFIG_HOME" 2>"$work/mount.err"; then
  echo "SKIP: cannot mount a tmpfs as the settings folder: $(cat "$work/mount.err")"
  exit 77
fi
# The program goes before the folder is unmounted, then the rest of the session.
_full_disk_end() {
  if [ -n "${program:-}" ]; then
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
  fi
  umount "$XDG_CONFIG_HOME" 2>/dev/null || umount -l "$XDG_CONFIG_HOME" || true
  _session_end
}
trap _full_disk_end EXIT

fail_keep() {
  [ -z "${NIMBOLT_KEEP_TRACE:-}" ] || cp "$NIMBOLT_TRACE" "$NIMBOLT_KEEP_TRACE" 2>/dev/null || true
}

start_desktop 1280x1024x24 notray
start_service
set_setting Setup ZIPCode 10001 --encoded
start_program
wait_trace "main window: live data" 60 || fail "no live data"

# Fill the folder: no page, journal or file can grow any more. The running program keeps writing
# (recent places, its autostart entry), and what it frees is taken again before each start.
# The store's write-ahead log is emptied first: a log that already holds room for a few pages
# would take the next write without growing, and the switch would land after all.
empty_log() {
  python3 - "$XDG_CONFIG_HOME/Nimbolt/user.db" <<'PY' || true
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=10)
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.close()
PY
}
fill_up() {
  empty_log
  head -c 1M /dev/zero >>"$XDG_CONFIG_HOME/filler" 2>/dev/null || true
}
fill_up
[ "$(df --output=avail "$XDG_CONFIG_HOME" | tail -n 1)" -eq 0 ] || fail "the folder is not full"

status=0
fill_up
"$bin/Vederiv" ZS 90210 >"$work/second.out" 2>"$work/second.err" || status=$?
echo "second start: status $status: $(cat "$work/second.err")"
[ "$status" != 0 ] || fail "the second start ended 0 on a full disk"
grep -q "could not save the new location" "$work/second.err" ||
  fail "the second start said nothing about the location it could not save"

box="$(wait_until 60 titled_window "Nimbolt")" || fail "the running program told nothing"
grep -q "^store notice: " "$NIMBOLT_TRACE" || fail "no store notice in the trace"
grep "^store notice: " "$NIMBOLT_TRACE"
screenshot "$artifacts/full-disk-notice.png"
xdotool windowactivate --sync "$box" 2>/dev/null || true
wait_until 5 window_is_active "$box" || fail "the box does not have the keyboard"
xdotool key Return
wait_until 10 not titled_window "Nimbolt" || fail "the box did not close"

# Later failed writes (another location switch, the next full observation) are not told again.
mark="$(service_log_mark)"
status=0
fill_up
"$bin/Vederiv" ZS 90210 2>>"$work/second.err" || status=$?
[ "$status" != 0 ] || fail "the next second start ended 0 on a full disk"
wait_until 60 eval 'service_log_since "$mark" | matches "GetData60&"' ||
  fail "no full observation was asked for after the box"
sleep 2
if titled_window "Nimbolt" >/dev/null; then fail "the user was told twice"; fi
[ "$(trace_count "^store notice: ")" = 1 ] || fail "the notice was noted $(trace_count "^store notice: ") times"
kill -0 "$program" 2>/dev/null || fail "the program ended"

# The switch writes the ZIP code and its station together or not at all: the old place stays.
[ "$(get_setting Setup ZIPCode --decoded)" = 10001 ] ||
  fail "a failed switch left ZIP code $(get_setting Setup ZIPCode --decoded)"
# Room again: the program ends normally.
rm -f "$XDG_CONFIG_HOME/filler"
stop_program || fail "the program did not end"
program=""
echo "full disk: the second start ended $status with a message; the user was told once"

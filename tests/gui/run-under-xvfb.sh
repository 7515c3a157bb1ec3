#!/usr/bin/env bash
# Runs the GUI test binaries on a real X server (Xvfb) with a tray program, so that window
# mapping and tray availability are checked as a desktop would do them.
set -euo pipefail
trayer="$1"
shift
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  trayer="$1"; shift
  expect=0
  if [ -n "$trayer" ] && [ -x "$trayer" ]; then
    "$trayer" >/dev/null 2>&1 &
    tray_pid=$!
    trap "kill $tray_pid 2>/dev/null || true" EXIT
    sleep 1
    expect=1
  fi
  status=0
  for test in "$@"; do
    QT_QPA_PLATFORM=xcb NIMBOLT_EXPECT_TRAY=$expect "$test" || status=1
  done
  exit $status
' run-under-xvfb "$trayer" "$@"

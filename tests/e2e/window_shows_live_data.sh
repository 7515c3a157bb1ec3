#!/usr/bin/env bash
# End to end: the real program, started by a user on a virtual X server against its built-in
# service, maps its 940 × 715 window, gets live data and ends through its exit sequence.
# A screenshot is kept in the artefact folder.
set -euo pipefail
bin="$1"
artifacts="$2"
mkdir -p "$artifacts"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/desktop-session.sh"
isolated_desktop

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
bin="$1"; work="$2"; artifacts="$3"
source "$4"
waitfor() { # pattern, tenths of a second
  for _ in $(seq 1 "$2"); do grep -q "$1" "$NIMBOLT_TRACE" 2>/dev/null && return 0; sleep 0.1; done
  echo "timed out waiting for: $1"; cat "$NIMBOLT_TRACE" 2>/dev/null; return 1
}
start=$(date +%s%N)
"$bin/Vederiv" ZS 10001 2>"$work/stderr" &
program=$!
for _ in $(seq 1 100); do
  window_viewable && break
  sleep 0.05
done
mapped=$(( ($(date +%s%N) - start) / 1000000 ))
echo "window mapped after ${mapped} ms"
window_viewable || { echo "no 940x715 window on the screen"; exit 1; }
waitfor "main window: live data" 300
sleep 1
import -window root "$artifacts/window-live-data.png"
"$bin/Vederiv" EXIT
for _ in $(seq 1 400); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then echo "the program did not end"; exit 1; fi
wait "$program"
SESSION
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/session.sh" "$bin" "$work" "$artifacts" \
  "$here/desktop-session.sh"

# The window sits at its default place (100, 100): its face, not the black root, is there.
inside=$(convert "$artifacts/window-live-data.png" -format '%[pixel:p{140,140}]' info:)
outside=$(convert "$artifacts/window-live-data.png" -format '%[pixel:p{1200,1000}]' info:)
echo "inside: $inside, outside: $outside"
[ "$inside" != "$outside" ] || { echo "the window's face is not on the screen"; exit 1; }
grep -q "^main window: exit after" "$NIMBOLT_TRACE" || { echo "no exit sequence"; exit 1; }
echo "screenshot: $artifacts/window-live-data.png"

#!/usr/bin/env bash
# End to end: a balloon leaves the screen once the user has acted on its notice. A custom
# alert's balloon (shown for 15 s) is up over the tray; a start of the program shows the window
# with the alert's page, and the balloon is gone at once, not when its time runs out.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
service_override kind=design body=-
set_setting Setup ZIPCode 10001 --encoded
set_setting Local Mon2 1 --dword
set_setting Local Max2 "-100.000000" # every temperature is above it

# The balloon: a window of the program over the others that the window manager does not manage
# (the same test as for a pop-up menu; no menu is open here).
balloon() { popup_menu; }

start_program 2
wait_trace "tray: balloon Nimbolt MyAlerts Update" 40 || fail "no custom alert balloon"
wait_until 5 balloon >/dev/null || fail "the balloon is not on the screen"
screenshot "$artifacts/balloon-shown.png"
shown_at=$SECONDS
"$bin/Vederiv" 2>>"$work/stderr" # the user opens the window: the notice is answered
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the start did not show the window"
wait_trace "main window: custom alert page" 10 || fail "the alert's page was not opened"
wait_until 3 not balloon || fail "the balloon stays after the notice was answered"
((SECONDS - shown_at < 12)) || fail "too slow to tell the balloon from its own time-out"
screenshot "$artifacts/balloon-gone.png"
echo "the balloon left with the answered notice"
stop_program

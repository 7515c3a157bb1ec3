#!/usr/bin/env bash
# End to end: the tray icon's menu is the full context menu; its recent locations switch the
# place (the service is asked for the chosen ZIP code); "Change Location" opens the location
# dialog; the launcher's desktop entry lists the recent places and the three tasks; closing the
# window shows the close prompt, whose box keeps it away from then on.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Options TaskbarOption 2 --dword

start_program ZS 10001
wait_trace "main window: live data .* at New York" 30 || fail "no weather for 10001"
"$bin/Vederiv" ZS 33101 2>>"$work/stderr"
wait_trace "main window: live data .* at Miami" 20 || fail "no weather for 33101"
wait_until 10 tray_has_icon || fail "no tray icon"

# The launcher's entry: both places (newest first) and the tasks, each starting the program.
entry="$XDG_DATA_HOME/applications/Orvex.Nimbolt.EXE.desktop"
wait_until 5 grep -q '"ZS" "10001"' "$entry" || fail "the entry lacks 10001: $(cat "$entry")"
actions="$(grep '^Exec=.*"ZS"\|^Exec=.*"CL"\|^Exec=.*"SP"\|^Exec=.*"EXIT"' "$entry" |
  sed 's/^Exec="[^"]*" //')"
expected="$(printf '%s\n' '"ZS" "33101"' '"ZS" "10001"' '"CL"' '"SP"' '"EXIT"')"
[ "$actions" = "$expected" ] || fail "the entry's actions: $actions"
echo "desktop entry actions: $(echo $actions)"
# The entry belongs to the program's window: it names the window's class.
class="$(xprop -id "$(program_window)" WM_CLASS | sed 's/.*, "\(.*\)"/\1/')"
grep -qx "StartupWMClass=$class" "$entry" || fail "the entry does not name the window class $class"

# Opens the tray icon's menu and waits for it.
open_tray_menu() {
  click_tray 3
  wait_until 5 popup_menu >/dev/null || fail "a right click on the tray icon opened no menu"
  sleep 0.3
}

# The full menu: About, Open, Minimize, Close, the design's links, Recent Locations, Change
# Location, Help, Exit.
open_tray_menu
screenshot "$artifacts/context-menu.png"
items="$(sed -n 's/^main window: context menu with \([0-9]*\) items/\1/p' "$NIMBOLT_TRACE" | tail -n 1)"
[ "${items:-0}" -ge 13 ] || fail "the menu has ${items:-no} items"
echo "tray menu: $items items"

# Whether the trace has a line matching $2 after its first $1 lines.
trace_since_has() {
  tail -n +"$(($1 + 1))" "$NIMBOLT_TRACE" | matches -- "$2"
}

# From the bottom: Exit, Help, Change Location, Recent Locations; its second entry is 10001.
mark="$(service_log_mark)"
lines="$(wc -l < "$NIMBOLT_TRACE")"
xdotool key Up Up Up Up Right
sleep 0.3
screenshot "$artifacts/context-menu-recent.png"
xdotool key Down Return
wait_until 20 trace_since_has "$lines" "main window: live data .* at New York" ||
  fail "the recent location was not shown"
[ "$(get_setting Setup ZIPCode --decoded)" = 10001 ] ||
  fail "ZIP code stored: $(get_setting Setup ZIPCode --decoded)"
service_log_since "$mark" | matches "GetC\?Data60&.*ZipCode=10001" ||
  fail "the service was not asked for 10001"
echo "recent location: the service was asked for 10001"

# "Change Location" opens the location dialog; Escape leaves the place as it was.
open_tray_menu
xdotool key Up Up Up Return
dialog="$(wait_until 10 titled_window "Nimbolt Location")" || fail "no location dialog"
screenshot "$artifacts/context-menu-location-dialog.png"
wait_until 5 window_is_active "$dialog" || fail "the dialog does not have the keyboard"
xdotool key Escape
wait_until 5 not titled_window "Nimbolt Location" || fail "the dialog stayed open"
echo "change location: the dialog opened"

# "Close Nimbolt" takes the window to the tray with the close prompt.
win="$(program_window)"
window_is_shown "$win" || click_tray 1
wait_until 10 window_is_shown "$win" || fail "the window was not shown"
open_tray_menu
xdotool key Down Down Down Down Return # About, Open, Minimize, Close
prompt="$(wait_until 10 titled_window "Nimbolt Message")" || fail "closing showed no prompt"
screenshot "$artifacts/close-prompt.png"
wait_until 5 not window_is_shown "$win" || fail "the window stayed after Close"
xdotool windowactivate --sync "$prompt" 2>/dev/null || true
wait_until 5 window_is_active "$prompt" || fail "the prompt does not have the keyboard"
xdotool key space
sleep 0.2
xdotool key Return
wait_until 5 not titled_window "Nimbolt Message" || fail "OK did not close the prompt"
[ "$(get_setting Options ClosePrompt)" = 1 ] ||
  fail "ClosePrompt stored: $(get_setting Options ClosePrompt)"
echo "close prompt: shown, its box stored ClosePrompt 1"

stop_program || fail "the program did not end"
echo "PASS"

#!/usr/bin/env bash
# End to end: links in a service page run the program's actions. In the Help tab's page (a real
# web pane) a click on a link that changes the tab shows that tab; the alerts preferences link
# opens the preferences at the alerts page; one that opens outside starts
# the user's browser; the print link opens the print dialog; the radar link shows a window of
# the size and title it names, whose own "back to live" link closes it and returns to the live
# view. The clicked links never load in the pane. Without the web engine, whether it is missing
# at start or fails when the first page is shown, the program offers its downloads and ends.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
service_override kind=design body=- # the stored tabs below stay: the service's design is refused
fake_browser

set_setting Setup ZIPCode 10001 --encoded
set_setting Design LeftNavTabCount 3 --dword
set_setting Design TopNavTabCount 0 --dword
left_tab() { # index name action address
  set_setting Design "LeftTabName$1" "$2"
  set_setting Design "LeftTabAction$1" "$3"
  set_setting Design "LeftTabURL$1" "$4"
  set_setting Design "LeftTabTip$1" "tab $2"
}
left_tab 0 _TAB_LIVE_ _BOLT_ACTION_LIVE_ ""
left_tab 1 _TAB_FORECAST_ _BOLT_ACTION_GUTS_ "$service/Pages/tab1.html"
left_tab 2 _TAB_HELP_ _BOLT_ACTION_GUTS_ "$service/Pages/help.html"

start_program
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
sleep 1

mark=0
requested() { service_log_since "$mark" | matches "GET $1"; }
# The help page's link blocks: 190 x 86 at x 10 + 200 col, y 30 + 96 row inside the centre
# pane, which starts at (154, 125) in the window.
click_link() { # column row
  click_window "$win" $((154 + 10 + 200 * $1 + 95)) $((125 + 30 + 96 * $2 + 43))
}
open_help() {
  mark="$(service_log_mark)"
  click_window "$win" 90 175
  wait_trace "main window: tab _TAB_HELP_" 5 || fail "the help tab did not run"
  wait_until 10 requested /Pages/help.html || fail "the help page was not asked for"
  sleep 2 # the page is drawn
  mark="$(service_log_mark)"
}

# A link that selects another tab.
open_help
screenshot "$artifacts/links-help-page.png"
click_link 0 0
wait_until 10 requested /Pages/tab1.html || fail "the forecast tab's page was not asked for"
wait_trace "main window: tab _TAB_FORECAST_" 5 || fail "the link did not select the tab"
! service_log | matches "_BOLT_ACTION_SET_TAB_" || fail "the clicked link was loaded"
echo "set-tab link: the forecast tab is shown"

# The alerts preferences link: the sheet opens at its alerts page, which (shown) writes the
# alert level at OK; the level was never stored before.
open_help
click_link 1 0
sheet="$(wait_until 15 titled_window "Nimbolt Preferences")" || fail "no preferences sheet"
sleep 1
screenshot "$artifacts/links-preferences-alerts.png"
xdotool windowactivate --sync "$sheet" 2>/dev/null || true
type_keys "" Return
wait_until 10 not titled_window "Nimbolt Preferences" || fail "the sheet stayed open"
level="$(get_setting Options CustomLevel 2>/dev/null || true)"
echo "alert level after OK: $level"
[ -n "$level" ] || fail "the sheet did not open at its alerts page"
echo "alerts preferences link: the sheet opened at the alerts page"

# A link that opens outside.
open_help
click_link 2 0
wait_until 10 grep -q "/Pages/outside.html?from=help" "$work/opened" ||
  fail "the browser was not started"
! service_log | matches "outside.html" || fail "the outside link was loaded in the pane"
echo "outside link: opened in the browser: $(cat "$work/opened")"

# The page's print link: the print dialog (cancelled here).
open_help
click_link 2 2
wait_until 20 titled_window Print >/dev/null || fail "no print dialog"
screenshot "$artifacts/links-print-dialog.png"
xdotool windowactivate --sync "$(titled_window Print)" 2>/dev/null || true
type_keys "" Escape
wait_until 10 not titled_window Print || fail "the print dialog stayed open"
echo "print link: the print dialog opened"

# The radar window: its size and title from the link, its page from the service.
open_help
click_link 0 1
wait_until 10 titled_window "Nimbolt Radar" >/dev/null || fail "no radar window"
popup="$(titled_window "Nimbolt Radar")"
geometry="$(xwininfo -id "$popup" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
[ "${geometry%x*}" = 420 ] || fail "the radar window is $geometry, not 420 wide"
[ "${geometry#*x}" -ge 300 ] || fail "the radar window is $geometry, not 300 high"
wait_until 20 requested /Pages/popup.html || fail "the radar window's page was not asked for"
sleep 2
screenshot "$artifacts/links-radar-window.png"
click_window "$popup" 210 163 # its "Back to live weather" block
wait_until 10 not titled_window "Nimbolt Radar" || fail "the radar window stayed open"
wait_trace "live view asked for" 5 || fail "the radar window did not ask for the live view"
wait_trace "main window: tab _TAB_LIVE_" 5 || fail "the live view was not selected"
echo "radar window: $geometry, closed by its live link, live view shown"
stop_program

# Without the web engine: the fall-back dialog, then the program ends.
: > "$work/opened"
NIMBOLT_NO_WEB_ENGINE=1 start_program
wait_until 20 titled_window Nimbolt >/dev/null || fail "no dialog without the web engine"
dialog="$(titled_window Nimbolt)"
screenshot "$artifacts/links-no-web-engine.png"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
type_keys "" Return # the first button has the focus: the download page
wait_until 10 grep -q "/downloadie.asp" "$work/opened" || fail "the download page was not opened"
sleep 1
wait_until 10 titled_window Nimbolt >/dev/null || fail "no closing message"
type_keys "" Return
wait_until 20 _gone "$program" || fail "the program did not end"
_session_forget "$program"
echo "no web engine: download page opened, program ended"

# The web engine fails only when a page is first shown (its library cannot be loaded): the same
# dialog over the window, and the program ends.
: > "$work/opened"
# A window titled Nimbolt other than the 940 x 715 main window.
small_nimbolt_window() {
  local id
  for id in $(xdotool search --onlyvisible --name "^Nimbolt\$" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | matches "Width: 940" && continue
    echo "$id"
    return 0
  done
  return 1
}
NIMBOLT_WEB_PANES_LIBRARY=/nonexistent/libNimboltWebPanes.so start_program
wait_until 30 small_nimbolt_window >/dev/null || fail "no dialog when the engine failed later"
screenshot "$artifacts/links-web-engine-failed-later.png"
xdotool windowactivate --sync "$(small_nimbolt_window)" 2>/dev/null || true
type_keys "" Tab Return # the second button: the home page
wait_until 10 grep -q "/$" "$work/opened" || fail "the home page was not opened"
sleep 1
wait_until 10 small_nimbolt_window >/dev/null || fail "no closing message"
xdotool windowactivate --sync "$(small_nimbolt_window)" 2>/dev/null || true
type_keys "" Return
wait_until 40 _gone "$program" || fail "the program did not end"
_session_forget "$program"
echo "web engine failing later: home page opened, program ended"

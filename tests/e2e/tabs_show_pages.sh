#!/usr/bin/env bash
# End to end: the navigation bars as a user meets them. A click on a left tab and on a top tab
# shows that tab's page in the centre pane (the service receives the request) and draws the tab
# in its selected look; a click on the live tab returns to the live view. With the service's own
# design the forecast tab asks for the page of the user's place, the live view's Local Outlook
# pane shows the outlook of that place, and the buttons of the service's pages run their actions.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
service_override kind=design body=- # the stored tabs below stay: the service's design is refused

set_setting Setup ZIPCode 10001 --encoded
set_setting Design LeftNavTabCount 3 --dword
set_setting Design TopNavTabCount 1 --dword
left_tab() { # index name action address
  set_setting Design "LeftTabName$1" "$2"
  set_setting Design "LeftTabAction$1" "$3"
  set_setting Design "LeftTabURL$1" "$4"
  set_setting Design "LeftTabTip$1" "tab $2"
}
left_tab 0 _TAB_LIVE_ _BOLT_ACTION_LIVE_ ""
left_tab 1 _TAB_FORECAST_ _BOLT_ACTION_GUTS_ "$service/tabs/forecast.html"
left_tab 2 _TAB_RADAR_ _BOLT_ACTION_GUTS_ "$service/tabs/radar.html"
set_setting Design TopTabName0 _TAB_HELP_
set_setting Design TopTabAction0 _BOLT_ACTION_GUTS_
set_setting Design TopTabURL0 "$service/tabs/help.html"
set_setting Design TopTabLeft0 0 --dword
set_setting Design TopTabRight0 80 --dword

start_program
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
sleep 1

# The look of a window rectangle (w h x y, window coordinates) on a fresh screenshot.
look() {
  local shot="$work/look.png" wx wy
  read -r wx wy < <(window_position "$win")
  xdotool mousemove 500 700 # away from the bars: no hover look
  sleep 0.3
  screenshot "$shot"
  convert "$shot" -crop "$1x$2+$((wx + $3))+$((wy + $4))" +repage txt:- | tail -n +2 | md5sum
}
requested() { service_log | matches "GET $1"; }

# The mouse over a tab draws its hover look; moving on over the window's plain face puts the
# tab's plain look back on the screen.
plain="$(look 90 16 41 147)" # inside the forecast tab, clear of the readings beside the bar
read -r wx wy < <(window_position "$win")
tab_now() { # the forecast tab as the screen shows it now
  screenshot "$work/hover.png"
  convert "$work/hover.png" -crop "90x16+$((wx + 41))+$((wy + 147))" +repage txt:- |
    tail -n +2 | md5sum
}
xdotool mousemove $((wx + 90)) $((wy + 155))
sleep 0.3
[ "$(tab_now)" != "$plain" ] || fail "the tab under the mouse shows no hover look"
xdotool mousemove $((wx + 100)) $((wy + 420)) # below the bar, still over the window
sleep 0.3
[ "$(tab_now)" = "$plain" ] || fail "the hover look stays after the mouse left the tab"
echo "hover: shown over the tab, gone after it"
# Straight from the tab off the window: no move over the window tells it, only its leaving.
xdotool mousemove $((wx + 90)) $((wy + 155))
sleep 0.3
[ "$(tab_now)" != "$plain" ] || fail "the tab under the mouse shows no hover look"
if ((wx >= 5)); then xdotool mousemove $((wx - 5)) $((wy + 155)); else xdotool mousemove $((wx + 945)) $((wy + 155)); fi
sleep 0.3
[ "$(tab_now)" = "$plain" ] || fail "the hover look stays after the mouse left the window"
echo "hover: gone when the mouse leaves the window from the tab"

# A left tab (its rectangle 36..151 x 145..165) and the top tab (152..232 x 69..89).
check_tab() { # name x y w h left top page
  local before
  before="$(look "$4" "$5" "$6" "$7")"
  click_window "$win" "$2" "$3"
  wait_until 10 requested "$8" || fail "$1: the service was not asked for $8"
  wait_trace "main window: tab $1" 5 || fail "$1: the tab did not run"
  [ "$(look "$4" "$5" "$6" "$7")" != "$before" ] || fail "$1: the tab does not look selected"
  screenshot "$artifacts/tabs-$1.png"
  echo "$1: page $8 requested, tab drawn selected"
}
check_tab _TAB_FORECAST_ 90 155 115 20 36 145 /tabs/forecast.html
check_tab _TAB_HELP_ 190 78 80 16 152 69 /tabs/help.html
check_tab _TAB_RADAR_ 90 175 115 20 36 165 /tabs/radar.html

# Back to the live view: the centre pane loads its local loading page and steps aside.
click_window "$win" 90 135
wait_trace "main window: tab _TAB_LIVE_" 5 || fail "the live tab did not run"
echo "live tab: back to the live view"
stop_program

# With the service's own design, its forecast tab asks for the page of the user's place.
curl -fsS -d "" "$service/_control/reset" >/dev/null
curl -fsS -d "list=5:181:3600" "$service/_control/warnings" >/dev/null # one for the outlook
start_program
designs_ready() { [ "$(trace_count "design: ready")" -ge 1 ] 2>/dev/null; }
wait_until 30 designs_ready || fail "the service's design never arrived"
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
sleep 1
click_window "$win" 90 155
wait_until 10 requested "/Pages/tab1.html?ZipCode=10001" ||
  fail "the forecast page was not asked for the user's place"
sleep 1
screenshot "$artifacts/tabs-forecast-page.png"
echo "service design: forecast page requested for ZIP 10001"

# Back on the live tab, the Local Outlook pane beside the live view shows the service's outlook
# of the user's place: its table's row lines (#c9d8ec) are drawn in the pane (468..768 x
# 148..448), which the local loading page has none of.
click_window "$win" 90 135
wait_until 15 requested "/Pages/weather-window.html?ZipCode=10001" ||
  fail "the Local Outlook pane did not ask for the outlook of the user's place"
outlook_drawn() {
  local wx wy
  read -r wx wy < <(window_position "$win")
  screenshot "$work/outlook.png"
  [ "$(count_pixels "$work/outlook.png" "300x300+$((wx + 468))+$((wy + 148))" \
    '(abs(r*255-201)<4 && abs(g*255-216)<4 && abs(b*255-236)<4) ? 1 : 0')" -gt 300 ]
}
wait_until 20 outlook_drawn || fail "the Local Outlook pane does not show the outlook"
cp "$work/outlook.png" "$artifacts/tabs-local-outlook.png"
echo "service design: the Local Outlook pane shows the outlook for ZIP 10001"

# The service's pages draw their buttons in #3f6fae. Prints the centre, in window coordinates,
# of the button drawn in a pane (w h x y of the window), or fails while there is none.
button_in() {
  local wx wy bw bh bx by
  read -r wx wy < <(window_position "$win")
  screenshot "$work/button.png"
  read -r bw bh bx by < <(convert "$work/button.png" -crop "$1x$2+$((wx + $3))+$((wy + $4))" \
    +repage -fx '(abs(r*255-63)<3 && abs(g*255-111)<3 && abs(b*255-174)<3) ? 1 : 0' -trim \
    -format '%w %h %X %Y\n' info:)
  [ "$bw" -gt 40 ] || return 1
  echo "$(($3 + bx + bw / 2)) $(($4 + by + bh / 2))"
}

# The outlook's warnings count is a button that brings the Alerts tab and its page.
at="$(button_in 300 300 468 148)" || fail "the outlook shows no warnings button"
click_window "$win" $at
wait_trace "main window: tab _TAB_ALERT_" 10 || fail "the warnings button did not bring the Alerts tab"
wait_until 10 requested "/Pages/tab2.html?ZipCode=10001" || fail "the Alerts page was not asked for"
echo "service design: the outlook's warnings button brings the Alerts tab"

# The MyAlerts tab explains MyAlerts; its button opens the preferences (at their MyAlerts page).
click_window "$win" 90 195
wait_until 10 requested "/Pages/more-observations.html?ZipCode=10001" ||
  fail "the MyAlerts page was not asked for"
at="$(wait_until 15 button_in 613 322 154 125)" || fail "the MyAlerts page shows no button"
click_window "$win" $at
sheet="$(wait_until 15 titled_window "Nimbolt Preferences")" || fail "the button opened no preferences"
sleep 1
screenshot "$artifacts/tabs-myalerts-preferences.png"
xdotool key Escape
wait_until 5 not titled_window "Nimbolt Preferences" || fail "Escape left the preferences open"
echo "service design: the MyAlerts page's button opens the preferences"
stop_program

#!/usr/bin/env bash
# End to end: the service's design announces a message. Minimising the window (the
# announcement's trigger) brings up the "Nimbolt news" window with the announced page, its place
# filled into the address; "Read more" opens in the user's browser and leaves it open; "Close"
# closes it, and it does not come back in the same run.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
fake_browser
curl -fsS --data "announcement=7" "$service/_control/design" >/dev/null
set_setting Setup ZIPCode 10001 --encoded

requested() { service_log | matches "GET $1"; }

start_program
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
wait_trace "announcement: 7 waits" 30 || fail "the design's announcement did not arrive"
# Waiting is not showing: nothing of it is on the screen or fetched yet.
not titled_window "Nimbolt news" || fail "the announcement showed before its trigger"
requested "/Announce/page.html" && fail "the page was fetched before it was due"

click_window "$win" 755 46 # minimise
wait_until 10 window_is_iconic "$win" || fail "minimise: state $(window_wm_state "$win")"
popup="$(wait_until 15 titled_window "Nimbolt news")" || fail "no announcement window"
wait_until 15 requested "/Announce/page.html?id=7&zip=10001" ||
  fail "the page was not fetched with the place filled in"
wait_until 10 requested "/Pages/track.html" || fail "the tracking address was not fetched"

# The page is drawn: its blue face and the orange links at their places.
read -r px py < <(window_position "$popup")
page_drawn() {
  screenshot "$work/popup.png"
  local blue orange
  blue="$(count_pixels "$work/popup.png" "480x60+$((px + 10))+$((py + 330))" \
    'abs(r-31/255)<0.08 && abs(g-111/255)<0.08 && abs(b-178/255)<0.08')"
  orange="$(count_pixels "$work/popup.png" "200x30+$((px + 30))+$((py + 130))" \
    'abs(r-1)<0.08 && abs(g-176/255)<0.08 && b<0.1')"
  [ "$blue" -gt 20000 ] && [ "$orange" -gt 3000 ]
}
wait_until 20 page_drawn || fail "the announcement page is not drawn"
cp "$work/popup.png" "$artifacts/announcement-shown.png"
echo "announcement shown at $px,$py"

# "Read more" (target=_blank_open): opened outside, the window stays.
click_window "$popup" 131 143
wait_until 10 grep -q "/Pages/news.html?id=7&target=_blank_open" "$work/opened" ||
  fail "Read more did not open in the browser"
sleep 2
titled_window "Nimbolt news" >/dev/null || fail "Read more closed the announcement"
echo "read more: opened outside, the announcement stays"

# "Close" (target=_close): the window goes a moment later.
click_window "$popup" 131 213
wait_until 10 not titled_window "Nimbolt news" || fail "Close did not close the announcement"
wait_trace "announcement: popup deleted" 5 || fail "the popup was not deleted"
screenshot "$artifacts/announcement-closed.png"
echo "close: the announcement is gone"

# Shown once a run: the next minimise shows nothing.
click_tray
wait_until 10 window_is_shown "$win" || fail "the tray click did not show the window"
click_window "$win" 755 46
wait_until 10 window_is_iconic "$win" || fail "second minimise failed"
sleep 2
not titled_window "Nimbolt news" || fail "the announcement came back"
echo "second minimise: no announcement"
stop_program

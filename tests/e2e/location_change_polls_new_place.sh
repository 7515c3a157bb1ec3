#!/usr/bin/env bash
# End to end: after a change of location every poll asks the service for the new place, and the
# temperature the window and the tray show is the new place's. The place changes twice: by a
# second start with "ZS 33101", then through the location dialog ("Vederiv CL", typing 99501).
# The three places lie far apart, so their temperatures differ. A third change comes from a
# page's link that sets the place and opens the dialog; then the page on show (the station page,
# a tab's page) follows changes at once.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service

# Polls (full and compact observations) from the first one that names the new ZIP code on;
# none of them may name an old one.
check_polls() {
  local mark="$1" new="$2" old polls
  shift 2
  polls="$(service_log_since "$mark" | grep "GetC\?Data60&" | sed -n "/ZipCode=$new/,\$p")"
  [ -n "$polls" ] || fail "no poll for $new"
  for old in "$@"; do
    if grep "ZipCode=$old" <<< "$polls" >/dev/null; then
      grep -c "ZipCode=$old" <<< "$polls" | xargs echo "polls for $old after the change:"
      fail "the window still polls $old after the change to $new"
    fi
  done
  echo "$(wc -l <<< "$polls") polls after the change to $new, none for $*"
}

# The temperature the service gives the place now (field 2 of its observation).
service_temperature() {
  curl -fsS "$service/WxDataIsapi/WxDataIsapi.cgi?GetData60&ZipCode=$1" | cut -d'|' -f 4
}

# Every temperature the window showed (and gave the tray) since trace line `from` is within a
# degree of the place's temperature now.
check_shown_temperature() {
  local from="$1" zip="$2" now shown
  now="$(service_temperature "$zip")"
  shown="$(tail -n +"$from" "$NIMBOLT_TRACE" | sed -n 's/^main window: live data \([-0-9.]*\) at .*/\1/p')"
  [ -n "$shown" ] || fail "no live data shown for $zip"
  for t in $shown; do
    awk -v a="$t" -v b="$now" 'BEGIN {d = a - b; exit !(d < 1 && d > -1)}' ||
      fail "the window showed $t while $zip has $now (shown: $(echo $shown))"
  done
  echo "shown for $zip: $(echo "$shown" | tail -n 1), service: $now"
}

start_program ZS 10001
wait_trace "main window: live data .* at New York" 30 || fail "no weather for 10001"

# First change: a second start hands the new place over.
mark="$(service_log_mark)"
"$bin/Vederiv" ZS 33101 2>>"$work/stderr"
wait_trace "main window: live data .* at Miami" 15 || fail "no weather for 33101"
from="$(( $(wc -l < "$NIMBOLT_TRACE") + 1 ))"
sleep 8 # several compact polls
check_polls "$mark" 33101 10001
check_shown_temperature "$from" 33101
# The weather window beside the live view shows the new place's page, not the old one's.
outlook_for() { service_log_since "$mark" | grep "weather-window" | matches "$1"; }
wait_until 20 outlook_for 33101 || fail "the weather window kept the old place's page"

# Second change: the location dialog.
mark="$(service_log_mark)"
"$bin/Vederiv" CL 2>>"$work/stderr"
dialog="$(wait_until 15 titled_window "Nimbolt Location")" || fail "no location dialog"
wait_until 5 window_is_active "$dialog" || fail "the dialog does not have the keyboard"
xdotool key ctrl+a
type_keys 99501 Return
wait_until 5 not titled_window "Nimbolt Location" || fail "the dialog stayed open"
wait_trace "main window: live data .* at Anchorage" 15 || fail "no weather for 99501"
from="$(( $(wc -l < "$NIMBOLT_TRACE") + 1 ))"
sleep 8
check_polls "$mark" 99501 33101 10001
check_shown_temperature "$from" 99501
screenshot "$artifacts/location-change.png"

win="$(program_window)" || fail "no window"
window_is_shown "$win" || click_tray
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
asked_since() { service_log_since "$1" | grep "$2" | matches "$3"; }

# Third change: the Help tab's page has a link that sets the place (90210) and opens the
# location dialog; closed unchanged, the dialog leaves that place, and the design's pages are
# asked for it: the weather window beside the live view shows its page.
mark="$(service_log_mark)"
click_window "$win" 90 315 # the Help tab
wait_until 20 asked_since "$mark" /Pages/tab9.html . || fail "the help page was not asked for"
sleep 2 # the page is drawn
mark="$(service_log_mark)"
click_window "$win" $((154 + 410 + 95)) $((125 + 126 + 43)) # "Go live: 90210"
dialog="$(wait_until 15 titled_window "Nimbolt Location")" || fail "the link opened no dialog"
wait_until 5 window_is_active "$dialog" || fail "the dialog does not have the keyboard"
type_keys "" Escape
wait_until 5 not titled_window "Nimbolt Location" || fail "the dialog stayed open"
wait_until 20 asked_since "$mark" "GetData60&" "ZipCode=90210" || fail "no weather for 90210"
wait_until 20 asked_since "$mark" GetDesign60 "ZipCode=90210" ||
  fail "the design's pages were not asked for 90210"
wait_until 20 asked_since "$mark" weather-window "ZipCode=90210" ||
  fail "the weather window kept the old place's page"
echo "a page's link set 90210: its design and weather window asked for"

# The page on show while the place changes becomes the new place's at once: the station page
# ("Sunrise, pressure & more", a page of no tab), then the Forecast tab's page.
page_follows() { # x y page zip
  mark="$(service_log_mark)"
  click_window "$win" "$1" "$2"
  wait_until 20 asked_since "$mark" "$3" . || fail "$3 was not asked for"
  sleep 2 # the page is drawn
  mark="$(service_log_mark)"
  "$bin/Vederiv" ZS "$4" 2>>"$work/stderr"
  wait_until 30 asked_since "$mark" "$3" "ZipCode=$4" || fail "$3 kept the old place's page"
  screenshot "$artifacts/location-change-page-$4.png"
  echo "$3 on show: the page of $4 at the change"
}
page_follows 248 430 /Pages/station.html 33101
page_follows 90 155 /Pages/tab1.html 99501
stop_program

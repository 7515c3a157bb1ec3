#!/usr/bin/env bash
# End to end: after a change of location every poll asks the service for the new place, and the
# temperature the window and the tray show is the new place's. The place changes twice: by a
# second start with "ZS 33101", then through the location dialog ("Vederiv CL", typing 99501).
# The three places lie far apart, so their temperatures differ.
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
stop_program

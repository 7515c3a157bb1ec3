#!/usr/bin/env bash
# End to end: the service's design offers a newer version (7.1). With "UpgradeCount" at 3 the
# offer waits: the first two showings of the window only count down, the third opens the offer
# page. The user clicks its "Upgrade now" with the pointer (only the user's own click takes the
# offer, not the page closing itself): the update list and both files come from the
# service, each step told in a tray balloon, the signed stand-in installer runs once (its
# marker file gets one line) and the program ends. A restart runs as usual, with no offer page
# at once and no installer run again.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Setup ZIPCode 10001 --encoded
set_setting Options TaskbarOption 2 --dword # the close button takes the window to the tray
set_setting Design UpgradeCount 3 --dword
curl -fsS -d version=7.1 "$service/_control/design" >/dev/null
marker="$XDG_DATA_HOME/nimbolt-update/installer-ran.txt"

setting_is() { [ "$(get_setting "$1" "$2" 2>/dev/null)" = "$3" ]; }
offer_page() { titled_window "Nimbolt upgrade offer"; }
requests_to() { service_log | grep -c -- "$1" || true; }

start_program 2
wait_trace "main window: connection status" 20 || fail "the program did not start"
wait_until 10 tray_has_icon || fail "no tray icon"
wait_until 20 setting_is Design NewVersion 7.1 || fail "the design's offer was not recorded"
win="$(program_window)"

# --- two chances only count down ------------------------------------------------------------
for count in 2 1; do
  click_tray
  wait_until 10 window_is_shown "$win" || fail "the tray click did not show the window"
  wait_until 5 setting_is Design UpgradeCount "$count" ||
    fail "UpgradeCount is $(get_setting Design UpgradeCount), not $count"
  sleep 1
  not offer_page || fail "the offer opened with UpgradeCount at $count"
  click_window "$win" 772 46 # the close button
  wait_until 10 window_is_withdrawn "$win" || fail "the close button left the window shown"
done

# --- the third opens the offer page ---------------------------------------------------------
click_tray
offer="$(wait_until 30 offer_page)" || fail "no offer page after the counted chances"
wait_trace "main window: upgrade offer .*/Upgrade/Upgrade.aspx?RegID=.*&NewVersion=7.1" 5 ||
  fail "the offer page was not the design's for 7.1"
# The page has drawn its button once the box is not plain white there.
button_drawn() {
  import -window "$offer" "$work/offer.png" 2>/dev/null &&
    [ "$(pixel "$work/offer.png" 60 170)" != "srgb(255,255,255)" ]
}
wait_until 15 button_drawn || fail "the offer page shows no button"
screenshot "$artifacts/upgrade-offer.png"
[ "$(requests_to "GET /Updates/")" = 0 ] || fail "the list was asked for before the user agreed"

# "Upgrade now" stands at 40,150 (240 × 56) in the page, which fills the box from its corner.
click_window "$offer" 160 178
wait_trace "main window: upgrade to 7.1 accepted" 10 || fail "pressing Upgrade now did nothing"
wait_until 10 not offer_page || fail "the offer page stayed open"
setting_is Design UpgradeCount 5 || fail "UpgradeCount after the offer: $(get_setting Design UpgradeCount)"

# --- the download, told as it goes, then the installer and the end --------------------------
for step in "Downloading Nimbolt 7.1 ..." "Downloading Nimbolt 7.1: 0 of 2 files" \
  "Downloading Nimbolt 7.1: 1 of 2 files" "Nimbolt 7.1 is downloaded. Nimbolt closes to install it."; do
  wait_trace "tray: balloon Nimbolt Update | $step" 20 || fail "the user was not told: $step"
  [ "$step" = "Downloading Nimbolt 7.1: 1 of 2 files" ] && screenshot "$artifacts/upgrade-progress.png"
done
wait_until 20 _gone "$program" || fail "the program did not end after the installer started"
wait "$program" 2>/dev/null || true
_session_forget "$program"
wait_until 10 has_lines "$marker" 1 || fail "the installer did not run"
[ "$(cat "$marker")" = "ran installer-ran.txt" ] || fail "the installer ran as: $(cat "$marker")"
[ "$(requests_to "GET /Updates/list.aspx?Magic=47&RegNum=")" = 1 ] || fail "the list was not asked for once"
[ "$(requests_to "GET /Files/")" = 2 ] || fail "the files were not fetched once each"
echo "offer taken: list and 2 files fetched, installer ran once, program ended"

# --- a restart runs, and does not install again ---------------------------------------------
: >"$NIMBOLT_TRACE"
start_program
wait_trace "main window: live data" 30 || fail "the restarted program shows no live data"
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the restarted program shows no window"
wait_until 20 setting_is Design NewVersion 7.1 || fail "the restart saw no design"
sleep 3
not offer_page || fail "the offer opened again at once after the restart"
[ "$(wc -l <"$marker")" = 1 ] || fail "the installer ran again"
[ "$(requests_to "GET /Updates/")" = 1 ] || fail "the restart asked for the update list again"
screenshot "$artifacts/upgrade-restarted.png"
stop_program
echo "restart: runs, no offer at once, installer not run again"

#!/usr/bin/env bash
# End to end: an update that cannot be verified is refused before anything is fetched, and the
# user who asked for it is told once. The design offers 9.9 while the update list is the
# service's genuine signed list of 7.1, recorded earlier and replayed. The user clicks the
# offer's "Upgrade now": no file is fetched, nothing is installed, one balloon says that the
# update could not be verified, and the program goes on. After a restart the service's own list
# for 9.9 comes, and the same click installs it.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
set_setting Setup ZIPCode 10001 --encoded
set_setting Options TaskbarOption 2 --dword # the close button takes the window to the tray
set_setting Design UpgradeCount 1 --dword
marker="$XDG_DATA_HOME/nimbolt-update/installer-ran.txt"
refused="tray: balloon Nimbolt Update | The update to Nimbolt 9.9 could not be verified and was not installed. Nimbolt goes on as it is."

setting_is() { [ "$(get_setting "$1" "$2" 2>/dev/null)" = "$3" ]; }
offer_page() { titled_window "Nimbolt upgrade offer"; }
requests_to() { service_log | grep -c -- "$1" || true; }

# The genuine list of 7.1, signed by the service, replayed once for the offer of 9.9.
curl -fsS -d version=7.1 "$service/_control/design" >/dev/null
old_list="$(curl -fsS "$service/Updates/list.aspx?Magic=47&RegNum=1")"
case "$old_list" in *"|version:7.1|"*"|ed25519:"*) ;; *) fail "no signed list of 7.1: $old_list" ;; esac
curl -fsS -d version=9.9 "$service/_control/design" >/dev/null
service_override kind=updates "body=$old_list" times=1

# Takes the offer as the user does: the tray click shows the window and the offer, the user
# clicks "Upgrade now" (40,150, 240 × 56 in the page) once the page has drawn it.
take_offer() {
  click_tray
  offer="$(wait_until 30 offer_page)" || fail "no offer page"
  button_drawn() {
    import -window "$offer" "$work/offer.png" 2>/dev/null &&
      [ "$(pixel "$work/offer.png" 60 170)" != "srgb(255,255,255)" ]
  }
  wait_until 15 button_drawn || fail "the offer page shows no button"
  click_window "$offer" 160 178
  wait_trace "main window: upgrade to 9.9 accepted" 10 || fail "pressing Upgrade now did nothing"
}

start_program 2
wait_trace "main window: connection status" 20 || fail "the program did not start"
wait_until 10 tray_has_icon || fail "no tray icon"
wait_trace "main window: upgrade offer recorded: 9.9" 30 || fail "the design's offer was not recorded"
take_offer
wait_trace "$refused" 30 || fail "the user was not told that the update could not be verified"
screenshot "$artifacts/upgrade-refused.png"
sleep 3 # anything told after the refusal would come now
[ "$(trace_count "balloon Nimbolt Update | .*could not")" = 1 ] || fail "told more than once"
[ "$(trace_count "is downloaded")" = 0 ] || fail "told that the refused update was downloaded"
[ "$(requests_to "GET /Updates/list.aspx?Magic=47&RegNum=")" = 2 ] || fail "the list was not asked for once"
[ "$(requests_to "GET /Files/")" = 0 ] || fail "files of the refused list were fetched"
[ ! -e "$marker" ] || fail "the refused update ran its installer"
kill -0 "$program" || fail "the program ended after the refusal"
grep -q "could not be verified and was not installed: the update list installs 7.1, not the offered 9.9" \
  "$work/stderr" || fail "the reason was not noted"
echo "replayed list of 7.1 for an offer of 9.9: refused before any file, told once"

# --- the genuine update afterwards installs -------------------------------------------------
stop_program
set_setting Design UpgradeCount 1 --dword
: >"$NIMBOLT_TRACE"
start_program 2
wait_trace "main window: connection status" 20 || fail "the restarted program did not start"
wait_until 10 tray_has_icon || fail "no tray icon after the restart"
wait_trace "main window: upgrade offer recorded: 9.9" 30 || fail "the restart recorded no offer"
take_offer
wait_trace "tray: balloon Nimbolt Update | Nimbolt 9.9 is downloaded. Nimbolt closes to install it." 30 ||
  fail "the genuine update was not downloaded"
wait_until 20 _gone "$program" || fail "the program did not end after the installer started"
wait "$program" 2>/dev/null || true
_session_forget "$program"
wait_until 10 has_lines "$marker" 1 || fail "the genuine installer did not run"
[ "$(requests_to "GET /Files/")" = 2 ] || fail "the files were not fetched once each"
echo "genuine list of 9.9 afterwards: installed"

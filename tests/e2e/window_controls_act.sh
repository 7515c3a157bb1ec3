#!/usr/bin/env bash
# End to end: the controls drawn on the window's skin act when a user clicks them. The menu
# button opens the menu (left click and right press), the brand logo opens its address in the
# browser, the location link opens the location dialog, the station link loads the station's
# page into the window, minimise leaves the window iconic,
# close takes it to the tray ("TaskbarOption" 2), a drag on the background moves the window
# while a drag over a control does not, and the menu's Exit ends the program.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
fake_browser

convert -size 91x34 xc:'#d02090' "$work/brand.png"
set_setting Setup ZIPCode 10001 --encoded
set_setting Options TaskbarOption 2 --dword
set_setting Design BrandImageFile "$work/brand.png"
set_setting Design BrandClickURL "http://example.com/brand?id=1"
set_setting Design StatClks "$service/station/details.aspx?id=KNYC"
service_override kind=design body=- # the service's design is refused: the stored one stays

start_program
wait_trace "main window: live data" 30
win="$(program_window)"
wait_until 10 window_is_shown "$win" || { echo "the window is not shown"; exit 1; }
screenshot "$artifacts/controls-start.png"

# The menu button: a click and a right press each open the menu; Escape closes it.
for button in 1 3; do
  click_window "$win" 737 45 "$button"
  wait_until 5 popup_menu >/dev/null || fail "button $button on the menu button opened no menu"
  xdotool key Escape
  wait_until 5 not popup_menu || fail "the menu did not close"
done
echo "menu button: menu opened by a click and by a right press"

# The brand logo opens its click address with the point inside the logo.
click_window "$win" 680 70
wait_until 5 has_lines "$work/opened" 1 || fail "the logo opened nothing"
[ "$(cat "$work/opened")" = "http://example.com/brand?id=1&x=5&y=11" ] ||
  fail "the logo opened: $(cat "$work/opened")"
echo "brand logo: opened $(cat "$work/opened")"

# A drag over the logo leaves the window where it is (and the release there clicks the logo);
# one on the background moves it.
before="$(window_position "$win")"
drag_window "$win" 680 70 740 88
wait_until 5 has_lines "$work/opened" 2 || fail "the release over the logo did nothing"
[ "$(window_position "$win")" = "$before" ] || fail "a drag over the logo moved the window"
drag_window "$win" 500 30 540 60
moved_from() { [ "$(window_position "$1")" != "$2" ]; }
wait_until 5 moved_from "$win" "$before" || fail "a drag on the background did not move the window"
echo "drag: $before -> $(window_position "$win")"

# The location link opens the location dialog.
click_window "$win" 492 112
wait_until 10 titled_window "Nimbolt Location" >/dev/null || fail "no location dialog"
screenshot "$artifacts/controls-location-dialog.png"
xdotool key Escape
wait_until 5 not titled_window "Nimbolt Location" || fail "dialog stayed open"
echo "location link: the location dialog opened"

# The station link shows the station's page inside the window.
mark="$(service_log_mark)"
click_window "$win" 248 430
station_page_asked() { service_log_since "$mark" | matches "^GET /station/details.aspx?id=KNYC"; }
wait_until 15 station_page_asked || fail "the station link loaded no page"
echo "station link: the window loaded the station page"

# Minimise leaves the window iconic; the tray brings it back.
wait_until 10 window_is_shown "$win" || fail "the window is not back after the dialog"
click_window "$win" 755 46
wait_until 10 window_is_iconic "$win" || fail "minimise: state $(window_wm_state "$win")"
echo "minimise: $(window_wm_state "$win")"
click_tray
wait_until 10 window_is_shown "$win" || fail "the tray did not bring the window back"

# Close takes the window to the tray: no window, no taskbar entry.
click_window "$win" 772 46
wait_until 10 window_is_withdrawn "$win" || fail "close: state $(window_wm_state "$win")"
echo "close: $(window_wm_state "$win")"
click_tray
wait_until 10 window_is_shown "$win" || fail "the tray did not bring the window back"

# The menu's Exit ends the program.
click_window "$win" 737 45
wait_until 5 popup_menu >/dev/null || fail "no menu"
xdotool key t
wait_until 30 _gone "$program" || fail "Exit in the menu did not end the program"
wait "$program" || true
_session_forget "$program"
grep -q "^main window: exit after" "$NIMBOLT_TRACE" || fail "no exit sequence"
echo "menu: Exit ended the program"

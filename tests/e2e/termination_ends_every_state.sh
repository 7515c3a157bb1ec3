#!/usr/bin/env bash
# End to end: a termination signal (and a second start with EXIT) ends the program in every
# state it can be in: a box of the start up (the settings cannot be opened), the first start's
# location dialog, the tray icon's menu, a dialog opened while that menu is up, the preferences,
# a fetch that hangs, an exit already waiting for one. The program goes through its own exit
# (never the forced end that is the last resort), and the dialog that was open goes with it.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service

state=""
fail_keep() {
  echo "in the state: $state"
}

fresh_settings() {
  rm -rf "$XDG_CONFIG_HOME/Nimbolt"
  : > "$NIMBOLT_TRACE"
}

# --- the states: each starts the program and brings it there --------------------------------

settings_box() {
  mkdir -p "$XDG_CONFIG_HOME/Nimbolt/user.db" # a folder where the store should be
  start_program
  wait_until 20 titled_window "Nimbolt" >/dev/null || fail "no message box"
}

first_start_dialog() {
  start_program
  wait_until 30 titled_window "Nimbolt Location" >/dev/null || fail "no location dialog"
}

tray_menu() {
  set_setting Setup ZIPCode 10001 --encoded
  start_program
  wait_trace "main window: live data .* at New York" 30 || fail "no weather"
  wait_until 10 tray_has_icon || fail "no tray icon"
  click_tray 3
  wait_until 10 popup_menu >/dev/null || fail "no menu"
}

dialog_inside_the_menu() {
  tray_menu
  # A second start asks for the location dialog while the menu's loop runs.
  "$bin/Vederiv" CL 2>>"$work/stderr"
  wait_until 20 titled_window "Nimbolt Location" >/dev/null || fail "no location dialog"
}

preferences() {
  set_setting Setup ZIPCode 10001 --encoded
  start_program
  wait_trace "main window: live data .* at New York" 30 || fail "no weather"
  "$bin/Vederiv" SP 2>>"$work/stderr"
  wait_until 20 titled_window "Nimbolt Preferences" >/dev/null || fail "no preferences"
}

hung_fetch() {
  set_setting Setup ZIPCode 10001 --encoded
  service_override kind=data hang=1 times=1
  local mark
  mark="$(service_log_mark)"
  start_program 2
  wait_until 30 _asked_for_data "$mark" || fail "no fetch" # which hangs
}

_asked_for_data() {
  service_log_since "$1" | matches "GetData60&"
}

exit_waiting_for_a_fetch() {
  hung_fetch
  "$bin/Vederiv" EXIT 2>>"$work/stderr"
  wait_trace "main window: message 32930" 20 || fail "the exit did not begin"
}

# --- the table: state, how it is ended, the program's status ---------------------------------
cases=(
  "settings_box TERM 1"
  "first_start_dialog TERM 0"
  "first_start_dialog EXIT 0"
  "tray_menu TERM 0"
  "dialog_inside_the_menu TERM 0"
  "dialog_inside_the_menu EXIT 0"
  "preferences TERM 0"
  "hung_fetch TERM 0"
  "exit_waiting_for_a_fetch TERM 0"
)
for row in "${cases[@]}"; do
  read -r state how expected <<<"$row"
  state="$state/$how"
  fresh_settings
  "${row%% *}"
  if [ "$how" = TERM ]; then
    kill -TERM "$program"
  else
    "$bin/Vederiv" EXIT 2>>"$work/stderr"
  fi
  wait_until 30 _gone "$program" || fail "still running 30 s later"
  status=0
  wait "$program" || status=$?
  _session_forget "$program"
  ! grep -q "termination: forced end" "$NIMBOLT_TRACE" || fail "its own exit did not end it"
  [ "$status" = "$expected" ] || fail "exit status $status"
  if [ "$expected" = 0 ]; then
    grep -q "main window: exit after" "$NIMBOLT_TRACE" || fail "no exit sequence"
  fi
  wait_until 10 not titled_window "Nimbolt.*" || fail "a window of the program stayed"
  echo "$state: ended (status $status)"
done

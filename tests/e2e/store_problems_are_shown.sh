#!/usr/bin/env bash
# End to end: a settings store that cannot be opened (a damaged file, a folder in its place)
# is shown to the desktop user in a message box that names the file and the reason; pressing
# Enter closes it and the program ends with status 1.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop 1280x1024x24 notray
store="$XDG_CONFIG_HOME/Nimbolt/user.db"

for damage in garbage folder; do
  rm -rf "$XDG_CONFIG_HOME/Nimbolt"
  mkdir -p "$XDG_CONFIG_HOME/Nimbolt"
  case "$damage" in
  garbage) head -c 8192 /dev/zero | tr '\0' 'g' > "$store"; reason="file is not a database" ;;
  folder) mkdir "$store"; reason="Is a directory" ;;
  esac
  : > "$NIMBOLT_TRACE"
  start_program
  box="$(wait_until 15 titled_window "Nimbolt")" || fail "no message box ($damage)"
  grep -q "store: cannot open the settings file $store: $reason" "$NIMBOLT_TRACE" ||
    fail "the box does not say why ($damage): $(cat "$NIMBOLT_TRACE")"
  screenshot "$artifacts/store-problem-$damage.png"
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  wait_until 5 window_is_active "$box" || fail "the box does not have the keyboard ($damage)"
  xdotool key Return
  wait_until 10 _gone "$program" || fail "the program did not end after the box ($damage)"
  status=0
  wait "$program" || status=$?
  _session_forget "$program"
  [ "$status" = 1 ] || fail "exit status $status ($damage)"
  echo "$damage: shown, closed with Enter, status 1"
done

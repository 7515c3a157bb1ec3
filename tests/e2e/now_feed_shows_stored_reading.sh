#!/usr/bin/env bash
# End to end: the program running against the service stores the reading it shows, and
# nimbolt-now prints it for a status bar without starting the program: waybar's JSON, a line in
# the user's format, with --follow a new line for each new reading the program stores (a change
# of place brings one), and the stale class once the service is gone.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service

fail_keep() {
  cat "$work/follow.err" 2>/dev/null || true
}

# Reads one JSON object from standard input and prints its text, tooltip and class, each on a
# line; fails unless the object has exactly the fields a waybar custom module reads.
waybar_fields() {
  python3 -c '
import json, sys
o = json.loads(sys.stdin.read())
assert isinstance(o["text"], str) and isinstance(o["tooltip"], str), o
assert o["class"] in ("normal", "warning", "stale", "offline"), o
print(o["text"]); print(o["tooltip"].replace("\n", " | ")); print(o["class"])'
}

# Before the program ever ran: nothing stored, said by the exit status, and an object a bar can
# still show.
status=0
"$bin/nimbolt-now" --json >"$work/none.json" 2>"$work/none.err" || status=$?
[ "$status" = 3 ] || fail "exit status $status with nothing stored"
[ "$(waybar_fields <"$work/none.json" | tail -n 1)" = offline ] || fail "$(cat "$work/none.json")"
echo "nothing stored: exit status 3, $(cat "$work/none.err")"

"$bin/nimbolt-now" --follow --format '{temp}{unit} {wind}' >"$work/follow" 2>"$work/follow.err" &
_session_pids+=($!)

start_program ZS 10001
wait_trace "main window: live data .* at New York" 30 || fail "no weather for 10001"

json="$("$bin/nimbolt-now" --json)" || fail "nimbolt-now --json failed with the program running"
echo "json: $json"
mapfile -t fields < <(waybar_fields <<<"$json") || fail "not waybar's JSON"
[[ "${fields[0]}" =~ ^(.+\ )?-?[0-9]+°F$ ]] || fail "text: ${fields[0]}"
[[ "${fields[1]}" == *"New York"* && "${fields[1]}" == *"Wind "* && "${fields[1]}" == *"Updated "* ]] ||
  fail "tooltip: ${fields[1]}"
[ "${fields[2]}" = normal ] || fail "class: ${fields[2]}"
# The temperature the window showed last, within the model's drift between two polls.
shown="$(sed -n 's/^main window: live data \([-0-9.]*\) at .*/\1/p' "$NIMBOLT_TRACE" | tail -n 1)"
fed="$(grep -o -- '-\?[0-9]\+°F$' <<<"${fields[0]}" | sed 's/°F$//')"
awk -v a="$shown" -v b="$fed" 'BEGIN { d = a - b; exit !(d < 2 && d > -2) }' ||
  fail "the window shows $shown, the feed $fed"
echo "waybar: text '${fields[0]}', class ${fields[2]}, the window shows $shown"

line="$("$bin/nimbolt-now" --format '{temp}{unit} {wind}')" || fail "--format failed"
[[ "$line" =~ ^-?[0-9]+°F\ [A-Z]{0,3}\ ?[0-9]*\ ?(mph)?$ ]] || [[ "$line" =~ ^-?[0-9]+°F\ Calm$ ]] ||
  fail "format line: $line"
echo "format: $line"

# --follow: the empty line of "nothing stored", then a line for each reading the program stores;
# a change of place brings one at once.
readings() { grep -c '°F' "$work/follow" 2>/dev/null || true; }
wait_until 30 test "$(readings)" -ge 1 || fail "--follow printed: $(cat "$work/follow")"
before="$(readings)"
"$bin/Vederiv" ZS 33101 2>>"$work/stderr"
wait_trace "main window: live data .* at Miami" 30 || fail "no weather for 33101"
wait_until 30 test "$(readings)" -gt "$before" || fail "--follow printed: $(cat "$work/follow")"
wait_until 30 test "$(tail -n 1 "$work/follow")" = "$("$bin/nimbolt-now" --format '{temp}{unit} {wind}')" ||
  fail "--follow's last line '$(tail -n 1 "$work/follow")' is not the stored reading"
"$bin/nimbolt-now" --json | waybar_fields | matches Miami || fail "the tooltip does not name Miami"
echo "follow: $(readings) readings so far, the last for Miami '$(tail -n 1 "$work/follow")'"

# The service goes: the program's next poll fails, and the feed says the reading is not live.
kill "$service_pid"
feed_class() { "$bin/nimbolt-now" --json 2>/dev/null | waybar_fields | tail -n 1; }
not_live() { case "$(feed_class)" in stale | offline) return 0 ;; esac; return 1; }
wait_until 90 not_live || fail "class after the service went: $(feed_class)"
echo "without the service: class $(feed_class)"
stop_program || fail "the program did not end"
echo "PASS"

#!/usr/bin/env bash
# Reliability soak of the built programs (build/bin), printed as a table with one row per round
# kind: rounds, passed, failed, worst time and notes. A failing row makes the script end with
# status 1.
#
#   scripts/soak.sh [rounds]     # rounds of the writer and start kinds (default 5) and one pass
#                                # of the whole network fault matrix (SOAK_MATRIX_ROUNDS passes)
#   scripts/soak.sh --short      # what CTest runs: two rounds of each kind, each fault once,
#                                # a start while the check hangs, and the hostile upstream briefly
#   scripts/soak.sh --long [HOURS]  # a day in the life of one running program (default 24
#                                # virtual hours, SOAK_HOUR_SECONDS each, default 150), after one
#                                # hostile round, its service answering all day from the hostile
#                                # upstream; see scripts/soak-day.sh and scripts/soak-upstream.sh
#
# Round kinds:
#   writers  two vederiv-reg processes write numbered values into one store and are killed with
#            SIGKILL after a random short time; the store must pass SQLite's integrity check and
#            hold every value whose write returned 0 before the kill
#   starts   ten simultaneous starts of Vederiv: exactly one keeps running, the others end 0;
#            then `Vederiv EXIT` ends it with status 0
#   second user  (as root; another local user is played by "nobody") an earlier run's service
#            addresses are planted in the store and that user answers on their port, and the
#            runtime folder /tmp would offer is created by that user first; the program then runs
#            its built-in service while that user floods it with 1500 connections and holds six
#            that send a byte now and then: the program runs, answers its own user at once,
#            keeps its threads and files bounded, sends nothing to the other user's port, and
#            that user can read neither the store nor the download folder
#   hostile  a page of the service in the weather-window pane opens windows (ssh:, and one
#            without a click), stores an oversized value, repeats a stored value past
#            any address and gives a false ZIP code: each is refused (seen in the trace), the
#            store is unchanged, memory stays bounded and a second start is answered
#   KIND/FAULT  the network fault matrix against vederiv-server --control: the program runs
#            offscreen, a second start every few seconds is answered in time, its memory and
#            threads stay bounded, and after the fault is cleared live data arrive again
#            within one refresh period. Faults of the live data (data, compact) begin while the
#            program runs; faults of the directory and the check begin before it starts, since
#            it asks for those at start-up.
#   hostile upstream  a service of its own takes its weather from an upstream that answers
#            every other request with values no station reports, junk, huge or cut bodies,
#            errors or stalls: the program gets live data, every full reply has a reading or
#            none (never an impossible value), and the service keeps running within its memory
#   day in the life  (--long) one program through place changes, warnings, forecasts, MyAlerts,
#            dormancy, the fault matrix, the hostile pages and a design change every virtual
#            hour: a table per hour of its memory, threads, open files and store, and the slopes
#            after the first hour against their budgets
#   updates  update tampering (full runs, or SOAK_ONLY=updates): the program runs offscreen in
#            automatic upgrade mode against lists an attacker could serve: unsigned, an older
#            signed list replayed for a newer offer, an expired one and one with a traversal name
#            (both signed with the reference service's test key, whose seed is public), and a
#            package forged to keep its CRC-16; nothing of the first four is fetched or
#            installed, the forgery is fetched again and the genuine update then installs once.
#            (A list signed with the test key against a build without any key is covered by the
#            update tests, which link that build's key.)
#
# A program that found the servers unreachable goes offline and checks again five minutes later;
# one that nobody used for a minute is dormant and asks for full data every 600 s only (this
# script never moves the mouse). A full run waits for those; --short (or SOAK_NUDGE=1) wakes the
# program with a start instead, which also brings the check forward.
#
# Environment: SOAK_BIN (default build/bin), SOAK_MATRIX_ROUNDS (default 1), SOAK_ONLY (some of
# "writers starts second-user hostile upstream matrix updates"), SOAK_UPSTREAM (hostile, the
# default of --long, or model: where the long day's service takes its weather from), SOAK_CELLS (cells of a full run's matrix:
# "check/hang data/500"), SOAK_KEEP=1 keeps the work folder. Every process the script starts is ended by its id when it
# exits.
set -uo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${SOAK_BIN:-$here/build/bin}"
# wait_until, start_service, service_log, service_override and set_setting
source "$here/tests/e2e/desktop-session.sh"
# The long mode (round_long_day)
source "$here/scripts/soak-day.sh"
# The hostile upstream (round_hostile_upstream, use_hostile_upstream)
source "$here/scripts/soak-upstream.sh"
short=0
long=0
hours=24
rounds=5
nudge="${SOAK_NUDGE:-0}"
for arg in "$@"; do
  case "$arg" in
  --short) short=1 ;;
  --long) long=1 ;;
  -h | --help)
    sed -n '2,/^set -uo/p' "$0" | sed '$d; s/^# \{0,1\}//'
    exit 0
    ;;
  *[!0-9]* | '')
    echo "soak.sh: unknown argument: $arg" >&2
    exit 2
    ;;
  *) if ((long)); then hours="$arg"; else rounds="$arg"; fi ;;
esac
done
matrix_rounds="${SOAK_MATRIX_ROUNDS:-1}"
if ((long)); then
  rounds=1
  nudge=1
  hold="${SOAK_HOLD:-20}"
  answer_limit=10000 # the machine may be busy with other work
  recovery_limit=90
elif ((short)); then
  rounds=2
  nudge=1
  hold=6             # seconds a fault lasts
  answer_limit=10000 # ms a second start may take (the machine may be busy with other work)
  recovery_limit=90  # seconds from clearing a fault to live data
else
  hold=20
  answer_limit=1000
  recovery_limit=45 # one refresh period (30 s) and the exchange
fi
rss_limit_kb=$((512 * 1024))
threads_limit=64

for program in Vederiv vederiv-reg vederiv-server; do
  [ -x "$bin/$program" ] || { echo "soak.sh: $bin/$program is missing (build first)" >&2; exit 2; }
done
command -v python3 >/dev/null || { echo "soak.sh: python3 is needed" >&2; exit 2; }
command -v curl >/dev/null || { echo "soak.sh: curl is needed" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/soak.XXXXXX")"
pids=()    # processes to end at exit
groups=()  # process groups (writers) to end at exit

cleanup() {
  local pid
  for pid in "${groups[@]}"; do kill -9 -- "-$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  for pid in "${groups[@]}"; do wait "$pid" 2>/dev/null; done
  if [ "${SOAK_KEEP:-0}" = 1 ]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

forget() {
  local pid="$1" i
  for i in "${!pids[@]}"; do [ "${pids[i]}" = "$pid" ] && unset 'pids[i]'; done
  pids=("${pids[@]}")
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

gone() { ! kill -0 "$1" 2>/dev/null; }

# Waits up to the seconds for the program to end after an EXIT hand-over; sets exit_problem to
# why not, or empty when it ended with status 0. A copy that does not end is killed. (Not run in
# a command substitution: only this shell can wait for its children.)
ended_on_exit() { # pid seconds
  local pid="$1" seconds="$2" status
  exit_problem=""
  if wait_until "$seconds" gone "$pid"; then
    wait "$pid" && status=0 || status=$?
    [ "$status" = 0 ] || exit_problem="it ended with status $status"
  else
    exit_problem="it did not end on EXIT"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  forget "$pid"
}

# A private desktop: settings, data, runtime folder and trace under the given folder.
desktop() {
  local dir="$1"
  rm -rf "$dir"
  mkdir -p "$dir/run" "$dir/config"
  chmod 700 "$dir/run"
  export XDG_CONFIG_HOME="$dir/config" XDG_CONFIG_DIRS="$dir/etc" XDG_DATA_HOME="$dir/data"
  export XDG_RUNTIME_DIR="$dir/run" NIMBOLT_TRACE="$dir/trace" QT_QPA_PLATFORM=offscreen
  unset DISPLAY WAYLAND_DISPLAY
  : >"$NIMBOLT_TRACE"
}

set_zip() {
  set_setting Setup ZIPCode "$1" --encoded
}

# --- results ------------------------------------------------------------------------------------

declare -A r_rounds r_passed r_failed r_worst r_notes
rows=()
record() { # row, passed (0/1), worst time text, note
  local row="$1"
  if [ -z "${r_rounds[$row]+x}" ]; then
    rows+=("$row")
    r_rounds[$row]=0 r_passed[$row]=0 r_failed[$row]=0 r_worst[$row]=0 r_notes[$row]=""
  fi
  r_rounds[$row]=$((r_rounds[$row] + 1))
  if [ "$2" = 1 ]; then
    r_passed[$row]=$((r_passed[$row] + 1))
  else
    r_failed[$row]=$((r_failed[$row] + 1))
  fi
  [ "$3" -gt "${r_worst[$row]}" ] && r_worst[$row]="$3"
  [ -n "$4" ] && r_notes[$row]="$4"
}

print_table() {
  local row
  printf '\n%-22s %6s %6s %6s %10s  %s\n' "round kind" rounds passed failed "worst ms" notes
  for row in "${rows[@]}"; do
    printf '%-22s %6s %6s %6s %10s  %s\n' "$row" "${r_rounds[$row]}" "${r_passed[$row]}" \
      "${r_failed[$row]}" "${r_worst[$row]}" "${r_notes[$row]}"
  done
}

# --- the reference service ----------------------------------------------------------------------

# start_service, service_log and service_override are the end-to-end harness's; the service is
# ended with the rest at exit, or stopped and started again on its port for the refused fault.
service_pid=""
service_port=0
soak_start_service() { # [port]
  start_service "${1:-0}" "${service_args[@]}" || return 1
  pids+=("$service_pid")
}
stop_service() {
  [ -n "$service_pid" ] || return 0
  kill "$service_pid" 2>/dev/null
  wait "$service_pid" 2>/dev/null
  forget "$service_pid"
  service_pid=""
}
reset_service() { curl -fsS -d '' "$service/_control/reset" >/dev/null; }

# --- writers: kill -9 mid-burst -----------------------------------------------------------------

# One writer: numbered values into its own key, each noted in its acknowledgement file once
# vederiv-reg has returned 0.
writer() {
  local n="$1" acks="$2" i
  for ((i = 1; ; i++)); do
    "$bin/vederiv-reg" set "HKCU\\Software\\Soak\\Writer$n" "v$i" "$i" --dword >/dev/null 2>&1 &&
      echo "$i" >>"$acks"
  done
}

round_writers() {
  local dir="$work/writers" w pid ms started note="" ok=1 missing check
  local -a writer_pids=()
  desktop "$dir"
  started="$(now_ms)"
  for w in 1 2; do
    : >"$dir/acks$w"
    setsid bash -c "$(declare -f writer); bin='$bin'; writer $w '$dir/acks$w'" &
    writer_pids+=($!)
    groups+=($!)
  done
  # A random short time: 0.3 to 1.3 s.
  sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
  sleep 0.3
  for pid in "${writer_pids[@]}"; do kill -9 -- "-$pid" 2>/dev/null; done
  for pid in "${writer_pids[@]}"; do
    wait "$pid" 2>/dev/null
    local i
    for i in "${!groups[@]}"; do [ "${groups[i]}" = "$pid" ] && unset 'groups[i]'; done
  done
  groups=("${groups[@]}")
  # Writers of the group may still be ending.
  sleep 0.2
  ms=$(($(now_ms) - started))
  check="$(python3 - "$XDG_CONFIG_HOME/Nimbolt/user.db" <<'PY'
import sqlite3, sys
try:
    db = sqlite3.connect(sys.argv[1])
    print(db.execute("PRAGMA integrity_check").fetchone()[0])
except Exception as error:  # a damaged file is a failed check, not a crash of the soak
    print("error: %s" % error)
PY
)"
  [ "$check" = ok ] || { ok=0; note="integrity: $check"; }
  local acked=0
  for w in 1 2; do
    "$bin/vederiv-reg" query "HKCU\\Software\\Soak\\Writer$w" >"$dir/stored$w" 2>"$dir/query.err" ||
      { [ -s "$dir/acks$w" ] && { ok=0; note="query failed: $(head -n 1 "$dir/query.err")"; }; }
    acked=$((acked + $(wc -l <"$dir/acks$w")))
    missing="$(awk -F'\t' 'NR == FNR {have[$1] = $3; next}
      have["v" $1] != $1 {n++} END {print n + 0}' "$dir/stored$w" "$dir/acks$w")"
    [ "$missing" = 0 ] || { ok=0; note="writer $w lost $missing acknowledged values"; }
  done
  [ -n "$note" ] || note="last round: $acked acknowledged writes, all present"
  record "writers kill -9" "$ok" "$ms" "$note"
}

# --- ten simultaneous starts --------------------------------------------------------------------

round_starts() {
  local dir="$work/starts" i pid ok=1 note="" running=0 ended_bad=0 started ms survivor=""
  local -a start_pids=()
  desktop "$dir"
  set_zip 10001
  started="$(now_ms)"
  for i in $(seq 1 10); do
    "$bin/Vederiv" 2>>"$dir/stderr" &
    start_pids+=($!)
    pids+=($!)
  done
  # Nine hand their start over and end; wait for that (generously: the machine may be busy).
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    running=0
    for pid in "${start_pids[@]}"; do kill -0 "$pid" 2>/dev/null && running=$((running + 1)); done
    ((running <= 1)) && break
    sleep 0.2
  done
  ms=$(($(now_ms) - started))
  for pid in "${start_pids[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      survivor="$survivor $pid"
    else
      wait "$pid"
      local status=$?
      [ "$status" = 0 ] || ended_bad=$((ended_bad + 1))
      forget "$pid"
    fi
  done
  [ "$running" = 1 ] || { ok=0; note="$running copies running"; }
  [ "$ended_bad" = 0 ] || { ok=0; note="$note; $ended_bad starts ended non-zero"; }
  "$bin/Vederiv" EXIT 2>>"$dir/stderr" || { ok=0; note="$note; EXIT failed"; }
  for pid in $survivor; do
    ended_on_exit "$pid" 40
    [ -z "$exit_problem" ] || { ok=0; note="$note; the running copy: $exit_problem"; }
  done
  ((ok)) && note="one copy ran, nine ended 0, EXIT ended it"
  if ((!ok)); then cp "$dir/stderr" "$work/starts-failure.stderr" 2>/dev/null; fi
  record "ten starts" "$ok" "$ms" "${note#; }"
}

# --- a second local user ------------------------------------------------------------------------

# What the other user runs: a server on a free port that notes every request ("serve LOG", its
# port on the first line), a flood of idle connections or connections that trickle ("flood PORT
# COUNT SECONDS", "trickle PORT COUNT SECONDS": how many the program closed, at the end).
other_user_tool() {
  cat >"$1" <<'PY'
import http.server, socket, sys, time
mode = sys.argv[1]
if mode == "serve":
    log = sys.argv[2]
    class Pages(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            open(log, "a").write(self.path + "\n")
            body = b"<a href='_BOLT_ACTION_ENTER_ZIP_=90210'>x</a>"
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        def log_message(self, *args):
            pass
    server = http.server.HTTPServer(("127.0.0.1", 0), Pages)
    print(server.server_address[1], flush=True)
    server.serve_forever()
port, count, seconds = int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
conns = []
for _ in range(count):
    try:
        conns.append(socket.create_connection(("127.0.0.1", port), timeout=5))
    except OSError:
        break
head = b"GET /connection/connectionv6.07.htm?t=1 HTTP/1.1\r\nHost: x\r\nX: "
end = time.time() + seconds
step = 0
while time.time() < end:
    if mode == "trickle":
        for c in conns:
            try:
                c.send(head[step % len(head):step % len(head) + 1])
            except OSError:
                pass
        step += 1
    time.sleep(1)
closed = 0
for c in conns:
    c.settimeout(0.05)
    try:
        closed += c.recv(1) == b""
    except socket.timeout:
        pass
    except OSError:
        closed += 1
print(len(conns), closed, flush=True)
PY
  chmod 644 "$1"
}

round_second_user() {
  local row="second user" other=nobody ok=1 note="" worst=0 pid url port
  if [ "$(id -u)" != 0 ] || ! id "$other" >/dev/null 2>&1 || ! command -v runuser >/dev/null; then
    record "$row" 1 0 "skipped: needs root, runuser and the user $other"
    return
  fi
  local dir="$work/second-user" tool="$work/other-user.py" squat_log="$work/other-user.log"
  local python=/usr/bin/python3 planted="/tmp/nimbolt-runtime-$(id -u)" planted_here=0
  desktop "$dir"
  chmod 755 "$work" "$dir" # a home others may pass through, as most are
  other_user_tool "$tool"
  : >"$squat_log" && chmod 666 "$squat_log"
  # The other user answers on a port the store names for an earlier run's service.
  runuser -u "$other" -- "$python" "$tool" serve "$squat_log" >"$work/other-user.port" 2>/dev/null &
  pids+=($!)
  local squatter=$!
  wait_until 10 test -s "$work/other-user.port"
  port="$(head -1 "$work/other-user.port")"
  set_zip 10001
  set_setting Design BottomURL "http://127.0.0.1:$port/Pages/bottom.html"
  set_setting Command GetDataURL6 "http://127.0.0.1:$port/WxDataIsapi/WxDataIsapi.cgi?GetData60&"
  # Without XDG_RUNTIME_DIR, a folder in /tmp the other user made first.
  if [ ! -e "$planted" ]; then
    runuser -u "$other" -- mkdir -m 777 "$planted" "$planted/nimbolt" && planted_here=1
  fi
  # This round's starts (the EXIT too) find the running copy without XDG_RUNTIME_DIR.
  unset XDG_RUNTIME_DIR
  export XDG_CACHE_HOME="$dir/cache"
  env -u NIMBOLT_SERVER NIMBOLT_WEATHER_SOURCE=model "$bin/Vederiv" 2>>"$dir/stderr" &
  pid=$!
  pids+=($pid)
  if ! wait_trace "main window: live data" 60 >/dev/null; then
    ok=0 note="no live data: $(tail -1 "$dir/stderr" 2>/dev/null)"
  fi
  url="$(grep -o 'embedded service: http://[0-9.:]*' "$NIMBOLT_TRACE" | head -1 | cut -d' ' -f3)"
  if ((ok)) && [ -n "$url" ]; then
    local service_port="${url##*:}" i t0 t
    runuser -u "$other" -- bash -c "ulimit -n 4096; $python $tool flood $service_port 1500 8" \
      >"$work/flood.out" 2>&1 &
    local flood=$!
    runuser -u "$other" -- "$python" "$tool" trickle "$service_port" 6 8 >"$work/trickle.out" 2>&1 &
    local trickle=$!
    pids+=("$flood" "$trickle")
    sleep 2
    for i in 1 2 3 4 5; do
      t0="$(now_ms)"
      curl -fsS -m 20 "$url/connection/connectionv6.07.htm?t=$i" >/dev/null ||
        { ok=0 note="its own request $i got no answer"; }
      t=$(($(now_ms) - t0))
      ((t > worst)) && worst=$t
      ((t > answer_limit)) && { ok=0 note="its own request took $t ms"; }
      local threads files
      threads="$(ls "/proc/$pid/task" 2>/dev/null | wc -l)"
      files="$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)"
      ((threads > threads_limit)) && { ok=0 note="$threads threads"; }
      ((files > 300)) && { ok=0 note="$files open files"; }
      sleep 1
    done
    wait "$flood" "$trickle"
    forget "$flood"
    forget "$trickle"
    read -r opened closed <"$work/flood.out" || true
    [ "${opened:-0}" = "${closed:--1}" ] || { ok=0 note="flood: $(cat "$work/flood.out")"; }
    read -r opened closed <"$work/trickle.out" || true
    [ "${opened:-0}" = "${closed:--1}" ] || { ok=0 note="trickle: $(cat "$work/trickle.out")"; }
    kill -0 "$pid" 2>/dev/null || { ok=0 note="the program ended under the flood"; }
  fi
  [ -s "$squat_log" ] && { ok=0 note="the other user's port was asked: $(head -1 "$squat_log")"; }
  local private
  for private in "$XDG_CONFIG_HOME/Nimbolt/user.db" "$XDG_DATA_HOME/nimbolt-update"; do
    [ -e "$private" ] || continue
    if runuser -u "$other" -- sh -c "cat '$private' >/dev/null 2>&1 || ls '$private' >/dev/null 2>&1"; then
      ok=0 note="the other user can read $private"
    fi
  done
  "$bin/Vederiv" EXIT 2>>"$dir/stderr"
  ended_on_exit "$pid" 40
  [ -z "$exit_problem" ] || { ok=0 note="$exit_problem"; }
  kill "$squatter" 2>/dev/null
  wait "$squatter" 2>/dev/null
  forget "$squatter"
  ((planted_here)) && rm -rf "$planted"
  ((ok)) && note="its own requests answered under the flood; the other user got nothing"
  record "$row" "$ok" "$worst" "$note"
}

# --- hostile pages ------------------------------------------------------------------------------

# A page of the program's own service, shown in the weather-window pane, that tries what pages may
# not: a window of another scheme and one without a click, an oversized value to store,
# a stored value repeated past any address, a false ZIP code. Each step is refused and leaves the
# page in place for the next.
hostile_page() {
  cat <<'PAGE'
<!DOCTYPE html><html><head><title>Hostile</title></head><body><script>
var steps = [
  function () { window.open('ssh://host.example/x'); window.open('/Pages/ad.html'); },
  function () { location.href = '?_KWS_B=' + 'B'.repeat(200000) + '_KWE_'; },
  function () { location.href = '?x=' + '$$D$$'.repeat(45); },
  function () { location.href = '?_TARGET:_BOLT_ACTION_ENTER_ZIP_=9%27%1'; },
];
steps.forEach(function (step, i) { setTimeout(step, 300 + 500 * i); });
</script></body></html>
PAGE
}

round_hostile() {
  local dir="$work/hostile" ok=1 note="" started ms pid line rss threads
  desktop "$dir"
  set_zip 10001
  set_setting Web D "$(printf 'D%.0s' {1..200})" --encoded
  # A live tab, whose live view shows the design's weather-window page.
  set_setting Design TdURL6 "$service/Pages/hostile.html"
  set_setting Design LeftNavTabCount 1 --dword
  set_setting Design TopNavTabCount 0 --dword
  set_setting Design LeftTabName0 _TAB_LIVE_
  set_setting Design LeftTabAction0 _BOLT_ACTION_LIVE_
  reset_service
  service_override kind=design body=- # the stored design (and its page) stays
  service_override kind=page "body=$(hostile_page)"
  started="$(now_ms)"
  "$bin/Vederiv" 2>>"$dir/stderr" &
  pid=$!
  pids+=("$pid")
  for line in "refused to open outside (not a web address) ssh://host.example/x" \
    "refused to open outside (no click) $service/Pages/ad.html" \
    "keyword agent: an address of 2000" \
    "keyword agent: an address past 8192 characters refused"; do
    wait_until 90 grep -qF -- "$line" "$NIMBOLT_TRACE" || {
      ok=0
      note="$note; not refused: $line"
    }
  done
  ms=$(($(now_ms) - started))
  sleep 1 # the ZIP step, the last
  [ -z "$("$bin/vederiv-reg" query 'HKCU\Software\Orvex\Vederiv\Web' B 2>/dev/null)" ] ||
    { ok=0; note="$note; the oversized value was stored"; }
  [ "$(get_setting Setup ZIPCode --decoded)" = 10001 ] || { ok=0; note="$note; the ZIP code changed"; }
  read -r rss threads < <(awk '/^VmRSS:/ {r = $2} /^Threads:/ {t = $2} END {print r + 0, t + 0}' \
    "/proc/$pid/status" 2>/dev/null)
  ((${rss:-0} <= rss_limit_kb)) || { ok=0; note="$note; ${rss} KiB"; }
  second_start >/dev/null || { ok=0; note="$note; a second start was not answered"; }
  "$bin/Vederiv" EXIT 2>>"$dir/stderr" || { ok=0; note="$note; EXIT failed"; }
  ended_on_exit "$pid" 40 >/dev/null
  [ -z "$exit_problem" ] || { ok=0; note="$note; $exit_problem"; }
  reset_service
  ((ok)) && note="every step refused, the store unchanged, ${rss} KiB"
  if ((!ok)); then cp "$NIMBOLT_TRACE" "$work/hostile-failure.trace" 2>/dev/null; fi
  record "hostile pages" "$ok" "$ms" "${note#; }"
}

# --- the network fault matrix -------------------------------------------------------------------

kinds=(data compact directory check)
faults=(refused hang slow 500 truncated 10MB garbage wrong-first)

# The normal reply of a kind, fetched from the service (for truncation and the wrong first field).
normal_reply() {
  case "$1" in
  data) curl -fsS "$service/WxDataIsapi/WxDataIsapi.cgi?GetData60&ZipCode=10001&Units=0" ;;
  compact) curl -fsS "$service/WxDataIsapi/WxDataIsapi.cgi?GetCData60&ZipCode=10001&Units=0" ;;
  directory) curl -fsS "$service/command/Commandv6.07.asp?Key=&t=1" ;;
  check) curl -fsS "$service/connection/connectionv6.07.htm?t=1" ;;
  esac
}

# Puts the fault in place (refused: the service stops).
apply_fault() {
  local kind="$1" fault="$2" reply
  case "$fault" in
  refused) stop_service ;;
  hang) service_override kind="$kind" hang=1 ;;
  slow) service_override kind="$kind" delay_ms=$((hold * 1000 + 5000)) ;;
  500) service_override kind="$kind" status=500 body="<html><body>Internal Server Error</body></html>" ;;
  truncated)
    reply="$(normal_reply "$kind")"
    service_override kind="$kind" truncate=$((${#reply} / 2))
    ;;
  10MB) service_override kind="$kind" body="$(printf '%01024d' 7)" repeat=10240 ;;
  garbage)
    # Random bytes; a form carries at most 8 kB, so 2 kB of them (up to three times that encoded).
    head -c 2048 /dev/urandom >"$work/garbage"
    service_override kind="$kind" body@"$work/garbage"
    ;;
  wrong-first)
    reply="$(normal_reply "$kind")"
    service_override kind="$kind" body="9${reply}"
    ;;
  esac
}

clear_fault() {
  if [ "$1" = refused ]; then
    soak_start_service "$service_port"
  else
    reset_service
  fi
}

# Memory (kB) and thread count of a process: "rss threads".
usage() {
  awk '/^VmRSS:/ {r = $2} /^Threads:/ {t = $2} END {print r + 0, t + 0}' "/proc/$1/status" 2>/dev/null
}

# The last line of the trace that matches the pattern (grep's basic syntax).
last_trace_line() {
  grep -- "$1" "$NIMBOLT_TRACE" | tail -n 1
}

# A second start, timed (ms); fails when it does not end 0.
second_start() {
  local started status
  started="$(now_ms)"
  timeout 30 "$bin/Vederiv" 2>>"$dir/stderr"
  status=$?
  echo $(($(now_ms) - started))
  return "$status"
}

round_fault() {
  local kind="$1" fault="$2" ok=1 note="" worst=0 max_rss=0 max_threads=0 ms u rss threads
  local program="" cleared marks recovery="" end
  dir="$work/fault"
  desktop "$dir"
  [ -n "$service_pid" ] || soak_start_service || return 1
  reset_service
  set_zip 10001
  local at_start=0
  case "$kind" in directory | check) at_start=1 ;; esac
  if ((at_start)) && ! apply_fault "$kind" "$fault"; then
    ok=0
    note="the fault could not be set"
  fi
  "$bin/Vederiv" 2>>"$dir/stderr" &
  program=$!
  pids+=("$program")
  if ((!at_start)); then
    # The fault begins once live data flow (the poll loop and the full request both run).
    if ! wait_until 60 grep -q "main window: live data" "$NIMBOLT_TRACE"; then
      ok=0
      note="no live data before the fault"
    fi
    apply_fault "$kind" "$fault" || { ok=0; note="the fault could not be set"; }
  else
    wait_until 30 grep -q "instance: serving" "$NIMBOLT_TRACE" || { ok=0; note="no start"; }
  fi
  end=$((SECONDS + hold))
  while ((SECONDS < end)); do
    if ms="$(second_start)"; then
      ((ms > worst)) && worst=$ms
      ((ms > answer_limit)) && { ok=0; note="a second start took $ms ms"; }
    else
      ok=0
      note="a second start failed after ${ms} ms"
    fi
    if u="$(usage "$program")" && [ -n "$u" ]; then
      rss="${u% *}" threads="${u#* }"
      ((rss > max_rss)) && max_rss=$rss
      ((threads > max_threads)) && max_threads=$threads
    fi
    sleep 2
  done
  if gone "$program"; then
    ok=0
    note="the program ended during the fault"
  fi
  ((max_rss > rss_limit_kb)) && { ok=0; note="memory grew to $((max_rss / 1024)) MB"; }
  ((max_threads > threads_limit)) && { ok=0; note="$max_threads threads"; }
  # Cleared: live data arrive again, fetched after the fault (the log was cleared with it).
  marks="$(wc -l <"$NIMBOLT_TRACE")"
  cleared="$(now_ms)"
  clear_fault "$fault"
  recovered() {
    tail -n +"$((marks + 1))" "$NIMBOLT_TRACE" | matches "main window: live data" &&
      service_log | matches "GetC\?Data60&"
  }
  # An online program whose window is in use has live data within a few seconds. Otherwise its
  # state, read from the trace once it has taken the clearing in, sets the wait:
  #   offline  its check failed: the next check comes five minutes later, and by then it is
  #            dormant as well;
  #   dormant  nobody moved the mouse over the window for the design's minute (this script
  #            never does): full requests only, one per inactive period (600 s).
  # A start shows the window, which wakes the program and brings the check forward
  # (SOAK_NUDGE=1, --short).
  local limit="$recovery_limit" how="" state=""
  if ! wait_until 5 recovered; then
    [ "$(last_trace_line "main window: connection status")" = \
      "main window: connection status -9" ] && state="offline"
    [ "$(last_trace_line "main window: \(dormant\|awake\)")" = "main window: dormant" ] &&
      state="${state:+$state, }dormant"
    if [ -n "$state" ] && ((nudge)); then
      second_start >/dev/null
      how=" ($state: a start woke it)"
    elif [ -n "$state" ]; then
      case "$state" in
      offline*) limit=$((300 + 600 + recovery_limit)) ;;
      *) limit=$((600 + recovery_limit)) ;;
      esac
      how=" ($state: waited for its next check and refresh)"
    fi
  fi
  if wait_until "$limit" recovered; then
    recovery="$(($(now_ms) - cleared))"
  else
    ok=0
    note="no live data $limit s after the fault was cleared$how"
  fi
  "$bin/Vederiv" EXIT 2>>"$dir/stderr"
  ended_on_exit "$program" 60
  [ -z "$exit_problem" ] || { ok=0; note="$exit_problem"; }
  local row="$kind/$fault"
  local base="rss ${max_rss_seen[$row]:-0} kB"
  ((max_rss > ${max_rss_seen[$row]:-0})) && max_rss_seen[$row]=$max_rss
  ((max_threads > ${max_threads_seen[$row]:-0})) && max_threads_seen[$row]=$max_threads
  [ -n "$recovery" ] && ((recovery > ${max_recovery_seen[$row]:-0})) &&
    max_recovery_seen[$row]=$recovery
  base="max rss $((${max_rss_seen[$row]} / 1024)) MB, threads ${max_threads_seen[$row]}"
  base="$base, recovery ${max_recovery_seen[$row]:-none} ms$how"
  if ((!ok)); then
    cp "$dir/stderr" "$work/$kind-$fault.stderr" 2>/dev/null
    cp "$NIMBOLT_TRACE" "$work/$kind-$fault.trace" 2>/dev/null
  fi
  record "$row" "$ok" "$worst" "$base${note:+; $note}"
}
declare -A max_rss_seen max_threads_seen max_recovery_seen

# --- update tampering ---------------------------------------------------------------------------

# Signs a list text the way the reference service does, with its test key: the text followed by
# "ed25519:SIGNATURE|".
sign_list() {
  local seed
  seed="$(grep -o '0x[0-9a-f][0-9a-f]' "$here/server/update/UpdateSigningKey.cpp" | sed 's/0x//' |
    tr -d '\n')"
  python3 -c 'import sys,binascii;sys.stdout.buffer.write(binascii.unhexlify(sys.argv[1]))' \
    "302e020100300506032b657004220420$seed" >"$work/test-key.der"
  printf '%s' "$1" >"$work/list-text"
  printf '%sed25519:%s|' "$1" "$(openssl pkeyutl -sign -inkey "$work/test-key.der" -keyform DER \
    -rawin -in "$work/list-text" | python3 -c 'import sys;print(sys.stdin.buffer.read().hex())')"
}

# The package with one byte changed and three more chosen so that its CRC-16/ARC still matches.
forged_package() {
  curl -fsS "$service/Files/nimbolt-7.1.dat" | python3 -c '
import itertools, string, sys
def crc(data, c=0):
    for b in data:
        c ^= b
        for _ in range(8):
            c = (c >> 1) ^ 0xA001 if c & 1 else c >> 1
    return c
data = bytearray(sys.stdin.buffer.read())
wanted = crc(data)
data[-4] = ord("A") if data[-4] != ord("A") else ord("B")
prefix = crc(data[:-3])
for tail in itertools.product((string.ascii_letters + string.digits).encode(), repeat=3):
    if crc(bytes(tail), prefix) == wanted:
        data[-3:] = bytes(tail)
        break
sys.stdout.buffer.write(data)'
}

lines_of() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
program_requests_at_least() { # pattern count (requests after $mark)
  [ "$(service_log_since "$mark" | grep -c "$1")" -ge "$2" ]
}

# One case: the program upgrades by itself to the design's version while the service serves what
# the case sets up; `expect` is what must follow.
round_update() { # case
  local name="$1" dir="$work/updates" started ms ok=1 note="" marker list unsigned mark
  desktop "$dir"
  set_zip 10001
  reset_service
  marker="$XDG_DATA_HOME/nimbolt-update/installer-ran.txt"
  curl -fsS -d version=7.1 -d upgrade_mode=1 "$service/_control/design" >/dev/null
  list="$(curl -fsS "$service/Updates/list.aspx?Magic=47&RegNum=0")"
  unsigned="${list%%ed25519:*}"
  case "$name" in
  unsigned) service_override kind=updates "body=$unsigned" ;;
  replayed)
    curl -fsS -d version=9.9 -d upgrade_mode=1 "$service/_control/design" >/dev/null
    service_override kind=updates "body=$list"
    ;;
  expired)
    service_override kind=updates \
      "body=$(sign_list "$(sed 's/|expires:[0-9]*|/|expires:1000000000|/' <<<"$unsigned")")"
    ;;
  traversal)
    service_override kind=updates \
      "body=$(sign_list "${unsigned/\/Files\/nimbolt-setup|/\/Files\/..|}")"
    ;;
  forged) service_override kind=file "body=$(forged_package)" times=1 ;;
  esac
  mark="$(service_log_mark)" # the program's requests follow
  started="$(now_ms)"
  "$bin/Vederiv" 2>>"$dir/stderr" &
  local pid=$!
  pids+=("$pid")
  case "$name" in
  unsigned | replayed | expired)
    wait_until 240 grep -q "could not be verified and was not installed" "$dir/stderr" ||
      { ok=0; note="$name: not refused"; }
    ;;
  traversal)
    # A list that does not parse is asked for again a minute later; by then nothing came of it.
    wait_until 240 program_requests_at_least '^GET /Updates/' 2 ||
      { ok=0; note="$name: the list was not asked for again"; }
    ;;
  forged)
    wait_until 600 gone "$pid" || { ok=0; note="$name: the genuine update did not end the program"; }
    ;;
  esac
  ms=$(($(now_ms) - started))
  local files
  files="$(service_log_since "$mark" | grep -c '^GET /Files/' || true)"
  if [ "$name" = forged ]; then
    ended_on_exit "$pid" 5
    [ "$(lines_of "$marker")" = 1 ] || { ok=0; note="$note; the genuine installer ran $(lines_of "$marker") times"; }
    [ "$files" = 3 ] || { ok=0; note="$note; $files file requests, not 3 (the forgery fetched again)"; }
    cmp -s "$XDG_DATA_HOME/nimbolt-update/nimbolt-7.1.dat" <(curl -fsS "$service/Files/nimbolt-7.1.dat") ||
      { ok=0; note="$note; the package on disk is not the genuine one"; }
  else
    [ "$files" = 0 ] || { ok=0; note="$note; $name: $files files fetched"; }
    [ ! -e "$marker" ] || { ok=0; note="$note; $name: an installer ran"; }
    "$bin/Vederiv" EXIT 2>>"$dir/stderr" || true
    ended_on_exit "$pid" 40
    [ -z "$exit_problem" ] || { ok=0; note="$note; $name: $exit_problem"; }
  fi
  ((ok)) && note="unsigned, replayed, expired, traversal: nothing fetched or run; forged: fetched again, genuine installed once"
  if ((!ok)); then
    cp "$dir/stderr" "$work/update-$name.stderr" 2>/dev/null
    cp "$NIMBOLT_TRACE" "$work/update-$name.trace" 2>/dev/null
  fi
  record "update tampering" "$ok" "$ms" "${note#; }"
}

# --- run ----------------------------------------------------------------------------------------

if ((long)); then
  echo "soak: a day of $hours virtual hours, ${SOAK_HOUR_SECONDS:-150} s each" \
    "(fault $hold s, second start within $answer_limit ms, recovery within $recovery_limit s)"
else
  echo "soak: $rounds rounds of writers and starts, $matrix_rounds pass(es) of the fault matrix" \
    "(fault $hold s, second start within $answer_limit ms, recovery within $recovery_limit s)"
fi
# The update rounds take minutes (the upgrade goes at one step a minute): full runs only.
if ((long)); then only="${SOAK_ONLY:-hostile day}"; elif ((short)); then only="${SOAK_ONLY:-writers starts second-user hostile upstream matrix}"; else only="${SOAK_ONLY:-writers starts second-user hostile upstream matrix updates}"; fi
if [[ " $only " == *" writers "* ]]; then
  for ((round = 1; round <= rounds; round++)); do round_writers; done
fi
if [[ " $only " == *" upstream "* ]]; then
  round_hostile_upstream
fi
if ((long)) && [ "${SOAK_UPSTREAM:-hostile}" = hostile ]; then
  use_hostile_upstream || exit 1
  echo "soak: the service answers from the hostile upstream $upstream"
fi
soak_start_service || exit 1
if [[ " $only " == *" starts "* ]]; then
  for ((round = 1; round <= rounds; round++)); do round_starts; done
fi
if [[ " $only " == *" second-user "* ]]; then
  round_second_user
fi
if [[ " $only " == *" hostile "* ]]; then
  for ((round = 1; round <= rounds; round++)); do round_hostile; done
fi
if [[ " $only " == *" day "* ]]; then
  round_long_day "$hours"
fi
[[ " $only " == *" matrix "* ]] || matrix_rounds=0
for ((pass = 1; pass <= matrix_rounds; pass++)); do
  if ((short)); then
    # Each fault once, the kinds taking turns.
    for i in "${!faults[@]}"; do
      round_fault "${kinds[i % ${#kinds[@]}]}" "${faults[i]}"
      echo "  ${kinds[i % ${#kinds[@]}]}/${faults[i]} done"
    done
    # A start while the check hangs: the check fails once released, then the program is offline.
    round_fault check hang
    echo "  check/hang done"
  else
    for kind in "${kinds[@]}"; do
      for fault in "${faults[@]}"; do
        [ -z "${SOAK_CELLS:-}" ] || [[ " $SOAK_CELLS " == *" $kind/$fault "* ]] || continue
        round_fault "$kind" "$fault"
        echo "  $kind/$fault done"
      done
    done
  fi
done
if [[ " $only " == *" updates "* ]]; then
  for name in unsigned replayed expired traversal forged; do
    round_update "$name"
    echo "  update tampering: $name done"
  done
fi
stop_service

print_table
failed=0
for row in "${rows[@]}"; do
  ((r_failed[$row] > 0)) && failed=1
done
if ((failed)); then
  SOAK_KEEP=1
  echo "soak: FAILED (see the rows above)"
  exit 1
fi
echo "soak: all rows passed"

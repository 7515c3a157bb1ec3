# The long mode of scripts/soak.sh (sourced by it, using its helpers): a day in the life of one
# running program, compressed.
#
# Compressed real time: the program runs on its own clock, as a user's does (its periods are not
# changed); what a day brings comes faster. Each virtual hour lasts SOAK_HOUR_SECONDS of real
# time (default 150: a day in an hour) and brings, in order:
#   - one cell of the network fault matrix for SOAK_HOLD seconds (default 20), with a second
#     start every few seconds meanwhile; once cleared, live data must come again (a start wakes a
#     program that went offline or dormant, as --short does). The cells go round the kinds and
#     shift their fault every eight hours (24 different cells in a day); the directory is asked
#     for at start only, so a running program meets its faults only as the others' ("asked 0"),
#   - a design change (the service's skin turns between "default" and "dusk"),
#   - warnings in force (a new one in odd hours, none in even ones; the service sends them every
#     10 s instead of every minute), a forecast that changes (pictures to download every third
#     hour) and a MyAlerts threshold that is crossed in odd hours and not in even ones,
#   - in odd hours the hostile upstream's pages: every page of the service tries what pages may
#     not (windows of other schemes and without a click, an oversized value to store, a stored
#     value repeated past any address, a false ZIP code), reloading itself as it goes,
#   - a place change by a second start ("ZS"), which shows the window and asks for the new
#     design: live data for the new place must follow,
#   - and then quiet for the rest of the hour, in which the program goes dormant.
# At each hour's end the program is sampled: its RSS, threads and open files, the PSS of it and
# its children (the web engine's) and how many they are, the size of the store on disk and of
# the data folder. The table prints one row per hour (the second starts' worst time, the live
# data that came, what was seen in the trace), then the slopes from the second hour on against
# their budgets: RSS, PSS and its anonymous part under 1 MiB per hour (PSS follows the other
# processes of the machine too, see day_sample; its anonymous part is the program's alone),
# threads and open files under 0.25 per hour (none gained over a day), the store under 16 KiB
# per hour and 1 MiB in all.

day_places=(10001 60601 90012 30303 80202 33131)
day_hour_seconds="${SOAK_HOUR_SECONDS:-150}"
day_hold="${SOAK_HOLD:-20}"

# The process and every process below it.
day_tree() {
  local pid=$1 child
  echo "$pid"
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do day_tree "$child"; done
}

# "rss_kib threads files pss_kib processes anon_kib": RSS, threads and open files of the program,
# the PSS of it and its children (the web engine's), how many they are, and the part of that PSS
# that is anonymous memory. The rest maps files (the web engine's libraries, 150 MiB and more)
# whose pages are shared with every other process that maps them: on a machine where other
# programs start and end it moves by tens of MiB within minutes while the program does nothing.
day_sample() {
  local pid="$1" p rss threads files pss=0 procs=0 anon=0
  rss="$(awk '/^VmRSS:/ {print $2 + 0}' "/proc/$pid/status" 2>/dev/null)"
  threads="$(ls "/proc/$pid/task" 2>/dev/null | wc -l)"
  files="$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)"
  for p in $(day_tree "$pid"); do
    pss=$((pss + $(awk '/^Pss:/ {s += $2} END {print s + 0}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)))
    anon=$((anon + $(awk '/^Pss_Anon:/ {s += $2} END {print s + 0}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)))
    procs=$((procs + 1))
  done
  echo "${rss:-0} $threads $files $pss $procs $anon"
}

# The store's files on disk (the database and its log), KiB.
day_store_kib() {
  local total=0 f
  for f in "$XDG_CONFIG_HOME/Nimbolt/user.db"{,-wal,-shm,-journal}; do
    [ -f "$f" ] && total=$((total + $(stat -c %s "$f")))
  done
  echo $(((total + 1023) / 1024))
}

day_control() { curl -fsS -d "$2" "$service/_control/$1" >/dev/null; }

# The fault matrix cell of hour index i (0-based): the kinds take turns, and the faults shift by
# one every eight hours, so a day meets 24 different cells.
day_cell() {
  local i="$1"
  echo "${kinds[i % ${#kinds[@]}]} ${faults[(i + i / 8) % ${#faults[@]}]}"
}

# Trace lines after the first `mark` lines that match the pattern.
day_trace_since() { tail -n +"$(($1 + 1))" "$NIMBOLT_TRACE" | grep -c -- "$2"; }

round_long_day() {
  local hours="$1" dir="$work/day" pid h ok_all=1 worst_all=0
  local -a samples=()
  dir="$work/day"
  desktop "$dir"
  [ -n "$service_pid" ] || soak_start_service || return 1
  reset_service
  set_zip 10001
  set_setting Local Mon2 1 --dword
  "$bin/Vederiv" 2>>"$dir/stderr" &
  pid=$!
  pids+=("$pid")
  if ! wait_until 90 grep -q "main window: live data" "$NIMBOLT_TRACE"; then
    record "day in the life" 0 0 "no live data at the start"
    return
  fi
  printf '\n%4s %7s %7s %5s %7s %9s %5s %7s %7s %8s %5s  %s\n' hour "RSS MiB" threads files \
    "PSS MiB" "anon MiB" procs "store K" "data K" "answer" live notes
  for ((h = 1; h <= hours; h++)); do
    local began=$SECONDS ok=1 note="" worst=0 ms zip mark kind fault cell
    zip="${day_places[(h - 1) % ${#day_places[@]}]}"
    read -r kind fault < <(day_cell $((h - 1)))
    cell="$kind/$fault"
    mark="$(wc -l <"$NIMBOLT_TRACE")"
    [ -n "$service_pid" ] || soak_start_service "$service_port"
    reset_service
    # The fault, with a second start every few seconds.
    apply_fault "$kind" "$fault" || { ok=0 note="$note; $cell could not be set"; }
    local end=$((SECONDS + day_hold)) asked=0
    while ((SECONDS < end)); do
      if ms="$(second_start)"; then
        ((ms > worst)) && worst=$ms
        ((ms > answer_limit)) && { ok=0 note="$note; a start took $ms ms"; }
      else
        ok=0 note="$note; a start failed after $ms ms"
      fi
      sleep 4
    done
    gone "$pid" && { ok=0 note="$note; the program ended during $cell"; }
    [ "$fault" = refused ] || asked="$(service_log | grep -c "$(day_kind_pattern "$kind")")"
    # Cleared: live data again (a start wakes an offline or dormant program).
    local cleared_mark; cleared_mark="$(wc -l <"$NIMBOLT_TRACE")"
    clear_fault "$fault"
    reset_service
    day_recovered() { [ "$(day_trace_since "$cleared_mark" "main window: live data")" -gt 0 ]; }
    if ! wait_until 5 day_recovered; then
      second_start >/dev/null
      wait_until "$recovery_limit" day_recovered || { ok=0 note="$note; no live data after $cell"; }
    fi
    # What the hour brings, then the place change that shows it.
    local place_mark; place_mark="$(wc -l <"$NIMBOLT_TRACE")"
    day_control design "skin=$([ $((h % 2)) = 1 ] && echo dusk || echo default)"
    if ((h % 2)); then
      day_control warnings "list=$((9000 + h)):181:$((day_hour_seconds * 2))&interval=10"
      service_override kind=page "body=$(hostile_page)"
      set_setting Local Max2 "-100.000000"
    else
      day_control warnings "clear=1"
      set_setting Local Max2 "200.000000"
    fi
    day_control forecast "change=1"
    ((h % 3)) || day_control forecast "codes=158,2,37"
    local started; started="$(now_ms)"
    if timeout 30 "$bin/Vederiv" ZS "$zip" 2>>"$dir/stderr"; then
      ms=$(($(now_ms) - started))
      ((ms > worst)) && worst=$ms
    else
      ok=0 note="$note; the place change was not answered"
    fi
    day_has_live() { [ "$(day_trace_since "$place_mark" "main window: live data")" -gt 0 ]; }
    wait_until 60 day_has_live || { ok=0 note="$note; no live data for $zip"; }
    # The rest of the hour is quiet.
    while ((SECONDS - began < day_hour_seconds)); do
      gone "$pid" && break
      sleep 2
    done
    if gone "$pid"; then
      ok=0 note="$note; the program ended"
      record "day in the life" 0 "$worst" "${note#; }"
      return
    fi
    [ "$(get_setting Setup ZIPCode --decoded)" = "$zip" ] || { ok=0 note="$note; the ZIP code is not $zip"; }
    [ -z "$("$bin/vederiv-reg" query 'HKCU\Software\Orvex\Vederiv\Web' B 2>/dev/null)" ] ||
      { ok=0 note="$note; a page's oversized value was stored"; }
    local rss pss threads files procs anon store data_kib live
    read -r rss threads files pss procs anon < <(day_sample "$pid")
    store="$(day_store_kib)"
    data_kib="$(du -sk "$XDG_DATA_HOME" 2>/dev/null | cut -f1)"
    live="$(day_trace_since "$mark" "main window: live data")"
    local seen=""
    [ "$(service_log | grep -c GetDesign60)" -gt 0 ] && seen="$seen design,"
    [ "$(day_trace_since "$mark" "main window: dormant")" -gt 0 ] && seen="$seen dormant,"
    [ "$(day_trace_since "$mark" "tray: warning flash started")" -gt 0 ] && seen="$seen warning,"
    [ "$(day_trace_since "$mark" "main window: forecast")" -gt 0 ] && seen="$seen forecast,"
    [ "$(day_trace_since "$mark" "MyAlerts")" -gt 0 ] && seen="$seen MyAlerts,"
    [ "$(day_trace_since "$mark" "refused")" -gt 0 ] && seen="$seen pages refused,"
    seen="${seen%,}"
    printf '%4s %7s %7s %5s %7s %9s %5s %7s %7s %6sms %5s  %s\n' "$h" "$((rss / 1024))" "$threads" \
      "$files" "$((pss / 1024))" "$((anon / 1024))" "$procs" "$store" "${data_kib:-0}" "$worst" "$live" \
      "$zip $cell (asked $asked);$seen${note:+; FAILED:$note}"
    samples+=("$h $rss $threads $files $pss $store $anon")
    ((ok)) || ok_all=0
    ((worst > worst_all)) && worst_all=$worst
  done
  "$bin/Vederiv" EXIT 2>>"$dir/stderr"
  ended_on_exit "$pid" 60
  local end_note=""
  [ -z "$exit_problem" ] || { ok_all=0; end_note="; $exit_problem"; }
  printf '%s\n' "${samples[@]}" >"$work/day-samples"
  local verdicts
  verdicts="$(day_slopes "$work/day-samples")"
  echo "$verdicts"
  grep -q OVER <<<"$verdicts" && ok_all=0
  if ((!ok_all)); then
    cp "$dir/stderr" "$work/day.stderr" 2>/dev/null
    cp "$NIMBOLT_TRACE" "$work/day.trace" 2>/dev/null
  fi
  record "day in the life" "$ok_all" "$worst_all" \
    "$hours hours of $day_hour_seconds s$( ((ok_all)) && echo ", every hour passed, flat")$end_note"
}

# The service log's lines of a kind of request.
day_kind_pattern() {
  case "$1" in
  data) echo "GetData60&" ;;
  compact) echo "GetCData60&" ;;
  directory) echo "^GET /command/" ;;
  check) echo "^GET /connection/" ;;
  esac
}

# Least-squares slopes per hour of the samples from the second hour on, each against its budget.
day_slopes() {
  awk '$1 >= 2 {
      n++; x = $1; sx += x; sxx += x * x
      for (c = 2; c <= 7; c++) { sy[c] += $c; sxy[c] += x * $c }
      if ($6 > store_max) store_max = $6
    }
    function slope(c) { return (n * sxy[c] - sx * sy[c]) / (n * sxx - sx * sx) }
    function line(name, value, unit, budget) {
      printf "slope %-8s %+9.3f %s/hour   budget < %s: %s\n", name, value, unit, budget,
        (value < budget ? "within" : "OVER")
    }
    END {
      if (n < 2) { print "slopes: fewer than three hours, none computed"; exit }
      line("RSS", slope(2) / 1024, "MiB", 1)
      line("threads", slope(3), "", 0.25)
      line("files", slope(4), "", 0.25)
      line("PSS", slope(5) / 1024, "MiB", 1)
      line("PSS anon", slope(7) / 1024, "MiB", 1)
      line("store", slope(6), "KiB", 16)
      printf "store at most %d KiB   budget < 1024: %s\n", store_max, (store_max < 1024 ? "within" : "OVER")
    }' "$1"
}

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
#   - in odd hours the hostile pages: every page of the service tries what pages may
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
#
# With the hostile upstream (SOAK_UPSTREAM=hostile, the default; see scripts/soak-upstream.sh)
# the service answers all day from it, and in each hour's quiet part it is asked every ten
# seconds about another place (none of them shows an impossible value, each request is
# answered). Every hour checks that the service still runs (a restart
# is the refused fault's own, nothing else) and that a place change whose observation the
# upstream answered well shows a reading; the table adds the service's RSS, threads, open files
# and cache folder and what the upstream served (good/hostile), and its slopes are printed with
# the same budgets (the cache folder: under 1 MiB per hour and within its 64 MiB limit). The
# service's slopes leave out the first hour after each of its starts.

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
  local hostile_upstream=0 service_segment=0 sampled_service="" service_crashes=0
  local -a service_samples=()
  [ -n "$upstream" ] && hostile_upstream=1
  printf '\n%4s %7s %7s %5s %7s %9s %5s %7s %7s %8s %5s' hour "RSS MiB" threads files \
    "PSS MiB" "anon MiB" procs "store K" "data K" "answer" live
  ((hostile_upstream)) && printf ' %5s %7s %7s %5s %7s %9s' read "svc MiB" "svc thr" "svc f" \
    "cache K" "up g/h"
  printf '  %s\n' notes
  for ((h = 1; h <= hours; h++)); do
    local began=$SECONDS ok=1 note="" worst=0 ms zip mark kind fault cell
    zip="${day_places[(h - 1) % ${#day_places[@]}]}"
    read -r kind fault < <(day_cell $((h - 1)))
    cell="$kind/$fault"
    mark="$(wc -l <"$NIMBOLT_TRACE")"
    local up_mark=0
    ((hostile_upstream)) && up_mark="$(upstream_mark)"
    # A service that ended by itself is a failure (and is started again for the rest of the day).
    check_service
    if [ -n "$service_pid" ] && [ -n "$service_problem" ]; then
      ok=0 note="$note; $service_problem"
      service_crashes=$((service_crashes + 1))
      cp "$work/service.err" "$work/service-ended-$h.err" 2>/dev/null
      forget "$service_pid"
      service_pid=""
    fi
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
    # An observation the upstream answered well reaches the window as a reading.
    if ((hostile_upstream)) && [ "$(upstream_last_observation "$up_mark" "$zip")" = usable ]; then
      day_has_reading() {
        [ "$(day_trace_since "$place_mark" "main window: live data -\?[0-9]")" -gt 0 ]
      }
      wait_until 60 day_has_reading || { ok=0 note="$note; a good observation for $zip was not shown"; }
    fi
    # The rest of the hour is quiet for the program; with the hostile upstream the service is
    # asked about other places every ten seconds meanwhile.
    local pokes=0 poke_readings=0 next_poke=$SECONDS
    while ((SECONDS - began < day_hour_seconds)); do
      gone "$pid" && break
      if ((hostile_upstream && SECONDS >= next_poke)); then
        next_poke=$((SECONDS + 10))
        poke_next_place
        pokes=$((pokes + 1))
        [ "$poke_answer" = reading ] && poke_readings=$((poke_readings + 1))
        [ -z "$poke_problem" ] || { ok=0 note="$note; $poke_problem"; }
      fi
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
    printf '%4s %7s %7s %5s %7s %9s %5s %7s %7s %6sms %5s' "$h" "$((rss / 1024))" "$threads" \
      "$files" "$((pss / 1024))" "$((anon / 1024))" "$procs" "$store" "${data_kib:-0}" "$worst" \
      "$live"
    if ((hostile_upstream)); then
      local read_live s_rss s_threads s_files s_store good bad
      check_service
      if [ -n "$service_problem" ]; then
        ok=0 note="$note; $service_problem"
        service_crashes=$((service_crashes + 1))
        cp "$work/service.err" "$work/service-ended-$h.err" 2>/dev/null
        forget "$service_pid"
        service_pid="" # started again at the next hour
      fi
      read_live="$(day_trace_since "$mark" "main window: live data -\?[0-9]")"
      read -r s_rss s_threads s_files < <(service_sample "$service_pid")
      s_store="$(service_store_kib)"
      read -r good bad < <(upstream_counts "$up_mark")
      # A new service (the refused fault's restart) starts a segment of its own.
      [ "$service_pid" = "$sampled_service" ] || service_segment=$((service_segment + 1))
      sampled_service="$service_pid"
      service_samples+=("$h $service_segment $s_rss $s_threads $s_files $s_store")
      printf ' %5s %7s %7s %5s %7s %9s' "$read_live" "$((s_rss / 1024))" "$s_threads" "$s_files" \
        "$s_store" "$good/$bad"
    fi
    ((hostile_upstream)) && seen="$seen; other places $poke_readings/$pokes with a reading"
    printf '  %s\n' "$zip $cell (asked $asked);$seen${note:+; FAILED:$note}"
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
  if ((hostile_upstream)); then
    printf '%s\n' "${service_samples[@]}" >"$work/day-service-samples"
    verdicts="$(day_service_slopes "$work/day-service-samples")"
    echo "$verdicts"
    echo "service: $service_segment start(s) (the refused fault's restarts), $service_crashes ended by itself;" \
      "upstream: $(upstream_counts 0 | awk '{print $1 " good and " $2 " hostile replies"}')"
    upstream_served | awk -F'\t' '{n[$2]++} END {for (v in n) printf "  %s %d;", v, n[v]; print ""}' |
      fold -s -w 100
    ((service_crashes == 0)) || ok_all=0
    grep -q OVER <<<"$verdicts" && ok_all=0
  fi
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

# The service's slopes per hour: least squares within each of its runs (a restart by the refused
# fault starts a new one), leaving out each run's first hour; against the program's budgets, and
# its cache folder within its limit. Samples: "hour run rss_kib threads files cache_kib".
day_service_slopes() {
  awk '{
      if (!($2 in seen)) { seen[$2] = 1; next } # the first hour of a run
      r = $2; n[r]++; sx[r] += $1; sxx[r] += $1 * $1
      for (c = 3; c <= 6; c++) { sy[r, c] += $c; sxy[r, c] += $1 * $c }
      if ($6 > cache_max) cache_max = $6
      total++
    }
    function slope(c,   r, num, den) {
      for (r in n) {
        num += sxy[r, c] - sx[r] * sy[r, c] / n[r]
        den += sxx[r] - sx[r] * sx[r] / n[r]
      }
      return den > 0 ? num / den : 0
    }
    function line(name, value, unit, budget) {
      printf "slope service %-8s %+9.3f %s/hour   budget < %s: %s\n", name, value, unit, budget,
        (value < budget ? "within" : "OVER")
    }
    END {
      if (total < 3) { print "service slopes: fewer than three hours, none computed"; exit }
      line("RSS", slope(3) / 1024, "MiB", 1)
      line("threads", slope(4), "", 0.25)
      line("files", slope(5), "", 0.25)
      line("cache", slope(6) / 1024, "MiB", 1)
      printf "service cache at most %d KiB   budget < 65536: %s\n", cache_max,
        (cache_max < 65536 ? "within" : "OVER")
    }' "$1"
}

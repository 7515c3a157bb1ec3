# The hostile upstream of scripts/soak.sh (sourced by it, using its helpers): the service the
# program runs against takes its observations, forecasts and warnings from fake-nws-upstream in
# its hostile mode, which answers every other request with a hostile variant (wind
# directions outside 0-360, infinite temperatures, year 9999, offsets of +99:99, texts, nulls and
# arrays for numbers, deep nesting, 1.5 and 3 MB bodies, cut and empty bodies, errors, stalls of
# 4 and 20 s) and the good reply otherwise.
#
#   SOAK_UPSTREAM  hostile (the default of --long) or model (the service's synthetic weather)

upstream=""
service_args=() # further arguments of every service the soak starts

# Starts the hostile upstream once; sets $upstream.
start_hostile_upstream() {
  [ -z "$upstream" ] || return 0
  [ -x "$bin/fake-nws-upstream" ] || { echo "soak.sh: $bin/fake-nws-upstream is missing" >&2; return 1; }
  "$bin/fake-nws-upstream" --hostile >"$work/upstream.out" 2>"$work/upstream.err" &
  pids+=($!)
  wait_until 10 grep -qs "listening on" "$work/upstream.out" || { echo "no upstream" >&2; return 1; }
  upstream="$(sed -n 's/^listening on //p' "$work/upstream.out" | head -n 1)"
}

# The services started from now on answer from the hostile upstream.
use_hostile_upstream() {
  start_hostile_upstream || return 1
  service_args=(--source nws --nws-base "$upstream" --radar-base "$upstream"
    --nws-contact soak@example.org --cache-dir "$work/nws-cache")
}

# What the upstream served, "target<TAB>variant<TAB>usable|refused" a line; and how many lines.
upstream_served() { curl -fsS "$upstream/_hostile"; }
upstream_mark() { upstream_served | wc -l; }

# "good hostile" replies served after the first `mark` lines.
upstream_counts() {
  upstream_served | tail -n +"$(($1 + 1))" |
    awk -F'\t' '$2 == "good" {g++} $2 != "good" {h++} END {print g + 0, h + 0}'
}

# The last observation of the ZIP code's station the upstream served after the first `mark`
# lines: "usable", "refused" or nothing when none was asked for.
upstream_last_observation() { # mark zip
  local station
  station="$(curl -fsS -m 40 "$service/WxDataIsapi/WxDataIsapi.cgi?GetData60&ZipCode=$2&Units=0" |
    cut -d'|' -f 42)"
  [ -n "$station" ] || return 0
  upstream_served | tail -n +"$(($1 + 1))" |
    awk -F'\t' -v target="/stations/$station/observations/latest" '$1 == target {last = $3} END {print last}'
}

# The service's own figures: "rss_kib threads files", and its cache folder in KiB.
service_sample() {
  local rss threads files
  rss="$(awk '/^VmRSS:/ {print $2 + 0}' "/proc/$1/status" 2>/dev/null)"
  threads="$(ls "/proc/$1/task" 2>/dev/null | wc -l)"
  files="$(ls "/proc/$1/fd" 2>/dev/null | wc -l)"
  echo "${rss:-0} $threads $files"
}
service_store_kib() { du -sk "$work/nws-cache" 2>/dev/null | cut -f1 || echo 0; }

# Sets service_problem to why the service is not running (its status, as a crash reads), or
# empty while it runs. (Not in a command substitution: only this shell can wait for it.)
check_service() {
  service_problem=""
  [ -n "$service_pid" ] || { service_problem="no service"; return; }
  kill -0 "$service_pid" 2>/dev/null && return
  local status=0
  wait "$service_pid" 2>/dev/null || status=$?
  service_problem="the service ended with status $status"
}

# The full reply for a ZIP code and whether it shows anything no station can report: a wind
# direction outside 0-360, a temperature outside -130..140 °F, a date of another century. Prints
# "reading", "no reading" or "impossible: WHAT".
service_reading() {
  curl -fsS -m 40 "$service/WxDataIsapi/WxDataIsapi.cgi?GetData60&ZipCode=$1&Units=0" |
    awk -F'|' '$1 != "63514" {print "no reply"; exit}
      {
        if ($5 != "" && ($5 !~ /^[0-9]+$/ || $5 + 0 > 360)) { print "impossible: wind " $5; exit }
        if ($4 != "" && ($4 !~ /^-?[0-9.]+$/ || $4 + 0 < -130 || $4 + 0 > 140)) {
          print "impossible: temperature " $4; exit
        }
        if ($3 != "" && $3 !~ /^[01][0-9]\/[0-3][0-9]\/[0-9][0-9]$/) { print "impossible: date " $3; exit }
        print ($4 == "" ? "no reading" : "reading")
      }'
}

# Places other users of the service ask about, each with a station of its own: between the day's
# own requests the soak asks the service for one of them now and then, so the upstream's replies
# keep coming (a station's observation is kept 15 minutes, its warnings 10).
upstream_places=(02108 98101 94102 77002 19103 85004 55401 63101 97204 48226 15222 37203 64105
  46204 43215 78701 73102 84101 89101 87102 96813 99501 70112 32801 28202 23219 21202 20001 14202
  44113 53202 68102 50309 40202 35203 39201 72201 29201 04101 05401 03301 59601)
upstream_next=0

# Asks the service for the next place's full data, forecast and warnings; sets poke_problem to
# what was wrong (an impossible value shown, a request not answered) and poke_answer to
# "reading" or "no reading".
poke_next_place() {
  local z="${upstream_places[upstream_next % ${#upstream_places[@]}]}" what code
  upstream_next=$((upstream_next + 1))
  poke_problem=""
  poke_answer="$(service_reading "$z")"
  case "$poke_answer" in
  reading | "no reading") ;;
  *) poke_problem="$z: $poke_answer" ;;
  esac
  for what in "ForecastIsapi/ForecastIsapi.cgi?GetForecast60&ZipCode=$z&Units=0" \
    "WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&ZipCode=$z"; do
    code="$(curl -sS -m 40 -o /dev/null -w '%{http_code}' "$service/$what" 2>/dev/null)"
    [ "$code" = 200 ] || [ "$code" = 503 ] || poke_problem="$poke_problem ${what%%\?*} for $z: $code"
  done
}

# --- the short round: a few minutes of the hostile upstream in CI -------------------------------

# A service of its own on the hostile upstream and the program against it: the program gets live
# data; the service is asked for the full data of more places than the upstream has good replies
# for, each answered with a reading or none, never an impossible value, and with a reading
# whenever the upstream answered that place's station well; both keep running.
round_hostile_upstream() {
  local row="hostile upstream" dir="$work/upstream" ok=1 note="" pid started ms z answer
  local readings=0 none=0 mark good hostile rss threads files
  desktop "$dir"
  use_hostile_upstream || { record "$row" 0 0 "the upstream did not start"; return; }
  soak_start_service || { record "$row" 0 0 "the service did not start"; service_args=(); return; }
  local first_service="$service_pid"
  mark="$(upstream_mark)"
  set_zip 10001
  started="$(now_ms)"
  "$bin/Vederiv" 2>>"$dir/stderr" &
  pid=$!
  pids+=("$pid")
  wait_until 60 grep -q "main window: live data" "$NIMBOLT_TRACE" || { ok=0 note="no live data"; }
  if [ "$(upstream_last_observation "$mark" 10001)" = usable ] &&
    ! wait_until 30 grep -q "main window: live data -\?[0-9]" "$NIMBOLT_TRACE"; then
    ok=0 note="$note; a good observation was not shown"
  fi
  # The observations of more stations than the upstream answers well (every other one is
  # hostile): each reply has a reading or none.
  for z in 60601 90012 30303 80202 33131 02108 98101 94102; do
    answer="$(service_reading "$z")"
    case "$answer" in
    reading) readings=$((readings + 1)) ;;
    "no reading")
      none=$((none + 1))
      [ "$(upstream_last_observation "$mark" "$z")" != usable ] ||
        { ok=0 note="$note; a good observation for $z was not shown"; }
      ;;
    *) ok=0 note="$note; $z: $answer" ;;
    esac
  done
  # Forecasts and warnings are answered; warnings that cannot be known now with a 503, which
  # tells the program to keep the list it has.
  local what code
  for z in 10001 60601 90012; do
    for what in "ForecastIsapi/ForecastIsapi.cgi?GetForecast60&ZipCode=$z&Units=0" \
      "WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&ZipCode=$z"; do
      code="$(curl -sS -m 40 -o /dev/null -w '%{http_code}' "$service/$what")"
      [ "$code" = 200 ] || [ "$code" = 503 ] || { ok=0 note="$note; ${what%%\?*} for $z: $code"; }
    done
  done
  ms=$(($(now_ms) - started))
  read -r good hostile < <(upstream_counts "$mark")
  ((hostile > 0)) || { ok=0 note="$note; the upstream served nothing hostile"; }
  check_service
  [ -z "$service_problem" ] && [ "$service_pid" = "$first_service" ] ||
    { ok=0 note="$note; $service_problem"; }
  gone "$pid" && { ok=0 note="$note; the program ended"; }
  read -r rss threads files < <(service_sample "$service_pid")
  ((rss <= rss_limit_kb)) || { ok=0 note="$note; the service holds ${rss} KiB"; }
  "$bin/Vederiv" EXIT 2>>"$dir/stderr" || { ok=0 note="$note; EXIT failed"; }
  ended_on_exit "$pid" 40
  [ -z "$exit_problem" ] || { ok=0 note="$note; $exit_problem"; }
  stop_service
  service_args=()
  ((ok)) && note="$good good and $hostile hostile replies: $readings readings, $none none, nothing impossible; service $((rss / 1024)) MiB, $threads threads, $files files"
  if ((!ok)); then
    cp "$NIMBOLT_TRACE" "$work/upstream-failure.trace" 2>/dev/null
    cp "$work/service.err" "$work/upstream-failure.service.err" 2>/dev/null
  fi
  record "$row" "$ok" "$ms" "${note#; }"
}

#!/usr/bin/env bash
# What an idle Nimbolt costs, beside the floor program (a bare frameless window with a tray
# icon, bench/floor): started on a virtual X server with a tray (trayer), left to settle, then
# watched for a while, once started into the tray ("2") and once with its window shown.
# Prints per program and mode: CPU ms and wake-ups per idle minute, threads, and the memory of
# the process tree (PSS and USS, MiB), then Nimbolt's ratios to the floor. With its window shown
# the program is kept awake (it stops its compact polls after a minute without the pointer moving
# over it): the pointer moves over each program's window every 20 s, the floor's included.
# The tray is also measured beside the floor with a timer that fires every minute and does
# nothing ("floor-minute"): on a virtual machine whose idle processors sleep, one wake-up after a
# minute of sleep can cost milliseconds however little it does, and Nimbolt has a minute timer.
# The shown window is also measured beside the floor turning a small arrow four times a second
# ("floor-turning"), as often as the compass replay steps at most: what an animation that
# paints a little of the window costs on the machine.
# The settling time lets the start's one-off work pass (the first minute ends with a fetch and
# a clean-up) so that what is watched is the program at rest.
# The shown window is also measured beside the floor with the program's three web panes showing
# its local pages ("floor-panes-window", bench/floor built as nimbolt-floor-panes): the window's
# PSS, USS and threads against their budget, at most 1.1 x that floor's, and the window's
# threads by name beside the floor's: the ones beyond it are the program's own.
# A first start's location dialog left open over the window ("dialog open") and the preferences
# sheet opened over it by a second start ("preferences open") are measured too: a dialog waiting
# for the user costs what the window does, not a processor; each is printed with the window
# alone and the floors beside it.
# Usage: bench/idle.sh [seconds watched, default 60] [seconds to settle, default 90]; needs a
# build (BENCH_BIN: its bin folder, build/bin by default). MODES="tray" (or "window",
# "dialog", "prefs") measures that mode only.
set -euo pipefail
cd "$(dirname "$0")/.."
watch="${1:-60}"
settle="${2:-90}"
modes="${MODES:-tray window dialog prefs}"
bin="${BENCH_BIN:-$PWD/build/bin}" # another build's bin folder to compare
[ -x "$bin/Vederiv" ] && [ -x "$bin/nimbolt-floor" ] || { echo "build first (scripts/build.sh)"; exit 1; }
source tests/e2e/desktop-session.sh
isolated_desktop
unset NIMBOLT_TRACE

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
bin="$1"; work="$2"; watch="$3"; settle="$4"; modes="$5"

# The program and every process below it.
tree() {
  local pid=$1 child
  echo "$pid"
  for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do tree "$child"; done
}
# CPU time of every thread of the tree, in nanoseconds, as the scheduler counts it. (utime and
# stime in /proc/<pid>/stat are sampled at the timer tick on this kind of kernel, which charges a
# whole tick to a thread that wakes on a timer just before it: a program that wakes briefly a few
# times a second looks many times costlier than it is.) Threads that end between two samples are
# not counted, as for the switches below.
cpu_ns() {
  local pid
  for pid in $(tree "$1"); do
    cat /proc/"$pid"/task/*/schedstat 2>/dev/null
  done | awk '{s += $1} END {printf "%d\n", s + 0}'
}
switches() { # "thread count" of context switches (each a wake-up or a preemption), per thread
  local pid task
  for pid in $(tree "$1"); do
    for task in /proc/"$pid"/task/*; do
      awk -v t="${task##*/}" '/^(voluntary|nonvoluntary)_ctxt_switches/ {s += $2} END {print t, s + 0}' \
        "$task/status" 2>/dev/null
    done
  done
}
# Switches between two samples: threads seen in both count their difference, new threads all of
# theirs (threads that ended meanwhile are not counted).
switch_delta() {
  awk 'NR == FNR {before[$1] = $2; next} {d += ($1 in before) ? $2 - before[$1] : $2} END {print d + 0}' "$1" "$2"
}
threads() { local pid n=0; for pid in $(tree "$1"); do n=$(( n + $(ls /proc/"$pid"/task | wc -l) )); done; echo "$n"; }
# "name count" for the threads of the tree by name; a thread that kept its process's name (the
# main thread, and any that was never named) counts as "(unnamed)".
thread_names() {
  local pid own task name
  for pid in $(tree "$1"); do
    own=$(cat /proc/"$pid"/comm 2>/dev/null) || continue
    for task in /proc/"$pid"/task/*; do
      name=$(cat "$task/comm" 2>/dev/null) || continue
      [ "$name" = "$own" ] && name="(unnamed)"
      name="${name// /_}"
      echo "${name/#*:disk\$/disk\$}" # the web engine's cache threads: "<program>:disk$N"
    done
  done | sort | uniq -c | awk '{print $2, $1}'
}
memory() { # PSS and USS of the tree in MiB
  local pid
  for pid in $(tree "$1"); do cat /proc/"$pid"/smaps_rollup 2>/dev/null; done |
    awk '/^Pss:/ {p += $2} /^Private_(Clean|Dirty):/ {u += $2} END {printf "%.1f %.1f", p / 1024, u / 1024}'
}

# A user who is there: every 20 s the pointer moves a few pixels over the program's window (on
# the compass, away from the web panes, which take their own pointer events).
keep_awake() { # pid
  local x=280 id
  while kill -0 "$1" 2>/dev/null; do
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      xwininfo -id "$id" 2>/dev/null | grep -q "Width: 940" &&
        xdotool mousemove --window "$id" "$x" 250 2>/dev/null || true
    done
    x=$(( x == 280 ? 300 : 280 ))
    sleep 20
  done
}

measure() { # label, command...
  local label="$1"; shift
  "$@" >/dev/null 2>&1 &
  local program=$! mover=
  if [ "$label" != "${label%window}" ]; then keep_awake "$program" & mover=$!; fi
  sleep "$settle"
  local cpu0 cpu1
  cpu0=$(cpu_ns "$program"); switches "$program" > "$work/switches0"
  sleep "$watch"
  cpu1=$(cpu_ns "$program"); switches "$program" > "$work/switches1"
  local mem; mem=$(memory "$program")
  thread_names "$program" > "$work/names.$label"
  echo "$label $(( (cpu1 - cpu0) * 60 / 1000000 / watch )) $(( $(switch_delta "$work/switches0" "$work/switches1") * 60 / watch )) $(threads "$program") $mem"
  if [ "$label" != "${label#nimbolt}" ]; then
    "$bin/Vederiv" EXIT
    # The exit takes a few seconds; one that does not come is told, not waited for.
    for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$program" 2>/dev/null; then
      echo "$label did not end on EXIT" >&2
      kill -KILL "$program" 2>/dev/null || true
    fi
  fi
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  if [ -n "$mover" ]; then kill "$mover" 2>/dev/null || true; wait "$mover" 2>/dev/null || true; fi
  sleep 1
}

trayer --edge top --align right --widthtype request --height 32 --SetDockType true >/dev/null 2>&1 &
sleep 1
"$bin/vederiv-reg" set 'HKCU\Software\Orvex\Vederiv\Setup' ZIPCode 10001 --encoded
if [ "$modes" != "${modes#*tray}" ]; then
  measure floor-tray "$bin/nimbolt-floor" 2
  measure floor-minute-tray "$bin/nimbolt-floor" 2 minute
  measure nimbolt-tray "$bin/Vederiv" 2
fi
if [ "$modes" != "${modes#*window}" ]; then
  measure floor-window "$bin/nimbolt-floor"
  measure floor-turning-window "$bin/nimbolt-floor" turning
  if [ -x "$bin/nimbolt-floor-panes" ]; then measure floor-panes-window "$bin/nimbolt-floor-panes"; fi
  measure nimbolt-window "$bin/Vederiv"
fi
if [ "$modes" != "${modes#*dialog}" ]; then
  # No place known: the window shows and the location dialog opens over it, and stays open.
  "$bin/vederiv-reg" delete 'HKCU\Software\Orvex\Vederiv\Setup' ZIPCode
  measure nimbolt-dialog-open "$bin/Vederiv"
  "$bin/vederiv-reg" set 'HKCU\Software\Orvex\Vederiv\Setup' ZIPCode 10001 --encoded
fi
if [ "$modes" != "${modes#*prefs}" ]; then
  # The window, and a second start opens the preferences over it, which stay open. (The
  # second start is no child of the program: it is let go before the program starts.)
  measure nimbolt-prefs-open bash -c '( (sleep 10; "$0" SP) & ); exec "$0"' "$bin/Vederiv"
fi
SESSION

xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/session.sh" "$bin" "$work" "$watch" "$settle" "$modes" \
  > "$work/results"

# The window's threads by name beside the floor with the web panes: which are the program's own.
thread_rows() {
  local ours="$work/names.nimbolt-window" floor="$work/names.floor-panes-window"
  [ -f "$ours" ] && [ -f "$floor" ] || return 0
  awk 'NR == FNR {f[$1] = $2; next} {n[$1] = $2}
    END {
      for (k in n) { on += n[k]; if (n[k] > f[k]) more = more sprintf(" %s +%d", k, n[k] - f[k]) }
      for (k in f) { of += f[k]; if (f[k] > n[k]) less = less sprintf(" %s -%d", k, f[k] - n[k]) }
      printf "window threads %d / floor with web panes %d = %.2f x (budget 1.1 x: at most %d, %s)\n",
        on, of, on / of, int(1.1 * of + 1e-9), on <= 1.1 * of ? "within" : "OVER"
      printf "  beyond the floor'"'"'s:%s\n", more == "" ? " none" : more
      if (less != "") printf "  the floor'"'"'s, not the window'"'"'s:%s\n", less
    }' "$floor" "$ours"
  printf '  the window'"'"'s, by name:'; awk '{printf " %s %d", $1, $2}' "$ours"; echo
}

echo "idle for ${watch} s after ${settle} s to settle;" \
  "load at the end: $(uptime | sed 's/.*load average/load average/') on $(nproc) processors"
printf '%-20s %12s %14s %8s %9s %9s\n' "" "CPU ms/min" "wake-ups/min" threads "PSS MiB" "USS MiB"
while read -r label cpu sw th pss uss; do
  printf '%-20s %12s %14s %8s %9s %9s\n' "$label" "$cpu" "$sw" "$th" "$pss" "$uss"
done < "$work/results"
awk '{cpu[$1] = $2; sw[$1] = $3; th[$1] = $4; pss[$1] = $5; uss[$1] = $6}
  END {
    for (mode in cpu) {}
    split("tray window", modes, " ")
    for (i = 1; i <= 2; i++) {
      m = modes[i]; n = "nimbolt-" m; f = "floor-" m
      if (!(n in cpu) || !(f in cpu)) continue
      printf "ratio %-9s PSS %.1f x   USS %.1f x   wake-ups/s %.1f (floor %.1f)   CPU ms/min %d (floor %d)\n",
        m, pss[n] / (pss[f] ? pss[f] : 1), uss[n] / (uss[f] ? uss[f] : 1), sw[n] / 60, sw[f] / 60, cpu[n], cpu[f]
    }
    if ("floor-turning-window" in cpu && "nimbolt-window" in cpu)
      printf "window CPU ms/min %d against %d for the floor turning an arrow four times a second\n",
        cpu["nimbolt-window"], cpu["floor-turning-window"]
    if ("nimbolt-window" in cpu && "floor-panes-window" in cpu) {
      f = "floor-panes-window"; n = "nimbolt-window"
      printf "window against the floor with its web panes: PSS %.1f / %.1f MiB = %.2f x   USS %.1f / %.1f MiB = %.2f x   threads %d / %d = %.2f x   (budget 1.1 x: %s)\n",
        pss[n], pss[f], pss[n] / pss[f], uss[n], uss[f], uss[n] / uss[f], th[n], th[f], th[n] / th[f],
        (pss[n] <= 1.1 * pss[f] && uss[n] <= 1.1 * uss[f] && th[n] <= 1.1 * th[f]) ? "within" : "OVER"
    }
    split("nimbolt-dialog-open nimbolt-prefs-open", open, " ")
    split("dialog open|preferences open", openName, "|")
    for (i = 1; i <= 2; i++) {
      d = open[i]
      if (!(d in cpu)) continue
      printf "%s CPU ms/min %d, wake-ups/s %.1f: window alone %s, floor %s, floor turning %s\n", openName[i],
        cpu[d], sw[d] / 60, ("nimbolt-window" in cpu) ? cpu["nimbolt-window"] : "-",
        ("floor-window" in cpu) ? cpu["floor-window"] : "-",
        ("floor-turning-window" in cpu) ? cpu["floor-turning-window"] : "-"
    }
    if ("floor-minute-tray" in cpu && "nimbolt-tray" in cpu)
      printf "tray CPU ms/min %d against %d for the floor with a minute timer on this machine\n",
        cpu["nimbolt-tray"], cpu["floor-minute-tray"]
  }' "$work/results"
thread_rows

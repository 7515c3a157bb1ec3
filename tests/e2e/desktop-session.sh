# The end-to-end harness, shared by the end-to-end scripts and the start-up benchmark (sourced,
# not run). It drives the real program as a user does: a virtual X server with a window manager
# (openbox) and a tray host (trayer), the reference service with its request log, xdotool for
# the mouse and the keyboard, xprop/xwininfo for what the window manager shows, ImageMagick for
# pixels. Every process it starts is ended, by its id, when the script exits. A crash of the
# program leaves its core (where the system writes one), a backtrace of every thread, its error
# output and its trace in the artifacts folder.
#
# A script usually does:
#   source tests/e2e/desktop-session.sh
#   isolated_desktop; start_desktop; start_service; start_program ZS 10001
#   wait_trace "main window: live data" 30; win=$(program_window)
#   click_window "$win" 756 46; wait_until 10 window_is_iconic "$win"
#   stop_program

_harness_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
_session_pids=()

_session_end() {
  local i
  for ((i = ${#_session_pids[@]} - 1; i >= 0; i--)); do
    kill "${_session_pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#_session_pids[@]} - 1; i >= 0; i--)); do
    wait "${_session_pids[i]}" 2>/dev/null || true
  done
  _keep_crashes
  [ -n "${work:-}" ] && rm -rf "$work"
  return 0
}

# Cores the program left since the session began (the system writes "core" into the crashing
# process's folder: the program's own once it started, else the script's): each goes to the
# artifacts, compressed, with a backtrace of every thread beside it, and with the program's error
# output and trace of this session.
_keep_crashes() {
  local core name found=0
  [ -n "${artifacts:-}" ] && [ -n "${work:-}" ] && [ -e "$work/.started" ] || return 0
  for core in "${bin:-.}"/core "${bin:-.}"/core.[0-9]* ./core ./core.[0-9]*; do
    [ -f "$core" ] && [ "$core" -nt "$work/.started" ] || continue
    name="crash-$(basename "$0" .sh)-$(date +%H%M%S)-$found"
    echo "the program left a core; its backtrace: $artifacts/$name.txt"
    gdb -batch -nx -ex "bt 12" -ex "info threads" -ex "thread apply all bt" "$bin/Vederiv" \
      "$core" > "$artifacts/$name.txt" 2>&1 || true
    grep -m 1 -A 11 "^#0 " "$artifacts/$name.txt" || true # the thread that crashed
    gzip -c "$core" > "$artifacts/$name.core.gz" && rm -f "$core"
    found=$((found + 1))
  done
  if [ "$found" -gt 0 ]; then
    cp "$work/stderr" "$artifacts/crash-$(basename "$0" .sh)-stderr.txt" 2>/dev/null || true
    cp "$NIMBOLT_TRACE" "$artifacts/crash-$(basename "$0" .sh)-trace.txt" 2>/dev/null || true
  fi
  return 0
}

# Ends a process of this session by its id, as the exit does for the rest.
_session_forget() {
  local pid="$1" i
  for i in "${!_session_pids[@]}"; do
    [ "${_session_pids[i]}" = "$pid" ] && unset '_session_pids[i]'
  done
  _session_pids=("${_session_pids[@]}")
}

# A private desktop for one run: settings, data, runtime folder and trace under $work, which is
# removed at exit. Sets $work.
# The start of every end-to-end script: its arguments are the folder of the built programs and
# the folder for screenshots. Sets $bin and $artifacts and makes the private desktop.
e2e_begin() {
  bin="$1"
  artifacts="$2"
  mkdir -p "$artifacts"
  isolated_desktop
}

isolated_desktop() {
  work="$(mktemp -d)"
  touch "$work/.started"
  trap _session_end EXIT
  export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/etc" XDG_DATA_HOME="$work/data"
  export XDG_RUNTIME_DIR="$work/run" NIMBOLT_TRACE="$work/trace" XDG_CACHE_HOME="$work/cache"
  # The built-in service's weather from the model: a test never reaches the internet.
  export NIMBOLT_WEATHER_SOURCE=model
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset NIMBOLT_SERVER QT_QPA_PLATFORM WAYLAND_DISPLAY
  # No session bus unless the script starts one: the user's own desktop (its notification
  # service, its tray) stays out of the test.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
}

# Runs "$@" every tenth of a second until it succeeds or the seconds have passed.
wait_until() {
  local seconds="$1" i
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# Succeeds when "$@" fails (its output dropped): wait_until 5 not popup_menu
not() {
  ! "$@" >/dev/null 2>&1
}

# Whether a file has at least n lines.
has_lines() {
  [ -f "$1" ] && [ "$(wc -l < "$1")" -ge "$2" ]
}

# --- the desktop --------------------------------------------------------------------------------

# A virtual X server (1280 × 1024 unless given) with openbox and, when `tray` is the second
# argument, trayer docked at the top right. Exports DISPLAY. Each part is waited for by what it
# shows, with deadlines a busy machine keeps.
start_desktop() {
  local screen="${1:-1280x1024x24}" with_tray="${2:-tray}"
  start_x_server "$screen" || return 1
  start_window_manager || return 1
  if [ "$with_tray" = tray ]; then
    start_tray --transparent false --tint 0x202020 || return 1
  fi
}

# openbox, waited for until it manages the screen. One that ended before that is started again,
# twice at most; one that runs is given more time on a busy machine before the test gives up.
start_window_manager() {
  local try pid
  for try in 1 2 3; do
    openbox --sm-disable >/dev/null 2>>"$work/openbox.err" &
    pid=$!
    _session_pids+=("$pid")
    wait_until 60 _wm_running && return 0
    if kill -0 "$pid" 2>/dev/null; then
      wait_until 60 _wm_running && return 0
      echo "openbox runs but manages nothing after 120 s: $(tail -n 3 "$work/openbox.err")"
      return 1
    fi
    echo "openbox ended before it managed the screen (start $try): $(tail -n 3 "$work/openbox.err")"
  done
  return 1
}

# Xvfb alone; exports DISPLAY once it takes connections.
start_x_server() {
  : > "$work/display"
  Xvfb -displayfd 7 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 7>"$work/display" \
    >/dev/null 2>&1 &
  _session_pids+=($!)
  wait_until 60 test -s "$work/display" || { echo "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n 1 "$work/display")"
}

# The window manager is up once the window its root property names carries the same property
# (a property left by one that ended names a window that is gone).
_wm_running() {
  local check
  check="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')"
  [ -n "$check" ] &&
    xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | matches "window id # $check"
}

# trayer docked at the top right (extra arguments are trayer's), waited for until it holds the
# screen's tray selection (what a program's icon looks for) and shows its panel. A trayer that
# ended before that is started again, twice at most.
start_tray() {
  local try pid
  for try in 1 2 3; do
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true "$@" \
      >/dev/null 2>>"$work/trayer.err" &
    pid=$!
    _session_pids+=("$pid")
    wait_until 60 _tray_ready && return 0
    kill -0 "$pid" 2>/dev/null && break # it runs but shows nothing: starting again won't help
    echo "trayer ended before it docked anything (start $try)"
  done
  echo "trayer did not start: $(tail -n 3 "$work/trayer.err")"
  return 1
}

_tray_ready() {
  if [ -x "${bin:-}/x-selection-owner" ]; then
    "$bin/x-selection-owner" _NET_SYSTEM_TRAY_S0 >/dev/null || return 1
  fi
  tray_panel_geometry >/dev/null
}

# --- the reference service ----------------------------------------------------------------------

# Starts vederiv-server on a loopback port (a free one unless given, e.g. the port of a service
# that was stopped), with any further arguments of the service's; sets $service, $service_pid and
# $service_port and points the program at it.
start_service() {
  : >"$work/service.out"
  "$bin/vederiv-server" --port "${1:-0}" --control "${@:2}" >"$work/service.out" 2>"$work/service.err" &
  service_pid=$!
  _session_pids+=("$service_pid")
  wait_until 20 grep -qs "listening on" "$work/service.out" || { echo "no service" >&2; return 1; }
  service="$(sed -n 's/^listening on //p' "$work/service.out" | head -n 1)"
  service_port="${service##*:}"
  export NIMBOLT_SERVER="$service"
}

# The requests the service received, oldest first ("GET /path?query").
# grep -q for a pipe: reads all of its input before it answers, so under pipefail the writer never
# meets a closed pipe (a writer killed by SIGPIPE would turn a match into a failure).
matches() {
  local count
  count="$(grep -c "$@")" || true
  [ "${count:-0}" -gt 0 ]
}

service_log() {
  curl -fsS "$service/_control/log"
}

# Lines of the request log that follow the first `marker` lines (see service_log_mark).
service_log_since() {
  service_log | tail -n +"$(($1 + 1))"
}

service_log_mark() {
  service_log | wc -l
}

# A test override: service_override kind=data status=500 times=1
service_override() {
  local args=() field
  for field in "$@"; do args+=(--data-urlencode "$field"); done
  curl -fsS "${args[@]}" "$service/_control/override" >/dev/null
}

# --- the program --------------------------------------------------------------------------------

# A stand-in for the user's web browser: addresses the program opens land in $work/opened.
fake_browser() {
  export PATH="$_harness_dir/../support/fake-browser:$PATH" NIMBOLT_OPENED_LOG="$work/opened"
  : > "$work/opened"
}

# Sets a value in the program's settings store: set_setting Section Name value [--dword|--encoded]
set_setting() {
  "$bin/vederiv-reg" set "HKCU\\Software\\Orvex\\Vederiv\\$1" "$2" "$3" ${4:-}
}

# Prints a stored value (decoded when the third argument is --decoded).
get_setting() {
  "$bin/vederiv-reg" query "HKCU\\Software\\Orvex\\Vederiv\\$1" "$2" ${3:-} | cut -f 3-
}

# Starts the program with these arguments; sets $program. It may leave a core when it crashes.
start_program() {
  (
    ulimit -c "$(ulimit -H -c)" 2>/dev/null || true
    exec "$bin/Vederiv" "$@"
  ) 2>>"$work/stderr" &
  program=$!
  _session_pids+=("$program")
}

# Asks the running program to exit (as a second start with EXIT does) and waits for it.
stop_program() {
  "$bin/Vederiv" EXIT 2>>"$work/stderr" || true
  if ! wait_until 40 _gone "$program"; then
    echo "the program did not end"
    return 1
  fi
  wait "$program" 2>/dev/null || true
  _session_forget "$program"
}

_gone() { ! kill -0 "$1" 2>/dev/null; }

# Waits until the trace has a line matching the pattern (seconds, default 20).
wait_trace() {
  wait_until "${2:-20}" grep -q -- "$1" "$NIMBOLT_TRACE" 2>/dev/null && return 0
  echo "timed out waiting for the trace line: $1"
  return 1
}

trace_count() {
  grep -c -- "$1" "$NIMBOLT_TRACE" 2>/dev/null || true
}

# --- windows ------------------------------------------------------------------------------------

# The program's 940 × 715 main window (its own X window, not the window manager's frame),
# waiting up to ten seconds for it to be created.
program_window() {
  local id i
  for ((i = 0; i < 100; i++)); do
    for id in $(xdotool search --pid "$program" 2>/dev/null); do
      if xwininfo -id "$id" 2>/dev/null | matches "Width: 940" &&
        xwininfo -id "$id" 2>/dev/null | matches "Height: 715"; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  echo "the program has no 940x715 window" >&2
  return 1
}

# ICCCM state the window manager gave the window: Normal, Iconic or Withdrawn.
window_wm_state() {
  local state
  state="$(xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p')"
  echo "${state:-Withdrawn}"
}

window_net_state() {
  xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/.*= //p'
}

window_viewable_id() {
  xwininfo -id "$1" 2>/dev/null | matches "IsViewable"
}

# Shown as a user sees it: mapped, in the normal state and not hidden by the window manager.
window_is_shown() {
  window_viewable_id "$1" && [ "$(window_wm_state "$1")" = Normal ] &&
    ! window_net_state "$1" | matches _NET_WM_STATE_HIDDEN
}

window_is_iconic() {
  [ "$(window_wm_state "$1")" = Iconic ] && ! window_viewable_id "$1"
}

# Gone from the screen and from the taskbar: withdrawn (unmapped, no icon state).
window_is_withdrawn() {
  [ "$(window_wm_state "$1")" = Withdrawn ] && ! window_viewable_id "$1"
}

# The window manager's active window is this one.
window_is_active() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$(( $1 ))" ]
}

# No managed window lies above it (docks such as the tray's panel aside).
window_is_on_top() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/.*# //; s/,//g' |
    tr ' ' '\n' | tac); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | matches _NET_WM_WINDOW_TYPE_DOCK && continue
    [ "$(( id ))" = "$(( $1 ))" ]
    return
  done
  return 1
}

# A plain window of another program over the whole screen (ImageMagick's viewer), so that a
# window shown later has to be raised above it. Sets $cover to its id.
cover_screen() {
  convert -size 1200x1000 xc:'#406040' "$work/cover.png"
  display -title cover -geometry +0+0 "$work/cover.png" >/dev/null 2>&1 &
  _session_pids+=($!)
  cover="$(wait_until 10 titled_window cover)"
}

# "x y" of the window's top-left corner on the screen.
window_position() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    END {print x, y}'
}

# Whether any 940 × 715 window is on the screen (created windows stay listed while unmapped).
window_viewable() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/940x715/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | matches "IsViewable" && return 0
  done
  return 1
}

# A viewable window of the program with this title (dialogs), printed as its id.
titled_window() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    echo "$id"
    return 0
  done
  return 1
}

# An open pop-up menu of the program (printed as its id): a mapped window of the program that
# the window manager does not manage.
popup_menu() {
  local id
  for id in $(xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | matches "Override Redirect State: yes" || continue
    xwininfo -id "$id" 2>/dev/null | matches "IsViewable" || continue
    xprop -id "$id" _NET_WM_PID 2>/dev/null | matches "= $program\$" || continue
    echo "$id"
    return 0
  done
  return 1
}

# --- mouse and keyboard -------------------------------------------------------------------------

# Moves the pointer to a point of the window (window coordinates) and clicks there.
click_window() {
  local id="$1" x="$2" y="$3" button="${4:-1}"
  xdotool mousemove --window "$id" "$x" "$y"
  sleep 0.2
  xdotool click "$button"
}

# A press and a release at different points of the window (a drag).
drag_window() {
  local id="$1" x1="$2" y1="$3" x2="$4" y2="$5"
  xdotool mousemove --window "$id" "$x1" "$y1"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mousemove --window "$id" "$(( (x1 + x2) / 2 ))" "$(( (y1 + y2) / 2 ))"
  sleep 0.1
  xdotool mousemove --window "$id" "$x2" "$y2"
  sleep 0.2
  xdotool mouseup 1
}

# Types text and then presses keys into the window that has the keyboard focus.
type_keys() {
  xdotool type --delay 40 "$1"
  shift
  [ $# -gt 0 ] && xdotool key --delay 40 "$@"
  return 0
}

# --- the tray -----------------------------------------------------------------------------------

# trayer's panel as WxH+X+Y on the screen.
tray_panel_geometry() {
  local id
  id="$(xwininfo -root -tree 2>/dev/null | awk '/"panel"/ && !found {print $1; found = 1}')"
  [ -n "$id" ] || return 1
  xwininfo -id "$id" 2>/dev/null | awk '/Absolute upper-left X/ {x = $NF}
    /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
    END {if (w == "") exit 1; printf "%sx%s+%s+%s\n", w, h, x, y}'
}

# Whether an icon is docked (the panel is wider than its empty self).
tray_has_icon() {
  local geometry width
  geometry="$(tray_panel_geometry)" || return 1
  width="${geometry%%x*}"
  [ "$width" -ge 16 ]
}

# Clicks the middle of the docked icon (the program's is the only one).
click_tray() {
  local button="${1:-1}" geometry size x y w h
  geometry="$(tray_panel_geometry)" || return 1
  size="${geometry%%+*}"
  w="${size%x*}"
  h="${size#*x}"
  x="$(echo "$geometry" | cut -d+ -f2)"
  y="$(echo "$geometry" | cut -d+ -f3)"
  xdotool mousemove "$(( x + w / 2 ))" "$(( y + h / 2 ))"
  sleep 0.2
  xdotool click "$button"
}

# --- pixels -------------------------------------------------------------------------------------

screenshot() {
  import -window root "$1"
}

# Ends a test that failed: says what failed, prints the end of the program's trace and error
# output, and keeps a screenshot, the trace and the service's request log in the artifacts, named
# after the script. A script with more to keep or say defines fail_keep, which runs first.
fail() {
  local name
  name="$(basename "$0" .sh)"
  echo "FAIL: $*"
  if declare -F fail_keep >/dev/null; then fail_keep || true; fi
  [ -n "${NIMBOLT_TRACE:-}" ] && tail -n 12 "$NIMBOLT_TRACE" 2>/dev/null || true
  [ -n "${work:-}" ] && tail -n 20 "$work/stderr" 2>/dev/null || true
  if [ -n "${artifacts:-}" ]; then
    [ -n "${DISPLAY:-}" ] && screenshot "$artifacts/$name-failure.png" 2>/dev/null || true
    [ -n "${NIMBOLT_TRACE:-}" ] && cp "$NIMBOLT_TRACE" "$artifacts/$name-trace.txt" 2>/dev/null || true
    [ -n "${service:-}" ] && service_log >"$artifacts/$name-requests.txt" 2>/dev/null || true
  fi
  exit 1
}

# The colour of one pixel of a picture, as ImageMagick names it ("srgb(12,34,56)").
pixel() {
  convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# How many pixels of a crop (WxH+X+Y) match an -fx condition.
count_pixels() {
  convert "$1" -crop "$2" +repage -depth 8 ppm:- | python3 -c '
import re, sys
# The test as ImageMagick -fx writes it ("r>0.5 && g<0.2", "(...) ? 1 : 0"), channels 0..1;
# counted here because -fx takes seconds a picture on a busy machine.
test = re.sub(r"\?\s*1\s*:\s*0\s*$", "", sys.argv[1]).replace("&&", " and ").replace("||", " or ")
passes = eval("lambda r, g, b: bool(" + test + ")", {"abs": abs, "min": min, "max": max})
data = sys.stdin.buffer.read()
head = re.match(rb"P6\s+\d+\s+\d+\s+255\s", data)
assert head, data[:20]
pixels = data[head.end():]
print(sum(1 for i in range(0, len(pixels) - 2, 3)
          if passes(pixels[i] / 255, pixels[i + 1] / 255, pixels[i + 2] / 255)))' "$3"
}

# Whether the window shows the skin's "LIVE real-time wind" mark over the compass (its red
# pill at 197..231 x 133..145 of the window), rather than "CURRENT CONDITIONS": live_mark_shown win
live_mark_shown() {
  local wx wy shot="$work/live-mark.png"
  read -r wx wy < <(window_position "$1")
  screenshot "$shot"
  [ "$(count_pixels "$shot" "34x12+$((wx + 197))+$((wy + 133))" 'r>0.7 && g<0.3 && b<0.25 ? 1 : 0')" -gt 60 ]
}

# --- the session bus ----------------------------------------------------------------------------

# A session bus of this test alone (the services it may start on demand are the system's);
# exports DBUS_SESSION_BUS_ADDRESS once it takes connections.
start_session_bus() {
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/session-bus" \
    >/dev/null 2>>"$work/dbus.err" &
  _session_pids+=($!)
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session-bus"
  wait_until 20 bus_name_owned org.freedesktop.DBus || { echo "no session bus"; return 1; }
}

# Whether a name on the session bus has an owner now.
bus_name_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | matches "boolean true"
}

# Every call to the notification service, with its arguments, into the file given.
watch_notification_calls() {
  dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications'" \
    >"$1" 2>/dev/null &
  _session_pids+=($!)
  wait_until 10 test -s "$1"
}

# dunst as the session's notification service (on the X display), with the settings given as
# lines of its [global] section; waited for until it owns the service's name.
start_notification_service() {
  { echo "[global]"; printf '    %s\n' "$@"; } >"$work/dunstrc"
  dunst -config "$work/dunstrc" >/dev/null 2>>"$work/dunst.err" &
  _session_pids+=($!)
  wait_until 30 bus_name_owned org.freedesktop.Notifications ||
    { echo "dunst did not start: $(tail -n 3 "$work/dunst.err")"; return 1; }
}

# --- a Wayland compositor -----------------------------------------------------------------------

# Weston on a virtual X server: its output is a window of that server, so the X tools see its
# pixels and drive its pointer, while the program talks Wayland alone. Exports DISPLAY (for the
# tools), WAYLAND_DISPLAY and QT_QPA_PLATFORM; start the program with `env -u DISPLAY`.
start_wayland_desktop() {
  local size="${1:-1200x900}"
  start_x_server "1280x1024x24" || return 1
  weston --backend=x11-backend.so --use-pixman --socket=nimbolt-wayland --idle-time=0 \
    --width="${size%x*}" --height="${size#*x}" >/dev/null 2>>"$work/weston.err" &
  _session_pids+=($!)
  wait_until 60 test -S "$XDG_RUNTIME_DIR/nimbolt-wayland" ||
    { echo "weston did not start: $(tail -n 3 "$work/weston.err")"; return 1; }
  # The shell's panel and background are drawn by a client of their own: the desktop is
  # ready once the background shows.
  wait_until 60 _weston_background_shown || { echo "weston shows no desktop"; return 1; }
  export WAYLAND_DISPLAY=nimbolt-wayland QT_QPA_PLATFORM=wayland
}

_weston_background_shown() {
  local colours
  colours="$(convert x:root -crop 200x200+400+400 +repage -unique-colors -format '%w' info: 2>/dev/null)"
  [ -n "$colours" ] && [ "$colours" -gt 1 ]
}

# The box (WxH+X+Y) where two screenshots differ.
changed_box() {
  convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 4% \
    -format '%@' info: 2>/dev/null
}

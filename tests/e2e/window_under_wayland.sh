#!/usr/bin/env bash
# End to end: the program under a Wayland compositor (weston) shows its skinned window in its
# shape, gets live data from the service, and is dragged by the compositor from a press on its
# background; the place it had stored stays (the compositor tells none). Without a tray, its
# close button minimises it and a start of the program shows it again; with a tray of the
# StatusNotifierItem kind on the session bus the program starts into it, and the icon shows it. Weston runs on a
# virtual X server, whose pointer xdotool drives and whose screen ImageMagick reads; the
# program itself speaks Wayland only.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_wayland_desktop 1200x900
start_service
set_setting Setup ZIPCode 10001 --encoded

fail_keep() {
  cp "$work/weston.err" "$artifacts/wayland-weston.txt" 2>/dev/null || true
}
# The pointer rests in the desktop's bottom-right corner while the screen is read, and the
# shell's panel (with its clock) is left out.
park_pointer() { xdotool mousemove 1190 890; sleep 0.3; }
desktop_shot() { convert x:root -crop 1200x860+0+40 +repage "$1"; }
# The box the window's visible pixels take on the screen, as "W H X Y".
window_box() {
  local box
  desktop_shot "$work/now.png"
  box="$(changed_box "$work/desktop.png" "$work/now.png")"
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  ((BASH_REMATCH[1] > 600 && BASH_REMATCH[2] > 400)) || return 1
  echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} $((BASH_REMATCH[4] + 40))"
}
colour_at() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
# Whether two colours ("srgb(r,g,b)") are the same but for a few steps of rounding and of the
# compositor's blending at the edge of an alpha shape.
same_colour() {
  local a b i
  IFS=, read -ra a <<<"$(tr -dc '0-9,' <<<"$1")"
  IFS=, read -ra b <<<"$(tr -dc '0-9,' <<<"$2")"
  for i in 0 1 2; do
    ((a[i] - b[i] <= 10 && b[i] - a[i] <= 10)) || return 1
  done
}

park_pointer
desktop_shot "$work/desktop.png"
display_for_tools="$DISPLAY"
unset DISPLAY # the program finds the compositor alone
start_program 1
export DISPLAY="$display_for_tools"

wait_trace "main window: full display shown" 60 || fail "the window was not shown"
wait_trace "main window: live data" 60 || fail "no live data"
service_log | matches "ZipCode=10001" || fail "the service was not asked for 10001"
wait_until 30 window_box >/dev/null || fail "the window is not on the screen"
sleep 1
read -r w h x y < <(window_box)
echo "the window shows at $x,$y, ${w}x$h"
screenshot "$artifacts/wayland-window.png"

# Its shape: only the skin shows, the desktop stays visible in the corners of its rectangle
# (unshaped, the whole 940 × 715 rectangle would be drawn).
((w < 940 || h < 715)) || fail "the window shows its whole rectangle (${w}x$h)"
convert x:root "$work/screen.png"
for corner in "$x $y" "$((x + w - 1)) $y" "$x $((y + h - 1))" "$((x + w - 1)) $((y + h - 1))"; do
  read -r cx cy <<<"$corner"
  inside="$(colour_at "$work/screen.png" "$cx" "$cy")"
  desktop="$(colour_at "$work/desktop.png" "$cx" "$((cy - 40))")"
  same_colour "$inside" "$desktop" ||
    fail "the window's corner at $cx,$cy shows $inside, not the desktop's $desktop: it has no shape"
done

# A drag from the window's top edge (plain background, no control there).
stored_x="$(get_setting Setup x)"
stored_y="$(get_setting Setup y)"
px=$((x + w / 2))
py=$((y + 12))
drag() {
  # The pointer enters the compositor's output from outside (an output the X pointer was
  # already in when it appeared is never told of an entry, and takes no motion), then the window,
  # and rests there before the press (through the nested compositor an entry made by one jump is
  # not always told to the window in time).
  xdotool mousemove 1270 1015
  sleep 0.3
  xdotool mousemove "$((px - 20))" "$((py + 4))"
  sleep 0.5
  xdotool mousemove "$px" "$py"
  sleep 0.5
  xdotool mousedown 1
  sleep 0.3
  for step in 1 2 3 4 5 6; do
    xdotool mousemove $((px + step * 25)) $((py + step * 15))
    sleep 0.1
  done
  sleep 0.3
  xdotool mouseup 1
}
# On a busy machine the nested compositor may take the press before it told the window of the
# pointer's entry; the window then never sees it, and the drag is made again as a user would.
moving=0
for attempt in 1 2 3; do
  drag
  if wait_trace "surface: the desktop moves the window" 10; then
    moving=1
    break
  fi
  echo "drag $attempt: the press did not reach the window"
  park_pointer
done
((moving)) || fail "the press did not start the compositor's move"
park_pointer
moved_to() { read -r _ _ nx ny < <(window_box) && ((nx == x + 150 && ny == y + 90)); }
wait_until 10 moved_to || fail "the window did not follow the drag: $(window_box)"
screenshot "$artifacts/wayland-window-dragged.png"
echo "the drag moved the window to $((x + 150)),$((y + 90))"
[ "$(get_setting Setup x)" = "$stored_x" ] && [ "$(get_setting Setup y)" = "$stored_y" ] ||
  fail "the stored place changed to $(get_setting Setup x),$(get_setting Setup y)"

# Without a tray (the session has neither kind here) closing keeps the window within reach: it
# is minimised, and a start of the program brings it back.
set_setting Options ClosePrompt 1 --dword
read -r w h x y < <(window_box)
click_at() { xdotool mousemove "$1" "$2"; sleep 0.3; xdotool click 1; }
click_at $((x + 756)) $((y + 30)) # the close button
park_pointer
wait_until 10 not window_box || fail "the close button left the window on the screen"
"$bin/Vederiv" 2>>"$work/stderr"
wait_until 20 window_box >/dev/null || fail "a start did not bring the closed window back"
screenshot "$artifacts/wayland-window-back.png"
stop_program

# --- a tray of the StatusNotifierItem kind --------------------------------------------------------
# With a watcher on the session bus the icon registers there; a start into the tray keeps the
# window hidden, and activating the icon (a click in the panel) shows it.
start_session_bus
"$bin/sni-watcher" >"$work/sni" 2>>"$work/sni.err" &
_session_pids+=($!)
wait_until 20 grep -q "^watching" "$work/sni" || fail "the watcher did not start"
item_call() {
  dbus-send --session --print-reply --dest="$item_service" "$item_path" "$@"
}
: >"$NIMBOLT_TRACE"
unset DISPLAY
start_program 2
export DISPLAY="$display_for_tools"
wait_until 30 grep -q "^item " "$work/sni" || fail "no icon registered with the watcher"
read -r _ item_service item_path < <(grep "^item " "$work/sni" | head -n 1)
wait_trace "main window: live data" 60 || fail "no live data in the tray"
tip_is_live() {
  item_call org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip |
    matches "Live Nimbolt, Click for Details!"
}
wait_until 20 tip_is_live || fail "the icon's tip is not the live one"
park_pointer
not window_box || fail "a start into the tray showed the window"
item_call org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null
wait_until 30 window_box >/dev/null || fail "activating the icon did not show the window"
wait_trace "main window: full display shown" 10 || fail "the window was not shown"
screenshot "$artifacts/wayland-tray-activated.png"
stop_program
echo "the window lives under wayland"

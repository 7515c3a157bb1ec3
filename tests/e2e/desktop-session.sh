# Shared by the end-to-end scripts and the start-up benchmark (sourced, not run).

# A private desktop for one run: settings, data, runtime folder and trace under $work, which is
# removed at exit. Sets $work.
isolated_desktop() {
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/etc" XDG_DATA_HOME="$work/data"
  export XDG_RUNTIME_DIR="$work/run" NIMBOLT_TRACE="$work/trace"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  unset NIMBOLT_SERVER QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# Whether a 940 × 715 window is on the screen (created windows stay listed while unmapped).
window_viewable() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/940x715/ {print $1}'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" && return 0
  done
  return 1
}

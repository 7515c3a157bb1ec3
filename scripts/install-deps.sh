#!/usr/bin/env bash
# Installs the Debian 12 packages Nimbolt needs; only those that are missing, and never what they
# merely recommend (that would bring a mail server, cron and services onto the machine).
#
#   scripts/install-deps.sh              build and run the program on a desktop
#   scripts/install-deps.sh --headless   and a virtual X server with a screenshot tool
#   scripts/install-deps.sh --test       and everything the tests use (implies --headless)
#
# Packages that are only recommended by others but needed here are named in the lists.
set -euo pipefail

build=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev zlib1g-dev nlohmann-json3-dev
  libssl-dev # update lists are checked with Ed25519 signatures (libcrypto)
  qt6-base-dev qt6-declarative-dev qt6-webengine-dev libgl-dev libcanberra-dev
  libxcb1-dev # the window's X properties, set back to normal before a hidden window shows
  file # the Debian package: CPack finds the programs whose libraries dpkg-shlibdeps reads with it
)
run=(
  qt6-qpa-plugins   # Qt's X11 and offscreen platforms
  libgl1-mesa-dri   # software OpenGL, for the web engine when there is no GPU
  fonts-liberation  # Liberation Sans stands in for Arial in the drawing
  fonts-dejavu-core # DejaVu Sans, the dialogs' text font (asked for by name)
  ca-certificates   # trust for https servers (libcurl only recommends it)
  weather-util-data # the service's tables of ZIP codes, stations and places
)
headless=(
  xvfb xauth        # xvfb-run needs xauth, which xvfb only recommends
  xkb-data          # the keyboard description Xvfb loads
  imagemagick       # import takes the screenshot
)
tests=(
  libgtest-dev libgmock-dev
  clang libclang-rt-14-dev # the fuzz targets (libFuzzer)
  clang-format git         # the format check (git lists the tracked files)
  openssl                  # the https tests make their own certificate; the soak signs lists
  tinyproxy-bin            # the proxy tests start their own proxy; no system service
  x11-utils trayer openbox xdotool # end-to-end: window list, tray host, window manager, clicks
  libx11-dev               # end-to-end: the tool that asks who holds the tray selection
  gdb                      # end-to-end: the backtrace of a crash's core, kept with the artifacts
  curl                     # end-to-end: the test service's request log and overrides
  python3                  # the soak's store integrity check (its sqlite3 module)
  locales                  # the locale tests build de_DE.UTF-8 (no AM/PM, decimal comma) with localedef
  libbenchmark-dev         # the micro benchmarks are built with the tests, so they keep compiling
  dbus-daemon dbus-bin     # end-to-end: a session bus of the test's own, and its monitor
  dunst                    # end-to-end: the session's notification service
  weston qt6-wayland       # end-to-end: a Wayland compositor, and Qt's Wayland platform for the program
  desktop-file-utils appstream # the package test validates the desktop entry and AppStream metadata
)

packages=("${build[@]}" "${run[@]}")
for arg in "$@"; do
  case "$arg" in
  --headless) packages+=("${headless[@]}") ;;
  --test) packages+=("${headless[@]}" "${tests[@]}") ;;
  *)
    echo "usage: $0 [--headless] [--test]" >&2
    exit 2
    ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian 12 packages Nimbolt needs to build, run and test; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev zlib1g-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev
  tinyproxy weather-util-data
  qt6-base-dev qt6-declarative-dev qt6-webengine-dev libgl-dev fonts-liberation libcanberra-dev
  xvfb xauth x11-apps x11-utils trayer imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"

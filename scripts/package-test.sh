#!/usr/bin/env bash
# Installs the Debian package in a fresh Debian 12 system and uses it as a user would: as root,
# in a new minimal root made by debootstrap (network needed), `apt-get install ./nimbolt_*.deb`
# brings what it needs; a user then starts `nimbolt ZS 10001` on a virtual X server, which must
# show live data from the built-in service; `apt-get remove nimbolt` must leave nothing of the
# package behind, only that user's own settings.
#
#   scripts/package-test.sh [nimbolt_VERSION_ARCH.deb]   (default: the one in build-release/)
#
# NIMBOLT_TEST_ROOT=<folder> starts from a copy of a minimal root made before instead of
# debootstrapping one; NIMBOLT_MIRROR names the Debian mirror. The screenshot of the window
# and the program's trace land in package-test/ beside the package.
set -euo pipefail
cd "$(dirname "$0")/.."
deb="${1:-}"
if [ -z "$deb" ]; then
  debs=(build-release/nimbolt_*.deb)
  deb="${debs[-1]}"
fi
[ -f "$deb" ] || {
  echo "no package: build it with: cmake --workflow --preset package" >&2
  exit 2
}
[ "$(id -u)" = 0 ] || {
  echo "run as root (debootstrap, chroot)" >&2
  exit 2
}
deb="$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")"
artifacts="$(dirname "$deb")/package-test"
mkdir -p "$artifacts"
mirror="${NIMBOLT_MIRROR:-http://deb.debian.org/debian}"

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

root="$(mktemp -d /var/tmp/nimbolt-package-test.XXXXXX)"
chmod 755 "$root" # the root of the new system: every user walks through it
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
step() { echo "--- $*"; }

if [ -n "${NIMBOLT_TEST_ROOT:-}" ]; then
  step "copying the minimal root $NIMBOLT_TEST_ROOT"
  cp -a "$NIMBOLT_TEST_ROOT/." "$root/"
else
  step "debootstrap --variant=minbase bookworm"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$artifacts/debootstrap.log" 2>&1 ||
    fail "debootstrap failed (see $artifacts/debootstrap.log)"
fi
for fs in proc sys dev dev/pts dev/shm; do
  mkdir -p "$root/$fs"
  case "$fs" in
  proc) mount -t proc proc "$root/proc" ;;
  sys) mount -t sysfs sys "$root/sys" ;;
  dev) mount --bind /dev "$root/dev" ;;
  dev/pts) mount --bind /dev/pts "$root/dev/pts" ;;
  dev/shm) mount -t tmpfs -o mode=1777 shm "$root/dev/shm" ;; # the web engine's shared memory
  esac
  mounted+=("$root/$fs")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }
# What the system holds, apart from what changes on its own (logs, caches, apt's and dpkg's books).
snapshot() {
  in_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run \
    -o -path /var/log -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg \
    -o -path /root \) -prune -o -print | sort
}

step "apt-get install ./$(basename "$deb")"
echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"
in_root apt-get update -qq
# The tools of this test only: a virtual X server and a screenshot.
in_root apt-get install -y -qq --no-install-recommends xvfb xauth x11-apps >"$artifacts/apt.log" 2>&1 ||
  fail "the test's own tools did not install (see $artifacts/apt.log)"
in_root useradd -m -s /bin/bash robin
snapshot >"$artifacts/before-install.txt"
cp "$deb" "$root/tmp/"
in_root apt-get install -y "/tmp/$(basename "$deb")" >>"$artifacts/apt.log" 2>&1 ||
  fail "apt-get install of the package failed (see $artifacts/apt.log)"
in_root dpkg -L nimbolt | sort >"$artifacts/package-files.txt"
in_root sh -c 'command -v nimbolt && command -v vederiv-server && command -v vederiv-reg && command -v nimbolt-now' ||
  fail "the commands are not on the PATH"
in_root nimbolt --version

step "nimbolt ZS 10001 on a virtual display, as the user robin"
cat >"$root/tmp/run-nimbolt.sh" <<'RUN'
#!/bin/sh
# Starts nimbolt ZS 10001, waits for live data (up to 3 minutes), takes a screenshot, ends it.
export NIMBOLT_TRACE=/tmp/nimbolt-trace.txt
: >"$NIMBOLT_TRACE"
nimbolt ZS 10001 2>/tmp/nimbolt-stderr.txt &
program=$!
i=0
while [ $i -lt 1800 ] && ! grep -q "main window: live data" "$NIMBOLT_TRACE"; do
  kill -0 $program 2>/dev/null || break
  sleep 0.1
  i=$((i + 1))
done
status=1
if grep -q "main window: live data" "$NIMBOLT_TRACE"; then
  status=0
  sleep 10 # the window paints what came, the pages load
  xwd -root -silent >/tmp/nimbolt-screen.xwd
fi
nimbolt EXIT
wait $program
exit $status
RUN
chmod 755 "$root/tmp/run-nimbolt.sh"
in_root runuser -u robin -- env HOME=/home/robin USER=robin \
  xvfb-run -a -s "-screen 0 1280x1024x24" /tmp/run-nimbolt.sh ||
  {
    cp "$root"/tmp/nimbolt-*.txt "$artifacts/" 2>/dev/null || true
    fail "no live data in the window (trace and errors in $artifacts)"
  }
cp "$root/tmp/nimbolt-trace.txt" "$root/tmp/nimbolt-stderr.txt" "$artifacts/"
if command -v convert >/dev/null; then
  convert "xwd:$root/tmp/nimbolt-screen.xwd" "$artifacts/nimbolt-installed.png"
else
  cp "$root/tmp/nimbolt-screen.xwd" "$artifacts/"
fi
grep "main window: live data" "$artifacts/nimbolt-trace.txt" | head -1
[ -f "$root/home/robin/.config/Nimbolt/user.db" ] || fail "the user's settings were not written"

step "apt-get remove nimbolt"
in_root apt-get remove -y nimbolt >>"$artifacts/apt.log" 2>&1 || fail "apt-get remove failed"
snapshot >"$artifacts/after-remove.txt"
# Nothing the package installed is left (its folders shared with others, such as /usr/bin, stay).
while read -r path; do
  [ -d "$root$path" ] && [ ! -L "$root$path" ] && continue
  [ ! -e "$root$path" ] && [ ! -L "$root$path" ] || fail "left behind: $path"
done <"$artifacts/package-files.txt"
[ ! -e "$root/usr/lib/nimbolt" ] || fail "left behind: /usr/lib/nimbolt ($(ls -A "$root/usr/lib/nimbolt"))"
# What is new since before the install: the dependencies apt brought, and the user's own files.
comm -13 "$artifacts/before-install.txt" "$artifacts/after-remove.txt" >"$artifacts/new-files.txt"
strays="$(grep -E 'nimbolt|vederiv|Nimbolt|Vederiv|Orvex' "$artifacts/new-files.txt" |
  grep -v '^/home/robin/' || true)"
[ -z "$strays" ] || fail "left behind outside the user's home: $strays"
[ -f "$root/home/robin/.config/Nimbolt/user.db" ] || fail "the user's settings went with the package"
echo "user's own files kept: $(grep -c '^/home/robin/' "$artifacts/new-files.txt")"
echo "PASS: installed with its dependencies, showed live data, removed without a trace" \
  "(screenshot in $artifacts)"

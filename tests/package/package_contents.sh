#!/usr/bin/env bash
# Makes the Debian package of a build with cpack and checks it: every file under /usr, the
# program folder under /usr/lib/nimbolt laid out as the build's bin/ (programs, the libraries
# loaded by name, Local/, res/, Skins/), the commands on the PATH, the desktop entry and the
# AppStream metadata valid, the theme's icon, dependencies found by dpkg-shlibdeps, and the
# installed program starting from its commands.
# Usage: package_contents.sh <build folder>
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not make the package"; }
debs=("$work"/out/nimbolt_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single nimbolt_*.deb: ${debs[*]}"
deb="${debs[0]}"
echo "package: $(basename "$deb")"

# --- the control fields --------------------------------------------------------------------
info="$(dpkg-deb -I "$deb")"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = nimbolt ] || fail "Package: $(field Package)"
[ -n "$(field Version)" ] || fail "no Version"
depends="$(field Depends)"
# From the libraries the programs link (dpkg-shlibdeps), and what the links do not show.
for dep in libc6 libqt6gui6 libqt6widgets6 libsqlite3-0 libcurl4 qt6-qpa-plugins fonts-liberation \
  weather-util-data; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
grep -q "^ *Description: " <<<"$info" || fail "no Description"

# --- where the files go ----------------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' | sort >"$work/paths"
outside="$(grep -v '^/usr\(/\|$\)' "$work/paths" || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
for path in /usr/lib/nimbolt/Vederiv /usr/lib/nimbolt/vederiv-server /usr/lib/nimbolt/vederiv-reg \
  /usr/lib/nimbolt/nimbolt-now /usr/bin/nimbolt-now \
  /usr/lib/nimbolt/libDlgkit.so /usr/lib/nimbolt/libPagebox.so /usr/lib/nimbolt/libOptsheet.so \
  /usr/lib/nimbolt/libNimboltWebPanes.so /usr/lib/nimbolt/packaged \
  /usr/bin/nimbolt /usr/bin/vederiv-server /usr/bin/vederiv-reg \
  /usr/share/applications/Orvex.Nimbolt.EXE.desktop \
  /usr/share/metainfo/com.orvex.Nimbolt.metainfo.xml \
  /usr/share/icons/hicolor/48x48/apps/nimbolt.png \
  /usr/share/icons/hicolor/128x128/apps/nimbolt.png \
  /usr/share/icons/hicolor/256x256/apps/nimbolt.png; do
  grep -qx "$path" "$work/paths" || fail "the package lacks $path"
done
# What the program looks up beside itself: every file the build lays out in bin/ for it.
(cd "$build/bin" && find Local res Skins -type f | sort) >"$work/laid-out"
[ -s "$work/laid-out" ] || fail "the build laid out no program folder in $build/bin"
while read -r file; do
  grep -qx "/usr/lib/nimbolt/$file" "$work/paths" || fail "the program folder lacks $file"
done <"$work/laid-out"
# Nothing of the tests.
tests_in="$(grep -E '_tests$|nimbolt-assets|hosts\.ini' "$work/paths" || true)"
[ -z "$tests_in" ] || fail "the package holds build-only files: $tests_in"

# --- the installed tree ----------------------------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"
for command in nimbolt vederiv-server vederiv-reg nimbolt-now; do
  target="$(readlink "$root/usr/bin/$command")" || fail "/usr/bin/$command is not a link"
  [ -x "$root/usr/bin/$target" ] || fail "/usr/bin/$command points at $target, which is not there"
done
[ "$(readlink "$root/usr/bin/nimbolt")" = ../lib/nimbolt/Vederiv ] ||
  fail "nimbolt starts $(readlink "$root/usr/bin/nimbolt")"
# Started by its command, the program knows itself.
version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/nimbolt" --version)" ||
  fail "nimbolt --version failed"
[ "$version" = "Nimbolt $(field Version)" ] || fail "nimbolt --version says: $version"
for file in "$root"/usr/lib/nimbolt/*; do
  [ -f "$file" ] && [ "${file##*/}" != packaged ] || continue
  missing="$(ldd "$file" | grep 'not found' || true)"
  [ -z "$missing" ] || fail "${file##*/} needs what is not installed: $missing"
done

desktop="$root/usr/share/applications/Orvex.Nimbolt.EXE.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
grep -qx "Icon=nimbolt" "$desktop" || fail "the desktop entry names another icon"
# Every Exec starts an installed command; the actions are the program's own tasks.
while read -r exec; do
  [ -L "$root/usr/bin/${exec%% *}" ] || fail "Exec starts ${exec%% *}, which the package lacks"
done < <(sed -n 's/^Exec=//p' "$desktop")
for args in "nimbolt CL" "nimbolt SP" "nimbolt EXIT"; do
  grep -qx "Exec=$args" "$desktop" || fail "no action runs: $args"
done
grep -q "^Actions=" "$desktop" || fail "the desktop entry has no actions"

metainfo="$root/usr/share/metainfo/com.orvex.Nimbolt.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata is not valid"
grep -q '<launchable type="desktop-id">Orvex.Nimbolt.EXE.desktop</launchable>' "$metainfo" ||
  fail "the metadata does not name the desktop entry"
grep -q "<release version=\"$(field Version)\"" "$metainfo" || fail "the metadata names another version"
echo "PASS: $(wc -l <"$work/paths") paths, all under /usr; desktop entry and AppStream metadata valid"

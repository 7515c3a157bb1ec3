#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the main build, the core again under
# AddressSanitizer + UndefinedBehaviorSanitizer (without Qt, which also proves the core needs
# none), and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
jobs="$(nproc)"

echo "== main build"
scripts/build.sh
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== core under sanitizers"
cmake --preset asan >/dev/null
ninja -C build-asan -j "$jobs"
(cd build-asan && LSAN_OPTIONS="suppressions=$PWD/../tests/lsan.supp" \
   ctest --output-on-failure -j "$jobs" --timeout 900)

echo "== fuzz targets"
cmake --preset fuzz >/dev/null
ninja -C build-fuzz -j "$jobs" $(ninja -C build-fuzz -t targets all | sed -n 's/^\(fuzz_[a-z_]*\): .*/\1/p' | sort -u)
(cd build-fuzz && ctest --output-on-failure -j "$jobs" -L fuzz)

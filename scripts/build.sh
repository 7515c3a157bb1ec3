#!/usr/bin/env bash
# Configures ./build with the dev preset (tests, warnings as errors) and builds it (executables
# in build/bin). Extra arguments go to cmake: scripts/run.sh builds the program alone with
# -DNIMBOLT_TESTS=OFF -DNIMBOLT_WERROR=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset dev "$@" >/dev/null
ninja -C build -j "$(nproc)"

#!/usr/bin/env bash
# Installs what is missing, builds and starts Nimbolt against the embedded weather service.
# On a machine without a display it runs Nimbolt under a virtual X server instead, saves a
# screenshot of its window once the live data arrived, says where, and ends it again.
set -euo pipefail
cd "$(dirname "$0")/.."
headless=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then headless="--headless"; fi
scripts/install-deps.sh $headless
# The program alone, and a new compiler's warning does not stop a user's build. A program a user
# runs never trusts the test key of update lists, whose private half is in this repository.
scripts/build.sh -DNIMBOLT_TESTS=OFF -DNIMBOLT_WERROR=OFF -DNIMBOLT_UPDATE_TEST_KEY=OFF
if [ -n "$headless" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" scripts/run-headless.sh "$@"
fi
exec build/bin/Vederiv "$@"

#!/usr/bin/env bash
# Fails when the program's version is written by hand in a program source: it comes from the
# project() line only (NIMBOLT_VERSION), so that a new version is one edit. Comments and the
# tests (which speak the protocol with fixed texts) are not looked at.
#
#   scripts/check-version.sh <source folder> <version>
set -euo pipefail
cd "$1"
version="$2"
[ -n "$version" ] || { echo "usage: $0 <source folder> <version>" >&2; exit 2; }
pattern="(^|[^0-9.])${version//./\\.}([^0-9]|\$)"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:tests/' ':!:bench/')
else
  mapfile -t files < <(find . \( -path './build*' -o -path './.cache' -o -path './tests' \
                         -o -path './bench' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  # Lines that are not comments and hold the version text.
  if hits=$(grep -nE "$pattern" "$f" | grep -vE '^[0-9]+:[[:space:]]*//'); then
    echo "$hits" | sed "s|^|$f:|"
    bad=1
  fi
done
[ $bad -eq 0 ] || echo "the version above is written by hand: use NIMBOLT_VERSION"
exit $bad

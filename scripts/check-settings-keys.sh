#!/usr/bin/env bash
# Fails when a program source outside settings/ reads or writes the settings store by a key's
# name: every key goes through its entry in settings/Keys.h (one type, one default, one form).
# The preferences library's store (optsheet/Store.cpp) is the one bridge: it takes key entries
# and applies the library's own encoding switch. Tests and benchmarks are not looked at.
#
#   scripts/check-settings-keys.sh <source folder>
set -euo pipefail
cd "${1:-.}"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:tests/' ':!:bench/' ':!:settings/' \
                         ':!:optsheet/Store.cpp')
else
  mapfile -t files < <(find . \( -path './build*' -o -path './.cache' -o -path './tests' \
                         -o -path './bench' -o -path './settings' -o -path './optsheet/Store.cpp' \) \
                         -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
calls='\b(GetProfile(Int|String|StringDecoded)|WriteProfile(Int|String|StringEncoded))[[:space:]]*\('
bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if grep -nE "$calls" "$f" >/dev/null; then
    grep -nE "$calls" "$f" | sed "s|^|$f:|"
    bad=1
  fi
done
[ "$bad" = 0 ] || echo "settings keys are named outside settings/: use the key's entry in settings/Keys.h"
exit $bad

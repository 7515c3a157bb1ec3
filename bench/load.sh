#!/usr/bin/env bash
# A load run of compact polls against vederiv-server (no control API, no request log, as the
# program's built-in service runs): requests per second and latency percentiles from wrk, with
# the budget beside them (at least 5 000 compact polls/s). The service keeps its own worker
# pool; wrk runs `connections` keep-alive connections on two threads, as many programs polling.
# Usage: bench/load.sh [seconds, default 10] [connections, default 32]; needs a build and wrk
# (Debian package "wrk").
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
connections="${2:-32}"
bin="$PWD/build/bin"
[ -x "$bin/vederiv-server" ] || { echo "build first (scripts/build.sh)"; exit 1; }
command -v wrk >/dev/null || { echo "wrk is missing (apt-get install wrk)"; exit 1; }

work="$(mktemp -d)"
service=""
finish() {
  [ -n "$service" ] && kill "$service" 2>/dev/null && wait "$service" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

"$bin/vederiv-server" --port 0 >"$work/out" 2>"$work/err" &
service=$!
for _ in $(seq 1 100); do
  grep -qs "listening on" "$work/out" && break
  sleep 0.1
done
base="$(sed -n 's/^listening on //p' "$work/out" | head -n 1)"
[ -n "$base" ] || { echo "the service did not start"; cat "$work/err"; exit 1; }

# The compact poll the program sends while its window is shown (one ZIP code per connection
# would only spread the same work; one place keeps the run repeatable).
url="$base/WxDataIsapi/WxDataIsapi.cgi?GetCData60&Magic=63514&RegNum=0&ZipCode=10001&StationID=&Units=0&Version=6.07&Fore=1&t=0&lv=0"
curl -fsS "$url" >/dev/null || { echo "the compact poll failed: $url"; exit 1; }

wrk --latency -t 2 -c "$connections" -d "${seconds}s" "$url" > "$work/wrk"
rps=$(awk '/^Requests\/sec:/ {print int($2)}' "$work/wrk")
p50=$(awk '$1 == "50%" {print $2}' "$work/wrk")
p99=$(awk '$1 == "99%" {print $2}' "$work/wrk")
errors=$(awk '/Non-2xx|Socket errors/ {print}' "$work/wrk")
threads=$(ls "/proc/$service/task" | wc -l)
echo "compact polls over ${seconds} s, ${connections} connections"
printf '%-22s %10s\n' "requests/s" "$rps" "latency p50" "$p50" "latency p99" "$p99" \
  "service threads" "$threads"
[ -n "$errors" ] && echo "$errors"
verdict=$([ "$rps" -ge 5000 ] && echo "within" || echo "OVER")
echo "budget: >= 5000 polls/s: $verdict"

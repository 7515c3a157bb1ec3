#!/usr/bin/env bash
# End to end: pages that try to use the program. A tab whose address is a file outside the
# program's own pages is not loaded. A page of another server (a second service here) opens
# nothing on the desktop by itself (window.open of ssh: or of a web page without a click), its
# request to change the skin is refused, while a link the user clicks to a new window opens in
# the browser. A page of the program's own service that stores an oversized value, repeats a
# stored value past any address or gives a ZIP code that is no ZIP code is refused, and the
# program stays responsive.
set -euo pipefail
source "$(dirname "$0")/desktop-session.sh"
e2e_begin "$@"
start_desktop
start_service
service_override kind=design body=- # the stored tabs below stay: the service's design is refused
fake_browser

# Another server, and so another host for the program: the same service on a second port.
"$bin/vederiv-server" --port 0 --control >"$work/foreign.out" 2>"$work/foreign.err" &
_session_pids+=("$!")
wait_until 20 grep -qs "listening on" "$work/foreign.out" || { echo "no second service"; exit 1; }
foreign="$(sed -n 's/^listening on //p' "$work/foreign.out" | head -n 1)"
foreign_log() { curl -fsS "$foreign/_control/log"; }

# The foreign page: two windows opened by its script, a script navigation that asks for a skin
# change through the program's own service, and a large link to a new window for a click.
cat >"$work/foreign.html" <<EOF
<!DOCTYPE html><html><head><title>Foreign</title></head><body style="margin:0">
<a href="$foreign/Pages/news.html" target="_blank"
   style="display:block;width:600px;height:300px;background:#c03030">news</a>
<script>
window.open('ssh://host.example/x');
window.open('$foreign/Pages/popup-ad.html');
setTimeout(function () {
  location.href = '$service/Pages/help.html?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=EVIL;';
}, 300);
</script></body></html>
EOF
curl -fsS --data-urlencode kind=page --data-urlencode "body@$work/foreign.html" \
  "$foreign/_control/override" >/dev/null

# A page planted in a folder of the user's: it would call the service if it ever loaded.
echo "<html><body><img src=\"$service/Pages/leak.html?from=file\"></body></html>" >"$work/evil.html"

set_setting Setup ZIPCode 10001 --encoded
set_setting Reg A1 default
set_setting Web D "$(printf 'D%.0s' {1..200})" --encoded # a stored value, repeated below
set_setting Design LeftNavTabCount 4 --dword
set_setting Design TopNavTabCount 0 --dword
left_tab() { # index name action address
  set_setting Design "LeftTabName$1" "$2"
  set_setting Design "LeftTabAction$1" "$3"
  set_setting Design "LeftTabURL$1" "$4"
  set_setting Design "LeftTabTip$1" "tab $2"
}
left_tab 0 _TAB_LIVE_ _BOLT_ACTION_LIVE_ ""
# The foreign tab names its server by number: a start forgets stored addresses of 127.0.0.1 that
# are not the configured servers' (an earlier run's built-in service), and this one must stay.
left_tab 1 _TAB_FOREIGN_ _BOLT_ACTION_GUTS_ "${foreign/127.0.0.1/0x7f000001}/Pages/foreign.html"
left_tab 2 _TAB_FILE_ _BOLT_ACTION_GUTS_ "file://$work/evil.html"
left_tab 3 _TAB_OWN_ _BOLT_ACTION_GUTS_ "$service/Pages/own.html"

start_program
wait_trace "main window: live data" 30 || fail "no live data"
win="$(program_window)"
wait_until 10 window_is_shown "$win" || fail "the window is not shown"
sleep 1
tab_at() { echo $((135 + 20 * $1)); } # the left tabs' rows

# A tab that names a file outside the program's own pages.
click_window "$win" 90 "$(tab_at 2)"
wait_trace "main window: tab _TAB_FILE_" 5 || fail "the file tab did not run"
wait_trace "main window: page refused file://$work/evil.html" 10 || fail "the file was not refused"
sleep 2
! service_log | matches "leak.html" || fail "the planted file was loaded"
echo "file tab: refused, the file never loaded"

# The foreign page.
click_window "$win" 90 "$(tab_at 1)"
wait_trace "main window: tab _TAB_FOREIGN_" 5 || fail "the foreign tab did not run"
wait_until 20 eval 'foreign_log | matches "GET /Pages/foreign.html"' || fail "no foreign page"
wait_trace "refused to open outside (not a web address) ssh://host.example/x" 20 ||
  fail "the ssh window was not refused"
wait_trace "refused to open outside (no click) $foreign/Pages/popup-ad.html" 20 ||
  fail "the unclicked window was not refused"
wait_trace "a foreign page's request refused $service/Pages/help.html?_TARGET" 20 ||
  fail "the foreign skin change was not refused"
[ "$(get_setting Reg A1)" = default ] || fail "the skin changed to $(get_setting Reg A1)"
[ ! -s "$work/opened" ] || fail "opened without a click: $(cat "$work/opened")"
screenshot "$artifacts/hostile-foreign-page.png"
click_window "$win" $((154 + 300)) $((125 + 150)) # the page's news link
wait_until 10 grep -q "$foreign/Pages/news.html" "$work/opened" ||
  fail "the clicked window did not open in the browser"
[ "$(wc -l <"$work/opened")" = 1 ] || fail "more than the clicked window opened: $(cat "$work/opened")"
echo "foreign page: its windows and its skin change refused, the clicked link opened"

# A page of the program's own service asking for too much, step by step (each refused step
# leaves the page in place for the next).
cat >"$work/own.html" <<'EOF'
<!DOCTYPE html><html><head><title>Own</title></head><body><script>
var steps = [
  function () { location.href = '?_KWS_B=' + 'B'.repeat(200000) + '_KWE_'; },
  function () { location.href = '?x=' + '$$D$$'.repeat(45); },
  function () { location.href = '?_TARGET:_BOLT_ACTION_ENTER_ZIP_=9%27%1'; },
  function () { location.href = '?_TARGET:_BOLT_ACTION_CHANGE_SKIN_=../../EVIL<B>;'; },
];
steps.forEach(function (step, i) { setTimeout(step, 300 + 700 * i); });
</script></body></html>
EOF
curl -fsS --data-urlencode kind=page --data-urlencode "body@$work/own.html" \
  --data-urlencode times=1 "$service/_control/override" >/dev/null
mark="$(service_log_mark)"
lives="$(trace_count "main window: tab _TAB_LIVE_")"
click_window "$win" 90 "$(tab_at 3)"
wait_trace "main window: tab _TAB_OWN_" 5 || fail "the own tab did not run"
wait_until 20 eval 'service_log_since "$mark" | matches "GET /Pages/own.html"' || fail "no own page"
wait_trace "keyword agent: an address of 2000" 20 || fail "the oversized value was not refused"
wait_trace "keyword agent: an address past 8192 characters refused" 20 ||
  fail "the repeated placeholder was not refused"
wait_until 20 eval '[ "$(trace_count "main window: tab _TAB_LIVE_")" -gt "$lives" ]' ||
  fail "the skin action did not run"
sleep 1
[ "$(get_setting Web B 2>/dev/null)" = "" ] || fail "the oversized value was stored"
[ "$(get_setting Setup ZIPCode --decoded)" = 10001 ] || fail "the ZIP code changed"
[ "$(get_setting Reg A1)" = default ] || fail "the skin code changed to $(get_setting Reg A1)"
! service_log_since "$mark" | matches "%27" || fail "a request carried the false ZIP code"
rss="$(ps -o rss= -p "$program" | tr -d ' ')"
echo "own page: oversized value, long address, false ZIP code and skin code refused; ${rss} KiB"

# Still responsive: a tab answers at once.
click_window "$win" 90 "$(tab_at 1)"
wait_until 10 eval '[ "$(trace_count "main window: tab _TAB_FOREIGN_")" -ge 2 ]' ||
  fail "the window did not answer"
stop_program
echo "PASS"

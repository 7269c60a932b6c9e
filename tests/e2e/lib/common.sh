# Helpers sourced by the end-to-end tests.
# A private scratch directory, removed when the test ends.
XB_TMP=$(mktemp -d /tmp/xbtest.XXXXXX)
trap 'rm -rf "$XB_TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_links PATH...: waits up to 5 seconds until every path exists (the
# links socat makes for its ptys); 1 when one is still missing.
wait_links() {
  local f ok
  for _ in $(seq 1 100); do
    ok=1
    for f in "$@"; do [ -e "$f" ] || ok=; done
    [ -n "$ok" ] && return 0
    sleep 0.05
  done
  return 1
}

# wait_open PID LINK: waits until the program started as PID (or below it:
# timeout runs it) has the pty behind LINK open and sleeps waiting for input,
# so that what the other end sends first is not flushed with the line's
# stale input. Gives up after 15 seconds or when PID ends; the test's own
# checks then say what went wrong.
_xb_below() { local c; for c in $(pgrep -P "$1"); do echo "$c"; _xb_below "$c"; done; }
wait_open() {
  local dev p
  dev=$(readlink -f "$2")
  for _ in $(seq 1 300); do
    kill -0 "$1" 2>/dev/null || return 0
    for p in $(_xb_below "$1"); do
      ls -l "/proc/$p/fd" 2>/dev/null | grep -q -- "-> $dev\$" &&
        grep -q '^State:[[:space:]]*S' "/proc/$p/status" 2>/dev/null && return 0
    done
    sleep 0.05
  done
}

# Helpers sourced by the end-to-end tests (run by ctest, which sets XAMBER
# and XB_TESTLIB). A test writes only into its own scratch directory, never
# into the source tree: no compiled Python beside the helpers either.
[ -x "${XAMBER:-}" ] || { echo "XAMBER does not name the program: run the tests with ctest" >&2; exit 2; }
export PYTHONDONTWRITEBYTECODE=1
# A private scratch directory, removed when the test ends.
XB_TMP=$(mktemp -d /tmp/xbtest.XXXXXX)
trap 'rm -rf "$XB_TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Time limits are given for a quiet machine and stretched by XB_TIME_SCALE
# (1 when unset; ./test.sh raises it): in the waits below, in timeout(1),
# whose stand-in in lib/bin comes first on the PATH, and in the Python
# helpers (xbtime.py).
export XB_TIME_SCALE=${XB_TIME_SCALE:-1}
PATH=$XB_TESTLIB/bin:$PATH

# xb_secs SECONDS: the time limit stretched by the factor.
xb_secs() { awk -v n="$1" -v s="$XB_TIME_SCALE" 'BEGIN { printf "%g\n", n * s }'; }
# xb_isecs SECONDS: the same rounded up to a whole number (for [ -le ]).
xb_isecs() { awk -v n="$1" -v s="$XB_TIME_SCALE" 'BEGIN { v = n * s; i = int(v); if (i < v) i++; print i }'; }
_xb_now() { echo "${EPOCHREALTIME/[.,]/}"; }

# wait_for SECONDS COMMAND...: runs COMMAND every twentieth of a second
# until it succeeds; 1 when it has not within SECONDS (stretched).
wait_for() {
  local _xb_end
  _xb_end=$(($(_xb_now) + $(awk -v n="$1" -v s="$XB_TIME_SCALE" 'BEGIN { printf "%d\n", n * s * 1000000 }')))
  shift
  until "$@"; do
    [ "$(_xb_now)" -lt "$_xb_end" ] || return 1
    sleep 0.05
  done
}

# wait_links PATH...: waits up to 5 seconds until every path exists (the
# links socat makes for its ptys); 1 when one is still missing.
_xb_all_exist() { local f; for f in "$@"; do [ -e "$f" ] || return 1; done; }
wait_links() { wait_for 5 _xb_all_exist "$@"; }

# wait_file PATH [SECONDS]: waits until PATH exists (10 s by default).
wait_file() { wait_for "${2:-10}" test -e "$1"; }

# wait_grep FILE PATTERN [SECONDS]: waits until FILE has a line matching
# the extended regular expression PATTERN (10 s by default).
wait_grep() { wait_for "${3:-10}" grep -Eq -- "$2" "$1" 2>/dev/null; }

# wait_gone PID [SECONDS]: waits until the process PID has ended (10 s by
# default); 1 when it still runs.
_xb_gone() { ! kill -0 "$1" 2>/dev/null; }
wait_gone() { wait_for "${2:-10}" _xb_gone "$1"; }

# wait_childless PID [SECONDS]: waits until the process PID has no children
# left (what it started has ended); 10 s by default.
_xb_childless() { [ -z "$(pgrep -P "$1")" ]; }
wait_childless() { wait_for "${2:-10}" _xb_childless "$1"; }

# socat's options for a program it runs on a pty of its own (EXEC:...,pty):
# what the program wrote last still reaches the other end when it ends,
# whatever its exit status (-s: an error status would end socat at once),
# and the other end is not hung up straight away (-t), which would throw
# away what that end has not read yet. socat then ends when both sides
# have (two programs), or when the test ends it (wait_childless says when).
XB_SOCAT_KEEP=(-s -t "$(xb_secs 30)")

# wait_open PID LINK: waits until the program started as PID (or below it:
# timeout runs it) has the pty behind LINK open and sleeps waiting for input,
# so that what the other end sends first is not flushed with the line's
# stale input. Gives up after 15 seconds or when PID ends; the test's own
# checks then say what went wrong.
_xb_below() { local c; for c in $(pgrep -P "$1"); do echo "$c"; _xb_below "$c"; done; }
_xb_has_open() {
  local p
  kill -0 "$1" 2>/dev/null || return 0
  for p in $(_xb_below "$1"); do
    ls -l "/proc/$p/fd" 2>/dev/null | grep -q -- "-> $2\$" &&
      grep -q '^State:[[:space:]]*S' "/proc/$p/status" 2>/dev/null && return 0
  done
  return 1
}
wait_open() { wait_for 15 _xb_has_open "$1" "$(readlink -f "$2")"; return 0; }

# wait_asleep PID [NAME] [SECONDS]: waits until PID or a process below it
# (one called NAME, when given) sleeps, waiting for input, a timer or a
# child; 15 seconds by default; 1 when none does.
_xb_asleep() {
  local p
  for p in "$1" $(_xb_below "$1"); do
    [ -z "$2" ] || grep -q "^Name:[[:space:]]*$2\$" "/proc/$p/status" 2>/dev/null || continue
    grep -q '^State:[[:space:]]*S' "/proc/$p/status" 2>/dev/null && return 0
  done
  return 1
}
wait_asleep() { wait_for "${3:-15}" _xb_asleep "$1" "${2:-}"; }

# wait_none PID NAME [SECONDS]: waits until no process called NAME runs
# below PID (10 s by default); 1 when one still does.
_xb_none() {
  local p
  for p in $(_xb_below "$1"); do
    grep -q "^Name:[[:space:]]*$2\$" "/proc/$p/status" 2>/dev/null && return 1
  done
  return 0
}
wait_none() { wait_for "${3:-10}" _xb_none "$1" "$2"; }

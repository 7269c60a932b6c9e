#!/bin/bash
# SET ALARM around midnight, the end of a month and a leap day, under a
# pinned clock: a time of day still to come is today, one already past is
# tomorrow, and seconds from now carry the date forward by whole days. The
# clock library is preloaded, so a sanitizer build is told not to mind.
source "$XB_TESTLIB/common.sh"
command -v faketime >/dev/null || exit 77
XBD="$(dirname "$XAMBER")/set_driver"
[ -x "$XBD" ] || exit 77

# alarm "CLOCK" "SET ALARM argument" "expected alarm line"
alarm() {
  printf 'set alarm %s\nexit 0\n' "$2" >"$XB_TMP/a.xb"
  local got
  got=$(cd "$XB_TMP" && TZ=UTC HOME=$XB_TMP ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" timeout 20 faketime -f "$1" "$XBD" a.xb -Y </dev/null 2>&1 | tr -d '\r' | grep -v '^Command stack:$\|^  [0-9]*\. ')
  [ "$got" = "$3" ] || fail "at $1, SET ALARM $2: got \"$got\", wanted \"$3\""
}

alarm '2001-01-31 00:00:05' 23:59:59 'alarm=1 20010131 86399'
alarm '2001-01-31 23:59:50' 00:00:01 'alarm=1 20010201 00001'
alarm '2001-01-31 23:59:50' 23:59:55 'alarm=1 20010131 86395'
alarm '2001-01-31 23:59:50' 20 'alarm=1 20010201 00010'
alarm '2000-12-31 23:59:50' 86400 'alarm=1 20010101 86390'
alarm '2000-02-28 23:00:00' 7200 'alarm=1 20000229 03600'
alarm '2001-02-28 23:00:00' 7200 'alarm=1 20010301 03600'
alarm '2001-01-31 12:00:00' 12:00:00 'alarm=1 20010131 43200'
alarm '2001-01-31 12:00:00' '\fliteral(13:00:00)' 'alarm=1 20010131 46800'
alarm '2001-01-31 12:00:00' 0 'alarm=0  '
alarm '2001-01-31 12:00:00' 12:61 $'?Number, expression, or time of day required\nalarm=0  '
exit 0

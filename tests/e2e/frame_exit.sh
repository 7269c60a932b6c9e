#!/usr/bin/env bash
# Exit statuses through the one way out (doexit, fatal), in the process-frame
# driver: status|code, status alone for code -1, fatal ORs 1 into xitsta.
source "$XB_TESTLIB/common.sh"
D=${XB_FRAME_DRIVER:-$(dirname "$XAMBER")/frame_driver}
[ -x "$D" ] || { echo "no frame driver"; exit 77; }

# status code xitsta expected
while read -r st code xs want; do
  "$D" exit "$st" "$code" "$xs" </dev/null >/dev/null 2>&1
  got=$?
  [ "$got" = "$want" ] || fail "doexit($st, $code) with xitsta $xs: status $got, want $want"
done <<'CASES'
0 -1 0 0
0 0 0 0
7 -1 2 7
0 2 2 2
1 -1 4 1
1 1 0 1
1 4 4 5
CASES

# fatal: message as a line, status 1 ORed with xitsta; before sysinit too.
out=$("$D" fatal "Can't initialize!" 4 </dev/null 2>&1); got=$?
[ "$got" = 5 ] || fail "fatal after a failed receive: status $got, want 5"
[ "$out" = $'Can\'t initialize!\r' ] || fail "fatal message: $(printf %q "$out")"
out=$("$D" fatal "boom" </dev/null 2>&1); got=$?
[ "$got" = 1 ] || fail "fatal: status $got, want 1"
case "$out" in boom*) ;; *) fail "fatal message missing: $out" ;; esac

# Standard input closed altogether: still exits cleanly.
"$D" exit 3 -1 0 <&- >/dev/null 2>&1; got=$?
[ "$got" = 3 ] || fail "closed stdin: status $got, want 3"
exit 0

#!/usr/bin/env bash
# TELOPT: raw Telnet commands by name. Without a connection of its own (remote
# mode) the program shows the bytes it would send in hexadecimal.
source "$XB_TESTLIB/common.sh"
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"

out=$(timeout 20 "$XAMBER" -C 'telopt will binary, telopt dont xamber, telopt do naws, telopt ayt, telopt sak, telopt sb naws, telopt wont nosuch, exit' </dev/null 2>&1)
want=$'fffb00\nfffe2f\nfffd1f\nfff6\nffc8\nfffa1f\n'
case "$out" in
  "$want"*"?No keywords match - nosuch"*) ;;
  *) fail "remote mode: $out" ;;
esac
exit 0

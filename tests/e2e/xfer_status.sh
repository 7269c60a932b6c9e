# Exit status of the client: a server command that fails sets bit 8 (not
# the fatal bit); a refused GET sets the receive bit. In the background a
# failed transfer says why, at both ends.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v python3 >/dev/null || exit 77

# serve_error TEXT: a scripted server that answers the request with an error.
serve_error() {
  PYTHONPATH=$XB_TESTLIB timeout 30 python3 - "$PB" "$1" >"$XB_TMP/peer.out" 2>&1 <<'PY' &
import sys
from xbpeer import Peer
p = Peer(sys.argv[1])
while True:
    t, s, d = p.recv()
    if t == "I":
        p.send("Y", p.sinit(), s)
    else:
        p.send("E", sys.argv[2], s)
        break
PY
  PP=$!
  wait_open $PP "$PB"
}

pair_up
serve_error "FINISH disabled"
out=$(cd "$XB_TMP" && timeout 30 "$XAMBER" -Y -l "$PA" -f </dev/null 2>&1)
rc=$?
wait $PP
pair_down
[ $rc = 8 ] || fail "failed FINISH: exit $rc ($out)"

pair_up
serve_error "File not found"
(cd "$XB_TMP" && timeout 30 "$XAMBER" -Y -l "$PA" -g nothing </dev/null >/dev/null 2>&1)
rc=$?
wait $PP
pair_down
[ $rc != 0 ] || fail "a refused GET reported success"

# A file refused by a receiver that may not write where it runs (nobody in
# a directory of root's): the peer's reason comes before "Protocol error",
# and the receiver tells its own.
[ "$(id -u)" = 0 ] && command -v setpriv >/dev/null || exit 0
R=$XB_TMP/ro
mkdir -p "$R"
chmod 711 "$XB_TMP"
printf 'data\n' >"$XB_TMP/f.txt"
pair_up
chmod 666 "$(readlink -f "$PB")"
(cd "$R" && exec timeout 30 setpriv --reuid=65534 --regid=65534 --clear-groups \
  "$XAMBER" -Y -l "$PB" -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
(cd "$XB_TMP" && timeout 30 "$XAMBER" -Y -l "$PA" -s f.txt </dev/null >"$XB_TMP/s.out" 2>&1)
src=$?
wait $rp
rrc=$?
pair_down
[ $src = 3 ] && [ $rrc = 4 ] || fail "refused file: exit $src and $rrc"  # "Protocol error" is fatal
[ "$(tr -d '\r' <"$XB_TMP/s.out" | grep -v -e '^Closing' -e '^$')" = "?Write access denied
Protocol error" ] || { cat "$XB_TMP/s.out" >&2; fail "the sender did not say why"; }
grep -qx '?Write access denied' "$XB_TMP/r.out" || { cat "$XB_TMP/r.out" >&2; fail "the receiver did not say why"; }
[ -e "$R/f.txt" ] && fail "a refused file was stored"
exit 0

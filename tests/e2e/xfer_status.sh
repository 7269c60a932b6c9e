# Exit status of the client: a server command that fails sets bit 8 (not
# the fatal bit); a refused GET sets the receive bit.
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
  sleep 0.5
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
exit 0

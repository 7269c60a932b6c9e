# Streaming: two copies of the program, each in remote mode with a pty of
# its own as the controlling terminal, joined by socat. Both sides being
# remote, streaming is agreed; the files must arrive byte for byte.
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || exit 77
command -v python3 >/dev/null || exit 77

S=$XB_TMP/send; R=$XB_TMP/recv
mkdir -p "$S" "$R"
python3 - "$S" <<'PY'
import os, random, sys
random.seed(11)
d = sys.argv[1]
open(os.path.join(d, "random.bin"), "wb").write(bytes(random.getrandbits(8) for _ in range(3000000)))
open(os.path.join(d, "runs.bin"), "wb").write(b"".join(bytes([i % 256]) * (i % 300) for i in range(2000)))
PY
# The sender starts once the receiver waits for its first packet, so that
# the packet does not meet a receiver that has not yet set up its line (and
# flushes what came).
printf '#!/bin/bash\nwait-asleep "%s/r.pid"\ncd "%s" && exec "%s" -Y -i -s random.bin runs.bin 2>"%s/s.err"\n' \
  "$XB_TMP" "$S" "$XAMBER" "$XB_TMP" >"$XB_TMP/snd.sh"
printf '#!/bin/bash\necho $$ >"%s/r.pid"\ncd "%s" && exec "%s" -Y -i -r 2>"%s/r.err"\n' "$XB_TMP" "$R" "$XAMBER" "$XB_TMP" >"$XB_TMP/rcv.sh"
chmod +x "$XB_TMP/snd.sh" "$XB_TMP/rcv.sh"
# The receiver's last answer reaches the sender before socat ends (-t).
timeout 50 socat -t "$(xb_secs 30)" EXEC:"$XB_TMP/snd.sh",pty,setsid,ctty,rawer EXEC:"$XB_TMP/rcv.sh",pty,setsid,ctty,rawer \
  2>"$XB_TMP/socat.log"
rc=$?
[ $rc = 0 ] || { cat "$XB_TMP/socat.log" "$XB_TMP/s.err" "$XB_TMP/r.err"; ls -l "$R"; fail "socat/xamber exit $rc"; }
for f in random.bin runs.bin; do
  cmp -s "$S/$f" "$R/$f" || fail "$f differs after a streamed transfer"
done
exit 0

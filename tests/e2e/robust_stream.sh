# Streaming (-I, a reliable link) through the line simulator: on a clean
# line the file arrives whole; a flipped bit or a dropped byte, which
# streaming cannot repair, ends the transfer at once with a failure status
# on both ends, and what was received is a true beginning of the file. The
# sender sees the receiver's error packet while it streams and stops there,
# instead of sending the rest of the file into a line nobody reads.
source "$XB_TESTLIB/common.sh"
[ -x "${XB_LINESIM:-}" ] || { echo "no linesim"; exit 77; }
cd "$XB_TMP"
mkdir -p send
head -c 2000000 /dev/urandom >send/data.bin

stream() {  # stream LINESIM-OPTIONS: one streamed transfer, report in rep
  rm -rf recv r.pid
  mkdir recv
  # shellcheck disable=SC2086
  "$XB_LINESIM" -k pty $1 -T "$(xb_isecs 60)" -o rep \
    "cd send && wait-asleep ../r.pid; exec timeout 50 $XAMBER -Y -I -i -l 3 -s data.bin </dev/null >../s.out 2>&1" \
    "echo \$\$ >r.pid; cd recv && exec timeout 50 $XAMBER -Y -I -i -l 3 -r </dev/null >../r.out 2>&1" 2>/dev/null
  grep -q "timed_out=0" rep || fail "$1: an end hung: $(cat rep)"
}

stream ""
grep -q "a_status=0 b_status=0" rep || { cat s.out r.out; fail "clean line: $(cat rep)"; }
cmp -s send/data.bin recv/data.bin || fail "clean line: the file differs"

for faults in "-f 200000 -w ab -s 3" "-x 300000 -w ab -s 4" "-u 150000 -w ab -s 5"; do
  stream "$faults"
  grep -q "a_status=0" rep && fail "$faults: the sender reported success: $(cat rep)"
  grep -q "b_status=0" rep && fail "$faults: the receiver reported success: $(cat rep)"
  sent=$(sed -n 's/.* ab_in=\([0-9]*\).*/\1/p' rep)
  [ -n "$sent" ] && [ "$sent" -lt 1000000 ] || fail "$faults: the sender went on after the error: $(cat rep)"
  if [ -f recv/data.bin ]; then
    n=$(stat -c %s recv/data.bin)
    [ "$n" -lt 2000000 ] || fail "$faults: a whole file after a failed stream"
    cmp -s -n "$n" send/data.bin recv/data.bin || fail "$faults: the kept part is damaged"
  fi
done
exit 0

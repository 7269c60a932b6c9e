# Transfers through a bad line (bench/tools/linesim between two xamber
# processes on ptys): flipped bits, dropped bytes, duplicated bytes, and a
# 7-bit line on which 8th-bit prefixing must be negotiated. Each time both
# ends exit 0 and every file arrives byte for byte.
source "$XB_TESTLIB/common.sh"
[ -x "${XB_LINESIM:-}" ] || { echo "no linesim"; exit 77; }
cd "$XB_TMP"
mkdir -p send
head -c 700000 /dev/urandom >send/random.bin
python3 -c "
import random
random.seed(3)
print(''.join('line %d: %s\n' % (i, ' '.join(random.choice(['alpha','beta','gamma','\t','x'*40]) for _ in range(8))) for i in range(6000)), end='')
" >send/text.txt

# case | linesim faults | options of both ends | sender-only options | counter that must be > 0
cases='
flip one bit per 20 KB|-f 20000 -s 11|||flipped
drop one byte per 50 KB|-x 50000 -s 12|||dropped
duplicate one byte per 20 KB|-u 20000 -s 13|||duplicated
faults one way only, window of 1|-f 30000 -x 60000 -w ab -s 14|-v 1||flipped
7-bit line, parity on both ends|-7|-p s||stripped=0
7-bit line, parity on the sender only|-7||-p s|stripped=0
'
while IFS='|' read -r name faults both sonly counter; do
  [ -n "$name" ] || continue
  rm -rf recv r.pid
  mkdir recv
  # shellcheck disable=SC2086
  "$XB_LINESIM" -k pty $faults -T "$(xb_isecs 100)" -o rep \
    "cd send && wait-asleep ../r.pid; exec timeout 90 $XAMBER -Y -q -i $both $sonly -l 3 -s random.bin text.txt </dev/null >../s.out 2>&1" \
    "echo \$\$ >r.pid; cd recv && exec timeout 90 $XAMBER -Y -q -i $both -l 3 -r </dev/null >../r.out 2>&1" 2>/dev/null
  grep -q "a_status=0 b_status=0" rep || { cat s.out r.out; fail "$name: exit statuses: $(cat rep)"; }
  grep -q "timed_out=0" rep || fail "$name: a side hung: $(cat rep)"
  for f in random.bin text.txt; do
    cmp -s "send/$f" "recv/$f" || fail "$name: $f arrived damaged: $(cat rep)"
  done
  case $counter in
    *=*) grep -q "$counter" rep || fail "$name: expected $counter: $(cat rep)" ;;
    *) n=$(sed "s/.* $counter=\([0-9]*\).*/\1/" rep)
       [ "${n:-0}" -gt 0 ] || fail "$name: the line did not do its damage: $(cat rep)" ;;
  esac
done <<<"$cases"

# The 7-bit cases above must be real: without 8th-bit prefixing the same
# line breaks the transfer (and both ends still stop by themselves).
rm -rf recv r.pid
mkdir recv
"$XB_LINESIM" -k pty -7 -T "$(xb_isecs 100)" -o rep \
  "cd send && wait-asleep ../r.pid; exec timeout 90 $XAMBER -Y -q -i -l 3 -s random.bin </dev/null >../s.out 2>&1" \
  "echo \$\$ >r.pid; cd recv && exec timeout 90 $XAMBER -Y -q -i -l 3 -r </dev/null >../r.out 2>&1" 2>/dev/null
grep -q "timed_out=0" rep || fail "7-bit line without prefixing: a side hung: $(cat rep)"
grep -q "a_status=0" rep && cmp -s send/random.bin recv/random.bin && fail "7-bit line passed 8-bit data: $(cat rep)"

# One byte in 10,000 lost both ways on a line with 20 ms each way, at the
# start-up settings (4000-byte packets, a third of which are hit): losses
# are recovered by NAKs within round trips, not by timeouts of a second or
# more each. A generous bound guards against the timeout storm.
rm -rf recv r.pid
mkdir recv
"$XB_LINESIM" -k pty -x 10000 -d 20 -s 15 -T "$(xb_isecs 100)" -o rep \
  "cd send && wait-asleep ../r.pid; exec timeout 90 $XAMBER -Y -q -i -l 3 -s random.bin </dev/null >../s.out 2>&1" \
  "echo \$\$ >r.pid; cd recv && exec timeout 90 $XAMBER -Y -q -i -l 3 -r </dev/null >../r.out 2>&1" 2>/dev/null
grep -q "a_status=0 b_status=0" rep || { cat s.out r.out; fail "lossy delayed line: exit statuses: $(cat rep)"; }
cmp -s send/random.bin recv/random.bin || fail "lossy delayed line: random.bin arrived damaged: $(cat rep)"
wall=$(sed 's/.*wall=\([0-9]*\).*/\1/' rep)
[ "$wall" -lt "$(xb_isecs 40)" ] || fail "lossy delayed line took ${wall}s: $(cat rep)"

# Timeouts on a fast line that loses many bytes: one in 100 dropped, window
# 1, 90-byte packets. Waits before a retry are no round trips: the timeouts
# the two ends compute (written to their debug logs) stay near the floor
# (a few seconds, as the round trip is timed in whole seconds and a busy
# machine stretches it) instead of climbing towards their cap of 90.
rm -rf recv send1 r.pid
mkdir recv send1
head -c 4000 send/random.bin >send1/small.bin
"$XB_LINESIM" -k pty -x 100 -s 1 -T "$(xb_isecs 150)" -o rep \
  "cd send1 && wait-asleep ../r.pid; exec timeout 140 $XAMBER -Y -q -i -d -v 1 -e 90 -l 3 -s small.bin </dev/null >../s.out 2>&1" \
  "echo \$\$ >r.pid; cd recv && exec timeout 140 $XAMBER -Y -q -i -d -v 1 -e 90 -l 3 -r </dev/null >../r.out 2>&1" 2>/dev/null
grep -q "timed_out=0" rep || fail "lossy window-1 line: a side hung: $(cat rep)"
cmp -s send1/small.bin recv/small.bin || fail "lossy window-1 line: the file arrived damaged: $(cat rep)"
for log in send1/debug.log recv/debug.log; do
  # The timeouts set from the estimate, and those waited after the first one.
  worst=$( (grep -o 'rtt timeout=[0-9]*' "$log"; sed -n '/rtt timeout=/,$p' "$log" |
    grep -o 'rpack timeout after seconds=[0-9]*') | sed 's/.*=//' | sort -n | tail -1)
  [ -n "$worst" ] || fail "$log: no timeout was set from the round trip"
  [ "$worst" -le "$(xb_isecs 12)" ] || fail "$log: a timeout of ${worst}s on a line with a 1 ms round trip"
done
exit 0

#!/usr/bin/env bash
# The channel tools pass bytes intact on every kind of channel, and the line
# simulator's faults change exactly what they count.
. "$XB_TESTLIB/common.sh"
cd "$XB_TMP"
head -c 300000 /dev/urandom > src
for kind in socketpair pipe pty; do
  rm -f dst
  "$XB_PAIR" -k $kind -T 20 -o rep "cat src" "cat > dst" 2>/dev/null
  cmp -s src dst || fail "pair $kind changed the data"
  grep -q "kind=$kind" rep || fail "pair report: $(cat rep)"
  rm -f dst
  "$XB_LINESIM" -k $kind -d 5 -T 20 -o rep "cat src" "cat > dst" 2>/dev/null
  cmp -s src dst || fail "linesim $kind changed the data: $(cat rep)"
  grep -q "ab_in=300000 ab_out=300000" rep || fail "linesim counts: $(cat rep)"
done
# A receiver started first (-D): the data still pass whole, and the report
# says when each side ended.
rm -f dst
"$XB_PAIR" -k pty -D 0.3 -T 20 -o rep "cat src" "head -c 300000 > dst" 2>/dev/null
cmp -s src dst || fail "pair -D changed the data: $(cat rep)"
grep -q "a_end=[0-9.]* b_end=[0-9.]*" rep || fail "pair report without end times: $(cat rep)"
# Duplicates only: the output is the input plus exactly the counted bytes.
"$XB_LINESIM" -u 1000 -s 7 -T 20 -o rep "cat src" "cat > dst" 2>/dev/null
dups=$(sed 's/.*duplicated=\([0-9]*\).*/\1/' rep)
[ "$dups" -gt 0 ] || fail "no duplicates: $(cat rep)"
[ $(stat -c %s dst) -eq $((300000 + dups)) ] || fail "duplicate count wrong: $(cat rep)"
# A 7-bit line: every byte arrives with bit 8 clear.
"$XB_LINESIM" -7 -T 20 -o rep "cat src" "cat > dst" 2>/dev/null
python3 -c "import sys; d=open('dst','rb').read(); s=open('src','rb').read(); sys.exit(0 if d==bytes(b&0x7f for b in s) else 1)" \
  || fail "7-bit line: $(cat rep)"
# A cut: the receiver gets at most what passed before the cut, and both end.
"$XB_LINESIM" -c 50000 -T 20 -o rep "cat src" "cat > dst" 2>/dev/null
grep -q "cut=1" rep || fail "no cut: $(cat rep)"
grep -q "timed_out=0" rep || fail "cut left a side hanging: $(cat rep)"
[ $(stat -c %s dst) -le 66384 ] || fail "too much passed the cut"
exit 0

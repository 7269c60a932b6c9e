# A connection cut in the middle of a transfer (bench/tools/linesim closes
# both lines after 300 kB): both ends stop by themselves with a failure
# status, the incomplete file is kept (binary) or discarded (text) as the
# automatic incomplete-file setting says, the receiver's lock files are gone
# and no process stays behind.
source "$XB_TESTLIB/common.sh"
[ -x "${XB_LINESIM:-}" ] || { echo "no linesim"; exit 77; }
cd "$XB_TMP"
mkdir -p send
head -c 1500000 /dev/urandom >send/data.bin
python3 -c "print(''.join('text line %d of the file\n' % i for i in range(60000)), end='')" >send/data.txt
LOCKDIR=/var/lock

# run MODE FILE: the receiver opens its pty by name (through a link of its
# own), so it takes UUCP lock files; the sender uses descriptor 3.
run() {
  rm -rf recv "$XB_TMP/pids" r.pid
  mkdir recv
  "$XB_LINESIM" -k pty -c 300000 -T "$(xb_isecs 60)" -o rep \
    "cd send && echo \$\$ >>$XB_TMP/pids && wait-asleep ../r.pid; exec $XAMBER -Y $1 -l 3 -s $2 </dev/null >../s.out 2>&1" \
    "ln -sf \$(readlink /proc/self/fd/3) $XB_TMP/lineB$$; echo \$\$ >>$XB_TMP/pids; echo \$\$ >r.pid; cd recv && exec $XAMBER -Y $1 -l $XB_TMP/lineB$$ -r </dev/null >../r.out 2>&1" \
    2>/dev/null
  grep -q "cut=1" rep || fail "$2: the line was not cut: $(cat rep)"
  grep -q "timed_out=0" rep || fail "$2: an end hung after the cut: $(cat rep)"
  grep -q "a_status=0" rep && fail "$2: the sender reported success: $(cat rep)"
  grep -q "b_status=0" rep && fail "$2: the receiver reported success: $(cat rep)"
  for p in $(cat "$XB_TMP/pids"); do
    kill -0 "$p" 2>/dev/null && fail "$2: process $p is still running"
  done
  dev=$(basename "$(readlink "$XB_TMP/lineB$$")")
  [ -e "$LOCKDIR/LCK..lineB$$" ] && fail "$2: lock file LCK..lineB$$ left behind"
  # (the device's own lock counts only when it names one of our processes:
  # another test may have that pty number by now)
  if [ -f "$LOCKDIR/LCK..$dev" ] && grep -qw -f "$XB_TMP/pids" "$LOCKDIR/LCK..$dev" 2>/dev/null; then
    fail "$2: lock file LCK..$dev left behind"
  fi
  true
}

# A binary file: kept, shorter than the original, and a true beginning of it.
run -i data.bin
[ -f recv/data.bin ] || { cat r.out; fail "incomplete binary file not kept"; }
n=$(stat -c %s recv/data.bin)
[ "$n" -lt 1500000 ] || fail "the incomplete file is complete: $(cat rep)"
cmp -s -n "$n" send/data.bin recv/data.bin || fail "the kept part differs from the original"

# A text file: discarded.
run -T data.txt
[ -e recv/data.txt ] && fail "incomplete text file kept ($(stat -c %s recv/data.txt) bytes)"
exit 0

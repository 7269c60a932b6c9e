# Files that change or cannot be read while a transfer sends them, on pty
# pairs with short timeouts set by an init file:
# - a file that shrinks while it is sent fails at both ends, the sender
#   saying it changed, and the receiver ends its copy as incomplete; one
#   that grows is sent whole (as far as it came);
# - a receiver holds a binary file against the length announced for it;
# - a FIFO with nobody writing to it is waited for under the interrupt and
#   the peer's time limit, and says what happened;
# - an unreadable or missing file in a list is named with its reason and
#   the transfer does not count as a success (run as nobody).
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
cd "$XB_TMP" || fail "no scratch directory"
printf 'set receive timeout 3\nset send timeout 3\nset retry-limit 4\n' >init
INIT=$XB_TMP/init

# bigger FILE SIZE: FILE holds more than SIZE bytes.
bigger() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -gt "$2" ]; }
# fifoopen PID: the program below PID has fifo/ff open (it waits for a writer).
fifoopen() { ls -l "/proc/$(pgrep -P "$1")/fd" 2>/dev/null | grep -q "fifo/ff"; }

# ---- A file that changes while it is sent ----
# A slow line (100 kB/s) lets the change come in the middle of the file.
if [ -x "${XB_LINESIM:-}" ]; then
  head -c 1000000 /dev/urandom >orig.bin
  # change | incomplete-file setting | sender / receiver status | the receiver's copy
  while IFS='|' read -r change keep want copy; do
    [ -n "$change" ] || continue
    name="a file that ${change}s (incomplete $keep)"
    rm -rf send recv && mkdir send recv
    cp orig.bin send/big.bin
    printf 'set file incomplete %s\n' "$keep" | cat init - >init2
    rm -f r.pid
    "$XB_LINESIM" -k pty -r 1000000 -T "$(xb_isecs 60)" -o rep \
      "cd send && wait-asleep ../r.pid; exec $XAMBER -y $XB_TMP/init2 -l 3 -s big.bin </dev/null >../s.out 2>&1" \
      "echo \$\$ >r.pid; cd recv && exec $XAMBER -y $XB_TMP/init2 -l 3 -r </dev/null >../r.out 2>&1" 2>/dev/null &
    sim=$!
    wait_for 15 bigger recv/big.bin 100000 || fail "$name: the transfer did not get going"
    if [ "$change" = shrink ]; then truncate -s 50000 send/big.bin; else head -c 300000 /dev/urandom >>send/big.bin; fi
    wait $sim
    grep -q "timed_out=0" rep || fail "$name: an end hung: $(cat rep)"
    grep -q "$want" rep || fail "$name: statuses, want $want: $(cat rep) $(cat s.out r.out)"
    case $copy in
      prefix)
        [ -f recv/big.bin ] || fail "$name: the incomplete copy was not kept"
        n=$(stat -c %s recv/big.bin)
        [ "$n" -lt 1000000 ] || fail "$name: a whole copy of a file that shrank"
        cmp -s -n "$n" recv/big.bin orig.bin || fail "$name: the copy is no beginning of the file" ;;
      gone) [ -e recv/big.bin ] && fail "$name: the incomplete copy was kept" ;;
      whole) cmp -s recv/big.bin send/big.bin || fail "$name: the grown file did not arrive as it is now" ;;
    esac
    if [ "$change" = shrink ]; then
      grep -qF "?big.bin: File changed while being sent" s.out || fail "$name: the sender did not say: $(cat s.out)"
    fi
  done <<'EOF'
shrink|auto|a_status=2 b_status=4|prefix
shrink|discard|a_status=2 b_status=4|gone
grow|auto|a_status=0 b_status=0|whole
EOF
else
  echo "no line simulator: files that change while sent are not tried"
fi

# ---- The receiver holds a binary file against its announced length ----
# incomplete-file setting | announced length | the file stays | said
while IFS='|' read -r keep length stays said; do
  [ -n "$keep" ] || continue
  name="3 bytes announced as $length (incomplete $keep)"
  rm -rf recv && mkdir recv
  printf 'set file incomplete %s\n' "$keep" | cat init - >init2
  pair_up
  (cd recv && exec timeout 40 "$XAMBER" -y ../init2 -l "$PB" -r </dev/null >../r.out 2>&1) &
  rp=$!
  wait_open $rp "$PB"
  PYTHONPATH=$XB_TESTLIB python3 - "$PA" "$length" >peer.out 2>&1 <<'PY'
import sys
from xbpeer import Peer, item
p = Peer(sys.argv[1])
t, s, d = p.exchange("S", p.sinit())
assert t == "Y", (t, d)
r = p.sendfile("short.bin", "abc", item('"', "B8") + item("1", sys.argv[2]) + "@ ")
assert r == "", r
t, s, d = p.exchange("B")
assert t == "Y", (t, d)
PY
  prc=$?
  wait $rp
  rrc=$?
  pair_down
  [ $prc = 0 ] || fail "$name: the peer failed: $(cat peer.out r.out)"
  if [ -n "$said" ]; then
    [ $rrc = 4 ] || fail "$name: receiver status $rrc: $(cat r.out)"
    grep -qF "?short.bin: $said" r.out || fail "$name: not said: $(cat r.out)"
  else
    [ $rrc = 0 ] || fail "$name: receiver status $rrc: $(cat r.out)"
  fi
  if [ "$stays" = kept ]; then
    [ "$(cat recv/short.bin 2>/dev/null)" = abc ] || fail "$name: the file was not kept: $(ls recv)"
  else
    [ -e recv/short.bin ] && fail "$name: the incomplete file was kept"
  fi
done <<'EOF'
auto|1000|kept|Incomplete, 3 of 1000 bytes
discard|1000|gone|Incomplete, 3 of 1000 bytes
discard|3|kept|
EOF

# ---- A FIFO ----
mkdir -p fifo && mkfifo fifo/ff
# sendfifo [WRITER]: a sender of fifo/ff (with the writer started beside it).
sendfifo() {
  rm -rf recv && mkdir recv
  pair_up
  (cd recv && exec timeout 60 "$XAMBER" -y ../init -l "$PB" -r </dev/null >../r.out 2>&1) &
  RP=$!
  wait_open $RP "$PB"
  (cd fifo && exec timeout 60 "$XAMBER" -y ../init -l "$PA" -s ff </dev/null >../s.out 2>&1) &
  SP=$!
}
# Nobody writes: the sender waits as long as the receiver waits for it.
sendfifo
wait $SP
src=$?
wait $RP
rrc=$?
pair_down
[ $src = 2 ] || fail "FIFO without a writer: sender status $src: $(cat s.out)"
[ $rrc = 0 ] && fail "FIFO without a writer: the receiver reported success"
grep -qF "ff: Nothing was written to the FIFO" s.out || fail "FIFO without a writer: not said: $(cat s.out)"
grep -qF "Nothing was written to the FIFO" r.out || fail "FIFO without a writer: the receiver was not told: $(cat r.out)"
# An interrupt ends the wait (it comes once the sender has the FIFO open).
sendfifo
wait_for 15 fifoopen $SP || fail "FIFO interrupted: the sender never opened the FIFO"
pkill -INT -P $SP
wait $SP
src=$?
wait $RP
pair_down
[ $src = 2 ] || fail "FIFO interrupted: sender status $src: $(cat s.out)"
grep -q "No such file" s.out && fail "FIFO interrupted: a wrong reason: $(cat s.out)"
grep -q "User cancelled" r.out || fail "FIFO interrupted: the receiver was not told: $(cat r.out)"
# A writer that comes while the sender waits is waited for, and what it
# writes is sent.
sendfifo
wait_for 15 fifoopen $SP || fail "FIFO with a writer: the sender never opened the FIFO"
echo "through the FIFO" >fifo/ff
wait $SP
src=$?
wait $RP
rrc=$?
pair_down
[ "$src $rrc" = "0 0" ] || fail "FIFO with a writer: statuses $src $rrc: $(cat s.out r.out)"
[ "$(cat recv/ff)" = "through the FIFO" ] || fail "FIFO with a writer: $(cat recv/ff)"

# ---- Files of a list that cannot be sent, as an ordinary user ----
[ "$(id -u)" = 0 ] && command -v setpriv >/dev/null || { echo "not root: no ordinary user to run as"; exit 0; }
mkdir -p list
echo one >list/a.txt
echo two >list/b.txt
chmod 000 list/b.txt
chmod 755 "$XB_TMP" list
# names sent | what is said
while IFS='|' read -r names said; do
  [ -n "$names" ] || continue
  rm -rf recv && mkdir recv
  pair_up
  chmod 666 $XB_PAIRDEVS
  (cd recv && exec timeout 40 "$XAMBER" -y ../init -l "$PB" -r </dev/null >../r.out 2>&1) &
  rp=$!
  wait_open $rp "$PB"
  # shellcheck disable=SC2086
  (cd list && set -f && exec timeout 40 setpriv --reuid=65534 --regid=65534 --clear-groups \
    "$XAMBER" -y ../init -l "$PA" -s $names </dev/null >../s.out 2>&1)
  src=$?
  wait $rp
  pair_down
  [ $src = 2 ] || fail "-s $names: sender status $src: $(cat s.out)"
  [ "$(grep -c '^?' s.out)" = 1 ] && grep -qF "?$said" s.out || fail "-s $names: not one '?$said': $(cat s.out)"
  cmp -s list/a.txt recv/a.txt || fail "-s $names: a.txt did not arrive"
done <<'EOF'
a.txt b.txt|b.txt: Read access denied
b.txt a.txt|b.txt: Read access denied
*.txt|b.txt: Read access denied
a.txt nope.txt|nope.txt: File not found
EOF
exit 0

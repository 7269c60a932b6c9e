# A peer that goes away in the middle of a transfer, on a socat pty pair
# with short timeouts and a retry limit of 4 set by an init file:
# - killed (kill -9): the end left behind stops by itself after its retry
#   limit at every window and streaming setting, says "Too many retries"
#   (or, streaming, that the packet the kill cut off was damaged),
#   exits with a failure status and leaves no lock; a receiver keeps what
#   arrived of a binary file, a true beginning of it, and discards a text
#   file (the automatic incomplete-file setting);
# - hung up (SIGHUP): the other end is told at once;
# - the line itself gone: both ends say so;
# and EXIT asks nothing about a line that CONNECT found disconnected.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
cd "$XB_TMP" || fail "no scratch directory"
cat >init <<'EOF'
set receive timeout 3
set send timeout 3
set retry-limit 4
EOF
INIT=$XB_TMP/init
trap 'pkill -9 -f -- "$XB_TMP/c[0-9]*/xb" 2>/dev/null; pair_down; rm -rf "$XB_TMP"' EXIT

# going DIR KB: waits until DIR holds more than KB kilobytes (the transfer
# is going); 1 when it does not.
_holds() { [ "$(du -sk "$1" | cut -f1)" -gt "$2" ]; }
going() { wait_for 20 _holds "$1" "$2"; }
# The source of an endless file: zeros, or lines of text.
source_of() { if [ "$1" = text ]; then yes 'a line of text for the transfer'; else cat /dev/zero; fi; }

# dead WHO OPTS TYPE KEPT N: a transfer on a pty pair of its own, with OPTS
# on both ends and a file of TYPE; WHO (sender or receiver) is killed in
# the middle. What went wrong is written to c<N>/fail.
dead() (
  who=$1 opts=$2 type=$3 kept=$4 d=$XB_TMP/c$5
  name="$who killed, ${opts:-start-up settings}, $type"
  a=$d/xbA$$-$5 b=$d/xbB$$-$5
  bad() { echo "$name: $*" >>"$d/fail"; exit 1; }
  mkdir -p "$d/r" && cd "$d" || exit 1
  socat pty,rawer,link="$a" pty,rawer,link="$b" 2>/dev/null &
  so=$!
  trap 'kill $so 2>/dev/null' EXIT
  wait_links "$a" "$b" || bad "no pty pair"
  devs="$(readlink -f "$a") $(readlink -f "$b")"
  tflag=-i; [ "$type" = text ] && tflag=-T
  # shellcheck disable=SC2086
  (cd r && exec timeout 150 "$XAMBER" -y "$INIT" -l "$b" $opts -r </dev/null >../r.out 2>&1) 2>/dev/null &
  rp=$!
  wait_open $rp "$b"
  # shellcheck disable=SC2086
  (source_of $type | timeout 150 "$XAMBER" -y "$INIT" -l "$a" $opts $tflag -s - >s.out 2>&1
   echo $? >s.rc) 2>/dev/null &
  sp=$!
  going r 1000 || bad "the transfer did not get going: $(ls -l r)"
  if [ "$who" = sender ]; then
    victim=$(pgrep -f -- "^$XAMBER .*-l $a ") left=$(pgrep -P $rp) out=r.out bit=4
  else
    victim=$(pgrep -P $rp) left=$(pgrep -f -- "^$XAMBER .*-l $a ") out=s.out bit=2
  fi
  [ -n "$victim" ] && [ -n "$left" ] || bad "no processes to kill and watch"
  kill -9 $victim
  wait $rp
  rrc=$?
  wait $sp
  src=$(cat s.rc)
  if [ "$who" = sender ]; then rc=$rrc; else rc=$src; fi
  [ "$rc" = 124 ] && bad "the other end was still going after 150 seconds"
  [ $((rc & bit)) = "$bit" ] || bad "status $rc: $(cat $out)"
  # (While streaming, the packet cut off by the kill may end it first.)
  grep -qE '^\?(Too many retries|Transmission error on reliable link)' $out ||
    bad "no Too many retries: $(cat $out)"
  for l in "$a" "$b" $devs; do
    f=/var/lock/LCK..${l##*/}
    [ -f "$f" ] || continue
    grep -qw "$left" "$f" && bad "lock $f left behind"
    p=$(tr -dc 0-9 <"$f")
    [ -n "$p" ] && ! kill -0 "$p" 2>/dev/null && rm -f "$f"  # the killed end's
  done
  [ "$who" = sender ] || exit 0
  if [ "$kept" = kept ]; then
    [ -f r/stdin ] || bad "the incomplete file was not kept: $(ls r)"
    n=$(stat -c %s r/stdin)
    cmp -s -n "$n" r/stdin /dev/zero || bad "what was kept is no beginning of what was sent"
  else
    [ -e r/stdin ] && bad "the incomplete text file was kept"
  fi
  exit 0
)

# ---- One end killed: the other gives up by itself ----
# who is killed | settings of both ends | file type | the receiver keeps the file
n=0
while IFS='|' read -r who opts type kept; do
  [ -n "$who" ] || continue
  n=$((n + 1))
  dead "$who" "$opts" "$type" "$kept" $n &
done <<'EOF'
sender|-v 1|binary|kept
sender||binary|kept
sender||text|gone
sender|-I|binary|kept
sender|-v 1 -I|binary|kept
receiver||binary|
receiver|-I|binary|
EOF
wait
cat "$XB_TMP"/c*/fail 2>/dev/null | grep . && fail "a side that was left did not give up as it should"

# ---- A hang-up: the other end is told at once ----
# Through the line simulator, whose two directions go on apart (socat's
# pair stops taking what one end sends while the other takes nothing,
# which no line does).
head -c 30000000 /dev/urandom >big.bin
if [ -x "${XB_LINESIM:-}" ]; then
  for who in receiver sender; do
    rm -rf r r.pid && mkdir r
    "$XB_LINESIM" -k pty -T "$(xb_isecs 60)" -o rep \
      "wait-asleep r.pid; exec $XAMBER -y $INIT -l 3 -s big.bin </dev/null >s.out 2>&1" \
      "echo \$\$ >r.pid; cd r && exec $XAMBER -y $INIT -l 3 -r </dev/null >../r.out 2>&1" 2>/dev/null &
    sim=$!
    going r 1000 || fail "hang-up of the $who: the transfer did not get going"
    if [ $who = receiver ]; then
      pkill -HUP -f -- "^$XAMBER -y $INIT -l 3 -r" || fail "no receiver to hang up"
      told=s.out
    else
      pkill -HUP -f -- "^$XAMBER -y $INIT -l 3 -s" || fail "no sender to hang up"
      told=r.out
    fi
    wait $sim
    grep -q "timed_out=0" rep || fail "hang-up of the $who: an end hung: $(cat rep)"
    grep -q "a_status=0" rep && fail "hang-up of the $who: the sender reported success"
    grep -q "b_status=0" rep && fail "hang-up of the $who: the receiver reported success"
    # Told by an error packet, not left to find out through its retries.
    grep -q '^?User cancelled' $told || fail "hang-up of the $who: the other end was not told: $(cat $told)"
  done
else
  echo "no line simulator: hang-ups are not tried"
fi

# ---- The line gone under a transfer: both ends say so ----
rm -rf r && mkdir r
pair_up
(cd r && exec timeout 100 "$XAMBER" -y "$INIT" -l "$PB" -r </dev/null >../r.out 2>&1) &
rp=$!
wait_open $rp "$PB"
timeout 100 "$XAMBER" -y "$INIT" -l "$PA" -s big.bin </dev/null >s.out 2>&1 &
sp=$!
going r 1000 || fail "line gone: the transfer did not get going"
kill "$XB_SOCAT_PID"
wait $sp
src=$?
wait $rp
rrc=$?
[ $src = 2 ] || fail "line gone: sender status $src: $(cat s.out)"
[ $rrc = 4 ] || fail "line gone: receiver status $rrc: $(cat r.out)"
grep -q '^?Connection lost' s.out || fail "line gone: the sender said nothing: $(cat s.out)"
grep -q '^?Connection lost' r.out || fail "line gone: the receiver said nothing: $(cat r.out)"
pair_down

# ---- EXIT after CONNECT found the line disconnected ----
command -v tmux >/dev/null || { echo "no tmux: EXIT after a disconnect not tried"; exit 0; }
TM="tmux -L xbpeer$$ -f /dev/null"
trap '$TM kill-server 2>/dev/null; pair_down; rm -rf "$XB_TMP"' EXIT
pair_up
SHELL=/bin/bash $TM new-session -d -x 80 -y 24 \
  "cd '$XB_TMP'; HOME='$XB_TMP' TERM=xterm '$XAMBER' -Y; echo RC=\$?; sleep 60"
screen_() { $TM capture-pane -p; }
_shows() { screen_ | grep -qF -- "$1"; }
waitfor() { wait_for 10 _shows "$1" || { screen_ >&2; fail "the screen never showed: $1"; }; }
waitfor "Xamber>"
$TM send-keys "set line $PA" Enter
$TM send-keys "connect" Enter
waitfor "to see other options."
kill "$XB_SOCAT_PID"
waitfor "Communications disconnect"
$TM send-keys "exit" Enter
waitfor "RC=0"
screen_ | grep -q "OK to exit?" && { screen_ >&2; fail "EXIT asked about a line that is gone"; }
exit 0

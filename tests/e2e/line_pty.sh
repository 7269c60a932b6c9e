# Serial lines on a socat pty pair: both ends opened as lines, lock files
# while open and none after, packet and terminal modes as stty sees them,
# bytes across with and without time limits, nested limits, BREAK
# durations, speeds, carrier watch with a fake modem, and the ways out
# (close, exit, SIGHUP, Ctrl-C during an open) that must leave no lock.
source "$XB_TESTLIB/common.sh"
DRV=${XB_LINE_DRIVER:-$(dirname "$XAMBER")/line_driver}
[ -x "$DRV" ] || { echo "no line driver at $DRV"; exit 77; }
if ! command -v socat >/dev/null && [ -f "$XB_TESTLIB/../../../tools/deps.sh" ]; then
  . "$XB_TESTLIB/../../../tools/deps.sh" && xb_need_pkgs socat >/dev/null 2>&1
fi
command -v socat >/dev/null || { echo "socat missing"; exit 77; }
T=$XB_TMP
mkdir -p "$T/lock"

socat -d -d pty,rawer,link="$T/A" pty,rawer,link="$T/B" 2>"$T/socat.log" &
SOCAT=$!
PIDS=""
cleanup() {
  for p in $PIDS; do kill "$p" 2>/dev/null; done
  kill "$SOCAT" 2>/dev/null
  rm -rf "$XB_TMP"
}
trap cleanup EXIT
wait_for 10 eval '[ -e "$T/A" ] && [ -e "$T/B" ]'
[ -e "$T/A" ] && [ -e "$T/B" ] || fail "socat made no pty pair"
PTSA=$(basename "$(readlink "$T/A")")

# A driver for each end, fed through a FIFO; each command's reply is awaited.
start() {  # name
  mkfifo "$T/in.$1"
  "$DRV" <"$T/in.$1" >"$T/out.$1" 2>&1 &
  eval "PID_$1=$!"
  PIDS="$PIDS $!"
  eval "exec {FD_$1}>\"$T/in.$1\""
}
cmd() {  # name command...; waits for the reply line and leaves it in $R
  local n=$1; shift
  local fd; eval "fd=\$FD_$n"
  local before; before=$(wc -l <"$T/out.$n")
  echo "$*" >&"$fd"
  local word=${1}
  for i in $(seq 300); do
    R=$(tail -n +"$((before + 1))" "$T/out.$n" | grep -m1 "^$word\b")
    [ -n "$R" ] && return 0
    sleep 0.05
  done
  cat "$T/out.$n" >&2
  fail "no reply to '$*' from $n"
}
expect() {  # pattern: the last reply matches
  echo "$R" | grep -Eq -- "$1" || fail "expected /$1/, got: $R"
}
ms() { echo "$R" | sed -n 's/.*ms=\([0-9]*\).*/\1/p'; }
between() {  # value low high what (high stretched by the time factor)
  local hi
  hi=$(xb_isecs "$3")
  [ "$1" -ge "$2" ] && [ "$1" -le "$hi" ] || fail "$4: $1 not in $2..$hi"
}

start a
start b
cmd a lockdir "$T/lock"
cmd b lockdir "$T/lock"
cmd a pid; PIDA=${R#pid }
cmd a open "$T/A" 1 0 0; expect '^open 0 local=1 fd=1$'
cmd b open "$T/B" 1 0 0; expect '^open 0 local=1 fd=1$'

# The lock: 11 bytes "%10d\n" of the holder's pid, mode 0444, named after
# the device, and one more for the link it was reached by.
for f in "LCK..A" "LCK..$PTSA"; do
  [ -f "$T/lock/$f" ] || fail "no lock $f"
  [ "$(stat -c %s "$T/lock/$f")" = 11 ] || fail "$f is not 11 bytes"
  [ "$(stat -c %a "$T/lock/$f")" = 444 ] || fail "$f mode $(stat -c %a "$T/lock/$f")"
  [ "$(cat "$T/lock/$f")" = "$(printf '%10d' "$PIDA")" ] || fail "$f holds $(od -c "$T/lock/$f")"
done
cmd a lockinfo; expect "flfnam=$T/lock/LCK..$PTSA lock2=$T/lock/LCK..A haslock=1"
ls "$T/lock" | grep -q LTMP && fail "temporary lock file left"

# Packet mode as the system reports it.
cmd a pkt 9600 0 0; expect '^pkt 0$'
S=$(stty -F "$T/A" -a)
for w in -icanon -echo -isig -iexten -opost cs8 -parenb cread hupcl ignpar -icrnl -istrip \
         -ixon -ixoff noflsh 'min = 1' 'time = 0' 'speed 9600 baud'; do
  echo "$S" | grep -q -- "$w" || fail "packet mode: no '$w' in: $S"
done
cmd a gspd; expect '^gspd 9600$'

# Bytes across, with and without limits.
cmd a write 'hello\r\n'; expect '^write 7$'
cmd b read 7 3; expect '^read 7 \[hello\\x0d\\x0a\]'
cmd b write 'xyz'
cmd a inc 0; expect '^inc 120 '
cmd a inc 2; expect '^inc 121 '
cmd a read 1 0; expect '^read 1 \[z\]'
cmd a inc 1; expect '^inc -1 .* timo=1'; between "$(ms)" 900 5000 "1-second limit"
cmd b write '\x01# N3'
cmd a inl 100 3 1 0; expect '^inl 5 .*\[\\x01# N3\]'

# A limit inside a running outer alarm leaves that alarm running...
cmd a alarm 30
cmd a inc 2; expect '^inc -1 '
cmd a alarmleft; expect 'fired=0'
LEFT=$(echo "$R" | awk '{print $2}'); between "$LEFT" 20 28 "outer alarm left"
# ...and an outer limit still ends a longer inner wait on time.
cmd a outer 2 inc 10; expect '^outer -1 '; between "$(ms)" 1500 9000 "outer 2-second limit"
grep -q '^failroutine outer' "$T/out.a" || fail "outer failure routine did not run"

# BREAK: the break condition is held for the whole time asked.
cmd a brk 275; expect '^brk 0 '; between "$(ms)" 270 3000 "275 ms BREAK"
cmd a brk 1500; expect '^brk 0 '; between "$(ms)" 1490 5000 "1500 ms BREAK"
cmd a brk 0; expect '^brk -1 '
cmd a brk 5001; expect '^brk -1 '

# Speeds of the table, the split speed, one outside the table.
cmd a sspd 92160; expect '^sspd 1$'
cmd a gspd; expect '^gspd 921600$'
cmd a sspd 888; expect '^sspd 1$'
cmd a gspd
if stty -F "$T/A" -a | grep -q 'ispeed 1200 baud; ospeed 75 baud'; then
  expect '^gspd 8880$'
else  # a pty keeps one speed for both directions
  expect '^gspd (75|1200)$'
fi
cmd a sspd 1234; expect '^sspd -1$'
cmd a sspd -5; expect '^sspd -1$'
cmd a sspd 1920; expect '^sspd 1$'

# Carrier watch with a fake modem (a pty has no modem signals).
cmd a fakemdm 0
cmd a cwatch 1
cmd a chk; expect '^chk -2$'
cmd a fakemdm 64     # TIOCM_CD
cmd a mdm; expect '^mdm 4$'
cmd a chk; expect '^chk 0$'
cmd a fakemdm 0
cmd a cwatch 2       # automatic: a direct line (modem type 0) is not watched
cmd a chk; expect '^chk 0$'
cmd a pkt 9600 0 0
stty -F "$T/A" -a | grep -q -- ' clocal' || fail "automatic carrier watch on a direct line cleared CLOCAL"

# Terminal mode; a second identical call changes nothing.
cmd a vt 19200 0; expect '^vt 0$'
S=$(stty -F "$T/A" -a)
for w in -icanon -echo -isig -opost cs8 ignbrk 'speed 19200 baud'; do
  echo "$S" | grep -q -- "$w" || fail "terminal mode: no '$w'"
done
stty -F "$T/A" 9600
cmd a vt 19200 0; expect '^vt 0$'
stty -F "$T/A" -a | grep -q 'speed 9600 baud' || fail "repeated ttvt touched the line"

# Flow control from the flow setting: Xon/Xoff, RTS/CTS, none.
cmd a flow 1
cmd a pkt 9600 1 0; expect '^pkt 0$'
S=$(stty -F "$T/A" -a)
echo "$S" | grep -q -- ' ixon' && echo "$S" | grep -q -- ' ixoff' || fail "Xon/Xoff not set: $S"
cmd a flow 2
cmd a pkt 9600 2 0
S=$(stty -F "$T/A" -a)
echo "$S" | grep -q -- '-ixon' && echo "$S" | grep -q -- ' crtscts' || fail "RTS/CTS not set: $S"
cmd a flow 0
cmd a pkt 9600 0 0
S=$(stty -F "$T/A" -a)
echo "$S" | grep -q -- '-crtscts' && echo "$S" | grep -q -- '-ixon' || fail "flow control left on: $S"

# Hang-up: the speed drops to 0 for a moment and comes back.
cmd a hang; expect '^hang 1$'
stty -F "$T/A" -a | grep -q 'speed 9600 baud' || fail "speed not restored after hang-up"

# Opening the name that is open changes nothing.
cmd a open "$T/A" 1 0 0; expect '^open 0 '
cmd a close; expect '^close 0$'
[ -e "$T/lock/LCK..A" ] && fail "lock left after close"
[ -e "$T/lock/LCK..$PTSA" ] && fail "second lock left after close"
cmd b close

# Ways out that skip ttclos: exit, SIGHUP.
start c
cmd c lockdir "$T/lock"
cmd c open "$T/A" 1 0 0; expect '^open 0 '
[ -e "$T/lock/LCK..A" ] || fail "no lock for c"
echo "exit 0" >&"$FD_c"
for i in $(seq 300); do kill -0 "$PID_c" 2>/dev/null || break; sleep 0.1; done
[ -e "$T/lock/LCK..A" ] && fail "lock left after exit"

start d
cmd d lockdir "$T/lock"
cmd d hupcatch
cmd d open "$T/A" 1 0 0; expect '^open 0 '
echo "inc 0" >&"$FD_d"
sleep 0.3
kill -HUP "$PID_d"
for i in $(seq 300); do kill -0 "$PID_d" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PID_d" 2>/dev/null && fail "SIGHUP did not end the program"
[ -e "$T/lock/LCK..A" ] && fail "lock left after SIGHUP"

# An open waiting for carrier: its time limit, and Ctrl-C.
start e
cmd e lockdir "$T/lock"
cmd e fakemdm 0
cmd e cwatch 1
T0=$(date +%s%N)
cmd e open "$T/A" 1 0 2; expect '^open -2 '
between $(( ($(date +%s%N) - T0) / 1000000 )) 1500 9000 "open time limit"
echo "open $T/A 1 0 0" >&"$FD_e"
# Ctrl-C once the open catches it (the driver itself leaves SIGINT alone).
for i in $(seq 300); do
  cgt=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$PID_e/status" 2>/dev/null)
  [ -n "$cgt" ] && (( 0x$cgt & 2 )) && break
  sleep 0.1
done
kill -INT "$PID_e"
wait_for 30 grep -q '^open -1' "$T/out.e"
grep -q '^open -1' "$T/out.e" || { cat "$T/out.e"; fail "Ctrl-C did not end the carrier wait"; }
ls "$T/lock" | grep -q . && fail "lock left after an interrupted open: $(ls "$T/lock")"
cmd e cwatch 0
cmd e open "$T/A" 1 0 0; expect '^open 0 '
cmd e close

# The default lock directory, when this machine has one we may write.
if [ -d /var/lock ] && [ -w /var/lock ]; then
  ln -s "$(readlink "$T/A")" "$T/xbl$$"
  start f
  cmd f open "$T/xbl$$" 1 0 0; expect '^open 0 '
  [ -f "/var/lock/LCK..xbl$$" ] || fail "no lock in /var/lock"
  cmd f close
  [ -e "/var/lock/LCK..xbl$$" ] && fail "lock left in /var/lock"
fi
exit 0

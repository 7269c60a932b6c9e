# The transaction log of real transfers, verbose and brief, on both ends: a
# file sent, a file refused by the receiver (collision action discard), a
# file cancelled with X typed at the sender (in tmux, on a slowed line), a
# brief log fed to a command ("|cat > file"), a name that needs quoting.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
DRV=$(dirname "$XAMBER")/display_tlog
[ -x "$DRV" ] || exit 77

S=$XB_TMP/s; R=$XB_TMP/r
mkdir -p "$S" "$R"
printf 'hello\n' > "$S/a.txt"
head -c 5000 /dev/urandom > "$S/b.bin"
printf 'x' > "$S/we,ird \"n\".txt"
head -c 30000 /dev/urandom > "$S/big.bin"

# run RLOG RFMT SLOG SFMT FILES...: receiver (collision discard) and sender
# through the driver on a socat pair.
run() {
  local rlog=$1 rfmt=$2 slog=$3 sfmt=$4
  shift 4
  rm -f "$R"/*
  cp "$S/b.bin" "$R/b.bin"  # this one is refused
  pair_up
  (cd "$R" && exec timeout 30 "$DRV" "$rlog" "$rfmt" 4 -Y -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
  local rp=$!
  wait_open $rp "$PB"
  (cd "$S" && exec timeout 30 "$DRV" "$slog" "$sfmt" - -Y -l "$PA" -i -s "$@" </dev/null >"$XB_TMP/s.out" 2>&1)
  wait $rp
  pair_down
}
has() { grep -qxF -- "$2" "$1" || { cat "$1" >&2; fail "$1 lacks: $2"; }; }
hasre() { grep -qE -- "$2" "$1" || { cat "$1" >&2; fail "$1 lacks /$2/"; }; }

# Verbose.
run "$XB_TMP/r.log" 1 "$XB_TMP/s.log" 1 a.txt b.bin
has "$XB_TMP/s.log" "Sending $S/a.txt"
has "$XB_TMP/s.log" " as a.txt"
has "$XB_TMP/s.log" " complete, size: 6"
has "$XB_TMP/s.log" "Sending $S/b.bin"
hasre "$XB_TMP/s.log" "^ refused: "
hasre "$XB_TMP/s.log" "^Transaction complete "
has "$XB_TMP/s.log" " files transferred       : 2"
has "$XB_TMP/r.log" "Receiving a.txt"
has "$XB_TMP/r.log" " complete, size: 6"
has "$XB_TMP/r.log" "Collision action: discard"
has "$XB_TMP/r.log" " refused: name"
cmp -s "$S/a.txt" "$R/a.txt" || fail "verbose run: a.txt not received"
# One file: no file count, and the file's own time and rate (taken as its
# data ends, with no display running).
run "$XB_TMP/r1.log" 1 "$XB_TMP/s1.log" 1 a.txt
for l in "$XB_TMP/s1.log" "$XB_TMP/r1.log"; do
  grep -q "files transferred" "$l" && { cat "$l" >&2; fail "$l: a file count for one file"; }
  hasre "$l" "^ elapsed time \(seconds\)  : ?[0-9]+\.[0-9]{3}$"
  grep -q "^ elapsed time (seconds)  : *0\.000$" "$l" && { cat "$l" >&2; fail "$l: no time"; }
  hasre "$l" "^ effective data rate     : [1-9][0-9]*$"
done

# Whole logs of a text and a binary transfer at both ends, the dates, times
# and figures that change from run to run written as D and N.
norm() {
  sed -E -e "s#$S#S#g; s#$R#R#g" -e 's/^(Transaction begins) [0-9]{8} [0-9:]{8}$/\1 D/' \
    -e 's/^(Transaction complete) .*/\1 D/' \
    -e 's/^( (elapsed time|effective data rate|communication line).*: ).*/\1N/' "$1"
}
same_log() {  # same_log LOG EXPECTED
  [ "$(norm "$1")" = "$2" ] || { diff <(norm "$1") <(echo "$2") >&2; norm "$1" >&2; fail "$1 differs"; }
}
rm -f "$R"/*
pair_up
(cd "$R" && exec timeout 30 "$DRV" "$XB_TMP/rt.log" 1 - -Y -l "$PB" -r </dev/null >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
(cd "$S" && exec timeout 30 "$DRV" "$XB_TMP/st.log" 1 - -Y -l "$PA" -T -s a.txt </dev/null >"$XB_TMP/s.out" 2>&1)
wait $rp
pair_down
same_log "$XB_TMP/st.log" "Transaction begins D
Global file mode: text

Remote system type: UNIX
Sending S/a.txt
 as a.txt
 mode: text
 file character set US ASCII
 xfer character set transparent
 remote name: a.txt
 complete, size: 6

Transaction complete D
 elapsed time (seconds)  : N
 effective data rate     : N

Transaction Log Closed"
same_log "$XB_TMP/rt.log" "Transaction begins D
Global file mode: text
Collision action: backup

Remote system type: UNIX
Receiving a.txt
 local name: R/a.txt
 mode: text
 file character-set: US ASCII
 xfer character-set: transparent
 complete, size: 6

Transaction complete D
 elapsed time (seconds)  : N
 effective data rate     : N

Transaction Log Closed"
run "$XB_TMP/rb1.log" 1 "$XB_TMP/sb1.log" 1 a.txt
same_log "$XB_TMP/sb1.log" "Transaction begins D
Global file mode: binary

Remote system type: UNIX
Sending S/a.txt
 as a.txt
 mode: binary: 1
 remote name: a.txt
 complete, size: 6

Transaction complete D
 elapsed time (seconds)  : N
 effective data rate     : N

Transaction Log Closed"
same_log "$XB_TMP/rb1.log" "Transaction begins D
Global file mode: binary
Collision action: discard

Remote system type: UNIX
Receiving a.txt
 local name: R/a.txt
 mode: binary
 complete, size: 6

Transaction complete D
 elapsed time (seconds)  : N
 effective data rate     : N

Transaction Log Closed"

# Each refusal of a received file, whole in the receiver's log: a scripted
# peer sends the files, the receiver runs with one collision action a run.
refusals() {  # refusals FNCACT CASE: leaves the receiver's log in $XB_TMP/rr.log
  rm -rf "${R:?}"/*
  mkdir "$R/d"
  printf 'old\n' >"$R/a.txt"
  pair_up
  (cd "$R" && exec timeout 30 "$DRV" "$XB_TMP/rr.log" 1 "$1" -Y -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
  local rp=$!
  wait_open $rp "$PB"
  PYTHONPATH=$XB_TESTLIB python3 - "$PA" "$2" >"$XB_TMP/peer.out" 2>&1 <<'PY'
import sys
from xbpeer import Peer, item
p = Peer(sys.argv[1])
p.exchange("S", p.sinit())
def offer(name, attrs=None):
    t, s, d = p.exchange("F", name)
    if t == "E":
        sys.exit(0)  # the receiver has ended the transfer
    if attrs is not None:
        p.exchange("A", attrs + "@ ")
    p.exchange("Z", "D")
if sys.argv[2] == "attrs":
    offer("a.txt", item('"', "B8"))
    offer("t1", item('"', "X"))
    offer("t2", item('*', "CI9/999"))
    offer("t3", item('*', "Q"))
    offer("t4", item('+', "Q"))
elif sys.argv[2] == "date":
    offer("a.txt", item('#', "19900101 00:00:00"))
    offer("d", item('"', "B8"))
else:
    offer("d", item('"', "B8"))
p.exchange("B")
PY
  wait $rp
  pair_down
}
head_="Transaction begins D
Global file mode: binary"
refusals 4 attrs
same_log "$XB_TMP/rr.log" "$head_
Collision action: discard

Receiving a.txt
 refused: name
Receiving t1
 refused: type
Receiving t2
 refused: character set
Receiving t3
 refused: encoding
Receiving t4
 refused: bad disposition Q

Transaction complete D
 files transferred       : 5
 total file characters   : 0
 communication line in   : N
 communication line out  : N
 elapsed time (seconds)  : N
 effective data rate     : N

 failed:
Transaction Log Closed"
refusals 6 date
same_log "$XB_TMP/rr.log" "$head_
Collision action: update

Receiving a.txt
 refused: date
Receiving d
 error - directory exists: d

Transaction complete D
 files transferred       : 2
 total file characters   : 0
 communication line in   : N
 communication line out  : N
 elapsed time (seconds)  : N
 effective data rate     : N

Transaction Log Closed"
refusals 1 dir
same_log "$XB_TMP/rr.log" "$head_
Collision action: replace

Receiving d
 error - can't overwrite directory

Transaction complete D
 elapsed time (seconds)  : N
 effective data rate     : N

Transaction Log Closed"
for c in "2 backup rename directory|Can't rename existing directory" \
    "3 append append to directory|Can't append to a directory"; do
  set -- ${c%%|*}
  refusals "$1" dir
  same_log "$XB_TMP/rr.log" "$head_
Collision action: $2

Receiving d
 error - can't ${*:3}
Protocol Error: ${c#*|}
 failed: ${c#*|}
Transaction Log Closed"
done

# Brief, the sender's log through a command.
D8='[0-9]{8},[0-9]{2}:[0-9]{2}:[0-9]{2}'
run "$XB_TMP/rb.log" 0 "| cat > '$XB_TMP/sb.log'" 0 a.txt b.bin 'we,ird "n".txt'
# The log's command may still be writing when the sender has ended.
wait_for 10 eval '! pgrep -f "$XB_TMP/sb.log" >/dev/null'
hasre "$XB_TMP/sb.log" "^$D8,SEND,$S/a\.txt,6,binary,OK,\"[0-9]+\.[0-9]{3}sec [0-9]+cps\"$"
hasre "$XB_TMP/sb.log" "^$D8,SEND,$S/b\.bin,5000,binary,FAILED,\"Refused: [^\"]*\"$"
has "$XB_TMP/sb.log" "$(grep -o '^[0-9]*,[0-9:]*' "$XB_TMP/sb.log" | tail -1),SEND,\"$S/we,ird \"\"n\"\".txt\",1,binary,OK,$(tail -1 "$XB_TMP/sb.log" | sed 's/.*,OK,//')"
hasre "$XB_TMP/rb.log" "^$D8,RECV,a\.txt,6,binary,OK,\"[0-9]+\.[0-9]{3}sec [0-9]+cps\"$"
hasre "$XB_TMP/rb.log" "^$D8,RECV,b\.bin,5000,binary,FAILED,\"[^\"]+\"$"
hasre "$XB_TMP/rb.log" "^$D8,RECV,\"we,ird \"\"n\"\"\.txt\",1,binary,OK,"
[ "$(wc -l < "$XB_TMP/sb.log")" = 3 ] || fail "brief sender log: $(cat "$XB_TMP/sb.log")"

# Cancelled: X typed at the sender (crt style: unknown terminal type) while
# big.bin goes over a slow line with one window slot.
command -v tmux >/dev/null || exit 0
[ -x "$XB_LINESIM" ] || exit 0
rm -f "$R"/*
A=$XB_TMP/tlA$$ B=$XB_TMP/tlB$$  # lock names are the base names: keep them unique
setsid "$XB_LINESIM" -r 38400 -T 40 "socat STDIO PTY,rawer,link=$A" "socat STDIO PTY,rawer,link=$B" 2>/dev/null &
LSPID=$!
TM="tmux -L xbtlog$$ -f /dev/null"
trap '$TM kill-server 2>/dev/null; kill -- -$LSPID 2>/dev/null; pair_down; rm -rf "$XB_TMP"' EXIT
wait_links "$A" "$B"
(cd "$R" && exec timeout 30 "$DRV" "$XB_TMP/rc.log" 1 - -Y -l "$B" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
RP=$!
wait_open $RP "$B"
$TM new-session -d -x 80 -y 24 \
  "cd '$S'; TERM=nosuchterm timeout --foreground 30 '$DRV' '$XB_TMP/sc.log' 0 - -Y -l '$A' -i -v 1 -e 1000 -s big.bin a.txt; echo RC=\$?; exec sh"
_shows() { $TM capture-pane -p | grep -q -- "$1"; }
waitfor() {
  wait_for "$2" _shows "$1" && return 0
  $TM capture-pane -p >&2
  fail "screen never showed: $1"
}
waitfor "Bytes  Done" 10
$TM send-keys x
waitfor "RC=" 30
$TM capture-pane -p | grep -q "Canceling file" || fail "no cancel message"
wait $RP
hasre "$XB_TMP/sc.log" "^$D8,SEND,$S/big\.bin,30000,binary,FAILED,\"Interrupted\"$"
hasre "$XB_TMP/sc.log" "^$D8,SEND,$S/a\.txt,6,binary,OK,"
has "$XB_TMP/rc.log" "Receiving big.bin"
hasre "$XB_TMP/rc.log" "^ incomplete: (kept|discarded)"
has "$XB_TMP/rc.log" " complete, size: 6"
exit 0

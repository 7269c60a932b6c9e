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
hasre "$XB_TMP/r.log" "^ refused: .*b\.bin$"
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

# Brief, the sender's log through a command.
D8='[0-9]{8},[0-9]{2}:[0-9]{2}:[0-9]{2}'
run "$XB_TMP/rb.log" 0 "| cat > '$XB_TMP/sb.log'" 0 a.txt b.bin 'we,ird "n".txt'
# The log's command may still be writing when the sender has ended.
for _ in $(seq 1 200); do pgrep -f "$XB_TMP/sb.log" >/dev/null || break; sleep 0.05; done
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
waitfor() {
  for _ in $(seq 1 $(($2 * 10))); do
    $TM capture-pane -p | grep -q -- "$1" && return 0
    sleep 0.1
  done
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

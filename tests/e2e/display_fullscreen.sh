# The transfer display on a real terminal (tmux): the fullscreen form with
# TERM=xterm and TERM=vt100 over a slowed line, its labels and the final
# SUCCESS line, a usable pane afterwards; an unknown terminal type falls
# back to the crt style, where the status-report key A prints the report
# and the transfer still completes. (X during a transfer: display_tlog.sh.)
source "$XB_TESTLIB/common.sh"
command -v tmux >/dev/null || exit 77
command -v socat >/dev/null || exit 77
[ -x "$XB_LINESIM" ] || exit 77

S=$XB_TMP/s; R=$XB_TMP/r
mkdir -p "$S" "$R"
head -c 30000 /dev/urandom > "$S/file.bin"
TM="tmux -L xbdisp$$ -f /dev/null"
LSPID=
NLINE=0
stopline() {  # the simulator runs in a process group of its own
  [ -n "$LSPID" ] && kill -- -"$LSPID" 2>/dev/null
  LSPID=
}
cleanup() {
  $TM kill-server 2>/dev/null
  stopline
  rm -rf "$XB_TMP"
}
trap cleanup EXIT

# slowline RATE: a line of RATE bit/s between the ptys $A and $B.
slowline() {
  NLINE=$((NLINE + 1))
  A=$XB_TMP/fsA$$-$NLINE B=$XB_TMP/fsB$$-$NLINE  # lock names are the base names: keep them unique
  setsid "$XB_LINESIM" -r "$1" -T 55 "socat STDIO PTY,rawer,link=$A" \
    "socat STDIO PTY,rawer,link=$B" 2>/dev/null &
  LSPID=$!
  wait_links "$A" "$B" || fail "slow line did not come up"
}
receiver() {
  rm -f "$R"/*
  (cd "$R" && exec timeout 50 "$XAMBER" -Y -l "$B" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
  RPID=$!
  wait_open $RPID "$B"
}
# sender TERM: the sender in a fresh 80x24 pane, then a shell.
sender() {
  $TM kill-server 2>/dev/null
  TM="tmux -L xbdisp$$-$NLINE -f /dev/null"
  $TM new-session -d -x 80 -y 24 \
    "cd '$S'; TERM=$1 timeout --foreground 50 '$XAMBER' -Y -l '$A' -i -s file.bin; echo RC=\$?; exec sh"
}
screen_() { $TM capture-pane -p; }
_shows() { screen_ | grep -q -- "$1"; }
waitfor() {  # waitfor TEXT SECONDS
  wait_for "$2" _shows "$1" && return 0
  screen_ >&2
  fail "screen never showed: $1"
}
finish() {
  wait "$RPID" || fail "receiver failed: $(cat "$XB_TMP/r.out")"
  stopline
}

for term in xterm vt100; do
  slowline 57600
  receiver
  sender $term
  # The form is drawn top to bottom: its last line shows once it is whole.
  waitfor "X to cancel file, Z to cancel group" 10
  s=$(screen_)
  for label in "Current Directory:" "Communication Device:" "SENDING: file.bin" \
      "File Type: binary" "File Size: 30000" "Percent Done:" "Estimated Time Left:" \
      "Transfer Rate, CPS:" "Window Slots:" "Packet Type:" "Packet Count:" \
      "Packet Length:" "Error Count:" "Last Error:" "Last Message:" \
      "X to cancel file, Z to cancel group"; do
    grep -q -- "$label" <<<"$s" || { echo "$s" >&2; fail "$term: no label $label"; }
  done
  waitfor "RC=" 40
  s=$(screen_)
  grep -q "SUCCESS.  Files: 1, Bytes: 30000, [0-9]* CPS" <<<"$s" || { echo "$s" >&2; fail "$term: no SUCCESS line"; }
  grep -q "Elapsed Time: [0-9][0-9]:[0-9][0-9]:[0-9][0-9]" <<<"$s" || fail "$term: no elapsed time"
  grep -q "RC=0" <<<"$s" || fail "$term: sender failed"
  finish
  cmp -s "$S/file.bin" "$R/file.bin" || fail "$term: file differs"
  # The pane is a plain terminal again: a command typed now runs and shows.
  $TM send-keys "echo us\$((40+2))able" Enter
  waitfor "us42able" 5
done

# -q: no display at all, and the file still goes.
slowline 115200
receiver
$TM kill-server 2>/dev/null
TM="tmux -L xbdisp$$-q -f /dev/null"
$TM new-session -d -x 80 -y 24 \
  "cd '$S'; TERM=xterm timeout --foreground 50 '$XAMBER' -Y -q -l '$A' -i -s file.bin; echo RC=\$?; exec sh"
waitfor "RC=" 30
s=$(screen_)
grep -q "RC=0" <<<"$s" || fail "-q: sender failed"
grep -q -e "Percent Done" -e "SUCCESS" -e "Bytes  Done" <<<"$s" && { echo "$s" >&2; fail "-q showed a display"; }
finish
cmp -s "$S/file.bin" "$R/file.bin" || fail "-q: file differs"

# Unknown terminal type: a warning, then the crt style; A prints the status
# report while the file goes on.
slowline 38400
receiver
sender nosuchterm
waitfor 'Warning: terminal type unknown: "nosuchterm"' 10
waitfor "Bytes  Done" 10
$TM send-keys a
waitfor "Status report:" 10
waitfor " window slots:" 10  # the report's last line
s=$(screen_)
for l in " file type: binary" " file number: 1" " size: 30000" " characters so far:" \
    " percent done:" " block check:" " window slots:"; do
  grep -q -- "$l" <<<"$s" || { echo "$s" >&2; fail "status report lacks $l"; }
done
waitfor "RC=" 50
screen_ | grep -q "\[OK\]" || { screen_ >&2; fail "crt: no [OK]"; }
screen_ | grep -q "RC=0" || fail "crt: sender failed after the report"
finish
cmp -s "$S/file.bin" "$R/file.bin" || fail "crt: file differs after the report"

# The server display (crt style here): the server in a pane lists the keys
# when it starts and shows what it receives.
XBD="$(dirname "$XAMBER")/xfer_driver"
if [ -x "$XBD" ]; then
  slowline 115200
  rm -f "$R"/*
  $TM kill-server 2>/dev/null
  TM="tmux -L xbdisp$$-srv -f /dev/null"
  $TM new-session -d -x 80 -y 24 \
    "cd '$R'; XBD_SRVDISPLAY=1 XBD_EN_SEND=3 TERM=nosuchterm timeout --foreground 50 '$XBD' -Y -l '$B' -i -O; echo RC=\$?; exec sh"
  waitfor "Type Ctrl-C to quit." 10
  waitfor "Ctrl-C to quit immediately:" 10
  (cd "$S" && exec timeout 50 "$XAMBER" -Y -l "$A" -i -s file.bin </dev/null >"$XB_TMP/s.out" 2>&1)
  waitfor "RC=" 30
  s=$(screen_)
  for l in "X to cancel file,  CR to resend current packet" "Z to cancel group, A for status report" \
      "Receiving: file.bin" "[OK]"; do
    grep -qF -- "$l" <<<"$s" || { echo "$s" >&2; fail "server display lacks: $l"; }
  done
  stopline
  cmp -s "$S/file.bin" "$R/file.bin" || fail "server: file differs"
fi

exit 0

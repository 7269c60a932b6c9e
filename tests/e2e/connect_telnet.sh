#!/usr/bin/env bash
# CONNECT over Telnet, typed at the prompt in a tmux pane: against a
# scripted server on 127.0.0.1 that records every byte, Enter sends CR LF
# (and by the NVT newline mode LF alone, CR NUL or CR alone),
# a typed 255 goes as 255 255, the escape commands A and I send IAC AYT and
# IAC IP, the menu has the Telnet rows, and the server closing ends the
# session; a far end whose file-transfer server will not stop; then a real
# Telnet session of inetutils telnetd under openbsd-inetd whose login
# program ends.
source "$XB_TESTLIB/common.sh"
command -v python3 >/dev/null || exit 77
source "$XB_TESTLIB/conterm.sh"
cd "$XB_TMP" || fail "no scratch directory"

PYTHONPATH=$XB_TESTLIB timeout 120 python3 - "$XB_TMP" <<'PY' &
import sys
import tnpeer as T
tmp = sys.argv[1]
ls, port = T.listener()
open(tmp + '/port.tmp', 'w').write(str(port))
import os
os.rename(tmp + '/port.tmp', tmp + '/port')
p = T.accept(ls, 60)
p.until(lambda q: len(q.events) >= 2, 10)   # the client's first offers
p.send(b'tn-hello\r\n')
p.until(lambda q: b'\xff\xf4' in bytes(q.raw), 60)
p.send(b'tn-bye\r\n')
p.s.close()
open(tmp + '/raw', 'wb').write(bytes(p.raw))
PY
SRV=$!
wait_for 5 eval '[ -e port ]'
[ -e port ] || fail "the recording server did not start"

tm_start
cmd "set exit warning off"
keys -l "telnet 127.0.0.1 $(cat port)"; keys Enter
waitfor "tn-hello"
screen_ | grep -qxF "Connecting to host 127.0.0.1:$(cat port)." ||
  screen_ | grep -q "^Connecting to host .*$(cat port)\.$" || { screen_ >&2; fail "no Telnet banner"; }
keys 'C-\' '?'
waitfor "Press a key>"
for t in "  B to send a Telnet BREAK" "  I to send a Telnet Interrupt request" "  A to send Telnet Are-You-There?"; do
  screen_ | grep -qxF -- "$t" || { screen_ >&2; fail "Telnet menu: no line \"$t\""; }
done
screen_ | grep -q "network BREAK\|Long BREAK" && { screen_ >&2; fail "menu rows of another kind"; }
keys Space
keys -l abc; keys Enter
# The NVT newline modes: LF in place of the CR, CR NUL, CR alone.
for m in "lf d" "cr-nul e" "raw f"; do
  set -- $m
  n=$(prompts)
  keys 'C-\' c
  wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
  cmd "set telnet newline-mode nvt $1"
  n=$(count "or followed by ? to see other options.")
  keys -l connect; keys Enter
  wait_for 5 eval '[ "$(count "or followed by ? to see other options.")" -gt "$n" ]'
  keys -l "$2"; keys Enter
done
keys -H ff
keys 'C-\' a
keys 'C-\' i
waitfor "Communications disconnect"
wait $SRV
raw=$(od -An -tx1 raw | tr -d ' \n')
# The data after the negotiation: abc CR LF, d LF, e CR NUL, f CR, 255
# doubled, AYT, IP.
case "$raw" in
  *6162630d0a640a650d00660dfffffff6fff4) ;;
  *) fail "bytes at the server: $raw" ;;
esac
screen_ | grep -q "tn-bye" || { screen_ >&2; fail "the server's last line is missing"; }

# A far end that agrees to the Xamber option: while it says its server
# goes on, the session is not entered and the client/server help is
# shown; once it stops, the session runs, and with autodownload on this
# side announces its own server first.
rm -f port
PYTHONPATH=$XB_TESTLIB timeout 120 python3 - "$XB_TMP" <<'PY' &
import os, sys
import tnpeer as T
tmp = sys.argv[1]
ls, port = T.listener()
open(tmp + '/port.tmp', 'w').write(str(port))
os.rename(tmp + '/port.tmp', tmp + '/port')
p = T.accept(ls, 60, agree={47})
p.until(lambda q: ('DO', 47) in q.events and ('WILL', 47) in q.events, 20)
p.send(b'\xff\xfa\x2f\x04\x01\xff\xf0')      # its start of packet
REQSTOP = ('SB', 47, b'\x03')
def reqstops(q):
    return q.events.count(REQSTOP)
p.until(lambda q: reqstops(q) >= 1, 30)
p.send(b'\xff\xfa\x2f\x08\xff\xf0')          # RESP-START: it goes on
p.until(lambda q: reqstops(q) >= 2, 60)
p.send(b'\xff\xfa\x2f\x09\xff\xf0')          # RESP-STOP
p.until(lambda q: ('SB', 47, b'\x00') in q.events, 20)
p.send(b'xa-session\r\n')
p.until(lambda q: q.eof, 60)
open(tmp + '/events', 'w').write(repr(p.events))
PY
SRV=$!
wait_for 5 eval '[ -e port ]'
[ -e port ] || fail "the second server did not start"
n=$(count "Enter Client/Server Mode...  Use:")
keys -l "telnet 127.0.0.1 $(cat port)"; keys Enter
wait_for 10 eval '[ "$(count "Enter Client/Server Mode...  Use:")" -gt "$n" ]'
[ "$(count "Enter Client/Server Mode...  Use:")" -gt "$n" ] || { screen_ >&2; fail "no client/server help"; }
waitfor " BYE to terminate and close connection."
screen_ | grep -q "Connecting to host 127.0.0.1:$(cat port)" && { screen_ >&2; fail "the session was entered"; }
keys -l connect; keys Enter
waitfor "xa-session"
n=$(prompts)
keys 'C-\' c
wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
cmd "close connection"
wait $SRV
grep -qF "('SB', 47, b'\\x00')" events || fail "this side's server was not announced: $(cat events)"

# A real Telnet server whose login program ends.
if [ -x /usr/sbin/inetd ] && [ -x /usr/sbin/telnetd ] && [ "$(id -u)" = 0 ]; then
  T=$(pwd -P)
  # (telnetd drops what its pty still holds when the program ends)
  cat > login.sh <<EOS
#!/bin/sh
echo "telnetd-session"
read l
echo "leaving after \$l"
sleep $(xb_secs 1)
EOS
  chmod +x login.sh
  P=$(python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])')
  echo "127.0.0.1:$P stream tcp nowait root /usr/sbin/telnetd telnetd -h -E $T/login.sh" > inetd.conf
  /usr/sbin/inetd -d "$T/inetd.conf" >inetd.log 2>&1 &
  INETD=$!
  trap 'kill $INETD 2>/dev/null; $TM kill-server 2>/dev/null; rm -rf "$XB_TMP"' EXIT
  wait_for 10 eval 'ss -ltnH "sport = :$P" 2>/dev/null | grep -q .'
  n=$(prompts)
  keys -l "telnet 127.0.0.1 $P"; keys Enter
  waitfor "telnetd-session" 30
  keys -l "x1"; keys Enter
  waitfor "leaving after x1"
  wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
  [ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "telnetd: no prompt after the session ended"; }
  screen_ | grep -q "Communications disconnect\|Connection closed by peer" ||
    { screen_ >&2; fail "telnetd: no message at the end"; }
else
  echo "inetd or telnetd missing, or not root: the telnetd case is left out"
fi
exit 0

#!/bin/bash
# SET LINE on one end of a socat pty pair (locked while open, unlocked by
# the next SET LINE), SET HOST /PIPE and /PTY and the PIPE and PTY commands
# (each a command line; a close says " Closing connection"), and all of
# them refused when external commands are disabled; devices that do not
# exist or are locked by another process.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
command -v socat >/dev/null || { echo "socat missing"; exit 77; }
cd "$XB_TMP" || fail "no scratch directory"
T=$(cd "$XB_TMP" && pwd -P)

A=$T/netA$$
socat pty,rawer,link="$A" pty,rawer,link="$T/netB$$" 2>/dev/null &
SOCAT=$!
trap 'kill $SOCAT 2>/dev/null; rm -rf "$XB_TMP"' EXIT
wait_links "$A" || fail "socat made no pty pair"
LOCK=/var/lock/LCK..netA$$
DEVLOCK=/var/lock/LCK..$(basename "$(readlink -f "$A")")  # the device's own lock

xbfifo
xbsay "set line $A"
xbsay 'echo L1 status=\v(status) line=\v(line) local=\v(local)'
wait_grep xb.out "^L1 " || fail "SET LINE: $(cat xb.out)"
[ -e "$LOCK" ] || fail "no lock file $LOCK while the line is open"
[ -e "$DEVLOCK" ] || fail "no lock file $DEVLOCK while the line is open"
xbsay "set line"
xbsay 'echo L2 status=\v(status) line=\v(line)'
wait_grep xb.out "^L2 " || fail "SET LINE alone: $(cat xb.out)"
[ -e "$LOCK" ] && fail "lock file $LOCK left after the close"
[ -e "$DEVLOCK" ] && fail "lock file $DEVLOCK left after the close"
xbsay "set host /pipe cat"
xbsay 'echo P1 status=\v(status) line=\v(line)'
xbsay "set host /pty sh -c 'echo hi; sleep 20'"
xbsay 'echo P2 status=\v(status) line=\v(line)'
xbsay "pipe {cat -u}"
xbsay $'\034c'  # PIPE goes on into CONNECT: the escape character and C come back
xbsay 'echo P3 line=\v(line)'
xbsay "set host"
xbsay 'echo P4 status=\v(status) line=\v(line)'
xbsay "exit"
exec 3>&-
wait "$XBPID"
OUT=$(tr -d '\r' < xb.out)
has "$OUT" "^L1 status=0 line=$A local=1$" "SET LINE on the pty"
has "$OUT" "^L2 status=0 line=/dev/tty$" "SET LINE alone goes back to the default line"
has "$OUT" "^P1 status=0 line=cat$" "SET HOST /PIPE"
has "$OUT" "^P2 status=0 line=sh -c 'echo hi; sleep 20'$" "SET HOST /PTY"
has "$OUT" "^P3 line=cat -u$" "PIPE with a braced command"
has "$OUT" "^P4 status=0 line=/dev/tty$" "SET HOST alone closes the command"
[ "$(grep -c '^ Closing connection$' <<<"$OUT")" = 3 ] || fail "not three closes: $OUT"

# Devices that do not open: one that does not exist, one locked by a live
# process.
sleep 60 &
HOLDER=$!
printf '%10d\n' "$HOLDER" > "$DEVLOCK"
cat > dev.xb <<EOF
set line /dev/nosuch$$
echo D1 status=\v(status) line=\v(line) msg=[\v(setlinemsg)]
set line $A
echo D2 status=\v(status) line=\v(line) msg=[\v(setlinemsg)]
exit
EOF
xbrun dev.xb
kill "$HOLDER"
rm -f "$DEVLOCK"
has "$OUT" "^Sorry, can't open connection: /dev/nosuch$$: No such file or directory$" "a device that does not exist"
has "$OUT" "^D1 status=1 line=/dev/tty msg=\[.+\]$" "its failure"
has "$OUT" "^Locked by process $HOLDER$" "the holder of the lock"
has "$OUT" "^Sorry, device is in use: $A$" "a device in use"
has "$OUT" "^D2 status=1 line=/dev/tty msg=\[Device is in use or unavailable\]$" "its failure"

cat > np.xb <<'EOF'
pipe cat
echo N1 status=\v(status)
pty sh
echo N2 status=\v(status)
set host /pipe cat
echo N3 status=\v(status) msg=[\v(setlinemsg)]
set host /network-type:pseudoterminal sh
echo N4 status=\v(status)
exit
EOF
OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" XB_NOPUSH=1 timeout 60 "$XAMBER" np.xb -Y </dev/null 2>&1 | tr -d '\r')
[ "$(grep -c '^?Sorry, access to external commands is disabled$' <<<"$OUT")" = 4 ] ||
  fail "NOPUSH: not four refusals: $OUT"
for n in 1 2 3 4; do has "$OUT" "^N$n status=1" "NOPUSH refusal $n"; done
has "$OUT" "^N3 status=1 msg=\[Access to external commands is disabled\]$" "NOPUSH message variable"
exit 0

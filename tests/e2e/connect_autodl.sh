#!/usr/bin/env bash
# Autodownload in CONNECT, at the prompt in a tmux pane: with SET TERMINAL
# AUTODOWNLOAD ON a file sent by another xamber from the far end is
# received into the current directory and the session goes on after it;
# a transfer that fails (the far end sends an error packet after its
# send-init) leaves the user at the prompt; with autodownload off the same
# packets are only text on the screen; a file sent by sz (over a pty
# command, and from the far end of a line) arrives through rz, with one
# line for its result; a ZMODEM start writes three CANs to the screen and
# runs the ZMODEM receive command.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/conterm.sh"
cd "$XB_TMP" || fail "no scratch directory"
mkdir snd
seq 1 3000 > snd/data.txt
cat > sender.sh <<EOF
cd snd
echo sender-up
HOME='$XB_TMP/snd' '$XAMBER' -Y -q -s data.txt
echo after-transfer
read l
EOF
# A send-init packet and, a second later, an error packet.
cat > failer.sh <<'EOF'
echo failer-up
printf '\001\054\040S\176\052\040\100\055\043Y1\176\042\015'
sleep 1
printf '\0010\041Epeer\040gives\040up\047\015'
echo still-here
read l
EOF

tm_start
cmd "set exit warning off"
cmd "set terminal autodownload on"
keys -l "pty sh sender.sh"; keys Enter
waitfor "after-transfer" 60
cmp -s snd/data.txt data.txt || fail "the received file differs: $(ls -l data.txt 2>&1)"
# The session went on: what is typed reaches the far end, which ends.
n=$(prompts)
keys -l "bye"; keys Enter
wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
[ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "no prompt after the far end left"; }
cmd "close connection"

# The failed transfer: back at the prompt, the session not entered again.
n=$(prompts)
keys -l "pty sh failer.sh"; keys Enter
waitfor "failer-up"
wait_for 10 eval '[ "$(prompts)" -gt "$n" ]'
[ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "no prompt after the failed transfer"; }
sleep 0.5
screen_ | grep -q "still-here" && { screen_ >&2; fail "the session was entered again after a failed transfer"; }
cmd "close connection"

# Off: the packets are shown, nothing is received.
cmd "set terminal autodownload off"
rm -f data.txt
keys -l "pty sh failer.sh"; keys Enter
waitfor "still-here"
leave "autodownload off"

# A ZMODEM send from the far end (lrzsz's sz) is received by rz, and the
# session goes on.
cmd "set terminal autodownload on"
if command -v sz >/dev/null && command -v rz >/dev/null; then
  seq 1 3000 > snd/zdata.txt
  cat > zsender.sh <<'EOF'
cd snd
echo zsender-up
sz zdata.txt
# rz's last bytes may still come before the line typed, and rz sets the
# modes of this terminal as it pleases (a line ends with LF whatever they are).
while read l; do case "$l" in *go*) break ;; esac; done
echo after-zmodem
while read l; do case "$l" in *bye*) break ;; esac; done
EOF
  keys -l "pty sh zsender.sh"; keys Enter
  wait_for 30 eval 'cmp -s snd/zdata.txt zdata.txt'
  cmp -s snd/zdata.txt zdata.txt || fail "ZMODEM: the received file differs: $(ls -l zdata.txt 2>&1)"
  waitfor "ZMODEM receive complete"
  keys -l "go"; keys C-j
  waitfor "after-zmodem"
  n=$(prompts)
  keys -l "bye"; keys C-j
  wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
  [ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "no prompt after the ZMODEM sender left"; }

  # The same from the far end of a line (a pty that socat joins to a
  # script): after the file, one line says how it went, the screen shows
  # nothing of the ZMODEM start or of rz's counters, and keys and far-end
  # output pass again.
  if command -v socat >/dev/null; then
    seq 1 5000 > snd/zline.txt
    cat > zfar.sh <<'EOF'
cd snd
printf 'zfar-up\r\n'
while read -r l; do case "$l" in *go*) break ;; esac; done
sz -b zline.txt 2>/dev/null
# Its status goes to a file: rz empties the line's input as it ends, and
# a line sent now might go with it.
echo "$?" > sz.rc
while read -r l; do case "$l" in *bye*) break ;; esac; printf 'got:%s\r\n' "$l"; done
EOF
    ZL=$XB_TMP/zl$$
    socat pty,rawer,link="$ZL" EXEC:"sh zfar.sh" 2>/dev/null &
    ZPID=$!
    trap '$TM kill-server 2>/dev/null; kill $ZPID 2>/dev/null; rm -f "/var/lock/LCK..${ZL##*/}"; rm -rf "$XB_TMP"' EXIT
    wait_links "$ZL"
    cmd "set line $ZL"
    cmd "set carrier-watch off"
    tm_clear
    keys -l "connect"; keys Enter
    waitfor "zfar-up"
    keys -l "go"; keys C-j
    wait_for 60 eval '[ -s snd/sz.rc ]'
    [ "$(cat snd/sz.rc 2>&1)" = 0 ] || fail "ZMODEM on a line: sz ended with $(cat snd/sz.rc 2>&1)"
    cmp -s snd/zline.txt zline.txt || fail "ZMODEM on a line: the received file differs: $(ls -l zline.txt 2>&1)"
    waitfor "ZMODEM receive complete"
    [ "$(count "ZMODEM receive complete")" = 1 ] || { screen_ >&2; fail "ZMODEM on a line: not one result line"; }
    for t in "**" "B0" "Bytes received" "Receiving:" "Transfer complete"; do
      screen_ | grep -qF -- "$t" && { screen_ >&2; fail "ZMODEM on a line: the screen shows \"$t\""; }
    done
    keys -l "after"; keys C-j
    waitfor "got:after"
    leave "ZMODEM on a line"
    cmd "echo terminal-back"
    waitfor "terminal-back"
    cmd "close connection"
  fi
else
  echo "lrzsz is missing: the ZMODEM transfer is left out"
fi

# A ZMODEM start: three CANs go to the screen and the ZMODEM receive
# command runs (here one that only leaves a mark); the session goes on.
cat > zm.sh <<'EOF'
echo zm-up
printf 'x**\030B00000000000000\r\n'
read l
echo "zm-after:$l"
read l
EOF
cmd "set protocol zmodem rz rz {sz %s} {sz -a %s} {touch zm-ran} {touch zm-ran}"
cmd "set protocol xamber"
$TM pipe-pane -t "x$TM_N" -o "cat >> '$XB_TMP/raw'"
keys -l "pty sh zm.sh"; keys Enter
wait_for 10 eval '[ -e zm-ran ]'
[ -e zm-ran ] || { screen_ >&2; fail "the ZMODEM receive command did not run"; }
keys -l again; keys Enter
waitfor "zm-after:again"
$TM pipe-pane -t "x$TM_N"
od -An -tx1 raw | tr -d ' \n' | grep -q '2a2a184230181818' || fail "no three CANs after the ZMODEM start: $(od -c raw | tail -5)"
n=$(prompts)
keys Enter
wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
[ "$(prompts)" -gt "$n" ] || { screen_ >&2; fail "no prompt after the far end left"; }
exit 0

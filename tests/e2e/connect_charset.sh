#!/usr/bin/env bash
# Translation in CONNECT, in both directions, between the terminal's local
# set (Latin-1) and the remote one: UTF-8 (through Unicode) and CP850 (a
# byte translation). The bytes the program writes to its terminal are
# taken from the tmux pane as they come; a peer on a pseudo-terminal sends
# one word and records what is typed. Locking shifts on a 7-bit terminal:
# SO and SI from the far end shift the letters between them and are not
# shown; a typed 8-bit letter goes out shifted.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/conterm.sh"
cd "$XB_TMP" || fail "no scratch directory"

# peer FILE TEXT: a peer script that prints TEXT (printf form) and records
# every byte typed into rec.bin.
peer() {
  cat > "$1" <<EOF
stty raw -echo
printf 'ready:$2\r\n'
exec dd of=rec.bin bs=1 2>/dev/null
EOF
}
peer utf8.sh 'caf\303\251'
peer cp850.sh 'caf\202'
peer shift.sh '\016A\017b'

tm_start
$TM pipe-pane -t "x$TM_N" -o "cat >> '$XB_TMP/raw'"
cmd "set exit warning off"

# hexof FILE: the bytes of a file in hexadecimal, one string.
hexof() { od -An -tx1 "$1" | tr -d ' \n'; }
# session SCRIPT WANT-ON-SCREEN WANT-AT-PEER: é typed as Latin-1 0xE9.
session() {
  : > raw
  rm -f rec.bin
  keys -l "pty sh $1"; keys Enter
  wait_for 5 grep -aq 'ready:' raw
  keys -H e9
  keys -l "z"
  local want=$(( ${#3} / 2 ))
  wait_for 5 eval '[ "$(stat -c %s rec.bin 2>/dev/null || echo 0)" -ge "$want" ]'
  local n
  n=$(prompts)
  keys 'C-\' c
  wait_for 5 eval '[ "$(prompts)" -gt "$n" ]'
  case "$(hexof raw)" in
    *"$(printf 'ready:' | od -An -tx1 | tr -d ' \n')$2"*) ;;
    *) fail "$1: the screen got $(hexof raw)" ;;
  esac
  [ "$(hexof rec.bin)" = "$3" ] || fail "$1: the peer got $(hexof rec.bin)"
  cmd "close connection"
}
cmd "set terminal character-set utf8 latin1"
session utf8.sh 636166e90d0a c3a97a
cmd "set terminal character-set cp850 latin1"
session cp850.sh 636166e90d0a 827a
# Transparent: bytes pass as they are.
cmd "set terminal character-set transparent"
session cp850.sh 636166820d0a e97a
cmd "set terminal bytesize 7"
cmd "set terminal locking-shift on"
session shift.sh c1620d0a 0e690f7a
exit 0

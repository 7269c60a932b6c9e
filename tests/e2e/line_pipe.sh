# Lines that are shell commands on two pipes: bytes both ways, packets,
# flushing, BREAK as a NUL, no modes or modem signals, and the command's
# exit status kept when the line is closed.
source "$XB_TESTLIB/common.sh"
DRV=${XB_LINE_DRIVER:-$(dirname "$XAMBER")/line_driver}
[ -x "$DRV" ] || { echo "no line driver at $DRV"; exit 77; }
cd "$XB_TMP" || fail "no scratch directory"

out() { timeout 60 "$DRV" "$@" 2>&1; }
has() {  # output pattern what
  echo "$1" | grep -Eq -- "$2" || fail "$3: no /$2/ in: $1"
}

# cat echoes: writes come back; counts, bulk reads, packets, flush. The
# sleep after it keeps the command alive once its input ends, so that it is
# SIGHUP that ends it on close (cat alone could see the end of its input
# first and exit 0).
O=$(out 'open cat;\x20sleep\x2030 1 -11 0' 'write hello\n' 'read 6 20' \
        'write abc' 'waitchk 3 20000' 'chk' 'xin 3' \
        'write junk\x01# N3' 'inl 100 20 1 0' \
        'write to be flushed' 'waitchk 13 20000' 'flui' 'chk' 'inc 1' \
        'pkt 9600 1 0' 'vt 9600 1' 'gspd' 'mdm' 'sspd 960' \
        'close' 'pipestatus' 'write x')
has "$O" '^open 0 local=1 fd=1$' "pipe open"
has "$O" '^read 6 \[hello\\x0a\]' "echo through cat"
has "$O" '^chk 3$' "bytes waiting"
has "$O" '^xin 3 \[abc\]' "bulk read"
has "$O" '^inl 5 .*\[\\x01# N3\]' "packet through a pipe"
has "$O" '^flui 0$' "flush"
has "$O" '^inc -1 ' "nothing left after the flush"
has "$O" '^pkt 0$' "packet mode on a pipe"
has "$O" '^vt 0$' "terminal mode on a pipe"
has "$O" '^gspd -1$' "no speed"
has "$O" '^mdm -2$' "no modem signals"
has "$O" '^sspd 0$' "speed not applicable"
has "$O" '^close 0$' "close"
has "$O" '^pipestatus 1$' "command ended by SIGHUP"
has "$O" '^write -3$' "closed line"

# The exit status of a command that ended by itself is kept (the end of its
# output shows that it has ended).
O=$(out 'open exit\x207 1 -11 0' 'inc 0' 'close' 'pipestatus')
has "$O" '^inc -3 ' "end of the command's output"
has "$O" '^pipestatus 1792$' "exit 7"
O=$(out 'open read\x20x;\x20echo\x20"got:$x" 1 -11 0' 'write abc\n' 'read 8 20' 'inc 0' \
        'close' 'pipestatus')
has "$O" '^read 8 \[got:abc\\x0a\]' "dialogue"
has "$O" '^inc -3 ' "end of input"
has "$O" '^pipestatus 0$' "status 0"

# BREAK on a command line is one NUL byte.
O=$(out 'open head\x20-c\x201\x20|\x20od\x20-An\x20-tx1 1 -11 0' 'brk 275' 'read 4 20' 'close')
has "$O" '^brk 0 ' "BREAK sent"
has "$O" '^read 4 \[ 00\\x0a\]' "a NUL arrived"

# Hanging up a command line closes it; a command that ignores SIGHUP is
# still ended (it says when it ignores it).
O=$(out 'open trap\x20""\x20HUP;\x20echo\x20ready;\x20sleep\x2030 1 -11 0' 'read 6 20' 'hang' 'chk' 'pipestatus')
has "$O" '^read 6 \[ready\\x0a\]' "SIGHUP ignored"
has "$O" '^hang 1$' "hang-up"
has "$O" '^chk -2$' "closed after hang-up"
has "$O" '^pipestatus 9$' "SIGKILL after SIGHUP was ignored"


# A command on a pseudo-terminal (needs the program's pty support).
if [ -x "$XAMBER" ]; then
  O=$(out 'open echo\x20on\x20a\x20pty 1 -16 0' 'read 10 20' 'gspd' 'mdm' 'close')
  has "$O" '^open 0 local=1 fd=1$' "pty open"
  has "$O" '^read 10 \[on a pty\\x0d\\x0a\]' "output through the pty"
  has "$O" '^gspd -1$' "pty speed"
  has "$O" '^mdm -2$' "pty modem signals"
fi
exit 0

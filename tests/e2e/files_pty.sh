# Commands on a pseudo-terminal opened as the line (ttopen of a pty
# command, driven by the line driver): the command has a terminal of its
# own with the command screen's size, its output comes through the line,
# closing the line leaves no process behind, and a command that cannot be
# run starts but ends the connection at once.
source "$XB_TESTLIB/common.sh"
DRV=${XB_LINE_DRIVER:-$(dirname "$XAMBER")/line_driver}
[ -x "$DRV" ] || { echo "no line driver at $DRV"; exit 77; }
command -v stty >/dev/null || { echo "stty missing"; exit 77; }

drive() { printf '%s\n' "$@" "exit 0" | timeout 30 "$DRV" 2>&1; }

out=$(drive 'open sh\x20-c\x20"tty;\x20stty\x20size;\x20echo\x20end" 1 -16 0' 'read 200 5' 'close')
echo "$out" | grep -q '^open 0 local=1 fd=1' || fail "pty command did not start: $out"
echo "$out" | grep -q '/dev/pts/' || fail "no terminal name: $out"
echo "$out" | grep -q '24 80\\x0d\\x0a' || fail "no window size (or no CR LF): $out"
echo "$out" | grep -q 'end\\x0d\\x0a' || fail "output incomplete: $out"
echo "$out" | grep -q '^close 0' || fail "close failed: $out"

# Closing the line ends the command; nothing is left running.
marker=$((31 + RANDOM % 1000)).5
out=$(drive "open sleep\\x20$marker 1 -16 0" 'sleep 300' 'close')
echo "$out" | grep -q '^open 0' || fail "sleep did not start: $out"
for _ in $(seq 100); do pgrep -f "sleep $marker" >/dev/null || break; sleep 0.1; done
if pgrep -f "sleep $marker" >/dev/null; then
  pkill -f "sleep $marker"
  fail "the pty command outlived the line"
fi

# A command that cannot be run: the start succeeds, the line ends at once.
out=$(drive 'open /nonexistent/program 1 -16 0' 'read 10 5' 'close')
echo "$out" | grep -q '^open 0' || fail "start of a missing program failed: $out"
echo "$out" | grep -Eq '^read 0 ' || fail "a missing program produced output: $out"
exit 0

# The file layer through the program's own commands: exit statuses of RUN,
# COPY, RENAME and DELETE, the file-listing functions over a tree with dot
# files, and a command on a pseudo-terminal read with INPUT. A section whose
# command is not built into the program yet is skipped; the test skips when
# no section could run.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"

ran=0
# Runs the given command lines (then EXIT 0) and leaves the output in $OUT
# and the exit status in $RC; returns 1 when a command is not available.
xb() {
  OUT=$( { printf '%s\n' "$@"; echo "exit 0"; } | timeout 30 "$XAMBER" -Y 2>&1)
  RC=$?
  if echo "$OUT" | grep -Eq "not available yet|NO_SUCH_FUNCTION|not implemented"; then
    echo "skipped: $(echo "$OUT" | grep -Em1 'not available yet|NO_SUCH_FUNCTION|not implemented')"
    return 1
  fi
  ran=$((ran + 1))
  return 0
}
want() {  # pattern: the output has a line matching it
  echo "$OUT" | grep -Eq -- "$1" || fail "expected /$1/ in output: $OUT"
}

# Exit statuses of external commands.
if xb 'run exit 3' 'echo st=\v(pexitstat)' \
      'run /nonexistent/program' 'echo st=\v(pexitstat)' \
      'run true' 'echo st=\v(pexitstat)'; then
  want '^st=3$'
  want '^st=127$'
  want '^st=0$'
fi

# Copy, rename and delete.
printf 'one\ntwo\n' > a.txt
printf 'a much longer file that the copy must replace entirely\n' > c.txt
if xb 'copy a.txt c.txt' 'rename c.txt d.txt' 'copy a.txt e.txt' 'delete e.txt'; then
  [ -e c.txt ] && fail "c.txt still there after RENAME"
  cmp -s a.txt d.txt || fail "d.txt differs from a.txt"
  [ -e e.txt ] && fail "e.txt still there after DELETE"
fi

# Listing functions: dot files are left out unless asked for.
mkdir -p sub/deep .hidden
touch x.c .dot.c sub/y.c sub/deep/z.c .hidden/w.c
if xb 'echo n=\ffiles(*.c)' 'echo r=\frfiles(*.c)' 'echo d=\fdirectories(*)'; then
  want '^n=1$'
  want '^r=3$'
  want '^d=1$'
fi

# A command on a pseudo-terminal: it has a terminal of its own with the
# command screen's size.
if command -v stty >/dev/null &&
   xb 'set host /pty sh -c "tty; stty size; sleep 1"' 'if fail exit 7' \
      'input 5 /dev/pts/' 'if fail exit 8' \
      'input 5 24 80' 'if fail exit 9' 'close'; then
  [ "$RC" = 0 ] || fail "pty section ended with $RC: $OUT"
fi

[ "$ran" -gt 0 ] || exit 77
exit 0

#!/usr/bin/env bash
# The start-up phases as a user at a terminal sees them: the herald and the
# -C commands, Ctrl-C at the prompt, a command-line connection with and
# without CONNECT, and an interrupt while the initialisation file runs.
source "$XB_TESTLIB/common.sh"
command -v script >/dev/null || exit 77
bash=$(command -v bash) || exit 77
export HOME=$XB_TMP
cd "$XB_TMP" || fail "no scratch directory"
: > "$XB_TMP/.xambrc"

# term "keys" args...: runs the program on a terminal; keys is a shell
# snippet whose output is typed (it may wait for the screen to show a text
# with "waitfor text [count]", until the text shows that many times).
# Leaves the screen in $out and the status in $rc.
screen=$XB_TMP/screen
waitfor() {
  local i
  for i in $(seq 200); do
    [ "$(grep -o -F -- "$1" "$screen" 2>/dev/null | wc -l)" -ge "${2:-1}" ] && return 0
    sleep 0.1
  done
  return 0  # the checks below report what was missing
}
term() {
  local keys=$1; shift
  : > "$screen"
  # Keep the terminal's input open until the status is on the screen:
  # script ends its session when its input ends, and could otherwise cut
  # off the status line. script runs the command with $SHELL, which gets
  # the terminal's Ctrl-C too: bash waits for the program to decide, while
  # dash (/bin/sh) dies of it and never prints the status, so name bash.
  (eval "$keys"; waitfor "[status ") | SHELL=$bash timeout 40 script -qfec "$(printf '%q ' "$XAMBER" "$@"); echo \"[status \$?]\"" /dev/null >"$screen" 2>&1
  out=$(tr -d '\r' < "$screen")
  rc=$(printf '%s\n' "$out" | sed -n 's/.*\[status \([0-9]*\)\].*/\1/p' | tail -1)
}
before() {  # first second: the first text appears before the second's last
  local a b  # (the last: typed text is echoed as well as answered)
  a=$(printf '%s\n' "$out" | grep -n -F -- "$1" | head -1 | cut -d: -f1)
  b=$(printf '%s\n' "$out" | grep -n -F -- "$2" | tail -1 | cut -d: -f1)
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" -lt "$b" ]
}
herald="Xamber 7.0.197, 8 Feb 2000"

# Without -C the herald comes before the first prompt.
term 'waitfor "Xamber>"; echo "echo typed-\\v(version)"; waitfor typed-700197; echo exit'
[ "$rc" = 0 ] || fail "plain start: status $rc: $out"
before "$herald" "typed-700197" || fail "herald not before the prompt: $out"

# With -C the commands run first, then the herald.
term 'waitfor "Xamber>"; echo exit' -C "echo from-C"
[ "$rc" = 0 ] || fail "-C: status $rc: $out"
before "from-C" "$herald" || fail "-C output not before the herald: $out"
[ "$(printf '%s\n' "$out" | grep -c -F "$herald")" = 1 ] || fail "herald not printed once: $out"

# Ctrl-C at the prompt comes back to the prompt; the next command runs.
term 'waitfor "Xamber>"; printf "\003"; waitfor "^C..."; waitfor "Xamber>" 2; echo "echo after-\\v(version)"; waitfor after-700197; echo exit'
[ "$rc" = 0 ] || fail "Ctrl-C at the prompt: status $rc: $out"
case "$out" in *"^C..."*after-700197*) ;; *) fail "Ctrl-C at the prompt: $out" ;; esac

# Ctrl-C during the -C commands comes back to the prompt; they do not run
# again.
term 'waitfor "Q? "; printf "\003"; waitfor "^C..."; waitfor "Xamber>"; echo "echo after-\\v(version)"; waitfor after-700197; echo exit' -C 'echo c-ran, ask \%a {Q? }'
[ "$rc" = 0 ] || fail "Ctrl-C in -C: status $rc: $out"
case "$out" in *after-700197*) ;; *) fail "Ctrl-C in -C did not come back to the prompt: $out" ;; esac
[ "$(printf '%s\n' "$out" | grep -c c-ran)" = 1 ] || fail "-C commands ran again: $out"

# A command-line line with -n and no action ends at once with status 0,
# without connecting; with -c it connects (the escape character and C
# leave the session) and then goes on to the prompt.
socat pty,link="$XB_TMP/ptyA$$",raw,echo=0 pty,link="$XB_TMP/ptyB$$",raw,echo=0 2>/dev/null &
spid=$!
trap 'kill $spid 2>/dev/null; rm -rf "$XB_TMP"' EXIT
wait_for 5 eval '[ -e "$XB_TMP/ptyA$$" ]'
[ -e "$XB_TMP/ptyA$$" ] || exit 77
term ':' -l "$XB_TMP/ptyA$$" -n
[ "$rc" = 0 ] || fail "-l -n: status $rc: $out"
case "$out" in *"$herald"*) fail "-l -n went on to the prompt: $out" ;; esac
term 'waitfor "The escape character"; printf "\034c"; waitfor "Xamber>"; echo "echo back-\\v(version)"; waitfor back-700197; echo exit' -l "$XB_TMP/ptyA$$" -c
case "$out" in *back-700197*) ;; *) fail "-l -c did not come back to the prompt: $out" ;; esac

# The macro on_open, defined in the initialisation file, runs after -l with
# the line's name; the options after it are read as before (an error is
# still fatal).
printf 'define on_open echo opened [\\%%1]\n' > "$XB_TMP/open.xsc"
out=$(timeout 20 "$XAMBER" -y "$XB_TMP/open.xsc" -l "$XB_TMP/ptyA$$" -n </dev/null 2>&1)
rc=$?
[ "$rc" = 0 ] || fail "on_open: status $rc: $out"
case "$out" in *"opened [$XB_TMP/ptyA$$]"*) ;; *) fail "on_open did not run for -l: $out" ;; esac
out=$(timeout 20 "$XAMBER" -y "$XB_TMP/open.xsc" -l "$XB_TMP/ptyA$$" -s nosuchfile </dev/null 2>&1)
rc=$?
[ "$rc" = 1 ] || fail "an option error after on_open: status $rc: $out"
case "$out" in *"opened ["*"No files for -s"*) ;; *) fail "on_open, then the error: $out" ;; esac

# Ctrl-C while the initialisation file runs ends the program with status 1;
# so does Ctrl-C in a command file named on the command line.
printf 'echo in-init\nask \\%%a {Name? }\necho after-ask\n' > "$XB_TMP/init.xsc"
term 'waitfor "Name? "; printf "\003"; waitfor "Xamber quitting..."; echo exit' -y "$XB_TMP/init.xsc"
[ "$rc" = 1 ] || fail "interrupted initialisation file: status $rc: $out"
case "$out" in
  *in-init*"Interrupt during initialization or command-line processing."*"Xamber quitting..."*) ;;
  *) fail "interrupted initialisation file: $out" ;;
esac
case "$out" in *after-ask*) fail "the file went on after the interrupt: $out" ;; esac
term 'waitfor "Name? "; printf "\003"; waitfor "Xamber quitting..."; echo exit' "$XB_TMP/init.xsc"
[ "$rc" = 1 ] || fail "interrupted command file: status $rc: $out"
case "$out" in
  *in-init*"Interrupt during initialization or command-line processing."*"Xamber quitting..."*) ;;
  *) fail "interrupted command file: $out" ;;
esac
case "$out" in *after-ask*) fail "the command file went on after the interrupt: $out" ;; esac
# The same in the initialisation file when a command file is named too.
printf 'echo cmdfile-ran\n' > "$XB_TMP/cmd.xsc"
term 'waitfor "Name? "; printf "\003"; waitfor "Xamber quitting..."; echo exit' "$XB_TMP/cmd.xsc" -y "$XB_TMP/init.xsc"
[ "$rc" = 1 ] || fail "interrupted initialisation file before a command file: status $rc: $out"
case "$out" in
  *in-init*"Interrupt during initialization or command-line processing."*"Xamber quitting..."*) ;;
  *) fail "interrupted initialisation file before a command file: $out" ;;
esac
case "$out" in *cmdfile-ran*) fail "the command file ran after the interrupt: $out" ;; esac
exit 0

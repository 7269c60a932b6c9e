#!/usr/bin/env bash
# The system commands: RUN and "!" with \v(pexitstat); NOPUSH, after which
# RUN fails without a word and OPEN !READ, \fcommand, SPACE, WHO, EDIT,
# BROWSE, MANUAL and SUSPEND are refused; EDIT, BROWSE, WHO, SPACE and
# MANUAL with stub programs that record their arguments (a name like
# 'x;touch pwned' arrives as one argument and runs nothing); EXEC; MKDIR and
# RMDIR; CLEAR, WHERE, PWD, APC, the settings words and their refusals.
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"
export HOME=$XB_TMP

mkdir bin
cat > bin/stub <<'EOF'
#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done; echo
EOF
chmod +x bin/stub
ln -s stub bin/df
ln -s stub bin/man
mkdir 'd;touch pwned'
export PATH=$XB_TMP/bin:$PATH

# x COMMAND...: the commands, one per line of a command file (an error in a
# command file does not end the run); their output, without the command
# stack that an error adds.
x() {
  printf '%s\n' "$@" > cmds.xsc
  "$XAMBER" -Y -C "take cmds.xsc, exit" </dev/null 2>&1 |
    grep -v -e '^Command stack:' -e '^ *[0-9]*\. \(File\|Macro\|Prompt\)'
}
has() {  # has OUTPUT LINE...: every line is in the output
  local out=$1 l
  shift
  for l in "$@"; do printf '%s\n' "$out" | grep -qxF -- "$l" || fail "missing '$l' in: $out"; done
}

out=$(x 'run exit 3' 'echo a=\v(pexitstat) \v(status)' '! true' 'echo b=\v(pexitstat) \v(status)' '@ exit 5' 'echo c=\v(pexitstat)' 'push echo pushed')
has "$out" 'a=3 1' 'b=0 0' 'c=5' 'pushed'

# Stub programs: each argument arrives whole; nothing is run from inside it.
out=$(EDITOR=stub BROWSER=stub XB_WHO=stub x 'edit {x;touch pwned}' 'echo e=\v(editfile)' 'browse http://h/a;touch pwned' 'who x;touch pwned' 'who' 'space {d;touch pwned}' 'space' 'manual ls;touch pwned' 'manual')
has "$out" "[$XB_TMP/x;touch pwned]" "e=$XB_TMP/x;touch pwned" '[http://h/a;touch pwned]' \
  '[x;touch pwned]' '' '[d;touch pwned]' '[ls;touch pwned]' '[xamber]'
[ -e pwned ] && fail "a name ran as a command"
# SET EDITOR with options: the file takes the place of %s.
out=$(x "set editor $XB_TMP/bin/stub -n %s -q" "edit f.txt" "set editor $XB_TMP/bin/stub -w" "edit f.txt" "edit")
has "$out" "[-n][$XB_TMP/f.txt][-q]" "[-w][$XB_TMP/f.txt]"
out=$(EDITOR= BROWSER= x 'edit f.txt' 'echo s=\v(status)')
has "$out" '?Editor not defined - use SET EDITOR to define' 's=1'
out=$(EDITOR=stub x 'edit *.txt')
has "$out" '?A single file please'

# NOPUSH: RUN fails silently; the others say why.
out=$(EDITOR=stub BROWSER=stub XB_WHO=stub x 'nopush' 'run echo ran' 'echo r=\v(status)' 'open !read echo x' 'echo c=[\fcommand(echo hi)]' 'space' 'who' 'edit f' 'browse u' 'manual' 'suspend' 'redirect true')
has "$out" 'r=1' '?Read from pipe disabled' '?Sorry, SPACE command disabled' '?Sorry, WHO command disabled' \
  '?Sorry, editing not allowed' '?Sorry, browsing not allowed' '?Sorry, access to system commands is disabled.' \
  '?Sorry, access to system is disabled' '?REDIRECT disabled'
printf '%s\n' "$out" | grep -q '^ran$' && fail "RUN ran under NOPUSH: $out"
printf '%s\n' "$out" | grep -q '^c=\[hi\]' && fail "\\fcommand ran under NOPUSH: $out"
out=$(XB_NOPUSH=1 x 'run echo ran' 'echo r=\v(status)')
has "$out" 'r=1'

# EXEC: a missing program fails and the program goes on; else it is replaced.
out=$(x 'exec /no/such/program' 'echo after=\v(status)' 'exec /bin/echo one {two three}' 'echo NOTREACHED')
has "$out" 'after=1' 'one two three'
printf '%s\n' "$out" | grep -q NOTREACHED && fail "EXEC returned: $out"
out=$(x 'exec')
has "$out" '?Command required'

# MKDIR makes the whole path, RMDIR removes the last part.
out=$(x 'mkdir a/b/c' 'echo m=\v(status)' 'rmdir a/b/c' 'echo r=\v(status)' 'mkdir' 'md x1' 'rmdir no/such')
has "$out" 'm=0' 'r=0' '?Directory name required'
[ -d a/b ] && [ ! -e a/b/c ] && [ -d x1 ] || fail "directories: $(ls -R)"

# Housekeeping and information.
out=$(x 'pwd' 'where' 'clear input' 'echo i=[\v(input)] \v(status)' 'clear' 'echo d=\v(status)' 'clear dial-status' 'clear send-list' 'clear alarm' 'clear apc' 'echo k=\v(status)')
has "$out" "$XB_TMP" '  Sent:       (none)' '  Received:   (none)' 'File most recently...' 'i=[] 0' 'd=1' 'k=0'
out=$(x 'apc hello there')
[ "$out" = $'\e_hello there\e\\' ] || fail "APC in remote mode: $(printf '%s' "$out" | od -c)"
out=$(x 'binary' 'echo t=\v(ftype)' 'text' 'echo t=\v(ftype)' 'ascii' 'echo t=\v(ftype)' 'eightbit' 'echo p=\v(parity)' 'nolocal' 'echo n=\v(status)')
has "$out" 't=binary' 't=text' 'p=none' 'n=0'
out=$(x 'associate transfer latin2-iso cp852' 'associate file cp850 latin1-iso' 'show associations')
printf '%s\n' "$out" | grep -qE '^ latin2-iso +cp852$' || fail "ASSOCIATE TRANSFER: $out"
printf '%s\n' "$out" | grep -qE '^ cp850 +latin1-iso$' || fail "ASSOCIATE FILE: $out"
out=$(x 'redirect true')
has "$out" '?SET LINE or SET HOST required first'

# PRINT: the print command with each option a word of its own, the file on
# its standard input.
cat > bin/lp <<'EOF'
#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done > "$HOME/lp.args"
cat > "$HOME/lp.data"
EOF
chmod +x bin/lp
echo "to be printed" > p.txt
out=$(x 'print p.txt -n 2 {a;b}' 'echo s=\v(status)' 'print' 'print *.txt')
has "$out" 's=0' '?A file specification is required' '?Wildcards not allowed'
[ "$(cat lp.args)" = '[-n][2][{a;b}]' ] || fail "print options: $(cat lp.args)"
cmp -s p.txt lp.data || fail "printed data"

# The herald file at start-up, then the first directory-message file.
echo "MY BANNER" > banner.txt
echo "CD MESSAGE" > hello.msg
printf 'set cd message on\nset cd message file hello.msg\n' > init.xsc
out=$(echo exit | "$XAMBER" -y init.xsc --bannerfile=banner.txt 2>&1)
[ "$out" = $'MY BANNER\n\nCD MESSAGE' ] || fail "herald file: $out"
exit 0

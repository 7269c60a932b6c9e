#!/bin/bash
# Command levels and command sources: comments and continuation, blocks,
# macros that call themselves, TAKE files that take themselves, DO with
# braced arguments and SHIFT, the arguments a block level sees, files that
# end inside a command, long commands from files and macros, words that
# name macros, unknown words, and SET TAKE ERROR.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"

# --- comments, continuation, blocks, the last line without a terminator
printf '%s\n' \
  'echo x ;comment' \
  'echo a;b' \
  '# a comment line' \
  '; another' \
  'echo one -' \
  'two' \
  'echo keep\-' \
  'define blk {' \
  '  echo b1' \
  '' \
  '  echo b2' \
  '}' \
  'blk' \
  'define m3 echo a,,echo b' \
  'm3' \
  'define paren echo (a,b)' \
  'paren' \
  'define brace echo {a,b}' \
  'brace' \
  '{ echo c1, echo c2 }' > "$XB_TMP/comments.xb"
printf 'exit 4' >> "$XB_TMP/comments.xb"     # no terminator on the last line
cat > "$XB_TMP/comments.out" <<'EOF'
x
a;b
one two
keep-
b1
b2
a
b
(a,b)
a,b
c1
c2
WARNING: Last line of command file lacks terminator
EOF
run_script comments 4

# --- macros that call themselves, TAKE files that take themselves
cat > "$XB_TMP/limits.xb" <<'EOF'
.\%r = 0
define selfcall increment \%r, selfcall
selfcall
echo depth=\%r status=\v(status) level=\v(cmdlevel)
take self.xb
echo after take level=\v(cmdlevel)
exit 0
EOF
echo 'take self.xb' > "$XB_TMP/self.xb"
xbcmd -Y limits.xb
(cd "$XB_TMP" && timeout 30 "${XBARGV[@]}" </dev/null | tr -d '\r' > limits.got) || fail "limits: status"
grep -qx 'Macros nested too deeply' "$XB_TMP/limits.got" || fail "no macro-depth message"
grep -qx 'depth=128 status=1 level=1' "$XB_TMP/limits.got" || fail "macro depth: $(cat "$XB_TMP/limits.got" | head -3)"
grep -qx '?Take files nested too deeply' "$XB_TMP/limits.got" || fail "no TAKE-depth message"
[ "$(grep -c 'File  : .*self.xb (line 1)' "$XB_TMP/limits.got")" = 53 ] || fail "stack listing: 53 nested TAKE levels under the first"
grep -qx 'after take level=1' "$XB_TMP/limits.got" || fail "levels not unwound after TAKE limit"

# --- DO with arguments, SHIFT, a word that names a macro, unknown words
cat > "$XB_TMP/args.xb" <<'EOF'
define show3 echo <\v(argc)> [\%1] [\%2] [\%3]
do show3 a {b c} d
show3 x {} z
define shifter show3 \%1 \%2 \%3, shift, show3 \%1 \%2 \%3, shift 9, echo argc=\v(argc), shift -1, echo \v(status), shift 0, echo \v(status)
shifter 1 2 3
define many echo \%9 \&_[10] \&_[12] \v(argc)
many 1 2 3 4 5 6 7 8 9 10 11 12
.\%a = global
define keepa shift, echo \%a
keepa 1 2
Greet
define greet echo hello \%1
GREET World
xyzzy plugh
echo status=\v(status)
define alpha A
define alphabet echo AB
do alph
do alphab
{ echo braced [\\v(macro)] }
exit 0
EOF
cat > "$XB_TMP/args.out" <<'EOF'
<4> [a] [b c] [d]
<4> [x] [] [z]
<4> [1] [2] [3]
<3> [2] [3] []
argc=1
1
0
9 10 12 13
global
?Not a command or macro name: "Greet"
Command stack:
  1. File  : XBTMP/args.xb (line 11)
  0. Prompt: (top level)
hello World
?Not a command or macro name: "xyzzy"
Command stack:
  1. File  : XBTMP/args.xb (line 14)
  0. Prompt: (top level)
status=1
?Ambiguous - alph
Command stack:
  1. File  : XBTMP/args.xb (line 18)
  0. Prompt: (top level)
AB
braced [ ..tmp:001]
EOF
sed -i "s|XBTMP|$(cd "$XB_TMP" && pwd -P)|" "$XB_TMP/args.out"
run_script args 0

# --- a block level sees its caller's arguments, also after a macro it runs
# returns to it and through a block inside it; SHIFT in a block shifts the
# caller's; a macro started later at the block's level has its own
cat > "$XB_TMP/blkargs.xb" <<'EOF'
define foo echo foo [\%1] [\&_[1]]
define wrap do foo \%1
define caller do _xif {echo B [\\\\&_[1]] \\\\v(argc), do foo F1, echo B [\\\\&_[1]] [\\\\%1], do _xif {do foo F2, echo N [\\\\&_[2]]}, shift, echo S [\\\\&_[1]] \\\\v(argc)}, echo A [\&_[1]] \v(argc), do wrap Z9, echo C [\&_[1]] [\%1]
do caller X1 X2
exit 0
EOF
cat > "$XB_TMP/blkargs.out" <<'EOF'
B [X1] 3
foo [F1] [F1]
B [X1] [X1]
foo [F2] [F2]
N [X2]
S [X2] 2
A [X2] 2
foo [Z9] [Z9]
C [X2] [X2]
EOF
run_script blkargs 0

# --- a command file that ends inside a continuation or an open block: the
# unfinished command is dropped; an open block is named with the line where
# it began
printf '%s\n' 'echo before' 'echo partial -' > "$XB_TMP/eofcont.xb"
printf '%s\n' 'echo in block file' 'define m {' '  if true {' '  }' '  echo x' > "$XB_TMP/eofblk.xb"
printf '%s\n' 'take eofcont.xb' 'take eofblk.xb' 'echo m=[\m(m)]' 'exit 0' > "$XB_TMP/eof.xb"
printf '%s\n' 'before' 'in block file' '?Unclosed "{" at line 2 of eofblk.xb' 'm=[]' > "$XB_TMP/eof.out"
run_script eof 0

# --- a command taken whole from a file or a macro may be as long as the
# loop reads; only each field is held to the field limit
python3 - "$XB_TMP" <<'PYEOF'
import sys
d = sys.argv[1]
words = " ".join(["w%04d" % i for i in range(2000)])    # 11999 characters
most = " ".join(["m%06d" % i for i in range(4090)])     # 32719 characters
with open(d + "/long.xb", "w") as f:
    f.write("echo " + words + "\n")
    f.write("define lm echo " + words + "\n")
    f.write("lm\n")
    f.write("echo " + most + "\n")
    f.write("echo " + "y" * 10239 + "\n")
    f.write("exit 0\n")
with open(d + "/long.out", "w") as f:
    f.write(words + "\n" + words + "\n" + most + "\n")
    f.write("?Field too long error 2\nCommand or field too long\nCommand stack:\n")
    f.write("  1. File  : XBTMP/long.xb (line 5)\n  0. Prompt: (top level)\n")
PYEOF
sed -i "s|XBTMP|$(cd "$XB_TMP" && pwd -P)|" "$XB_TMP/long.out"
run_script long 0

# --- a macro redefined or undefined while it runs goes on with its own text
cat > "$XB_TMP/redef.xb" <<'EOF'
define sm { echo one, define sm echo changed, echo two, undefine sm, echo three }
sm
sm
define viafile { echo v1, take redef2.xb, echo v2 }
viafile
viafile
exit 0
EOF
printf 'define viafile echo replaced by the file\n' > "$XB_TMP/redef2.xb"
cat > "$XB_TMP/redef.out" <<'EOF'
one
two
three
?Not a command or macro name: "sm"
Command stack:
  1. File  : XBTMP/redef.xb (line 3)
  0. Prompt: (top level)
v1
v2
replaced by the file
EOF
sed -i "s|XBTMP|$(cd "$XB_TMP" && pwd -P)|" "$XB_TMP/redef.out"
run_script redef 0

# --- a block with a brace missing is refused once, not run as itself again
printf '%s\n' '{ echo x' 'echo after1' 'do {echo y' '}' 'echo after2' '{ echo ok1, echo ok2 }' 'exit 0' > "$XB_TMP/unbal.xb"
cat > "$XB_TMP/unbal.out" <<'EOF'
?Unbalanced braces
Command stack:
  1. File  : XBTMP/unbal.xb (line 1)
  0. Prompt: (top level)
after1
?Unbalanced braces
Command stack:
  1. File  : XBTMP/unbal.xb (line 3)
  0. Prompt: (top level)
?Not a command or macro name: "}"
Command stack:
  1. File  : XBTMP/unbal.xb (line 4)
  0. Prompt: (top level)
after2
ok1
ok2
EOF
sed -i "s|XBTMP|$(cd "$XB_TMP" && pwd -P)|" "$XB_TMP/unbal.out"
run_script unbal 0

# --- help topics are no commands
printf '%s\n' 'function' 'wildcards' 'echo status=\v(status)' 'exit 0' > "$XB_TMP/topics.xb"
cat > "$XB_TMP/topics.out" <<'EOF'
?Invalid: function
Command stack:
  1. File  : XBTMP/topics.xb (line 1)
  0. Prompt: (top level)
?Invalid: wildcards
Command stack:
  1. File  : XBTMP/topics.xb (line 2)
  0. Prompt: (top level)
status=1
EOF
sed -i "s|XBTMP|$(cd "$XB_TMP" && pwd -P)|" "$XB_TMP/topics.out"
run_script topics 0

# --- SET TAKE ERROR ends the file at the first failure; the caller goes on
cat > "$XB_TMP/takerr.xb" <<'EOF'
take inner.xb
echo back at \v(cmdlevel)
exit 0
EOF
cat > "$XB_TMP/inner.xb" <<'EOF'
set take error on
echo before
fail
echo not reached
EOF
xbcmd -Y takerr.xb
(cd "$XB_TMP" && timeout 30 "${XBARGV[@]}" </dev/null | tr -d '\r' > takerr.got)
printf 'before\nCommand file terminated by error.\nback at 1\n' > "$XB_TMP/takerr.want"
diff -u "$XB_TMP/takerr.want" "$XB_TMP/takerr.got" || fail "SET TAKE ERROR"
exit 0

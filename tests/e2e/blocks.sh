#!/bin/bash
# The block commands through real command files: IF with and without
# braces, ELSE only right after an IF, XIF with and without an else part,
# FOR up, down, once, with "( ... )", expressions and array elements, WHILE,
# BREAK and CONTINUE, SWITCH patterns with fall-through and :default, blocks
# nested three deep, RETURN and GOTO out of blocks inside macros, a block
# that changes its caller's arguments, and the messages of malformed blocks.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"
cd "$XB_TMP" || fail "no scratch directory"

# --- IF, ELSE, XIF
cat > ifs.xb <<'EOF'
if true echo yes
if false echo no
if false echo a
else echo b
if true echo t
else echo not-this
if false echo a
; a comment between
else echo b2
if false echo a
echo between
else echo too-late
xif false { echo a } else { echo b3 }
xif true { echo a3 } else junk that is not read
xif false { echo a }
else echo b4
if true { echo braced, echo twice }
define \%x value
if false echo a
else { echo [\%x] }
xif false { echo a } else echo [\%x] unbraced
if = 1 1 { if = 2 2 { if = 3 3 { echo three deep } } }
assert = 1 1
echo assert \v(status)
assert = 1 2
echo assert \v(status)
exit 0
EOF
cat > ifs.out <<'EOF'
yes
b
t
b2
between
?ELSE doesn't follow IF
?Invalid: else echo too-late
b3
a3
b4
braced
twice
[value]
[value] unbraced
three deep
assert 0
assert 1
EOF
xbcmd -Y ifs.xb
(HOME="$XB_TMP" timeout 30 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r' |
  grep -v '^Command stack:$\|^ *[0-9]*\. \(File\|Prompt\)') > ifs.got
diff -u ifs.out ifs.got || fail "IF, ELSE, XIF"

# --- FOR and WHILE
cat > loops.xb <<'EOF'
for \%i 1 3 1 { echo up \%i }
echo after \%i
for \%i 3 1 { echo down \%i }
for \%i 5 5 { echo once \%i }
for ( \%i 1 2 ) { echo paren \%i }
for ( \%i 10 1 -4 ) { echo paren-step \%i }
for \%i 1+1 2*3 2 { echo expr \%i }
for \%i 1 0 1 { echo never }
echo not-run \%i
declare \&a[3]
for \&a[1] 1 2 { echo element \&a[1] }
for \%i 1 10 { if = \%i 3 continue, if = \%i 5 break, echo c \%i }
for \%i 1 2 { for \%j 1 2 { for \%k 1 2 { echo \%i\%j\%k } } }
for \%i 1 2 { xif = \%i 1 { echo one } else { echo two } }
define \%n 0
while < \%n 3 { echo while \%n, increment \%n }
while ( < \%n 6 and not = \%n 99 ) { increment \%n, if = \%n 4 continue, if = \%n 6 break, echo w \%n }
while false { echo never }
set count 3
while count { echo count \v(count) }
undefine _forx
for \%i 1 1 { echo redefined }
exit 0
EOF
cat > loops.out <<'EOF'
up 1
up 2
up 3
after 4
down 3
down 2
down 1
once 5
paren 1
paren 2
paren-step 10
paren-step 6
paren-step 2
expr 2
expr 4
expr 6
not-run 1
element 1
element 2
c 1
c 2
c 4
111
112
121
122
211
212
221
222
one
two
while 0
while 1
while 2
w 5
count 3
count 2
count 1
redefined
EOF
run_script loops 0

# --- SWITCH
cat > sw.xb <<'EOF'
define sw1 { switch \%1 { :x*, echo x, break, :a?c, echo abc-like, :default, echo other } }
sw1 xyz
sw1 abc
sw1 q
define sw2 { switch \%1 { :x*, echo X } }
sw2 nothing
sw2 xray
switch ( \%9 ) { :default, echo empty-default }
set input case observe
sw1 XYZ
set input case ignore
sw1 XYZ
exit 0
EOF
cat > sw.out <<'EOF'
x
abc-like
other
other
X
other
x
EOF
xbcmd -Y sw.xb
(HOME="$XB_TMP" timeout 30 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r' |
  grep -v '^Command stack:$\|^ *[0-9]*\. \(File\|Prompt\|Macro\)') > sw.got
# An empty switch value has no label to go to: only the rest is compared.
sed -i '/empty-default\|^?Invalid: switch ( \\%9 )/d' sw.got
diff -u sw.out sw.got || fail "SWITCH"

# --- blocks inside macros: RETURN, GOTO, arguments
cat > mac.xb <<'EOF'
define m1 { for \%i 1 5 { if = \%i 3 return found\%i, echo m1 \%i }, echo not-reached }
m1
echo return=\v(return)
echo value=\fexecute(m1)
define m2 { while true { switch \%1 { :go, return went } }, echo not-reached }
m2 go
echo return=\v(return)
define m3 { for \%i 1 1 { echo arg \%1, define \%2 changed }, echo now \%2 }
m3 first second
define m4 { for \%i 1 3 { if = \%i 2 goto out }, echo not-reached }
m4
echo not-reached-either
:out
echo found out at \v(cmdlevel)
define m5 { :top, forward top }
m5
echo not-reached: the search ended every level up to the prompt
exit 0
EOF
cat > mac.out <<'EOF'
m1 1
m1 2
return=found3
m1 1
m1 2
value=found3
return=went
arg first
now changed
found out at 1
?Label ':top' not found
EOF
xbcmd -Y mac.xb
(HOME="$XB_TMP" timeout 30 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r' |
  grep -v '^$\|^Command stack:$\|^ *[0-9]*\. \(File\|Prompt\|Macro\)') > mac.got
diff -u mac.out mac.got || fail "blocks in macros"

# --- malformed blocks
cat > badblk.xb <<'EOF'
define \%x 3
for
for \%i
for \%i 1
for \%i {} 3 { echo x }
for \%q \%z 3 { echo x }
for foo 1 2 { echo x }
for ( \%i 1 3 { echo x }
for \%i 1 3 { echo x
switch \\foo { :a, echo a }
switch ( \%x { :3, echo three }
switch abc { :a, echo unbalanced
switch abc
while
while true
xif true
xif false { echo a } junk
if
echo end
exit 0
EOF
cat > badblk.out <<'EOF'
?Variable name required
?Invalid: for \%i
?Invalid: for \%i 1
?Incomplete FOR command
?Invalid: for \%i {} 3 { echo x }
?Incomplete FOR command
?Invalid: for \%q \%z 3 { echo x }
?Not a variable name - foo
?Closing parenthesis required
?Unbalanced braces
?Variable name required
?Closing parenthesis required
?Unbalanced braces
?Invalid: switch abc
?Invalid: while
?Invalid: xif false { echo a } junk
?Invalid: if
end
EOF
xbcmd -Y badblk.xb
(HOME="$XB_TMP" timeout 30 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r' |
  grep -v '^Command stack:$\|^ *[0-9]*\. \(File\|Prompt\|Macro\)') > badblk.got
diff -u badblk.out badblk.got || fail "malformed blocks"

# --- at the keyboard a true IF's object is read as a new command, and ELSE
# follows an IF typed at the prompt
if command -v tmux >/dev/null; then
  S=xbblocks$$
  tmux -L "$S" new-session -d -s "$S" -x 100 -y 30 "cd '$XB_TMP' && HOME='$XB_TMP' '$XAMBER' -Y; sleep 30"
  trap 'tmux -L "$S" kill-server 2>/dev/null; rm -rf "$XB_TMP"' EXIT
  screen() { tmux -L "$S" capture-pane -p -t "$S"; }
  _shows() { screen | grep -q "$1"; }
  waitfor() {
    wait_for 10 _shows "$1" && return 0
    fail "no \"$1\" on the screen: $(screen)"
  }
  waitfor "Xamber>"
  tmux -L "$S" send-keys -t "$S" 'if true echo KB-YES' Enter
  waitfor "^KB-YES"
  tmux -L "$S" send-keys -t "$S" 'if false echo KB-NO' Enter 'else echo KB-ELSE' Enter
  waitfor "^KB-ELSE"
  tmux -L "$S" send-keys -t "$S" 'xif true { echo KB-XIF }' Enter 'exit' Enter
  waitfor "^KB-XIF"
  screen | grep -q "^KB-NO" && fail "a false IF ran its object at the keyboard"
fi
exit 0

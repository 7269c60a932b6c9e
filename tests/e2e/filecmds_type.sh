#!/bin/bash
# TYPE, CAT and MORE run from command files by the real program, compared
# with head and tail: the first and last lines, the width with tabs, the
# prefix expanded for each line, counting, matching, the counters, and the
# refusals (a file that cannot be shown fails silently in a command file).
source "$XB_TESTLIB/common.sh"
cd "$XB_TMP" || fail "no scratch directory"

run() {  # run NAME: NAME.xb's output (less command-stack listings) against NAME.out
  local name=$1
  HOME=$XB_TMP timeout 30 "$XAMBER" "$name.xb" -Y </dev/null >"$name.raw" 2>&1
  tr -d '\r' <"$name.raw" | grep -v '^Command stack:$\|^  [0-9]*\. ' >"$name.got"
  diff -u "$name.out" "$name.got" || fail "$name: output differs"
}

seq -f 'line %g' 1 25 >lines
printf 'first\nsecond\n' >two
printf 'a\tb\n\tx\n12345678\tz\n' >tabs
printf 'apple\n.dot\nbanana\napricot\n' >fruit

cat >show.xb <<'EOF'
type /tail:3 lines
type /head:3 lines
type /head lines
type /tail:3 two
cat /width:10 tabs
type /prefix:{> } two
type /prefix:{\v(ty_ln). } two
type /match:a* fruit
type /match:.* fruit
type /match:a* /tail:1 fruit
type /match:a* /head:1 fruit
more /nopage /tail:1 two
type /nopage two
exit
EOF
{
  tail -n 3 lines; head -n 3 lines; head -n 10 lines; tail -n 3 two
  printf 'a       b\n        x\n12345678  \n'
  printf '> first\n> second\n1. first\n2. second\n'
  printf 'apple\napricot\n.dot\napricot\napple\n'
  echo second; cat two
} >show.out
run show

cat >count.xb <<'EOF'
type /count two
type /count /match:a* fruit
type /count /match:banana fruit
echo lines=\v(ty_ln) matches=\v(ty_lm)
type /count /head:4 lines
echo lines=\v(ty_ln)
exit
EOF
cat >count.out <<'EOF'
two: 2 lines
fruit: 4 lines
a*: 2 matches
fruit: 4 lines
banana: 1 match
lines=4 matches=1
lines: 4 lines
lines=4
EOF
run count

mkdir dir
cat >refuse.xb <<'EOF'
type dir
echo status=\v(status)
type l*
type
type /head:-2 two
type /width:5 /count: two
exit
EOF
cat >refuse.out <<'EOF'
status=1
?A single file please
?Name of an existing file required
?A positive number, please
?This switch does not take an argument
EOF
run refuse
exit 0

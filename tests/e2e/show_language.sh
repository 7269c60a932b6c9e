# The SHOW displays of the script language from command files: macros by
# name, by a beginning several names share and by a word no name begins
# with, definitions broken at the commas outside parentheses and at the
# screen's edge; arrays (declared, undeclared, ranges, a bad name); \v
# variables by pattern, \v(newline) as codes; globals and arguments at top
# level and in a macro. SHOW FEATURES: its option words in order without
# regard to case, the list built once for two displays.
source "$XB_TESTLIB/common.sh"

# run NAME: runs $XB_TMP/NAME.xb and compares its output (the scratch
# directory written @TMP@, no command-stack listings) with NAME.out.
run() {
  (cd "$XB_TMP" && HOME=$XB_TMP timeout 30 "$XAMBER" "$1.xb" -Y </dev/null 2>&1) | tr -d '\r\a' |
    grep -v '^Command stack:$\|^  [0-9]*\. \(File\|Prompt\|Macro\) *:' | sed "s#$XB_TMP#@TMP@#g" >"$XB_TMP/$1.got"
  diff -u "$XB_TMP/$1.out" "$XB_TMP/$1.got" || fail "$1: output differs"
}

cat >"$XB_TMP/lang.xb" <<'EOF'
set command more-prompting off
define foo echo \fsubstr(abc,1,2), echo two,   echo three
define foobar echo fb
define fox {echo (a,b), echo c}
show macros fo
show macros foob
show macros nonesuch
show array \&q
echo status=\v(status)
declare \&a[5]
assign \&a[2] two
assign \&a[5] five
show arrays
show array \&a[2:4]
show array \&a
show array xyz
show variables cmdl
show variables newline
assign \%z zed
show globals
show arguments
exit
EOF
cat >"$XB_TMP/lang.out" <<'EOF'

foo = echo \fsubstr(abc,1,2),-
 echo two,-
 echo three

foobar = echo fb

fox = echo (a,b),-
 echo c

foobar = echo fb
nonesuch - not found
Array not declared: \&q
status=0
Declared arrays:
 \&_[0]
 \&@[3]
 \&a[5]
Dimension = 5
  2. two
Dimension = 5
  2. two
  5. five
?Bad array: xyz
 \v(cmdlevel) = 1
 \v(newline) = \{10}
Global variables:

 \%0 = @TMP@/lang.xb

 \%z = zed
Top-level arguments (\v(argc) = 1):
 \%0 = @TMP@/lang.xb
 \&_[0] = @TMP@/lang.xb
EOF
run lang

cat >"$XB_TMP/lang2.xb" <<'EOF'
set command more-prompting off
set command width 40
define long echo abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ
show macros long
define shargs show arguments
do shargs one {two words} three
exit
EOF
cat >"$XB_TMP/lang2.out" <<'EOF'

long = echo abcdefghijklmnopqrstuvwxyz-
0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ
Macro arguments at level 0 (\v(argc) = 4):
 \%0 = shargs
 \%1 = one
 \%2 = two words
 \%3 = three
EOF
run lang2

# ---- SHOW FEATURES, twice ----
printf 'set command more-prompting off\nshow features\necho ====\nshow features\nexit\n' >"$XB_TMP/fea.xb"
(cd "$XB_TMP" && HOME=$XB_TMP timeout 30 "$XAMBER" fea.xb -Y </dev/null 2>&1) | tr -d '\r' >"$XB_TMP/fea.got"
python3 - "$XB_TMP/fea.got" <<'EOF' || fail "SHOW FEATURES"
import sys
text = open(sys.argv[1]).read()
first, second = text.split("====\n")
assert first == second, "the second display differs from the first"
lines = first.split("\n")
start = next(i for i, l in enumerate(lines) if l.startswith("Compiled ") and l.endswith(", options:"))
end = lines.index("", start)
words = " ".join(lines[start + 1:end]).split()
assert len(words) == 108, "%d option words" % len(words)
assert words == sorted(words, key=str.lower), "not in order without regard to case: %s" % words
assert any(w.islower() for w in words) and any(w.isupper() for w in words)
for want in ("Major optional features included:", " No Kerberos(TM) authentication",
             "Host info:", "Target: linux", " byte order: little endian",
             " floating-point: precision=16 rounding=1"):
    assert want in lines, "no line %r" % want
assert any(l.startswith(" sizeofs: int=4 long=8 short=2 char=1 char*=8 LONG_MAX=9223372036854775807")
           for l in lines), "sizes"
assert max(len(l) for l in lines[start + 1:end]) <= 79, "a line of options past 79 columns"
EOF
exit 0

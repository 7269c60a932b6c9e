#!/bin/bash
# Arrays through command files, checked element by element: the forms of
# DECLARE, ARRAY COPY, RESIZE, CLEAR, SET and DESTROY, SORT with its
# switches and a paired array, ranges beyond an array refused, writes to
# \&@[] refused; the array functions \fsplit, \fdimension, \farraylook,
# \ftablelook and \faaconvert.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"

cat >"$XB_TMP/dcl.xb" <<'EOF'
define \%v vee
declare \&a[3] = one two three
echo \fdim(&a) [\&a[0]] [\&a[1]] [\&A[2]] [\&a[3]]
declare \&b one two
echo \fdim(&b) [\&b[1]] [\&b[2]]
declare \&c[5]
echo \fdim(&c) [\&c[1]] [\&c[5]]
dcl \&d[2] x
echo \fdim(&d) [\&d[1]] [\&d[2]]
array declare \&e[] p {q r} \%v
echo \fdim(&e) [\&e[1]] [\&e[2]] [\&e[3]]
declare \&f[2] = a b c d
echo \fdim(&f) [\&f[1]] [\&f[2]]
declare \&g[2] x = y
echo [\&g[1]] [\&g[2]]
declare \&h[1+2]
echo \fdim(&h)
declare \&b
echo \v(status) \fdim(&b)
declare \&c[0]
echo \v(status) \fdim(&c)
declare \&a[1:2]
declare
declare \&@[2]
echo \v(status)
exit 0
EOF
cat >"$XB_TMP/dcl.out" <<'EOF'
3 [] [one] [two] [three]
2 [one] [two]
5 [] []
2 [x] []
3 [p] [q r] [vee]
2 [a] [b]
[x] [=]
3
0 0
1 0
?Segment notation not allowed in array declarations
?Array name required
?Sorry, \&@[] is read-only
1
EOF
sed -i 's/^?Segment notation.*/&\nCommand stack:\n  1. File  : XBTMP\/dcl.xb (line 22)\n  0. Prompt: (top level)/' "$XB_TMP/dcl.out"
sed -i 's/^?Array name required$/&\nCommand stack:\n  1. File  : XBTMP\/dcl.xb (line 23)\n  0. Prompt: (top level)/' "$XB_TMP/dcl.out"
sed -i 's/^?Sorry, \\&@\[\] is read-only$/&\nCommand stack:\n  1. File  : XBTMP\/dcl.xb (line 24)\n  0. Prompt: (top level)/' "$XB_TMP/dcl.out"
sed -i "s|XBTMP|$(cd "$XB_TMP" && pwd -P)|" "$XB_TMP/dcl.out"
run_script dcl 0

# The other commands: the messages are checked, the command stacks that
# follow them in a command file are left out.
run_quiet() {
  local name=$1
  run_script_filter() { grep -v -e '^Command stack:' -e '^  [0-9]\. '; }
  xbcmd -Y "$name.xb"
  (cd "$XB_TMP" && HOME="$XB_TMP" timeout 30 "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r' | run_script_filter) >"$XB_TMP/$name.got"
  diff -u "$XB_TMP/$name.out" "$XB_TMP/$name.got" || fail "$name: output differs"
}

cat >"$XB_TMP/ops.xb" <<'EOF'
declare \&a[4] = one two three four
define \&a[0] zero
array copy \&a \&k
echo \fdim(&k) [\&k[0]] [\&k[1]] [\&k[4]]
array copy \&a[2:3] \&l
echo \fdim(&l) [\&l[0]] [\&l[1]] [\&l[2]]
declare \&m[2] = m1 m2
array copy \&a[1:4] \&m
echo \fdim(&m) [\&m[1]] [\&m[2]]
declare \&n[5] = n1 n2 n3 n4 n5
array copy \&a[1:2] \&n[3]
echo [\&n[2]] [\&n[3]] [\&n[4]] [\&n[5]]
array copy \&a[1:3] \&a[2]
echo [\&a[1]] [\&a[2]] [\&a[3]] [\&a[4]]
array copy \&a[3:9] \&o
echo \v(status) \fdim(&o)
array copy \&z \&o
array copy \&a \&@
array copy \&a \&y
echo \fdim(&y) [\&y[4]]
array resize \&y 2
echo \fdim(&y) [\&y[0]] [\&y[2]] [\&y[3]]
array resize \&y[4]
echo \fdim(&y) [\&y[2]] [\&y[4]]
array resize \&y 0
echo \fdim(&y)
array resize \&y 3
array resize \&@ 3
array set \&n 7
echo [\&n[0]] [\&n[1]] [\&n[5]]
array set \&n[2:3] x y
echo [\&n[1]] [\&n[2]] [\&n[3]] [\&n[4]]
array clear \&n[3]
echo [\&n[2]] [\&n[3]] [\&n[5]] \fdim(&n)
array set \&n[4:6] q
echo \v(status) [\&n[4]]
array clear \&n[0:6]
array set \&x 1
array clear \&@
array destroy \&n[2]
array destroy \&@
array destroy \&n
echo \v(status) \fdim(&n)
array destroy \&n
echo \v(status)
array destroy \&a[]
echo \fdim(&a)
array bogus
exit 0
EOF
cat >"$XB_TMP/ops.out" <<'EOF'
4 [zero] [one] [four]
2 [] [two] [three]
2 [one] [two]
[n2] [one] [two] [n5]
[one] [one] [two] [three]
?range 3:9 exceeds array dimension 4
1 0
?Array not declared - "\&z"
?Sorry, \&@[] is read-only
4 [three]
2 [zero] [one] []
4 [one] []
0
?Array not declared - "\&y"
?Sorry, \&@[] is read-only
[7] [7] [7]
[7] [x y] [x y] [7]
[x y] [] [] 5
?range 4:6 exceeds array dimension 5
1 []
?range 0:6 exceeds array dimension 5
?Array \&x is not declared
?Sorry, \&@[] is read-only
?Partial arrays can not be destroyed
?Sorry, \&@[] is read-only
0 0
0
0
\a?No keywords match - bogus
EOF
sed -i 's/^\\a/\a/' "$XB_TMP/ops.out"  # the bell of the keyword field
run_quiet ops

# --- SORT
cat >"$XB_TMP/sort.xb" <<'EOF'
declare \&s[5] = pear Apple fig banana cherry
sort \&s
echo \&s[1] \&s[2] \&s[3] \&s[4] \&s[5]
sort /case:on \&s
echo \&s[1] \&s[2] \&s[3] \&s[4] \&s[5]
sort /case \&s
echo \&s[1] \&s[2] \&s[3] \&s[4] \&s[5]
sort /reverse /case:off \&s
echo \&s[1] \&s[2] \&s[3] \&s[4] \&s[5]
declare \&k[4] = xxbanana yyapple zzcherry wwapricot
sort /reverse /key:3 \&k
echo \&k[1] \&k[2] \&k[3] \&k[4]
declare \&n[5] = 10 9 100 2 -3
declare \&m[5] = ten nine hundred two minus
sort /numeric \&n \&m
echo \&n[1]=\&m[1] \&n[2]=\&m[2] \&n[3]=\&m[3] \&n[4]=\&m[4] \&n[5]=\&m[5]
declare \&r[6] = f e d c b a
sort /range:2:4 \&r
echo \&r[1] \&r[2] \&r[3] \&r[4] \&r[5] \&r[6]
sort \&r[4:6]
echo \&r[1] \&r[2] \&r[3] \&r[4] \&r[5] \&r[6]
array sort /reverse \&r
echo \&r[1] \&r[2] \&r[3] \&r[4] \&r[5] \&r[6]
sort \&s[2:9]
echo \v(status) \&s[1]
sort \&s[4:2]
sort /range:x \&s
sort /reverse:1 \&s
sort \&q
sort /numeric
sort \&@
declare \&t[2] = a b
sort \&s \&t
exit 0
EOF
cat >"$XB_TMP/sort.out" <<'EOF'
Apple banana cherry fig pear
Apple banana cherry fig pear
Apple banana cherry fig pear
pear fig cherry banana Apple
zzcherry xxbanana wwapricot yyapple
-3=minus 2=two 9=nine 10=ten 100=hundred
f c d e b a
f c d a b e
f e d c b a
?range 2:9 exceeds array dimension 5
1 pear
?Bad range: 4:2
?Not numeric: x
?This switch does not take arguments
?Array not declared: \&q
?Array name required
?Sorry, \&@[] is read-only
?Array \&t smaller than \&s
EOF
run_quiet sort

# --- the array functions
cat >"$XB_TMP/afn.xb" <<'EOF'
echo \fsplit(one two three,&w) \fdim(&w) [\&w[0]] [\&w[1]] [\&w[2]] [\&w[3]]
echo \fsplit(a;b;c,\&v[],;) \fdim(&v) [\&v[3]]
declare \&x[2] = x1 x2
define \&x[0] keep
echo \fsplit(p q r s,&X) \fdim(&x) [\&x[0]] [\&x[1]] [\&x[2]]
echo \fsplit(one two) \fdim(&q) \fdim(\&q[]) \fdim(&_) \fdim(&@)
echo \fsplit(a b,&1)
echo \fdim(q)
declare \&t[4] = apple:1 apricot:2 banana:3 cherry
echo \ftablelook(ap,&t) \ftablelook(apr,&t) \ftablelook(apple,&t) \ftablelook(b,&t) \ftablelook(ch,&t) \ftablelook(z,&t)
echo \ftablelook(ap,&t[2:4]) \ftablelook(banana,&t[1:2]) \ftablelook(1,&t,:)
echo \farraylook(b*,&t) \farraylook(*:?,&t[3]) \farraylook(x*,&t) \farraylook(c*,&t[0:3]) \farraylook(*,&u)
echo \farraylook(a*)
define cfg<port> 8080
define cfg<host> localhost
define cfgx nothing
echo \faaconvert(cfg,&k,&v) \fdim(&k) [\&k[0]] [\&k[1]]=[\&v[1]] [\&k[2]]=[\&v[2]]
echo [\m(cfg<host>)] [\m(cfgx)] \faaconvert(cfg,&k)
echo \faaconvert(cfg,k)
exit 0
EOF
cat >"$XB_TMP/afn.out" <<'EOF'
3 3 [3] [one] [two] [three]
3 3 [c]
2 2 [keep] [p] [q]
2 0 0 0 DIM
?<ERROR:ARG_BAD_ARRAY:\fsplit()>
?<ERROR:ARG_BAD_ARRAY:\fdim()>
-2 2 1 3 4 -1
2 -1 -1
3 3 -1 -1 -1
?<ERROR:MISSING_ARG:\farraylook()>
2 2 [2] [host]=[localhost] [port]=[8080]
[] [nothing] 0
<ERROR:ARG_BAD_ARRAY:\faaconvert()>
EOF
# \&@[] holds the program's own words: its dimension is what it is.
dim=$(printf 'echo \\fdim(&@)\nexit 0\n' >"$XB_TMP/d.xb"; xbcmd -Y d.xb; cd "$XB_TMP" && timeout 10 "${XBARGV[@]}" </dev/null | tr -d '\r')
sed -i "s/ DIM\$/ $dim/" "$XB_TMP/afn.out"
run_quiet afn
exit 0

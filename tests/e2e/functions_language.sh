#!/bin/bash
# The functions of the language itself through command files: \fexecute
# with RETURN values, arguments by blanks and by commas, function calls in
# a macro's arguments, nesting up to the parser stack's limit; \fliteral,
# \fcontents, \fdefinition, \fevaluate and \fpattern.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"

cat >"$XB_TMP/exec.xb" <<'EOF'
define mymac return <\%1|\%2|\%3>
echo [\fexecute(mymac a b)] [\fexecute(mymac,x,y)] [\fexecute(  mymac   a   {b c}  )]
echo [\fexecute(mym q)] [\fexecute(mymac,\fupper(a),\flength(abc),\freverse(xy))]
define argtext return \v(argc):\%*:
echo [\fexecute(argtext,x,y)] [\fexecute(argtext p  q)]
define shw echo \%1+\%2+\%3
do shw \fupper(a) \flength(abc) \freverse(xy)
shw \fupper(b) \fsubstring(hello,2,3) \fcharacter(65)
define noret echo in noret
echo [\fexecute(noret)]
echo [\fexecute()]
echo [\fexecute(nosuch x)]
echo status=\v(status)
define inner return \%1\%1
define outer return \%1-\fexecute(inner z)-\%1
echo [\fexecute(outer a)]
define bad echo \fnosuch(), return ok
echo [\fexecute(bad)]
define nested assign \%q <\fexecute(mymac 1 2 3)>, return \%q
echo [\fexecute(nested)]
exit 0
EOF
cat >"$XB_TMP/exec.out" <<'EOF'
[<a|b|>] [<x|y|>] [<a|b c|>]
[<q||>] [<A|3|yx>]
[3:x y :] [3:p  q:]
A+3+yx
B+ell+A
in noret
[]
?<ERROR:MISSING_ARG:\fexecute()>
?<ERROR:NO_SUCH_MACRO:\fexecute()>
status=1
[a-zz-a]
?<ERROR:NO_SUCH_FUNCTION:\fnosuch()>
[ok]
[<<1|2|3>>]
EOF
run_script exec 0

# --- nesting: m1 calls m2 ... m70; the parser stack holds 65 states
{
  for i in $(seq 1 70); do echo "define m$i return [$i\\fexecute(m$((i + 1)))]"; done
  echo 'define m71 return end'
  echo 'echo \fexecute(m1)'
  echo 'echo \fexecute(m60)'
  echo 'echo after'
  echo 'exit 0'
} >"$XB_TMP/nest.xb"
{
  echo
  echo '?\fexec() too deeply nested'
  for i in $(seq 1 65); do printf '[%d' "$i"; done
  for i in $(seq 1 65); do printf ']'; done
  echo
  for i in $(seq 60 70); do printf '[%d' "$i"; done
  printf end
  for i in $(seq 60 70); do printf ']'; done
  echo
  echo after
} >"$XB_TMP/nest.out"
run_script nest 0

# --- \fliteral, \fcontents, \fdefinition, \fevaluate, \fpattern
cat >"$XB_TMP/lang.xb" <<'EOF'
define \%b value-of-b
define \%a \%b
echo [\fliteral(\%a, b)] [\fliteral({x},\fupper(y))] [\fliteral()] [\flit(a,,)]
echo [\fcontents(\%a)] [\fcontents(\%A)] [\fcontents({\%a})] [\fcontents(%a)] [\%a]
echo [\fcontents(\%z)]
declare \&a[2]
define \&a[2] \%b
echo [\fcontents(\&a[2])] [\&a[2]] [\fcontents(\&a[0])]
define cm echo [\fcontents(\%1)] [\fcontents(\%*)] [\fcontents(\%0)]
cm \%b two
define greet hello \%1
echo [\fdefinition(greet)] [\fdefinition(gre)] [\fdefinition(nosuch)] [\fdefinition(\fupper(GREET))]
echo [\fevaluate(2*(3+4))] [\fevaluate(7/2)] [\fpattern(*ogin:)] [\fpattern()]
echo [\fcontents(abc)]
echo [\fcontents(\%)]
echo [\fcontents(\&z[1])]
echo [\fcontents(\&a[9])]
echo [\fcontents()]
exit 0
EOF
cat >"$XB_TMP/lang.out" <<'EOF'
[\%a, b] [{x},\fupper(y)] [] [a,,]
[\%b] [\%b] [\%b] [\%b] [value-of-b]
[]
[\%b] [value-of-b] []
[value-of-b] [value-of-b two] [cm]
[hello \%1] [hello \%1] [] [hello \%1]
[14] [3] [*ogin:] []
?<ERROR:ARG_NOT_VARIABLE:\fcontents()>
?<ERROR:ARG_BAD_VARIABLE:\fcontents()>
?<ERROR:ARG_NOT_ARRAY:\fcontents()>
?<ERROR:ARG_NOT_ARRAY:\fcontents()>
?<ERROR:MISSING_ARG:\fcontents()>
EOF
run_script lang 0
exit 0

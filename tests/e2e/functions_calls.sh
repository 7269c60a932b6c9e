#!/bin/bash
# Built-in functions through command files: a table of calls with their
# values (text, Base64 against coreutils, checksums, searches, words,
# number bases and address forms, floating point, name abbreviations), and
# a table of failing calls with the text each prints and inserts and the
# command's status, with function diagnostics on and off.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"

# table NAME: rows "call<TAB>value" on standard input become NAME.xb, which
# echoes each call in brackets, and NAME.out with the values expected.
table() {
  local name=$1 call want
  : >"$XB_TMP/$name.xb"
  : >"$XB_TMP/$name.out"
  while IFS=$'\t' read -r call want; do
    [ -z "$call" ] && continue
    printf 'echo [%s]\n' "$call" >>"$XB_TMP/$name.xb"
    printf '[%s]\n' "$want" >>"$XB_TMP/$name.out"
  done
  echo 'exit 0' >>"$XB_TMP/$name.xb"
}

# --- calls and values
{
  cat <<'EOF'
\flength(abc)	3
\flength()	0
\flength({ a })	3
\flength( a )	1
\fupper(abc)	ABC
\fUPP(abc)	ABC
\fup(abc)	ABC
\flower(AbC-1)	abc-1
\fca(wORD)	Word
\fcap(hello WORLD)	Hello world
\fcapitalize({  9abc})	  9Abc
\freverse(abc)	cba
\freverse()	
\fcode(A)	65
\fcode({ })	32
\fcharacter(65)	A
\fcharacter(60+6)	B
\fcharacter(0)	
\frepeat(ab,3)	ababab
\frepeat(ab,0)	
\frepeat(ab)	ab
\frep(x,1+1)	xx
\fsubstring(abcdef,3,2)	cd
\fsubstring(abcdef,3)	cdef
\fsubstring(abcdef,7)	
\fsubstring(abcdef,0,2)	ab
\fsubstring(abcdef,1+1,3-1)	bc
\fsubstring(abcdef,2,0)	
\fright(abcdef,2)	ef
\fright(abc,5)	abc
\fright(abc)	abc
\fleft(abc,0)	
\fleft(abcdef,2)	ab
\flpad(7,3,0)	007
\frpad(ab,4)	ab  
\flpad(abcd,2)	abcd
\flpad(ab)	ab
\flpad(ab,-1)	
\ftrim(--abc--,-)	--abc
\fltrim(--abc--,-)	abc--
\ftrim({ abc \9})	 abc
\fltrim()	
\fstripx(file.tar.gz)	file.tar
\fstripx(a-b-c,-)	a-b
\fstripx(abc)	abc
\flop(file.tar.gz)	tar.gz
\flop(abc)	abc
\fstripn(abcdef,2)	abcd
\fstripn(abc,5)	
\fstripn(abc,-1)	abc
\fstripb([abc])	abc
\fstripb(<abc>)	abc
\fstripb('abc')	abc
\fstripb(`abc')	abc
\fstripb(|abc|,|)	abc
\fstripb(|abc|)	|abc|
\fstripb(xabcy,x,y)	abc
\fstripb([abc)	[abc
\freplace(aaaa,aa,b)	bb
\freplace(abc,x,y)	abc
\freplace(abc)	abc
\freplace(a.b.c,.)	abc
\freplace(ab,abc,x)	ab
\fhexify(AB)	4142
\fhexify()	
\funhexify(4142)	AB
\funhexify(4a4B)	JK
\funhexify(414)	
\fchecksum(AB)	131
\fchecksum()	0
\fcrc16(123456789)	8585
\fcrc16()	0
\findex(b,abcabc)	2
\findex(b,abcabc,3)	5
\findex(b,abcabc,0)	2
\frindex(b,abcabc)	5
\frindex(b,abcabc,3)	2
\findex(x,abc)	0
\findex(,abc)	0
\findex(b)	0
\fsearch(c?b,abcab)	3
\fsearch(b,abcab,3)	5
\fsearch(b,abcab,9)	0
\fsearch([xyc],abcab)	3
\frsearch(a,abcab)	4
\frsearch(a,abcab,2)	1
\frsearch(a,abcab,5)	0
\fbreak(abc;def,;)	abc
\fbreak(abc;def,;,4)	def
\fbreak(abc,x)	abc
\fspan(aaab,a)	aaa
\fspan(aaab,a,1)	aa
\fspan(aaab)	
\fverify(0123456789,12a4)	3
\fverify(0123456789,1234)	0
\fverify(0123456789,12a4,2)	3
\fverify(,abc)	1
\fverify(abc)	0
\fword(one two three,2)	two
\fword(one two three)	one
\fword(a-b,2)	b
\fword(a-b,2,;)	
\fword(a b,5)	
\fword(a;b c;d,2,;)	b c
\fword(a+b-c,2,,+)	c
\fword(,1)	0
\fsplit(one two three)	3
\fsplit(a.b..c,,.)	3
\fsplit()	0
\fmaximum(3,5)	5
\fminimim(3,5)	3
\fmaximum(-3,-5)	-3
\fmodulus(-7,3)	-1
\fmodulus(7,-3)	1
\fmaximum(2+3)	5
\fmodulus(-2147483648,-1)	0
\fmodulus(-9223372036854775808,-1)	0
\flpad(ab,9223372036854775807)	
\frindex(a,bab,-9223372036854775808)	2
\fmjd2date(2973483)	99991231
\fmaximum(2147483647+1,0)	2147483648
\fmaximum(9223372036854775807+1,0)	0
\fminimim(3000000000,4000000000)	3000000000
\fmodulus(10000000007,10000000000)	7
\fabsolute(-0012)	0012
\fabsolute(+5)	5
\frandom(1)	0
\frandom()	0
\fn2hex(255)	ff
\fn2hex(15)	0f
\fn2hex(256)	0100
\fn2hex(4294967295)	ffffffff
\fn2hex(4294967296)	0100000000
\fn2hex(18446744073709551615)	ffffffffffffffff
\fn2octal(4294967296)	40000000000
\fn2octal(8)	10
\fhex2n(ff)	255
\fhex2n(-1A)	-26
\fhex2n(c0000000)	3221225472
\fhex2n(8000000000000000)	-1
\fhex2n()	0
\foct2n(17)	15
\fradix(ff,16,2)	11111111
\fradix(zz,36,10)	1295
\fhex2ip(0102030A)	1.2.3.10
\fhex2ip(c0a80001)	192.168.0.1
\fhex2ip()	0
\fip2hex(1.2.3.10)	0102030a
\fip2hex(192.168.0.1)	c0a80001
\fip2hex()	00000000
\fipaddress(host 1.2.3.10 up)	1.2.3.10
\fipaddress(1.2.3)	
\fipaddress(at 10.0.0.1.)	10.0.0.1
\fipaddress(x 1234.5.6.7.8 y)	5.6.7.8
\fipaddress(x 1.2.3.4 y 5.6.7.8,4)	5.6.7.8
\fipaddress(a 1.2.3.4 b,99)	
\fipaddress()	
\ffpadd(1.5,1)	2.5
\ffpadd(1,1)	2.0
\ffpadd(,1)	1.0
\ffpsubtract(1,2.5)	-1.5
\ffpmultiply(1.5,-2)	-3.0
\ffpdivide(1,3)	0.333333333333333
\ffpdivide(-1,3)	-0.333333333333333
\ffpdivide(1,3,2)	0.33
\ffpdivide(2,3,2)	0.67
\ffpdivide(1,3,20)	0.33333333333333300000
\ffpround(2.7)	3
\ffpround(2.75,1)	2.8
\ffpround(-2.5,0)	-2
\ffpint(-3.9)	-3
\ffpint(7)	7
\ffpadd(2.7,0,-1)	2
\ffpmodulus(7,3)	1.0
\ffpmodulus(-7.5,2)	-1.5
\ffpmaximum(1,2)	2.0
\ffpminimum(1,2)	1.0
\ffpraise(2,10)	1024.0
\ffpraise(2,-2)	0.25
\ffpraise(-2,3)	-8.0
\ffpraise(0,2)	0.0
\ffpraise(4,0.5)	2.0
\ffpsqrt(16)	4.0
\ffpsqrt(2,3)	1.414
\ffpabsolute(-2.5)	2.5
\ffpexp(0)	1.0
\ffpexp(1,5)	2.71828
\ffplogn(1)	0.0
\ffpsine(0)	0.0
\ffpcosine(0)	1.0
\ffptangent(0)	0.0
EOF
  # Base64 both ways, checked against coreutils.
  for s in a ab abc 'hello world' 'Xamber 1.0 ~!@#$%^&*' '\frepeat(xyz,1000)'; do
    plain=$s
    [ "$s" = '\frepeat(xyz,1000)' ] && plain=$(printf 'xyz%.0s' $(seq 1000))
    enc=$(printf '%s' "$plain" | base64 -w0)
    printf '\\fb64encode(%s)\t%s\n' "$s" "$enc"
    [ ${#plain} -lt 100 ] && printf '\\fb64decode(%s)\t%s\n' "$enc" "$plain"
  done
} | table calls
run_script calls 0

# --- letters compared as SET INPUT CASE says (once that setting exists)
printf 'set input case observe\nexit 0\n' >"$XB_TMP/probe2.xb"
xbcmd -Y probe2.xb
if (cd "$XB_TMP" && timeout 10 "${XBARGV[@]}" </dev/null | grep -q 'not available'); then
  echo "SET INPUT CASE not built yet: case rows skipped"
else
  cat >"$XB_TMP/case.xb" <<'EOF'
echo [\findex(B,abc)] [\ftrim(abcZZ,z)] [\freplace(aXbx,x)] [\fbreak(aXbx,x)] [\fsearch(B*,abc)]
set input case observe
echo [\findex(B,abc)] [\ftrim(abcZZ,z)] [\freplace(aXbx,x)] [\fbreak(aXbx,x)] [\fsearch(B*,abc)]
exit 0
EOF
  printf '%s\n' '[2] [abc] [ab] [a] [2]' '[0] [abcZZ] [aXb] [aXb] [0]' >"$XB_TMP/case.out"
  run_script case 0
fi

# --- failing calls: the text printed and inserted, and the status
fails() {
  cat <<'EOF'
\fsubstring(abc,-1)	ARG_NOT_NUMERIC:\fsubstring()
\fleft(abc,0-1)	ARG_NOT_NUMERIC:\fleft()
\fleft(abc,x y)	
\fcharacter(256)	ARG_OUT_OF_RANGE:\fcharacter()
\fchar(abc)	ARG_NOT_NUMERIC:\fchar()
\fmodulus(7,0)	DIVIDE_BY_ZERO:\fmodulus()
\ffpdivide(1,0)	DIVIDE_BY_ZERO:\ffpdivide()
\fb64decode(abcdefg)	ARG_INCOMPLETE:\fb64decode()
\fb64decode(ab-c)	ARG_OUT_OF_RANGE:\fb64decode()
\ffpadd(1e3,1)	ARG_NOT_FLOAT:\ffpadd()
\ffpadd(1,2,x)	ARG_NOT_NUMERIC:\ffpadd()
\fmaximum()	MISSING_ARG:\fmaximum()
\fmaximum(1,x)	ARG_NOT_NUMERIC:\fmaximum()
\fradix(11,2)	MISSING_ARG:\fradix()
\fradix(11,2,99)	ARG_OUT_OF_RANGE:\fradix()
\fdialconvert()	MISSING_ARG:\fdialconvert()
\frepeat(abc,5000)	RESULT_TOO_LONG:\frepeat()
\frepeat(ab,9223372036854775807)	RESULT_TOO_LONG:\frepeat()
\fmjd2date(21000100000000000000)	ARG_OUT_OF_RANGE:\fmjd2date()
\freplace(\frepeat(a,5000),a,bbb)	RESULT_TOO_LONG:\freplace()
\flength(\frepeat(ab,5000))	ARG_EVAL_FAILURE:\flength()
\funhexify(4G)	ARG_OUT_OF_RANGE:\funhexify()
\fhex2n(fg)	ARG_OUT_OF_RANGE:\fhex2n()
\fhex2ip(0102030)	ARG_OUT_OF_RANGE:\fhex2ip()
\fip2hex(1.2)	ARG_OUT_OF_RANGE:\fip2hex()
\fabsolute(1.5)	ARG_NOT_NUMERIC:\fabsolute()
\fn2hex(-1)	ARG_NOT_NUMERIC:\fn2hex()
\fn2hex(18446744073709551616)	ARG_OUT_OF_RANGE:\fn2hex()
\ffpsqrt(-1)	ARG_OUT_OF_RANGE:\ffpsqrt()
\ffplogn(-1)	ARG_OUT_OF_RANGE:\ffplogn()
\ffplogn(0)	FLOATING-POINT-OP:\ffplogn()
\ffpraise(0,0)	ARG_OUT_OF_RANGE:\ffpraise()
\ffpraise(-8,0.5)	ARG_OUT_OF_RANGE:\ffpraise()
\findex(a,abc,x)	ARG_NOT_NUMERIC:\findex()
\fword(a b,x)	ARG_NOT_NUMERIC:\fword()
\fipaddress(1.2.3.4,x)	ARG_NOT_NUMERIC:\fipaddress()
\ferrstring(x)	ARG_NOT_NUMERIC:\ferrstring()
\fevaluate(1+)	ARG_NOT_NUMERIC:\fevaluate()
\fnosuch(a,b)	NO_SUCH_FUNCTION:\fnosuch()
\fc(x)	NAME_AMBIGUOUS:\fc()
\fdir(x)	NAME_AMBIGUOUS:\fdir()
\f()	FUNCTION_NAME_MISSING:\f()
EOF
}
# failrows NAME SHOWN STATUS: appends each failing call, assigned to \%x,
# to NAME.xb and what it shows to NAME.out: SHOWN 1 when the text is
# printed and inserted, STATUS the status expected. A row without a text
# is a call that does not fail. \fevaluate fails only with diagnostics on.
failrows() {
  local name=$1 shown=$2 status=$3 call err st
  while IFS=$'\t' read -r call err; do
    printf 'assign \\%%x %s\necho \\v(status) [\\fcontents(\\%%x)]\n' "$call" >>"$XB_TMP/$name.xb"
    st=$status
    if [ -z "$err" ]; then
      printf '0 []\n' >>"$XB_TMP/$name.out"
    elif [ "$shown" = 1 ]; then
      printf '?<ERROR:%s>\n%s [<ERROR:%s>]\n' "$err" "$st" "$err" >>"$XB_TMP/$name.out"
    else
      case $call in *fevaluate*) st=0 ;; esac
      printf '%s []\n' "$st" >>"$XB_TMP/$name.out"
    fi
  done < <(fails)
}
: >"$XB_TMP/fail.xb"
: >"$XB_TMP/fail.out"
failrows fail 1 1
echo 'exit 0' >>"$XB_TMP/fail.xb"
run_script fail 0

# The same with SET FUNCTION DIAGNOSTICS OFF, then also SET FUNCTION ERROR
# OFF (once those settings exist).
printf 'set function diagnostics off\nexit 0\n' >"$XB_TMP/probe3.xb"
xbcmd -Y probe3.xb
if (cd "$XB_TMP" && timeout 10 "${XBARGV[@]}" </dev/null | grep -q 'not available'); then
  echo "SET FUNCTION not built yet: rows without diagnostics skipped"
else
  echo 'set function diagnostics off' >"$XB_TMP/quiet.xb"
  : >"$XB_TMP/quiet.out"
  failrows quiet 0 1
  echo 'set function error off' >>"$XB_TMP/quiet.xb"
  failrows quiet 0 0
  echo 'exit 0' >>"$XB_TMP/quiet.xb"
  run_script quiet 0
fi
exit 0

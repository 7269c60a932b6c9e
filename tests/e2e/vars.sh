#!/bin/bash
# The built-in variables: every name of the table answers (none gives the
# unknown-name text), abbreviations and the ambiguous ones, indirect names,
# the diagnostics, and the values against the system (uname, hostname,
# TERM, date), the dates of a 5th and of a Sunday under a pinned clock, the
# starting values of the INPUT, FILE-channel, TYPE and dialer variables, and
# the line variables on a socat pty pair at 9600 bps.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"
cd "$XB_TMP" || fail "no scratch directory"

names=(_line apcactive argc args authname authstate authtype blockcheck browser browsopts
  browsurl byteorder charset cmdbufsize cmdfile cmdlevel cmdsource cols connection count cps
  cpu crc16 ctty cx_time 'd$ac' 'd$cc' 'd$ip' 'd$lc' 'd$lcp' 'd$lp' 'd$px' 'd$pxx' date day
  dialcount dialnumber dialresult dialstatus dialsuffix dialtype directory dm_lp dm_sp dm_pd
  dm_td dm_wa dm_wd dm_rc download editor editfile editopts errno errstring escape evaluate
  exitstatus f_count f_error f_max fileerror filemax filename filenumber filespec fsize ftype
  herald home host hwparity input inchar incount inidir inmatch instatus intime inwait
  ipaddress kbchar line local lockdir lockpid maclevel macro math_e math_pi math_precision
  minput model modem m_aa_off m_aa_on m_dc_off m_dc_on m_dial m_ec_off m_ec_on m_fc_hw m_fc_no
  m_fc_sw m_hup m_init m_name m_pulse m_sig_cd m_sig_cts m_sig_dsr m_sig_dtr m_sig_ri m_sig_rts
  m_tone name ndate nday newline ntime osname osrelease osversion packetlen parity password
  pexitstat pid platform printer program prompt protocol p_8bit p_ctl p_rpt query return rows
  sendlist serial setlinemsg speed startup status sysid system terminal test textdir tfsize
  tftime time tmpdir trigger ttyfd ty_ln ty_lc ty_lm url userid version window xferstatus
  xfermsg xfer_badpacket xfer_timeout xfer_retransmit xprogram xversion)
[ "${#names[@]}" = 170 ] || fail "the test's name list has ${#names[@]} names"

# --- every name answers
{
  for n in "${names[@]}"; do printf 'echo <%s>[\\v(%s)]\n' "$n" "$n"; done
  echo 'exit 0'
} > all.xb
xbcmd -Y all.xb
(HOME="$XB_TMP" timeout 30 "${XBARGV[@]}" </dev/null >all.got 2>&1)
if grep -q 'NO_SUCH_VARIABLE' all.got; then
  grep 'NO_SUCH_VARIABLE' all.got | head -5 >&2
  fail "a name of the table is unknown"
fi
for n in "${names[@]}"; do grep -qF "<$n>[" all.got || fail "no line for \\v($n)"; done

# --- values against the system
cat > sys.xb <<'EOF'
echo [\v(osname)]
echo [\v(osrelease)]
echo [\v(osversion)]
echo [\v(model)]
echo [\v(host)]
echo [\v(terminal)]
echo [\v(ndate)]
echo [\v(nday)]
echo [\v(day)]
echo [\v(dir)] [\v(DIRECTORY)] [\v(home)] [\v(tmpdir)] [\v(lockdir)]
echo [\v(system)] [\v(cpu)] [\v(program)] [\v(xprogram)] [\v(cmdbufsize)] [\v(byteorder)]
echo [\v(instatus)] [\v(intime)] [\v(inwait)] [\v(minput)] [\v(incount)] [\v(inmatch)] [\v(kbchar)]
echo [\v(f_error)] [\v(fileerror)] [\v(filemax)] [\v(f_max)] [\v(f_count)] [\v(ty_ln)] [\v(ty_lc)] [\v(ty_lm)]
echo [\v(dialtype)] [\v(dialstatus)] [\v(dialcount)] [\v(dialnumber)] [\v(modem)] [\v(m_name)] [\v(m_init)] [\v(lockpid)] [\v(trigger)]
echo [\v(version)] [\v(xversion)] [\v(escape)] [\v(p_ctl)] [\v(sysid)] [\v(ftype)]
define \%a cmdlevel
echo [\v(\%a)] [\v(cmdl)]
echo [\v(ma)]
echo [\v(m_a)]
echo [\v(xyz)]
echo status=\v(status)
succeed
echo status=\v(status)
fail
echo status=\v(status)
echo [\v(printer)] [\v(editor)]
echo [\fday()] [\v(ntime)] [\v(time)]
exit 0
EOF
xbcmd -Y sys.xb
(HOME="$XB_TMP" TERM=xterm-vartest TMPDIR=/x/y EDITOR=myedit timeout 30 "${XBARGV[@]}" </dev/null 2>&1 |
  tr -d '\r' > sys.got)
here=$(pwd -P)
{
  echo "[$(uname -s)]"
  echo "[$(uname -r)]"
  echo "[$(uname -v)]"
  echo "[$(uname -m)]"
  echo "[$(hostname)]"
  echo "[xterm-vartest]"
  echo "[$(date +%Y%m%d)]"
  echo "[$(date +%w)]"
  echo "[$(LC_ALL=C date +%a)]"
  echo "[$here/] [$here/] [$XB_TMP/] [/x/y/] [/var/lock/]"
  echo "[UNIX] [i386] [Xamber] [Xamber] [32763] [1]"
  echo "[-1] [-1] [0] [0] [0] [] []"
  echo "[0] [0] [0] [238] [0] [0] [0] [0]"
  echo "[-1] [-1] [0] [] [none] [] [] [] []"
} > sys.want
head -n 14 sys.got > sys.got14
diff -u sys.want <(sed 's/^\[[0-9]*\] \[[0-9]*\] \[28\] \[#\] \[U1\] \[text\]$/VERSIONLINE/' sys.got14 |
  grep -v VERSIONLINE) || fail "values against the system"
sed -n 15p sys.got | grep -qE '^\[([0-9]+)\] \[\1\] \[28\] \[#\] \[U1\] \[text\]$' ||
  fail "version line: $(sed -n 15p sys.got)"
cat > sys.rest <<'EOF'
[1] [1]
?<ERROR:NO_SUCH_VARIABLE:\v(ma)>
?<ERROR:NO_SUCH_VARIABLE:\v(m_a)>
?<ERROR:NO_SUCH_VARIABLE:\v(xyz)>
status=1
status=0
status=1
[(default)] [myedit]
EOF
sed -n '16,23p' sys.got | diff -u sys.rest - || fail "lookup, diagnostics and status"
sed -n 24p sys.got | grep -qE '^\[(Sun|Mon|Tue|Wed|Thu|Fri|Sat)\] \[[0-9]+\] \[[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\]$' ||
  fail "time line: $(sed -n 24p sys.got)"

# --- dates under a pinned clock: the 5th of a month, a Sunday
if command -v faketime >/dev/null; then
  printf 'echo [\\v(date)] [\\v(ndate)] [\\v(nday)] [\\v(day)] [\\v(time)] [\\v(ntime)]\nexit 0\n' > day.xb
  xbcmd -Y day.xb
  for c in '2001-02-05 10:00:00|[ 5 Feb 2001] [20010205] [1] [Mon] [10:00:00] [36000]' \
           '2001-02-04 00:00:07|[ 4 Feb 2001] [20010204] [0] [Sun] [00:00:07] [7]' \
           '2001-12-31 23:59:59|[31 Dec 2001] [20011231] [1] [Mon] [23:59:59] [86399]'; do
    got=$(HOME="$XB_TMP" TZ=UTC ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" timeout 30 faketime -f "${c%%|*}" "${XBARGV[@]}" </dev/null 2>&1 | tr -d '\r')
    [ "$got" = "${c#*|}" ] || fail "pinned clock ${c%%|*}: $got"
  done
fi

# --- the line variables on a pty pair at 9600 bps, with and without parity
if command -v socat >/dev/null; then
  socat pty,rawer,link="$XB_TMP/ttyV$$a" pty,rawer,link="$XB_TMP/ttyV$$b" & sp=$!
  trap 'kill $sp 2>/dev/null; rm -rf "$XB_TMP"' EXIT
  wait_links "$XB_TMP/ttyV$$a" "$XB_TMP/ttyV$$b" || fail "socat made no ptys"
  cat > line.xb <<'EOF'
echo [\v(serial)] [\v(speed)] [\v(line)] [\v(connection)] [\v(local)] [\v(parity)] [\v(hwparity)] [\v(m_sig_cd)]
EOF
  for c in '|[ 8N1] [9600] [TTYA] [serial] [1] [none] [none] [-1]' \
           '-p e|[ 7E1] [9600] [TTYA] [serial] [1] [even] [even] [-1]'; do
    # The line options act after a command file named first, so the file
    # is taken at the prompt.
    got=$(printf 'take %s/line.xb\nexit 0\n' "$XB_TMP" |
      HOME="$XB_TMP" timeout 30 "$XAMBER" -Y -l "$XB_TMP/ttyV$$a" -b 9600 ${c%%|*} 2>&1 | tr -d '\r' | grep '^\[')
    [ "$got" = "$(sed "s|TTYA|$XB_TMP/ttyV$$a|" <<<"${c#*|}")" ] || fail "line variables ${c%%|*}: $got"
  done
  kill $sp 2>/dev/null
fi
exit 0

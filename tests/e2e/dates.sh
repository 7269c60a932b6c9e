#!/bin/bash
# Dates and times through the DATE command and the date functions, under a
# clock pinned to Wednesday 31 January 2001, 08:00:00: every free form of
# the date reader (relative offsets, words, eight digits, three fields with
# numbers or month names, times alone, am and pm), dates that are not on the
# calendar, the day-of-year and day-number conversions and the weekday.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/interp.sh"
command -v faketime >/dev/null || { echo "faketime missing"; exit 77; }

# run NAME: $XB_TMP/NAME.xb against $XB_TMP/NAME.out under the pinned clock.
run() {
  local name=$1
  xbcmd -Y "$name.xb"
  (cd "$XB_TMP" && HOME="$XB_TMP" TZ=UTC ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" timeout 30 faketime -f '2001-01-31 08:00:00' "${XBARGV[@]}" \
    </dev/null >"$XB_TMP/$name.got" 2>&1)
  tr -d '\r' <"$XB_TMP/$name.got" >"$XB_TMP/$name.got2"
  diff -u "$XB_TMP/$name.out" "$XB_TMP/$name.got2" || fail "$name: output differs"
}

# --- DATE: the text as typed, what DATE prints (its standard form, always
# with a time), and the status after it.
cases=(
  "|20010131 08:00:00|0"
  "tod|20010131 00:00:00|0"
  "TODAY|20010131 00:00:00|0"
  "to|<BAD_DATE_OR_TIME>|1"
  "tom|20010201 00:00:00|0"
  "y 12:00|20010130 12:00:00|0"
  "yesterday_23:59:59|20010130 23:59:59|0"
  "+3 days|20010203 00:00:00|0"
  "+3days|20010203 00:00:00|0"
  "+3 d|20010203 00:00:00|0"
  "+3|<BAD_DATE_OR_TIME>|1"
  "+2 w|<BAD_DATE_OR_TIME>|1"
  "+2 x|<BAD_DATE_OR_TIME>|1"
  "-1 wk|20010124 00:00:00|0"
  "+1 we 10:00|20010207 10:00:00|0"
  "+1 mo|20010228 00:00:00|0"
  "+13 months|20020228 00:00:00|0"
  "-2 months|20001130 00:00:00|0"
  "-1 yrs|20000131 00:00:00|0"
  "+1 y|<BAD_DATE_OR_TIME>|1"
  "20011225|20011225 00:00:00|0"
  "20011225 10:30|20011225 10:30:00|0"
  "20011225-10:30:00|20011225-10:30:00|0"
  "20011225_23:59:59|20011225_23:59:59|0"
  "25 Dec 2001 10pm|20011225 22:00:00|0"
  "25-dec-2001 10 pm|<BAD_DATE_OR_TIME>|1"
  "2001 Dec 25|20011225 00:00:00|0"
  "2001-12-25|20011225 00:00:00|0"
  "25/12/2001|20011225 00:00:00|0"
  "12/25/2001|20011225 00:00:00|0"
  "01/05/2001|<BAD_DATE_OR_TIME>|1"
  "13/25/2001|<BAD_DATE_OR_TIME>|1"
  "Dec 25 2001|<BAD_DATE_OR_TIME>|1"
  "25 ju 2001|<BAD_DATE_OR_TIME>|1"
  "25 Sep 2001|20010925 00:00:00|0"
  "10:30|20010131 10:30:00|0"
  "7|20010131 07:00:00|0"
  "10: 30: 05|20010131 10:30:05|0"
  "24:00|20010131 24:00:00|0"
  "24:00:01|<BAD_DATE_OR_TIME>|1"
  "25:00|<BAD_DATE_OR_TIME>|1"
  "12:60|<BAD_DATE_OR_TIME>|1"
  "12am|20010131 00:00:00|0"
  "12pm|20010131 12:00:00|0"
  "1pm|20010131 13:00:00|0"
  "11:59:59AM|20010131 11:59:59|0"
  "10pmx|<BAD_DATE_OR_TIME>|1"
  "2001-12-25T10:30|<BAD_DATE_OR_TIME>|1"
  "20011301|<BAD_DATE_OR_TIME>|1"
  "20010230|<BAD_DATE_OR_TIME>|1"
  "20010100|<BAD_DATE_OR_TIME>|1"
  "20010230 10:00:00|<BAD_DATE_OR_TIME>|1"
  "2001-02-30|<BAD_DATE_OR_TIME>|1"
  "2001-13-01|<BAD_DATE_OR_TIME>|1"
  "0 Jan 2001|<BAD_DATE_OR_TIME>|1"
  "29 Feb 2000|20000229 00:00:00|0"
  "29 Feb 2001|<BAD_DATE_OR_TIME>|1"
  "20011225 10:30:00 and a long tail|<BAD_DATE_OR_TIME>|1"
)
: > "$XB_TMP/date.xb"; : > "$XB_TMP/date.out"
for c in "${cases[@]}"; do
  IFS='|' read -r in want st <<<"$c"
  printf 'date %s\necho \\v(status)\n' "$in" >> "$XB_TMP/date.xb"
  printf '%s\n%s\n' "$want" "$st" >> "$XB_TMP/date.out"
done
echo 'exit 0' >> "$XB_TMP/date.xb"
run date

# --- the functions: \fcvtdate reads with hours above 24 allowed; the
# others by their tables, failures with their error texts
cat > "$XB_TMP/fn.xb" <<'EOF'
echo \fcvtdate() / \fcvtdate(20000101) / \fcvtdate(25:00) / \fcvtdate(99:30)
echo \ftime(20000101 12:34:56) \ftime() \fntime(20000101 12:34:56) \ftod2secs(10:00) \fntime(30:00:00)
echo \fdayofyear(20001231) \fdoy(20000301) \fjdate(19000301) \fdayofyear(29 Feb 2000) \fdayofyear()
echo \fdoy2date(2000366) \fdoy2date(2001060) \fdoy2date(2000001) [\fdoy2date(2000366 12:30)]
echo \fmjd(18581117) \fmjd(20000101) \fmjd(tod) \fmjd() \fmjd(+1 d)
echo \fmjd2date(51544) \fmjd2date(0) \fmjd2date(-1) \fmjd2date(51544+366)
echo \fday(20000101) \fnday(20000101) \fday(18581116) \fday() \fnday() \fday(19000101) \fday(21000101)
echo \fn2time(3661) \fn2time(0) \fn2time(90000) \fn2time(86399)
echo \fn2time(-5)
echo \fn2time(abc)
echo \fn2time()
echo \fmjd2date(x1)
echo \fmjd2date()
echo \fmjd2date(99999999)
echo \fmjd(xyz)
echo \fday(20010230)
echo \fnday(01/05/2001)
echo \fcvtdate(xyz)
echo \ftime(25 Dec)
echo \fdayofyear(20011301)
echo \fdoy2date(2000367)
echo \fdoy2date(200001)
echo \fdoy2date(2000000)
echo \fdoy2date(2001366)
echo \fdoy2date()
exit 0
EOF
cat > "$XB_TMP/fn.out" <<'EOF'
20010131 08:00:00 / 20000101 00:00:00 / 20010131 25:00:00 / 20010131 99:30:00
12:34:56 08:00:00 45296 36000 108000
2000366 2000061 1900060 2000060 2001031
20001231 20010301 20000101 [20001231 12:30:00]
0 51544 51940 51940 51941
20000101 18581117 18581116 20010101
Sat 6 Tue Wed 3 Mon Fri
01:01:01 00:00:00 25:00:00 23:59:59
?<ERROR:ARG_OUT_OF_RANGE:\fn2time()>
?<ERROR:ARG_NOT_NUMERIC:\fn2time()>
?<ERROR:MISSING_ARG:\fn2time()>
?<ERROR:ARG_NOT_NUMERIC:\fmjd2date()>
?<ERROR:MISSING_ARG:\fmjd2date()>
?<ERROR:ARG_OUT_OF_RANGE:\fmjd2date()>
?<ERROR:ARG_BAD_DATE:\fmjd()>
?<ERROR:ARG_BAD_DATE:\fday()>
?<ERROR:ARG_BAD_DATE:\fnday()>
?<ERROR:ARG_BAD_DATE_OR_TIME:\fcvtdate()>
?<ERROR:ARG_BAD_DATE_OR_TIME:\ftime()>
?<ERROR:ARG_BAD_DATE:\fdayofyear()>
?<ERROR:ARG_BAD_DATE:\fdoy2date()>
?<ERROR:ARG_BAD_DATE:\fdoy2date()>
?<ERROR:ARG_BAD_DATE:\fdoy2date()>
?<ERROR:ARG_BAD_DATE:\fdoy2date()>
?<ERROR:MISSING_ARG:\fdoy2date()>
EOF
run fn
exit 0

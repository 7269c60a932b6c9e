#!/usr/bin/env bash
# Japanese text in transfers between two xambers on a pty pair: EUC-JP on
# the line into a JIS-7 file (which must end in Roman) and a Shift-JIS
# file, and from such files; a JIS-7 file over UTF-8 (its escapes are shifts, not data); a
# Shift-JIS file over UCS-2 into a UTF-8 file. glibc's iconv is the
# reference, with our ESC ( J for its ESC ( B.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v iconv >/dev/null || { echo "no iconv"; exit 77; }

S=$XB_TMP/send; R=$XB_TMP/recv
mkdir -p "$S" "$R"
run() {  # run DIR INIT ARGS...
  local dir=$1 init=$2
  shift 2
  (cd "$dir" && exec timeout 50 "$XAMBER" -y "$init" "$@" </dev/null)
}
# xfer "SENDER SETS" "RECEIVER SETS" FILE: sends FILE as text from S to R.
# (SET TRANSFER CHARACTER-SET takes its own file set: the file set comes
# after it.)
xfer() {
  printf '%s\n' "set send character-set-selection manual" "$1" >"$XB_TMP/s.ini"
  printf '%s\n' "set receive character-set-selection manual" "$2" >"$XB_TMP/r.ini"
  rm -f "$R"/*
  pair_up
  run "$R" "$XB_TMP/r.ini" -l "$PB" -r >"$XB_TMP/r.out" 2>&1 &
  local rp=$!
  wait_open $rp "$PB"
  run "$S" "$XB_TMP/s.ini" -l "$PA" -T -s "$3" >"$XB_TMP/s.out" 2>&1
  local src=$?
  wait $rp
  local rrc=$?
  pair_down
  [ "$src" = 0 ] && [ "$rrc" = 0 ] ||
    { cat "$XB_TMP/s.out" "$XB_TMP/r.out"; fail "$1 / $2: exit $src/$rrc"; }
  [ -f "$R/$3" ] || fail "$1 / $2: $3 not received"
}
expect() {  # FILE WANTED-FILE what
  cmp -s "$1" "$2" || { od -c "$1" | head; od -c "$2" | head; fail "$3"; }
}

# Kanji, katakana and ASCII, ending in a kanji without a line end.
printf '\xC6\xFC\xCB\xDC\xB8\xEC abc \xA5\xAB\xA5\xBF\n\xC6\xFC' >"$S/nihongo.txt"

# EUC-JP on the line into JIS-7 and Shift-JIS files.
xfer "set file character-set euc-jp
set transfer character-set japanese-euc" "set transfer character-set japanese-euc
set file character-set jis7-kanji" nihongo.txt
sed 's/\x1B(J/\x1B(B/g' "$R/nihongo.txt" | iconv -f ISO-2022-JP -t EUC-JP >"$XB_TMP/back" ||
  fail "iconv cannot read the received JIS-7 file"
expect "$XB_TMP/back" "$S/nihongo.txt" "euc-jp into jis7-kanji"
[ "$(tail -c 3 "$R/nihongo.txt" | od -An -tx1 | tr -d ' ')" = 1b284a ] ||
  fail "the JIS-7 file does not end in Roman: $(od -An -tx1 "$R/nihongo.txt")"
xfer "set file character-set euc-jp
set transfer character-set japanese-euc" "set transfer character-set japanese-euc
set file character-set shift-jis-kanji" nihongo.txt
iconv -f EUC-JP -t SJIS "$S/nihongo.txt" >"$XB_TMP/want"
expect "$R/nihongo.txt" "$XB_TMP/want" "euc-jp into shift-jis-kanji"

# Shift-JIS and JIS-7 files read into EUC-JP on the line, stored as EUC-JP.
iconv -f EUC-JP -t SJIS "$S/nihongo.txt" >"$S/sj.txt"
iconv -f EUC-JP -t ISO-2022-JP "$S/nihongo.txt" >"$S/j7.txt"
for f in sj:shift-jis-kanji j7:jis7-kanji; do
  xfer "set transfer character-set japanese-euc
set file character-set ${f#*:}" "set transfer character-set japanese-euc
set file character-set euc-jp" "${f%%:*}.txt"
  expect "$R/${f%%:*}.txt" "$S/nihongo.txt" "${f#*:} over euc-jp"
done

# A JIS-7 file over UTF-8.
iconv -f EUC-JP -t ISO-2022-JP "$S/nihongo.txt" >"$S/jis.txt"
xfer "set file character-set jis7-kanji
set transfer character-set utf8" "set file character-set utf8" jis.txt
iconv -f EUC-JP -t UTF-8 "$S/nihongo.txt" >"$XB_TMP/want"
expect "$R/jis.txt" "$XB_TMP/want" "jis7-kanji over utf8"

# A Shift-JIS file over UCS-2, stored as UTF-8.
iconv -f EUC-JP -t SJIS "$S/nihongo.txt" >"$S/sjis.txt"
xfer "set file character-set shift-jis-kanji
set transfer character-set ucs2" "set file character-set utf8" sjis.txt
expect "$R/sjis.txt" "$XB_TMP/want" "shift-jis-kanji over ucs2"

# Broken UTF-8 at the end of a file arrives as U+FFFD.
printf 'ok \xC3' >"$S/cut.txt"
xfer "set file character-set utf8
set transfer character-set utf8" "set file character-set ucs2" cut.txt
printf '\xFF\xFEo\0k\0 \0\xFD\xFF' >"$XB_TMP/want"
expect "$R/cut.txt" "$XB_TMP/want" "an open UTF-8 sequence at the end"
exit 0

#!/usr/bin/env bash
# Character sets in transfers between two xambers on a pty pair: the file
# and transfer sets and the language chosen by SET in each side's
# initialisation file. Skips while the program has no such SET commands.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v iconv >/dev/null || { echo "no iconv"; exit 77; }

probe=$(timeout 20 "$XAMBER" -Y -q -C "set send character-set-selection manual, \
set receive character-set-selection manual, set file character-set latin1-iso, \
set transfer character-set ascii, set language german, exit" </dev/null 2>&1)
case $probe in *"?"*) echo "SET has no character-set commands yet: $probe"; exit 77 ;; esac

S=$XB_TMP/send; R=$XB_TMP/recv
mkdir -p "$S" "$R"

# run DIR INIT ARGS...: xamber in DIR with INIT as its initialisation file.
run() {
  local dir=$1 init=$2
  shift 2
  (cd "$dir" && exec timeout 50 "$XAMBER" -y "$init" "$@" </dev/null)
}
# xfer "SENDER SETS" "RECEIVER SETS" FILE: sends FILE as text from S to R.
xfer() {
  printf '%s\n' "set send character-set-selection manual" "$1" >"$XB_TMP/s.ini"
  printf '%s\n' "set receive character-set-selection manual" "$2" >"$XB_TMP/r.ini"
  [ -z "$2" ] && : >"$XB_TMP/r.ini"   # the receiver's defaults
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
  cmp -s "$1" "$2" || { od -c "$1" | head; fail "$3"; }
}

# Latin-1 over UTF-8 and UCS-2: stored as UTF-8 by a receiver left alone.
printf 'caf\351 \244\377\n' >"$S/cafe.txt"
iconv -f ISO-8859-1 -t UTF-8 "$S/cafe.txt" >"$XB_TMP/cafe.utf8"
for tcs in utf8 ucs2; do
  xfer "set file character-set latin1-iso
set transfer character-set $tcs" "" cafe.txt
  expect "$R/cafe.txt" "$XB_TMP/cafe.utf8" "latin1-iso over $tcs"
done

# Latin-1 over ASCII with and without the German rules.
printf '\304rger \337\n' >"$S/aerger.txt"
xfer "set file character-set latin1-iso
set transfer character-set ascii
set language german" "" aerger.txt
printf 'Aerger ss\n' >"$XB_TMP/want"
expect "$R/aerger.txt" "$XB_TMP/want" "German rules over ASCII"
xfer "set file character-set latin1-iso
set transfer character-set ascii" "" aerger.txt
printf 'Arger s\n' >"$XB_TMP/want"
expect "$R/aerger.txt" "$XB_TMP/want" "Latin-1 over ASCII"

# CP850 over Latin-1: stored as the Latin-1 bytes.
upper=$(for b in $(seq 160 255); do printf '\\%03o' "$b"; done)
printf "$upper\n" >"$XB_TMP/latin1"
iconv -f ISO-8859-1 -t IBM850 "$XB_TMP/latin1" >"$S/pc.txt"
xfer "set file character-set cp850
set transfer character-set latin1-iso" "" pc.txt
expect "$R/pc.txt" "$XB_TMP/latin1" "cp850 over latin1-iso"

# A run of six A with ring received into ASCII under the Danish rules: the
# two letters for every one of the repeat count.
printf '\305\305\305\305\305\305\n' >"$S/ring.txt"
xfer "set file character-set latin1-iso
set transfer character-set latin1-iso" "set file character-set ascii
set language danish" ring.txt
printf 'AaAaAaAaAaAa\n' >"$XB_TMP/want"
expect "$R/ring.txt" "$XB_TMP/want" "repeated A ring under Danish"

# Cyrillic over ASCII under the Russian rule: Short KOI on the line.
printf '\320\237\321\200\320\270\320\262\320\265\321\202\n' | iconv -f UTF-8 -t ISO-8859-5 >"$S/hello.txt"
xfer "set file character-set cyrillic-iso
set transfer character-set ascii
set language russian" "" hello.txt
printf 'priwet\n' >"$XB_TMP/want"
expect "$R/hello.txt" "$XB_TMP/want" "Russian rule, default receiver"
xfer "set file character-set cyrillic-iso
set transfer character-set ascii
set language russian" "set file character-set koi8-cyrillic
set transfer character-set ascii
set language russian" hello.txt
printf '\320\237\320\240\320\230\320\222\320\225\320\242\n' | iconv -f UTF-8 -t KOI-8 >"$XB_TMP/want"
expect "$R/hello.txt" "$XB_TMP/want" "Russian rule into KOI-8"
exit 0

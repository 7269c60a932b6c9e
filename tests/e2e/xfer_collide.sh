# Collision actions on the receiver (rename, replace, backup, append,
# discard, update), and an interrupted batch kept or discarded by the
# incomplete-file setting.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
XBD="$(dirname "$XAMBER")/xfer_driver"
[ -x "$XBD" ] || exit 77

S=$XB_TMP/send; R=$XB_TMP/recv
mkdir -p "$S" "$R"
printf 'new contents\n' >"$S/f.txt"
touch -d '2005-01-01 00:00:00' "$S/f.txt"

# run ACTION: receiver with collision action ACTION, R/f.txt holding "old".
run() {
  rm -rf "$R"; mkdir -p "$R"
  printf 'old\n' >"$R/f.txt"
  touch -d "${2:-2000-01-01 00:00:00}" "$R/f.txt"
  pair_up
  (cd "$R" && XBD_FNCACT=$1 exec timeout 40 "$XBD" -Y -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
  local rp=$!
  wait_open $rp "$PB"
  xb "$S" -l "$PA" -i -s f.txt >"$XB_TMP/s.out" 2>&1
  SRC=$?
  wait $rp
  RRC=$?
  pair_down
}

run 0   # rename: the old file stays, the new one gets a new name
[ "$(cat "$R/f.txt")" = old ] || fail "rename: old file changed"
n=$(ls "$R" | grep -c '^f\.txt.')
[ "$n" = 1 ] || fail "rename: $(ls "$R")"
same "$S/f.txt" "$R/$(ls "$R" | grep '^f\.txt.')"

run 1   # replace
same "$S/f.txt" "$R/f.txt"
[ "$(ls "$R" | wc -l)" = 1 ] || fail "replace left $(ls "$R")"

run 2   # backup: the old file is renamed, the new one takes its name
same "$S/f.txt" "$R/f.txt"
b=$(ls "$R" | grep '^f\.txt.')
[ -n "$b" ] && [ "$(cat "$R/$b")" = old ] || fail "backup: $(ls "$R")"

run 3   # append
[ "$(cat "$R/f.txt")" = "$(printf 'old\nnew contents')" ] || fail "append: $(cat "$R/f.txt")"

run 4   # discard: the old file stays; the sender does not count the file as sent
[ "$(cat "$R/f.txt")" = old ] || fail "discard: old file changed"
[ "$(ls "$R" | wc -l)" = 1 ] || fail "discard left $(ls "$R")"
[ "$RRC" = 0 ] || fail "discard: receiver status $RRC"
[ $((SRC & 2)) = 2 ] || fail "discard: sender status $SRC"

run 6 '2010-01-01 00:00:00'  # update, existing file newer: refused
[ "$(cat "$R/f.txt")" = old ] || fail "update: newer file replaced"
run 6 '2000-01-01 00:00:00'  # update, existing file older: replaced
same "$S/f.txt" "$R/f.txt"

# An interrupted batch: the sender is killed in the middle of a big file.
head -c 3000000 /dev/urandom >"$S/big.bin"
for keep in 1 0; do
  rm -rf "$R"; mkdir -p "$R"
  pair_up
  (cd "$R" && XBD_KEEPINC=$keep exec timeout 40 "$XBD" -Y -l "$PB" -i -r </dev/null >"$XB_TMP/r.out" 2>&1) &
  rp=$!
  wait_open $rp "$PB"
  (cd "$S" && exec timeout 40 "$XAMBER" -Y -l "$PA" -i -v 1 -e 94 -s big.bin </dev/null >"$XB_TMP/s.out" 2>&1) &
  sp=$!
  wait_for 5 eval '[ -s "$R/big.bin" ]'
  kill -9 $sp 2>/dev/null
  wait $sp 2>/dev/null
  pair_down
  wait $rp
  RRC=$?
  [ "$RRC" != 0 ] || fail "interrupted receiver reported success"
  if [ $keep = 1 ]; then
    [ -f "$R/big.bin" ] || fail "keep: incomplete file not kept"
    cmp -s "$S/big.bin" "$R/big.bin" && fail "keep: file complete?"
  else
    [ -f "$R/big.bin" ] && fail "discard: incomplete file kept"
  fi
done
exit 0

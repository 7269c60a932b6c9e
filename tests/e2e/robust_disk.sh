# A full disk (a tmpfs of 2 MiB mounted by the test) under a receiver on a
# socat pty pair: whether the write fails in the middle of the file or only
# when it is closed, the incomplete-file setting decides alike what stays,
# the message names the cause, both ends fail, and what went is counted.
# Logs on a full disk say once that they cannot be written, and the
# transfer goes on.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
cd "$XB_TMP" || fail "no scratch directory"
mkdir -p full s
mount -t tmpfs -o size=2m tmpfs full 2>/dev/null ||
  { echo "no tmpfs may be mounted here"; exit 77; }
trap 'pair_down; umount "$XB_TMP/full" 2>/dev/null; rm -rf "$XB_TMP"' EXIT

# Files: 3 MiB fails in the middle; 2 MiB and 100 bytes fills the disk to
# its last block, so that only the last bytes, written at the close, fail.
python3 -c "
import sys
line = b'a line of text, the same on every system that stores it\n'
n = 3 * 1024 * 1024
sys.stdout.buffer.write((line * (n // len(line) + 1))[:n])
" >s/mid.txt
head -c $((2 * 1024 * 1024 + 100)) s/mid.txt >s/close.txt
head -c $((3 * 1024 * 1024)) /dev/urandom >s/mid.bin
head -c $((2 * 1024 * 1024 + 100)) /dev/urandom >s/close.bin

# run FILE MODE SETTING: sends FILE in MODE (-i binary, -T text) to a
# receiver in the full directory with SET FILE INCOMPLETE SETTING.
run() {
  rm -rf full/*
  printf 'set receive timeout 5\nset send timeout 5\nset file incomplete %s\n' "$3" >init
  pair_up
  (cd full && exec timeout 60 "$XAMBER" -y ../init -l "$PB" -r </dev/null >../r.out 2>&1) &
  local rp=$!
  wait_open $rp "$PB"
  (cd s && exec timeout 60 "$XAMBER" -y ../init -l "$PA" "$2" -s "$1" </dev/null >../s.out 2>&1)
  SRC=$?
  wait $rp
  RRC=$?
  pair_down
}

# file | mode | incomplete-file setting | what the receiver says | the file stays
while IFS='|' read -r file mode keep said stays; do
  [ -n "$file" ] || continue
  name="$file ($mode, incomplete $keep)"
  run "$file" "$mode" "$keep"
  [ $RRC = 0 ] && fail "$name: the receiver reported success"
  [ $SRC = 0 ] && fail "$name: the sender reported success"
  grep -qF "?$said: No space left on device" r.out || fail "$name: no '$said' with its cause: $(cat r.out)"
  grep -qF "$said: No space left on device" s.out || fail "$name: the sender was not told why: $(cat s.out)"
  if [ "$stays" = kept ]; then
    [ -f "full/$file" ] || fail "$name: the incomplete file was not kept"
    n=$(stat -c %s "full/$file")
    [ "$n" -gt 0 ] && cmp -s -n "$n" "full/$file" "s/$file" || fail "$name: what was kept is no beginning of the file"
  else
    [ -e "full/$file" ] && fail "$name: the incomplete file was kept ($(stat -c %s "full/$file") bytes)"
  fi
done <<'EOF'
mid.bin|-i|auto|Error writing data|kept
close.bin|-i|auto|Can't close file|kept
mid.txt|-T|auto|Error writing data|gone
close.txt|-T|auto|Can't close file|gone
mid.bin|-i|keep|Error writing data|kept
close.txt|-T|keep|Can't close file|kept
mid.bin|-i|discard|Error writing data|gone
close.bin|-i|discard|Can't close file|gone
EOF

# What went before the failure counts: both ends' totals are not 0.
rm -rf full/*
printf 'set receive timeout 5\nset send timeout 5\n' >init
pair_up
(cd full && exec timeout 60 "$XAMBER" -y ../init -l "$PB" \
  -C 'receive, echo RTOTAL=\v(tfsize), exit' </dev/null >../r.out 2>&1) &
rp=$!
wait_open $rp "$PB"
(cd s && exec timeout 60 "$XAMBER" -y ../init -l "$PA" \
  -C 'send mid.bin, echo STOTAL=\v(tfsize), exit' </dev/null >../s.out 2>&1)
wait $rp
pair_down
r=$(sed -n 's/^RTOTAL=//p' r.out) s=$(sed -n 's/^STOTAL=//p' s.out)
[ "${r:-0}" -ge 2000000 ] || fail "the receiver counted ${r:-nothing} of what it stored: $(cat r.out)"
[ "${s:-0}" -ge 2000000 ] || fail "the sender counted ${s:-nothing} of what went: $(cat s.out)"

# ---- Logs on the full disk; the transfer goes elsewhere ----
rm -rf full/* recv
mkdir recv
cat /dev/zero >full/filler 2>/dev/null  # to its last block
head -c 300000 /dev/urandom >s/small.bin
L=$XB_TMP/full
printf 'log transactions %s\nlog packets %s\nlog debug %s\n' "$L/t.log" "$L/p.log" "$L/d.log" >logs
pair_up
(cd recv && exec timeout 60 "$XAMBER" -Y -l "$PB" -r </dev/null >../r.out 2>&1) &
rp=$!
wait_open $rp "$PB"
(cd s && exec timeout 60 "$XAMBER" -y ../logs -l "$PA" -s small.bin </dev/null >../s.out 2>&1)
src=$?
wait $rp
pair_down
[ $src = 0 ] || fail "a full disk under the logs failed the transfer: $(cat s.out)"
cmp -s s/small.bin recv/small.bin || fail "the file did not arrive whole"
for log in "transaction log $L/t.log" "packet log $L/p.log" "debug log $L/d.log"; do
  [ "$(grep -cF "WARNING - $log: No space left on device" s.out)" = 1 ] ||
    fail "not one warning for the $log: $(cat s.out)"
done

# A packet log whose lines all wait in its buffer fails only at its close,
# and says so then.
printf 'log packets %s\n' "$L/p2.log" >logs
printf 'x' >s/tiny.bin
pair_up
(cd recv && exec timeout 60 "$XAMBER" -Y -l "$PB" -r </dev/null >../r.out 2>&1) &
rp=$!
wait_open $rp "$PB"
(cd s && exec timeout 60 "$XAMBER" -y ../logs -l "$PA" -s tiny.bin </dev/null >../s.out 2>&1)
wait $rp
pair_down
grep -qF "WARNING - packet log $L/p2.log: No space left on device" s.out ||
  fail "no warning when the packet log closed: $(cat s.out)"
exit 0

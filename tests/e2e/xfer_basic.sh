# Two xamber processes on a socat pty pair: -r on one end, -s on the other.
# Binary and text files, an empty file, all 256 byte values, 0xFF and CR
# runs, many small files; windows of 1 and 30 slots; long packets.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"

S=$XB_TMP/send; R=$XB_TMP/recv
mkdir -p "$S" "$R"
python3 - "$S" <<'PY'
import os, sys, random
d = sys.argv[1]
open(os.path.join(d, "all256.bin"), "wb").write(bytes(range(256)) * 40)
open(os.path.join(d, "ffcr.bin"), "wb").write((b"\xff" * 300 + b"\r" * 300 + b"\r\n\xff\xff\r") * 20)
open(os.path.join(d, "empty.dat"), "wb").write(b"")
open(os.path.join(d, "text.txt"), "w").write("".join("line %d of text\n" % i for i in range(2000)))
random.seed(7)
open(os.path.join(d, "random.bin"), "wb").write(bytes(random.getrandbits(8) for _ in range(200000)))
for i in range(40):
    open(os.path.join(d, "small%02d.dat" % i), "wb").write(bytes([i]) * (i * 7))
PY

check_all() {
  for f in "$S"/*; do
    b=$(basename "$f")
    [ -f "$R/$b" ] || fail "$1: $b not received"
    same "$f" "$R/$b"
  done
}

# Default settings (binary transfer so that text arrives byte for byte).
transfer "$R" "$S" "-i -r" "-i -s $(cd "$S" && echo *)"
[ "$SRC" = 0 ] || { cat "$XB_TMP/s.out"; fail "sender exit $SRC"; }
[ "$RRC" = 0 ] || { cat "$XB_TMP/r.out"; fail "receiver exit $RRC"; }
check_all "default"

# The receiver's line is its descriptor 0, opened both ways by the shell.
rm -f "$R"/*
pair_up
(cd "$R" && exec timeout 50 "$XAMBER" -Y -l 0 -i -r <>"$PB" >"$XB_TMP/r.out" 2>&1) &
rp=$!
wait_open $rp "$PB"
xb "$S" -l "$PA" -i -s random.bin >"$XB_TMP/s.out" 2>&1
SRC=$?
wait $rp
RRC=$?
pair_down
[ "$SRC" = 0 ] && [ "$RRC" = 0 ] || { cat "$XB_TMP/s.out" "$XB_TMP/r.out"; fail "-l 0: exit $SRC/$RRC"; }
same "$S/random.bin" "$R/random.bin"

# Windows of 1 and 30 slots, long packets, streaming (-I, reliable line).
for opts in "-v 1 -e 94" "-v 30 -e 4000" "-v 30 -e 9024" "-I -e 9024"; do
  rm -f "$R"/*
  transfer "$R" "$S" "-i $opts -r" "-i $opts -s all256.bin ffcr.bin random.bin empty.dat"
  [ "$SRC" = 0 ] && [ "$RRC" = 0 ] || { cat "$XB_TMP/s.out" "$XB_TMP/r.out"; fail "$opts: exit $SRC/$RRC"; }
  for b in all256.bin ffcr.bin random.bin empty.dat; do same "$S/$b" "$R/$b"; done
done

# A wildcard on the command line sends every match.
rm -f "$R"/*
transfer "$R" "$S" "-i -r" "-i -s small*"
[ "$SRC" = 0 ] && [ "$RRC" = 0 ] || fail "wildcard: exit $SRC/$RRC"
[ "$(ls "$R" | grep -c '^small')" = 40 ] || fail "wildcard: $(ls "$R" | wc -l) files"
for i in 00 17 39; do same "$S/small$i.dat" "$R/small$i.dat"; done

# A text file in text mode arrives with the same lines.
rm -f "$R"/*
transfer "$R" "$S" "-T -r" "-T -s text.txt"
[ "$SRC" = 0 ] && [ "$RRC" = 0 ] || fail "text mode: exit $SRC/$RRC"
same "$S/text.txt" "$R/text.txt"
exit 0

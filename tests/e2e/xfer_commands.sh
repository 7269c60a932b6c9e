# The transfer commands at the prompt: a client on one end of a pty pair
# runs command files (-C 'take file') against a server on the other end,
# started in its own directory by ENABLE and SERVER. Every file arrives
# byte for byte; the switches move, delete, rename and select as asked;
# FINISH and BYE end the server; RECEIVE takes what a -s sender sends.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"

SV=$XB_TMP/srv; CL=$XB_TMP/cli
mkdir -p "$SV" "$CL"
python3 - "$SV" "$CL" <<'PY'
import os, sys, random
sv, cl = sys.argv[1], sys.argv[2]
random.seed(11)
def w(d, n, b): open(os.path.join(d, n), "wb").write(b)
w(cl, "b.bin", bytes(random.getrandbits(8) for _ in range(60000)))
w(cl, "t.txt", b"".join(b"text line %d\n" % i for i in range(500)))
w(cl, "as.txt", b"sent under another name\n")
for n in ("w1.dat", "w2.dat"): w(cl, n, n.encode() * 50)
w(cl, "del.txt", b"goes after sending\n")
w(cl, "mov.txt", b"moves after sending\n")
os.makedirs(os.path.join(cl, "tree/sub"))
w(cl, "tree/top.txt", b"top\n")
w(cl, "tree/sub/deep.bin", bytes(range(256)) * 4)
w(cl, "keep.txt", b"current\n")
w(cl, "keep.txt.~1~", b"backup\n")
for n in ("m1.txt", "m2.txt", "m3.bin"): w(cl, n, n.encode() * 30)
w(cl, "l1.txt", b"list one\n")
w(cl, "l2.bin", bytes(range(200)))
w(cl, "sp.txt", b"hello filter\n")
w(cl, "$(touch PWNED).txt", b"a name for a shell\n")
for n in ("lf1.txt", "lfa.x", "lfb.x", "lf2.txt"): w(cl, n, n.encode() * 20)
w(cl, "names.lst", b"lf1.txt\nlf?.x\nlf2.txt\n")
w(sv, "g.bin", bytes(random.getrandbits(8) for _ in range(40000)))
w(sv, "g1.txt", b"one\n")
w(sv, "g2.txt", b"two\n")
w(sv, "d.txt", b"into a new directory\n")
w(sv, "r.txt", b"retrieved, then gone\n")
w(sv, "c.txt", b"into a command\n")
w(sv, "$(touch PWNED)", b"hostile name\n")
os.makedirs(os.path.join(sv, "gtree/sub"))
w(sv, "gtree/one.txt", b"one in the tree\n")
w(sv, "gtree/sub/two.bin", bytes(range(256)) * 3)
rs = bytes(random.getrandbits(8) for _ in range(30000))
w(cl, "rs.bin", rs)
w(sv, "rs.bin", rs[:11111])
PY
# A cut-off copy for REGET.
head -c 12345 "$SV/g.bin" >"$CL/cut.bin"
cp "$SV/g.bin" "$SV/cut.bin"

# server DIR COMMANDS: starts a server on B in DIR through -C.
server() {
  pair_up
  xb "$1" -l "$PB" -C "$2" >"$XB_TMP/srv.out" 2>&1 &
  SP=$!
  wait_open $SP "$PB"
}
# client NAME: runs the command file NAME (in $CL) on A.
client() {
  (cd "$CL" && exec timeout 100 "$XAMBER" -Y -l "$PA" -C "take $1" </dev/null) >"$XB_TMP/$1.out" 2>&1
}

cat >"$CL/c1" <<'EOF'
send /binary b.bin
send /text t.txt
send /as-name:other.txt as.txt
send w*.dat \v(filename).bak
send /delete del.txt
send /move-to:new/sub mov.txt
send /recursive tree
send /nobackup keep.txt*
msend m1.txt m2.txt m3.bin
add send-list l1.txt text l1-as.txt
add send-list l2.bin binary
send
send /filter:{tr a-z A-Z < \v(filename)} sp.txt sp.txt
send /filter:{cat \v(filename)} {$(touch PWNED).txt} {$(touch PWNED).txt}
psend b.bin 50000 part.bin
send /listfile:names.lst
declare \&a[3]
assign \&a[1] one
assign \&a[2] two
assign \&a[3] three
send /text /array:&a[2:3] arr.txt
resend rs.bin
csend {printf 'from a command'} cs.txt
get g.bin
mget g1.txt g2.txt
get d.txt dir/
get g1.txt here.txt
retrieve r.txt
reget cut.bin
get /recursive gtree
cget c.txt {cat > \v(filename).piped}
cget {{$(touch PWNED)}} {cat > \v(filename).piped}
echo batch done
finish
EOF
server "$SV" "enable delete both, server"
client c1
CLRC=$?
wait $SP
SRVRC=$?
pair_down
grep -q "batch done" "$XB_TMP/c1.out" || { cat "$XB_TMP/c1.out"; fail "the command file did not run to its end"; }
grep -q '^?' "$XB_TMP/c1.out" && { cat "$XB_TMP/c1.out"; fail "a command failed"; }
[ "$CLRC" = 0 ] || { cat "$XB_TMP/c1.out"; fail "client exit status $CLRC"; }
[ "$SRVRC" = 0 ] || { cat "$XB_TMP/srv.out"; fail "FINISH: server exit status $SRVRC"; }

same "$CL/b.bin" "$SV/b.bin"
same "$CL/t.txt" "$SV/t.txt"
same "$CL/as.txt" "$SV/other.txt"
same "$CL/w1.dat" "$SV/w1.dat.bak"
same "$CL/w2.dat" "$SV/w2.dat.bak"
[ -e "$CL/del.txt" ] && fail "/DELETE left the source"
[ -f "$SV/del.txt" ] || fail "/DELETE: the file did not arrive"
[ -f "$CL/new/sub/mov.txt" ] || fail "/MOVE-TO: the source is not in new/sub"
[ -e "$CL/mov.txt" ] && fail "/MOVE-TO left the source"
same "$CL/new/sub/mov.txt" "$SV/mov.txt"
same "$CL/tree/top.txt" "$SV/tree/top.txt"
same "$CL/tree/sub/deep.bin" "$SV/tree/sub/deep.bin"
same "$CL/keep.txt" "$SV/keep.txt"
[ -e "$SV/keep.txt.~1~" ] && fail "/NOBACKUP sent a backup file"
for f in m1.txt m2.txt m3.bin; do same "$CL/$f" "$SV/$f"; done
same "$CL/l1.txt" "$SV/l1-as.txt"
same "$CL/l2.bin" "$SV/l2.bin"
[ "$(cat "$SV/sp.txt")" = "HELLO FILTER" ] || fail "SEND /FILTER: $(cat "$SV/sp.txt")"
same "$CL/\$(touch PWNED).txt" "$SV/\$(touch PWNED).txt"
tail -c +50001 "$CL/b.bin" | cmp -s - "$SV/part.bin" || fail "PSEND: the part differs"
for f in lf1.txt lfa.x lfb.x lf2.txt; do same "$CL/$f" "$SV/$f"; done
[ "$(cat "$SV/arr.txt")" = "$(printf 'two\nthree')" ] || fail "SEND /ARRAY: $(cat "$SV/arr.txt")"
same "$CL/rs.bin" "$SV/rs.bin"
[ "$(cat "$SV/cs.txt")" = "from a command" ] || fail "CSEND: $(cat "$SV/cs.txt")"
same "$SV/g.bin" "$CL/g.bin"
same "$SV/g1.txt" "$CL/g1.txt"
same "$SV/g2.txt" "$CL/g2.txt"
same "$SV/d.txt" "$CL/dir/d.txt"
same "$SV/g1.txt" "$CL/here.txt"
[ -e "$CL/dir/here.txt" ] && fail "GET into dir/ left the client in dir"
[ -e "$SV/r.txt" ] && fail "RETRIEVE left the source"
[ "$(cat "$CL/r.txt")" = "retrieved, then gone" ] || fail "RETRIEVE: the file did not arrive"
same "$SV/cut.bin" "$CL/cut.bin"
same "$SV/gtree/one.txt" "$CL/gtree/one.txt"
same "$SV/gtree/sub/two.bin" "$CL/gtree/sub/two.bin"
same "$SV/c.txt" "$CL/c.txt.piped"
same "$SV/\$(touch PWNED)" "$CL/\$(touch PWNED).piped"
[ -e "$SV/PWNED" ] || [ -e "$CL/PWNED" ] && fail "a file name ran as a command"

# BYE ends the server and closes the client's line.
printf 'send /text t.txt\nxamber -i -s b.bin -a xb.bin\necho \\v(status) after xamber\nbye\necho after bye\n' >"$CL/c2"
rm -f "$SV/t.txt"
server "$SV" "enable bye, server"
client c2
wait $SP
SRVRC=$?
pair_down
[ "$SRVRC" = 0 ] || { cat "$XB_TMP/srv.out"; fail "BYE: server exit status $SRVRC"; }
grep -q "after bye" "$XB_TMP/c2.out" || { cat "$XB_TMP/c2.out"; fail "BYE: the client did not go on"; }
same "$CL/t.txt" "$SV/t.txt"
grep -q "^0 after xamber" "$XB_TMP/c2.out" || { cat "$XB_TMP/c2.out"; fail "XAMBER -s at the prompt failed"; }
same "$CL/b.bin" "$SV/xb.bin"

# RECEIVE at the prompt against a sender started with -s.
mkdir -p "$XB_TMP/rcv"
printf 'receive\necho received\ncreceive {cat > \\v(filename).got}\necho piped\n' >"$XB_TMP/rcv/c3"
pair_up
(cd "$XB_TMP/rcv" && exec timeout 60 "$XAMBER" -Y -l "$PA" -C "take c3" </dev/null) >"$XB_TMP/c3.out" 2>&1 &
RP=$!
wait_open $RP "$PA"
xb "$CL" -l "$PB" -s b.bin t.txt >"$XB_TMP/s3.out" 2>&1 || { cat "$XB_TMP/s3.out"; fail "-s to RECEIVE failed"; }
# The next sender starts once CRECEIVE waits (its start flushes the line).
wait_for 5 eval 'grep -q received "$XB_TMP/c3.out"'
wait_open $RP "$PA"
xb "$CL" -l "$PB" -s as.txt >"$XB_TMP/s4.out" 2>&1 || { cat "$XB_TMP/s4.out"; fail "-s to CRECEIVE failed"; }
wait $RP
pair_down
grep -q "received" "$XB_TMP/c3.out" || { cat "$XB_TMP/c3.out"; fail "RECEIVE did not return"; }
same "$CL/b.bin" "$XB_TMP/rcv/b.bin"
same "$CL/t.txt" "$XB_TMP/rcv/t.txt"
grep -q "piped" "$XB_TMP/c3.out" || { cat "$XB_TMP/c3.out"; fail "CRECEIVE did not return"; }
same "$CL/as.txt" "$XB_TMP/rcv/as.txt.got"
exit 0

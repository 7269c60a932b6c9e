# A server started with -x serves GET (-g) and ends on FINISH (-f); files
# keep their modification time and their permissions (masked by umask).
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"

SV=$XB_TMP/srv; CL=$XB_TMP/cli
mkdir -p "$SV" "$CL"
head -c 70000 /dev/urandom >"$SV/one.bin"
printf 'two\n' >"$SV/two.txt"
printf 'with blank\n' >"$SV/a b.txt"
chmod 640 "$SV/one.bin"
chmod 4755 "$SV/two.txt"
touch -d '2001-02-03 04:05:06' "$SV/one.bin"

pair_up
xb "$SV" -l "$PB" -x >"$XB_TMP/srv.out" 2>&1 &
SP=$!
wait_open $SP "$PB"
( umask 022; xb "$CL" -l "$PA" -i -g one.bin ) >"$XB_TMP/g1.out" 2>&1 || { cat "$XB_TMP/g1.out"; fail "GET one.bin failed"; }
same "$SV/one.bin" "$CL/one.bin"
[ "$(stat -c %Y "$SV/one.bin")" = "$(stat -c %Y "$CL/one.bin")" ] || fail "modification time not kept"
[ "$(stat -c %a "$CL/one.bin")" = 640 ] || fail "permissions $(stat -c %a "$CL/one.bin"), expected 640"

# Two names in one GET; the set-id bit does not travel.
( umask 022; xb "$CL" -l "$PA" -i -g 'two.txt one.bin' ) >"$XB_TMP/g2.out" 2>&1 || fail "GET of a list failed"
same "$SV/two.txt" "$CL/two.txt"
[ "$(stat -c %a "$CL/two.txt")" = 755 ] || fail "two.txt mode $(stat -c %a "$CL/two.txt"), expected 755"
[ -f "$CL/one.bin.~1~" ] || [ -f "$CL/one.bin" ] || fail "second copy of one.bin missing"

# A braced name is one file, blanks included.
xb "$CL" -l "$PA" -i -g '{a b.txt}' >"$XB_TMP/g3.out" 2>&1 || fail "GET of a braced name failed"
same "$SV/a b.txt" "$CL/a b.txt"

# -G sends the file to standard output.
xb "$CL" -l "$PA" -i -G two.txt >"$XB_TMP/stdout.txt" 2>"$XB_TMP/g4.err" || fail "-G failed"
grep -q '^two$' "$XB_TMP/stdout.txt" || fail "-G output: $(cat "$XB_TMP/stdout.txt")"

# Files sent to the server are received there.
printf 'to the server\n' >"$CL/up.txt"
xb "$CL" -l "$PA" -i -s up.txt >"$XB_TMP/s1.out" 2>&1 || fail "SEND to the server failed"
same "$CL/up.txt" "$SV/up.txt"

# FINISH ends the server; both ends succeed.
xb "$CL" -l "$PA" -f >"$XB_TMP/f.out" 2>&1 || fail "FINISH failed"
wait $SP
[ $? = 0 ] || { cat "$XB_TMP/srv.out"; fail "server exit status"; }
grep -q "Entering server mode" "$XB_TMP/srv.out" || fail "no server message"
pair_down

# -O serves one command and ends by itself.
rm -f "$CL/two.txt"
pair_up
xb "$SV" -l "$PB" -O >/dev/null 2>&1 &
SP=$!
wait_open $SP "$PB"
xb "$CL" -l "$PA" -i -g two.txt >/dev/null 2>&1 || fail "GET from a one-command server"
wait $SP || fail "one-command server exit status"
same "$SV/two.txt" "$CL/two.txt"
exit 0

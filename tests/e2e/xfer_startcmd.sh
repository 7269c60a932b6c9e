# In local mode the sender first types the far end's start command: with a
# shell on the other side of the line, "xamber -ir" starts the receiver
# there and "xamber -x" a server for GET; FINISH then ends that server.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"

S=$XB_TMP/send; FAR=$XB_TMP/far; BIN=$XB_TMP/bin
mkdir -p "$S" "$FAR" "$BIN"
ln -s "$XAMBER" "$BIN/xamber"
head -c 50000 /dev/urandom >"$S/up.bin"
head -c 40000 /dev/urandom >"$FAR/down.bin"

rm -f "$PA"
(cd "$FAR" && HOME=$FAR PATH=$BIN:$PATH exec timeout 45 socat pty,rawer,link="$PA" EXEC:"sh -i",pty,setsid,ctty,stderr 2>/dev/null) &
XB_SOCAT_PID=$!
wait_links "$PA"
wait_asleep "$XB_SOCAT_PID" sh

xb "$S" -l "$PA" -i -s up.bin >"$XB_TMP/s.out" 2>&1 || { cat "$XB_TMP/s.out"; fail "send through the start command"; }
same "$S/up.bin" "$FAR/up.bin"
# The far receiver gives the line back to the shell.
wait_none "$XB_SOCAT_PID" xamber || fail "the far receiver did not end"
wait_asleep "$XB_SOCAT_PID" sh
xb "$S" -l "$PA" -i -g down.bin >"$XB_TMP/g.out" 2>&1 || { cat "$XB_TMP/g.out"; fail "GET through the server start command"; }
same "$FAR/down.bin" "$S/down.bin"
xb "$S" -l "$PA" -f >"$XB_TMP/f.out" 2>&1 || fail "FINISH to the started server"
exit 0

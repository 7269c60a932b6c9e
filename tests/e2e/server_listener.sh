# A server on a TCP connection its own listener accepted (SET HOST /SERVER
# *:port): the client is someone who called in, so REMOTE HOST, REMOTE
# DELETE, REMOTE RMDIR and GET /DELETE are refused until it has logged in;
# other requests are served. After REMOTE LOGIN they are served too, and
# LOGOUT closes the connection once the server has answered.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
command -v ss >/dev/null || { echo "ss (iproute2) is needed"; exit 77; }
command -v python3 >/dev/null || { echo "python3 is needed"; exit 77; }
cd "$XB_TMP" || fail "no scratch directory"

# round NAME INITTEXT CLIENTTEXT: a server in srv-NAME that takes one
# connection, and a client in cli-NAME that runs CLIENTTEXT on it.
round() {
  local n=$1 P srv
  P=$(free_port)
  mkdir -p "srv-$n/keep.d" "cli-$n"
  printf 'hello\n' >"srv-$n/a.txt"
  printf 'hello\n' >"srv-$n/b.txt"
  printf '%s\nset host /server *:%s\n' "$2" "$P" >"srv-$n/a.xb"
  (cd "srv-$n" && HOME="$XB_TMP" exec timeout 60 "$XAMBER" a.xb -Y </dev/null >"../srv-$n.out" 2>&1) &
  srv=$!
  wait_for 10 eval 'ss -ltnH "sport = :$P" 2>/dev/null | grep -q .'
  printf 'set host 127.0.0.1 %s /raw-socket\n%s\nfinish\n' "$P" "$3" >"cli-$n/c"
  (cd "cli-$n" && HOME="$XB_TMP" timeout 60 "$XAMBER" -Y -C 'take c, exit' </dev/null 2>&1) |
    tr -d '\r' >"cli-$n.out"
  wait "$srv"
}
req='remote directory a.txt > dir.txt
echo dir \v(status) [\v(xfermsg)]
remote host touch hosted > out
echo host \v(status) [\v(xfermsg)]
remote delete a.txt > out
echo delete \v(status) [\v(xfermsg)]
remote rmdir keep.d > out
echo rmdir \v(status) [\v(xfermsg)]
get /delete b.txt
echo getdel \v(status) [\v(xfermsg)]'

round plain '' "$req"
O=cli-plain.out
for w in 'host 1 [REMOTE HOST disabled]' 'delete 1 [REMOTE DELETE disabled]' \
    'rmdir 1 [REMOTE RMDIR disabled]' 'getdel 1 [Deleting files is disabled]' 'dir 0 []'; do
  grep -qxF -- "$w" "$O" || { cat "$O" srv-plain.out; fail "without a login: no \"$w\""; }
done
[ -e srv-plain/hosted ] && fail "a host command ran for a client that had not logged in"
[ -e srv-plain/a.txt ] && [ -e srv-plain/b.txt ] && [ -d srv-plain/keep.d ] ||
  fail "a client that had not logged in deleted something"
grep -q '  a.txt$' cli-plain/dir.txt || fail "REMOTE DIRECTORY was not served"

round login 'set server login joe secret' "remote login joe secret
echo login \v(status)
$req
logout
echo logout \v(status)
if open connection echo still open"
O=cli-login.out
for w in 'login 0' 'host 0 []' 'delete 0 []' 'rmdir 0 []' 'getdel 0 []' 'dir 0 []' 'logout 0' \
    'Logged out'; do
  grep -qxF -- "$w" "$O" || { cat "$O" srv-login.out; fail "after the login: no \"$w\""; }
done
grep -q 'still open' "$O" && fail "LOGOUT on a network connection left it open"
[ -e srv-login/hosted ] || fail "REMOTE HOST after the login did not run"
[ -e srv-login/a.txt ] || [ -e srv-login/b.txt ] || [ -d srv-login/keep.d ] &&
  fail "the requests after the login left what they were to delete"
exit 0

#!/bin/bash
# Network directories (X_NET_DIRECTORY naming two files): the matches of a
# name are listed and tried in file order, each with its own address and
# service (the refused first, then the one that answers); an entry's user
# name; a name in capitals; an abbreviation of two different names; a name
# beginning "=" is not looked up.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
cd "$XB_TMP" || fail "no scratch directory"

peer record --portfile p1 --out rec --conns 3
wait_file p1 || fail "recorder did not start"
P=$(cat p1)
Q=$(free_port)
cat > a.net <<EOF
; the first file
alpha tcp/ip 127.0.0.1:$Q
alphabet tcp/ip 127.0.0.1 $P carol   ; a comment after the entry
loop tcp/ip -
  127.0.0.1:$P
EOF
cat > b.net <<EOF
ALPHA tcp/ip 127.0.0.1 $P
EOF
cat > dir.xb <<'EOF'
set host alpha
echo A status=\v(status) line=\v(line)
set host LOOP
echo B status=\v(status) line=\v(line)
set host alphab /raw-socket
echo C status=\v(status) line=\v(line) user=\v(userid)
set host
echo D user=\v(userid)
exit
EOF
# On a terminal, so that the matches are listed (they are not in the
# background); each "OK to close?" for the connection left open is answered.
OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" X_NET_DIRECTORY="$XB_TMP/a.net $XB_TMP/b.net" timeout 60 \
      script -qfec "$(printf '%q ' "$XAMBER" dir.xb -Y -M dave)" /dev/null < <(printf 'y\ny\ny\ny\n') 2>&1 | tr -d '\r')
has "$OUT" '^2 entries found for "alpha":$' "match count"
has "$OUT" "^  1\. alpha +=> tcp/ip +127\.0\.0\.1:$Q$" "first match listed"
has "$OUT" "^  2\. alpha +=> tcp/ip +127\.0\.0\.1 $P$" "second match listed"
has "$OUT" "Failed: Connection refused" "the first match is refused"
has "$OUT" "^A status=0 line=127\.0\.0\.1:$P$" "the second match with its own service"
has "$OUT" "^B status=0 line=127\.0\.0\.1:$P$" "a name in capitals, a continued entry"
has "$OUT" "^C status=0 line=127\.0\.0\.1:$P user=carol$" "the entry's user name"
has "$OUT" "^D user=dave$" "the entry's user name serves that connection only"
hasnt "$OUT" "entries found for \"LOOP\"" "a single match is not listed"
wait "$PEERPID"
for i in 0 1 2; do [ -e "rec.$i" ] || fail "connection $i did not arrive"; done

if netns_ok; then
  cat > amb.xb <<'EOF'
set host alp
echo E status=\v(status)
set host =loop
echo F status=\v(status)
exit
EOF
  OUT=$(cd "$XB_TMP" && HOME="$XB_TMP" X_NET_DIRECTORY="$XB_TMP/a.net $XB_TMP/b.net" timeout 60 \
        unshare -n "$XAMBER" amb.xb -Y </dev/null 2>&1 | tr -d '\r')
  has "$OUT" '^Ambiguous - "alp" different names in network directory$' "ambiguous abbreviation"
  has "$OUT" "Can't get address for alp$" "an ambiguous name is taken as a host"
  has "$OUT" "Can't get address for loop$" "a name beginning = is not looked up"
  has "$OUT" "^F status=1$" "=loop fails"
else
  echo "no network namespace here: names that must not resolve are not tried"
fi
exit 0

#!/bin/bash
# HTTP against python3's http.server and against a recording server of our
# own on 127.0.0.1: the bytes and times of a GET, the screen, HEAD, INDEX,
# the server's refusals, the closed line after each request; PUT, DELETE
# and GET answered with other 2xx statuses; the exact
# request lines of every method with their switches, the header array, and
# replies that must fail (a redirect, chunks, an overlong header line, a
# short body) without leaving a file and without ending the program.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/net.sh"
cd "$XB_TMP" || fail "no scratch directory"

# --- the front end's refusals (no connection needed)
printf '%s\n' 'http' 'http /agent get f' 'http /array:' 'http /array:12 get f' 'http get' \
  'http head f' 'http post /mime-type x /y' 'http /array:&a /agent:Z get f' exit > fe.xb
xbrun fe.xb
for m in '\?HTTP method required' '\?This switch requires an argument' '\?Array name required' \
         '\?Bad array name - "12"' '\?Remote filename required' '\?Local filename required'; do
  has "$OUT" "^$m$" "front end"
done
[ "$(grep -c '^?This switch requires an argument$' <<<"$OUT")" = 2 ] || fail "/mime-type without a value: $OUT"
has "$OUT" "^\?No connection$" "a well-formed command reaches the request"

# --- python3's http.server
mkdir -p srv/dir
head -c 300000 /dev/urandom > srv/big.bin
printf 'hello from the server\n' > srv/hello.txt
printf 'inside\n' > srv/dir/a.txt
touch -d '2021-03-04 05:06:07 UTC' srv/big.bin
P=$(free_port)
python3 -m http.server --bind 127.0.0.1 --directory srv "$P" >/dev/null 2>&1 &
SRVPID=$!
trap 'kill $SRVPID 2>/dev/null; rm -rf "$XB_TMP"' EXIT
# up PORT: until something listens on PORT of 127.0.0.1.
_listens() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
up() { wait_for 10 _listens "$1" || fail "no server on port $1"; }
up "$P"
H="set host 127.0.0.1 $P /raw-socket"

for tz in UTC Asia/Tokyo; do
  rm -f got.bin
  printf '%s\nhttp get big.bin got.bin\necho G status=\\v(status)\nexit\n' "$H" > get.xb
  OUT=$(HOME="$XB_TMP" TZ=$tz timeout 60 "$XAMBER" get.xb -Y </dev/null 2>&1 | tr -d '\r')
  has "$OUT" "^G status=0$" "GET under TZ=$tz"
  cmp -s got.bin srv/big.bin || fail "GET under TZ=$tz: the bytes differ"
  [ "$(stat -c %Y got.bin)" = "$(stat -c %Y srv/big.bin)" ] ||
    fail "GET under TZ=$tz: time $(stat -c %y got.bin), served $(stat -c %y srv/big.bin)"
done

cat > misc.xb <<EOF
$H
http get /hello.txt
echo S status=\v(status)
http get hello.txt
echo T status=\v(status)
$H
http head hello.txt head.txt
echo H status=\v(status)
$H
http index dir
echo I status=\v(status)
$H
http get nothere.txt nothere.txt
echo N status=\v(status)
$H
http put srv/hello.txt /up.txt
echo P status=\v(status)
exit
EOF
xbrun misc.xb
has "$OUT" "^hello from the server$" "GET to the screen"
has "$OUT" "^S status=0$" "GET to the screen succeeds"
has "$OUT" "^\?No connection$" "a second request without SET HOST"
has "$OUT" "^T status=1$" "a second request fails"
has "$OUT" "^H status=0$" "HEAD"
grep -q '^Content-Length: 22' head.txt || fail "HEAD: no length in the file: $(cat head.txt)"
grep -q '^HTTP' head.txt && fail "HEAD: the status line went into the file"
[ "$(tail -c 2 head.txt | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "HEAD: no empty line at the end"
has "$OUT" "^Failure: Server reports 501 Unsupported method \('INDEX'\)$" "INDEX"
has "$OUT" "^I status=1$" "INDEX refused"
has "$OUT" "^Failure: Server reports 404 File not found$" "404"
has "$OUT" "^N status=1$" "404 fails"
[ -e nothere.txt ] && fail "404: a file was left"
has "$OUT" "^Failure: Server reports 501 Unsupported method \('PUT'\)$" "PUT"
has "$OUT" "^P status=1$" "PUT refused"
kill $SRVPID 2>/dev/null

# --- python3's http.server with a handler that stores a PUT (201 Created),
# deletes on DELETE (204 No Content) and answers one GET with 203: every
# 2xx is success, and a 2xx body is stored as a 200 body is.
cat > store.py <<'PY'
import http.server, os, sys
class H(http.server.SimpleHTTPRequestHandler):
    def do_PUT(self):
        n = int(self.headers.get('Content-Length', 0))
        with open(self.translate_path(self.path), 'wb') as f:
            f.write(self.rfile.read(n))
        self.send_response(201, 'Created')
        self.send_header('Content-Length', '0')
        self.end_headers()
    def do_DELETE(self):
        os.remove(self.translate_path(self.path))
        self.send_response(204, 'No Content')
        self.end_headers()
    def do_GET(self):
        if self.path != '/other':
            return super().do_GET()
        body = b'not quite the original\n'
        self.send_response(203, 'Non-Authoritative Information')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
d = sys.argv[2]
http.server.HTTPServer(('127.0.0.1', int(sys.argv[1])), lambda *a: H(*a, directory=d)).serve_forever()
PY
mkdir store
P=$(free_port)
python3 store.py "$P" store >/dev/null 2>&1 &
SRVPID=$!
up "$P"
H="set host 127.0.0.1 $P /raw-socket"
cat > store.xb <<EOF
$H
http put srv/big.bin /put.bin
echo P status=\v(status)
$H
http get /other other.txt
echo G status=\v(status)
exit
EOF
xbrun store.xb
has "$OUT" "^P status=0$" "PUT answered 201"
cmp -s srv/big.bin store/put.bin || fail "PUT: the stored file differs: $(ls -l store)"
has "$OUT" "^G status=0$" "GET answered 203"
[ "$(cat other.txt 2>&1)" = "not quite the original" ] || fail "GET answered 203: $(cat other.txt 2>&1)"
grep -q "^Failure" <<<"$OUT" && fail "a 2xx reply taken for a failure: $OUT"
printf '%s\nhttp delete /put.bin\necho D status=\\v(status)\nexit\n' "$H" > store.xb
xbrun store.xb
has "$OUT" "^D status=0$" "DELETE answered 204"
[ -e store/put.bin ] && fail "DELETE: the file is still there"
grep -q "^Failure" <<<"$OUT" && fail "a 2xx reply taken for a failure: $OUT"
kill $SRVPID 2>/dev/null

# --- the recording server
crlf() { printf '%s\r\n' "$@"; }
crlf 'HTTP/1.0 200 OK' 'X-Reply: yes' '' > ok200
crlf 'HTTP/1.0 403 Forbidden' '' > no403
{ crlf 'HTTP/1.0 200 OK' 'H1: a' 'H2: b' 'H3: c' 'H4: d' 'H5: e' 'H6: f' 'H7: g' 'Content-Length: 5' ''
  printf 'body\n'; } > eight
{ crlf 'HTTP/1.0 301 Moved Permanently' 'Location: http://127.0.0.1/elsewhere' 'Content-Length: 4' ''
  printf 'gone'; } > moved
{ crlf 'HTTP/1.1 200 OK' 'Transfer-Encoding: chunked' ''; crlf 5 hello 0 ''; } > chunked
{ printf 'HTTP/1.0 200 OK\r\nX-Long: '; head -c 65536 /dev/zero | tr '\0' a; crlf '' ''; printf 'x'; } > longline
{ crlf 'HTTP/1.0 200 OK' 'Content-Length: 100' ''; printf '0123456789'; } > short
{ crlf 'HTTP/1.0 200 OK' 'Last-Modified: Wed, 01 Jan 2020 00:00:00 GMT' ''; printf 'complete'; } > after
printf 'the body to post\n' > up.txt
printf 'old contents\n' > kept.txt

python3 "$XB_TESTLIB/httppeer.py" port rec ok200 ok200 no403 eight moved chunked longline short after &
PEERPID=$!
wait_file port || fail "recorder did not start"
R="set host 127.0.0.1 $(cat port) /raw-socket"
cat > rec.xb <<EOF
$R
http /agent:T /user:bob /password:pw /header:{{X-A: 1}{X-B: 2}} post /mime-type:text/plain up.txt /p
echo 0 status=\v(status)
$R
http put up.txt q
echo 1 status=\v(status)
$R
http delete /r
echo 2 status=\v(status)
$R
http /array:h get f
echo 3 status=\v(status) dim=\fdim(&h)
for \%i 1 9 1 { echo A\%i=[\&h[\%i]] }
$R
http get moved.txt moved.txt
echo 4 status=\v(status)
$R
http get chunked.txt kept.txt
echo 5 status=\v(status)
$R
http get long.txt long.txt
echo 6 status=\v(status)
$R
http get short.txt short.txt
echo 7 status=\v(status)
$R
http get after.txt after.txt
echo 8 status=\v(status)
exit
EOF
xbrun rec.xb
wait "$PEERPID"

# POST: the request lines exactly, the body, the reply's header shown.
reqhead() { python3 -c 'import sys; print(open(sys.argv[1], "rb").read().split(b"\r\n\r\n")[0].decode())' "$1" | tr -d '\r'; }
REQ=$(reqhead rec.0)
SIZE=$(stat -c %s up.txt)
printf '%s\n' "$REQ" | sed -n 1p | grep -qx 'POST /p HTTP/1.0' || fail "POST line: $REQ"
printf '%s\n' "$REQ" | sed -n 2p | grep -Eqx 'Date: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{2} [A-Z][a-z]{2} [0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} GMT' ||
  fail "POST date: $REQ"
EXPECT="User-Agent: T
Authorization: Basic Ym9iOnB3
X-A: 1
X-B: 2
Content-type: text/plain
Content-length: $SIZE"
[ "$(printf '%s\n' "$REQ" | sed -n '3,8p')" = "$EXPECT" ] || fail "POST headers: $REQ"
tail -c "$SIZE" rec.0 | cmp -s - up.txt || fail "POST body: $(od -c rec.0 | tail -3)"
[ "$(head -c "$(( $(stat -c %s rec.0) - SIZE ))" rec.0 | tail -c 4 | od -An -tx1 | tr -d ' ')" = 0d0a0d0a ] ||
  fail "POST: no empty line before the body"
has "$OUT" "^X-Reply: yes$" "POST shows the reply's header"
has "$OUT" "^0 status=0$" "POST succeeds"

# PUT and DELETE.
REQ=$(reqhead rec.1)
printf '%s\n' "$REQ" | sed -n 1p | grep -qx 'PUT /q HTTP/1.0' || fail "PUT line: $REQ"
printf '%s\n' "$REQ" | grep -qx 'User-Agent: Xamber' || fail "PUT: default agent: $REQ"
printf '%s\n' "$REQ" | grep -qx 'Content-type: text/HTML' || fail "PUT: default type: $REQ"
printf '%s\n' "$REQ" | grep -q '^Authorization' && fail "PUT: Authorization without a user"
has "$OUT" "^1 status=0$" "PUT succeeds"
REQ=$(reqhead rec.2)
printf '%s\n' "$REQ" | sed -n 1p | grep -qx 'DELETE /r HTTP/1.0' || fail "DELETE line: $REQ"
printf '%s\n' "$REQ" | grep -q '^Date: ' || fail "DELETE: no date: $REQ"
printf '%s\n' "$REQ" | grep -q '^Content' && fail "DELETE: content headers: $REQ"
has "$OUT" "^Failure: Server reports 403 Forbidden$" "DELETE refused"
has "$OUT" "^2 status=1$" "DELETE fails"

# The header array.
REQ=$(reqhead rec.3)
[ "$(printf '%s\n' "$REQ" | sed -n 1p)" = "GET /f HTTP/1.0" ] || fail "GET line: $REQ"
printf '%s\n' "$REQ" | grep -q '^Date: ' && fail "GET sent a date: $REQ"
has "$OUT" "^body$" "GET with the array shows the body"
has "$OUT" "^3 status=0 dim=9$" "array dimension"
i=0
for h in 'H1: a' 'H2: b' 'H3: c' 'H4: d' 'H5: e' 'H6: f' 'H7: g' 'Content-Length: 5' ''; do
  i=$((i + 1))
  has "$OUT" "^A$i=\[$h\]$" "array element $i"
done

# Replies that fail: no file, an older file left as it was, the program
# going on to the next command.
has "$OUT" "^Failure: Server reports 301 Moved Permanently$" "redirect"
has "$OUT" "^4 status=1$" "redirect fails"
has "$OUT" "^5 status=1$" "chunked fails"
has "$OUT" "^6 status=1$" "an overlong header line fails"
has "$OUT" "^7 status=1$" "a short body fails"
has "$OUT" "^8 status=0$" "the program goes on"
for f in moved.txt long.txt short.txt; do
  [ -e "$f" ] && fail "$f was left after a failed GET"
done
[ "$(cat kept.txt)" = "old contents" ] || fail "a failed GET changed the older file"
[ "$(cat after.txt)" = complete ] || fail "GET after the failures: $(cat after.txt 2>&1)"
[ "$(TZ=UTC stat -c %y after.txt | cut -c1-19)" = "2020-01-01 00:00:00" ] || fail "Last-Modified: $(stat -c %y after.txt)"
ls -a | grep -q '^\.[a-z].*\.[A-Za-z0-9]\{6\}$' && fail "a temporary file was left: $(ls -a)"
exit 0

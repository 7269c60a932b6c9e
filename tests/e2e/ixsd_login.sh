#!/usr/bin/env bash
# The Internet service's login, end to end: accounts of this run's own
# (useradd, chpasswd, passwd -l, chage), the service under openbsd-inetd and
# on loopback connections of its own (to see its exit status), a scripted
# Telnet client. wtmp is read with utmpdump; the system log is caught at
# /dev/log inside a private mount namespace when one can be made.
source "$XB_TESTLIB/common.sh"
[ "$(id -u)" = 0 ] || { echo "SKIP: the login tests make accounts and need root"; exit 77; }
for c in python3 useradd userdel chpasswd passwd chage utmpdump ss; do
  command -v $c >/dev/null || { echo "SKIP: $c is missing"; exit 77; }
done
[ -x /usr/sbin/inetd ] || { echo "SKIP: openbsd-inetd is missing"; exit 77; }

users=()
ftpmade=
cleanup() {
  local u
  for u in "${users[@]}"; do userdel -r "$u" >/dev/null 2>&1; done
  [ -n "$ftpmade" ] && userdel ftp >/dev/null 2>&1
  rm -rf "$XB_TMP"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
chmod 755 "$XB_TMP"

# Names of this run's own: a letter, the process id, a random tail.
B=xbl$$$(printf '%04x' $RANDOM)
mkuser() {  # NAME SHELL [PASSWORD]
  useradd -m -d "$XB_TMP/home-$1" -s "$2" "$1" || fail "useradd $1"
  users+=("$1")
  [ -n "${3-}" ] && { printf '%s:%s\n' "$1" "$3" | chpasswd || fail "chpasswd $1"; }
  return 0
}
PW='Pw -x;?\1 '           # blanks, "-", ";", "?" and "\" read as typed
mkuser "${B}a" /bin/bash "$PW"               # logs in
mkuser "${B}b" /bin/bash "$PW"               # refused by the forbidden-user file
mkuser "${B}c" /usr/sbin/nologin "$PW"       # no login shell
mkuser "${B}d" /bin/bash "$PW"; passwd -q -l "${B}d" >/dev/null
mkuser "${B}e" /bin/bash; passwd -q -d "${B}e" >/dev/null
mkuser "${B}f" /bin/bash "$PW"; chage -E 1 "${B}f"           # account expired
mkuser "${B}g" /bin/bash "$PW"; chage -d 1 -M 1 "${B}g"      # password expired
useradd -r -m -d "$XB_TMP/home-${B}s" -s /bin/bash "${B}s" || fail "useradd ${B}s"
users+=("${B}s")                                             # a system account
printf '%s:%s\n' "${B}s" "$PW" | chpasswd || fail "chpasswd ${B}s"
printf '# %s\n%sz\n' "${B}a" "${B}b" >"$XB_TMP/fu"

# The guests' account: the system's, or one made for this run (under a lock,
# as other runs may want it at the same time) whose home is the guest root.
exec 9>/tmp/xamber-test-ftp-account.lock
flock 9
mkdir -p "$XB_TMP/ftproot" "$XB_TMP/ftpbad" "$XB_TMP/ftpgrp"
chmod 755 "$XB_TMP/ftproot"
chmod 777 "$XB_TMP/ftpbad"
chmod 775 "$XB_TMP/ftpgrp"
if ! getent passwd ftp >/dev/null; then
  useradd -r -M -d "$XB_TMP/ftproot" -s /usr/sbin/nologin ftp || fail "useradd ftp"
  ftpmade=1
fi
GUESTROOT=
[ -z "$ftpmade" ] && GUESTROOT="--root:$XB_TMP/ftproot"
touch "$XB_TMP/wtmp"

run() {
  PYTHONPATH=$XB_TESTLIB timeout 200 python3 - "$XAMBER" "$XB_TMP" "$B" "$PW" "$GUESTROOT" "$1" <<'PY'
import os, re, subprocess, sys, time
import tnpeer as T
from ixsdpeer import direct, answer, at, has, status, parallel, Syslog, PROMPT
from xbpeer import chk1, decode, tochar as T_tochar

xamber, tmp, B, PW, groot, syslogging = sys.argv[1:7]
PW = PW.encode()
log = None
if syslogging == '1':
    log = Syslog('/dev/log')
files = '--dbfile:%s/ixsd.db --wtmpfile:%s/wtmp --xferfile:%s/x.log --userfile:%s/fu' % ((tmp,) * 4)
common = ['-A'] + files.split() + ['--timeout:60']
fails = []


def check(ok, what):
    if not ok:
        fails.append(what)


def login(p, user, pw, secs=20):
    """Username and password; the text after the password, up to the
    prompt, the refusal or the end."""
    if not answer(p, user, PROMPT, secs):
        return None
    p.until(lambda q: q.eof or bytes(q.data).endswith(b'Password: '), secs)
    if p.eof:
        return None
    n = len(p.data)
    p.send(pw + b'\r\n')
    t0 = time.time()
    p.until(lambda q: q.eof or re.search(rb'IXSD>|Access denied\.\r\n', bytes(q.data[n:])), secs)
    return bytes(p.data[n:]), time.time() - t0


# ---- A user with the right password, under inetd ----
home = '%s/home-%sa' % (tmp, B)
srv, port = T.inetd_service(tmp, xamber, 'xamber ' + ' '.join(common))
try:
    p = T.connect(port, agree={1, 3, 24, 31, 39}, ttype='XTERM', naws=(80, 24), env={})
    r = login(p, (B + 'a').encode(), PW)
    check(r and b'User %sa logged in.\r\n' % B.encode() in r[0], 'good login: %r' % (r,))
    prompt = b'(%s/) IXSD>' % home.encode()
    check(p.until(has(prompt), 10), 'prompt: %r' % bytes(p.data[-200:]))
    n = len(p.data)
    p.send(b'echo \\v(userid)\r\n')
    check(p.until(has(b'\r\n%sa\r\n' % B.encode(), n), 10), 'userid: %r' % bytes(p.data[n:]))
    # The command-line options could open lines: not in the service.
    n = len(p.data)
    p.send(b'xamber -j localhost\r\n')
    check(p.until(has(b'\r\n?Sorry, command disabled.\r\n', n), 10), 'XAMBER: %r' % bytes(p.data[n:]))
    # The service's own switches are off: WHO, and the others with it.
    n = len(p.data)
    p.send(b'who\r\n')
    check(p.until(has(b'?Sorry, WHO command disabled\r\n', n), 10), 'WHO: %r' % bytes(p.data[n:]))
    # What followed a refused command's keyword does not run after it.
    n = len(p.data)
    p.send(b'who echo LEAKED\r\n')
    check(p.until(has(b'?Sorry, WHO command disabled\r\n', n), 10), 'WHO x: %r' % bytes(p.data[n:]))
    p.send(b'echo MARK\r\n')
    check(p.until(has(b'\r\nMARK\r\n', n), 10), 'after WHO x: %r' % bytes(p.data[n:]))
    check(b'\r\nLEAKED\r\n' not in bytes(p.data[n:]), 'refused text ran: %r' % bytes(p.data[n:]))
    # No terminal session from inside the service.
    n = len(p.data)
    p.send(b'connect\r\n')
    check(p.until(has(b'?Sorry, IXSD cannot CONNECT.\r\n', n), 10), 'CONNECT: %r' % bytes(p.data[n:]))
    p.send(b'exit\r\n')
    check(p.until(lambda q: q.eof, 10), 'exit')
finally:
    T.stop(srv)
out = subprocess.run(['utmpdump', tmp + '/wtmp'], capture_output=True, text=True).stdout
recs = [l for l in out.splitlines() if l.startswith('[')]
line = re.compile(r'\[0\] \[00000\] \[    \] \[(.*?) *\] \[(ixs_[0-9a-f]{4,}) *\] \[(.*?) *\]')
m = [line.match(l) for l in recs]
host = m[0].group(3) if recs and m[0] else 'localhost'
check(len(recs) == 2 and all(m) and m[0].group(2) == m[1].group(2) and
      m[0].group(1) == B + 'a' and m[0].group(3) in ('localhost', '127.0.0.1') and
      m[1].group(1) == '' and m[1].group(3) == '', 'wtmp: %r' % out)
db = open(tmp + '/ixsd.db', 'rb').read()
mine = [db[i:i + 4096] for i in range(0, len(db), 4096)
        if db[i + 1024:i + 1024 + len(B) + 1] == (B + 'a').encode()]
check(len(mine) == 1 and mine[0][:4] == b'0002' and mine[0][1024:1024 + len(B) + 2] == (B + 'a ').encode()
      and mine[0][2048:2048 + len(home)] == home.encode(), 'database after exit: %r' % [x[:120] for x in mine])
if log:
    check(log.wait_for('login: %sa %s' % (B, host)) and log.wait_for('logout: %sa %s' % (B, host)),
          'syslog of the login: %r' % log.lines)


# ---- Refusals, each on a connection of its own, all at once ----
def refused(user, pw, what, args=()):
    def case():
        proc, p = direct(xamber, tmp, common + list(args))
        r = login(p, user, pw)
        bad = []
        if not r or b'Access denied.\r\n' not in r[0] or b'logged in' in r[0]:
            bad.append('%s: %r' % (what, r))
        elif r[1] < 1.9:
            bad.append('%s: refused after %.1f s' % (what, r[1]))
        p.s.close()
        status(proc)
        return bad
    case.__name__ = what
    return case


cases = [
    ((B + 'a').encode(), b'wrong', 'wrong password'),
    ((B + 'a').encode(), PW.rstrip(), 'password without its last blank'),
    ((B + 'a').encode(), b'', 'empty password'),
    ((B + 'b').encode(), PW, 'forbidden-user line of which the name is a prefix'),
    ((B + 'c').encode(), PW, 'shell not a login shell'),
    ((B + 'd').encode(), PW, 'locked account'),
    ((B + 'e').encode(), b'', 'account with an empty password'),
    ((B + 'f').encode(), PW, 'expired account'),
    ((B + 'g').encode(), PW, 'expired password'),
    (b'Anonymous', b'me@example.org', '"Anonymous" is no guest'),
    (b'root', PW, 'root'),
    ((B + 's').encode(), PW, 'a system account'),
    (b'-f root', PW, 'a name beginning with "-"'),
    (b'nobody x', PW, 'a name with a blank'),
]


def privid():
    """--privid:on lets a system account log in."""
    proc, p = direct(xamber, tmp, common + ['--privid:on'])
    r = login(p, (B + 's').encode(), PW)
    p.s.close()
    status(proc)
    if not r or b'User %ss logged in.' % B.encode() not in r[0]:
        return ['--privid:on: %r' % (r,)]
    return []


def three_strikes():
    """The third failure ends the session with status 1."""
    proc, p = direct(xamber, tmp, common)
    bad = []
    for i in range(3):
        r = login(p, (B + 'a').encode(), b'no%d' % i)
        if not r or b'Access denied.\r\n' not in r[0]:
            bad.append('attempt %d: %r' % (i + 1, r))
            break
    if not p.until(lambda q: q.eof, 10):
        bad.append('still open after three failures: %r' % bytes(p.data[-100:]))
    st = status(proc)
    if st != 1:
        bad.append('status after three failures: %r' % st)
    return bad


def literal_name():
    """Nothing typed is evaluated: the name comes back in its prompt as typed."""
    proc, p = direct(xamber, tmp, common)
    bad = []
    if not answer(p, b'\\v(version)', PROMPT):
        bad.append('no prompt')
    elif not p.until(at(b"Enter \\v(version)'s Password: "), 10):
        bad.append('password prompt: %r' % bytes(p.data[-80:]))
    p.s.close()
    status(proc)
    return bad


def telnet_user():
    """A user name from the client that is no plain name is not taken."""
    proc, p = direct(xamber, tmp, common, env={'USER': '-f root'})
    bad = []
    if not p.until(lambda q: q.eof or at(PROMPT)(q) or b'Password' in q.data, 20) or not at(PROMPT)(p):
        bad.append('NEW-ENVIRONMENT USER "-f root": %r' % bytes(p.data))
    p.s.close()
    status(proc)
    return bad


def cancel(what, keys, ask=PROMPT):
    """The end of input, Ctrl-C or Ctrl-D at a prompt cancels the login,
    status 0."""
    def case():
        proc, p = direct(xamber, tmp, common)
        if ask != PROMPT:
            answer(p, b'nobody', PROMPT)
        p.until(at(ask), 20)
        if keys:
            p.send(keys)
        else:
            p.s.shutdown(1)
        p.until(lambda q: q.eof, 10)
        st = status(proc)
        d = bytes(p.data)
        if not re.search(re.escape(ask) + rb'(ab)?\r\nLogin cancelled\r\n$', d) or st != 0:
            return ['%s: status %r, %r' % (what, st, bytes(p.data[-60:]))]
        return []
    case.__name__ = what
    return case


def time_limit():
    """Silence past --timeout cancels the login, status 1."""
    proc, p = direct(xamber, tmp, common + ['--timeout:3'])
    t0 = time.time()
    p.until(lambda q: q.eof, 20)
    st = status(proc)
    secs = time.time() - t0
    if not bytes(p.data).endswith(PROMPT + b'\r\nLogin cancelled\r\n') or st != 1 or secs > 12:
        return ['time limit: status %r after %.1f s, %r' % (st, secs, bytes(p.data[-60:]))]
    return []


def server_start():
    """A client that starts the Xamber option's server is served at once,
    and its server wants a login first."""
    proc, p = direct(xamber, tmp, common, agree={1, 3, 24, 31, 39, 47})
    bad = []
    p.until(lambda q: ('DO', 47) in q.events and ('WILL', 47) in q.events, 20)
    p.sb(47, b'\x04\x01')  # our start of packet
    p.sb(47, b'\x02')      # please start your server
    if not p.until(lambda q: ('SB', 47, b'\x08') in q.events, 10):
        bad.append('server start: no answer: %r' % p.events)
    # A request sent while the service still waits for negotiations is not
    # seen by its packet reader: it is sent again, as a client would.
    data = 'foo'
    body = T_tochar(3 + len(data)) + T_tochar(0) + 'R' + data
    n = len(p.data)
    for _ in range(10):
        p.send(b'\x01' + (body + chk1(body)).encode() + b'\r\x00')
        if p.until(has(b'Login required', n), 1):
            break
    if not re.search(rb'\x01..ELogin required', bytes(p.data[n:])):
        bad.append('server start: the request got %r' % bytes(p.data[n:]))
    if PROMPT in p.data:
        bad.append('server start: asked for a user name')
    p.s.close()
    status(proc)
    return bad


def help_reply(p):
    """REMOTE HELP, which needs no login: the text of the reply."""
    def pkt(typ, seq, data):
        body = T_tochar(3 + len(data)) + T_tochar(seq) + typ + data
        return b'\x01' + (body + chk1(body)).encode() + b'\r\x00'
    p.send(pkt('G', 0, 'H'))
    n, text = len(p.data), ''
    end = time.time() + 20
    while time.time() < end:
        m = re.match(rb'[^\x01]*\x01(.)', bytes(p.data[n:]), re.S)
        if not m or len(p.data) - n < m.end() + (m.group(1)[0] - 32):
            p.pump(0.2)
            continue
        k = n + m.end() - 1
        ln = p.data[k] - 32
        raw = bytes(p.data[k:k + ln + 1]).decode('latin-1')
        n = k + ln + 1
        seq, typ, data = raw[1], raw[2], raw[3:-1]
        p.send(pkt('Y', ord(seq) - 32, '~% @-#N1 ' if typ == 'S' else ''))
        if typ == 'D':
            text += decode(data)
        if typ in 'BE':
            break
    return text.replace('\r\n', '\n')


def remote_login(good):
    """REMOTE LOGIN at the server the client started: each refusal answers
    "Access denied." after a pause of 1, 2 and 3 seconds and the third ends
    the session; the right password answers "Logged in"."""
    def case():
        proc, p = direct(xamber, tmp, common, agree={1, 3, 24, 31, 39, 47})
        bad = []
        p.until(lambda q: ('DO', 47) in q.events and ('WILL', 47) in q.events, 20)
        p.sb(47, b'\x04\x01')
        p.sb(47, b'\x02')
        if not p.until(lambda q: ('SB', 47, b'\x08') in q.events, 10):
            return ['remote login: no server: %r' % p.events]
        # A request the packet reader may not see yet, sent until it answers.
        body = T_tochar(6) + T_tochar(0) + 'Rfoo'
        n = len(p.data)
        for _ in range(10):
            p.send(b'\x01' + (body + chk1(body)).encode() + b'\r\x00')
            if p.until(has(b'Login required', n), 1):
                break
        if not good:
            text = help_reply(p)
            for row in ('Internet Xamber Service (EXPERIMENTAL)\n\nClient Command     Status        Description\n'
                        ' REMOTE LOGIN       required\n',
                        ' MAIL               Disabled      ', ' REMOTE HOST        Disabled      ',
                        ' REMOTE PRINT       Disabled      ', ' REMOTE WHO         Disabled      ',
                        ' REMOTE DIRECTORY   Enabled       ', ' REMOTE DELETE      Enabled       '):
                if row not in text:
                    bad.append('REMOTE HELP of the service: no %r in %r' % (row, text))
        user = B + 'a'
        tries = [PW.decode()] if good else ['no1', 'no2', 'no3']
        for i, pw in enumerate(tries):
            data = 'I' + T_tochar(len(user)) + user + T_tochar(len(pw)) + pw
            body = T_tochar(3 + len(data)) + T_tochar(0) + 'G' + data
            pkt = b'\x01' + (body + chk1(body)).encode() + b'\r\x00'
            n = len(p.data)
            want = rb'\x01..YLogged in' if good else rb'\x01..EAccess denied\.'
            p.send(pkt)
            t0 = time.time()
            p.until(lambda q: re.search(want, bytes(q.data[n:])), 10)
            secs = time.time() - t0
            if not re.search(want, bytes(p.data[n:])):
                bad.append('remote login %d: %r' % (i + 1, bytes(p.data[n:])))
                break
            if not good and secs < i + 0.9:
                bad.append('remote login %d refused after %.1f s' % (i + 1, secs))
        if not good and not p.until(lambda q: q.eof, 10):
            bad.append('remote login: open after three refusals')
        p.s.close()
        status(proc)
        return bad
    case.__name__ = 'remote_login_%s' % ('good' if good else 'strikes')
    return case


def telnet_server(asroot):
    """A Telnet server (-7) started as root asks for a login; started as
    another user it serves as that user at once."""
    def case():
        argv = [] if asroot else ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups']
        proc, p = direct(argv[0] if argv else xamber, tmp, argv[1:] + ([xamber] if argv else []) + ['-7'])
        ok = p.until(lambda q: q.eof or b'Username: ' in q.data or b'Xamber>' in q.data, 20)
        d = bytes(p.data)
        p.s.close()
        status(proc)
        good = d.startswith(b'\r\nXamber ready at ') and (
            d.endswith(b'Username: ') if asroot else b'Xamber>' in d and b'Username' not in d)
        return [] if ok and good else ['-7 %s: %r' % ('as root' if asroot else 'as nobody', d)]
    case.__name__ = 'telnet_server'
    return case




# ---- Guests ----
def guest(name, args, expect_ok, what):
    def case():
        proc, p = direct(xamber, tmp, common + [a for a in args if a])
        bad = []
        r = login(p, name, b'me@example.org')
        if not expect_ok:
            if not r or b'Access denied.\r\n' not in r[0]:
                bad.append('%s: %r' % (what, r))
            p.s.close()
            status(proc)
            return bad
        if not r or b'Anonymous login.\r\n' not in r[0] or not p.until(has(b'(/) IXSD>'), 10):
            bad.append('%s: %r' % (what, bytes(p.data[-300:])))
            p.s.close()
            status(proc)
            return bad
        n = len(p.data)
        p.send(b'run ls\r\n')
        if not p.until(has(b'?Sorry, host command access is disabled', n), 10):
            bad.append('%s: external command: %r' % (what, bytes(p.data[n:])))
        n = len(p.data)
        p.send(b'log session s.log\r\n')
        if not p.until(has(b'?Anonymous log creation not allowed\r\n', n), 10) or \
                not p.until(has(b'(/) IXSD>', n), 10) or b'Not a command' in bytes(p.data[n:]):
            bad.append('%s: LOG: %r' % (what, bytes(p.data[n:])))
        n = len(p.data)
        p.send(b'echo \\v(userid) \\v(home)\r\n')
        if not p.until(has(b'anonymous /\r\n', n), 10):
            bad.append('%s: userid and home: %r' % (what, bytes(p.data[n:])))
        # A guest learns nothing of the system; the line is the client's name.
        n = len(p.data)
        p.send(b'echo [\\v(pid)][\\v(platform)][\\v(cpu)][\\v(osname)][\\v(osversion)]'
               b'[\\v(osrelease)][\\v(model)] \\v(line)\r\n')
        if not p.until(lambda q: re.search(rb'(\[\]){7} (localhost|127\.0\.0\.1)\r\n', bytes(q.data)[n:]),
                       10):
            bad.append('%s: system variables of a guest: %r' % (what, bytes(p.data[n:])))
        p.send(b'exit\r\n')
        p.until(lambda q: q.eof, 10)
        status(proc)
        return bad
    case.__name__ = what
    return case


# Every case at once: each waits seconds for its refusals.
fails += parallel(
    *[refused(*c) for c in cases],
    server_start, remote_login(True), remote_login(False), telnet_server(True), telnet_server(False), privid, three_strikes, literal_name,
    telnet_user, time_limit, cancel('end of input at the user name', b''),
    cancel('Ctrl-D at the user name', b'ab\x04'), cancel('Ctrl-C at the password', b'x\x03', b'Password: '),
    guest(b'anonymous', [groot], True, 'anonymous'),
    guest(b'ftp', [groot], True, 'ftp'),
    guest(b'ftp', ['--root:%s/ftpbad' % tmp], False, 'guest root writable by others'),
    guest(b'ftp', ['--root:%s/ftpgrp' % tmp], False, 'guest root writable by its group'),
    guest(b'anonymous', ['--root:/'], False, 'guest root "/"'),
    guest(b'anonymous', [groot, '--anonymous:off'], False, '--anonymous:off'),
)
for f in ('wtmp', 'ixsd.db'):
    check(b'example.org' not in open('%s/%s' % (tmp, f), 'rb').read(), 'the address is in ' + f)
if os.path.exists(tmp + '/x.log'):
    check(b'example.org' not in open(tmp + '/x.log', 'rb').read(), 'the address is in the transfer log')
if log:
    check(log.wait_for('login: anonymous %s' % host), 'syslog of a guest: %r' % log.lines)
    t = log.text()
    check('example.org' not in t, 'the address is in the system log')
    check(PW.decode().strip() not in t and 'wrong' not in t, 'a password is in the system log')
    check('login: user -f root' not in t and 'login: user nobody x' not in t,
          'a name that is no plain name was looked up')
    check('login: %sb login forbidden by ftpusers file: %s' % (B, host) in t, 'syslog of ftpusers: %r' % t)
    check('login: invalid shell /usr/sbin/nologin for %sc %s' % (B, host) in t, 'syslog of the shell')
else:
    print('SKIP (system log): no private mount namespace here')

for f in fails:
    print('FAIL:', f)
sys.exit(1 if fails else 0)
PY
}

# inetutils-telnet in tmux: a real login, the password unseen, the logout.
telnet_tmux() {
  local port spid tm i
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  socat TCP-LISTEN:"$port",bind=127.0.0.1,reuseaddr \
    "EXEC:$XAMBER -A --dbfile=$XB_TMP/t.db --wtmpfile=$XB_TMP/wtmp --userfile=$XB_TMP/fu --timeout=60,nofork" \
    2>/dev/null &
  spid=$!
  wait_for 10 eval 'ss -Hltn "sport = :$port" | grep -q .'
  tm=(tmux -L "xbl$$" -f /dev/null)
  "${tm[@]}" new-session -d -x 100 -y 30 "inetutils-telnet 127.0.0.1 $port; sleep 60"
  waitfor() {
    local text=$1
    wait_for 15 eval '"${tm[@]}" capture-pane -p | grep -qF -- "$text"' && return 0
    echo "FAIL: telnet in tmux: no \"$1\":"; "${tm[@]}" capture-pane -p; return 1
  }
  local ok=1
  waitfor "Username:" && "${tm[@]}" send-keys -l "${B}a" && "${tm[@]}" send-keys Enter &&
    waitfor "Password:" && "${tm[@]}" send-keys -l "$PW" && "${tm[@]}" send-keys Enter &&
    waitfor "User ${B}a logged in." && waitfor "($XB_TMP/home-${B}a/) IXSD>" &&
    "${tm[@]}" send-keys -l 'echo \v(userid) \v(home)' && "${tm[@]}" send-keys Enter &&
    waitfor "${B}a $XB_TMP/home-${B}a/" && "${tm[@]}" send-keys -l exit && "${tm[@]}" send-keys Enter &&
    waitfor "Connection closed" || ok=
  "${tm[@]}" capture-pane -p | grep -qF -- "Pw -x" && { echo "FAIL: the password was shown"; ok=; }
  "${tm[@]}" kill-server 2>/dev/null
  kill "$spid" 2>/dev/null
  wait "$spid" 2>/dev/null
  [ -n "$ok" ]
}

# The system log is caught at /dev/log in a mount namespace of this test's
# own: /dev gets an overlay there, so that nothing outside sees the socket.
mkdir -p "$XB_TMP/devup" "$XB_TMP/devwork"
if unshare -m true 2>/dev/null; then
  export -f run
  export XAMBER XB_TMP XB_TESTLIB B PW GUESTROOT
  unshare -m bash -c "if mount -t overlay overlay -o lowerdir=/dev,upperdir=$XB_TMP/devup,workdir=$XB_TMP/devwork /dev; then run 1; else run 0; fi" ||
    fail "see above"
else
  run 0 || fail "see above"
fi
if command -v tmux >/dev/null && command -v inetutils-telnet >/dev/null && command -v socat >/dev/null; then
  telnet_tmux || fail "see above"
else
  echo "SKIP (telnet in tmux): tmux, inetutils-telnet or socat is missing"
fi
exit 0

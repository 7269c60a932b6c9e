"""A scripted Telnet peer for the end-to-end tests.

Peer wraps a connected socket: it records every byte received, splits the
stream into Telnet commands and data, and answers by a small policy:
requests (WILL, DO) for the options in `agree` are agreed, others refused;
refusals are never answered; TERMINAL-TYPE SEND, NEW-ENVIRONMENT SEND and
DO NAWS get the values given; with asks, a server's SEND requests follow
the client's WILL TERMINAL-TYPE and WILL NEW-ENVIRONMENT. Everything it
sent is recorded too.
"""
import socket
import time

from xbtime import secs as _secs, until as _until

IAC, DONT, DO, WONT, WILL, SB, SE, AYT = 255, 254, 253, 252, 251, 250, 240, 246


class Peer:
    def __init__(self, sock, agree=(), ttype=None, naws=None, env=None, answer=True, asks=False):
        self.s = sock
        self.agree = set(agree)
        self.ttype = ttype
        self.naws = naws
        self.env = env or {}
        self.answer = answer
        self.asks = asks            # a server asking for TERMINAL-TYPE and USER
        self.raw = bytearray()      # every byte received
        self.data = bytearray()     # the data bytes among them
        self.events = []            # ('WILL', 24), ('SB', 24, b'...'), ('CMD', 246)
        self.sent = bytearray()
        self.pend = bytearray()     # received, not yet parsed
        self.mine = set()           # our requests not yet answered
        self.eof = False

    def send(self, b):
        b = bytes(b)
        self.sent += b
        try:
            self.s.sendall(b)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the other end has gone; its end shows in pump()

    def request(self, cmd, opt):
        self.mine.add((cmd, opt))
        self.send(bytes([IAC, cmd, opt]))

    def sb(self, opt, body):
        self.send(bytes([IAC, SB, opt]) + bytes(body).replace(b'\xff', b'\xff\xff') + bytes([IAC, SE]))

    def _answer(self, cmd, opt):
        if not self.answer:
            return
        want = {WILL: DO, DO: WILL}.get(cmd)
        if want is None:
            return
        if (want, opt) in self.mine:        # the answer to our own request
            self.mine.discard((want, opt))
            return
        if opt in self.agree:
            self.send(bytes([IAC, want, opt]))
            if cmd == DO and opt == 31 and self.naws:
                w, h = self.naws
                self.sb(31, bytes([w >> 8, w & 255, h >> 8, h & 255]))
            # As server: once the client will, ask for its type and user.
            if cmd == WILL and opt == 24 and self.asks:
                self.sb(24, b'\x01')
            if cmd == WILL and opt == 39 and self.asks:
                self.sb(39, b'\x01\x00USER')
        else:
            self.send(bytes([IAC, {DO: WONT, WILL: DONT}[cmd], opt]))

    def _subneg(self, opt, body):
        if not self.answer:
            return
        if opt == 24 and body[:1] == b'\x01' and self.ttype is not None:
            self.sb(24, b'\x00' + self.ttype.encode())
        if opt == 39 and body[:1] == b'\x01':
            reply = b'\x00'
            for k, v in self.env.items():
                reply += b'\x00' + k.encode() + b'\x01' + v.encode()
            self.sb(39, reply)

    def _parse(self):
        p = self.pend
        i = 0
        while i < len(p):
            if p[i] != IAC:
                self.data.append(p[i])
                i += 1
                continue
            if i + 1 >= len(p):
                break
            c = p[i + 1]
            if c == IAC:
                self.data.append(IAC)
                i += 2
            elif c in (WILL, WONT, DO, DONT):
                if i + 2 >= len(p):
                    break
                name = {WILL: 'WILL', WONT: 'WONT', DO: 'DO', DONT: 'DONT'}[c]
                self.events.append((name, p[i + 2]))
                if c in (WONT, DONT):
                    self.mine.discard(({WONT: DO, DONT: WILL}[c], p[i + 2]))
                self._answer(c, p[i + 2])
                i += 3
            elif c == SB:
                j = i + 3
                body = bytearray()
                done = False
                while j + 1 < len(p):
                    if p[j] == IAC and p[j + 1] == SE:
                        done = True
                        break
                    if p[j] == IAC and p[j + 1] == IAC:
                        body.append(IAC)
                        j += 2
                        continue
                    body.append(p[j])
                    j += 1
                if not done or i + 2 >= len(p):
                    break
                self.events.append(('SB', p[i + 2], bytes(body)))
                self._subneg(p[i + 2], bytes(body))
                i = j + 2
            else:
                self.events.append(('CMD', c))
                i += 2
        del p[:i]

    def readonce(self, secs):
        """One read, waiting at most secs seconds; False when nothing came
        (or the peer closed)."""
        self.s.settimeout(max(secs, 0.001))
        try:
            b = self.s.recv(65536)
        except socket.timeout:
            return False
        except ConnectionResetError:
            b = b''
        if not b:
            self.eof = True
            return False
        self.raw += b
        self.pend += b
        self._parse()
        return True

    def pump(self, secs):
        """Reads for at most secs seconds (until the peer closes)."""
        end = time.time() + secs
        while not self.eof:
            left = end - time.time()
            if left <= 0 or not self.readonce(left):
                return

    def until(self, pred, secs=20):
        """Reads until pred(self) holds; False when it never did."""
        end = time.time() + _secs(secs)
        while not pred(self):
            if self.eof or time.time() >= end:
                return pred(self)
            self.pump(min(0.2, end - time.time()))
        return True

    def quiet(self, secs):
        """Reads until nothing came for secs seconds; the bytes that came."""
        n = len(self.raw)
        start = n
        while True:
            self.pump(secs)
            if len(self.raw) == n or self.eof:
                return bytes(self.raw[start:])
            n = len(self.raw)


def connect(port, **kw):
    s = socket.create_connection(('127.0.0.1', port), timeout=_secs(20))
    return Peer(s, **kw)


def hexs(b):
    return ' '.join('%02x' % c for c in b)


# ---- Services under a super-server ----

import os
import subprocess


def free_port():
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    port = s.getsockname()[1]
    s.close()
    return port


def listening(port):
    out = subprocess.run(['ss', '-Hltn', 'sport = :%d' % port], capture_output=True, text=True).stdout
    return bool(out.strip())


def _start(argv_for_port):
    """Starts a listener on a free port (tried again when it is taken);
    the process and the port once it listens."""
    for _ in range(5):
        port = free_port()
        p = subprocess.Popen(argv_for_port(port), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if _until(lambda: listening(port) or p.poll() is not None, 5, 0.025) and p.poll() is None:
            return p, port
        p.kill()
        p.wait()
    raise RuntimeError('no listener')


def socat_service(cmd):
    """socat accepting on 127.0.0.1, running cmd on each connection with the
    socket as its standard input and output."""
    return _start(lambda port: ['socat', 'TCP-LISTEN:%d,bind=127.0.0.1,reuseaddr,fork' % port,
                                'EXEC:%s,nofork' % cmd])


def inetd_service(tmp, prog, args):
    """openbsd-inetd in the foreground with one service line."""
    conf = os.path.join(tmp, 'inetd.conf')

    def argv(port):
        with open(conf, 'w') as f:
            f.write('127.0.0.1:%d stream tcp nowait root %s %s\n' % (port, prog, args))
        return ['/usr/sbin/inetd', '-d', conf]
    return _start(argv)


def stop(p):
    p.terminate()
    try:
        p.wait(timeout=5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()


def listener():
    """A listening socket on 127.0.0.1 and its port."""
    s = socket.socket()
    s.bind(('127.0.0.1', 0))
    s.listen(4)
    return s, s.getsockname()[1]


def accept(ls, secs=20, **kw):
    ls.settimeout(_secs(secs))
    c, _ = ls.accept()
    return Peer(c, **kw)


def wait_listening(port, secs=20):
    return _until(lambda: listening(port), secs)

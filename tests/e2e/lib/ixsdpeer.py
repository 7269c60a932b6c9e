"""Helpers for the Internet-service tests: the service on a loopback
connection of its own (so that its exit status can be seen), a Telnet
client that logs in, and a system-log listener.

    proc, p = direct(xamber, tmp, ['-A', '--timeout:20'])
    p.until(at(b'Username: '))
"""
import os
import socket
import subprocess
import threading
import time

import tnpeer as T
from xbtime import secs as _secs, until as _until

PROMPT = b'Username: '
AGREE = {1, 3, 24, 31, 39}


def direct(xamber, cwd, args, **kw):
    """Runs the service with the server end of a fresh 127.0.0.1 connection
    as its standard input and output; the process and the client's Peer."""
    kw.setdefault('agree', AGREE)
    kw.setdefault('ttype', 'XTERM')
    kw.setdefault('naws', (80, 24))
    kw.setdefault('env', {})
    ls, port = T.listener()
    c = socket.create_connection(('127.0.0.1', port), timeout=_secs(20))
    a, _ = ls.accept()
    ls.close()
    proc = subprocess.Popen([xamber] + list(args), stdin=a, stdout=a, stderr=subprocess.DEVNULL,
                            cwd=cwd, close_fds=True)
    a.close()
    return proc, T.Peer(c, **kw)


def at(text):
    """A predicate for Peer.until: the data so far ends with text."""
    return lambda q: bytes(q.data).endswith(text)


def has(text, start=0):
    return lambda q: text in bytes(q.data)[start:]


def answer(p, line, prompt, secs=20):
    """Waits for prompt at the end of the data, then types line and CR LF.
    False when the prompt never came."""
    if not p.until(lambda q: q.eof or bytes(q.data).endswith(prompt), secs) or p.eof:
        return False
    p.send(line + b'\r\n')
    return True


def status(proc, secs=20):
    try:
        return proc.wait(timeout=_secs(secs))
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return 'still running'


class Syslog:
    """A Unix-datagram listener at path that keeps every message."""

    def __init__(self, path='/dev/log'):
        self.lines = []
        self.s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        try:
            os.unlink(path)
        except FileNotFoundError:
            pass
        self.s.bind(path)
        self.s.settimeout(0.2)
        self.stop = False
        self.t = threading.Thread(target=self._run, daemon=True)
        self.t.start()

    def _run(self):
        while not self.stop:
            try:
                self.lines.append(self.s.recv(65536).decode('latin-1'))
            except socket.timeout:
                pass
            except OSError:
                return

    def text(self):
        return '\n'.join(self.lines)

    def wait_for(self, text, secs=5):
        return _until(lambda: text in self.text(), secs)


def parallel(*fns):
    """Runs the case functions at once; the failures they return, in order."""
    out = [None] * len(fns)

    def run(i, f):
        try:
            out[i] = f() or []
        except Exception as e:  # a broken case is a failure, not a crash
            out[i] = ['%s: %r' % (getattr(f, '__name__', 'case'), e)]
    ts = [threading.Thread(target=run, args=(i, f)) for i, f in enumerate(fns)]
    for t in ts:
        t.start()
    for t in ts:
        t.join()
    return [x for r in out for x in r]

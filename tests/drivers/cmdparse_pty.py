"""Runs the field-parser driver on a pseudo-terminal, types keys and reads
what the editor echoes. Used by tests/e2e/cmdparse_*.sh.

A case is (keys, [expected, ...]): the keys are typed one after another
(with a short pause between characters, as a person would), then each
expected pattern (a bytes regex) must appear in the output in that order
before the next prompt is awaited."""
import os
import pty
import re
import select
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "lib"))
from xbtime import secs  # noqa: E402

PROMPT = rb"\rDrv> "


class Term:
    def __init__(self, drv, *args):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.execv(drv, [drv] + list(args))
        self.buf = b""
        self.seen = b""

    def read(self, t):
        end = time.time() + t
        while True:
            r, _, _ = select.select([self.fd], [], [], max(0.0, end - time.time()))
            if not r:
                return
            try:
                d = os.read(self.fd, 4096)
            except OSError:
                return
            if not d:
                return
            self.buf += d
            self.seen += d

    def expect(self, pat, t=10):
        rx = re.compile(pat if isinstance(pat, bytes) else pat.encode())
        end = time.time() + secs(t)
        while True:
            m = rx.search(self.buf)
            if m:
                self.buf = self.buf[m.end():]
                return m
            if time.time() >= end:
                raise AssertionError("waited for %r, screen ends with %r" % (pat, self.buf[-600:]))
            self.read(0.05)

    def type(self, keys, pause=0.01):
        if isinstance(keys, str):
            keys = keys.encode("latin-1")
        for i in range(len(keys)):
            os.write(self.fd, keys[i:i + 1])
            time.sleep(pause)

    def close(self):
        os.close(self.fd)
        _, st = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(st)


def run(drv, args, cases, name):
    """Runs the cases in one driver; exits 1 on the first failure."""
    t = Term(drv, *args)
    try:
        t.expect(PROMPT)
        for keys, pats in cases:
            t.buf = b""
            t.type(keys)
            m = None
            for p in pats:
                m = t.expect(p)
            if m and m.group(0) == b"[BYE]":
                break
            if keys.endswith("\r") or keys.endswith("\n"):
                t.expect(PROMPT)
    except AssertionError as e:
        print("FAIL %s: keys %r: %s" % (name, keys, e), file=sys.stderr)
        sys.exit(1)
    return t

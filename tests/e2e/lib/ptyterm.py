"""A program on a pseudo-terminal of its own, run as a user at a terminal
runs it: the Python parts of the end-to-end tests and the drivers in
tests/drivers start it, type at it and read its screen through Term.

    t = Term([xamber, "-Y"], pause=0.005)
    t.expect(rb"Xamber>")       # what came, up to the end of the match
    t.type("echo hi\\r")
    t.wait()                    # its exit status, once it ends

Time limits are stretched by XB_TIME_SCALE (xbtime.secs); the pauses
between typed characters are not.
"""
import os
import pty
import re
import select
import signal
import time
import tty

from xbtime import secs


class Term:
    """argv on a new pty: looked up in PATH with search, env added to its
    environment. With hold it waits for go() before it runs, so that the
    terminal's first modes can be read before the program changes them.
    pause is the time between typed characters (0: a string in one write).
    With consume, expect() takes what it matched out of buf; without it buf
    keeps everything, and each expect() looks at all of it. With show (a
    binary stream) expect() writes there what it waited through, and what
    came when it gave up."""

    def __init__(self, argv, env=None, search=False, hold=False, pause=0.0, consume=True,
                 show=None):
        go_r, go_w = os.pipe() if hold else (None, None)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                if hold:
                    os.close(go_w)
                    os.read(go_r, 1)
                if env:
                    os.environ.update(env)
                if search:
                    os.execvp(argv[0], argv)
                else:
                    os.execv(argv[0], argv)
            finally:
                os._exit(127)
        if hold:
            os.close(go_r)
        self.gofd = go_w
        self.pause = pause
        self.consume = consume
        self.show = show
        self.buf = b""      # what came and was not matched yet (all of it without consume)
        self.all = b""      # everything the program wrote
        self.match = None   # the match of the last expect()

    def go(self):
        """Lets a program started with hold run."""
        if self.gofd is not None:
            os.write(self.gofd, b"g")
            os.close(self.gofd)
            self.gofd = None

    def read(self, t):
        """What the program wrote within t seconds: the bytes, None when
        nothing came, b"" once its side of the terminal is closed."""
        r, _, _ = select.select([self.fd], [], [], max(0.0, t))
        if not r:
            return None
        try:
            d = os.read(self.fd, 65536)
        except OSError:
            d = b""
        self.buf += d
        self.all += d
        return d

    def expect(self, pat, t=20):
        """Waits at most t seconds for the regex pat (bytes, or str taken as
        Latin-1) in what came; what came up to the end of the match, of
        pat's type. The match is kept in .match."""
        text = isinstance(pat, str)
        rx = re.compile(pat.encode("latin-1") if text else pat)
        end = time.time() + secs(t)
        while True:
            m = rx.search(self.buf)
            if m:
                self.match = m
                seen = self.buf[:m.end()]
                if self.consume:
                    self.buf = self.buf[m.end():]
                if self.show:
                    self.show.write(seen)
                    self.show.flush()
                return seen.decode("latin-1") if text else seen
            why = None
            if time.time() > end:
                why = "waited for %r" % pat
            elif self.read(0.05) == b"":
                why = "the program ended while waiting for %r" % pat
            if why:
                if self.show:
                    self.show.write(self.buf)
                    self.show.flush()
                raise AssertionError("%s; the screen ends %r" % (why, self.buf[-600:]))

    def type(self, keys, pause=None):
        """Types keys (str as Latin-1, or bytes), a character at a time with
        the pause between them, as the line editor reads what is typed."""
        if isinstance(keys, str):
            keys = keys.encode("latin-1")
        pause = self.pause if pause is None else pause
        if not pause:
            while keys:
                keys = keys[os.write(self.fd, keys):]
            return
        for i in range(len(keys)):
            os.write(self.fd, keys[i:i + 1])
            time.sleep(pause)

    def status(self, flags=0, t=30):
        """waitpid with flags, for at most t seconds, reading the screen
        meanwhile: the raw status, or None when nothing happened in time."""
        end = time.time() + secs(t)
        while True:
            pid, st = os.waitpid(self.pid, flags | os.WNOHANG)
            if pid:
                return st
            if time.time() > end:
                return None
            self.read(0.05)

    def wait(self, t=30):
        """The exit status once the program ends, with all it wrote read;
        one that does not end in t seconds is killed and fails."""
        st = self.status(0, t)
        if st is None:
            self.kill()
            raise AssertionError("the program did not end; the screen ends %r" % self.buf[-600:])
        while self.read(0.05):
            pass
        return os.waitstatus_to_exitcode(st)

    def close(self):
        """Closes the terminal (the program gets a hang-up); its exit status."""
        os.close(self.fd)
        _, st = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(st)

    def kill(self):
        """Ends the program at once (it may have ended already)."""
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (OSError, ChildProcessError):
            pass


class Line:
    """A line for the program: the slave of a raw pty pair (its name in
    .name), this end its master; what came from the program in .got."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        tty.setraw(self.master)
        self.name = os.ttyname(self.slave)
        self.got = b""

    def read(self, t):
        """What came within t seconds (b"" for nothing)."""
        r, _, _ = select.select([self.master], [], [], max(0.0, t))
        if not r:
            return b""
        try:
            d = os.read(self.master, 65536)
        except OSError:
            return b""
        self.got += d
        return d

    def until(self, n, t=15):
        """Reads until n bytes have come in all, for at most t seconds."""
        end = time.time() + secs(t)
        while len(self.got) < n and time.time() < end:
            self.read(0.05)
        return self.got

    def write(self, b):
        b = b.encode() if isinstance(b, str) else b
        while b:
            b = b[os.write(self.master, b[:4096]):]

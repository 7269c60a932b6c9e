"""A modem for the dialer's tests, on one end of a pty pair.

Modem(path, scenario) answers AT commands from a scenario table and logs
every command it gets, with the time it came, in .log: (time, text). The
escape sequence "+++" is logged as the text "+++" with the silence before
and after it (.guards). The scenario is a dict:

  numeric   answer "0\\r" instead of "\\r\\nOK\\r\\n"
  silent    answer nothing at all
  dial      what to answer the dial command (a list of (delay, text));
            nothing when the list is empty
  answer    the same for the autoanswer command (ATS0=1)
  v25bis    a V.25bis dialer: "VAL" every half second until the first
            byte comes, the dial command is CRN..., answered by dial

Also Term, an xamber on a pty of its own, and pair(), a socat pty pair.
"""
import atexit, os, re, select, signal, subprocess, threading, time, tty
import ptyterm
from xbtime import secs, until

# What a failed check leaves running is ended with the test.
_children = []


@atexit.register
def _cleanup():
    for kind, x in _children:
        try:
            if kind == "popen":
                x.kill()
                x.wait()
            else:
                os.kill(x, signal.SIGKILL)
                os.waitpid(x, 0)
        except (OSError, ChildProcessError):
            pass


class Modem(threading.Thread):
    def __init__(self, path, scenario=None):
        super().__init__(daemon=True)
        self.sc = scenario or {}
        self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.fd)
        self.log = []      # (time, command text)
        self.guards = []   # (before, after) silences of each "+++"
        self.stopped = False
        self.lock = threading.Lock()
        self.start()

    def send(self, text, delay=0):
        if delay:
            time.sleep(delay)
        try:
            os.write(self.fd, text.encode("latin-1"))
        except OSError:
            pass

    def ok(self):
        if self.sc.get("silent"):
            return
        self.send("0\r" if self.sc.get("numeric") else "\r\nOK\r\n")

    def reply(self, items):
        def go():
            for delay, text in items:
                self.send(text, delay)
        threading.Thread(target=go, daemon=True).start()

    def command(self, line):
        with self.lock:
            self.log.append((time.monotonic(), line))
        if self.sc.get("silent"):
            return
        if self.sc.get("v25bis"):
            if line.startswith("CRN"):
                self.reply(self.sc.get("dial", []))
            return
        up = line.upper()
        i = up.find("AT")
        if i < 0:
            return
        cmd = up[i:]
        if cmd.startswith("ATD"):
            if cmd.endswith(";"):
                self.ok()
            else:
                self.reply(self.sc.get("dial", []))
        elif cmd.startswith("ATS0=1") and "answer" in self.sc:
            self.ok()
            self.reply(self.sc["answer"])
        else:
            self.ok()

    def run(self):
        line = b""
        plus = 0
        last = time.monotonic()   # when the last byte came
        plusend = None            # when a "+++" ended, waiting for the next byte
        before = 0.0
        val = self.sc.get("v25bis")
        nextval = time.monotonic()
        while not self.stopped:
            wait = 0.1
            if val:
                wait = max(0.0, min(wait, nextval - time.monotonic()))
            r, _, _ = select.select([self.fd], [], [], wait)
            now = time.monotonic()
            if not r:
                if val and now >= nextval:
                    self.send("VAL\r\n")
                    nextval = now + 0.5
                continue
            try:
                data = os.read(self.fd, 256)
            except OSError:
                return
            if not data:
                return
            val = False
            for b in data:
                if plusend is not None:
                    with self.lock:
                        self.guards.append((before, now - plusend))
                        self.log.append((plusend, "+++"))
                    plusend = None
                if b == ord("+") and not line:
                    if plus == 0:
                        before = now - last
                    plus += 1
                    if plus == 3:
                        plusend = now
                        plus = 0
                    last = now
                    continue
                plus = 0
                last = now
                if b == 13:
                    self.command(line.decode("latin-1"))
                    line = b""
                elif b != 10:
                    line += bytes([b])

    def commands(self):
        """The commands so far; a carriage return alone is no command."""
        with self.lock:
            return [t for _, t in self.log if t]

    def close(self):
        self.stopped = True
        self.join(2)
        try:
            os.close(self.fd)
        except OSError:
            pass


def pair(tmp, tag):
    """A socat pty pair with links tmp/mdmA<tag> and tmp/mdmB<tag>."""
    a = os.path.join(tmp, "mdmA%s" % tag)
    b = os.path.join(tmp, "mdmB%s" % tag)
    p = subprocess.Popen(["socat", "pty,rawer,link=" + a, "pty,rawer,link=" + b],
                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    _children.append(("popen", p))
    if not until(lambda: os.path.exists(a) and os.path.exists(b), 5):
        p.kill()
        raise AssertionError("socat pty pair did not come up")
    return p, a, b


class Term(ptyterm.Term):
    """xamber on a terminal of its own, at its prompt; ended with the test
    should a check fail first."""

    def __init__(self, argv, env=None):
        super().__init__(argv, env=env, pause=0.002)
        _children.append(("pid", self.pid))

    def finish(self, t=20):
        """Waits for the program to end; its exit status."""
        try:
            return self.wait(t)
        finally:
            _children.remove(("pid", self.pid))


PROMPT = r"Xamber>"


class Session:
    """xamber at its prompt with SET LINE on one end of a pair whose other
    end is a Modem with the scenario; CONNECT after dialing is off."""
    count = 0

    def __init__(self, tmp, scenario=None, setup=()):
        Session.count += 1
        self.tmp = tmp
        self.socat, self.a, self.b = pair(tmp, "%d_%d" % (os.getpid(), Session.count))
        self.modem = Modem(self.b, scenario)
        self.t = Term([os.environ["XAMBER"], "-Y"], env={"HOME": tmp})
        self.t.expect(PROMPT)
        for c in ["set line " + self.a, "set speed 38400", "set dial connect off"] + list(setup):
            self.do(c)

    def do(self, cmd, t=90):
        """Types a command; what it printed up to the next prompt."""
        self.t.type(cmd + "\r")
        return self.t.expect(PROMPT, t)

    def value(self, var):
        out = self.do("echo <\\v(%s)>" % var)
        return re.findall(r"<([^<>]*)>", out)[-1]

    def status(self):
        return int(self.value("dialstatus"))

    def close(self):
        self.do("set modem hangup-method rs232-signal")
        self.t.type("exit\r")
        end = time.time() + secs(20)
        while time.time() < end:
            pid, _ = os.waitpid(self.t.pid, os.WNOHANG)
            if pid:
                break
            if b"OK to exit?" in self.t.buf:
                self.t.buf = b""
                self.t.type("yes\r")
            self.t.read(0.05)
        else:
            os.kill(self.t.pid, signal.SIGKILL)
            os.waitpid(self.t.pid, 0)
        _children.remove(("pid", self.t.pid))
        self.modem.close()
        self.socat.kill()
        self.socat.wait()
        _children.remove(("popen", self.socat))
        for link in (self.a, self.b):
            try:
                os.unlink("/var/lock/LCK.." + os.path.basename(link))
            except OSError:
                pass

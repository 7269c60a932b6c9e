"""TRANSMIT over a pseudo-terminal pair: the program runs on a console pty
of its own (so that Ctrl-C can be typed) with the slave of a second pair as
its line; this script is the far end on that pair's master. Used by
tests/e2e/transmit_line.sh:

    python3 transmit_pty.py XAMBER CASE

CASE is one of the functions named case_*; exit 0 passed, 1 failed, 77
skipped (something the case needs is not built yet)."""
import os
import re
import select
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "lib"))
from ptyterm import Line, Term  # noqa: E402

XAMBER = sys.argv[1]
SKIP = 77


def Console(line, commands, env=None):
    """The program on a pty, its commands given with -C."""
    return Term([XAMBER, "-Y", "-l", line, "-C", commands], env=env, consume=False)


def program(commands):
    """Runs commands (then EXIT with the status) with the line attached."""
    line = Line()
    # The line is a pty, whose modem signals cannot be read: it counts as in
    # use, and EXIT would ask first.
    con = Console(line.name, "set exit warning off, " + commands + ", exit \\v(status)")
    return line, con


def echoing_peer(line, con, lines, prompt_delay=0.5, t=20):
    """Echoes each line (ended by CR) and sends the prompt LF prompt_delay
    seconds later; fails when a byte of the next line arrives before its
    prompt went out. Returns the bytes received."""
    end = time.time() + t
    pending = b""
    seen = 0
    while seen < lines and time.time() < end:
        d = line.read(0.05)
        if not d:
            con.read(0)
            continue
        pending += d
        while b"\r" in pending and seen < lines:
            cut = pending.index(b"\r") + 1
            one, pending = pending[:cut], pending[cut:]
            if pending:
                raise AssertionError("%r came before the prompt for %r" % (pending, one))
            line.write(one)
            quiet_until = time.time() + prompt_delay
            while time.time() < quiet_until:
                extra = line.read(max(0.0, quiet_until - time.time()))
                if extra:
                    raise AssertionError("%r came before the prompt for %r" % (extra, one))
            line.write(b"\n")
            seen += 1
    return line.got


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def have_set():
    """SET TRANSMIT is built (the case needs SET commands)."""
    import subprocess
    r = subprocess.run([XAMBER, "-Y", "-C", "set transmit echo on, exit \\v(status)"],
                       capture_output=True, timeout=20)
    return r.returncode == 0 and b"not available yet" not in r.stdout + r.stderr


def case_text_lines():
    """CR LF and LF line ends both go out as one CR, each line after the
    far end's prompt, and the program succeeds."""
    write("text.txt", b"one\r\ntwo\n")
    line, con = program("transmit text.txt")
    got = echoing_peer(line, con, 2)
    st = con.wait()
    assert got == b"one\rtwo\r", got
    assert st == 0, (st, con.buf)
    assert b"one" in con.buf and b"two" in con.buf, con.buf   # the echo was shown


def case_binary():
    """/binary sends every byte value unchanged."""
    data = bytes(range(256)) * 2
    write("bin.dat", data)
    line, con = program("transmit /binary bin.dat")
    end = time.time() + 20
    while len(line.got) < len(data) and time.time() < end:
        line.read(0.1)
        con.read(0)
    st = con.wait()
    while line.read(0.1):
        pass
    assert line.got == data, (len(line.got), line.got[:40])
    assert st == 0, (st, con.buf)


def case_no_prompt():
    """A far end that never prompts: "?Timeout" and failure."""
    write("two.txt", b"first\nsecond\n")
    line, con = program("transmit two.txt")
    st = con.wait()
    assert st != 0, con.buf
    assert b"?Timeout" in con.buf, con.buf
    assert not line.got.startswith(b"first\rsecond"), line.got


def case_nowait():
    """/nowait: no prompt is awaited."""
    write("two.txt", b"first\nsecond\n")
    line, con = program("transmit /nowait two.txt")
    st = con.wait()
    while line.read(0.1):
        pass
    assert st == 0, con.buf
    assert line.got == b"first\rsecond\r", line.got


def case_pipe():
    """/pipe: a command's output is sent."""
    line, con = program("transmit /nowait /pipe echo piped text")
    st = con.wait()
    while line.read(0.1):
        pass
    assert st == 0, con.buf
    assert line.got == b"piped text\r", line.got


def case_interrupt():
    """Ctrl-C while waiting for the prompt: "^C...", failure, the rest of
    the file and the EOF text are not sent."""
    write("many.txt", b"".join(b"line %d\n" % i for i in range(50)))
    extra = ""
    if have_set():
        extra = "set transmit eof EOFTEXT, set transmit timeout 30, "
    line, con = program(extra + "transmit many.txt")
    end = time.time() + 20
    while b"\r" not in line.got and time.time() < end:
        line.read(0.05)
        con.read(0)
    os.write(con.fd, b"\x03")
    con.expect(rb"\^C\.\.\.")
    st = con.wait()
    while line.read(0.1):
        pass
    assert st != 0, con.buf
    assert line.got == b"line 0\r", line.got
    assert b"EOFTEXT" not in line.got


def case_translate_interrupt():
    """Ctrl-C during a long TRANSLATE: "^C..." and failure."""
    with open("big.in", "wb") as f:
        f.truncate(100 * 1024 * 1024)
    con = Term([XAMBER, "-Y", "-C", "translate big.in euc-jp utf8 big.out, exit \\v(status)"],
               consume=False)
    con.expect(rb"big\.in \(euc-jp\) => big\.out \(utf8\)")
    os.write(con.fd, b"\x03")
    con.expect(rb"\^C\.\.\.")
    st = con.wait()
    size = os.path.getsize("big.out")
    os.unlink("big.in")
    os.unlink("big.out")
    assert st != 0, con.buf
    assert size < 100 * 1024 * 1024, size


def case_translate_tty():
    """TRANSLATE without an output file writes to the terminal."""
    write("cafe.txt", b"caf\xe9 ok\n")
    con = Term([XAMBER, "-Y", "-C", "translate cafe.txt latin1-iso utf8, exit \\v(status)"],
               consume=False)
    con.expect(rb"caf\xc3\xa9 ok")
    assert con.wait() == 0, con.buf
    assert b"cafe.txt (latin1-iso) => /dev/tty (utf8)" in con.buf, con.buf


def case_ucs2_reversed_mark():
    """A UCS-2 file whose mark is in the other byte order than this
    machine's is read swapped; the mark is not sent."""
    if not have_set():
        return SKIP
    le = sys.byteorder == "little"
    text = "ok\n".encode("utf-16-be" if le else "utf-16-le")
    mark = b"\xFE\xFF" if le else b"\xFF\xFE"
    write("u.txt", mark + text)
    line, con = program("set file character-set ucs2, transmit /nowait u.txt")
    st = con.wait()
    while line.read(0.1):
        pass
    assert st == 0, con.buf
    assert line.got == b"ok\r", line.got


def case_blocks():
    """ECHO OFF and /nowait: the lines go out in writes of 1024 bytes."""
    if not have_set():
        return SKIP
    import shutil, subprocess
    if not shutil.which("strace"):
        return SKIP
    write("big.txt", b"".join(b"%05d abcdefghijklmnopqrstuvwxyz\n" % i for i in range(300)))
    line = Line()
    cmds = "set exit warning off, set transmit echo off, transmit /nowait big.txt, exit \\v(status)"
    con = Term(["strace", "-f", "-qq", "-e", "trace=write", "-o", "strace.out",
                XAMBER, "-Y", "-l", line.name, "-C", cmds], search=True, consume=False)
    end = time.time() + 30
    want = 300 * 33
    while len(line.got) < want and time.time() < end:
        line.read(0.1)
        con.read(0)
    st = con.wait()
    assert st == 0, con.buf
    assert len(line.got) == want, len(line.got)
    sizes = [int(m) for m in re.findall(rb"write\(\d+, .*\) = (\d+)", open("strace.out", "rb").read())
             if int(m) >= 1000]
    assert sizes.count(1024) == want // 1024, sizes


def case_fill():
    """FILL 32: an empty line goes out as a blank and CR."""
    if not have_set():
        return SKIP
    write("gap.txt", b"a\n\nb\n")
    line, con = program("set transmit fill 32, transmit /nowait gap.txt")
    st = con.wait()
    while line.read(0.1):
        pass
    assert st == 0, con.buf
    assert line.got == b"a\r \rb\r", line.got


def case_latin1_to_cp850():
    """A Latin-1 file to a far end that uses code page 850, line ends CR."""
    if not have_set():
        return SKIP
    import subprocess
    nm = subprocess.run(["nm", "-C", XAMBER], capture_output=True).stdout
    if b" u_cp850(" not in nm or b" W u_cp850(" in nm:
        return SKIP
    data = bytes(range(0x20, 0x7F)) + b"\n" + bytes(range(0xA0, 0x100)) + b"\n"
    write("l1.txt", data)
    want = subprocess.run("iconv -f ISO-8859-1 -t IBM850 l1.txt | tr '\\n' '\\r'", shell=True,
                          capture_output=True).stdout
    line, con = program("set file character-set latin1-iso, set terminal character-set cp850, "
                        "transmit /nowait l1.txt")
    st = con.wait()
    while line.read(0.1):
        pass
    assert st == 0, con.buf
    assert line.got == want, (line.got, want)


def case_transparent():
    """A transparent terminal set: /text sends the file's bytes as they
    are, line ends aside; /transparent does so whatever the sets."""
    if not have_set():
        return SKIP
    data = bytes(range(0xA0, 0x100)) + b"\n"
    write("raw.txt", data)
    for cmds in ("set file character-set latin1-iso, set terminal character-set transparent, "
                 "transmit /text /nowait raw.txt",
                 "set file character-set latin1-iso, set terminal character-set cp850, "
                 "transmit /transparent /nowait raw.txt"):
        line, con = program(cmds)
        st = con.wait()
        while line.read(0.1):
            pass
        assert st == 0, con.buf
        assert line.got == data[:-1] + b"\r", (cmds, line.got)


def have(commands):
    """The commands run without a "not available yet"."""
    import subprocess
    r = subprocess.run([XAMBER, "-Y", "-C", commands + ", exit"], capture_output=True, timeout=20)
    return b"not available yet" not in r.stdout + r.stderr


class TelnetPeer:
    """A Telnet server on 127.0.0.1 that refuses every option but those of
    agree, which it asks for both ways as soon as the client is there, and
    keeps the data bytes as they came (IAC IAC stays doubled)."""

    def __init__(self, agree=()):
        import socket
        self.lsn = socket.socket()
        self.lsn.bind(("127.0.0.1", 0))
        self.lsn.listen(1)
        self.port = self.lsn.getsockname()[1]
        self.agree = set(agree)
        self.conn = None
        self.data = b""
        self.raw = b""

    def poll(self, t):
        if not self.conn:
            r, _, _ = select.select([self.lsn], [], [], t)
            if r:
                self.conn, _ = self.lsn.accept()
                for opt in self.agree:
                    self.conn.send(bytes([255, 253, opt, 255, 251, opt]))
            return
        r, _, _ = select.select([self.conn], [], [], t)
        if not r:
            return
        d = self.conn.recv(4096)
        self.raw += d
        i = 0
        while i < len(d):
            c = d[i]
            if c == 255 and i + 1 < len(d) and d[i + 1] in (251, 252, 253, 254) and i + 2 < len(d):
                verb, opt = d[i + 1], d[i + 2]
                answer = {251: 254, 253: 252}.get(verb)
                if answer and opt not in self.agree:  # agreed: asked already
                    self.conn.send(bytes([255, answer, opt]))
                i += 3
                continue
            if c == 255 and i + 1 < len(d) and d[i + 1] == 250:
                j = d.find(bytes([255, 240]), i)
                i = j + 2 if j >= 0 else len(d)
                continue
            if c == 255 and i + 1 < len(d) and d[i + 1] == 255:
                self.data += bytes([255, 255])
                i += 2
                continue
            self.data += bytes([c])
            i += 1


def telnet_run(peer, commands, want, t=20):
    con = Term([XAMBER, "-Y", "-C", "set exit warning off, set host 127.0.0.1 %d /telnet, %s, "
                "exit \\v(status)" % (peer.port, commands)], consume=False)
    end = time.time() + t
    while time.time() < end and not peer.data.endswith(want):
        peer.poll(0.05)
        con.read(0)
    st = con.wait()
    return st, con


def case_telnet():
    """On a Telnet connection: IAC doubled in binary mode, and each NVT
    newline mode's line end (CR, CR NUL, CR LF, LF alone)."""
    if not have("set host") or not have_set() or not have("set telnet newline-mode nvt cr"):
        return SKIP
    write("iac.dat", b"A\xffB")
    peer = TelnetPeer()
    st, con = telnet_run(peer, "transmit /binary iac.dat", b"A\xff\xffB")
    assert st == 0 and peer.data.endswith(b"A\xff\xffB"), (st, peer.data, con.buf)
    write("nl.txt", b"a\n")
    for mode, end in (("cr", b"a\r"), ("cr-nul", b"a\r\0"), ("cr-lf", b"a\r\n"), ("lf", b"a\n")):
        peer = TelnetPeer()
        st, con = telnet_run(peer, "set telnet newline-mode nvt %s, transmit /nowait nl.txt" % mode, end)
        assert st == 0 and peer.data == end, (mode, st, peer.data, con.buf)


def case_telnet_binary():
    """With BINARY agreed both ways a line ends as a typed Return does on
    that connection: by the binary newline mode (CR alone unless set), not
    by the NVT one."""
    if not have("set telnet newline-mode binary-mode cr-lf"):
        return SKIP
    write("two.txt", b"one\ntwo\n")
    for mode, end in (("", b"one\rtwo\r"), ("cr-lf", b"one\r\ntwo\r\n"), ("cr-nul", b"one\r\0two\r\0")):
        peer = TelnetPeer(agree=(0,))
        cmds = "transmit /nowait two.txt"
        if mode:
            cmds = "set telnet newline-mode binary-mode %s, %s" % (mode, cmds)
        st, con = telnet_run(peer, cmds, end)
        assert st == 0 and peer.data == end, (mode, st, peer.data, con.buf)


def main():
    name = sys.argv[2]
    fn = globals().get("case_" + name)
    if not fn:
        print("no case", name)
        return 2
    try:
        r = fn()
    except AssertionError as e:
        print("FAIL %s: %s" % (name, e))
        return 1
    if r == SKIP:
        print("skipped %s" % name)
        return SKIP
    return 0


sys.exit(main())

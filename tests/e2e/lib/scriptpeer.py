#!/usr/bin/env python3
"""The far end of the SCRIPT tests: a host that plays a login.

scriptpeer.py SCENARIO OUT (pty PATH | telnet PORTFILE)

On a pty (one end of a socat pair) or as a Telnet server on 127.0.0.1
(the port written to PORTFILE; Telnet commands are parsed out of what
comes, and the prompts carry IAC DO TERMINAL-TYPE inside them), it plays
SCENARIO and writes every data byte received to OUT, one line each:
"seconds hex". Scenarios:
  login    "ready>" every 0.3 s until "go\\r" comes (so that the login
           starts only once the script runs, and nothing of it is taken in
           as input that was waiting); then a banner with noise (8-bit
           bytes, runs of CR), "log" and "in: " in two writes 0.4 s apart;
           after "bob\\r", 2 s later, "Password:"; after "secret\\r",
           "welcome-bob"
  extracr  as login, but "Password:" only after one more CR
  quiet    says nothing
  prompts  "go>" every 0.3 s
Every scenario ends by itself (at most 30 s).
"""
import os
import sys
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xbtime import secs as _secs  # noqa: E402

scenario, out, kind, where = sys.argv[1:5]
T0 = time.time()
rec = open(out, "w")
data = bytearray()
IAC, DO, TTYPE = 255, 253, 24

if kind == "pty":
    fd = os.open(where, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd)

    def send(b, prompt=False):
        os.write(fd, b)

    def pump(secs):
        import select
        r, _, _ = select.select([fd], [], [], secs)
        if r:
            try:
                b = os.read(fd, 4096)
            except OSError:
                b = b""
            note(b)
else:
    import socket
    import tnpeer
    srv = socket.socket()
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(1)
    srv.settimeout(_secs(30))
    with open(where + ".tmp", "w") as f:
        f.write(str(srv.getsockname()[1]))
    os.rename(where + ".tmp", where)
    c, _ = srv.accept()
    peer = tnpeer.Peer(c, agree=(3,), ttype="xterm")
    seen = 0

    def send(b, prompt=False):
        if prompt and len(b) > 2:
            b = b[:2] + bytes([IAC, DO, TTYPE]) + b[2:]
        peer.send(b)

    def pump(secs):
        global seen
        peer.pump(secs)
        note(bytes(peer.data[seen:]))
        seen = len(peer.data)


def note(b):
    for x in b:
        rec.write("%.3f %02x\n" % (time.time() - T0, x))
    rec.flush()
    data.extend(b)


def waitfor(pat, secs, start=0):
    """Reads until pat is in the data from start on; its end, or -1."""
    end = time.time() + secs
    while True:
        i = data.find(pat, start)
        if i >= 0:
            return i + len(pat)
        if time.time() >= end:
            return -1
        pump(min(0.1, end - time.time()))


def hold(secs):
    end = time.time() + secs
    while time.time() < end:
        pump(end - time.time())


if scenario in ("login", "extracr"):
    end = time.time() + _secs(20)
    while waitfor(b"go\r", 0.3) < 0 and time.time() < end:
        send(b"ready>")
    send(b"Welcome to the test host\r\r\r\n\xe9\xfc\x80\xff noise\r\r\n")
    send(b"log")
    hold(0.4)
    send(b"in: ", prompt=True)
    at = waitfor(b"bob\r", _secs(20))
    if at >= 0 and scenario == "extracr":
        at = waitfor(b"\r", _secs(20), at)
    if at >= 0:
        hold(2)
        send(b"Password:", prompt=True)
        if waitfor(b"secret\r", _secs(20), at) >= 0:
            send(b"\r\nwelcome-bob\r\n")
    hold(1)
elif scenario == "quiet":
    hold(10)
elif scenario == "prompts":
    end = time.time() + _secs(15)
    while time.time() < end:
        send(b"go>")
        hold(0.3)
        if data.endswith(b"\x04"):
            break
    hold(0.5)
rec.close()

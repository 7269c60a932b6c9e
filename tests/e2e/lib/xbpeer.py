"""A scripted protocol peer for transfer tests: short packets with the
one-character block check, no repeat counts, no windows.

    peer = Peer("/path/to/pty")
    peer.send("S", peer.sinit())
    typ, seq, data = peer.recv()
"""
import os
import select
import termios
import time
import tty

from xbtime import secs as _secs


def tochar(n):
    return chr(n + 32)


def unchar(c):
    return ord(c) - 32


def chk1(s):
    t = sum(s.encode("latin-1")) & 0xFFFF
    return tochar((t + ((t & 192) >> 6)) & 63)


def encode(data):
    """Control and '#' prefixing of a data field (no 8th-bit prefix)."""
    out = []
    for ch in data:
        b = ord(ch)
        c7 = b & 127
        if c7 < 32 or c7 == 127:
            out.append("#" + chr(b ^ 64))
        elif c7 == ord("#"):
            out.append("#" + ch)
        else:
            out.append(ch)
    return "".join(out)


def decode(data):
    out, i = [], 0
    while i < len(data):
        c = data[i]
        if c == "#" and i + 1 < len(data):
            n = data[i + 1]
            o = ord(n)
            if (o & 127) in (ord("#"),):
                out.append(n)
            else:
                out.append(chr(o ^ 64))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def item(letter, value):
    return letter + tochar(len(value)) + value


class Peer:
    def __init__(self, path, timeout=20):
        self.fd = os.open(path, os.O_RDWR | os.O_NOCTTY)
        try:
            tty.setraw(self.fd)
        except termios.error:
            pass
        self.timeout = timeout
        self.buf = b""
        self.seq = 0

    def sinit(self, capas=8):
        # MAXL 94, TIME 5, no padding, EOL CR, QCTL '#', no 8th-bit
        # prefixing, block check 1, no repeats, capabilities.
        return "~% @-#N1 " + tochar(capas)

    def send(self, typ, data="", seq=None):
        if seq is None:
            seq = self.seq
        body = tochar(len(data) + 3) + tochar(seq) + typ + data
        pkt = "\x01" + body + chk1(body) + "\r"
        os.write(self.fd, pkt.encode("latin-1"))

    def recv(self, timeout=None):
        """The next good packet: (type, seq, data)."""
        end = time.time() + _secs(timeout if timeout is not None else self.timeout)
        while True:
            i = self.buf.find(b"\x01")
            if i >= 0:
                self.buf = self.buf[i:]
                if len(self.buf) >= 2:
                    n = self.buf[1] - 32
                    if n >= 3 and len(self.buf) >= n + 2:
                        pkt = self.buf[1:n + 2].decode("latin-1")
                        self.buf = self.buf[n + 2:]
                        if chk1(pkt[:-1]) == pkt[-1]:
                            return pkt[2], unchar(pkt[1]), pkt[3:-1]
                        continue
            left = end - time.time()
            if left <= 0:
                raise TimeoutError("no packet")
            r, _, _ = select.select([self.fd], [], [], left)
            if r:
                chunk = os.read(self.fd, 4096)
                if not chunk:
                    raise EOFError("line closed")
                self.buf += chunk

    def expect(self, *types):
        typ, seq, data = self.recv()
        if typ not in types:
            raise AssertionError("expected %s, got %s %r" % (types, typ, data))
        return typ, seq, data

    def exchange(self, typ, data=""):
        """Sends a packet with the next sequence number, returns the reply;
        a NAK makes it send the packet again, as a real peer would."""
        reply = None
        for attempt in range(5):
            self.send(typ, data)
            try:
                reply = self.recv(None if attempt == 4 else 3)
            except TimeoutError:
                continue
            if reply[0] != "N":
                break
        if reply is None:
            raise TimeoutError("no reply to " + typ)
        self.seq = (self.seq + 1) % 64
        return reply

    def sendfile(self, name, content, attrs=None):
        """F, optional A, D packets, Z: returns the A reply (or None)."""
        self.exchange("F", encode(name))
        reply = None
        if attrs is not None:
            _, _, reply = self.exchange("A", encode(attrs))
        for k in range(0, len(content), 40):
            self.exchange("D", encode(content[k:k + 40]))
        self.exchange("Z")
        return reply

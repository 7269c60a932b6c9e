#!/usr/bin/env python3
"""An HTTP server of the tests on 127.0.0.1 that records every request byte
and answers from files.

httppeer.py PORTFILE OUTPREFIX ANSWER...

Listens on a free port (written to PORTFILE once listening), takes one
connection per ANSWER, in order. For each it reads the request (up to the
empty line, then Content-length bytes; at most 5 s of silence), writes the
bytes received to OUTPREFIX.N, sends the bytes of the ANSWER file and closes.
An ANSWER written FILE+SECS holds the connection open SECS seconds after
sending, before closing. Ends by itself after the last answer or after 120 s.
"""
import os
import re
import socket
import sys
import time

from xbtime import secs

portfile, prefix, answers = sys.argv[1], sys.argv[2], sys.argv[3:]
srv = socket.socket()
srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
srv.bind(("127.0.0.1", 0))
srv.listen(4)
srv.settimeout(secs(120))
tmp = portfile + ".tmp"
with open(tmp, "w") as f:
    f.write(str(srv.getsockname()[1]))
os.rename(tmp, portfile)


def readreq(c):
    data = b""
    c.settimeout(secs(5))
    need = None
    try:
        while True:
            if need is None and b"\r\n\r\n" in data:
                head, body = data.split(b"\r\n\r\n", 1)
                m = re.search(rb"(?im)^content-length:\s*(\d+)", head)
                need = len(head) + 4 + (int(m.group(1)) if m else 0)
            if need is not None and len(data) >= need:
                break
            b = c.recv(65536)
            if not b:
                break
            data += b
    except OSError:
        pass
    return data


for n, ans in enumerate(answers):
    hold = 0.0
    m = re.match(r"(.*)\+(\d+(\.\d+)?)$", ans)
    if m:
        ans, hold = m.group(1), float(m.group(2))
    try:
        c, _ = srv.accept()
    except OSError:
        break
    req = readreq(c)
    with open("%s.%d" % (prefix, n), "wb") as f:
        f.write(req)
    try:
        with open(ans, "rb") as f:
            c.sendall(f.read())
        if hold:
            time.sleep(hold)
    except OSError:
        pass
    c.close()

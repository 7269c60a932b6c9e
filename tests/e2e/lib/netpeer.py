#!/usr/bin/env python3
"""Loopback peers for the connection tests. Every peer listens or connects on
127.0.0.1 only, writes the port it listens on to --portfile (once it
listens) and ends by itself after --timeout seconds.

  record   accepts --conns connections one after another; connection i's
           bytes go to OUT.i (written when it ends: the peer closed, or
           --idle seconds without data); with --send HEX it sends those
           bytes first. OUT.i.peer gets the peer's address and port.
  rlogind  one rlogin handshake: the four NUL-ended fields go to OUT as
           hex, then --reply is sent (a byte value); with --urgent HEX each
           byte is sent as urgent data, and the next 12 bytes (the window
           size message) go to OUT.win as hex. OUT.peer gets the client's
           port.
  client   connects --conns times to --port, holding each connection
           --hold seconds; OUT.i gets what came before it closed.
"""
import argparse
import os
import socket
import sys
import time

from xbtime import secs


def write(path, data, mode="wb"):
    tmp = path + ".tmp"
    with open(tmp, mode) as f:
        f.write(data)
    os.rename(tmp, path)


def listen(args):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", args.port))
    s.listen(5)
    s.settimeout(secs(args.timeout))
    write(args.portfile, str(s.getsockname()[1]).encode())
    return s


def recvall(c, idle):
    c.settimeout(secs(idle))
    data = b""
    try:
        while True:
            d = c.recv(65536)
            if not d:
                break
            data += d
    except (socket.timeout, ConnectionError):
        pass
    return data


def record(args):
    s = listen(args)
    for i in range(args.conns):
        c, peer = s.accept()
        write(args.out + ".%d.peer" % i, ("%s %d" % peer).encode())
        if args.send:
            c.sendall(bytes.fromhex(args.send))
        write(args.out + ".%d" % i, recvall(c, args.idle))
        c.close()


def rlogind(args):
    s = listen(args)
    c, peer = s.accept()
    write(args.out + ".peer", str(peer[1]).encode())
    c.settimeout(secs(args.idle))
    hs = b""
    while hs.count(b"\0") < 4:
        d = c.recv(1)
        if not d:
            break
        hs += d
    write(args.out, hs.hex().encode())
    c.sendall(bytes([args.reply]))
    if args.urgent:
        time.sleep(0.2)
        for b in bytes.fromhex(args.urgent):
            c.send(bytes([b]), socket.MSG_OOB)
        w = b""
        try:
            while len(w) < 12:
                d = c.recv(12 - len(w))
                if not d:
                    break
                w += d
        except (socket.timeout, ConnectionError):
            pass
        write(args.out + ".win", w.hex().encode())
    time.sleep(0.2)
    c.close()


def client(args):
    for i in range(args.conns):
        deadline = time.time() + secs(args.timeout)
        while True:
            try:
                c = socket.create_connection(("127.0.0.1", args.port), timeout=2)
                break
            except OSError:
                if time.time() > deadline:
                    sys.exit(1)
                time.sleep(0.05)
        c.settimeout(args.hold)
        data = b""
        try:
            while True:
                d = c.recv(4096)
                if not d:
                    break
                data += d
        except (socket.timeout, ConnectionError):
            pass
        write(args.out + ".%d" % i, data)
        c.close()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("mode", choices=["record", "rlogind", "client"])
    p.add_argument("--portfile", default="/dev/null")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--out", default="peer")
    p.add_argument("--conns", type=int, default=1)
    p.add_argument("--timeout", type=float, default=60)
    p.add_argument("--idle", type=float, default=20)
    p.add_argument("--hold", type=float, default=1)
    p.add_argument("--send", default="")
    p.add_argument("--reply", type=int, default=0)
    p.add_argument("--urgent", default="")
    args = p.parse_args()
    try:
        {"record": record, "rlogind": rlogind, "client": client}[args.mode](args)
    except socket.timeout:
        sys.exit(2)


if __name__ == "__main__":
    main()

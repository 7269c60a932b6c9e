#!/usr/bin/env python3
"""The goodput a selective-repeat window can reach on a lossy line, by
simulation: W slots of L-byte packets, each lost with probability
1 - (1 - r)^L, a round trip of RTT seconds, a line of B bytes per second.
The receiver answers every packet at once (an acknowledgement, or a NAK
for a damaged one) and the sender sends a NAKed packet again at once; no
acknowledgement or NAK is lost and nothing ever times out. The window
advances only past acknowledged packets, so a packet lost again and again
holds it back: this bound stays below W x L x (1 - r)^L / RTT, which
assumes the window never waits. Prints packet kB/s, averaged over seeds.

    srbound.py W L r RTT [bytes [seeds [line bytes/s]]]
"""
import heapq
import random
import sys


def run(w, l, r, rtt, total, seed, bw):
    rnd = random.Random(seed)
    ok_p = (1 - r) ** l
    t = 0.0
    line_free = 0.0
    events = []
    acked = set()
    nxt = winlo = done = 0
    npk = (total + l - 1) // l

    def send(seq):
        nonlocal line_free
        line_free = max(t, line_free) + l / bw
        heapq.heappush(events, (line_free + rtt, seq, rnd.random() < ok_p))

    while done < npk:
        while nxt < npk and nxt < winlo + w:
            send(nxt)
            nxt += 1
        t, seq, ok = heapq.heappop(events)
        if not ok:
            send(seq)
            continue
        acked.add(seq)
        while winlo in acked:
            acked.discard(winlo)
            winlo += 1
            done += 1
    return npk * l / t


def main():
    a = sys.argv[1:]
    if len(a) < 4:
        sys.exit(__doc__)
    w, l, r, rtt = int(a[0]), int(a[1]), float(a[2]), float(a[3])
    total = int(a[4]) if len(a) > 4 else 1 << 20
    seeds = int(a[5]) if len(a) > 5 else 20
    bw = float(a[6]) if len(a) > 6 else 50e6
    v = sum(run(w, l, r, rtt, total, s, bw) for s in range(seeds)) / seeds
    print("%.0f" % (v / 1e3))


main()

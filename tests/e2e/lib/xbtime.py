"""Time limits of the end-to-end tests' Python helpers.

A limit is given in seconds for a quiet machine and stretched by
XB_TIME_SCALE (1 when unset; ./test.sh raises it), as common.sh does for
the shell helpers: secs(20) is the bound to wait with, until(pred, 20)
waits for a condition. Only bounds are stretched, never the pauses and
silences a test makes on purpose.
"""
import os
import time

SCALE = float(os.environ.get("XB_TIME_SCALE") or 1)


def secs(n):
    """The time limit n (seconds) stretched by the factor."""
    return n * SCALE


def until(pred, t=10, step=0.05):
    """Calls pred every step seconds until it gives a true value, for at
    most secs(t); its last value."""
    end = time.monotonic() + secs(t)
    while True:
        v = pred()
        if v or time.monotonic() >= end:
            return v
        time.sleep(step)

"""Runs the field-parser driver on a pseudo-terminal, types keys and reads
what the editor echoes. Used by tests/e2e/cmdparse_*.sh.

A case is (keys, [expected, ...]): the keys are typed one after another
(with a short pause between characters, as a person would), then each
expected pattern (a bytes regex) must appear in the output in that order
before the next prompt is awaited."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "lib"))
from ptyterm import Term  # noqa: E402

PROMPT = rb"\rDrv> "


def run(drv, args, cases, name):
    """Runs the cases in one driver; exits 1 on the first failure."""
    t = Term([drv] + list(args), pause=0.01)
    try:
        t.expect(PROMPT)
        for keys, pats in cases:
            t.buf = b""
            t.type(keys)
            t.match = None
            for p in pats:
                t.expect(p, 10)
            if t.match and t.match.group(0) == b"[BYE]":
                break
            if keys.endswith("\r") or keys.endswith("\n"):
                t.expect(PROMPT)
    except AssertionError as e:
        print("FAIL %s: keys %r: %s" % (name, keys, e), file=sys.stderr)
        sys.exit(1)
    return t

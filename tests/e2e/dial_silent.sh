#!/bin/bash
# A modem that never answers: five tries of ATQ0 with BREAK, a line hang-up
# and modem hang-ups between them, then the initialisation string is still
# tried, and the call fails as a modem that could not be initialised.
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || exit 77
command -v python3 >/dev/null || exit 77
cd "$XB_TMP" || exit 1
PYTHONPATH=$XB_TESTLIB timeout 250 python3 - "$XB_TMP" <<'PY' || fail "silent modem"
import sys
from hayes import Session

s = Session(sys.argv[1], {"silent": True}, ["set modem type usrobotics"])
out = s.do("dial 5551234", 150)
assert "DIAL Failure: Error initializing modem." in out, out
c = s.modem.commands()
assert c.count("ATQ0") == 5, c
assert c.count("ATQ0X4&A3&N0&Y3S14=0") == 4, c
# The hang-up before the call, and after the fourth and fifth tries.
assert c.count("ATQ0H0") == 3, c
assert "ATD5551234" not in c, c
assert s.status() == 21
s.close()
print("ok")
PY
exit 0

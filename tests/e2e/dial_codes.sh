#!/bin/bash
# The modem's answers: numeric result codes ("0" to ATQ0 switches to the
# numeric reader), a Telebit's "14" that is no error, speed matching on a
# CONNECT that names a lower speed (the line itself changes), and a partial
# dial, after which the next DIAL sends only its number; a T or P before
# the number by the caller's country, unless the number or SET DIAL METHOD
# says otherwise.
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || exit 77
command -v python3 >/dev/null || exit 77
cd "$XB_TMP" || exit 1
PYTHONPATH=$XB_TESTLIB timeout 250 python3 - "$XB_TMP" <<'PY' || fail "dial answer cases"
import subprocess, sys
from hayes import Session

tmp = sys.argv[1]

# ---- Numeric result codes ----
s = Session(tmp, {"numeric": True, "dial": [(0.2, "1\r")]}, ["set modem type usrobotics"])
out = s.do("dial 5551234")
assert " Call complete" in out, out
assert s.status() == 0
s.close()

# A Telebit answering 14 (a speed) in numeric mode.
s = Session(tmp, {"numeric": True, "dial": [(0.2, "14\r")]},
            ["set modem type old-telebit", "set dial pacing 0"])
out = s.do("dial 5551234")
assert " Call complete" in out and "Failure" not in out, out
assert s.status() == 0
s.close()

# ---- Speed matching: CONNECT 9600 on a line at 38400 ----
s = Session(tmp, {"dial": [(0.2, "\r\nCONNECT 9600\r\n")]}, ["set modem type hayes-2400"])
out = s.do("dial 5551234")
assert " Speed changed to 9600" in out, out
assert "HINT: interface speed 38400 might be too high for this modem type." in out, out
assert s.status() == 0 and s.value("speed") == "9600"
stty = subprocess.run(["stty", "-F", s.a], capture_output=True, text=True).stdout
assert "speed 9600 baud" in stty, stty
s.close()

# ---- A partial dial, then the rest of the number ----
s = Session(tmp, {"dial": [(0.2, "\r\nCONNECT 9600\r\n")]}, ["set modem type usrobotics"])
out = s.do("dial 555;")
assert ' Partial call complete: "OK".' in out, out
assert s.status() == 11
n = len(s.modem.commands())
out = s.do("dial 1234")
assert s.modem.commands()[n:] == ["ATD1234"], s.modem.commands()[n:]
assert s.status() == 0
s.close()
# ---- Tone or pulse chosen by the country, and SET DIAL METHOD ----
s = Session(tmp, {"dial": [(0.2, "\r\nCONNECT 9600\r\n")]},
            ["set modem type usrobotics", "set dial country-code 1"])
for cmd, want in [("dial 5551234", "ATDT5551234"), ("dial P5551234", "ATDP5551234"),
                  ("set dial method pulse", None), ("dial 5551234", "ATDP5551234")]:
    s.do(cmd)
    if want:
        assert s.modem.commands()[-1] == want, (cmd, s.modem.commands()[-3:])
        assert s.status() == 0
s.close()
print("ok")
PY
exit 0

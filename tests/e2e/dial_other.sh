#!/bin/bash
# Other ways a call goes: a V.25bis dialer (VAL, then CNX; a call failure
# indication), ANSWER with RING before CONNECT, Ctrl-C while the modem
# dials, SET DIAL CONFIRMATION with a corrected number, CONNECT after the
# call with SET DIAL CONNECT ON, and SET DIAL TEST,
# which shows the number and touches nothing.
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || exit 77
command -v python3 >/dev/null || exit 77
cd "$XB_TMP" || exit 1
PYTHONPATH=$XB_TESTLIB timeout 250 python3 - "$XB_TMP" <<'PY' || fail "dial cases"
import sys, time
from hayes import Session, PROMPT

tmp = sys.argv[1]

# ---- V.25bis ----
s = Session(tmp, {"v25bis": True, "dial": [(0.2, "VAL\r\n"), (0.2, "CNX\r\n")]},
            ["set modem type itu-t-v25bis", "set dial pacing 0"])
out = s.do("dial 5551234")
assert ' Call complete: "CNX".' in out, out
assert s.modem.commands() == ["CRN5551234"], s.modem.commands()
assert s.status() == 0
s.close()
s = Session(tmp, {"v25bis": True, "dial": [(0.2, "CFI ET\r\n")]},
            ["set modem type itu-t-v25bis", "set dial pacing 0"])
out = s.do("dial 5551234")
assert 'DIAL Failure:  "ET: Busy"' in out, out
assert s.status() == 22
s.close()

# ---- ANSWER: a RING while waiting, then the call ----
s = Session(tmp, {"answer": [(0.3, "\r\nRING\r\n"), (0.3, "\r\nCONNECT 9600\r\n")]},
            ["set modem type usrobotics"])
out = s.do("answer 30")
assert " Waiting for phone call..." in out and " Answer timeout: 70 seconds" in out, out
assert ' Call complete: "CONNECT 9600".' in out, out
assert "ATS0=1" in s.modem.commands(), s.modem.commands()
assert s.status() == 0
s.close()

# ---- Ctrl-C while the modem dials ----
s = Session(tmp, {"dial": []}, ["set modem type usrobotics"])
s.t.type("dial 5551234\r")
s.t.expect("To cancel")
for _ in range(200):
    if "ATD5551234" in s.modem.commands():
        break
    time.sleep(0.05)
time.sleep(0.3)
s.t.type("\x03")
out = s.t.expect(PROMPT)
assert "DIAL Failure: Interrupted." in out, out
assert s.status() == 9
s.close()

# ---- SET DIAL CONFIRMATION: a number corrected before it is used ----
s = Session(tmp, {}, ["set modem type usrobotics", "set dial test on", "set dial confirmation on"])
s.t.type("dial 5551234\r")
s.t.expect("Dialing 5551234")
s.t.expect("Is this number correct\\? ")
s.t.type("no\r")
s.t.expect("or press Return to skip: ")
s.t.type("5559999\r")
out = s.t.expect(PROMPT)
assert ' Number: "5559999"' in out, out
s.close()

# ---- SET DIAL CONNECT ON: the call goes on into CONNECT ----
s = Session(tmp, {"dial": [(0.2, "\r\nCONNECT 9600\r\n")]},
            ["set modem type usrobotics", "set dial connect on"])
s.t.type("dial 5551234\r")
s.t.expect(' Call complete: "CONNECT 9600".')
s.t.expect("Connecting to ")
s.t.expect("-----\r?\n")
s.modem.send("hello from far\r\n")
s.t.expect("hello from far")
s.t.type("\x1cc")
s.t.expect(PROMPT)
assert s.status() == 0
s.close()

# ---- SET DIAL TEST ----
s = Session(tmp, {}, ["set modem type usrobotics", "set dial test on"])
out = s.do("dial 5551234")
assert "\nTESTING..." in out.replace("\r", "") and ' Number: "5551234"' in out, out
assert s.status() == 22
assert s.modem.commands() == [], s.modem.commands()
s.close()
print("ok")
PY
exit 0

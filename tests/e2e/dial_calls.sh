#!/bin/bash
# DIAL and HANGUP with a Hayes-style modem on a pty pair: the set-up
# commands a US Robotics modem gets, in order, with the guard times of the
# escape sequence; the messages of a completed call and its dial record;
# BUSY with retries (the second round goes straight to the dial command,
# and a key press ends the wait before it);
# NO DIALTONE ending the retries at once; NO CARRIER; HANGUP after a call,
# with its escape sequence or without.
source "$XB_TESTLIB/common.sh"
command -v socat >/dev/null || exit 77
command -v python3 >/dev/null || exit 77
cd "$XB_TMP" || exit 1
PYTHONPATH=$XB_TESTLIB timeout 250 python3 - "$XB_TMP" <<'PY' || fail "dial cases"
import os, re, sys, time, xbtime
from hayes import Session, PROMPT

tmp = sys.argv[1]
CONNECT = {"dial": [(0.3, "\r\nCONNECT 9600\r\n")]}

def guards_ok(s, n):
    # The program keeps 1.1 s of silence on either side; the modem's clock
    # reads each byte when its thread gets to it, a little later on a busy
    # machine.
    least = max(0.8, 1.1 - 0.05 * xbtime.SCALE)
    g = s.modem.guards
    assert len(g) >= n, g
    for before, after in g:
        assert before >= least and after >= least, ("guard times", g)

# ---- A completed call: the commands, the messages, the record ----
s = Session(tmp, CONNECT, ["set modem type usrobotics"])
s.do("log connections")
out = s.do("dial 5551234")
for want in [" Trying: 5551234...", " Dial timeout: 70 seconds", ' Call complete: "CONNECT 9600".']:
    assert want in out, (want, out)
assert s.modem.commands() == ["+++", "ATQ0H0", "ATQ0", "ATQ0X4&A3&N0&Y3S14=0", "AT&M4&B1", "AT&K1",
                              "ATM1L2", "ATS2=43S7=60", "ATD5551234"], s.modem.commands()
guards_ok(s, 1)
assert s.status() == 0
assert s.value("dialresult") == "CONNECT 9600"
assert s.value("dialnumber") == "5551234"
# HANGUP: the escape sequence with its guard times, the hang-up command.
n = len(s.modem.commands())
s.do("hangup")
assert s.modem.commands()[n:] == ["+++", "ATQ0H0"], s.modem.commands()[n:]
guards_ok(s, 2)
assert s.value("status") == "0" and s.status() == -1
# An escape character of 128 (above 127) sends no escape sequence; the RS-232
# signal method sends nothing to the modem at all.
n = len(s.modem.commands())
s.do("set modem escape-character 128")
s.do("hangup")
s.do("set modem hangup-method rs232-signal")
s.do("hangup")
assert s.modem.commands()[n:] == ["ATQ0H0"], s.modem.commands()[n:]
assert s.value("status") == "0"
s.close()
rec = open(os.path.join(tmp, "CX.LOG")).read()
assert re.search(r"T=DIAL H=\S+ D=\S*mdmA\S* N=5551234 O=Unknown ", rec), rec

# ---- BUSY, two rounds; a key cuts the wait between them short ----
s = Session(tmp, {"dial": [(0.2, "\r\nBUSY\r\n")]},
            ["set modem type usrobotics", "set dial retries 2", "set dial interval 100"])
s.t.type("dial 5551234\r")
s.t.expect("Will redial in 100 seconds - press any key to redial immediately.")
s.t.expect("Ctrl-C to cancel...")
t0 = time.monotonic()
s.t.type("x")
out = s.t.expect(PROMPT, 60)
assert time.monotonic() - t0 < 60
assert 'DIAL Failure:  "BUSY"' in out, out
assert "Dial attempt 2 of 2..." in out and " Retrying: 5551234..." in out, out
c = s.modem.commands()
first = c.index("ATD5551234")
assert c[first + 1:] == ["ATQ0", "ATD5551234"], c
assert s.status() == 22
s.close()

# ---- NO DIALTONE ends the retries at once; NO CARRIER ----
s = Session(tmp, {"dial": [(0.2, "\r\nNO DIALTONE\r\n")]},
            ["set modem type usrobotics", "set dial retries 3", "set dial interval 1"])
out = s.do("dial 5551234")
assert s.modem.commands().count("ATD5551234") == 1 and "Dial attempt" not in out, out
assert s.status() == 24
s.close()
s = Session(tmp, {"dial": [(0.2, "\r\nNO CARRIER\r\n")]}, ["set modem type usrobotics"])
out = s.do("dial 5551234")
assert 'DIAL Failure:  "NO CARRIER"' in out, out
assert s.status() == 23
s.close()
print("ok")
PY
exit 0

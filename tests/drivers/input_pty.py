"""INPUT, MINPUT, REINPUT and OUTPUT over a pseudo-terminal pair: the
program runs on a console pty of its own (so that keys can be typed) with
the slave of a second pair as its line; this script is the far end on that
pair's master: it writes prompts with pauses, splits targets across writes,
sends bursts and records what it receives. Used by tests/e2e/input_line.sh:

    python3 input_pty.py XAMBER CASE

CASE is one of the functions named case_*; exit 0 passed, 1 failed."""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "lib"))
from ptyterm import Line, Term  # noqa: E402

XAMBER = sys.argv[1]


def Console(line, commands=None, env=None, pre=None):
    """The program on a pty with the line: commands given with -C, or typed
    at its prompt; pre goes before the program's name (a wrapper)."""
    args = [XAMBER, "-Y", "-l", line]
    if commands is not None:
        args += ["-C", commands]
    if pre:
        args = pre + args
    return Term(args, env=env, search=True, consume=False)


def program(commands, env=None, pre=None):
    """The commands with the line attached (EXIT needs no question)."""
    line = Line()
    con = Console(line.name, "set exit warning off, set input echo off, " + commands + ", exit 0",
                  env, pre=pre)
    return line, con


def result(con, tag):
    """The text after "tag=" up to the end of its line."""
    con.expect(re.escape(tag.encode()) + b"=([^\r\n]*)\r?\n")
    return con.match.group(1).decode("latin-1")


def check(ok, what):
    if not ok:
        raise AssertionError(what)


def finish(con):
    rc = con.wait()
    check(rc == 0, "exit status %s: %r" % (rc, con.buf[-400:]))


# ---- INPUT ----

def case_case():
    """CASE IGNORE finds "Login:" for login:; OBSERVE does not."""
    line, con = program("set input case ignore, echo READY, input 5 login:, "
                        "echo R1=\\v(instatus)[\\v(inmatch)], set input case observe, echo GO, "
                        "input 2 login:, echo R2=\\v(instatus)")
    con.expect(b"READY")
    line.write("Login:")
    check(result(con, "R1") == "0[login:]", "ignore: " + result(con, "R1"))
    con.expect(b"GO")
    line.write("Login:")
    check(result(con, "R2") == "1", "observe: " + result(con, "R2"))
    finish(con)


def case_anychar_zero():
    """INPUT without text takes the first character; INPUT 0 with nothing
    waiting fails at once."""
    line, con = program("input 0 xyz, echo Z=\\v(instatus), echo READY, input 10, "
                        "echo R=\\v(instatus) \\v(incount) [\\v(inchar)]")
    check(result(con, "Z") == "1", "input 0: " + result(con, "Z"))
    con.expect(b"READY")
    time.sleep(0.3)
    line.write("Qrest")
    check(result(con, "R") == "0 1 [Q]", "any character: " + result(con, "R"))
    finish(con)


def case_minput():
    """MINPUT reports the target that came first; braces keep blanks."""
    line, con = program("echo READY, minput 10 ok error {no carrier}, "
                        "echo R=\\v(instatus) \\v(minput) [\\v(inmatch)]")
    con.expect(b"READY")
    line.write("xx no car")
    time.sleep(0.3)
    line.write("rier yy ok")
    check(result(con, "R") == "0 3 [no carrier]", "minput: " + result(con, "R"))
    finish(con)


def case_prefix_split():
    """A target split across writes, and the prefix rule restarting inside
    the text: abab in abaabab."""
    line, con = program("echo READY, input 5 abab, echo R=\\v(instatus) [\\v(inmatch)] \\v(incount)")
    con.expect(b"READY")
    for piece in ("ab", "a", "aba", "b", "zzz"):
        line.write(piece)
        time.sleep(0.15)
    check(result(con, "R") == "0 [abab] 7", "prefix: " + result(con, "R"))
    finish(con)


def case_pattern():
    """\\fpattern targets: a prompt after a 20 KB banner (the match is the
    oldest suffix kept, the newest 8190 characters), and one that must start
    at its first letter."""
    line, con = program("echo READY, input 10 \\fpattern(*ogin:), "
                        "echo R=\\v(instatus) \\flength(\\v(inmatch)) [\\fright(\\v(inmatch),6)], "
                        "echo GO, input 5 \\fpattern([Pp]ass\\?ord:), echo S=\\v(instatus) [\\v(inmatch)]")
    con.expect(b"READY")
    banner = ("welcome to the far end " * 900)[:20000]
    line.write(banner)
    time.sleep(0.2)
    line.write("\r\nLogin:")
    check(result(con, "R") == "0 8190 [Login:]", "banner: %r" % result(con, "R"))
    con.expect(b"GO")
    line.write("xx Password:")
    check(result(con, "S") == "0 [Password:]", "class: " + result(con, "S"))
    finish(con)


def case_markers():
    """A loop of INPUTs over one burst of numbered markers: each is found,
    none is lost between two INPUTs."""
    line, con = program("echo READY, for \\%i 1 60 1 { input 5 <\\%i>, if fail echo MISS \\%i }, "
                        "echo DONE=\\v(incount)")
    con.expect(b"READY")
    line.write("".join("<%d>" % i for i in range(1, 61)) + "tail")
    done = result(con, "DONE")
    check(b"MISS" not in con.buf, "markers missed: %r" % con.buf[-300:])
    check(done == "4", "last count: " + done)
    finish(con)


def case_after_timeout():
    """A byte that comes just after a time-out is read by the next INPUT;
    what follows a match stays for the next INPUT, also with no time."""
    line, con = program("input 1 Z, echo T=\\v(instatus), input 5 Z, echo U=\\v(instatus), "
                        "input 0 def, echo V=\\v(instatus) [\\v(inmatch)]")
    con.expect(b"T=1")
    line.write("Zdef")
    check(result(con, "U") == "0", "after time-out: " + result(con, "U"))
    check(result(con, "V") == "0 [def]", "left on the line: " + result(con, "V"))
    finish(con)


def case_reinput():
    """REINPUT finds text an earlier INPUT received, literal and pattern,
    and fails for text that never came."""
    line, con = program("echo READY, input 5 part, echo GO, input 5 second, "
                        "reinput 1 first, echo A=\\v(status) [\\v(inmatch)], "
                        "reinput 1 \\fpattern(f*t p), echo B=\\v(status) [\\v(inmatch)], "
                        "reinput 1 nothere, echo C=\\v(status)")
    con.expect(b"READY")
    line.write("the first part\r\n")
    con.expect(b"GO")
    line.write("the second")
    check(result(con, "A") == "0 [first]", "literal: " + result(con, "A"))
    check(result(con, "B") == "0 [first p]", "pattern: " + result(con, "B"))
    check(result(con, "C") == "1", "absent: " + result(con, "C"))
    finish(con)


def case_key():
    """A key at the keyboard ends INPUT with status 2 and the key."""
    line, con = program("echo READY, input 30 never, echo R=\\v(instatus) [\\v(kbchar)] \\v(intime)")
    con.expect(b"READY")
    line.write("some data")
    time.sleep(0.5)
    con.type("k")
    r = result(con, "R").split()
    check(r[:2] == ["2", "[k]"] and int(r[2]) < 20000, "key: %r" % r)
    finish(con)


def case_interrupt():
    """Ctrl-C during INPUT at the prompt: back to the prompt, status 2."""
    line = Line()
    con = Console(line.name)
    con.expect(b"Xamber>")
    con.type("set exit warning off\r")
    con.type("echo MARK1\r")
    con.expect(b"\nMARK1")
    con.type("input 30 never\r")
    con.expect(rb"never\r*\n")  # the command is taken: INPUT waits
    line.write("partial")
    time.sleep(0.3)
    con.type(b"\x03")
    con.expect(b"\\^C\\.\\.\\.")
    con.type("echo S=\\v(instatus)\r")
    check(result(con, "S") == "2", "status: " + result(con, "S"))
    con.type("exit\r")
    finish(con)


def case_timeout_quit():
    """SET INPUT TIMEOUT QUIT: a failing INPUT ends its command file, and at
    the prompt that says so."""
    path = "/tmp/xb_input_quit_%d.xsc" % os.getpid()
    with open(path, "w") as f:
        f.write("set input timeout quit\ninput 1 never\necho NOTREACHED\n")
    try:
        line = Line()
        con = Console(line.name)
        con.expect(b"Xamber>")
        con.type("set exit warning off\r")
        con.type("echo MARK1\r")
        con.expect(b"\nMARK1")
        con.type("take %s\r" % path)
        con.expect(b"\\?INPUT timed out")
        con.type("echo AFTER\r")
        con.expect(b"\nAFTER")
        con.type("exit\r")
        finish(con)
        check(b"NOTREACHED" not in con.buf, "the file went on: %r" % con.buf)
    finally:
        os.unlink(path)


def case_time_of_day():
    """A time of day as the limit: until then (two seconds from now)."""
    now = time.time() + 3
    lt = time.localtime(now)
    if lt.tm_hour == 0 and lt.tm_min == 0 and lt.tm_sec < 10:
        return  # too near midnight to say which day is meant
    hms = time.strftime("%H:%M:%S", lt)
    line, con = program("input %s zzz, echo R=\\v(instatus) \\v(inwait) \\v(intime)" % hms)
    r = result(con, "R").split()
    check(r[0] == "1" and 1 <= int(r[1]) <= 3 and 500 <= int(r[2]) < 8000, "time of day %s: %r" % (hms, r))
    finish(con)


def case_silence():
    """SET INPUT SILENCE ends a long INPUT a second after the last character."""
    line, con = program("set input silence 1, echo READY, input 30 zzz, echo R=\\v(instatus) \\v(intime)")
    con.expect(b"READY")
    line.write("a")
    r = result(con, "R").split()
    check(r[0] == "1" and int(r[1]) < 15000, "silence: %r" % r)
    finish(con)


def case_echo():
    """With SET INPUT ECHO ON what comes is shown on the screen."""
    line, con = program("set input echo on, echo READY, input 5 END, echo R=\\v(instatus)")
    con.expect(b"READY")
    line.write("shown-on-screen END")
    check(result(con, "R") == "0", "echo")
    check(b"shown-on-screen END" in con.buf, "not shown: %r" % con.buf)
    finish(con)


def case_seslog():
    """The session log gets what INPUT received (without CR in a text log)
    and, in half duplex, what OUTPUT sent."""
    log = "/tmp/xb_input_seslog_%d.log" % os.getpid()
    try:
        line, con = program("log session %s, echo READY, input 5 END, set duplex half, "
                            "output [sent]\\13, close session-log, echo DONE" % log)
        con.expect(b"READY")
        line.write("one\r\ntwo END")
        con.expect(b"DONE")
        finish(con)
        with open(log, "rb") as f:
            got = f.read()
        check(got == b"one\ntwo END[sent]", "session log: %r" % got)
    finally:
        if os.path.exists(log):
            os.unlink(log)


# ---- OUTPUT ----

def case_output():
    """The bytes OUTPUT and LINEOUT send: \\13, \\N with special escapes on
    and off, a doubled backslash, a trailing backslash, LINEOUT's CR."""
    line, con = program("output hello\\13, output a\\Nb, set output special-escapes off, output c\\Nd, "
                        "set output special-escapes on, output e\\\\y, lineout xyz, output end\\, "
                        "set input echo on, set duplex half, echo READY, output [half]\\13, echo DONE")
    con.expect(b"DONE")
    check(re.search(rb"READY\r\n\[half\]", con.buf), "half duplex: %r" % con.buf)
    want = b"hello\ra\x00bc\\Nde\\yxyz\rend\\[half]\r"
    got = line.until(len(want))
    check(got == want, "output: %r" % got)
    finish(con)


def case_pacing():
    """SET OUTPUT PACING: a pause after each character."""
    line, con = program("set output pacing 100, echo READY, output abcde, echo DONE")
    con.expect(b"READY")
    t0 = time.time()
    first = None
    while len(line.got) < 5 and time.time() - t0 < 15:
        if line.read(0.05) and first is None:
            first = time.time()
    last = time.time()
    con.expect(b"DONE")
    check(line.got == b"abcde", "paced: %r" % line.got)
    check(first is not None and last - first >= 0.3, "not paced: %.3f s" % (last - (first or last)))
    finish(con)


def case_chunks():
    """200 characters go out in writes of 80, 80 and 40."""
    log = "/tmp/xb_input_strace_%d" % os.getpid()
    try:
        line, con = program("output " + "q" * 200 + ", echo DONE",
                            pre=["strace", "-f", "-e", "trace=write", "-s", "0", "-o", log])
        con.expect(b"DONE")
        check(line.until(200) == b"q" * 200, "data: %r" % line.got)
        finish(con)
        sizes = []
        with open(log) as f:
            for l in f:
                m = re.search(r'write\((\d+), "", (\d+)\)|write\((\d+), ""\.\.\., (\d+)\)', l)
                if m:
                    sizes.append((m.group(1) or m.group(3), int(m.group(2) or m.group(4))))
        fds = {}
        for fd, n in sizes:
            fds.setdefault(fd, []).append(n)
        check([80, 80, 40] in [v[i:i + 3] for v in fds.values() for i in range(len(v))],
              "writes: %r" % fds)
    finally:
        if os.path.exists(log):
            os.unlink(log)


def case_closed():
    """The far end goes away during INPUT: status 4, and the line is
    closed, which OUTPUT and INPUT then say."""
    line, con = program("echo READY, input 20 never, echo R=\\v(instatus), output abc, "
                        "echo O=\\v(status), input 1 x, echo I=\\v(instatus)")
    con.expect(b"READY")
    line.write("partial")
    time.sleep(0.3)
    os.close(line.master)
    con.expect(b"O=")
    check(result(con, "R") == "4", "status: " + result(con, "R"))
    check(b"?Connection on " in con.buf and b"is not open." in con.buf, "message: %r" % con.buf)
    check(result(con, "O") == "1", "output status")
    check(result(con, "I") == "4", "input status")
    finish(con)


# ---- Commands on the line ----

def case_open_line():
    """OPEN LINE is SET LINE: the line it opens is the one OUTPUT writes to."""
    line = Line()
    con = Console("/dev/null", "set exit warning off, open line %s, "
                  "echo L=\\v(status), output opened\\13, echo DONE, exit 0" % line.name)
    check(result(con, "L") == "0", "open line: " + result(con, "L"))
    con.expect(b"DONE")
    check(line.until(7) == b"opened\r", "data: %r" % line.got)
    finish(con)


def case_redirect():
    """REDIRECT runs a command with the line as its standard input and
    output; EXEC /REDIRECT overlays the program with one."""
    line, con = program("echo READY, redirect sh -c 'read x; echo got=$x', echo R=\\v(status) \\v(pexitstat), "
                        "exec /redirect sh -c {echo overlaid}, echo NOTREACHED")
    con.expect(b"READY")
    line.write("hello\n")
    end = time.time() + 15
    while b"overlaid" not in line.got and time.time() < end:
        line.read(0.05)
    check(b"got=hello" in line.got, "redirect: %r" % line.got)
    check(result(con, "R") == "0 0", "status: " + result(con, "R"))
    check(b"overlaid" in line.got, "exec: %r" % line.got)
    rc = con.wait()
    check(rc == 0 and b"NOTREACHED" not in con.buf, "after exec: %s %r" % (rc, con.buf[-300:]))


def main():
    name = sys.argv[2]
    fn = globals().get("case_" + name)
    if not fn:
        print("no case " + name)
        return 1
    try:
        fn()
    except AssertionError as e:
        print("case %s: %s" % (name, e))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

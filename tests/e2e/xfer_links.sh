# Names and dispositions from a hostile peer (a scripted peer on a pty
# pair): symbolic links in the download directory are never followed out of
# it, control characters in names are stored as '_', and the mail and print
# dispositions give the mail and print programs (stubs on PATH that record
# their arguments) no operands or options of the peer's choosing. The files
# outside the directory are unchanged in every case.
source "$XB_TESTLIB/common.sh"
source "$XB_TESTLIB/xferpair.sh"
command -v python3 >/dev/null || exit 77
XBD="$(dirname "$XAMBER")/xfer_driver"
[ -x "$XBD" ] || exit 77

R=$XB_TMP/recv
OUT=$XB_TMP/outside
BIN=$XB_TMP/bin
mkdir -p "$R" "$OUT/dir" "$BIN"
for prog in Mail lp; do
  printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/%s.args"\ncat >"%s/%s.data"\n' \
    "$XB_TMP" "$prog" "$XB_TMP" "$prog" >"$BIN/$prog"
  chmod +x "$BIN/$prog"
done
echo original >"$OUT/live-target"
echo original >"$OUT/bk-target"
echo original >"$OUT/w-target"
ln -s "$OUT/dang-target" "$R/dang.bin"
ln -s "$OUT/live-target" "$R/live.bin"
ln -s "$OUT/bk-target" "$R/bk.bin"
ln -s "$OUT/w-target" "$R/w.bin"
ln -s "$OUT/dir" "$R/dlink"

# run_peer "RECEIVER ENV" "RECEIVER OPTIONS" PYTHON: one session of the
# peer against "xamber -r" in $R.
run_peer() {
  local env=$1 opts=$2 script=$3
  pair_up
  # shellcheck disable=SC2086
  (cd "$R" && exec env PATH="$BIN:$PATH" $env timeout 40 "$XBD" -Y -l "$PB" -i $opts -r \
    </dev/null >"$XB_TMP/r.out" 2>&1) &
  local rp=$!
  wait_open $rp "$PB"
  PYTHONPATH=$XB_TESTLIB timeout 35 python3 - "$PA" "$R" "$OUT" >"$XB_TMP/peer.out" 2>&1 <<<"$script"
  local prc=$?
  wait $rp
  pair_down
  [ $prc = 0 ] || { cat "$XB_TMP/peer.out" "$XB_TMP/r.out"; fail "peer script failed"; }
}

PEER_HEAD='
import sys
from xbpeer import Peer, item, encode, decode
p = Peer(sys.argv[1])
R, OUT = sys.argv[2], sys.argv[3]
t, s, d = p.exchange("S", p.sinit())
assert t == "Y", (t, d)
def header(name):
    # The F packet; its acknowledgement names the stored file, which must
    # be in the download directory.
    t, s, d = p.exchange("F", encode(name))
    assert t == "Y", (name, t, d)
    stored = decode(d)
    assert OUT not in stored and (stored.startswith(R + "/") or not stored.startswith("/")), (name, stored)
    return stored[len(R) + 1:] if stored.startswith(R + "/") else stored
def attrs(a):
    t, s, d = p.exchange("A", encode(a + "@ "))
    return d
def body(text):
    for k in range(0, len(text), 40):
        p.exchange("D", encode(text[k:k + 40]))
'

# Collision action rename, names taken literally (-P).
run_peer "XBD_FNCACT=0" "-P" "$PEER_HEAD"'
# A dangling link: the file arrives under a new name beside it.
n = header("dang.bin")
assert n == "dang.bin.~1~", n
body("dangling\n"); p.exchange("Z")
# Control characters in a name.
header("a\x1b[31mb\nc.txt")
body("ctl\n"); p.exchange("Z")
# Mail: the address after "--"; one that is an option is refused.
header("m.txt")
r = attrs(item("+", "Mme@example.com"))
assert r == "", r
body("mail body\n"); p.exchange("Z")
header("m2.txt")
assert attrs(item("+", "M--help -Ex")) == "N+"
p.exchange("Z", "D")
# Print: options are words beginning with "-", values joined to them; a
# word that would be a file to print is refused.
header("p2.txt")
assert attrs(item("+", "P-d /etc/shadow /etc/passwd")) == "N+"
p.exchange("Z", "D")
header("p.txt")
assert attrs(item("+", "P-d lp1 -n 2")) == ""
body("print body\n"); p.exchange("Z")
# A kept path through a directory link: refused like "..".
t, s, d = p.exchange("F", encode("dlink/x.txt"))
assert t == "E", (t, d)
print("peer done")
'
[ -e "$OUT/dang-target" ] && fail "a dangling link was followed out of the directory"
[ "$(cat "$R/dang.bin.~1~")" = dangling ] || fail "the file beside a dangling link: $(ls "$R")"
[ "$(cat "$R/a_[31mb_c.txt" 2>/dev/null)" = ctl ] || fail "control characters in a name: $(ls "$R" | od -c | head)"
ls "$R" | LC_ALL=C grep -q '[[:cntrl:]]' && fail "a stored name holds a control character"
[ "$(tr '\n' ' ' <"$XB_TMP/Mail.args")" = "-s m.txt -- me@example.com " ] ||
  fail "mail arguments: $(cat "$XB_TMP/Mail.args")"
[ "$(cat "$XB_TMP/Mail.data")" = "mail body" ] || fail "mail body"
[ "$(tr '\n' ' ' <"$XB_TMP/lp.args")" = "-dlp1 -n2 -- " ] || fail "print arguments: $(cat "$XB_TMP/lp.args")"
[ "$(cat "$XB_TMP/lp.data")" = "print body" ] || fail "print data"
[ -e "$OUT/dir/x.txt" ] && fail "a kept path went through a directory link"

# Replace (-w): a live link is not opened, its target left alone.
run_peer "" "-w" "$PEER_HEAD"'
header("w.bin")
t, s, d = p.exchange("D", "overwritten")
assert t == "E", (t, d)
print("peer done")
'
[ "$(cat "$OUT/w-target")" = original ] || fail "-w overwrote the target of a link"
[ -L "$R/w.bin" ] || fail "the link itself was replaced"

# Backup (the start-up setting): the link is renamed beside itself; the
# new file is a file of its own.
run_peer "" "" "$PEER_HEAD"'
# A recovery of a name that is a link: refused, nothing is appended.
header("live.bin")
r = attrs(item("+", "R") + item("1", "5"))
assert r == "N+", r
p.exchange("Z", "D")
n = header("bk.bin")
assert n == "bk.bin", n
body("new\n")
p.exchange("Z")
# A name taken after its header was acknowledged: a file that appeared
# there is written over as before, a link that appeared is not opened.
import os
n = header("late.bin")
assert n == "late.bin", n
open(R + "/late.bin", "w").write("intruder\n")
body("late\n")
p.exchange("Z")
header("late2.bin")
os.symlink(OUT + "/late-target", R + "/late2.bin")
t, s, d = p.exchange("D", encode("through\n"))
assert t == "E", (t, d)
print("peer done")
'
[ "$(cat "$OUT/bk-target")" = original ] || fail "backup wrote through the link"
[ "$(cat "$OUT/live-target")" = original ] || fail "a recovery appended through a link"
ls "$OUT" | grep -q '~' && fail "a backup name was made outside the directory: $(ls "$OUT")"
[ -L "$R/bk.bin.~1~" ] || fail "the link was not kept as the backup: $(ls -l "$R")"
[ -f "$R/bk.bin" ] && [ ! -L "$R/bk.bin" ] && [ "$(cat "$R/bk.bin")" = new ] || fail "the new file: $(ls -l "$R")"
[ "$(cat "$R/late.bin")" = late ] || fail "a file that appeared after the header: $(cat "$R/late.bin")"
[ -e "$OUT/late-target" ] && fail "a link that appeared after the header was followed"
[ -L "$R/late2.bin" ] || fail "the link that appeared after the header was replaced"
exit 0
